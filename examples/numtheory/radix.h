// Number systems: reading and writing integers in bases 2…36, and converting
// a signed number with a fractional part from base p to base q, with the
// exact period of the fraction and the steps a student does by hand.
//
// Digits are 0–9 and A–Z (a–z read the same), worth 0…35.
//
// A base outside 2…36, a digit value outside 0…35, or a character that is no
// digit of the base where only digits may stand, throws
// std::invalid_argument.
//
// Costs: toDigits() and fromDigits() divide and conquer on the powers
// B^(2^i) of the largest power B of the base that fits a machine word, so a
// conversion costs O(log n) products and divisions of GMP's, O(M(n)·log n)
// in all: tens of milliseconds for 100 000 digits. convert() adds one
// gcd, a few modular powers for the period, and one division that yields the
// fractional digits; after a typed period, the factoring that
// multiplicativeOrder() does (modular.h: a few seconds at most), or, when p
// and q are powers of one number, one modular power per prime of the period's
// length.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace numtheory::radix {

inline constexpr int kMinBase = 2;
inline constexpr int kMaxBase = 36;

// The value of a digit character, or -1 when c is no digit of any base.
int digitValue(char c);
// The character of a digit value 0…35, in upper case (throws otherwise).
char digitChar(int value);

// The digits of value in base (2…36), most significant first; a leading '-'
// for a negative value. With width > 0 the digits of |value| are padded with
// zeros on the left to width characters; a value with more digits than
// width gets all of them.
std::string toDigits(const mpz_class &value, int base, std::size_t width = 0,
                     const Progress &progress = {});

// The value of a string of digits, each of them below base; nothing else
// may be in it (no sign, no spaces). An empty string is worth 0.
mpz_class fromDigits(std::string_view digits, int base, const Progress &progress = {});

// A number as typed: sign, digits before and after the separator ('.' or
// ','), spaces dropped, letters in upper case. A repeating block written in
// brackets at the end of the fractional part, "0,1(6)", is in periodDigits
// (fractionDigits holds the digits before it).
struct Number
{
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    std::string periodDigits;
    bool hasSeparator = false;
};

// What is wrong with a typed number. position counts characters from 1 in
// the text as typed; character is the offending one (UTF-8).
struct InputError
{
    enum class Kind
    {
        Empty,         // no digit at all
        NotADigit,     // a character that is no digit, sign or separator
        DigitTooLarge, // a digit of a larger base; digit holds its value
        SecondSeparator,
        MisplacedSign,
        TooLong,          // more than kMaxInputDigits digits
        MisplacedBracket, // "(" before the separator or a second one, ")" without "("
        EmptyPeriod,      // "()": position is that of "("
        UnclosedPeriod,   // "(" without ")": position is that of "("
        AfterPeriod,      // a character after the ")" that ends the number
    };
    Kind kind;
    std::size_t position = 0;
    std::string character;
    int digit = -1;
};

// The most digits a typed number may have: converting it takes a few seconds.
inline constexpr std::size_t kMaxInputDigits = 1'000'000;

// Reads a number in base (2…36) from UTF-8 text: an optional sign (+, - or
// the minus sign U+2212) first, then digits with at most one separator, and
// after it at most one period of one or more digits in brackets, last.
// Spaces, tabs and line breaks anywhere are ignored.
std::variant<Number, InputError> parse(std::string_view text, int base);

// Inputs with at most this many digits get the steps of the conversion.
inline constexpr std::size_t kTraceDigits = 30;
// The most rows of repeated multiplication in a trace.
inline constexpr std::size_t kTraceRows = 60;
// The most digits of a period that are written out.
inline constexpr std::size_t kMaxPeriodDigits = 100'000;

// One step of Horner's scheme: accumulated = previous·p + value.
struct HornerStep
{
    char digit;
    int value;
    mpz_class accumulated;
};

// One step of repeated division by q: dividend = quotient·q + remainder.
struct DivisionStep
{
    mpz_class dividend;
    mpz_class quotient;
    int remainder;
};

// One step of repeated multiplication by q of the fraction numerator/d:
// numerator·q = digit·d + next, with d the reduced denominator.
struct MultiplicationStep
{
    mpz_class numerator;
    int digit;
    mpz_class next;
};

struct Conversion
{
    int from = 10;
    int to = 2;
    bool negative = false;

    mpz_class integer;         // |integer part|
    mpz_class numerator = 0;   // the fractional part is numerator/denominator,
    mpz_class denominator = 1; // reduced, 0 ≤ numerator < denominator

    std::string integerDigits; // the integer part in base q
    // The fractional part in base q: digits before the period, then the
    // period itself (empty when the fraction ends). periodLength is exact;
    // when it exceeds kMaxPeriodDigits only the first digits are in period.
    std::string preperiod;
    std::string period;
    mpz_class periodLength = 0;
    bool periodTruncated = false;

    // The steps, filled only for inputs of at most kTraceDigits digits.
    bool traced = false;
    std::vector<HornerStep> integerHorner;
    std::vector<HornerStep> fractionHorner; // the fractional digits as one integer (with
                                            // the period's, when one was typed)
    mpz_class fractionScale;                // p^k, k fractional digits before the period
    std::vector<DivisionStep> division;
    std::vector<MultiplicationStep> multiplication; // the first steps, up to kTraceRows

    // The answer as text: "-1A,3(45)"; "…" marks a period cut short.
    std::string text() const;
};

// The length of the answer's period could not be found: a typed period made
// the denominator hold a part that factorize() does not split within
// numtheory::kSplitDigits digits (modular.h), so the order of q is unknown.
struct PeriodUnknown : std::runtime_error
{
    PeriodUnknown() : std::runtime_error("the order of the new base modulo the denominator") {}
};

// Converts a parsed number from base `from` to base `to` (both 2…36; the
// digits of number must be digits of `from`). A typed period P of l digits
// after k digits F_pre adds P / (p^k·(p^l − 1)) to F_pre / p^k; the value is
// exact, and a period of all p − 1 carries into the integer part (0,(9) = 1).
// Its denominator may then hold primes other than p's; the order of q modulo
// them is multiplicativeOrder() (modular.h), and PeriodUnknown is thrown when
// that cannot be found.
// The fraction digits come out by repeated multiplication: the remainders
// numerator·q^i mod d are those of the long division, the first μ digits stand
// before the period, where μ is the least with d₁ | q^μ for d₁ the part of d
// made of q's primes, and the period has the order of q modulo d / d₁ as its
// length, found from the prime powers of d (all of them primes of p).
Conversion convert(const Number &number, int from, int to, const Progress &progress = {});

} // namespace numtheory::radix
