// Arithmetic with common fractions, step by step, and the exact decimal
// expansion with its repeating block.
//
// Costs: an operation is a few products and one GCD of the operands' sizes.
// The decimal expansion computes at most `maxDigits` digits by long division
// (each step a product by 10 and a division by the denominator); the lengths
// of the pre-period and the period are found exactly, the period's through the
// order of 10 modulo the denominator's part prime to 10 (modular.h's
// multiplicativeOrder, which factors that part with factorize(): always when
// what is left after the primes below 2^16 has at most kSplitDigits digits),
// or else when the period shows up within the digits computed. The order
// takes the first half of the progress bar, the digits the second.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstddef>
#include <string>

namespace numtheory {

enum class FractionOp
{
    Add,
    Subtract,
    Multiply,
    Divide
};

// x op y = value, with the intermediate numbers a student writes down.
struct FractionSteps
{
    mpq_class x, y; // the operands in lowest terms
    FractionOp op = FractionOp::Add;
    // + and −: the common denominator lcm(b, d) = b·d / gcd(b, d) and the
    // extra factors lcm/b and lcm/d of the two numerators.
    mpz_class denominatorGcd, lcm, factorX, factorY, numeratorX, numeratorY;
    // The result before reducing: rawNumerator/rawDenominator (rawDenominator
    // > 0), and the GCD that reduces it.
    mpz_class rawNumerator, rawDenominator, reducingGcd;
    mpq_class value; // in lowest terms
    // value as a mixed number, sign aside: |value| = whole + restNumerator/den.
    mpz_class whole, restNumerator;
    bool improper() const; // |value| ≥ 1 and not an integer
};

// y ≠ 0 for Divide (throws std::invalid_argument otherwise; also for an
// operand with denominator 0).
FractionSteps fractionOperation(const mpq_class &x, const mpq_class &y, FractionOp op,
                                const Progress &progress = {});

struct DecimalExpansion
{
    bool negative = false;
    mpz_class integerPart; // of |x|
    // Exact lengths of the digits before the period and of the period (0
    // for a terminating fraction). periodLength is 0 and periodKnown false
    // when it could not be found; the digits then hold at least
    // periodAtLeast digits without a repeat.
    std::size_t preperiodLength = 0;
    // The denominator as 2^twos · 5^fives · coprimePart: the pre-period has
    // max(twos, fives) digits, the period is the order of 10 modulo coprimePart.
    std::size_t twos = 0, fives = 0;
    mpz_class coprimePart;
    mpz_class periodLength;
    bool periodKnown = true;
    std::size_t periodAtLeast = 0;
    // The digits computed: the pre-period (complete unless longer than the
    // limit) and the first digits of the period.
    std::string preperiod, period;
    bool terminating() const { return periodKnown && periodLength == 0; }
    // Whether preperiod and period hold all their digits.
    bool complete() const;
};

// x's denominator ≠ 0 (throws std::invalid_argument otherwise).
DecimalExpansion decimalExpansion(const mpq_class &x, std::size_t maxDigits,
                                  const Progress &progress = {});

} // namespace numtheory
