// Test helpers around the probe (probe.cpp) started as a course example from
// the current folder: copying it to examples/<name>, waiting for the lines it
// writes to "<name>.log", and reading a line's fields.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

// Copies the probe to examples/<name> in the current folder, with the owner's
// read and write rights and `extra`. False on failure.
inline bool installProbe(const QString &name, QFile::Permissions extra = QFile::ExeOwner)
{
    const QString target = "examples/" + name;
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(PROBE_PATH, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | extra);
}

// Waits up to ten seconds until the probe named <name> has written `lines`
// lines, and returns them (trimmed); what there is on a timeout.
inline QString waitForRecord(const QString &name, int lines = 1)
{
    QFile log(name + ".log");
    QByteArray text;
    // The probe writes each line with one write(): count the newlines.
    for (int i = 0; i < 1000; ++i) {
        if (log.open(QIODevice::ReadOnly)) {
            text = log.readAll();
            log.close();
        }
        if (text.count('\n') >= lines)
            break;
        QThread::msleep(10);
    }
    return QString::fromUtf8(text).trimmed();
}

// The fields of one line of the probe, "pid=12 fds=0,1,2 …", by name.
inline QMap<QString, QString> probeFields(const QString &line)
{
    QMap<QString, QString> fields;
    for (const QString &field : line.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf('=');
        fields.insert(field.left(equals), field.mid(equals + 1));
    }
    return fields;
}

// Everything in the current folder and in examples/, as "./x" and "examples/y".
inline QStringList folderListing()
{
    QStringList all;
    for (const QString &sub : {QString("."), QString("examples")})
        for (const QString &e :
             QDir(sub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            all << sub + "/" + e;
    return all;
}
