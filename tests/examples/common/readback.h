// Reading back, in a test, the files an example wrote: their bytes, their
// UTF-8 text, and the text of a PDF as pdftotext extracts it. Header-only; a
// test adds this folder to its include path.
//
// A file that cannot be read gives an empty result, so the test's comparison
// names what was missing; a PDF pdftotext cannot read, or that takes it longer
// than a minute, gives an empty text too. Without pdftotext installed the
// test program ends at once, since no PDF check could pass. On Windows, where
// that Linux program cannot be started (the tests run under Wine), a PDF
// gives no text at all (std::nullopt), once its header has been checked.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace readback {

inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString text(const QString &path)
{
    return QString::fromUtf8(bytes(path));
}

inline std::optional<QString> pdfText(const QString &path)
{
#ifdef Q_OS_WIN
    if (!bytes(path).startsWith("%PDF-"))
        return QString();
    return std::nullopt;
#endif
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        qFatal("pdftotext is missing (tools/dev packages poppler-utils)");
    QProcess p;
    p.start(tool, {"-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of pages first…last of a PDF (std::nullopt as pdfText()).
inline std::optional<QString> pdfText(const QString &path, int first, int last)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(first);
    Q_UNUSED(last);
    return std::nullopt;
#else
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"),
            {"-enc", "UTF-8", "-f", QString::number(first), "-l", QString::number(last), path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
#endif
}

// The text of a PDF with its lines laid out as on the page (pdftotext
// -layout): a monospace layout keeps its columns. std::nullopt as pdfText().
inline std::optional<QString> pdfLayoutText(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return std::nullopt;
#else
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", "-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
#endif
}

// A word of a PDF and its box on the page, in points: as tall as its font's
// ascent and descent (1.13 em in Liberation Mono, 1.16 in DejaVu Sans).
struct Word
{
    QString text;
    QRectF box;
};

// The words of a PDF (pdftotext -bbox); std::nullopt as pdfText().
inline std::optional<QList<Word>> pdfWords(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return std::nullopt;
#else
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", "-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QList<Word>();
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> words;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        words << Word{text,
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
#endif
}

// One page of a PDF as a picture at 72 dpi (one pixel a point), drawn by
// pdftoppm; a null image where it cannot be drawn, std::nullopt on Windows
// or without pdftoppm.
inline std::optional<QImage> pdfPage(const QString &path, int page)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(page);
    return std::nullopt;
#else
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {"-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-png",
                   "-singlefile", path, path + "-page"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(path + "-page.png");
#endif
}

} // namespace readback
