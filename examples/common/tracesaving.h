// Saving and printing a trace: «Сохранить…» as an HTML page, plain text, PDF,
// CSV (one file per table), and a chart as PNG or SVG, all through one writer
// chosen by the file's suffix (saveAs()); «Печать…» on a printer or into a
// PDF file, with the title, the inputs and the date on top. Before more than
// 30 pages are printed or saved as PDF, the student is asked.
//
//     connect(saveButton, &QPushButton::clicked, this, [this] {
//         setError(frame::saveWithDialog(this, m_doc));           // or (this, m_doc, chart)
//     });
//     connect(printButton, &QPushButton::clicked, this, [this] {
//         setError(frame::printWithDialog(this, m_doc));
//     });
//
// Failure behaviour: every function returns an empty string on success (and
// when the user cancels a dialog) and otherwise a message in Russian naming
// the file and the reason, for the window's error line. A file is complete or
// not written at all: it is written to a temporary file beside it and renamed
// over the target only when every byte is out (QSaveFile), so a full disk or
// a read-only folder leaves the old file, or none, in place.
//
// The save* functions need no dialog and are what the tests call. Cost:
// linear in the document; PDF lays the pages out, PNG and SVG paint the
// widget once. GUI thread only (they render widgets and text layouts).
#pragma once

#include "tracedoc.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace frame {

// bytes to path, complete or not at all.
QString writeFile(const QString &path, const QByteArray &bytes);

QString saveHtml(const TraceDoc &doc, const QString &path);
QString saveText(const TraceDoc &doc, const QString &path); // UTF-8
// The table doc.tables()[index] as CSV (see csv() in tracedoc.h).
QString saveCsv(const TraceDoc &doc, qsizetype index, const QString &path);
QString savePdf(const TraceDoc &doc, const QString &path);
// The widget as it is on screen (a chart): PNG at the screen's pixel ratio,
// SVG as vector drawing; title goes into the SVG's title. A build without
// Qt Svg (savesSvg false) writes no SVG: saveSvg() says so and no dialog
// offers it.
inline constexpr bool savesSvg = DORVENAL_SVG;
QString savePng(QWidget *widget, const QString &path);
QString saveSvg(QWidget *widget, const QString &path, const QString &title);

// The page on that printer; a printer set to PDF output writes its file
// through savePdf(), so that file too is complete or absent.
QString printTo(const TraceDoc &doc, QPrinter *printer);

// One format the dialog offers: the suffix it writes, the dialog's filter,
// and for CSV the index of the table in doc.tables().
struct SaveFormat
{
    QString suffix;
    QString filter;
    qsizetype table = -1;
};
// HTML, text, PDF, CSV for each table (the separator named), and given a
// chart, PNG and SVG: what saveWithDialog() offers, in that order.
QList<SaveFormat> saveFormats(const TraceDoc &doc, bool chart);
// doc written to path in the format its suffix names (.html/.htm, .txt,
// .pdf, .csv, and with a chart .png/.svg), letter case ignored; for .csv the
// table `table` of doc.tables(), or, for -1, the one the name numbers
// ("name-2.csv" the second), the first otherwise; for .png the document's
// first figure drawn at its page size, twice its resolution (the chart's
// on-screen grab where the document has none). Another suffix is refused
// with a message that lists the known ones. The one writer of every save.
QString saveAs(const TraceDoc &doc, const QString &path, QWidget *chart = nullptr,
               qsizetype table = -1);
// The file the dialog's answer names: the typed name when its suffix is one
// saveAs() knows, whatever the selected filter; otherwise the typed name with
// the selected format's suffix added ("trace" and "trace.v2" become
// "trace.html" and "trace.v2.html" under the HTML filter).
QString chosenPath(const QString &typed, const SaveFormat &selected, bool chart);
// The name the dialog suggests: the title, made safe for a file name, with
// the suffix, in folder, with the platform's separators.
QString suggestedPath(const QString &folder, const QString &title, const QString &suffix);

// The file dialog with every format of saveFormats(), the one with `suffix`
// selected first (HTML by default); writes the file through saveAs().
QString saveWithDialog(QWidget *parent, const TraceDoc &doc, QWidget *chart = nullptr,
                       const QString &suffix = QStringLiteral("html"));
// The print dialog (a printer, or a PDF file), then printTo(). Where the
// system has no printer, a message box says so and offers to save a PDF
// through saveWithDialog() instead.
QString printWithDialog(QWidget *parent, const TraceDoc &doc);

} // namespace frame
