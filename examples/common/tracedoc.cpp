// The trace document and its renderers.
#include "tracedoc.h"

#include "numerals.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTextObjectInterface>

#include <algorithm>
#include <memory>

namespace frame {

namespace {

const char kCurrentBackground[] = "#fff0b3";
const char kTableOpen[] = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                          "style=\"border-collapse:collapse; border-color:#999\">";
const char kPreStyle[] = "font-family:'Liberation Mono',monospace; margin:0";

// The locale is fixed to Russian, so month names do not depend on the system's settings.
QString dateText(const QDateTime &date)
{
    return QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy, HH:mm"));
}

// In a <thead>, which a printed page repeats at the top of every page the
// table continues on.
QString headerHtml(const Row &header)
{
    QString out = QStringLiteral("<thead><tr>");
    for (const Cell &c : header)
        out += "<th style=\"background:#eef\">" + c.rich() + "</th>";
    return out + "</tr></thead>";
}

// A name anchor around the content: an empty one is lost on the way into a
// QTextDocument.
QString anchored(const QString &html, bool anchor)
{
    return anchor ? "<a name=\"current\">" + html + "</a>" : html;
}

// A cell's rich form, or in the files (`whole`) its plain value where the
// rich form is the screen's shortened one.
QString richOf(const Cell &cell, bool whole)
{
    return whole && cell.shortened ? cell.text.toHtmlEscaped() : cell.rich();
}

// `whole` for the files: a shortened value is written as its plain text.
QString rowHtml(const Row &row, int textColumns, const QString &attributes, bool anchor, bool whole)
{
    QString out = "<tr" + attributes + ">";
    for (qsizetype c = 0; c < row.size(); ++c)
        out += (c < textColumns ? QStringLiteral("<td>") : QStringLiteral("<td align=\"right\">")) +
               anchored(richOf(row[c], whole),
                        anchor && c == 0) +
               "</td>";
    return out + "</tr>";
}

// The text is plain and is escaped here, unlike cells, which go in as rich text. The one cell
// spans all columns of the header.
QString noteRowHtml(qsizetype columns, const QString &text)
{
    return QStringLiteral("<tr><td colspan=\"%1\" align=\"center\"><i>").arg(columns) +
           text.toHtmlEscaped() + "</i></td></tr>";
}

QString omittedRowsText(long long n)
{
    return QStringLiteral("… ") + count("ещё %n строк не показаны", n);
}

QString omittedStepsText(long long n)
{
    return QStringLiteral("… ") + count("ещё %n шагов не показаны", n);
}

// These steps are in the document and are only left out of the view by its window; the steps
// counted by omittedStepsText() were never stored in it.
QString earlierStepsText(long long n)
{
    return QStringLiteral("… ") + count("%n более ранних шагов не показаны", n);
}

// A caption with neither plain nor rich text gives nothing, not an empty paragraph.
QString captionHtml(const Section &s)
{
    return s.text.text.isEmpty() && s.text.html.isEmpty() ? QString()
                                                           : "<p><b>" + s.text.rich() + "</b></p>";
}

// Every row (`whole`, for the files), or the first screenRows ones.
QString tableHtml(const Section &s, bool whole)
{
    const qsizetype shown = whole || s.screenRows < 0 ? s.rows.size()
                                                      : std::min(s.screenRows, s.rows.size());
    QString out = captionHtml(s) + kTableOpen + headerHtml(s.header);
    for (qsizetype i = 0; i <= shown; ++i) {
        if (i == s.omittedAt && s.omitted > 0)
            out += noteRowHtml(s.header.size(), omittedRowsText(s.omitted));
        if (i < shown)
            out += rowHtml(s.rows[i], s.textColumns, {}, false, whole);
    }
    if (shown < s.rows.size())
        out += noteRowHtml(s.header.size(), omittedRowsText(s.rows.size() - shown));
    return out + "</table>";
}

// A step list from global step `base` on, as far as the view shows it.
QString stepsHtml(const Section &s, qsizetype base, const StepView &view, bool whole)
{
    const qsizetype total = s.steps.size();
    const qsizetype shown = view.shown < 0 ? total : std::clamp<qsizetype>(view.shown - base, 0, total);
    if (shown == 0)
        return {};
    const qsizetype first = std::clamp<qsizetype>(view.first - base, 0, shown);
    // Only the list that holds the current step marks it; a list shown whole
    // before it does not.
    const qsizetype current = view.markCurrent && view.shown - base <= total ? shown - 1 : -1;
    const bool table = !s.header.isEmpty();
    const QString highlight = QStringLiteral(" bgcolor=\"%1\"").arg(kCurrentBackground);

    QString out = captionHtml(s);
    if (table)
        out += kTableOpen + headerHtml(s.header);
    auto note = [&](const QString &text) {
        out += table ? noteRowHtml(s.header.size(), text) : "<p><i>" + text.toHtmlEscaped() + "</i></p>";
    };
    if (first > 0)
        note(earlierStepsText(first));
    for (qsizetype i = first; i < shown; ++i) {
        if (i == s.omittedAt && s.omitted > 0)
            note(omittedStepsText(s.omitted));
        const Step &step = s.steps[i];
        const bool isCurrent = i == current;
        if (table) {
            for (qsizetype r = 0; r < step.rows.size(); ++r)
                out += rowHtml(step.rows[r], s.textColumns, isCurrent ? highlight : QString(),
                               isCurrent && r == 0, whole);
        } else {
            const QString style = (s.monospace ? QString(kPreStyle) : QString()) +
                                  (isCurrent ? QStringLiteral("; background-color:%1").arg(kCurrentBackground)
                                             : QString());
            const QString body = step.text.html.isEmpty() ? step.text.text.toHtmlEscaped() : step.text.html;
            out += QStringLiteral("<%1 style=\"%2\">").arg(s.monospace ? "pre" : "p", style) +
                   anchored(body, isCurrent) + QStringLiteral("</%1>").arg(s.monospace ? "pre" : "p");
        }
    }
    if (shown == total && total == s.omittedAt && s.omitted > 0)
        note(omittedStepsText(s.omitted));
    if (table)
        out += "</table>";
    return out;
}

// A table or a step list in page order, as the files write it: `row` gets
// each table row (a step's rows in turn), `line` the text of each step of a
// list without a header and the line that stands where rows or steps were
// left out.
template <class RowOut, class LineOut> void forEachLine(const Section &s, RowOut row, LineOut line)
{
    const bool steps = s.kind == Section::Kind::Steps;
    const qsizetype n = steps ? s.steps.size() : s.rows.size();
    for (qsizetype i = 0; i <= n; ++i) {
        // The files hold counts as plain digits, as they hold every number.
        if (i == s.omittedAt && s.omitted > 0)
            line(cleanCopy(steps ? omittedStepsText(s.omitted) : omittedRowsText(s.omitted)));
        if (i == n)
            break;
        if (!steps)
            row(s.rows[i]);
        else if (s.header.isEmpty())
            line(s.steps[i].text.text);
        else
            for (const Row &r : s.steps[i].rows)
                row(r);
    }
}

// Takes the plain value of each cell, so no markup reaches the text file.
void appendTabRow(QString &out, const Row &row)
{
    QStringList cells;
    for (const Cell &c : row)
        cells << c.text;
    out += cells.join('\t') + '\n';
}

QString csvValue(const Cell &cell, char separator)
{
    if (!cell.seconds)
        return cell.text;
    QString number = QString::number(*cell.seconds, 'g', 6);
    return separator == ';' ? number.replace('.', ',') : number;
}

void appendCsvRow(QByteArray &out, const Row &row, char separator)
{
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            out += separator;
        const QByteArray field = csvValue(row[c], separator).toUtf8();
        if (field.contains(separator) || field.contains('"') || field.contains('\n') ||
            field.contains('\r')) {
            QByteArray quoted = field;
            quoted.replace("\"", "\"\"");
            out += '"' + quoted + '"';
        } else {
            out += field;
        }
    }
    out += "\r\n";
}

// A section of one text: a heading, paragraph, preformatted or raw block.
Section textSection(Section::Kind kind, const Cell &text)
{
    Section s;
    s.kind = kind;
    s.text = text;
    return s;
}

// A figure on the page: its image at twice its size, shown at its size.
QString figureHtml(const Section &s)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figureImage(s.figure, s.figure.size, 2).save(&buffer, "PNG");
    return QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" alt=\"%4\"></p>")
               .arg(QString::fromLatin1(png.toBase64()))
               .arg(s.figure.size.width())
               .arg(s.figure.size.height())
               .arg(s.text.text.toHtmlEscaped()) +
           (s.text.text.isEmpty() ? QString() : "<p><i>" + s.text.rich() + "</i></p>");
}

// The figures of a printed page: each image of a figure is replaced by an
// object that draws the figure with the printer's painter, so that the PDF
// holds vector graphics. The layout works in the printer's pixels; the
// figure is scaled from its 96-dpi size, and down to the text's width.
constexpr int kFigureObject = QTextFormat::UserObject + 1;
constexpr int kFigureIndex = QTextFormat::UserProperty + 1;

class FigureObjects : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit FigureObjects(QList<Figure> figures) : m_figures(std::move(figures)) {}

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QSizeF size = figure(format).size;
        qreal s = scale(doc);
        // Narrowed to the page's text width where it would not fit (the
        // layout scales the frame's margins, given at 96 dpi, to the device).
        const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        const qreal width =
            doc->pageSize().width() -
            (frame.leftMargin() + frame.rightMargin() + 2 * frame.padding() + 2 * frame.border()) * s;
        if (width > 0 && size.width() * s > width)
            s = width / size.width();
        return size * s;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                    const QTextFormat &format) override
    {
        const Figure &f = figure(format);
        if (!f.paint)
            return;
        Q_UNUSED(doc);
        const qreal s = rect.width() / f.size.width();
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(s, s);
        f.paint(*painter, QRectF(QPointF(0, 0), QSizeF(f.size)));
        painter->restore();
    }

private:
    const Figure &figure(const QTextFormat &format) const
    {
        return m_figures[std::clamp<qsizetype>(format.intProperty(kFigureIndex), 0, m_figures.size() - 1)];
    }
    static qreal scale(QTextDocument *doc)
    {
        const QPaintDevice *device = doc->documentLayout()->paintDevice();
        return device ? device->logicalDpiX() / 96.0 : 1.0;
    }

    QList<Figure> m_figures;
};

// The figures' images in the page, in order, replaced by figure objects.
void drawFiguresAsObjects(QTextDocument &page, const QList<Figure> &figures, QObject *handler)
{
    page.documentLayout()->registerHandler(kFigureObject, handler);
    QList<std::pair<int, int>> images; // position and length of each figure's image
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat() &&
                fragment.charFormat().toImageFormat().name().startsWith(QLatin1String("data:image/png;base64,")))
                images << std::pair{fragment.position(), fragment.length()};
        }
    // From the last one back, so that the positions before it stay valid.
    for (qsizetype i = std::min(images.size(), figures.size()) - 1; i >= 0; --i) {
        QTextCursor cursor(&page);
        cursor.setPosition(images[i].first);
        cursor.setPosition(images[i].first + images[i].second, QTextCursor::KeepAnchor);
        QTextCharFormat object;
        object.setObjectType(kFigureObject);
        object.setProperty(kFigureIndex, int(i));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }
}

} // namespace

// A section has one gap: counts add up and the place moves to the present end. Calls with 5 after
// 10 rows and 3 after 12 give omitted 8 at 12. The kind must be set before the call, since it
// chooses the list that is measured.
void Section::addOmitted(long long count)
{
    omitted += count;
    omittedAt = kind == Kind::Table ? rows.size() : steps.size();
}

void TraceDoc::addHeading(const Cell &text)
{
    sections << textSection(Section::Kind::Heading, text);
}

void TraceDoc::addParagraph(const Cell &text)
{
    sections << textSection(Section::Kind::Paragraph, text);
}

void TraceDoc::addPreformatted(const Cell &text)
{
    sections << textSection(Section::Kind::Preformatted, text);
}

void TraceDoc::addRaw(const Cell &text)
{
    sections << textSection(Section::Kind::Raw, text);
}

void TraceDoc::addFigure(const Figure &figure, const QString &caption)
{
    Section s = textSection(Section::Kind::Figure, caption);
    s.figure = figure;
    sections << s;
}

// Returns the stored section for the caller to fill. Use the reference before adding another
// section, as a growing list may move its elements.
Section &TraceDoc::addTable(const Row &header, const QString &caption)
{
    Section s;
    s.kind = Section::Kind::Table;
    s.header = header;
    s.text = caption;
    sections << s;
    return sections.last();
}

// Built as a table and then turned into a step list in place, so the reference has the same short
// life as that of addTable(). An empty header makes a list of text steps.
Section &TraceDoc::addSteps(const Row &header, const QString &caption)
{
    Section &s = addTable(header, caption);
    s.kind = Section::Kind::Steps;
    return s;
}

// Counts the steps of every section, while bodyHtml() advances its base only for Steps sections.
// The two numberings agree as long as sections of other kinds hold no steps.
qsizetype TraceDoc::stepCount() const
{
    qsizetype n = 0;
    for (const Section &s : sections)
        n += s.steps.size();
    return n;
}

// The index runs from 0 over all step lists in page order. With lists of 4 and 6 steps, index 7
// becomes 3 in the second. It must be below stepCount(): past the end, Q_UNREACHABLE makes the
// behaviour undefined.
const Step &TraceDoc::step(qsizetype index) const
{
    for (const Section &s : sections) {
        if (index < s.steps.size())
            return s.steps[index];
        index -= s.steps.size();
    }
    Q_UNREACHABLE();
}

// The pointers lead into this document's own sections and hold only while it lives and its list is
// not changed. Step lists without a header are left out, having no columns to write.
QList<const Section *> TraceDoc::tables() const
{
    QList<const Section *> out;
    for (const Section &s : sections)
        if (s.kind == Section::Kind::Table || (s.kind == Section::Kind::Steps && !s.header.isEmpty()))
            out << &s;
    return out;
}

namespace {
QString body(const TraceDoc &doc, const StepView &view, bool whole)
{
    QString out;
    if (!doc.answer.text.isEmpty() || !doc.answer.html.isEmpty())
        out += "<p style=\"font-size:13pt\"><b>" + richOf(doc.answer, whole) + "</b></p>";
    qsizetype base = 0;
    for (const Section &s : doc.sections) {
        switch (s.kind) {
        case Section::Kind::Heading:
            out += "<h3>" + richOf(s.text, whole) + "</h3>";
            break;
        case Section::Kind::Paragraph:
            out += "<p>" + richOf(s.text, whole) + "</p>";
            break;
        case Section::Kind::Preformatted:
            out += QStringLiteral("<pre style=\"%1\">").arg(kPreStyle) + s.text.rich() + "</pre>";
            break;
        case Section::Kind::Table:
            out += tableHtml(s, whole);
            break;
        case Section::Kind::Raw:
            out += s.text.rich();
            break;
        case Section::Kind::Figure:
            out += figureHtml(s);
            break;
        case Section::Kind::Steps:
            out += stepsHtml(s, base, view, whole);
            base += s.steps.size();
            break;
        }
    }
    return keepDigitGroups(out);
}
} // namespace

QString bodyHtml(const TraceDoc &doc, const StepView &view)
{
    return body(doc, view, false);
}

QString toHtml(const TraceDoc &doc)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title>%1</title>\n</head>\n<body>\n<h2>%1</h2>\n<p>")
                      .arg(doc.title.toHtmlEscaped());
    for (const auto &[label, text] : doc.inputs)
        out += label.toHtmlEscaped() + ": <b>" + text.toHtmlEscaped() + "</b><br>\n";
    out += "Дата: " + dateText(doc.date) + "</p>\n<hr>\n";
    return out + body(doc, {}, true) + "\n</body>\n</html>\n";
}

QString toPlainText(const TraceDoc &doc)
{
    QString out = doc.title + '\n';
    for (const auto &[label, text] : doc.inputs)
        out += label + ": " + text + '\n';
    out += "Дата: " + dateText(doc.date) + "\n\n";
    return out + bodyPlainText(doc);
}

QString bodyPlainText(const TraceDoc &doc)
{
    QString out;
    if (!doc.answer.text.isEmpty())
        out += doc.answer.text + "\n";
    for (const Section &s : doc.sections) {
        switch (s.kind) {
        case Section::Kind::Heading:
            out += '\n' + s.text.text + '\n';
            break;
        case Section::Kind::Paragraph:
        case Section::Kind::Preformatted:
        case Section::Kind::Raw:
            out += s.text.text + (s.text.text.endsWith('\n') ? "" : "\n");
            break;
        case Section::Kind::Figure:
            out += "[Рисунок: " + s.text.text + "]\n";
            break;
        case Section::Kind::Table:
        case Section::Kind::Steps: {
            if (!s.text.text.isEmpty())
                out += s.text.text + '\n';
            if (!s.header.isEmpty())
                appendTabRow(out, s.header);
            forEachLine(
                s, [&](const Row &row) { appendTabRow(out, row); },
                [&](const QString &line) { out += line + (line.endsWith('\n') ? "" : "\n"); });
            break;
        }
        }
    }
    return out;
}

QChar csvSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QChar(';') : QChar(',');
}

QByteArray csv(const Section &table, QChar separator)
{
    const char sep = char(separator.unicode());
    // The unit of a column of times goes into its header.
    Row header = table.header;
    forEachLine(
        table,
        [&](const Row &row) {
            for (qsizetype c = 0; c < row.size() && c < header.size(); ++c)
                if (row[c].seconds && !header[c].text.endsWith(QStringLiteral(", с")))
                    header[c].text += QStringLiteral(", с");
        },
        [](const QString &) {});
    QByteArray out("\xEF\xBB\xBF");
    appendCsvRow(out, header, sep);
    forEachLine(
        table, [&](const Row &row) { appendCsvRow(out, row, sep); },
        [&](const QString &line) { appendCsvRow(out, {line}, sep); });
    return out;
}

QImage figureImage(const Figure &figure, const QSize &size, qreal scale)
{
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    if (figure.paint) {
        QPainter painter(&image);
        figure.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

namespace {
// Laid out on the device itself, one page the size of its printable area:
// QTextDocument::print() would otherwise lay the text out anew with 2 cm of
// its own inside the page layout's margins.
//
// A heading, or a table's caption, is kept with what follows it: where the
// first line after it falls on the next page, the heading starts that page.
// Moving one can orphan the heading above it (a heading over a caption), so
// the pass repeats until nothing moves; each pass only ever adds breaks, so
// this ends within as many passes as there are headings, in practice two.
bool keepsWithNext(const QTextBlock &block)
{
    if (block.blockFormat().headingLevel() > 0)
        return true;
    // A caption: the block just before a table.
    const QTextBlock next = block.next();
    return next.isValid() && QTextCursor(next).currentTable() && !QTextCursor(block).currentTable();
}

void keepHeadingsWithNext(QTextDocument &page)
{
    const qreal pageHeight = page.pageSize().height();
    if (pageHeight <= 0)
        return;
    QAbstractTextDocumentLayout *layout = page.documentLayout();
    auto pageOf = [&](qreal y) { return int(y / pageHeight); };
    for (bool moved = true; moved;) {
        moved = false;
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
            const QTextBlock next = block.next();
            if (!next.isValid() || !keepsWithNext(block) ||
                block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF here = layout->blockBoundingRect(block);
            const QRectF after = layout->blockBoundingRect(next);
            const QTextLine firstLine = next.layout() ? next.layout()->lineAt(0) : QTextLine();
            const qreal lineBottom = after.top() + (firstLine.isValid() ? firstLine.rect().bottom() : 0);
            // Already at the top of its page: moving it would gain nothing.
            const bool atTop = here.top() - pageOf(here.top()) * pageHeight < 1;
            if (atTop || pageOf(here.top()) == pageOf(lineBottom - 0.5))
                continue;
            QTextBlockFormat format;
            format.setPageBreakPolicy(block.blockFormat().pageBreakPolicy() |
                                      QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).mergeBlockFormat(format);
            moved = true;
        }
    }
}

void layOut(QTextDocument &page, const TraceDoc &doc, QPagedPaintDevice *device)
{
    page.documentLayout()->setPaintDevice(device);
    page.setDocumentMargin(0);
    page.setHtml(toHtml(doc));
    page.setPageSize(QSizeF(device->width(), device->height()));
}
} // namespace

namespace {
// The font of a layout: monospace, the page's text size, in pixels at 96 dpi.
QFont layoutFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(qRound(QTextDocument().defaultFont().pointSizeF() * 96 / 72));
    return font;
}

// A layout kept as laid out (a column multiplication, a long division) as a
// drawing of its lines in a monospace font: on paper it is then scaled down
// to the text's width like a figure instead of running off the page's right
// edge, and it stays on one page. Sizes are in pixels at 96 dpi; `scale`
// draws the text that much smaller than the page's own.
Figure layoutFigure(const QString &text, qreal scale = 1)
{
    const QFont font = layoutFont();
    const QStringList lines = text.split('\n');
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // A character to spare: the printer's glyphs need not add up to the
    // screen's widths exactly.
    width += metrics.horizontalAdvance(QLatin1Char('0'));
    Figure figure;
    figure.size = (QSizeF(width, metrics.lineSpacing() * lines.size()) * scale).toSize() + QSize(1, 1);
    figure.paint = [font, lines, scale](QPainter &painter, const QRectF &rect) {
        painter.save();
        painter.translate(rect.topLeft());
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF m(font, painter.device());
        // Only the lines within the page being painted: a PDF would keep the
        // others as invisible text on the page before.
        const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
        qreal y = m.ascent();
        for (const QString &line : lines) {
            if (clip.isNull() || (y + m.descent() > clip.top() && y - m.ascent() < clip.bottom()))
                painter.drawText(QPointF(0, y), line);
            y += m.lineSpacing();
        }
        painter.restore();
    };
    return figure;
}

// The smallest size a layout is printed at: a class still reads its digits
// at 7 pt, not below. A layout that would have to be smaller to fit the
// page's width is printed at this size in bands of columns instead.
constexpr qreal kLeastLayoutPoints = 7;

// Where the lines are cut into bands of at most `width` characters: the
// first character of each band. A band ends, within its second half, after
// the widest run of columns blank in every line (the gap before the notes at
// a layout's right, or between its digit columns), the rightmost of equals;
// failing that where no word runs across the cut (spaces and a rule's line
// may be cut); failing that at the width.
QList<qsizetype> bandStarts(const QStringList &lines, qsizetype width)
{
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    auto blank = [&](qsizetype at) {
        for (const QString &line : lines)
            if (at < line.size() && !line[at].isSpace())
                return false;
        return true;
    };
    auto joins = [](QChar c) { return !c.isSpace() && c != QChar(0x2500); };
    auto clean = [&](qsizetype at) {
        for (const QString &line : lines)
            if (at < line.size() && joins(line[at - 1]) && joins(line[at]))
                return false;
        return true;
    };
    QList<qsizetype> starts{0};
    for (qsizetype start = 0; start + width < longest;) {
        const qsizetype least = start + width / 2 + 1;
        qsizetype cut = 0, widest = 0;
        for (qsizetype at = start + width; at >= least; --at) {
            qsizetype run = 0;
            while (at - run > start && blank(at - 1 - run))
                ++run;
            if (run > widest)
                cut = at, widest = run;
        }
        for (qsizetype at = start + width; cut == 0 && at >= least; --at)
            if (clean(at))
                cut = at;
        if (cut == 0)
            cut = start + width;
        starts << cut;
        start = cut;
    }
    return starts;
}

// The characters [from, to) of each line, the trailing spaces left out.
QString band(const QStringList &lines, qsizetype from, qsizetype to)
{
    QStringList out;
    for (const QString &line : lines) {
        QString part = line.mid(from, to - from);
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        out << part;
    }
    return out.join('\n');
}

// A layout as text at `points`, running on over the pages where it is too
// tall for one.
Section layoutText(const QString &text, qreal points)
{
    Section s;
    s.kind = Section::Kind::Raw;
    s.text = Cell(text, QStringLiteral("<pre style=\"%1; font-size:%2pt\">")
                            .arg(kPreStyle)
                            .arg(points) +
                            text.toHtmlEscaped() + "</pre>");
    return s;
}

// The sections a layout is printed as: one drawing narrowed to the text's
// width where it stays at least kLeastLayoutPoints large, otherwise bands of
// columns at that size one under another, each headed by the characters it
// holds, so that the printout still reads. A drawing (of the layout, or of
// one band) that is too tall for a page stays text that runs on over the
// pages.
QList<Section> layoutOnPaper(const Section &layout, QPagedPaintDevice *device)
{
    const qreal dpi = device->logicalDpiX() / 96.0;
    const qreal points = QTextDocument().defaultFont().pointSizeF();
    const qreal textWidth = device->width() / dpi; // in pixels at 96 dpi
    const qreal pageHeight = device->height() * 0.9 / dpi;
    auto drawn = [&](const QString &text, qreal scale) {
        Section s;
        s.kind = Section::Kind::Figure;
        s.figure = layoutFigure(text, scale);
        return s;
    };

    const QString &text = layout.text.text;
    const Figure whole = layoutFigure(text);
    const qreal fit = std::min<qreal>(1, textWidth / whole.size.width());
    if (fit * points >= kLeastLayoutPoints) {
        if (whole.size.height() * fit > pageHeight)
            return {layoutText(text, points * fit)};
        return {drawn(text, 1)};
    }

    const qreal scale = kLeastLayoutPoints / points;
    const qreal advance = QFontMetricsF(layoutFont()).horizontalAdvance(QLatin1Char('0')) * scale;
    // A character to spare, as layoutFigure() keeps one.
    const qsizetype width = std::max<qsizetype>(8, qsizetype(textWidth / advance) - 1);
    const QStringList lines = text.split('\n');
    QList<qsizetype> starts = bandStarts(lines, width);
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    starts << longest;

    QList<Section> out;
    Section intro;
    intro.text = QStringLiteral("Запись шире страницы, поэтому она напечатана частями одна под "
                                "другой: в каждой части те же строки, от указанного знака до "
                                "указанного, а части идут слева направо.");
    out << intro;
    const qsizetype bands = starts.size() - 1;
    for (qsizetype i = 0; i < bands; ++i) {
        // A heading of its own: the page keeps it with its band.
        Section label;
        label.kind = Section::Kind::Raw;
        const QString says = QStringLiteral("Часть %1 из %2: знаки %3–%4 из %5")
                                 .arg(i + 1)
                                 .arg(bands)
                                 .arg(starts[i] + 1)
                                 .arg(starts[i + 1])
                                 .arg(longest);
        label.text = Cell(says, "<h4 style=\"font-weight:normal; font-style:italic\">" +
                                    says.toHtmlEscaped() + "</h4>");
        out << label;
        const QString part = band(lines, starts[i], starts[i + 1]);
        const Section drawing = drawn(part, scale);
        out << (drawing.figure.size.height() > pageHeight ? layoutText(part, kLeastLayoutPoints)
                                                          : drawing);
    }
    return out;
}

// The document as the page lays it out: each layout as layoutOnPaper()
// prints it.
TraceDoc forPaper(const TraceDoc &doc, QPagedPaintDevice *device)
{
    TraceDoc paper = doc;
    paper.sections.clear();
    for (const Section &s : doc.sections) {
        if (s.kind == Section::Kind::Preformatted)
            paper.sections << layoutOnPaper(s, device);
        else
            paper.sections << s;
    }
    return paper;
}

// The page laid out on the device, its figures drawn by `handler`.
void prepare(QTextDocument &page, std::unique_ptr<FigureObjects> &handler, const TraceDoc &doc,
             QPagedPaintDevice *device)
{
    const TraceDoc paper = forPaper(doc, device);
    layOut(page, paper, device);
    QList<Figure> figures;
    for (const Section &s : paper.sections)
        if (s.kind == Section::Kind::Figure)
            figures << s.figure;
    handler = std::make_unique<FigureObjects>(figures);
    if (!figures.isEmpty())
        drawFiguresAsObjects(page, figures, handler.get());
    keepHeadingsWithNext(page);
}
} // namespace

void print(const TraceDoc &doc, QPagedPaintDevice *device)
{
    QTextDocument page;
    std::unique_ptr<FigureObjects> handler;
    prepare(page, handler, doc, device);
    page.print(device);
}

int pageCount(const TraceDoc &doc, QPagedPaintDevice *device)
{
    QTextDocument page;
    std::unique_ptr<FigureObjects> handler;
    prepare(page, handler, doc, device);
    return page.pageCount();
}

} // namespace frame

#include "tracedoc.moc"
