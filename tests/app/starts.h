// A temporary current folder with examples/1.exe … examples/12.exe and
// examples/.exe (what an empty last word starts), each a shell script that
// appends its name to starts.log, so that a test sees every start in order.
// On Windows each is a copy of start_recorder.exe, built beside the test,
// which does the same.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class StartRecorder
{
public:
    StartRecorder()
    {
        m_previous = QDir::currentPath();
        QDir(m_dir.path()).mkpath("examples");
        for (int n = 0; n <= 12; ++n) {
            const QString name = n == 0 ? QString() : QString::number(n);
            QFile script(m_dir.filePath("examples/" + name + ".exe"));
#ifdef Q_OS_WIN
            QFile::copy(QCoreApplication::applicationDirPath() + "/start_recorder.exe",
                        script.fileName());
#else
            script.open(QIODevice::WriteOnly);
            script.write(QString("#!/bin/sh\necho '%1' >> starts.log\n")
                             .arg(n == 0 ? "(empty)" : name)
                             .toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
        }
        QDir::setCurrent(m_dir.path());
    }
    ~StartRecorder() { QDir::setCurrent(m_previous); }

    bool isValid() const { return m_dir.isValid(); }

    // The starts recorded so far, sorted (programs started a moment apart
    // may record in either order), after waiting until there are at least
    // `expected` of them (or 5 s) and then a little longer, so that a start
    // too many shows up as well.
    QStringList starts(int expected)
    {
        QStringList lines;
        for (int i = 0; i < 500 && (lines = read()).size() < expected; ++i)
            QTest::qWait(10);
        QTest::qWait(expected == 0 ? 300 : 150);
        lines = read();
        lines.sort();
        return lines;
    }

    // Forgets what was recorded.
    void clear() { QFile::remove(m_dir.filePath("starts.log")); }

private:
    QStringList read() const
    {
        QFile log(m_dir.filePath("starts.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_previous;
};
