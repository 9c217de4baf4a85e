// Stands in for every example in tst_chooser on Windows, where the shell
// scripts of starts.h cannot be started: appends the name it was started by
// (the last part of its command's first word, without ".exe"; "(empty)"
// for examples\.exe) to starts.log in the current folder.
#include <cstdio>
#include <string>

int main(int, char **argv)
{
    std::string name = argv[0];
    name = name.substr(name.find_last_of("\\/") + 1);
    name = name.substr(0, name.rfind('.'));
    if (name.empty())
        name = "(empty)";
    std::FILE *log = std::fopen("starts.log", "ab");
    if (!log)
        return 1;
    std::fprintf(log, "%s\n", name.c_str());
    return std::fclose(log) == 0 ? 0 : 1;
}
