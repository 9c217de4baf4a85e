// Example 10, "Системы счисления": the shared window with this example's
// inputs and job. The number is read on the GUI thread (errors name the digit
// and its position); the conversion and its steps run on the worker thread.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

namespace example10 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of converting an integer of `digits` digits: the divide and
// conquer of the two conversions on fast products, L·log²L.
frame::CostQuery conversionCost(double digits);

// The digits the answer's fraction has at most, for k digits after the
// separator and a typed period of l digits, from base `from` to base `to`:
// the digits before the period, which q's primes in the denominator p^k
// need (as if the fraction did not reduce), and the period, at most
// radix::kMaxPeriodDigits written; after a typed period its length is not
// known before the factoring, and the most written counts.
double fractionDigitsOut(int from, int to, double fractionDigits, double periodDigits);

// The cost of a number with a fractional part: its integer part as
// conversionCost() has it, and the fraction's term 10/fraction. The
// fraction's work, in bits B = digits·log₂(base) and g(B) = B·log²B: 8·g of
// the typed fraction (read, reduced by a gcd with p^k, p's primes taken out;
// nearly free for a p that is a power of 2 without a period), 1.3·g of the
// digits out (written in base q; free for a q that is a power of 2) and g
// of both (the division that makes the digits). The weights are fitted to
// conversions of 3·10⁴ to 10⁶ digits between twelve pairs of bases (within
// 1.7× of each); the text term counts the answer's digits too. Nothing for
// a typed period longer than kModelledPeriod digits: the length of the
// answer's period then takes a factoring of p^l − 1 or a search of orders
// modulo a number as long as the period, which no law here predicts.
inline constexpr double kModelledPeriod = 100;
std::optional<frame::CostQuery> numberCost(int from, int to, double integerDigits,
                                           double fractionDigits, double periodDigits);

// Conversions of long random numbers, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateConversion(const frame::CostQuery &query);
} // namespace example10
