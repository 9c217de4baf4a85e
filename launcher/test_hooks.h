// Points where a test steps into RunExample on POSIX systems. Only the
// library launcher_testhooks, built for the tests with LAUNCHER_TEST_HOOKS,
// has the settable hooks; in the program's library they are constants that
// the compiler folds away.
//
// The hook is called in whichever process reaches the point, so in the
// children it must be async-signal-safe (pipes, kill, raise; no allocation,
// no locks). Setting the hooks is not thread-safe: set them before
// RunExample is called.
#pragma once

namespace launcher::testhooks {

enum class Point {
    OpenNull,     // in the program, before /dev/null is opened
    Fork,         // in the program, before the intermediate is forked
    SecondFork,   // in the intermediate, before the example's process is made
    Intermediate, // in the intermediate once the example's process is made (on
                  // Linux, once it has called execve), before it ends
    Example,      // in the example's process, before it sets up and calls execve
};

// How the example's process closes its descriptors from 3 up: the first of
// close_range, the /proc/self/fd listing and the loop up to the hard limit
// that works (Auto), or one of the fallbacks forced.
enum class Closing { Auto, ProcFd, Loop };

// hook(point) returning -1 (errno set) fails the call made at OpenNull,
// Fork and SecondFork as the system would; at the other points its result
// is not looked at. portableForks makes both processes with fork(), as on a
// system without _Fork() and Linux's clone().
#ifdef LAUNCHER_TEST_HOOKS
inline int (*hook)(Point) = nullptr;
inline Closing closing = Closing::Auto;
inline bool portableForks = false;
#else
inline constexpr int (*hook)(Point) = nullptr;
inline constexpr Closing closing = Closing::Auto;
inline constexpr bool portableForks = false;
#endif

} // namespace launcher::testhooks
