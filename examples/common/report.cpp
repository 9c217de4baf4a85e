// Result building: rich text and plain text side by side.
#include "report.h"
#include "numerals.h"

#include "numtheory/bignum.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>

namespace frame {

namespace {
const QChar kMinus(0x2212);

// The decimal digits of n written with `digits` in place of 0…9.
QString digitsOf(unsigned long long n, const char16_t (&digits)[11])
{
    QString out = QString::number(n);
    for (QChar &c : out)
        c = QChar(digits[c.unicode() - '0']);
    return out;
}
} // namespace

const QLocale &russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

QString decimal(double x, int decimals)
{
    return russian().toString(x, 'f', decimals);
}

QString bracketed(const mpz_class &n, int keep)
{
    return n < 0 ? "(" + shortNum(n, keep) + ")" : shortNum(n, keep);
}

QString bracketed(const mpq_class &q)
{
    return q < 0 ? "(" + num(q) + ")" : num(q);
}

QString factorPower(const mpz_class &p, unsigned long long exponent, bool composite, int keep)
{
    const QString value = keep > 0 ? shortNum(p, keep) : num(p);
    return power(composite ? "[" + value + "]" : value, exponent);
}

QString duration(double seconds)
{
    struct Unit
    {
        double scale;
        const char *name;
    };
    static const Unit units[] = {{1e-9, "нс"}, {1e-6, "мкс"}, {1e-3, "мс"}, {1.0, "с"}};
    const Unit *unit = &units[0];
    for (const Unit &u : units)
        if (seconds >= u.scale * 0.9995)
            unit = &u;
    const double value = seconds / unit->scale;
    const int decimals = value >= 99.95 ? 0 : value >= 9.995 ? 1 : 2;
    return decimal(value, decimals) + QChar(0x00A0) +
           QString::fromUtf8(unit->name);
}

QString timesText(double ratio)
{
    if (ratio < 9.95) {
        const QString shown = decimal(ratio, 1);
        // "2,0 раза" reads as "2 раза"; a fraction takes "раза".
        if (!shown.endsWith(",0"))
            return shown + QChar(0x00A0) + "раза";
    }
    // A whole number of times, kept on one line with its noun like a unit.
    const auto n = static_cast<long long>(ratio < 9.95 ? ratio + 0.05 : ratio + 0.5);
    return count("%n раз", n).replace(' ', QChar(0x00A0));
}

Cell numberCell(const mpz_class &n, int keep)
{
    Cell cell(cleanCopy(num(n)), shortNum(n, keep));
    cell.shortened = digitCount(n) > std::size_t(keep);
    return cell;
}

Cell numbersCell(const QString &form, std::initializer_list<mpz_class> numbers, int keep)
{
    QString whole = form, shown = form;
    bool shortened = false;
    for (const mpz_class &n : numbers) {
        whole = whole.arg(num(n));
        shown = shown.arg(shortNum(n, keep));
        shortened = shortened || digitCount(n) > std::size_t(keep);
    }
    Cell cell(plainFromHtml(whole), shown);
    cell.shortened = shortened;
    return cell;
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString sup(const QString &exponent)
{
    return "<sup>" + exponent + "</sup>";
}
QString power(const QString &base, unsigned long long exponent)
{
    return exponent > 1 ? base + sup(QString::number(exponent)) : base;
}

QString sub(const QString &index)
{
    return "<sub>" + index + "</sub>";
}
QString superscript(unsigned long long n)
{
    return digitsOf(n, u"⁰¹²³⁴⁵⁶⁷⁸⁹");
}
QString subscript(unsigned long long n)
{
    return digitsOf(n, u"₀₁₂₃₄₅₆₇₈₉");
}

QString plainFromHtml(const QString &html)
{
    QString s = html;
    static const QRegularExpression breaks(R"(<br\s*/?>|</p>|</h\d>|</tr>|</div>|</pre>)",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cells(R"(</t[dh]>)", QRegularExpression::CaseInsensitiveOption);
    // An innermost <sup>…</sup> or <sub>…</sub> (no script inside it).
    static const QRegularExpression script(R"(<(su[bp])>((?:(?!</?su[bp]>).)*)</\1>)",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression number(QStringLiteral("^[−-]?\\d+$"));
    static const QRegularExpression tags(R"(<[^>]*>)");
    s.replace(breaks, "\n");
    s.replace(cells, "\t");
    // ^x and _x; a longer script in parentheses unless it is a number, so
    // that p_i^(e_i+1) does not read as p_i^e_i + 1.
    // One pass per level of nesting, innermost first.
    for (bool again = true; again;) {
        again = false;
        QString out;
        qsizetype done = 0;
        for (QRegularExpressionMatchIterator it = script.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString inner = m.captured(2);
            inner.remove(tags);
            if (inner.size() > 1 && !number.match(inner).hasMatch())
                inner = "(" + inner + ")";
            out += QStringView(s).mid(done, m.capturedStart() - done);
            out += (m.captured(1).toLower() == "sup" ? "^" : "_") + inner;
            done = m.capturedEnd();
            again = true;
        }
        if (again)
            s = out + s.mid(done);
    }
    s.remove(tags);
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", " ");
    s.replace("&amp;", "&");
    return cleanCopy(s);
}

QString cleanCopy(QString text)
{
    text.remove(QChar(0x200B));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool next = i + 1 < text.size();
        // A sign ("−17", "−FF", "−(2·3 + 1)/3") is the ASCII one; a minus
        // between spaced terms ("a − b") is left as it is.
        if (c == kMinus && next && !text[i + 1].isSpace()) {
            out += '-';
            continue;
        }
        // The thin spaces between digit groups go: "1 000 000" is pasted as
        // one number.
        if ((c == QChar(kGroupSpace) || c == QChar(0x2009)) && i > 0 && next && text[i - 1].isDigit() &&
            text[i + 1].isDigit())
            continue;
        out += c;
    }
    return out;
}

QString forView(const QString &html, bool *shortened)
{
    if (shortened)
        *shortened = false;
    if (html.size() <= kViewDigits)
        return html;
    QString out;
    qsizetype done = 0;
    for (qsizetype i = 0; i < html.size();) {
        if (!html[i].isDigit()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < html.size() && html[j] >= '0' && html[j] <= '9')
            ++j;
        if (j - i > kViewDigits) {
            out += QStringView(html).mid(done, i - done);
            out += shortDigits(QStringView(html).mid(i, j - i), 80);
            done = j;
            if (shortened)
                *shortened = true;
        }
        i = j;
    }
    if (done == 0)
        return html;
    out += QStringView(html).mid(done);
    return out;
}

namespace {
QString plainCell(const QString &html);

Row dataRow(const QStringList &cells)
{
    Row row;
    for (const QString &c : cells)
        row << Cell(plainCell(c), c);
    return row;
}

// Cells given as values: one without a rich form is rich text.
Row valueRow(const Row &cells)
{
    Row row;
    for (Cell c : cells) {
        if (c.html.isEmpty()) {
            c.html = c.text;
            c.text = plainCell(c.html);
        }
        row << c;
    }
    return row;
}
} // namespace

TraceTable::TraceTable(const QStringList &headers) : m_headers(headers)
{
    m_section.kind = Section::Kind::Table;
    m_section.header = dataRow(headers);
}

void TraceTable::keepRow(const Row &cells)
{
    m_rows << cells;
    m_omitted << false;
}

void TraceTable::addRow(const QStringList &cells)
{
    addValues(dataRow(cells));
}

void TraceTable::addValues(const Row &cells)
{
    const Row row = valueRow(cells);
    keepRow(row);
    if (m_section.kind == Section::Kind::Table)
        m_section.addRow(row);
    else if (m_section.steps.isEmpty())
        m_section.addStep({}, row);
    else
        m_section.steps.last().rows << row;
}

void TraceTable::addStep(const QString &sentence, const QStringList &cells)
{
    addStepValues(sentence, dataRow(cells));
}

void TraceTable::addStepValues(const QString &sentence, const Row &cells)
{
    const Row row = valueRow(cells);
    keepRow(row);
    if (m_section.kind == Section::Kind::Table) {
        // The rows so far become steps without a sentence of their own.
        m_section.kind = Section::Kind::Steps;
        for (const Row &r : std::as_const(m_section.rows))
            m_section.addStep({}, r);
        m_section.rows.clear();
    }
    m_section.addStep(sentence, row);
}

void TraceTable::setTextColumns(int count)
{
    m_textColumns = count;
    m_section.textColumns = count;
}

void TraceTable::setScreenRows(qsizetype rows)
{
    m_screenRows = rows;
    m_section.screenRows = rows;
}

void TraceTable::addOmitted(std::size_t count)
{
    m_rows << Row{Cell(QString(QChar(0x2026) + QStringLiteral(" ") +
                                frame::count("ещё %n строк не показаны", static_cast<long long>(count))))};
    m_omitted << true;
    m_section.addOmitted(static_cast<long long>(count));
}

QString TraceTable::html() const
{
    QString out = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                  "style=\"border-collapse:collapse; border-color:#999\"><tr>";
    for (const QString &h : m_headers)
        out += "<th style=\"background:#eef\">" + h + "</th>";
    out += "</tr>";
    const qsizetype shown = m_screenRows < 0 ? m_rows.size() : std::min(m_screenRows, m_rows.size());
    for (qsizetype i = 0; i < shown; ++i) {
        if (m_omitted[i]) {
            out += QStringLiteral("<tr><td colspan=\"%1\" align=\"center\"><i>")
                       .arg(m_headers.size()) +
                   m_rows[i].value(0).text + "</i></td></tr>";
            continue;
        }
        out += "<tr>";
        for (qsizetype c = 0; c < m_rows[i].size(); ++c)
            out += (c < m_textColumns ? "<td>" : "<td align=\"right\">") + m_rows[i][c].rich() + "</td>";
        out += "</tr>";
    }
    if (shown < m_rows.size())
        out += QStringLiteral("<tr><td colspan=\"%1\" align=\"center\"><i>").arg(m_headers.size()) +
               QChar(0x2026) + QStringLiteral(" ") +
               frame::count("ещё %n строк не показаны", static_cast<long long>(m_rows.size() - shown)) +
               "</i></td></tr>";
    return out + "</table>";
}

namespace {
// A cell as one value of a tab-separated row: its line breaks as spaces, and
// the thin spaces that group the digits of a number dropped.
QString plainCell(const QString &html)
{
    QString s = plainFromHtml(html);
    s.replace('\n', ' ').replace('\t', ' ');
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool group = (s[i] == QChar(0x2009) || s[i] == QChar(0x202F)) && i > 0 && i + 1 < s.size() &&
                           s[i - 1].isDigit() && s[i + 1].isDigit();
        if (!group)
            out += s[i];
    }
    return out.trimmed();
}
} // namespace

QString TraceTable::plain() const
{
    QStringList lines;
    QStringList head;
    for (const QString &h : m_headers)
        head << plainCell(h);
    lines << head.join('\t');
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QStringList cells;
        for (const Cell &c : m_rows[i])
            cells << (m_omitted[i] ? plainCell(c.text) : c.text);
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

void Report::answer(const QString &html)
{
    m_html += "<p style=\"font-size:13pt\"><b>" + html + "</b></p>";
    m_plain += plainFromHtml(html) + "\n\n";
    if (m_doc->answer.text.isEmpty())
        m_doc->answer = Cell(plainFromHtml(html), html);
    else
        m_doc->addParagraph(Cell(plainFromHtml(html), "<b>" + html + "</b>"));
}

void Report::heading(const QString &text)
{
    m_html += "<h3>" + esc(text) + "</h3>";
    m_plain += "\n" + cleanCopy(text) + "\n";
    m_doc->addHeading(Cell(cleanCopy(text), esc(text)));
}

void Report::paragraph(const QString &html)
{
    m_html += "<p>" + html + "</p>";
    m_plain += plainFromHtml(html) + "\n";
    m_doc->addParagraph(Cell(plainFromHtml(html), html));
}

void Report::table(const TraceTable &table)
{
    m_html += table.html();
    m_plain += table.plain();
    m_doc->sections << table.section();
}

void Report::preformatted(const QString &text)
{
    m_html += "<pre style=\"font-family:'Liberation Mono',monospace\">" + esc(text) + "</pre>";
    m_plain += cleanCopy(text) + (text.endsWith('\n') ? "" : "\n");
    m_doc->addPreformatted(Cell(cleanCopy(text), esc(text)));
}

void Report::raw(const QString &html, const QString &plain)
{
    m_html += html;
    m_plain += cleanCopy(plain);
    m_doc->addRaw(Cell(cleanCopy(plain), html));
}

void Report::append(const Report &other)
{
    m_html += other.m_html;
    m_plain += other.m_plain;
    if (m_doc->answer.text.isEmpty())
        m_doc->answer = other.m_doc->answer;
    else if (!other.m_doc->answer.text.isEmpty())
        m_doc->addParagraph(Cell(other.m_doc->answer.text, "<b>" + other.m_doc->answer.rich() + "</b>"));
    m_doc->sections << other.m_doc->sections;
}

namespace {
// Under a result view whose long numbers forView() shortened.
QString shortenedNote()
{
    return QStringLiteral("<p style=\"color:#666\">Числа %1 показаны сокращённо; «Копировать» "
                          "копирует их целиком.</p>")
        .arg(count("длиннее %n цифр", kViewDigits));
}
} // namespace

Result Report::result() const
{
    bool shortened = false;
    QString html = forView(m_html, &shortened);
    if (shortened)
        html += shortenedNote();
    return Result{html, m_plain, {}, std::make_shared<TraceDoc>(*m_doc)};
}

} // namespace frame
