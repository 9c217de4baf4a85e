// How every Windows program of the project starts and ends. Linked with
// -Wl,--wrap=main, so that the C run-time's call of main() arrives here.
//
// The Debian mingw-w64 run-time (GCC 12, winpthreads) mishandles C++
// thread_local objects with destructors in threads other than the main one:
// at the thread's end their destructors run on storage already freed. Two
// consequences are dealt with here:
//  - Qt's regular expressions keep such an object (the PCRE2 JIT stack) in
//    every thread that matches with the JIT, so each worker thread that read
//    a number faulted at its end. The JIT is turned off
//    (QT_ENABLE_REGEXP_JIT=0) before main() starts; the project's own code
//    keeps no such object in a thread.
//  - libstdc++-6.dll, at its detach, deletes a winpthreads TLS key and can
//    wait there forever (seen in about half of the ends of an example window
//    that ran a job on a thread). When main() returns, the program's own
//    exit work is done (_cexit: its atexit handlers and static destructors,
//    stdio flushed), and the process ends with main's status without the
//    DLLs' detach code. Nothing of ours lives in a DLL, and no DLL we load
//    keeps anything that must be written at the end.
//
// Cost: none while the program runs (matching without the JIT is slower,
// which the short texts we match do not feel). Failure: none;
// TerminateProcess on the current process does not return.
#include <windows.h>

#include <cstdlib>
#include <process.h>

extern "C" int __real_main(int argc, char **argv, char **envp);

extern "C" int __wrap_main(int argc, char **argv, char **envp)
{
    _putenv("QT_ENABLE_REGEXP_JIT=0");
    const int status = __real_main(argc, argv, envp);
    _cexit();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
