// The example launch command: turns the examples chooser's text into the
// command line of a course example and starts it.
//
// Texts are byte strings in the system's 8-bit encoding. Building the command
// line is linear in the text's length; starting it costs one process start
// (on POSIX systems one fork of the program, see below) and never waits for
// the started program.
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
//   descriptor is inherited (they are closed by close_range, else from the
//   /proc/self/fd listing, else by a loop up to the hard descriptor limit);
// - has default signal dispositions and an empty signal mask.
// A command line holding a NUL byte, one of PATH_MAX bytes or more, and one
// that names no file that we may execute start no process at all; a file
// that exists but cannot be run (execve fails) ends its short-lived process
// unseen. Out of memory or of process slots, or without /dev/null where it
// is needed, nothing is started. No memory is allocated, so std::bad_alloc
// cannot come out of here.
//
// How, and why: the program fork()s an intermediate (_Fork() where the C
// library has it, so that no atfork handler runs) with every signal blocked
// around the fork, and waits for it, retrying on EINTR. The intermediate
// calls setsid() and starts the example's process, which puts descriptors
// and signals in order and calls execve; then the intermediate _exit()s.
// After the fork only async-signal-safe calls are made, on data prepared
// before it. No process that runs after RunExample returns, and no process
// that can outlive its parent's wait, shares the program's memory: the
// intermediate has a copy; on Linux the example's process is a clone sharing
// that copy (nothing else uses it) and the intermediate waits for its execve
// as after vfork, elsewhere it is a fork of the copy. A killed intermediate,
// at any moment, leaves the program's memory untouched.
// A single posix_spawn with POSIX_SPAWN_SETSID would copy nothing, but the
// example would be our child, a zombie when it ends unless a thread, a timer
// or a SIGCHLD disposition of the program's reaped it, and a session leader
// that takes the first terminal it opens.
//
// Cost: the fork copies the program's page tables, more the more mappings
// and private memory it has, and leaves its private pages copy-on-write
// until the copy is dropped, so that each page the program writes next
// takes a page fault. Tearing the copy down costs about as much again; on
// Linux a third short-lived clone of the intermediate holds the copy until
// the intermediate has ended and drops it then, so that neither the
// program's wait nor the example's start includes that. The calling thread
// waits for the intermediate only (a setsid(), a clone, the start of the
// example's execve and an _exit), never for the example. For the main
// window on a virtual machine: about 2.2 ms from the chooser's change to the
// example's first instruction, 1.1 ms of it the fork, against 0.65 ms for a
// start that copies nothing; bench_chooser and bench_launcher measure it.
void RunExample(const std::string &commandLine);

} // namespace launcher
