// A result and its trace as data: the example's title, its inputs, the date,
// the answer, and sections (headings, paragraphs, school-style layouts,
// tables, and step lists that a class plays back one step at a time). The
// page in the window, the saved files and the printout are all rendered from
// this one document, never scraped from each other.
//
//     frame::TraceDoc doc("Вычисление коэффициентов Безу");
//     doc.addInput("a", "240");
//     doc.addInput("b", "46");
//     doc.answer = frame::Cell("НОД(240, 46) = 2", "НОД(240, 46) = <b>2</b>");
//     auto &table = doc.addSteps({"i", "q", "r", "x", "y"}, "Расширенный алгоритм Евклида");
//     table.addStep("240 = 46·5 + 10: остаток 10.", {"1", "5", "10", "1", "−5"});
//     …
//     doc.addParagraph("Проверка: 240·(−9) + 46·47 = 2.");
//
// A Cell is one plain value (what the text and CSV files hold and a
// spreadsheet reads) with an optional rich form for the page (superscripts,
// bold); without one the plain value is escaped. A step adds table rows to
// its section's table, or, in a section without a header, one block of text
// (a line of a long division), and says in one sentence what it did. A
// Figure is a drawing (a chart) as a paint routine and the size it is laid
// out at: the HTML page holds it as a PNG image, the printout and the PDF
// draw it as vector graphics, the plain text names its caption. A
// bounded trace (numtheory::Steps) goes in through frame::TraceTable
// (report.h), the one way the examples build their tables and steps.
//
// Renderers: toHtml() is a complete page (title, inputs and date on top),
// toPlainText() is readable text with tables as tab-separated rows (and
// bodyPlainText() the same below the title block, what a copy holds), csv() is
// one table as RFC 4180 CSV, print() lays the page out on a printer or PDF
// writer. bodyHtml() is the part below the title block, as the window shows
// it, optionally with only the first steps and the current one marked.
//
// Cost: every renderer is linear in the size of the document; print() also
// lays the page out (a few milliseconds a page). Plain data: safe to build on
// the worker thread and to copy. Nothing here fails; writing files is in
// tracesaving.h.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QImage;
class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace frame {

struct Cell
{
    QString text; // the plain value
    QString html; // its rich form; empty: text, escaped
    // html is the screen's shortened form of a long value: the files and the
    // print write text, whole.
    bool shortened = false;
    // A measured time: CSV writes this number of seconds (its column header
    // gets ", с"), the page and the text keep `text` ("3,2 мс").
    std::optional<double> seconds;

    Cell() = default;
    Cell(const QString &plain) : text(plain) {}
    Cell(const char *plain) : text(QString::fromUtf8(plain)) {}
    Cell(const QString &plain, const QString &rich) : text(plain), html(rich) {}
    QString rich() const { return html.isEmpty() ? text.toHtmlEscaped() : html; }
};

using Row = QList<Cell>;

struct Step
{
    QString says;    // one sentence: what this step did
    QList<Row> rows; // the rows it adds to its section's table
    Cell text;       // in a section without a header: the block it adds
};

// A drawing: paint() draws it into any rectangle of a painter (GUI thread
// only); size is its size on a page, in pixels at 96 dpi.
struct Figure
{
    std::function<void(QPainter &, const QRectF &)> paint;
    QSize size{640, 400};
};

struct Section
{
    enum class Kind
    {
        Heading,
        Paragraph,
        Preformatted, // monospace, kept as laid out
        Table,
        Steps,
        Raw, // rich text of its own (text.html) with its plain version (text.text)
        Figure // a drawing (figure) with its caption (text)
    };
    Kind kind = Kind::Paragraph;
    Cell text;         // a heading's, paragraph's or layout's text; a table's caption
    Row header;        // Table and Steps; Steps without a header are text blocks
    QList<Row> rows;   // Table
    QList<Step> steps; // Steps
    frame::Figure figure; // Figure
    int textColumns = 0; // the first columns hold words, aligned left (numbers go right)
    // Table: the rows the screen shows (bodyHtml()), a line saying how many
    // follow after them; -1 for all. The files and the print hold every row.
    qsizetype screenRows = -1;
    bool monospace = false; // Steps without a header: the blocks are lines of a layout
    // Rows (Table) or steps (Steps) left out just before rows[omittedAt] /
    // steps[omittedAt].
    long long omitted = 0;
    qsizetype omittedAt = 0;

    void addRow(const Row &row) { rows << row; }
    void addStep(const QString &says, const Row &row) { steps << Step{says, {row}, {}}; }
    void addStepRows(const QString &says, const QList<Row> &stepRows) { steps << Step{says, stepRows, {}}; }
    void addTextStep(const QString &says, const Cell &block) { steps << Step{says, {}, block}; }
    // `count` rows or steps left out at this point.
    void addOmitted(long long count);
};

struct TraceDoc
{
    QString title;
    QList<std::pair<QString, QString>> inputs; // label → text, in order
    QDateTime date = QDateTime::currentDateTime();
    Cell answer;
    QList<Section> sections;

    explicit TraceDoc(const QString &title_ = {}) : title(title_) {}

    void addInput(const QString &label, const QString &text) { inputs.append({label, text}); }
    void addHeading(const Cell &text);
    void addParagraph(const Cell &text);
    void addPreformatted(const Cell &text);
    void addRaw(const Cell &text);
    void addFigure(const Figure &figure, const QString &caption);
    // The new section; the reference is valid until the next add.
    Section &addTable(const Row &header, const QString &caption = {});
    Section &addSteps(const Row &header, const QString &caption = {});

    // The steps of all step lists, in the order of the page.
    qsizetype stepCount() const;
    // The step at that index of this order (0 ≤ index < stepCount()).
    const Step &step(qsizetype index) const;
    // The sections that make CSV files: tables and step lists with a header.
    QList<const Section *> tables() const;
};

// Which steps a page shows: steps are counted over all step lists in the
// order of the page; those from `shown` on are hidden, those before `first`
// are replaced by one line saying how many there are, and with markCurrent
// the last shown one is highlighted and carries the anchor "current".
struct StepView
{
    qsizetype shown = -1; // -1: all
    qsizetype first = 0;
    bool markCurrent = false;
};

// The answer and the sections, without the title block, as the screen shows
// them (a table's first screenRows rows).
QString bodyHtml(const TraceDoc &doc, const StepView &view = {});
// A complete HTML page: the title, the inputs and the date on top, then the body.
QString toHtml(const TraceDoc &doc);
// The same as readable plain text; tables as tab-separated rows.
QString toPlainText(const TraceDoc &doc);
// The answer and the sections as plain text, without the title block: what
// Копировать copies. Every value whole.
QString bodyPlainText(const TraceDoc &doc);
// The CSV separator a spreadsheet in that locale expects: ";" where the
// decimal separator is a comma (Russian, German …), "," elsewhere.
QChar csvSeparator(const QLocale &locale = QLocale::system());
// One table (a Table section, or a Steps one with a header) as CSV (RFC 4180):
// UTF-8 with a byte order mark (spreadsheet programs otherwise guess the
// encoding), CRLF line ends, a field quoted when it holds the separator, a
// quote or a line break, quotes doubled. One plain value per cell; a time as
// its seconds, six significant digits with the decimal comma where the
// separator is ";".
QByteArray csv(const Section &table, QChar separator = csvSeparator());
// The figure drawn at size (in pixels at 96 dpi) into an image `scale` times
// as large, on white.
QImage figureImage(const Figure &figure, const QSize &size, qreal scale = 1);
// Lays the page out on a printer or a PDF writer (QTextDocument::print),
// within the device's page layout: its margins, a table's header row
// repeated on every page it continues on, a heading or a table's caption
// moved to the next page rather than left alone at a page's foot, a
// preformatted layout that fits on a page kept on one and scaled down to the
// text's width (a longer one runs on over the pages as text), but never below
// 7 pt: a layout that would have to be smaller is printed at 7 pt in bands of
// columns one under another, each headed by the characters of the lines it
// holds; figures are drawn there as vector graphics.
void print(const TraceDoc &doc, QPagedPaintDevice *device);
// How many pages print() makes on that device (the layout without painting).
int pageCount(const TraceDoc &doc, QPagedPaintDevice *device);

} // namespace frame
