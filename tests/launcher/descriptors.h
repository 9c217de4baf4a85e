// Test helper: this process's open descriptors, as "number->target" from
// /proc/self/fd, sorted. One pass over the folder.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

#include <dirent.h>
#include <unistd.h>

inline QStringList openDescriptors()
{
    QStringList fds;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return {"cannot list /proc/self/fd"};
    const int own = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        // The listing also holds the descriptor that opendir opened for it; skipping that one,
        // with "." and "..", lets two calls compare equal when nothing else changed.
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        // readlink adds no terminator and returns -1 on failure, so the length is passed along; a
        // failed read leaves nothing after "->".
        fds << QString::fromLatin1(entry->d_name) + "->" +
                   QString::fromLocal8Bit(target, length > 0 ? length : 0);
    }
    closedir(dir);
    fds.sort();
    return fds;
}
