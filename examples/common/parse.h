// Reading numbers typed by the student, with messages that say what is wrong,
// where (the position of the character, counted from 1) and what is allowed.
//
// Integers: an optional sign (+, - or −) and decimal digits of any length;
// digit groups may be split by a space or "_" ("1 000 000", "1_000_000").
// Fractions: "a/b", an integer, or a mixed number "n a/b" (the space splits
// the whole part from the fraction, so digit groups take "_" there); a sign
// goes in front. Surrounding spaces are ignored. Parsing is linear in the
// text's length (GMP's conversion for the digits).
//
// The parse functions throw InputError (examplewindow.h); the read* forms
// take the text of a line edit and name it as the field that gets the focus.
#pragma once

#include "examplewindow.h"

#include <QString>

#include <gmpxx.h>

class QLineEdit;

namespace frame {

// name is the field's caption as the student sees it ("a", "Модуль m").
mpz_class parseInteger(const QString &text, const QString &name, QWidget *field = nullptr);
mpq_class parseFraction(const QString &text, const QString &name, QWidget *field = nullptr);

mpz_class readInteger(const QLineEdit *edit, const QString &name);
mpq_class readFraction(const QLineEdit *edit, const QString &name);

// Range checks with a message in the same style: "Поле «m»: нужно число не
// меньше 2, а введено 1."
void requireAtLeast(const mpz_class &value, const mpz_class &least, const QString &name,
                    QWidget *field = nullptr);
void requireNonZero(const mpz_class &value, const QString &name, QWidget *field = nullptr);
// At most `digits` decimal digits, with the reason the limit exists.
void requireDigitsAtMost(const mpz_class &value, std::size_t digits, const QString &name,
                         const QString &why, QWidget *field = nullptr);

// The integer in `edit`, at least `least` and of at most `digits` digits: the
// reading and both checks above in one call, for fields that hold one number.
mpz_class readIntegerInRange(QLineEdit *edit, const QString &name, const mpz_class &least,
                             std::size_t digits, const QString &why);

} // namespace frame
