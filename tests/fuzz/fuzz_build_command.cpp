// libFuzzer target for the launch command's builder. The input is the
// chooser's text as raw bytes. Oracle: the result equals the literal rule
// (delete up to and including the first space, pass by pass, while a space
// remains; then add prefix and suffix), starts with "examples\", ends with
// ".exe" and holds no space.
#include "launcher.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string passByPass(std::string text)
{
    for (std::size_t space; (space = text.find(' ')) != std::string::npos;)
        text.erase(0, space + 1);
    return std::string(launcher::kCommandPrefix) + text + std::string(launcher::kCommandSuffix);
}

[[noreturn]] void fail(const char *what, std::string_view text, const std::string &built)
{
    std::fprintf(stderr, "BuildExampleCommand: %s\n  text (%zu bytes):", what, text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n  built (%zu bytes): ", built.size());
    std::fwrite(built.data(), 1, built.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string built = launcher::BuildExampleCommand(text);

    if (!built.starts_with(launcher::kCommandPrefix))
        fail("no prefix", text, built);
    if (!built.ends_with(launcher::kCommandSuffix))
        fail("no suffix", text, built);
    if (built.find(' ') != std::string::npos)
        fail("a space inside", text, built);
    if (built != passByPass(std::string(text)))
        fail("differs from the pass-by-pass deletion", text, built);
    return 0;
}
