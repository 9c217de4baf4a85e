// A stand-in for a course example on Windows. It appends one line to
// "<name>.log" in the current folder, <name> being its own file name
// without ".exe":
//   cwd=<current folder>|show=<wShowWindow, or -1 without STARTF_USESHOWWINDOW>|cmd=<command line>
// With PROBE_SLEEP_MS set it first sleeps that long.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    if (const char *ms = std::getenv("PROBE_SLEEP_MS"))
        Sleep(static_cast<DWORD>(std::strtoul(ms, nullptr, 10)));

    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name = module;
    name = name.substr(name.find_last_of("\\/") + 1);
    name = name.substr(0, name.rfind('.')) + ".log";

    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

    std::FILE *out = std::fopen(name.c_str(), "ab");
    if (!out)
        return 1;
    std::fprintf(out, "cwd=%s|show=%d|cmd=%s\n", cwd, show, GetCommandLineA());
    return std::fclose(out) == 0 ? 0 : 1;
}
