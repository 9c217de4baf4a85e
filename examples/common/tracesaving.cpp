// Saving and printing a trace document.
#include "tracesaving.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#if DORVENAL_SVG
#include <QSvgGenerator>
#endif
#include <QWidget>

#include <functional>

namespace frame {

namespace {

// Builds the error line from the QFile-style error still held by the file, so it has to run before
// anything replaces that state. The path, a reason in Russian and Qt's own error text are filled
// in together.
QString failure(const QString &path, const QFileDevice &file)
{
    QString reason;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
        reason = QStringLiteral("нет такой папки или нет прав на запись в неё");
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        reason = QStringLiteral("запись прервалась — возможно, на диске нет места");
        break;
    default:
        reason = QStringLiteral("ошибка записи");
        break;
    }
    // The three-argument arg() substitutes in one pass, so a percent sign with a digit inside the
    // path is not taken for a placeholder.
    return QStringLiteral("Файл «%1» не сохранён: %2 (%3).")
        .arg(QDir::toNativeSeparators(path), reason, file.errorString());
}

// Opens path through a QSaveFile, lets write() fill it, and renames it into
// place only when write() succeeded and every byte is out.
QString writeAtomically(const QString &path, const std::function<bool(QSaveFile &)> &write)
{
    // Declared outside the callback so that one object covers open, write and commit; leaving
    // without a successful commit() discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file);
    if (!write(file)) {
        // The message is taken first because cancelWriting() puts its own error and text on the
        // file, which would hide the real reason.
        const QString message = failure(path, file);
        file.cancelWriting();
        return message;
    }
    // Buffered data is flushed and the rename done here, so a full disk may show up only at this
    // point, after write() has reported success.
    if (!file.commit())
        return failure(path, file);
    return {};
}

// Shared by savePdf() and the starting state of the print dialog, so both begin with A4 portrait
// and 15 mm margins.
QPageLayout defaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// The layout is a parameter because savePdf() passes the default one while printTo() passes what
// the user set on the printer.
QString writePdf(const TraceDoc &doc, const QString &path, const QPageLayout &layout)
{
    return writeAtomically(path, [&](QSaveFile &file) {
        QPdfWriter writer(&file);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Дорвенал"));
        // Must precede print(): page size and margins have to be fixed before painting starts.
        writer.setPageLayout(layout);
        print(doc, &writer);
        // print() returns nothing, so a failed write is noticed through the file's error state.
        return file.error() == QFileDevice::NoError;
    });
}

} // namespace

QString writeFile(const QString &path, const QByteArray &bytes)
{
    // write() returns the number of bytes taken or −1, so the comparison catches a short write as
    // well as a failed one.
    return writeAtomically(path, [&](QSaveFile &file) { return file.write(bytes) == bytes.size(); });
}

QString saveHtml(const TraceDoc &doc, const QString &path)
{
    return writeFile(path, toHtml(doc).toUtf8());
}

QString saveText(const TraceDoc &doc, const QString &path)
{
    return writeFile(path, toPlainText(doc).toUtf8());
}

QString saveCsv(const TraceDoc &doc, qsizetype index, const QString &path)
{
    const QList<const Section *> tables = doc.tables();
    // The index counts only sections listed by tables(), from zero, while the message counts from
    // one: index 2 with two tables reports №3. No file is opened in that case.
    if (index < 0 || index >= tables.size())
        return QStringLiteral("Файл «%1» не сохранён: в результате нет таблицы №%2.")
            .arg(QDir::toNativeSeparators(path))
            .arg(index + 1);
    return writeFile(path, csv(*tables[index]));
}

QString savePdf(const TraceDoc &doc, const QString &path)
{
    return writePdf(doc, path, defaultLayout());
}

QString savePng(QWidget *widget, const QString &path)
{
    // The widget is rendered before the file is opened; the callback only encodes the finished
    // image.
    const QImage image = widget->grab().toImage();
    return writeAtomically(path, [&](QSaveFile &file) { return image.save(&file, "PNG"); });
}

QString saveSvg(QWidget *widget, const QString &path, const QString &title)
{
#if !DORVENAL_SVG
    Q_UNUSED(widget);
    Q_UNUSED(title);
    return QStringLiteral("Файл «%1» не сохранён: эта сборка не пишет SVG.").arg(QDir::toNativeSeparators(path));
#else
    return writeAtomically(path, [&](QSaveFile &file) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(widget->size());
        // With the view box equal to the widget's size, widget coordinates go into the drawing
        // unscaled.
        svg.setViewBox(QRect(QPoint(0, 0), widget->size()));
        // Qt 6.4 writes the title into the XML as it is.
        svg.setTitle(title.toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        widget->render(&painter);
        // The generator writes its output when painting ends, so the error check below has to come
        // after this call.
        painter.end();
        return file.error() == QFileDevice::NoError;
    });
#endif
}

QString printTo(const TraceDoc &doc, QPrinter *printer)
{
    // A PDF goes through writePdf() with the printer's own layout, keeping the paper and margins
    // chosen in the dialog. Other output, or a PDF printer without a file name, is painted
    // directly.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return writePdf(doc, printer->outputFileName(), printer->pageLayout());
    print(doc, printer);
    if (printer->printerState() == QPrinter::Error)
        return QStringLiteral("Печать не удалась: принтер «%1» не принял задание.").arg(printer->printerName());
    return {};
}

QString saveWithDialog(QWidget *parent, const TraceDoc &doc, QWidget *chart)
{
    struct Kind
    {
        QString filter;
        QString suffix;
        std::function<QString(const QString &)> save;
    };
    // The order matters: filters is built from this list index for index, and the first entry is
    // the default. The lambdas hold references to the arguments, which is enough because they run
    // before this function returns.
    QList<Kind> kinds{
        {QStringLiteral("Страница HTML (*.html)"), QStringLiteral("html"),
         [&](const QString &p) { return saveHtml(doc, p); }},
        {QStringLiteral("Текст (*.txt)"), QStringLiteral("txt"), [&](const QString &p) { return saveText(doc, p); }},
    };
    const QList<const Section *> tables = doc.tables();
    static const QRegularExpression brackets(QStringLiteral("[()]"));
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // QFileDialog reads the parentheses in a filter as its file pattern, so a caption's own
        // are removed: "Ход (шаги)" becomes "Ход шаги".
        const QString caption = QString(tables[i]->text.text).remove(brackets).simplified();
        kinds << Kind{(caption.isEmpty() ? QStringLiteral("Таблица %1").arg(i + 1)
                                         : QStringLiteral("Таблица «%1»").arg(caption)) +
                          QStringLiteral(", CSV (*.csv)"),
                      QStringLiteral("csv"), [&, i](const QString &p) { return saveCsv(doc, i, p); }};
    }
    if (chart) {
        kinds << Kind{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("png"),
                      [&](const QString &p) { return savePng(chart, p); }};
        if (savesSvg)
            kinds << Kind{QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("svg"),
                          [&](const QString &p) { return saveSvg(chart, p, doc.title); }};
    }

    // Static, so the folder lasts until the program exits; a cancelled dialog leaves it unchanged.
    static QString lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|]+)"));
    // Each run of characters barred from file names becomes one space, then spaces are collapsed:
    // "НОД: 12/18" gives "НОД 12 18". A title made only of such characters ends up empty and takes
    // the fallback name below.
    const QString base = QString(doc.title).replace(unsafe, QStringLiteral(" ")).simplified();

    QFileDialog dialog(parent, QStringLiteral("Сохранить результат"), lastFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const Kind &k : kinds)
        filters << k.filter;
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(kinds.first().suffix);
    dialog.selectFile((base.isEmpty() ? QStringLiteral("результат") : base) + ".html");
    // Keeps the proposed name in step with the chosen type. completeBaseName() drops just the last
    // suffix, so "a.b.html" turns into "a.b.csv".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        const qsizetype i = filters.indexOf(filter);
        if (i < 0)
            return;
        dialog.setDefaultSuffix(kinds[i].suffix);
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + '.' + kinds[i].suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A filter not found gives −1, which max() turns into entry 0, HTML.
    const qsizetype picked = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    const QString path = dialog.selectedFiles().first();
    lastFolder = QFileInfo(path).absolutePath();
    return kinds[picked].save(path);
}

QString printWithDialog(QWidget *parent, const TraceDoc &doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    // Set before the dialog is created so that it opens with these values; the user's changes land
    // in the same printer, which printTo() then reads.
    printer.setPageLayout(defaultLayout());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return printTo(doc, &printer);
}

} // namespace frame
