// How every Windows program of the project ends. Linked with
// -Wl,--wrap=main, so that the C run-time's call of main() arrives here.
//
// The program's main() runs as usual; when it returns, the program's own
// exit work is done (_cexit: its atexit handlers and static destructors,
// stdio flushed), and the process then ends with main's status without the
// DLLs' detach code. That code cannot be trusted with the Debian mingw-w64
// run-time: libstdc++-6.dll, at its detach, deletes a winpthreads TLS key
// and can wait there forever (seen in about half the ends of an example
// window that ran a job on a thread, every thread joined). Nothing of ours
// lives in a DLL, and no DLL we load keeps anything that must be written at
// the end, so nothing is lost by skipping it.
//
// Cost: none while the program runs. Failure: none; TerminateProcess on the
// current process does not return.
#include <windows.h>

#include <process.h>

extern "C" int __real_main(int argc, char **argv, char **envp);

extern "C" int __wrap_main(int argc, char **argv, char **envp)
{
    const int status = __real_main(argc, argv, envp);
    _cexit();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
