// The four operations on fractions with their school steps, and the decimal
// expansion by long division.
#include "numtheory/fraction.h"

#include "numtheory/modular.h"

#include <stdexcept>

namespace numtheory {

bool FractionSteps::improper() const
{
    // Needs both parts: 7/3 gives whole 2 and rest 1, so true; 6/3 reduces to 2 with rest 0, and
    // 2/3 has whole 0, so both are false.
    return whole != 0 && restNumerator != 0;
}

FractionSteps fractionOperation(const mpq_class &xIn, const mpq_class &yIn, FractionOp op,
                                const Progress &progress)
{
    // Checked before canonicalize(), which divides by the common factor and cannot take a zero
    // denominator.
    if (xIn.get_den() == 0 || yIn.get_den() == 0)
        throw std::invalid_argument("a fraction with denominator 0");
    FractionSteps s;
    s.x = xIn;
    s.y = yIn;
    s.x.canonicalize();
    s.y.canonicalize();
    s.op = op;
    // References into s, so every case below works on the reduced operands, with b and d positive.
    const mpz_class &a = s.x.get_num(), &b = s.x.get_den();
    const mpz_class &c = s.y.get_num(), &d = s.y.get_den();
    switch (op) {
    case FractionOp::Add:
    case FractionOp::Subtract:
        // Dividing by the GCD first keeps the common denominator the least one. 1/6 + 1/10: GCD 2,
        // factors 10/2 = 5 and 6/2 = 3, denominator 6·5 = 30, numerators 5 + 3 = 8, so 8/30 before
        // reducing.
        mpz_gcd(s.denominatorGcd.get_mpz_t(), b.get_mpz_t(), d.get_mpz_t());
        s.factorX = d / s.denominatorGcd;
        s.factorY = b / s.denominatorGcd;
        s.lcm = b * s.factorX;
        s.numeratorX = a * s.factorX;
        s.numeratorY = c * s.factorY;
        s.rawNumerator = op == FractionOp::Add ? mpz_class(s.numeratorX + s.numeratorY)
                                               : mpz_class(s.numeratorX - s.numeratorY);
        s.rawDenominator = s.lcm;
        break;
    case FractionOp::Multiply:
        s.rawNumerator = a * c;
        s.rawDenominator = b * d;
        break;
    case FractionOp::Divide:
        // c is the numerator of y, so this is the test for y = 0.
        if (c == 0)
            throw std::invalid_argument("division by zero");
        s.rawNumerator = a * d;
        s.rawDenominator = b * c;
        // A negative divisor leaves its sign in b·c; it moves to the numerator to keep
        // rawDenominator > 0. 1/2 ÷ (−3/4) gives 4/−6, then −4/6.
        if (s.rawDenominator < 0) {
            s.rawNumerator = -s.rawNumerator;
            s.rawDenominator = -s.rawDenominator;
        }
        break;
    }
    progress.check();
    // A zero numerator needs no case of its own: gcd(0, n) = n, which reduces 0/n to 0/1.
    mpz_gcd(s.reducingGcd.get_mpz_t(), s.rawNumerator.get_mpz_t(), s.rawDenominator.get_mpz_t());
    s.value = mpq_class(s.rawNumerator / s.reducingGcd, s.rawDenominator / s.reducingGcd);
    s.value.canonicalize();
    // The split uses the absolute value, so −7/3 becomes whole 2 and rest 1, with the sign left in
    // value.
    const mpz_class magnitude = abs(s.value.get_num());
    mpz_tdiv_qr(s.whole.get_mpz_t(), s.restNumerator.get_mpz_t(), magnitude.get_mpz_t(),
                s.value.get_den().get_mpz_t());
    return s;
}

bool DecimalExpansion::complete() const
{
    // For a terminating fraction both sides of the last comparison are 0. With 1/7 and a limit of
    // 3 digits, period holds 142 but periodLength is 6, so the result is false.
    return periodKnown && preperiod.size() == preperiodLength &&
           periodLength == static_cast<unsigned long>(period.size());
}

DecimalExpansion decimalExpansion(const mpq_class &xIn, std::size_t maxDigits,
                                  const Progress &progress)
{
    if (xIn.get_den() == 0)
        throw std::invalid_argument("a fraction with denominator 0");
    mpq_class x = xIn;
    x.canonicalize();
    DecimalExpansion e;
    // The sign is kept apart because integerPart cannot carry it: −1/3 has integer part 0.
    e.negative = x < 0;
    const mpz_class q = x.get_den();
    mpz_class r;
    const mpz_class p = abs(x.get_num());
    mpz_tdiv_qr(e.integerPart.get_mpz_t(), r.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());

    // q = 2^s2 · 5^s5 · q': the pre-period has max(s2, s5) digits, the period
    // the order of 10 modulo q'.
    mpz_class rest = q, factor = 2;
    // mpz_remove divides out the factor in place and returns how often it went. For 1/12, rest
    // goes from 12 to 3 with s2 = 2 and s5 = 0: two digits before the period, as in 0.08333…
    const std::size_t s2 = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), factor.get_mpz_t());
    factor = 5;
    const std::size_t s5 = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), factor.get_mpz_t());
    e.preperiodLength = std::max(s2, s5);
    e.twos = s2;
    e.fives = s5;
    e.coprimePart = rest;
    // The order takes the first half of the bar, the digits the rest.
    if (rest == 1) {
        e.periodLength = 0;
    } else {
        // An order of 0 is taken as not found; the division loop then looks for a returning
        // remainder instead.
        e.periodLength = multiplicativeOrder(10, rest, progress.part(0.0, 0.5));
        e.periodKnown = e.periodLength != 0;
    }
    const Progress division = progress.part(0.5, 1.0);

    // Long division: each digit is ⌊10·r / q⌋, the new remainder 10·r mod q.
    std::size_t wanted = maxDigits;
    // The sum is compared as a big number, since the order may exceed a machine word. Only a sum
    // below maxDigits reaches get_ui(), so nothing is cut off there.
    if (e.periodKnown && e.periodLength + static_cast<unsigned long>(e.preperiodLength) <
                             static_cast<unsigned long>(maxDigits))
        wanted = e.periodLength.get_ui() + e.preperiodLength;
    mpz_class digit, periodStart;
    std::string digits;
    digits.reserve(wanted);
    // A zero remainder ends a terminating fraction; an integer produces no digits at all.
    for (std::size_t i = 0; i < wanted && r != 0; ++i) {
        if (i % 64 == 0)
            division.step(double(i) / double(wanted));
        // The remainder at this position is the first that recurs. For 1/12 it is 4 after the
        // digits 0 and 8, and the next digit 3 leaves 4 again.
        if (i == e.preperiodLength)
            periodStart = r;
        else if (!e.periodKnown && i > e.preperiodLength && r == periodStart) {
            // The remainder came back: the period has ended.
            e.periodLength = static_cast<unsigned long>(i - e.preperiodLength);
            e.periodKnown = true;
            break;
        }
        r *= 10;
        // r < q before the step, so 10·r / q is at most 9 and fits one character.
        mpz_tdiv_qr(digit.get_mpz_t(), r.get_mpz_t(), r.get_mpz_t(), q.get_mpz_t());
        digits.push_back(char('0' + digit.get_ui()));
    }
    // The loop compares remainders only before producing a digit, so a period that ends exactly at
    // the digit limit is noticed here.
    if (!e.periodKnown && digits.size() > e.preperiodLength && r == periodStart && rest != 1) {
        e.periodLength = static_cast<unsigned long>(digits.size() - e.preperiodLength);
        e.periodKnown = true;
    }
    if (!e.periodKnown)
        e.periodAtLeast = digits.size() > e.preperiodLength ? digits.size() - e.preperiodLength : 0;
    // The limit may fall inside the pre-period; then preperiod takes all the digits and period
    // stays empty.
    e.preperiod = digits.substr(0, std::min(digits.size(), e.preperiodLength));
    if (digits.size() > e.preperiodLength)
        e.period = digits.substr(e.preperiodLength);
    return e;
}

} // namespace numtheory
