// Tests of the launch command built for Windows, run under Wine: the command
// lines built from the chooser's texts, and WinExec starting them from the
// current folder. A plain program (Qt Test has no mingw-w64 build here): it
// prints one line for each failed check and exits with their number.
//
// Two folders A and B each hold examples\7.exe, a copy of probe.exe, which
// records in 7.log of its current folder where it ran, how its window was to
// be shown and its command line.
#include "launcher.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using launcher::BuildExampleCommand;
using launcher::RunExample;

namespace {

int failures = 0;

void check(bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

// Bytes as text, with the non-printable ones as \xNN.
std::string shown(const std::string &bytes)
{
    std::string out;
    for (const unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> listing(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// Waits up to `seconds` for the file to hold a whole line.
std::string waitForLine(const std::string &path, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        const std::string text = readFile(path);
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return readFile(path);
}

// Runs one command and says how long RunExample took to return.
void run(const std::string &command)
{
    const auto start = std::chrono::steady_clock::now();
    RunExample(command);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("RunExample(\"%s\") returned after %.1f ms\n", shown(command).c_str(), took.count());
}

void buildsCommands()
{
    struct Row
    {
        const char *name;
        std::string text;
        std::string command;
    };
    const std::string megabyteWord(1 << 20, '7');
    std::string megabyteOfWords;
    for (int i = 0; i < (1 << 20) / 8; ++i)
        megabyteOfWords += "Решето ";
    megabyteOfWords += "12";

    const std::vector<Row> rows = {
        {"fractions, UTF-8", "Арифметические действия с дробями 1", "examples\\1.exe"},
        {"sieve, UTF-8", "Решето Эратосфена 7", "examples\\7.exe"},
        {"Fermat, UTF-8", "Поиск множителей методом Ферма 12", "examples\\12.exe"},
        // "Решето Эратосфена 7" in Windows-1251, the system's code page.
        {"sieve, cp1251", "\xD0\xE5\xF8\xE5\xF2\xEE \xDD\xF0\xE0\xF2\xEE\xF1\xF4\xE5\xED\xE0 7",
         "examples\\7.exe"},
        {"cp1251 last word byte for byte", "\xD0\xE5\xF8\xE5\xF2\xEE \xDD\xF0\xE0",
         "examples\\\xDD\xF0\xE0.exe"},
        {"typed number", "7", "examples\\7.exe"},
        {"typed word", "abc", "examples\\abc.exe"},
        {"two spaces", "one  two", "examples\\two.exe"},
        {"leading space", " 5", "examples\\5.exe"},
        {"trailing space", "Решето 7 ", "examples\\.exe"},
        {"empty", "", "examples\\.exe"},
        {"tab is no separator", "a b\tc", "examples\\b\tc.exe"},
        {"no-break space is no separator", "a b\xA0" "c", "examples\\b\xA0" "c.exe"},
        {"megabyte without a space", megabyteWord, "examples\\" + megabyteWord + ".exe"},
        {"megabyte of words", megabyteOfWords, "examples\\12.exe"},
    };
    for (const Row &row : rows) {
        const std::string got = BuildExampleCommand(row.text);
        check(got == row.command, std::string("builder, ") + row.name + ": got \"" +
                                      shown(got.substr(0, 80)) + "\", expected \"" +
                                      shown(row.command.substr(0, 80)) + "\"");
    }
}

struct Folders
{
    std::string a;
    std::string b;
    std::string empty; // no examples folder at all
};

Folders makeFolders()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string base =
        std::string(temp) + "dorvenal-wintest-" + std::to_string(GetCurrentProcessId());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string probe = self;
    probe = probe.substr(0, probe.find_last_of('\\') + 1) + "probe.exe";

    Folders folders{base + "\\A", base + "\\B", base + "\\empty"};
    CreateDirectoryA(base.c_str(), nullptr);
    for (const std::string &folder : {folders.a, folders.b, folders.empty})
        CreateDirectoryA(folder.c_str(), nullptr);
    for (const std::string &folder : {folders.a, folders.b}) {
        CreateDirectoryA((folder + "\\examples").c_str(), nullptr);
        check(CopyFileA(probe.c_str(), (folder + "\\examples\\7.exe").c_str(), FALSE) != 0,
              "copying " + probe + " to " + folder + "\\examples\\7.exe");
    }
    return folders;
}

void startsFromCurrentFolder(const Folders &folders)
{
    // A pick of the sieve, in the system's code page, from folder A.
    SetCurrentDirectoryA(folders.a.c_str());
    run(BuildExampleCommand("\xD0\xE5\xF8\xE5\xF2\xEE \xDD\xF0\xE0\xF2\xEE\xF1\xF4\xE5\xED\xE0 7"));
    const std::string record = waitForLine(folders.a + "\\7.log", 30);
    const std::string want = "cwd=" + folders.a + "|show=" + std::to_string(SW_RESTORE) +
                             "|cmd=examples\\7.exe\n";
    check(record == want, "started from A: recorded \"" + shown(record) + "\", expected \"" +
                              shown(want) + "\"");

    // The same command from folder B starts B's copy, and A's stays idle.
    SetCurrentDirectoryA(folders.b.c_str());
    run("examples\\7.exe");
    const std::string recordB = waitForLine(folders.b + "\\7.log", 30);
    check(recordB.rfind("cwd=" + folders.b + "|", 0) == 0,
          "started from B: recorded \"" + shown(recordB) + "\"");
    check(readFile(folders.a + "\\7.log") == record,
          "A's example ran again: \"" + shown(readFile(folders.a + "\\7.log")) + "\"");
}

void doesNotWaitForTheExample(const Folders &folders)
{
    // The probe sleeps 3 s before it writes: RunExample is back well before.
    SetCurrentDirectoryA(folders.b.c_str());
    DeleteFileA("7.log");
    SetEnvironmentVariableA("PROBE_SLEEP_MS", "3000");
    run("examples\\7.exe");
    SetEnvironmentVariableA("PROBE_SLEEP_MS", nullptr);
    check(!exists("7.log"), "RunExample waited for the example to finish");
    check(!waitForLine("7.log", 30).empty(), "the slow example never ran");
}

void failsSilently(const Folders &folders)
{
    struct Case
    {
        const char *name;
        const std::string *folder;
        std::string command;
    };
    const std::vector<Case> cases = {
        {"missing program", &folders.a, "examples\\99.exe"},
        {"empty last word", &folders.a, BuildExampleCommand("Решето 7 ")},
        {"no examples folder", &folders.empty, "examples\\7.exe"},
        {"NUL byte after a real name", &folders.a, std::string("examples\\7.exe\0 x", 17)},
    };
    for (const Case &c : cases) {
        SetCurrentDirectoryA(c.folder->c_str());
        DeleteFileA("7.log");
        const std::vector<std::string> before = listing(*c.folder);
        run(c.command);
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        check(cwd == *c.folder, std::string(c.name) + ": the current folder changed to " + cwd);
        // Time for a wrongly started probe to write its record.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        check(listing(*c.folder) == before, std::string(c.name) + ": the folder changed");
    }
}

} // namespace

int main()
{
    buildsCommands();
    const Folders folders = makeFolders();
    if (failures == 0) {
        startsFromCurrentFolder(folders);
        doesNotWaitForTheExample(folders);
        failsSilently(folders);
    }
    std::printf("%s: %d failed check(s)\n", failures ? "FAILED" : "passed", failures);
    return failures == 0 ? 0 : 1;
}
