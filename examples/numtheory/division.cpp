// The three conventions from GMP's truncating and flooring divisions, and long
// division digit by digit.
#include "numtheory/division.h"

#include <stdexcept>

namespace numtheory {

// Two independent routes to a quotient and remainder: one picks the GMP rounding that gives the
// remainder its required sign, the other replays the schoolbook method on decimal digits. The
// digit loop carries one running remainder from step to step, and both reject a zero divisor
// before GMP sees it.
QuotientRemainder divide(const mpz_class &a, const mpz_class &b, DivisionConvention convention)
{
    if (b == 0)
        throw std::invalid_argument("division by zero");
    QuotientRemainder d;
    switch (convention) {
    case DivisionConvention::Truncating:
        mpz_tdiv_qr(d.q.get_mpz_t(), d.r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        break;
    case DivisionConvention::Flooring:
        mpz_fdiv_qr(d.q.get_mpz_t(), d.r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        break;
    // For −7 = −2·4 + 1 the quotient 3.5 goes up to 4; rounding down to 3 would leave r = −1.
    case DivisionConvention::Euclidean:
        // Round q down for b > 0 and up for b < 0, so that r ≥ 0.
        if (b > 0)
            mpz_fdiv_qr(d.q.get_mpz_t(), d.r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        else
            mpz_cdiv_qr(d.q.get_mpz_t(), d.r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        break;
    }
    return d;
}

LongDivision longDivision(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    if (a < 0 || b <= 0)
        throw std::invalid_argument("long division needs a >= 0 and b > 0");
    LongDivision ld;
    ld.dividend = a.get_str();
    ld.divisor = b;
    mpz_class partial = 0;
    for (std::size_t i = 0; i < ld.dividend.size(); ++i) {
        if (i % 256 == 0)
            progress.step(double(i) / double(ld.dividend.size()));
        partial = partial * 10 + (ld.dividend[i] - '0');
        // The last digit is let through even when partial < b, so 3 / 7 still records one step
        // with digit 0.
        if (partial < b && ld.quotient.empty() && i + 1 < ld.dividend.size())
            continue; // the first partial dividend is not reached yet
        LongDivisionStep step;
        // Saved before the division, which overwrites partial with the remainder.
        step.partial = partial;
        mpz_class q;
        // The remainder carried in is below b, so partial < 10·b and q is a single digit. For 1234
        // / 12 the partials 12, 3 and 34 give digits 1, 0 and 2, remainder 10.
        mpz_tdiv_qr(q.get_mpz_t(), partial.get_mpz_t(), partial.get_mpz_t(), b.get_mpz_t());
        step.digit = unsigned(q.get_ui());
        step.product = b * step.digit;
        step.remainder = partial;
        step.lastDigit = i;
        ld.quotient.push_back(char('0' + step.digit));
        ld.steps.add(std::move(step));
    }
    ld.remainder = partial;
    if (ld.quotient.empty())
        ld.quotient.push_back('0');
    return ld;
}

} // namespace numtheory
