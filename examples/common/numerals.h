// Numbers as text, for every layer above the number library: the reader of
// typed numbers (parse.h), the report (report.h) and the trace document.
// Counts in Russian: the noun form chosen by the number through Qt's own
// plural support; numbers with their digit groups kept together; the decimal
// digits of a long integer, whole or shortened for the screen.
//
//     frame::count("%n цифр", 21)     → "21 цифра"
//     frame::count("%n цифр", 1001)   → "1 001 цифра"   (U+202F between groups)
//     frame::thousands(-1234567)      → "−1 234 567"
//
// A text passed to count() is the source text of a message with numerus forms
// in the context "frame" of examples/common/translations/examples_ru.ts; its
// three forms (one, few, many: 1 / 2–4 / 5–20) live there, so that the rules
// for 11–14, 21, 111 … are Qt's and no caller writes endings by hand. Write the
// call as frame::count("literal", n), literal first: `cmake --build build
// --target update_translations` (lupdate) finds the texts in that shape, and
// the test translations_complete fails while a text has no forms yet. A text
// without forms comes back with %n replaced and the noun as written.
//
// The translator is loaded from the program's resources on first use (thread
// safe, once per process); installTranslator() also installs it into the
// application, with Qt's own Russian texts for the standard dialogs (file,
// print) when the system has them, and is called once from main().
//
// Cost: count() is one hash lookup in the loaded translation and the
// formatting of n; thousands() and the others are linear in the digits (num()
// is GMP's conversion, subquadratic). None fails. Qt Core only.
#pragma once

#include <QString>
#include <QStringView>

#include <gmpxx.h>

#include <cstddef>

class QCoreApplication;

namespace frame {

// "%n" in text replaced by thousands(n), the noun form chosen by n.
QString count(const char *text, long long n);

// The decimal digits of n in groups of three from four digits up, joined by
// the no-break thin space U+202F, with "−" (U+2212) for a negative n.
QString thousands(long long n);

// "1 цифра", "22 цифры", "1 001 цифра": a count of decimal digits.
QString digitsText(long long n);

// The decimal digits of n, with "−" (U+2212) for a negative one, whole (the
// report shortens long ones for the screen only).
QString num(const mpz_class &n);
QString num(long n);
// "a/b" in lowest terms (an integer for denominator 1).
QString num(const mpq_class &q);
// n itself when it has at most `keep` digits, otherwise its first and last
// digits around "…" and the count of digits: "12345…67890 (10 000 цифр)".
QString shortNum(const mpz_class &n, int keep = 60);
QString shortNum(const mpq_class &q, int keep = 60);
// What shortDigits() counts: decimal digits, or the characters of a number in
// another base.
enum class Counted { Digits, Characters };
// The same for a run of characters: "1A2B…FF00 (2 000 знаков)" with
// Counted::Characters, "(2 000 цифр)" with digits.
QString shortDigits(QStringView text, qsizetype keep = 60, Counted counted = Counted::Digits);
// Number of decimal digits of |n| (1 for zero); numtheory::decimalDigits.
std::size_t digitCount(const mpz_class &n);

// The no-break thin space between digit groups.
inline constexpr char16_t kGroupSpace = u'\u202F';

// Rich text made ready for a QTextDocument (the result view, printing): each
// grouped number is wrapped in white-space:pre, since the HTML import turns a
// U+202F (and a U+2009) into an ordinary, breakable space otherwise. Linear.
QString keepDigitGroups(const QString &html);

// Installs the examples' Russian translation (and Qt's own, when present) into
// app. Returns false when the examples' translation could not be loaded, which
// only a broken build causes; count() then writes the nouns as given.
bool installTranslator(QCoreApplication &app);

#ifdef DORVENAL_LUPDATE
// Seen only by lupdate: names "frame" as the context of frame::count() texts.
Q_DECLARE_TR_FUNCTIONS(frame)
#endif

// Text as a copy gives it to another program: no zero-width spaces, digit
// groups without their thin spaces ("1 000 000" becomes "1000000"), and "-"
// for a sign ("−17", "−FF", "−(1 + 2)" begin with "-"; "a − b" stays).
QString cleanCopy(QString text);

} // namespace frame
