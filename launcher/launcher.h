// The example launch command: turns the examples chooser's text into the
// command line of a course example and starts it.
//
// Texts are byte strings in the system's 8-bit encoding. Building the command
// line is linear in the text's length; starting it costs one process start
// (on POSIX systems one fork of the program, see RunExample) and never waits
// for the started program.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

// The prefix and suffix around the example's number.
inline constexpr std::string_view kCommandPrefix = "examples\\";
inline constexpr std::string_view kCommandSuffix = ".exe";

// "examples\" + the part of the text after its last space (code 32 only) +
// ".exe". A text without a space is used whole; a text that ends with a
// space, and an empty text, give "examples\.exe". Fails only by running out
// of memory for the result (std::bad_alloc).
std::string BuildExampleCommand(std::string_view text);

// Starts the command line as a new program with its window shown restored,
// without waiting for it. A failure to start is silent: nothing is reported,
// logged or changed (errno included), and the call returns at once.
//
// On Windows the command goes to WinExec.
//
// Elsewhere each backslash becomes a '/', and the result is started as a
// relative path from the current folder with argv[0] alone and the inherited
// environment, never through a shell. The started program
// - is not our child: it is reparented to init (or a subreaper), never left
//   a zombie of ours, and goes on running when we end;
// - runs in a new session and process group whose leader has already ended,
//   and is neither a session nor a group leader: it has no controlling
//   terminal and gets none by opening a terminal (unless it calls setsid()
//   itself). This holds on every path;
// - has descriptors 0-2 as the program has them, or /dev/null where the
//   program has none there or has one marked close-on-exec; no other
//   descriptor is inherited;
// - has default signal dispositions and an empty signal mask.
// A command line holding a NUL byte, one of PATH_MAX bytes or more, and one
// that names no file that we may execute start no process at all; a file
// that exists but cannot be run (execve fails) ends its short-lived process
// unseen. Out of memory or of process slots, or without /dev/null where it
// is needed, nothing is started. No memory is allocated, so std::bad_alloc
// cannot come out of here.
//
// Cost: on POSIX systems one fork of the program (its page tables copied,
// its private pages copy-on-write while the copy lives) and a wait for a
// short-lived intermediate process, never for the example; run_posix.cpp
// says how and why, bench_chooser and bench_launcher measure it.
void RunExample(const std::string &commandLine);

} // namespace launcher
