// Saving and printing a trace: «Сохранить…» as an HTML page, plain text, CSV
// (one file per table), and a chart as PNG or SVG; «Печать…» on a printer or
// into a PDF file, with the title, the inputs and the date on top.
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

// The file dialog with HTML, text, CSV for each table and, given a chart,
// PNG and SVG; writes the kind picked. The file name starts as the title.
QString saveWithDialog(QWidget *parent, const TraceDoc &doc, QWidget *chart = nullptr);
// The print dialog (a printer, or a PDF file), then printTo().
QString printWithDialog(QWidget *parent, const TraceDoc &doc);

} // namespace frame
