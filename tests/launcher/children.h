// Test helpers: the processes whose parent is this one, and those of a
// session, zombies included, as "pid:state" from /proc. One pass over /proc.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

// The processes whose field `index` of /proc/<pid>/stat (counted from the
// state, 0, after the command name) is `value`.
inline QStringList processesWhere(int index, const QString &value)
{
    QStringList found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // The fields after the command name, which is in parentheses.
        const QStringList rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > index && rest[index] == value)
            found << entry + ":" + rest[0];
    }
    return found;
}

inline QStringList childrenOfThisProcess()
{
    return processesWhere(1, QString::number(getpid()));
}

// The processes of session `sid` other than `except`.
inline QStringList processesOfSession(const QString &sid, const QString &except)
{
    QStringList found = processesWhere(3, sid);
    found.removeIf([&except](const QString &p) { return p.startsWith(except + ":"); });
    return found;
}
