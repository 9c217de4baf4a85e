// Building an example's result. A Report builds the answer and the trace as
// one frame::TraceDoc (tracedoc.h), the trace as data; the result view, the
// copy (Копировать), the saved files (HTML, text, CSV with one value per
// cell), the print and the step player are all renderings of that document,
// so nothing is written twice. Also the small formatting helpers every
// example needs: numbers with a true minus sign, long numbers shortened for a
// trace cell, superscripts.
//
// A trace table is a TraceTable, filled and then handed to Report::table().
// It is either a plain table (addRow) or a STEP table (addStep), whose every
// row is one step of the algorithm with one sentence saying what the step did,
// written from the row's own numbers; the window then offers «Вперёд»/«Назад»
// over those steps and shows the sentence under the trace:
//
//     frame::TraceTable table({"a", "b", "q", "r"});
//     table.addStep("Делим 1234 на 56: частное 22, остаток 2.", {"1234", "56", "22", "2"});
//     report.table(table);
//
// A bounded trace from examples/numtheory (numtheory::Steps) goes in whole,
// its head, the count left out and its tail, with a function for the cells
// of a step and, for a step table, one for its sentence:
//
//     table.addSteps(e.rows,
//                    [](const numtheory::BezoutRow &row) { return QStringList{…}; },
//                    [](const numtheory::BezoutRow &row) { return QString("Делим …"); });
//
// A cell is rich text ("<b>2</b>", "2<sup>10</sup>"); the document keeps its
// plain value beside it (tags dropped, digit-group spaces removed). A table
// without steps is a plain table in the player, the files and the print.
//
// Everything here is plain string work, linear in the size of the text, and
// safe to call on the worker thread.
#pragma once

#include "numerals.h"
#include "result.h"
#include "tracedoc.h"
#include "numtheory/trace.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <gmpxx.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace frame {

// A negative number in brackets, as a factor of a product: "(−5)", "7".
QString bracketed(const mpz_class &n, int keep = 60);
QString bracketed(const mpq_class &q);
// A factor of a canonical form: p, p^e in rich text, and a composite part in
// square brackets: "[1000…0049 (50 цифр)]^2".
QString factorPower(const mpz_class &p, unsigned long long exponent, bool composite = false,
                    int keep = 0);

// Numbers with more digits than this are shown shortened in the result view.
inline constexpr qsizetype kViewDigits = 3000;

// The locale all numbers in words are written in, whatever the default.
const QLocale &russian();
// x with `decimals` digits after the decimal comma: "0,25".
QString decimal(double x, int decimals);

// A number as a table cell: whole in the copy and the files (ASCII sign, no
// digit groups), shortened to `keep` digits on the screen (shortNum()).
Cell numberCell(const mpz_class &n, int keep = 60);
// The same for rich text around numbers: `form` with %1, %2 … replaced by
// the numbers, whole in the copy and the files ("x ≡ 5 (mod 7)"), each
// shortened to `keep` digits on the screen.
Cell numbersCell(const QString &form, const std::vector<mpz_class> &numbers, int keep = 60);
inline Cell numbersCell(const QString &form, std::initializer_list<mpz_class> numbers, int keep = 60)
{
    return numbersCell(form, std::vector<mpz_class>(numbers), keep);
}
// "%n" where the number n of a numbersCell() form stands, "(%n)" for a
// negative one (a factor of a product): bracketedAt(−5, 2) is "(%2)".
QString bracketedAt(const mpz_class &n, int index);

// HTML escaping of plain text.
QString esc(const QString &text);
// "<sup>e</sup>": an exponent in rich text (^e in the plain text).
QString sup(const QString &exponent);
QString sub(const QString &index);
// n in superscript or subscript digits, for a sentence in plain text:
// "2" + superscript(12) is "2¹²", "r" + subscript(12) is "r₁₂".
QString superscript(unsigned long long n);
QString subscript(unsigned long long n);
// base^exponent in rich text, the exponent written only above 1: "2<sup>4</sup>", "5".
QString power(const QString &base, unsigned long long exponent);
// Plain text of a rich-text fragment: tags dropped, <br> and </p> as line
// breaks, <sup>/<sub> as ^ and _, entities decoded, and cleaned as below.
QString plainFromHtml(const QString &html);

// A measured time with three significant digits in the unit that suits it:
// "850 нс", "12,3 мкс", "4,56 мс", "1,23 с".
QString duration(double seconds);

// How many times one quantity is another, in words: "1,7 раза", "3 раза",
// "15 раз" (one decimal below 10, none from 10 on).
QString timesText(double ratio);

// A table of a trace: header cells and rows of rich-text cells, or steps of
// one row each with their sentence (see the top of this file). An "omitted"
// row says how many rows were left out at that point.
class TraceTable
{
public:
    explicit TraceTable(const QStringList &headers);
    // A row of a plain table; in a step table, one more row of the last step.
    void addRow(const QStringList &cells);
    // A row that is one step, and the one sentence saying what it did.
    void addStep(const QString &sentence, const QStringList &cells);
    // The same with cells given as values: a Cell's plain text is what the
    // copy and the files hold (a number whole, see numberCell()), its rich
    // form what the screen shows; a cell without a rich form is rich text,
    // as in addRow().
    void addValues(const Row &cells);
    void addStepValues(const QString &sentence, const Row &cells);
    // A full-width row "… ещё N строк не показаны" at this point.
    void addOmitted(std::size_t count);
    // All kept steps of a bounded trace, the omitted count between head and
    // tail: toCells(step) gives the cells of one step (a QStringList of rich
    // text, or a Row of values). With toSentence(step)
    // as well, each becomes a step with its sentence.
    template <class T, class F> void addSteps(const numtheory::Steps<T> &steps, F toCells)
    {
        addKept(steps, [&](const T &step) { addCells(toCells(step)); });
    }
    template <class T, class F, class S>
    void addSteps(const numtheory::Steps<T> &steps, F toCells, S toSentence)
    {
        addKept(steps, [&](const T &step) { addStepCells(toSentence(step), toCells(step)); });
    }
    // The first `count` columns hold words and are aligned left (the others
    // hold numbers, aligned right).
    void setTextColumns(int count);
    // The screen shows the first `rows` rows and says how many follow; the
    // copy and the files hold them all.
    void setScreenRows(qsizetype rows);
    // The table as data: a Table section, or a Steps one once a step is added.
    const Section &section() const { return m_section; }

private:
    template <class T, class Add> void addKept(const numtheory::Steps<T> &steps, Add add)
    {
        for (const T &step : steps.head())
            add(step);
        if (steps.omitted() > 0)
            addOmitted(steps.omitted());
        for (const T &step : steps.tail())
            add(step);
    }
    // toCells() may give rich-text cells (QStringList) or values (Row).
    void addCells(const QStringList &cells) { addRow(cells); }
    void addCells(const Row &cells) { addValues(cells); }
    void addStepCells(const QString &sentence, const QStringList &cells) { addStep(sentence, cells); }
    void addStepCells(const QString &sentence, const Row &cells) { addStepValues(sentence, cells); }

    Section m_section;
};

class Report
{
public:
    // The answer, stated plainly and set large.
    void answer(const QString &html);
    void heading(const QString &text);
    void paragraph(const QString &html);
    // A heading or paragraph with long numbers: a Cell from numbersCell(),
    // shortened on the screen, whole in the copy and the files.
    void heading(const Cell &text);
    void paragraph(const Cell &text);
    void heading(const char *text) { heading(QString::fromUtf8(text)); }
    void paragraph(const char *html) { paragraph(QString::fromUtf8(html)); }
    void table(const TraceTable &table);
    // A monospace block kept as laid out (long division, column layout).
    void preformatted(const QString &text);
    // Raw rich text with its own plain version.
    void raw(const QString &html, const QString &plain);
    // All of another report after this one.
    void append(const Report &other);
    // The document, and its renderings for the screen (bodyHtml(), long
    // numbers shortened, see kViewDigits, with a note that the copy holds them
    // whole) and for the copy (bodyPlainText()); the window sets the
    // document's title, inputs and date.
    Result result() const;
    const TraceDoc &document() const { return *m_doc; }

private:
    std::shared_ptr<TraceDoc> m_doc = std::make_shared<TraceDoc>();
};

// Every run of more than kViewDigits decimal digits of a rich text replaced
// by its shortened form; `shortened` tells whether there was one. Linear.
QString forView(const QString &html, bool *shortened = nullptr);

} // namespace frame
