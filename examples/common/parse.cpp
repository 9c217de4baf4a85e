// The checked reader: one scan over the text that collects the digits and
// their groups and stops at the first character out of place.
#include "parse.h"

#include "numerals.h"

#include <algorithm>

namespace frame {

namespace {

// Closes the positional errors of checkInteger(): failAt() appends it after the sentence that
// names the misplaced character, so it has to read as a sentence of its own.
const QString kIntegerRule = QStringLiteral(
    "Целое число записывается цифрами 0–9, впереди может стоять знак «−» или «+»; группы по три "
    "цифры можно разделять пробелом или «_» (1 000 000).");
// The same closing sentence for checkFraction(), used for the sign, the bar, the denominator and
// the numerator alike.
const QString kFractionRule = QStringLiteral(
    "Дробь записывается как a/b, как целое число или как смешанное число «n a/b» (например 3/4, "
    "−5, 2 1/3); знак ставится впереди.");

// Only the ASCII digits count. QChar::isDigit() would also accept the digits of other scripts,
// which readRun() could not narrow to char and GMP could not convert.
bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}
// Accepts the hyphen, the mathematical minus U+2212 and the en dash U+2013, since pasted text may
// carry any of the three.
bool isMinus(QChar c)
{
    return c == '-' || c == QChar(0x2212) || c == QChar(0x2013);
}
// Kept apart from isGroupMark() because a plain space is ambiguous before a fraction bar: in "2
// 1/3" it ends the whole part, while in "1 000" it splits groups.
bool isPlainSpace(QChar c)
{
    return c == ' ' || c == '\t';
}
// Characters that only ever split digit groups.
bool isGroupMark(QChar c)
{
    return c == '_' || c == QChar(0x00A0) || c == QChar(0x2009) || c == QChar(0x202F);
}
// Whatever may stand between two digits of one number, whichever of the two kinds it is.
bool isSeparator(QChar c)
{
    return isPlainSpace(c) || isGroupMark(c);
}
// The separators that may be skipped around a number. "_" is excluded, so "_5" or "5_" is reported
// instead of being trimmed silently.
bool isBlank(QChar c)
{
    return isSeparator(c) && c != '_';
}

QString separatorName(QChar c)
{
    if (c == '_')
        return QStringLiteral("знак «_»");
    if (c == QChar(0x00A0))
        return QStringLiteral("неразрывный пробел");
    if (c == QChar(0x2009) || c == QChar(0x202F))
        return QStringLiteral("узкий пробел");
    if (c == '\t')
        return QStringLiteral("знак табуляции");
    return QStringLiteral("пробел");
}

// The character at text[i] as a message names it: an invisible one by its
// name or its code (a line break pasted with the number would otherwise
// break the message's line), a character beyond the 16-bit range whole
// (both halves of its surrogate pair), any other one in quotes.
QString charName(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (isSeparator(c))
        return separatorName(c);
    if (c == '\n' || c == QChar::LineSeparator)
        return QStringLiteral("перевод строки");
    if (c == '\r')
        return QStringLiteral("возврат каретки");
    if (c == QChar::ParagraphSeparator)
        return QStringLiteral("разделитель абзацев");
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QStringLiteral("символ «%1»").arg(text.mid(i, 2));
    const QChar::Category category = c.category();
    if (c.isSurrogate() || category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Separator_Space || category == QChar::Other_NotAssigned)
        return QStringLiteral("невидимый символ U+%1")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0'));
    return QStringLiteral("символ «%1»").arg(c);
}

QString fieldPrefix(const QString &name)
{
    return QStringLiteral("Поле «%1»").arg(name);
}

[[noreturn]] void failAt(const QString &name, qsizetype index, const QString &what,
                         const QString &rule)
{
    throw InputError(QStringLiteral("%1, позиция %2: %3 %4")
                         .arg(fieldPrefix(name))
                         .arg(index + 1)
                         .arg(what, rule));
}

// A quoted piece of the typed text, when it is short enough to be read.
QString quoted(QStringView text)
{
    // The leading space belongs to the returned piece, so a message that omits a long quotation is
    // left without a double space.
    return text.size() <= 40 ? QStringLiteral(" «%1»").arg(text) : QString();
}

// Digits split by separators: the groups' lengths and where each separator
// stands.
struct Run
{
    // The ASCII digits alone, without separators. For "12 345" the finished run holds "12345",
    // groups {2, 3} and separators {2}.
    std::string digits;
    // begin and end are indexes into the typed text, end exclusive, so that messages can quote the
    // run as it was written.
    qsizetype begin = 0;
    qsizetype end = 0;
    std::vector<qsizetype> groups;     // length of each group
    std::vector<qsizetype> separators; // index of the separator before group k + 1
};

// Reads digits from text[i...] up to `end`, with single separators between
// digits (plain spaces only when `spaces`). Stops at the first other
// character, or before a separator that no digit follows; `i` is left there.
Run readRun(const QString &text, qsizetype &i, qsizetype end, bool spaces, const QString &name,
            const QString &rule)
{
    Run run;
    run.begin = i;
    qsizetype group = 0;
    while (i < end) {
        const QChar c = text[i];
        if (isDigit(c)) {
            run.digits.push_back(char(c.unicode()));
            ++group;
            ++i;
            continue;
        }
        const bool separator = isGroupMark(c) || (spaces && isPlainSpace(c));
        if (!separator)
            break;
        if (i + 1 >= end || !isDigit(text[i + 1])) {
            if (c == '_')
                failAt(name, i, QStringLiteral("знак «_» должен стоять между цифрами."), rule);
            break;
        }
        run.groups.push_back(group);
        run.separators.push_back(i);
        group = 0;
        ++i;
    }
    run.groups.push_back(group);
    run.end = i;
    return run;
}

// The index of the separator before the first group that breaks the rule of
// three (first group 1–3 digits, the others exactly 3; for a fractional part,
// all but the last exactly 3), or -1 when the groups are right.
qsizetype badGroup(const Run &run, bool fractional = false)
{
    const std::size_t n = run.groups.size();
    // A number written without separators has a single group, which may be of any length.
    if (n < 2)
        return -1;
    // For "12 34" the groups are 2 and 2: the second is not 3 long, so the separator before it, at
    // index 2, is returned. For "1234 567" the first group is too long and has no separator before
    // it, so the one after it is reported.
    for (std::size_t k = 0; k < n; ++k) {
        const qsizetype g = run.groups[k];
        const bool last = k + 1 == n;
        const bool ok = fractional ? (last ? g >= 1 && g <= 3 : g == 3)
                                   : (k == 0 ? g >= 1 && g <= 3 : g == 3);
        if (!ok)
            return run.separators[k == 0 ? 0 : k - 1];
    }
    return -1;
}

[[noreturn]] void failGroups(const QString &text, const Run &run, qsizetype at,
                             const QString &name)
{
    throw InputError(
        QStringLiteral("%1, позиция %2: %3 делит число только на группы по три цифры, как в "
                       "«1 000 000», а%4 так не делится. Напишите число слитно или группами по "
                       "три цифры; два числа в одно поле не вводятся.")
            .arg(fieldPrefix(name))
            .arg(at + 1)
            .arg(separatorName(text[at]),
                 quoted(QStringView(text).mid(run.begin, run.end - run.begin))));
}

void checkGroups(const QString &text, const Run &run, const QString &name)
{
    if (const qsizetype at = badGroup(run); at >= 0)
        failGroups(text, run, at, name);
}

// Normalises the digits, which must not be empty: leading zeros go and zero loses its sign. Digit
// counts and comparisons elsewhere depend on this form.
IntegerText fromDigits(bool negative, const std::string &digits)
{
    IntegerText t;
    // For "007" the first nonzero digit is at 2, leaving "7". For "000" nothing is found and npos
    // is cut down to the last index, so one "0" survives.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    t.digits = digits.substr(first);
    t.negative = negative && t.digits != "0";
    return t;
}

// -1, 0, 1 as t is below, at or above b; converts only short numbers.
int compare(const IntegerText &t, const mpz_class &b)
{
    const std::size_t bound = digitCount(b);
    // Without leading zeros, a clearly longer number has the larger magnitude, so its sign alone
    // decides, whatever the sign of b. With a three-digit bound, a number of five or more digits
    // is settled here and never converted.
    if (t.digitCount() > bound + 1)
        return t.negative ? -1 : 1;
    return cmp(t.value(), b);
}

QString boundText(const mpz_class &b)
{
    // A magnitude of at most 63 bits fits long long, so std::stoll cannot overflow; larger bounds
    // go through shortNum().
    if (mpz_sizeinbase(b.get_mpz_t(), 2) <= 63)
        return thousands(std::stoll(b.get_str()));
    return shortNum(b);
}

// The typed value as a message quotes it: the number in digit groups, as
// the bounds are written, or its length.
QString typedText(const IntegerText &t)
{
    if (t.digitCount() > 30)
        return count("число из %n цифр", qint64(t.digitCount()));
    QString digits = QString::fromStdString(t.digits);
    if (digits.size() >= 4)
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QChar(kGroupSpace));
    return (t.negative ? QString(QChar(0x2212)) : QString()) + digits;
}

void checkRange(const IntegerText &t, const QString &name, const IntegerRange &range)
{
    const QString why = range.why.isEmpty() ? QString() : " " + range.why;
    if (t.digitCount() > range.digits)
        throw InputError(
            QStringLiteral("%1: в числе %2, а допустимо %3.%4")
                .arg(fieldPrefix(name), digitsText(qint64(t.digitCount())),
                     count("не больше %n цифр", qint64(range.digits)), why));
    const bool low = range.least && compare(t, *range.least) < 0;
    const bool high = range.most && compare(t, *range.most) > 0;
    if (!low && !high)
        return;
    // `why` explains the upper limits (length, time, memory); a value below
    // the least one breaks the rule of the method, which the range states.
    const QString reason = high ? why : QString();
    QString allowed;
    if (range.least && range.most)
        allowed = QStringLiteral("целое число от %1 до %2")
                      .arg(boundText(*range.least), boundText(*range.most));
    else if (range.least)
        allowed = QStringLiteral("число не меньше %1").arg(boundText(*range.least));
    else
        allowed = QStringLiteral("число не больше %1").arg(boundText(*range.most));
    throw InputError(QStringLiteral("%1: нужно %2, а введено %3.%4")
                         .arg(fieldPrefix(name), allowed, typedText(t), reason));
}

// The bounds of the typed text without surrounding blanks: [begin, end).
void trim(const QString &text, qsizetype &begin, qsizetype &end)
{
    // The end is cut first and the start then stops at it, so a text of blanks alone gives begin
    // == end == 0, which callers report as empty.
    begin = 0;
    end = text.size();
    while (end > 0 && (isBlank(text[end - 1]) || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    while (begin < end && (isBlank(text[begin]) || text[begin] == '\n' || text[begin] == '\r'))
        ++begin;
}

// Skips a sign at i and the blanks after it; true for a minus.
bool readSign(const QString &text, qsizetype &i, qsizetype end)
{
    // Without a sign i stays where it is and the number counts as positive. The test for i == end
    // comes first because text[i] would be out of range there.
    if (i == end || !(isMinus(text[i]) || text[i] == '+'))
        return false;
    const bool negative = text[i] != '+';
    ++i;
    // Blanks after the sign are allowed, so "− 5" reads as −5.
    while (i < end && isBlank(text[i]))
        ++i;
    return negative;
}

// An unsigned integer at text[i...end): digits in groups of three; `i` is
// left after its last digit.
IntegerText readNatural(const QString &text, qsizetype &i, qsizetype end, const QString &name,
                        const QString &rule)
{
    if (!isDigit(text[i]))
        failAt(name, i, charName(text, i) + QStringLiteral(" здесь недопустим."), rule);
    const Run run = readRun(text, i, end, true, name, rule);
    checkGroups(text, run, name);
    return fromDigits(false, run.digits);
}

// The groups of several tokens read as one grouped number.
Run joined(const std::vector<Run> &runs, std::size_t count)
{
    // Joins the first count runs, count being at least 1, as if the spaces between them split
    // groups. Tokens "1" and "234" give groups {1, 3}, which badGroup() accepts; "2" and "1" give
    // {1, 1}, which it refuses.
    Run all = runs[0];
    for (std::size_t k = 1; k < count; ++k) {
        all.digits += runs[k].digits;
        // checkFraction() parts its tokens by plain spaces only, so the character just before a
        // token is a space and can serve as the separator's position.
        all.separators.push_back(runs[k].begin - 1);
        all.separators.insert(all.separators.end(), runs[k].separators.begin(),
                              runs[k].separators.end());
        all.groups.insert(all.groups.end(), runs[k].groups.begin(), runs[k].groups.end());
        all.end = runs[k].end;
    }
    return all;
}

// read(), the error it throws labelled with the field's caption.
template <class Read> auto labelled(const QString &name, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (InputError &e) {
        e.setLabel(name);
        throw;
    }
}

bool lessDigits(const std::string &a, const std::string &b)
{
    // Compares without converting to GMP: the shorter number is smaller, and equal lengths compare
    // as text. This holds only without leading zeros, so both sides must come from fromDigits():
    // "9" is below "10", "12" below "13".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

void checkPartLength(const IntegerText &part, const QString &where, std::size_t digits,
                     const QString &name, const QString &why)
{
    if (part.digitCount() > digits)
        throw InputError(QStringLiteral("%1: в %2 %3, а допустимо %4.%5")
                             .arg(fieldPrefix(name), where, digitsText(qint64(part.digitCount())),
                                  count("не больше %n цифр", qint64(digits)),
                                  why.isEmpty() ? QString() : " " + why));
}

} // namespace

mpz_class IntegerText::value() const
{
    // The conversion happens here on each call, not when the text is checked, so a caller can
    // leave the cost of a long number to its job.
    mpz_class z(digits, 10);
    return negative ? mpz_class(-z) : z;
}

mpq_class FractionText::value() const
{
    // The parts are stored unsigned and the sign is applied last, to the whole value: "−2 1/3"
    // becomes (2·3 + 1)/3 = 7/3 and then −7/3, not −2 + 1/3.
    mpq_class q(mpz_class(whole.value() * denominator.value() + numerator.value()),
                denominator.value());
    // GMP's rational arithmetic expects lowest terms, so 6/4 becomes 3/2 here. The denominator
    // must not be zero, which checkFraction() ensures.
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

static IntegerText integerText(const QString &text, const QString &name, const IntegerRange &range)
{
    qsizetype i = 0, end = 0;
    trim(text, i, end);
    if (i == end)
        // A field that takes no negative number gets no negative sample.
        throw InputError(QStringLiteral("%1: пусто. Введите целое число, например %2.")
                             .arg(fieldPrefix(name),
                                  range.least && *range.least >= 0 ? QStringLiteral("42")
                                                                   : QStringLiteral("42 или −17")));
    const bool negative = readSign(text, i, end);
    if (i == end)
        failAt(name, i - 1, QStringLiteral("после знака нет цифр."), kIntegerRule);
    if (!isDigit(text[i]))
        failAt(name, i, charName(text, i) + QStringLiteral(" здесь недопустим."), kIntegerRule);
    const Run run = readRun(text, i, end, true, name, kIntegerRule);
    if (i < end) {
        while (isBlank(text[i]))
            ++i; // the text ends with a non-blank, so this stops inside it
        const QChar c = text[i];
        if (c == '/' || c == '.' || c == ',')
            failAt(name, i, QStringLiteral("здесь нужно целое число, а «%1» начинает дробь.").arg(c),
                   kIntegerRule);
        failAt(name, i, charName(text, i) + QStringLiteral(" здесь недопустим."), kIntegerRule);
    }
    checkGroups(text, run, name);
    const IntegerText t = fromDigits(negative, run.digits);
    checkRange(t, name, range);
    return t;
}

IntegerText checkInteger(const QString &text, const QString &name, const IntegerRange &range)
{
    return labelled(name, [&] { return integerText(text, name, range); });
}

mpz_class parseInteger(const QString &text, const QString &name, const IntegerRange &range)
{
    return checkInteger(text, name, range).value();
}

static FractionText fractionText(const QString &text, const QString &name, std::size_t digits,
                                 const QString &why)
{
    qsizetype i = 0, end = 0;
    trim(text, i, end);
    if (i == end)
        throw InputError(QStringLiteral("%1: пусто. Введите дробь, например 3/4, −5 или 2 1/3.")
                             .arg(fieldPrefix(name)));
    // A character that has no place in a fraction at all is named first,
    // wherever it stands: «٣/٤» is wrong at its first character.
    for (qsizetype k = i; k < end; ++k)
        if (!isDigit(text[k]) && !isSeparator(text[k]) && !isMinus(text[k]) && text[k] != '+' &&
            text[k] != '/' && text[k] != '.' && text[k] != ',')
            failAt(name, k, charName(text, k) + QStringLiteral(" здесь недопустим."), kFractionRule);
    FractionText f;
    f.negative = readSign(text, i, end);
    if (i == end)
        failAt(name, i - 1, QStringLiteral("после знака нет числа."), kFractionRule);
    const qsizetype bar = text.indexOf('/', i);
    if (bar >= end || bar < 0) {
        // An integer: spaces split its groups.
        for (qsizetype k = i; k < end; ++k)
            if (text[k] == '.' || text[k] == ',')
                failAt(name, k,
                       QStringLiteral("символ «%1» здесь недопустим: десятичная запись не "
                                      "принимается, запишите число обыкновенной дробью (0,5 — "
                                      "это 1/2).")
                           .arg(text[k]),
                       kFractionRule);
        IntegerRange range;
        range.digits = digits;
        range.why = why;
        f.numerator = checkInteger(text, name, range);
        f.numerator.negative = false;
        f.denominator = fromDigits(false, "1");
        f.whole = fromDigits(false, "0");
        return f;
    }
    if (const qsizetype second = text.indexOf('/', bar + 1); second >= 0 && second < end)
        failAt(name, second, QStringLiteral("в дроби может быть только одна черта «/»."),
               kFractionRule);

    // The denominator: a natural number after the bar.
    qsizetype d = bar + 1;
    while (d < end && isBlank(text[d]))
        ++d;
    if (d == end)
        failAt(name, bar, QStringLiteral("после черты «/» нет знаменателя."), kFractionRule);
    const qsizetype denominatorAt = d;
    f.denominator = readNatural(text, d, end, name, kFractionRule);
    if (d < end)
        failAt(name, d, charName(text, d) + QStringLiteral(" здесь недопустим."), kFractionRule);
    if (f.denominator.digits == "0")
        throw InputError(QStringLiteral("%1, позиция %2: знаменатель равен нулю, а на нуль "
                                        "делить нельзя. Знаменатель — натуральное число.")
                             .arg(fieldPrefix(name))
                             .arg(denominatorAt + 1));

    // Before the bar: tokens split by plain spaces.
    qsizetype leftEnd = bar;
    while (leftEnd > i && isBlank(text[leftEnd - 1]))
        --leftEnd;
    if (leftEnd == i)
        failAt(name, bar, QStringLiteral("перед чертой «/» нет числителя."), kFractionRule);
    std::vector<Run> runs;
    qsizetype k = i;
    while (k < leftEnd) {
        if (!isDigit(text[k]))
            failAt(name, k, charName(text, k) + QStringLiteral(" стоит там, где нужен числитель."),
                   kFractionRule);
        runs.push_back(readRun(text, k, leftEnd, false, name, kFractionRule));
        if (k == leftEnd)
            break;
        if (!isPlainSpace(text[k]))
            failAt(name, k, charName(text, k) + QStringLiteral(" здесь недопустим."),
                   kFractionRule);
        while (k < leftEnd && isPlainSpace(text[k]))
            ++k;
    }

    f.whole = fromDigits(false, "0");
    if (runs.size() == 1) {
        checkGroups(text, runs[0], name);
        f.numerator = fromDigits(false, runs[0].digits);
    } else {
        // Two readings: one grouped numerator, or a whole part and a numerator.
        const Run all = joined(runs, runs.size());
        const bool groupedOk = badGroup(all) < 0;
        const Run whole = joined(runs, runs.size() - 1);
        const Run &numerator = runs.back();
        const bool wholeOk = badGroup(whole) < 0 && badGroup(numerator) < 0;
        const bool proper = lessDigits(fromDigits(false, numerator.digits).digits,
                                       f.denominator.digits);
        if (groupedOk && wholeOk && proper) {
            const IntegerText w = fromDigits(false, whole.digits);
            const IntegerText n = fromDigits(false, numerator.digits);
            const IntegerText g = fromDigits(false, all.digits);
            const mpz_class improper = w.value() * f.denominator.value() + n.value();
            const QString den = QString::fromStdString(f.denominator.digits);
            const QString typed = QStringView(text).mid(i, end - i).toString();
            throw InputError(
                QStringLiteral("%1: «%2» читается двояко — как дробь %3/%4 (пробел делит "
                               "числитель на группы цифр) или как смешанное число: целая часть "
                               "%5 и дробь %6/%4, то есть %7/%4. Напишите «%3/%4», если это "
                               "дробь, и «%7/%4», если смешанное число.")
                    .arg(fieldPrefix(name), typed.size() <= 60 ? typed : QStringLiteral("…"),
                         QString::fromStdString(g.digits), den, QString::fromStdString(w.digits),
                         QString::fromStdString(numerator.digits),
                         QString::fromStdString(improper.get_str())));
        }
        if (groupedOk) {
            f.numerator = fromDigits(false, all.digits);
        } else if (wholeOk && proper) {
            f.whole = fromDigits(false, whole.digits);
            f.numerator = fromDigits(false, numerator.digits);
        } else if (wholeOk) {
            failAt(name, numerator.begin,
                   QStringLiteral("в смешанном числе дробная часть должна быть правильной "
                                  "(числитель меньше знаменателя)."),
                   kFractionRule);
        } else {
            failGroups(text, all, badGroup(all), name);
        }
    }
    checkPartLength(f.whole, QStringLiteral("целой части"), digits, name, why);
    checkPartLength(f.numerator, QStringLiteral("числителе"), digits, name, why);
    checkPartLength(f.denominator, QStringLiteral("знаменателе"), digits, name, why);
    return f;
}

FractionText checkFraction(const QString &text, const QString &name, std::size_t digits,
                           const QString &why)
{
    return labelled(name, [&] { return fractionText(text, name, digits, why); });
}

mpq_class parseFraction(const QString &text, const QString &name)
{
    return checkFraction(text, name, 1000000, {}).value();
}

static Ungrouped ungroupedText(const QString &text, const QString &name, bool (*digit)(QChar))
{
    Ungrouped out;
    out.text.reserve(text.size());
    out.position.reserve(std::size_t(text.size()));
    Run run;
    bool fractional = false;
    auto closeRun = [&] {
        if (!run.separators.empty()) {
            run.groups.push_back(qsizetype(run.digits.size()));
            // groups holds running totals until here: turn them into lengths.
            std::vector<qsizetype> lengths;
            qsizetype before = 0;
            for (qsizetype total : run.groups) {
                lengths.push_back(total - before);
                before = total;
            }
            run.groups = lengths;
            if (const qsizetype at = badGroup(run, fractional); at >= 0)
                failGroups(text, run, at, name);
        }
        run = Run{};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (digit(c)) {
            if (run.digits.empty())
                run.begin = i;
            run.digits.push_back('0');
            run.end = i + 1;
        } else if (isSeparator(c) && !run.digits.empty() && i + 1 < text.size() &&
                   digit(text[i + 1])) {
            run.separators.push_back(i);
            run.groups.push_back(qsizetype(run.digits.size()));
            continue; // the separator is dropped
        } else {
            closeRun();
            fractional = c == ',' || c == '.';
        }
        out.text += c;
        out.position.push_back(i);
    }
    closeRun();
    return out;
}

Ungrouped ungroup(const QString &text, const QString &name, bool (*digit)(QChar))
{
    return labelled(name, [&] { return ungroupedText(text, name, digit); });
}

} // namespace frame
