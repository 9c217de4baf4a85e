// libFuzzer target for the checked reader of typed numbers (parse.h).
//
// Input layout: byte 0 picks the reader (0: integer, 1: fraction, 2: the
// ungrouping of a text with digits of its own); the rest is the typed text in
// UTF-8.
//
// Oracle:
// - an integer is accepted exactly when the text matches the written rule, a
//   regular expression here: blanks around, an optional sign (-, −, –, +)
//   with blanks after it, then digits, either in one piece or in groups of
//   three after a first group of one to three, split by single separators
//   (space, tab, "_", U+00A0, U+2009, U+202F); its digits are the text's
//   digits without leading zeros and its sign is the typed one (none for 0);
// - a fraction without "/" is accepted exactly when the integer is, with the
//   same value; an accepted fraction has a denominator above zero, a mixed
//   number has a proper fractional part, and its value read back from its
//   own "n/d" is the same;
// - ungroup() keeps each character it returns at the index it gives, in
//   increasing order, and drops only separators;
// - every refusal is an InputError labelled with the field's caption whose
//   message names the field; nothing else is thrown.
#include "parse.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString kName = QStringLiteral("a");

[[noreturn]] void fault(const char *what, const QString &text)
{
    std::fprintf(stderr, "fuzz_parse: %s for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

void checkRefusal(const frame::InputError &e, const QString &text)
{
    if (e.label() != kName)
        fault("error without the field's label", text);
    if (!e.message().startsWith(QStringLiteral("Поле «a»")))
        fault("message does not name the field", text);
}

// The written rule for an integer.
const QRegularExpression &integerRule()
{
    static const QRegularExpression rule(QStringLiteral(
        "^[ \\t\\x{00A0}\\x{2009}\\x{202F}\\r\\n]*"
        "(?:([-\\x{2212}\\x{2013}+])[ \\t\\x{00A0}\\x{2009}\\x{202F}]*)?"
        "([0-9]+|[0-9]{1,3}(?:[ \\t_\\x{00A0}\\x{2009}\\x{202F}][0-9]{3})+)"
        "[ \\t\\x{00A0}\\x{2009}\\x{202F}\\r\\n]*$"));
    return rule;
}

std::optional<frame::IntegerText> readInteger(const QString &text)
{
    try {
        return frame::checkInteger(text, kName);
    } catch (const frame::InputError &e) {
        checkRefusal(e, text);
        return std::nullopt;
    }
}

void integer(const QString &text)
{
    const std::optional<frame::IntegerText> read = readInteger(text);
    const QRegularExpressionMatch m = integerRule().match(text);
    if (read.has_value() != m.hasMatch())
        fault(read ? "accepted against the rule" : "refused against the rule", text);
    if (!read)
        return;
    QString digits = m.captured(2);
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    while (digits.size() > 1 && digits.startsWith('0'))
        digits.remove(0, 1);
    if (QString::fromStdString(read->digits) != digits)
        fault("digits differ from the typed ones", text);
    const bool minus = !m.captured(1).isEmpty() && m.captured(1) != QStringLiteral("+");
    if (read->negative != (minus && digits != QStringLiteral("0")))
        fault("wrong sign", text);
}

void fraction(const QString &text)
{
    std::optional<frame::FractionText> read;
    try {
        read = frame::checkFraction(text, kName, 1000000, {});
    } catch (const frame::InputError &e) {
        checkRefusal(e, text);
    }
    if (!text.contains('/')) {
        const std::optional<frame::IntegerText> asInteger = readInteger(text);
        if (read.has_value() != asInteger.has_value())
            fault("a fraction without a bar read unlike an integer", text);
        if (read && read->value() != mpq_class(asInteger->value()))
            fault("a fraction without a bar has another value", text);
    }
    if (!read)
        return;
    if (read->denominator.digits == "0")
        fault("zero denominator accepted", text);
    if (read->whole.digits != "0" && read->numerator.value() >= read->denominator.value())
        fault("improper fractional part of a mixed number", text);
    const mpq_class q = read->value();
    const QString own = QString::fromStdString(q.get_num().get_str()) + '/' +
                        QString::fromStdString(q.get_den().get_str());
    if (frame::parseFraction(own, kName) != q)
        fault("value not read back from its own writing", text);
}

bool isAlnum(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void ungroup(const QString &text)
{
    frame::Ungrouped out;
    try {
        out = frame::ungroup(text, kName, isAlnum);
    } catch (const frame::InputError &e) {
        checkRefusal(e, text);
        return;
    }
    if (out.position.size() != std::size_t(out.text.size()))
        fault("positions and characters differ in number", text);
    qsizetype next = 0;
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        const qsizetype at = out.position[std::size_t(i)];
        if (at < next || at >= text.size() || text[at] != out.text[i])
            fault("character not at its position", text);
        for (qsizetype k = next; k < at; ++k) {
            const QChar c = text[k];
            if (!(c == ' ' || c == '\t' || c == '_' || c == QChar(0x00A0) || c == QChar(0x2009) ||
                  c == QChar(0x202F)))
                fault("a character other than a separator dropped", text);
        }
        next = at + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        integer(text);
        break;
    case 1:
        fraction(text);
        break;
    default:
        ungroup(text);
        break;
    }
    return 0;
}
