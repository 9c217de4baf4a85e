// Building the command line: the part of the text after its last space, in
// one backward scan. Deleting the leading word up to the first space, pass by
// pass until no space is left, leaves exactly this suffix.
#include "launcher.h"

namespace launcher {

std::string BuildExampleCommand(std::string_view text)
{
    const std::size_t lastSpace = text.rfind(' ');
    const std::string_view lastWord =
        lastSpace == std::string_view::npos ? text : text.substr(lastSpace + 1);

    std::string command;
    command.reserve(kCommandPrefix.size() + lastWord.size() + kCommandSuffix.size());
    command.append(kCommandPrefix);
    command.append(lastWord);
    command.append(kCommandSuffix);
    return command;
}

} // namespace launcher
