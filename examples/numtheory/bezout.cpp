// The extended Euclidean algorithm, row by row.
//
// Only the rows the trace keeps are built: a row holds three numbers as long
// as the operands, so copying every one of them would cost far more than the
// divisions. The rows of the head are copied as they come; of the others only
// the quotient is kept (the last few of them), and the last rows are rebuilt
// backwards from the final state, row(j − 2) = q_j·row(j − 1) + row(j).
#include "numtheory/bezout.h"

#include <algorithm>
#include <vector>

namespace numtheory {

namespace {

// r = a·x + b·y, in the order the table shows the numbers.
struct State
{
    mpz_class r, x, y;
};

// from −= q·by with q = ⌊from.r / by.r⌋ (by.r > 0). A quotient of 1, the
// commonest (about two in five), costs three subtractions and no division;
// a quotient of 0 (only in the first step, for |a| < |b|) changes nothing.
void quotientStep(mpz_class &q, State &from, const State &by)
{
    if (mpz_cmp(from.r.get_mpz_t(), by.r.get_mpz_t()) < 0) {
        q = 0;
        return;
    }
    mpz_sub(from.r.get_mpz_t(), from.r.get_mpz_t(), by.r.get_mpz_t());
    if (mpz_cmp(from.r.get_mpz_t(), by.r.get_mpz_t()) < 0) {
        q = 1;
        mpz_sub(from.x.get_mpz_t(), from.x.get_mpz_t(), by.x.get_mpz_t());
        mpz_sub(from.y.get_mpz_t(), from.y.get_mpz_t(), by.y.get_mpz_t());
        return;
    }
    mpz_tdiv_qr(q.get_mpz_t(), from.r.get_mpz_t(), from.r.get_mpz_t(), by.r.get_mpz_t());
    mpz_add_ui(q.get_mpz_t(), q.get_mpz_t(), 1);
    mpz_submul(from.x.get_mpz_t(), q.get_mpz_t(), by.x.get_mpz_t());
    mpz_submul(from.y.get_mpz_t(), q.get_mpz_t(), by.y.get_mpz_t());
}

} // namespace

Bezout extendedEuclid(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    Bezout result;
    result.a = a;
    result.b = b;
    Steps<BezoutRow> &rows = result.rows;
    const std::size_t tailCap = rows.tailCapacity();

    // Rows beyond the head: their count, and the last tailCap quotients.
    std::size_t beyond = 0;
    std::vector<mpz_class> quotients(tailCap);
    mpz_class q;
    std::size_t index = 0;
    auto keep = [&](const mpz_class &r, const mpz_class &x, const mpz_class &y) {
        if (rows.headOpen()) {
            rows.add({index, q, r, x, y});
        } else {
            if (tailCap > 0)
                quotients[beyond % tailCap].swap(q);
            ++beyond;
        }
        ++index;
    };

    State previous{abs(a), a < 0 ? -1 : 1, 0};
    State current{abs(b), 0, b < 0 ? -1 : 1};
    q = 0;
    keep(previous.r, previous.x, previous.y);
    q = 0;
    keep(current.r, current.x, current.y);

    const double startBits = double(mpz_sizeinbase(current.r.get_mpz_t(), 2));
    while (current.r != 0) {
        if (index % 64 == 0)
            progress.step(1.0 - double(mpz_sizeinbase(current.r.get_mpz_t(), 2)) / startBits);
        // row(i) = row(i − 2) − q·row(i − 1), q = ⌊r(i − 2) / r(i − 1)⌋, in
        // place of row(i − 2): one pass over each number.
        quotientStep(q, previous, current);
        std::swap(previous, current);
        keep(current.r, current.x, current.y);
    }

    // previous is the last nonzero remainder: the gcd, a·x + b·y = gcd.
    result.gcd = previous.r;
    result.x = result.gcd == 0 ? mpz_class(0) : previous.x;
    result.y = result.gcd == 0 ? mpz_class(0) : previous.y;

    // The last rows, from the final two states backwards.
    const std::size_t last = std::min(beyond, tailCap);
    rows.skip(beyond - last);
    std::vector<BezoutRow> tail;
    tail.reserve(last);
    const std::size_t lastIndex = index - 1;
    for (std::size_t k = 0; k < last; ++k) {
        const std::size_t i = lastIndex - k;
        mpz_class &quotient = quotients[(beyond - 1 - k) % tailCap];
        tail.push_back({i, quotient, current.r, current.x, current.y});
        if (k + 1 < last) {
            // row(i − 2) = q_i·row(i − 1) + row(i).
            mpz_addmul(current.r.get_mpz_t(), quotient.get_mpz_t(), previous.r.get_mpz_t());
            mpz_addmul(current.x.get_mpz_t(), quotient.get_mpz_t(), previous.x.get_mpz_t());
            mpz_addmul(current.y.get_mpz_t(), quotient.get_mpz_t(), previous.y.get_mpz_t());
            std::swap(previous, current);
        }
    }
    for (std::size_t k = tail.size(); k-- > 0;)
        rows.add(std::move(tail[k]));
    return result;
}

} // namespace numtheory
