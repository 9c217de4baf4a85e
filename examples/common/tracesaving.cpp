// Saving and printing a trace document.
#include "tracesaving.h"

#include "numerals.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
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

// The reason in Russian from the error code alone: the system's own text
// (file.errorString()) comes in the system's language, or as "Unknown
// error" for a write the disk could take only in part.
QString failure(const QString &path, const QFileDevice &file)
{
    QString reason;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
        reason = QStringLiteral("нет такой папки или нет прав на запись в неё");
        break;
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        reason = QStringLiteral("не удалось заменить прежний файл — возможно, он открыт в другой "
                                "программе или на его месте папка");
        break;
    // Also covers NoError, the state left when a write callback returns false for a reason the
    // file itself does not know.
    default:
        // A write that stopped part-way: a full disk, a quota, a file size
        // limit, a removed drive.
        reason = QStringLiteral("запись прервалась — возможно, на диске нет места");
        break;
    }
    // Both values go in through one arg() call, so a "%2" inside the path stays as typed instead
    // of being taken for the reason's place.
    return QStringLiteral("Файл «%1» не сохранён: %2.").arg(QDir::toNativeSeparators(path), reason);
}

// Opens path through a QSaveFile, lets write() fill it, and renames it into
// place only when write() succeeded and every byte is out.
QString writeAtomically(const QString &path, const std::function<bool(QSaveFile &)> &write)
{
    // The object's lifetime bounds the write: every return before a successful commit() leaves the
    // target as it was, because the destructor discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file);
    if (!write(file)) {
        // The message is built before cancelWriting(), which sets an error of its own and would
        // hide the one that stopped the write.
        const QString message = failure(path, file);
        file.cancelWriting();
        return message;
    }
    // commit() flushes, closes and renames. It also fails if an earlier write did, so an error the
    // callback missed still keeps the old file in place.
    if (!file.commit())
        return failure(path, file);
    return {};
}

QPageLayout defaultLayout()
{
    // A4 less 15 mm on each side leaves a text area of 180 × 267 mm. savePdf() and the page count
    // in saveWithDialog() both use this layout, and they must agree for the number the student is
    // asked about to match the file.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// Past this many pages the student is asked before printing or saving.
constexpr int kPagesWithoutAsking = 30;

// True when the document takes at most kPagesWithoutAsking pages on the
// device, or the student wants more all the same.
bool agreeToPages(QWidget *parent, const TraceDoc &doc, QPagedPaintDevice *device)
{
    // The layout is done once here just to count and again when the pages are drawn. The count
    // depends on the device's page layout, so that must be set before this call. 30 pages pass
    // without a question, 31 bring up the box.
    const int pages = pageCount(doc, device);
    if (pages <= kPagesWithoutAsking)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Много страниц"),
                    count("Получится %n страниц", pages) +
                        QStringLiteral(": длинные числа занимают страницу за страницей. "
                                       "Продолжить?"),
                    QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("manyPagesBox"));
    QPushButton *go = box.addButton(QStringLiteral("Продолжить"), QMessageBox::AcceptRole);
    // Enter cancels, so a long job needs a deliberate click.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Anything other than the continue button, Esc and closing the box included, counts as a
    // refusal.
    return box.clickedButton() == go;
}

QString writePdf(const TraceDoc &doc, const QString &path, const QPageLayout &layout)
{
    // The writer draws into the already open temporary file, not to a path of its own, which is
    // what gives a PDF the same all-or-nothing saving as the other formats.
    return writeAtomically(path, [&](QSaveFile &file) {
        QPdfWriter writer(&file);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Дорвенал"));
        // Must precede print(), which lays the text out within the device's margins and page size.
        writer.setPageLayout(layout);
        print(doc, &writer);
        // print() returns nothing, so the file's error state is the one sign that a write failed
        // on the way.
        return file.error() == QFileDevice::NoError;
    });
}

} // namespace

QString writeFile(const QString &path, const QByteArray &bytes)
{
    // A short count and the -1 of a failed write both differ from the size, so either one cancels
    // the save.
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
    // The index counts from 0 and the message from 1: asking for index 2 in a document with two
    // tables reports table №3. Negative values can arrive from saveAs(), which works the index out
    // from the file name.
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
    // The widget is rendered before the file is opened, so the callback has nothing left to do but
    // encode.
    const QImage image = widget->grab().toImage();
    // The format is named because an image saved to a device has no file suffix to take it from.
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
        // Size and view box are equal, so one SVG unit is one widget pixel and the drawing keeps
        // its proportions when scaled.
        svg.setSize(widget->size());
        svg.setViewBox(QRect(QPoint(0, 0), widget->size()));
        // Qt 6.4 writes the title into the XML as it is.
        svg.setTitle(title.toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        widget->render(&painter);
        // The painter is ended before the error check, since finishing the drawing can itself
        // write to the file.
        painter.end();
        return file.error() == QFileDevice::NoError;
    });
#endif
}

QString printTo(const TraceDoc &doc, QPrinter *printer)
{
    // The printer's own layout is passed on, not the default one, so paper and margins changed in
    // the print dialog reach the file. PDF output without a file name takes the ordinary path
    // below.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return writePdf(doc, printer->outputFileName(), printer->pageLayout());
    print(doc, printer);
    if (printer->printerState() == QPrinter::Error)
        return QStringLiteral("Печать не удалась: принтер «%1» не принял задание.").arg(printer->printerName());
    return {};
}

QList<SaveFormat> saveFormats(const TraceDoc &doc, bool chart)
{
    // HTML stays first: saveWithDialog() falls back to index 0 when a suffix or filter is not
    // found. These entries keep table at -1, as they hold the whole document.
    QList<SaveFormat> formats{
        {QStringLiteral("html"), QStringLiteral("Страница HTML (*.html)")},
        {QStringLiteral("txt"), QStringLiteral("Текст (*.txt)")},
        {QStringLiteral("pdf"), QStringLiteral("Документ PDF (*.pdf)")},
    };
    const QList<const Section *> tables = doc.tables();
    // The file dialog reads a filter's patterns from its parentheses, so a caption's own would be
    // mistaken for them: "Шаги (все)" becomes "Шаги все".
    static const QRegularExpression brackets(QStringLiteral("[()]"));
    const QString separated = QStringLiteral(", CSV, значения через «%1» (*.csv)").arg(csvSeparator());
    // i is stored as the table index, so it must follow the order of doc.tables(), which saveCsv()
    // looks up again. A table without a caption is shown by number, from 1.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString caption = QString(tables[i]->text.text).remove(brackets).simplified();
        formats << SaveFormat{QStringLiteral("csv"),
                              (caption.isEmpty() ? QStringLiteral("Таблица %1").arg(i + 1)
                                                 : QStringLiteral("Таблица «%1»").arg(caption)) +
                                  separated,
                              i};
    }
    if (chart) {
        formats << SaveFormat{QStringLiteral("png"), QStringLiteral("Рисунок PNG (*.png)")};
        if (savesSvg)
            formats << SaveFormat{QStringLiteral("svg"), QStringLiteral("Рисунок SVG (*.svg)")};
    }
    return formats;
}

QString chosenPath(const QString &typed, const SaveFormat &selected, bool chart)
{
    const QString suffix = QFileInfo(typed).suffix().toLower();
    // This list has to match the suffixes saveAs() accepts; one known here but not there would end
    // in its refusal message.
    QStringList known{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("txt"),
                      QStringLiteral("csv"), QStringLiteral("pdf")};
    if (chart)
        known << QStringLiteral("png") << (savesSvg ? QStringLiteral("svg") : QString());
    // The emptiness test matters in a build without SVG, where the list holds an empty string that
    // a name without a suffix would match. "Report.PDF" is returned as typed; "a.png" without a
    // chart becomes "a.png.html" under the HTML filter.
    if (!suffix.isEmpty() && known.contains(suffix))
        return typed;
    return typed + '.' + selected.suffix;
}

QString saveAs(const TraceDoc &doc, const QString &path, QWidget *chart, qsizetype table)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return saveHtml(doc, path);
    if (suffix == QLatin1String("txt"))
        return saveText(doc, path);
    if (suffix == QLatin1String("pdf"))
        return savePdf(doc, path);
    if (suffix == QLatin1String("csv")) {
        if (table < 0) {
            // "name.csv" is the first table, "name-2.csv" the second, …
            static const QRegularExpression numbered(QStringLiteral("-(\\d+)$"));
            // completeBaseName() drops just the last suffix, so "a.b-3.csv" is matched as "a.b-3"
            // and gives index 2.
            const QRegularExpressionMatch m = numbered.match(QFileInfo(path).completeBaseName());
            // "name-0.csv" gives -1, as does a number too large for toLongLong(), which then
            // returns 0; saveCsv() refuses both with a message.
            table = m.hasMatch() ? m.captured(1).toLongLong() - 1 : 0;
        }
        return saveCsv(doc, table, path);
    }
    if (chart && suffix == QLatin1String("png")) {
        // The document's figure, drawn anew at its page size and twice that
        // resolution: the chart on the screen has whatever shape the window
        // gives it (a wide, flat strip on a small screen).
        for (const Section &s : doc.sections)
            if (s.kind == Section::Kind::Figure && s.figure.paint) {
                // A figure of the default 640 × 400 becomes an image of 1280 × 800. The first
                // figure with a paint routine wins; later ones are not looked at.
                const QImage image = figureImage(s.figure, s.figure.size, 2);
                return writeAtomically(path, [&](QSaveFile &file) { return image.save(&file, "PNG"); });
            }
        // Reached when no section has a figure that can be painted.
        return savePng(chart, path);
    }
    if (chart && savesSvg && suffix == QLatin1String("svg"))
        return saveSvg(chart, path, doc.title);
    return QStringLiteral("Файл «%1» не сохранён: такого вида файлов нет (есть .html, .txt, .csv, "
                          ".pdf%2).")
        .arg(QDir::toNativeSeparators(path), !chart    ? QString()
                                             : savesSvg ? QStringLiteral(", .png, .svg")
                                                        : QStringLiteral(", .png"));
}

QString suggestedPath(const QString &folder, const QString &title, const QString &suffix)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|]+)"));
    // Each run of forbidden characters becomes a space and simplified() merges the spaces: "НОД:
    // 240/46" turns into "НОД 240 46". A title made up of such characters alone ends up empty and
    // takes the fallback name.
    const QString base = QString(title).replace(unsafe, QStringLiteral(" ")).simplified();
    return QDir::toNativeSeparators(
        QDir(folder).filePath((base.isEmpty() ? QStringLiteral("результат") : base) + '.' + suffix));
}

QString saveWithDialog(QWidget *parent, const TraceDoc &doc, QWidget *chart, const QString &suffix)
{
    const QList<SaveFormat> formats = saveFormats(doc, chart != nullptr);
    qsizetype first = 0;
    for (qsizetype i = 0; i < formats.size(); ++i)
        if (formats[i].suffix == suffix) {
            first = i;
            break;
        }

    // Kept for the life of the process and shared by all windows that save; it starts at the
    // documents folder.
    static QString lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, QStringLiteral("Сохранить результат"), lastFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    // filters runs parallel to formats, so a position in one is used as an index into the other
    // throughout this function.
    for (const SaveFormat &f : formats)
        filters << f.filter;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[first]);
    // The default suffix follows the filter, so that the dialog's question
    // before overwriting is about the file that will be written.
    dialog.setDefaultSuffix(formats[first].suffix);
    dialog.selectFile(suggestedPath(lastFolder, doc.title, formats[first].suffix));
    // The lambda refers to locals of this function, which is enough because the dialog runs inside
    // exec() below.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        const qsizetype i = filters.indexOf(filter);
        if (i < 0)
            return;
        dialog.setDefaultSuffix(formats[i].suffix);
        const QStringList chosen = dialog.selectedFiles();
        // The shown name follows the filter as well: "trace.v2.html" becomes "trace.v2.pdf" when
        // PDF is picked.
        if (!chosen.isEmpty())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + '.' + formats[i].suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const SaveFormat &selected = formats[std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()))];
    // A suffix the student typed names the format; the filter's is added to
    // any other name.
    const QString path = chosenPath(dialog.selectedFiles().first(), selected, chart != nullptr);
    // Remembered before the page question and the write, so the next dialog opens in this folder
    // even if the student declines or the save fails.
    lastFolder = QFileInfo(path).absolutePath();
    const QString written = QFileInfo(path).suffix().toLower();
    if (written == QLatin1String("pdf")) {
        // Pages are counted against a writer on a memory buffer, so the chosen file is untouched
        // until the student agrees.
        QBuffer counted;
        counted.open(QIODevice::WriteOnly);
        QPdfWriter writer(&counted);
        writer.setPageLayout(defaultLayout());
        if (!agreeToPages(parent, doc, &writer))
            return {};
    }
    // The filter's table counts when the written suffix is the filter's own. With "a-2.csv" typed
    // under the HTML filter, -1 is passed and saveAs() takes the second table from the name.
    return saveAs(doc, path, chart, written == selected.suffix ? selected.table : -1);
}

QString printWithDialog(QWidget *parent, const TraceDoc &doc)
{
    // Without a printer Qt's dialog cannot print at all (on Windows it does
    // not even open for its PDF printer): the page goes into a PDF instead,
    // and the student is told so first.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Печать"),
                        QStringLiteral("Принтер не найден: в системе не установлен ни один. "
                                       "Страницы можно сохранить в файл PDF и напечатать его потом."),
                        QMessageBox::Cancel, parent);
        box.setObjectName(QStringLiteral("noPrinterBox"));
        QPushButton *pdf = box.addButton(QStringLiteral("Сохранить PDF…"), QMessageBox::AcceptRole);
        box.setDefaultButton(pdf);
        box.exec();
        if (box.clickedButton() != pdf)
            return {};
        // No chart is passed, so PNG and SVG are not offered. PDF is merely preselected; the other
        // formats can still be chosen, and the page question is asked there.
        return saveWithDialog(parent, doc, nullptr, QStringLiteral("pdf"));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    // Set before the dialog opens, so it is a starting point the student can change.
    printer.setPageLayout(defaultLayout());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // The pages are counted after the dialog is accepted, because the paper and margins chosen in
    // it decide how many there are.
    if (dialog.exec() != QDialog::Accepted || !agreeToPages(parent, doc, &printer))
        return {};
    return printTo(doc, &printer);
}

} // namespace frame
