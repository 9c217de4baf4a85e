// The one checked reader of the numbers typed by the student. A value is never
// changed, cut or guessed: anything out of place, out of range or too long
// throws InputError (result.h) with a message that names the field,
// says what is wrong (with the position of the character, counted from 1, or
// the real length of what was typed) and what is allowed; the error's label()
// is the field's caption as given. The text forms know no widgets (parse.cpp
// needs Qt Core and GMP only, and is fuzzed on its own); the forms for a line
// edit (parsefields.cpp, in the window's library) set it as the error's field,
// and inField() (result.h) does that for a text read from a widget.
//
// Integers: an optional sign (+, - or −) and decimal digits. Digit groups may
// be split by a space, "_", a no-break space (U+00A0) or a thin space
// (U+2009, U+202F), but only as groups of three: "1 000 000", "12_345";
// "12 18" is refused, since it may as well be two numbers.
// Fractions: "a/b", an integer, or a mixed number "n a/b" (a space between the
// whole part and the fraction); a sign goes in front. A text that reads both
// as a mixed number and as a grouped numerator ("1 000/3", "2 001/5000") is
// refused with the two ways of writing it.
//
// Cost: one scan over the text, linear in its length, with no conversion to
// GMP: the check* forms return the checked digits, and value() converts them
// (GMP's subquadratic conversion) on the worker thread, so that a number of a
// million digits never holds up the window. The read* forms for short fields
// convert at once.
#pragma once

#include "result.h"

#include <QString>

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace frame {

// An integer as typed, checked: its sign and decimal digits (no leading zeros
// except for zero itself).
struct IntegerText
{
    bool negative = false;
    std::string digits = "0";

    std::size_t digitCount() const { return digits.size(); }
    // The value; linear to subquadratic in the number of digits.
    mpz_class value() const;
};

// A fraction as typed, checked: the sign, and the whole part (0 unless a
// mixed number), numerator and denominator (> 0) without signs, before
// reduction.
struct FractionText
{
    bool negative = false;
    IntegerText whole;
    IntegerText numerator;
    IntegerText denominator;
    // The value in lowest terms.
    mpq_class value() const;
};

// What an integer field accepts besides being an integer. Bounds are checked
// without converting a long number.
struct IntegerRange
{
    std::optional<mpz_class> least;
    std::optional<mpz_class> most;
    // At most this many digits (the sign and separators not counted).
    std::size_t digits = 1000000;
    // Why the limits exist, said after the message ("больше миллиона цифр …").
    QString why;
};

// name is the field's caption as the student sees it ("a", "Модуль m").
IntegerText checkInteger(const QString &text, const QString &name, const IntegerRange &range = {});
FractionText checkFraction(const QString &text, const QString &name, std::size_t digits,
                           const QString &why);

IntegerText checkInteger(const QLineEdit *edit, const QString &name,
                         const IntegerRange &range = {});
FractionText checkFraction(const QLineEdit *edit, const QString &name, std::size_t digits,
                           const QString &why);

// checkInteger() and value() at once, for fields that hold short numbers.
mpz_class readInteger(const QLineEdit *edit, const QString &name, const IntegerRange &range = {});
mpz_class parseInteger(const QString &text, const QString &name, const IntegerRange &range = {});
mpq_class parseFraction(const QString &text, const QString &name);

// A count, a bound or a base: an integer from least to most, as an unsigned
// machine number. The message names the range: "нужно целое число от 2 до 36,
// а введено 37."
std::uint64_t readUnsigned(const QLineEdit *edit, const QString &name, std::uint64_t least,
                           std::uint64_t most, const QString &why = {});

// The text without its digit-group separators, checked by the rule of three
// as above, for a field with digits of its own (letters in a base above 10).
// isDigit tells which characters are digits; a group of a fractional part
// (after "," or ".") is counted from the left. position[i] is the index in
// `text` of the i-th character kept.
struct Ungrouped
{
    QString text;
    std::vector<qsizetype> position;
};
Ungrouped ungroup(const QString &text, const QString &name, bool (*isDigit)(QChar));

} // namespace frame
