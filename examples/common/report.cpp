// Result building: rich text and plain text side by side.
#include "report.h"
#include "numerals.h"

#include "numtheory/bignum.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>

namespace frame {

namespace {

// The decimal digits of n written with `digits` in place of 0…9.
QString digitsOf(unsigned long long n, const char16_t (&digits)[11])
{
    // QString::number() writes an unsigned value in ASCII digits only, so c - '0' stays within 0…9
    // and the literal's terminating zero, the eleventh element, is not reached.
    QString out = QString::number(n);
    for (QChar &c : out)
        c = QChar(digits[c.unicode() - '0']);
    return out;
}
} // namespace

const QLocale &russian()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialisation thread-safe, which matters as reports are built on the
    // worker thread.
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
    // A `keep` of 0 or less means the number is written whole. The square brackets go on before
    // power(), so the exponent stands outside them.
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
    // Must stay in ascending order: the loop below keeps the last unit that fits, and a time too
    // small for all of them stays in the first.
    static const Unit units[] = {{1e-9, "нс"}, {1e-6, "мкс"}, {1e-3, "мс"}, {1.0, "с"}};
    const Unit *unit = &units[0];
    for (const Unit &u : units)
        if (seconds >= u.scale * 0.9995)
            unit = &u;
    const double value = seconds / unit->scale;
    // The limits sit where rounding would add a digit, as does the factor 0.9995 above. So
    // 9.996e-7 s becomes 0.9996 мкс and prints as "1,00 мкс", not "1000 нс"; a value of 9.996
    // prints as "10,0", not "10,00".
    const int decimals = value >= 99.95 ? 0 : value >= 9.995 ? 1 : 2;
    return decimal(value, decimals) + QChar(0x00A0) +
           QString::fromUtf8(unit->name);
}

QString timesText(double ratio)
{
    // From 9.95 on, one decimal would round to "10,0", so such ratios go to the whole-number
    // branch.
    if (ratio < 9.95) {
        const QString shown = decimal(ratio, 1);
        // "2,0 раза" reads as "2 раза"; a fraction takes "раза".
        if (!shown.endsWith(",0"))
            return shown + QChar(0x00A0) + "раза";
    }
    // A whole number of times, kept on one line with its noun like a unit.
    const auto n = static_cast<long long>(ratio < 9.95 ? ratio + 0.05 : ratio + 0.5);
    // Below 9.95 only ratios that print with ",0" get here, so adding 0.05 before the cut is
    // enough: 1.96 gives 2.01, hence 2. Larger ones round to the nearest whole: 12.6 gives 13.
    return count("%n раз", n).replace(' ', QChar(0x00A0));
}

Cell numberCell(const mpz_class &n, int keep)
{
    Cell cell(cleanCopy(num(n)), shortNum(n, keep));
    cell.shortened = digitCount(n) > std::size_t(keep);
    return cell;
}

QString bracketedAt(const mpz_class &n, int index)
{
    const QString marker = '%' + QString::number(index);
    return n < 0 ? '(' + marker + ')' : marker;
}

Cell numbersCell(const QString &form, const std::vector<mpz_class> &numbers, int keep)
{
    // Both strings are filled in step. QString::arg() replaces the lowest-numbered marker left, so
    // the numbers must come in the order of %1, %2 …: "%1 (mod %2)" with 5 and 7 gives "5 (mod
    // 7)".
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
    // Row and cell ends become characters first, while their tags still exist; the general tag
    // removal further down would lose the layout.
    s.replace(breaks, "\n");
    s.replace(cells, "\t");
    // ^x and _x; a longer script in parentheses unless it is a number, so
    // that p_i^(e_i+1) does not read as p_i^e_i + 1.
    // One pass per level of nesting, innermost first.
    for (bool again = true; again;) {
        // Each match removes one pair of tags, so the loop ends. For
        // p<sub>i</sub><sup>e<sub>i</sub>+1</sup> the first pass turns both subscripts into _i,
        // the second gives p_i^(e_i+1), and the third finds nothing.
        again = false;
        QString out;
        qsizetype done = 0;
        for (QRegularExpressionMatchIterator it = script.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString inner = m.captured(2);
            // Tags go before the length is measured, so a bold single digit counts as one
            // character and gets no parentheses.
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
    // Tags are removed before entities are decoded; otherwise a decoded "<" from the text could be
    // taken for the start of a tag and swallow what follows.
    s.remove(tags);
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", " ");
    // Decoded last, so that "&amp;lt;" ends as the literal "&lt;" and is not decoded a second time
    // to "<".
    s.replace("&amp;", "&");
    return cleanCopy(s);
}

QString forView(const QString &html, bool *shortened)
{
    if (shortened)
        *shortened = false;
    // A text no longer than the limit cannot hold a run longer than it, so the scan is skipped.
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
            // `done` is the end of the input already copied: the text since the previous shortened
            // run goes out unchanged, then the short form of this one.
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
// Declared ahead because dataRow() and valueRow() use it; the definition is in a later block of
// the same unnamed namespace.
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
        // The text is really markup here, so it moves to the rich form first and the plain value
        // is then derived from it.
        if (c.html.isEmpty()) {
            c.html = c.text;
            c.text = plainCell(c.html);
        }
        row << c;
    }
    return row;
}
} // namespace

TraceTable::TraceTable(const QStringList &headers)
{
    m_section.kind = Section::Kind::Table;
    m_section.header = dataRow(headers);
}

void TraceTable::addRow(const QStringList &cells)
{
    addValues(dataRow(cells));
}

// addRow() ends here too. In a step table the row joins the last step; the empty check comes first
// because last() needs a non-empty list.
void TraceTable::addValues(const Row &cells)
{
    const Row row = valueRow(cells);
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
    // Runs once, at the first step: with two plain rows present, the table ends up with three
    // steps, the first two without a sentence.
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
    m_section.textColumns = count;
}

void TraceTable::setScreenRows(qsizetype rows)
{
    m_section.screenRows = rows;
}

void TraceTable::addOmitted(std::size_t count)
{
    m_section.addOmitted(static_cast<long long>(count));
}

namespace {
// A cell as one value of a tab-separated row: its line breaks as spaces, and
// the thin spaces that group the digits of a number dropped.
QString plainCell(const QString &html)
{
    // plainFromHtml() may yield line breaks and tabs, and either would split the cell in a
    // tab-separated row.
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

namespace {
// The markup of an answer after the first one: as large as the answer.
const QString kLargeOpen = QStringLiteral("<span style=\"font-size:13pt\"><b>");
// Closes the tags of kLargeOpen in reverse order; change the two together.
const QString kLargeClose = QStringLiteral("</b></span>");
} // namespace

void Report::answer(const QString &html)
{
    // Whether an answer exists is judged by its plain text, here and in append().
    if (m_doc->answer.text.isEmpty())
        m_doc->answer = Cell(plainFromHtml(html), html);
    else // a further answer, set as large as the first
        m_doc->addParagraph(Cell(plainFromHtml(html), kLargeOpen + html + kLargeClose));
}

void Report::heading(const QString &text)
{
    m_doc->addHeading(Cell(cleanCopy(text), esc(text)));
}

void Report::paragraph(const QString &html)
{
    m_doc->addParagraph(Cell(plainFromHtml(html), html));
}

void Report::heading(const Cell &text)
{
    m_doc->addHeading(text);
}

void Report::paragraph(const Cell &text)
{
    m_doc->addParagraph(text);
}

void Report::table(const TraceTable &table)
{
    // The section is copied, so rows added to the table afterwards do not reach the report.
    m_doc->sections << table.section();
}

void Report::preformatted(const QString &text)
{
    m_doc->addPreformatted(Cell(cleanCopy(text), esc(text)));
}

void Report::raw(const QString &html, const QString &plain)
{
    m_doc->addRaw(Cell(cleanCopy(plain), html));
}

void Report::append(const Report &other)
{
    // The other report's answer becomes this one's if there was none; otherwise it is a large
    // paragraph placed ahead of that report's sections.
    if (m_doc->answer.text.isEmpty())
        m_doc->answer = other.m_doc->answer;
    else if (!other.m_doc->answer.text.isEmpty())
        m_doc->addParagraph(
            Cell(other.m_doc->answer.text, kLargeOpen + other.m_doc->answer.rich() + kLargeClose));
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
    // The screen and the copy are renderings of the document, as the files are.
    bool shortened = false;
    // Only the screen text is shortened; the plain text below is rendered from the document itself
    // and keeps every digit.
    QString html = forView(bodyHtml(*m_doc), &shortened);
    if (shortened)
        html += shortenedNote();
    // The result gets its own copy of the document, so the title, inputs and date set on it later
    // leave the report unchanged.
    return Result{html, bodyPlainText(*m_doc), {}, std::make_shared<TraceDoc>(*m_doc)};
}

} // namespace frame
