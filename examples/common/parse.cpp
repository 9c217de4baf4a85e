// Parsing of integers and fractions: one scan over the text that collects the
// digits and stops at the first character out of place.
#include "parse.h"

#include "report.h"

#include <QLineEdit>

#include <string>

namespace frame {

namespace {

const QString kIntegerRule =
    QStringLiteral("Целое число записывается цифрами 0–9, впереди может стоять знак «−» или «+»; "
                   "группы цифр можно разделять пробелом или «_».");
const QString kFractionRule = QStringLiteral(
    "Дробь записывается как a/b, как целое число или как смешанное число «n a/b» "
    "(например 3/4, −5, 2 1/3); знак ставится впереди, группы цифр разделяются «_».");

bool isMinus(QChar c)
{
    return c == '-' || c == QChar(0x2212) || c == QChar(0x2013);
}
bool isSpace(QChar c)
{
    return c == ' ' || c == QChar(0x00A0) || c == QChar(0x2009) || c == '\t';
}
bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

QString fieldPrefix(const QString &name)
{
    return QStringLiteral("Поле «%1»").arg(name);
}

[[noreturn]] void failAt(const QString &name, qsizetype index, const QString &what,
                         const QString &rule, QWidget *field)
{
    throw InputError(QStringLiteral("%1, позиция %2: %3 %4")
                         .arg(fieldPrefix(name))
                         .arg(index + 1)
                         .arg(what, rule),
                     field);
}

QString charName(QChar c)
{
    if (isSpace(c))
        return QStringLiteral("пробел");
    return QStringLiteral("символ «%1»").arg(c);
}

// Reads an unsigned digit run from text[i...]: digits with single separators
// (any of `separators`) strictly between digits. Stops at the first character
// that is neither; returns the digits. `i` is left at the stop.
std::string digitRun(const QString &text, qsizetype &i, bool spaceSeparates, const QString &name,
                     const QString &rule, QWidget *field)
{
    std::string digits;
    const qsizetype start = i;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits.push_back(char(c.unicode()));
            ++i;
            continue;
        }
        const bool separator = c == '_' || (spaceSeparates && isSpace(c));
        if (!separator)
            break;
        // A separator must stand between two digits.
        if (i == start || i + 1 >= text.size() || !isDigit(text[i + 1])) {
            if (c == '_')
                failAt(name, i, QStringLiteral("знак «_» должен стоять между цифрами."), rule,
                       field);
            break;
        }
        ++i;
    }
    return digits;
}

mpz_class fromDigits(const std::string &digits)
{
    mpz_class z;
    z.set_str(digits, 10);
    return z;
}

// Zero-width spaces come with numbers copied out of a result view.
QString withoutBreaks(const QString &text)
{
    QString s = text;
    s.remove(QChar(0x200B));
    s.remove(QChar(0xFEFF));
    return s;
}

// The typed text without line breaks and trailing spaces; `start` is set to
// its first non-space (the text's size when it is blank).
QString trimmedBody(const QString &input, qsizetype &start)
{
    const QString text = withoutBreaks(input);
    qsizetype end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    start = 0;
    while (start < end && isSpace(text[start]))
        ++start;
    return text.left(end);
}

// Skips a sign (+, - or −) at i and the spaces after it; true for a minus.
bool readSign(const QString &body, qsizetype &i)
{
    if (i == body.size() || !(isMinus(body[i]) || body[i] == '+'))
        return false;
    const bool negative = body[i] != '+';
    ++i;
    while (i < body.size() && isSpace(body[i]))
        ++i;
    return negative;
}

} // namespace

mpz_class parseInteger(const QString &input, const QString &name, QWidget *field)
{
    qsizetype i = 0;
    const QString body = trimmedBody(input, i);
    const qsizetype end = body.size();
    if (i == end)
        throw InputError(QStringLiteral("%1: пусто. Введите целое число, например 42 или −17.")
                             .arg(fieldPrefix(name)),
                         field);
    const bool negative = readSign(body, i);
    if (i == end)
        failAt(name, i - 1, QStringLiteral("после знака нет цифр."), kIntegerRule, field);
    if (!isDigit(body[i]))
        failAt(name, i, charName(body[i]) + QStringLiteral(" здесь недопустим."), kIntegerRule,
               field);
    const std::string digits = digitRun(body, i, true, name, kIntegerRule, field);
    if (i < end) {
        while (isSpace(body[i]))
            ++i; // the text ends with a non-space, so this stops inside it
        if (body[i] == '/' || body[i] == '.' || body[i] == ',')
            failAt(name, i,
                   QStringLiteral("здесь нужно целое число, а «%1» начинает дробь.").arg(body[i]),
                   kIntegerRule, field);
        failAt(name, i, charName(body[i]) + QStringLiteral(" здесь недопустим."), kIntegerRule,
               field);
    }
    mpz_class z = fromDigits(digits);
    return negative ? mpz_class(-z) : z;
}

mpq_class parseFraction(const QString &input, const QString &name, QWidget *field)
{
    qsizetype i = 0;
    const QString body = trimmedBody(input, i);
    const qsizetype end = body.size();
    if (i == end)
        throw InputError(QStringLiteral("%1: пусто. Введите дробь, например 3/4, −5 или 2 1/3.")
                             .arg(fieldPrefix(name)),
                         field);
    const bool negative = readSign(body, i);
    auto number = [&](const QString &what) {
        if (i >= end)
            failAt(name, end - 1, QStringLiteral("нет %1.").arg(what), kFractionRule, field);
        if (!isDigit(body[i]))
            failAt(name, i,
                   charName(body[i]) + QStringLiteral(" стоит там, где нужен %1.").arg(what),
                   kFractionRule, field);
        return fromDigits(digitRun(body, i, false, name, kFractionRule, field));
    };
    auto skipSpaces = [&] {
        const qsizetype before = i;
        while (i < end && isSpace(body[i]))
            ++i;
        return i > before;
    };

    // The denominator after the bar: a natural number.
    auto readDenominator = [&] {
        const qsizetype at = i;
        mpz_class d = number(QStringLiteral("знаменатель"));
        if (d == 0)
            throw InputError(QStringLiteral("%1, позиция %2: знаменатель равен нулю, а на нуль "
                                            "делить нельзя. Знаменатель — натуральное число.")
                                 .arg(fieldPrefix(name))
                                 .arg(at + 1),
                             field);
        return d;
    };

    const mpz_class first = number(QStringLiteral("числитель или целая часть"));
    mpz_class whole = 0, numerator, denominator;
    const qsizetype firstEnd = i;
    const bool spaced = skipSpaces();
    if (i == end) {
        numerator = first;
        denominator = 1;
    } else if (body[i] == '/') {
        ++i;
        skipSpaces();
        numerator = first;
        denominator = readDenominator();
    } else if (spaced && isDigit(body[i])) {
        // A mixed number: whole part, space, proper fraction.
        whole = first;
        const qsizetype numeratorAt = i;
        numerator = number(QStringLiteral("числитель"));
        skipSpaces();
        if (i >= end || body[i] != '/')
            failAt(name, i < end ? i : end - 1,
                   QStringLiteral("после целой части смешанного числа нужна дробь a/b."),
                   kFractionRule, field);
        ++i;
        skipSpaces();
        denominator = readDenominator();
        if (numerator >= denominator)
            failAt(name, numeratorAt,
                   QStringLiteral("в смешанном числе дробная часть должна быть правильной "
                                  "(числитель меньше знаменателя)."),
                   kFractionRule, field);
    } else {
        failAt(name, spaced ? i : firstEnd,
               charName(body[i]) + QStringLiteral(" здесь недопустим."), kFractionRule, field);
    }
    if (i < end) {
        if (body[i] == '/')
            failAt(name, i, QStringLiteral("в дроби может быть только одна черта «/»."),
                   kFractionRule, field);
        failAt(name, i, charName(body[i]) + QStringLiteral(" здесь недопустим."), kFractionRule,
               field);
    }
    mpq_class q(whole * denominator + numerator, denominator);
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

mpz_class readInteger(const QLineEdit *edit, const QString &name)
{
    return parseInteger(edit->text(), name, const_cast<QLineEdit *>(edit));
}

mpq_class readFraction(const QLineEdit *edit, const QString &name)
{
    return parseFraction(edit->text(), name, const_cast<QLineEdit *>(edit));
}

void requireAtLeast(const mpz_class &value, const mpz_class &least, const QString &name,
                    QWidget *field)
{
    if (value < least)
        throw InputError(QStringLiteral("%1: нужно число не меньше %2, а введено %3.")
                             .arg(fieldPrefix(name), num(least), shortNum(value)),
                         field);
}

void requireNonZero(const mpz_class &value, const QString &name, QWidget *field)
{
    if (value == 0)
        throw InputError(
            QStringLiteral("%1: здесь нужно число, отличное от нуля.").arg(fieldPrefix(name)),
            field);
}

void requireDigitsAtMost(const mpz_class &value, std::size_t digits, const QString &name,
                         const QString &why, QWidget *field)
{
    const std::size_t have = digitCount(value);
    if (have > digits)
        throw InputError(QStringLiteral("%1: число длиной %2, а допустимо не больше %3 — %4")
                             .arg(fieldPrefix(name), withCount(have, "цифра", "цифры", "цифр"),
                                  withCount(digits, "цифры", "цифр", "цифр"), why),
                         field);
}

mpz_class readIntegerInRange(QLineEdit *edit, const QString &name, const mpz_class &least,
                             std::size_t digits, const QString &why)
{
    mpz_class n = readInteger(edit, name);
    requireAtLeast(n, least, name, edit);
    requireDigitsAtMost(n, digits, name, why, edit);
    return n;
}

} // namespace frame
