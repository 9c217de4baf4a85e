// Test helper: the processes whose parent is this one, zombies included, as
// "pid:state" from /proc. One pass over /proc.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

inline QStringList childrenOfThisProcess()
{
    QStringList found;
    const QString self = QString::number(getpid());
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // The fields after the command name, which is in parentheses.
        const QStringList rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1] == self)
            found << entry + ":" + rest[0];
    }
    return found;
}
