// The example launch command: turns the examples chooser's text into the
// command line of a course example and starts it.
//
// Texts are byte strings in the system's 8-bit encoding. Building the command
// line is linear in the text's length; starting it costs one process start
// and never waits for the started program.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

// The prefix and suffix around the example's number.
inline constexpr std::string_view kCommandPrefix = "examples\\";
inline constexpr std::string_view kCommandSuffix = ".exe";

// "examples\" + the part of the text after its last space (code 32 only) +
// ".exe". A text without a space is used whole; a text that ends with a
// space, and an empty text, give "examples\.exe". Never fails.
std::string BuildExampleCommand(std::string_view text);

// Starts the command line as a new program with its window shown restored,
// without waiting for it. A failure to start is silent: nothing is reported,
// logged or changed, and the call returns at once.
//
// On Windows the command goes to WinExec. Elsewhere each backslash becomes a
// '/', and the result is started as a relative path from the current folder
// with argv[0] alone, never through a shell; the program runs in its own
// session, inherits the environment and descriptors 0-2 only, and is not left
// as a zombie when it ends. A command line holding a NUL byte is not started.
void RunExample(const std::string &commandLine);

} // namespace launcher
