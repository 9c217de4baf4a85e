// Schoolbook and Karatsuba multiplication on limbs, the column layout and
// the timed comparison with GMP.
#include "numtheory/multiply.h"

#include "numtheory/median.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace numtheory {

using bignum::DoubleLimb;
using bignum::Limb;
using bignum::Limbs;

namespace {

// r[0..n) = a[0..n) · b; returns the limb carried out.
Limb mulLimb(Limb *r, const Limb *a, std::size_t n, Limb b)
{
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The sum cannot overflow: (2^64 − 1)² + (2^64 − 1) is below 2^128.
        const DoubleLimb t = DoubleLimb(a[i]) * b + carry;
        r[i] = Limb(t);
        carry = Limb(t >> 64);
    }
    return carry;
}

// r[0..n) += a[0..n) · b; returns the limb carried out.
Limb addMulLimb(Limb *r, const Limb *a, std::size_t n, Limb b)
{
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Even with both additions the largest value is (2^64 − 1)² + 2·(2^64 − 1) = 2^128 − 1,
        // which just fits.
        const DoubleLimb t = DoubleLimb(a[i]) * b + r[i] + carry;
        r[i] = Limb(t);
        carry = Limb(t >> 64);
    }
    return carry;
}

// r[0..nr) += b[0..nb), nb <= nr; returns the carry out of r.
Limb addInto(Limb *r, std::size_t nr, const Limb *b, std::size_t nb)
{
    Limb carry = 0;
    std::size_t i = 0;
    for (; i < nb; ++i) {
        const DoubleLimb t = DoubleLimb(r[i]) + b[i] + carry;
        r[i] = Limb(t);
        carry = Limb(t >> 64);
    }
    // Past the end of b only the carry is left. A limb that wraps to 0 passes it on; the first one
    // that does not ends the loop, so a long r costs nothing extra.
    for (; carry && i < nr; ++i)
        carry = (++r[i] == 0);
    return carry;
}

// r[0..m) = |x[0..m) − y[0..h)|, h <= m; true when x < y.
bool absDifference(Limb *r, const Limb *x, std::size_t m, const Limb *y, std::size_t h)
{
    // Compare x with y zero-extended to m limbs.
    bool less = false;
    // The highest limb that differs decides; equal numbers leave less false and give a zero
    // difference.
    std::size_t i = m;
    while (i-- > 0) {
        const Limb yi = i < h ? y[i] : 0;
        if (x[i] != yi) {
            less = x[i] < yi;
            break;
        }
    }
    // The smaller number is subtracted from the larger, so no borrow leaves the top limb. When y
    // is larger, it is padded with zeros to m limbs first, since x is subtracted over its full
    // length.
    if (!less) {
        std::copy(x, x + m, r);
        bignum::subtractFrom(r, m, y, h);
    } else {
        std::copy(y, y + h, r);
        std::fill(r + h, r + m, 0);
        bignum::subtractFrom(r, m, x, m);
    }
    return less;
}

// r[0..na+nb) = a · b by rows, na, nb >= 1.
void basecase(Limb *r, const Limb *a, std::size_t na, const Limb *b, std::size_t nb)
{
    // The first row stores instead of adding, so r need not be cleared. Each later row adds into
    // limbs already written and stores its carry in r[na + j], which no earlier row has touched:
    // for na = 3, row 0 fills r[0..3], and row 1 adds into r[1..3] and sets r[4].
    r[na] = mulLimb(r, a, na, b[0]);
    for (std::size_t j = 1; j < nb; ++j)
        r[na + j] = addMulLimb(r + j, a, na, b[j]);
}

// Progress of a multiplication counted in word products of the base case.
class Work
{
public:
    // The total is at least 1 so that the fraction in add() never divides by zero. Only a
    // reference to progress is kept, so it must outlive this object.
    Work(const Progress &progress, double total)
        : m_progress(progress), m_total(std::max(total, 1.0))
    {
    }

    void add(double products)
    {
        m_done += products;
        // Reports are spaced at least 1/500 of the total apart, while the check for a cancel below
        // runs on every call.
        if (m_done >= m_nextReport) {
            m_nextReport = m_done + m_total / 500;
            m_progress.report(m_done / m_total);
        }
        m_progress.check();
    }

private:
    const Progress &m_progress;
    double m_total;
    double m_done = 0;
    double m_nextReport = 0;
};

// Scratch limbs karatsubaBalanced needs for n-limb halves.
std::size_t karatsubaScratch(std::size_t n)
{
    if (n < kKaratsubaThreshold)
        return 0;
    const std::size_t m = (n + 1) / 2;
    // 4m limbs hold the two differences (m each) and their product (2m). The rest is shared by the
    // recursive calls and, after them, the middle term of 2m + 1 limbs, hence the maximum. The
    // shorter half h ≤ m fits in the room for m. The recursion needs a threshold of at least 2, as
    // n = 1 would give m = 1 again.
    return 4 * m + std::max(2 * m + 1, karatsubaScratch(m));
}

// r[0..2n) = a[0..n) · b[0..n).
void karatsubaBalanced(Limb *r, const Limb *a, const Limb *b, std::size_t n, Limb *scratch,
                       Work &work)
{
    if (n < kKaratsubaThreshold) {
        basecase(r, a, n, b, n);
        work.add(double(n) * double(n));
        return;
    }
    // a = a1·W^m + a0, b = b1·W^m + b0, and
    // a·b = z2·W^2m + (z0 + z2 − (a0 − a1)(b0 − b1))·W^m + z0.
    const std::size_t m = (n + 1) / 2, h = n - m;
    // The differences and p must survive the recursion, so the calls get only the scratch from
    // next on.
    Limb *da = scratch, *db = scratch + m, *p = scratch + 2 * m, *next = scratch + 4 * m;
    const bool negativeA = absDifference(da, a, m, a + m, h);
    const bool negativeB = absDifference(db, b, m, b + m, h);
    // z0 takes r[0..2m) and z2 takes r[2m..2n), which together fill r, so nothing has to be
    // cleared. In decimal digits, 27·34 has z0 = 7·4 = 28, z2 = 2·3 = 6 and p = 5·1 = 5; the
    // middle is 28 + 6 − 5 = 29, and 600 + 290 + 28 = 918.
    karatsubaBalanced(r, a, b, m, next, work);                 // z0
    karatsubaBalanced(r + 2 * m, a + m, b + m, h, next, work); // z2
    karatsubaBalanced(p, da, db, m, next, work);               // |a0 − a1|·|b0 − b1|

    Limb *middle = next; // 2m + 1 limbs, free again after the recursion
    // z0 + z2 is built in a copy because the middle term is added over parts of both in r. The
    // extra top limb takes the carry of that sum.
    std::copy(r, r + 2 * m, middle);
    middle[2 * m] = 0;
    addInto(middle, 2 * m + 1, r + 2 * m, 2 * h);
    // Equal signs make (a0 − a1)(b0 − b1) positive, so p is subtracted; unequal signs make it
    // negative, so p is added. A zero difference gives p = 0, and either branch is right.
    if (negativeA == negativeB)
        bignum::subtractFrom(middle, 2 * m + 1, p, 2 * m);
    else
        addInto(middle, 2 * m + 1, p, 2 * m);
    // For small n, 2m + 1 can exceed the 2n − m limbs of r above position m: for n = 3 it is 5
    // against 4. The middle term itself always fits, as it is part of the product, so dropping its
    // zero top limbs keeps addInto's condition nb <= nr.
    std::size_t used = 2 * m + 1;
    while (used > 0 && middle[used - 1] == 0)
        --used;
    addInto(r + m, 2 * n - m, middle, used);
}

// The base-case products karatsubaUnbalanced will do, to scale its progress.
double karatsubaCostBalanced(std::size_t n, std::map<std::size_t, double> &memo)
{
    if (n < kKaratsubaThreshold)
        return double(n) * double(n);
    // Each level has at most two different sizes, m and n − m, so the memo spares the threefold
    // branching of the real recursion.
    if (auto it = memo.find(n); it != memo.end())
        return it->second;
    const std::size_t m = (n + 1) / 2;
    const double cost = 2 * karatsubaCostBalanced(m, memo) + karatsubaCostBalanced(n - m, memo);
    memo.emplace(n, cost);
    return cost;
}

double karatsubaCost(std::size_t na, std::size_t nb, std::map<std::size_t, double> &memo)
{
    if (na < nb)
        std::swap(na, nb);
    if (nb == 0)
        return 0;
    if (nb < kKaratsubaThreshold)
        return double(na) * double(nb);
    // This follows the cuts of karatsubaUnbalanced: 100 by 40 limbs, when 40 is not below the
    // threshold, counts two balanced products of 40 and then 40 by 20.
    const std::size_t pieces = na / nb, rest = na % nb;
    return double(pieces) * karatsubaCostBalanced(nb, memo) + karatsubaCost(nb, rest, memo);
}

// r[0..na+nb) = a · b for na >= nb >= 1.
void karatsubaUnbalanced(Limb *r, const Limb *a, std::size_t na, const Limb *b, std::size_t nb,
                         Work &work)
{
    if (nb < kKaratsubaThreshold) {
        basecase(r, a, na, b, nb);
        work.add(double(na) * double(nb));
        return;
    }
    // One scratch area serves all the balanced products here, since they run one after another and
    // have the same size nb.
    Limbs scratch(karatsubaScratch(nb));
    if (na == nb) {
        karatsubaBalanced(r, a, b, nb, scratch.data(), work);
        return;
    }
    // a is cut into pieces of nb limbs, each multiplied by b and added in.
    std::fill(r, r + na + nb, 0);
    Limbs piece(2 * nb);
    std::size_t offset = 0;
    for (; offset + nb <= na; offset += nb) {
        karatsubaBalanced(piece.data(), a + offset, b, nb, scratch.data(), work);
        // The upper half of one piece's product overlaps the lower half of the next, so they are
        // added, with the whole rest of r open to the carry.
        addInto(r + offset, na + nb - offset, piece.data(), 2 * nb);
    }
    if (const std::size_t rest = na - offset; rest > 0) {
        // The rest is shorter than b, so the operands change places to keep na >= nb. The product
        // has nb + rest < 2·nb limbs and fits in piece; the call makes its own scratch.
        karatsubaUnbalanced(piece.data(), b, nb, a + offset, rest, work);
        addInto(r + offset, na + nb - offset, piece.data(), nb + rest);
    }
}

Limbs schoolbookLimbs(const Limbs &a, const Limbs &b, const Progress &progress)
{
    if (a.empty() || b.empty())
        return {};
    const Limbs &longer = a.size() >= b.size() ? a : b;
    const Limbs &shorter = a.size() >= b.size() ? b : a;
    const std::size_t na = longer.size(), nb = shorter.size();
    Limbs r(na + nb);
    Work work(progress, double(na) * double(nb));
    // Row by row, r += longer · shorter[j] · W^j, with a look at the Progress
    // after about 2^16 word products.
    const std::size_t rows = std::clamp<std::size_t>((std::size_t(1) << 16) / na, 1, nb);
    r[na] = mulLimb(r.data(), longer.data(), na, shorter[0]);
    for (std::size_t j = 1; j < nb; ++j) {
        r[na + j] = addMulLimb(r.data() + j, longer.data(), na, shorter[j]);
        if (j % rows == 0)
            work.add(double(na) * double(rows));
    }
    work.add(double(na) * double(nb % rows));
    // A product of na and nb limbs may need one limb less than na + nb, which leaves a zero on
    // top.
    bignum::normalize(r);
    return r;
}

Limbs karatsubaLimbs(const Limbs &a, const Limbs &b, const Progress &progress)
{
    if (a.empty() || b.empty())
        return {};
    const Limbs &longer = a.size() >= b.size() ? a : b;
    const Limbs &shorter = a.size() >= b.size() ? b : a;
    std::map<std::size_t, double> memo;
    // The total is computed with the same cuts as the multiplication, so that the fraction done
    // follows the real work.
    Work work(progress, karatsubaCost(longer.size(), shorter.size(), memo));
    Limbs r(longer.size() + shorter.size());
    karatsubaUnbalanced(r.data(), longer.data(), longer.size(), shorter.data(), shorter.size(),
                        work);
    bignum::normalize(r);
    return r;
}

mpz_class withSign(const Limbs &magnitude, bool negative)
{
    mpz_class x = bignum::toMpz(magnitude);
    return negative ? mpz_class(-x) : x;
}

bool productNegative(const mpz_class &a, const mpz_class &b)
{
    // A zero factor makes the product of the signs 0, so zero is never marked negative.
    return sgn(a) * sgn(b) < 0;
}

} // namespace

Limbs multiplySchoolbook(const Limbs &a, const Limbs &b, const Progress &progress)
{
    return schoolbookLimbs(a, b, progress);
}

Limbs multiplyKaratsuba(const Limbs &a, const Limbs &b, const Progress &progress)
{
    return karatsubaLimbs(a, b, progress);
}

mpz_class multiplySchoolbook(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    return withSign(multiplySchoolbook(bignum::fromMpz(a), bignum::fromMpz(b), progress),
                    productNegative(a, b));
}

mpz_class multiplyKaratsuba(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    return withSign(multiplyKaratsuba(bignum::fromMpz(a), bignum::fromMpz(b), progress),
                    productNegative(a, b));
}

std::optional<ColumnLayout> columnLayout(const mpz_class &a, const mpz_class &b)
{
    if (decimalDigits(a) > kColumnLayoutMaxDigits || decimalDigits(b) > kColumnLayoutMaxDigits)
        return std::nullopt;
    ColumnLayout layout;
    layout.negative = productNegative(a, b);
    // The absolute value keeps a minus sign out of the text, which digitsOf would turn into a
    // digit.
    layout.a = mpz_class(abs(a)).get_str();
    layout.b = mpz_class(abs(b)).get_str();

    // Digits units first.
    auto digitsOf = [](const std::string &s) {
        std::vector<int> d;
        for (auto it = s.rbegin(); it != s.rend(); ++it)
            d.push_back(*it - '0');
        return d;
    };
    auto toText = [](std::vector<int> d) {
        // The last digit stays even when it is 0, so that zero reads "0" and not an empty string.
        while (d.size() > 1 && d.back() == 0)
            d.pop_back();
        std::string s;
        for (auto it = d.rbegin(); it != d.rend(); ++it)
            s += char('0' + *it);
        return s;
    };
    const std::vector<int> da = digitsOf(layout.a), db = digitsOf(layout.b);

    std::vector<int> columns(da.size() + db.size() + 1, 0);
    for (std::size_t j = 0; j < db.size(); ++j) {
        ColumnRow row;
        row.digit = db[j];
        row.shift = j;
        row.carry.assign(da.size() + 1, 0);
        std::vector<int> partial(da.size() + 1, 0);
        int carry = 0;
        for (std::size_t i = 0; i < da.size(); ++i) {
            // carry[i] is the carry that comes into digit i. For 47·6: 7·6 = 42 writes 2 and
            // carries 4, then 4·6 + 4 = 28 writes 8 and carries 2, which becomes the leading digit
            // of 282. A carry here is at most 8, from 9·9 + 8 = 89.
            row.carry[i] = carry;
            const int t = da[i] * row.digit + carry;
            partial[i] = t % 10;
            carry = t / 10;
        }
        row.carry[da.size()] = carry;
        partial[da.size()] = carry;
        // The offset j applies the row's shift; the text of the row is stored without the zeros it
        // stands for.
        for (std::size_t i = 0; i < partial.size(); ++i)
            columns[i + j] += partial[i];
        row.partial = toText(partial);
        layout.rows.push_back(std::move(row));
    }

    layout.sumCarry.assign(columns.size(), 0);
    std::vector<int> product(columns.size(), 0);
    int carry = 0;
    // Column sums may exceed 9 and are only now carried over. For 99·99 both rows are 891, the
    // columns are 1, 10, 17, 8 from the units, the carries into them 0, 0, 1, 1, and the result is
    // 9801.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        layout.sumCarry[i] = carry;
        const int t = columns[i] + carry;
        product[i] = t % 10;
        carry = t / 10;
    }
    layout.product = toText(product);
    return layout;
}

double karatsubaBaseProducts(std::size_t na, std::size_t nb)
{
    std::map<std::size_t, double> memo;
    return karatsubaCost(na, nb, memo);
}

MultiplicationRace raceMultiplication(const mpz_class &a, const mpz_class &b,
                                      const Progress &progress)
{
    using Clock = std::chrono::steady_clock;
    // One measurement: a short product repeated until a few milliseconds
    // have passed, the time of one run.
    auto once = [&](auto &&run) {
        constexpr auto enough = std::chrono::milliseconds(5);
        std::size_t runs = 0;
        const auto start = Clock::now();
        auto elapsed = Clock::duration::zero();
        // The product runs at least once, however slow it is; the cap on runs ends the loop even
        // if the clock hardly advances.
        do {
            run();
            ++runs;
            elapsed = Clock::now() - start;
            progress.check();
        } while (elapsed < enough && runs < 100000);
        return std::chrono::duration<double>(elapsed).count() / double(runs);
    };
    // Repeated measurements; run(part) gets the share of the progress bar of
    // the measurement under way, from..to split over kMinRepeats.
    auto timed = [&](double from, double to, auto &&run) {
        std::vector<double> seconds;
        double spent = 0;
        while (seconds.size() < kMinRepeats ||
               (seconds.size() < kMaxRepeats && spent < kRepeatSeconds)) {
            // Measurements past kMinRepeats stay in the last share, so the bar never runs beyond
            // the end given to this method.
            const double i = double(std::min<std::size_t>(seconds.size(), kMinRepeats - 1));
            const Progress part = progress.part(from + (to - from) * i / kMinRepeats,
                                                from + (to - from) * (i + 1) / kMinRepeats);
            const auto start = Clock::now();
            seconds.push_back(once([&] { run(part); }));
            // This counts the whole of once(), all its short runs included, and so limits the time
            // really spent.
            spent += std::chrono::duration<double>(Clock::now() - start).count();
        }
        Timing t;
        t.median = median(seconds);
        const auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
        t.fastest = *fastest;
        t.slowest = *slowest;
        t.repeats = unsigned(seconds.size());
        return t;
    };

    const Limbs la = bignum::fromMpz(a), lb = bignum::fromMpz(b);
    const bool schoolbook = double(la.size()) * double(lb.size()) <= kSchoolbookMaxWordProducts;
    const bool negative = productNegative(a, b);

    // Shares of the progress bar, by the expected cost of each method.
    std::map<std::size_t, double> memo;
    // Each cost counts word products: 3000 for Karatsuba and 9000 for schoolbook give Karatsuba
    // the first quarter of the bar. Without schoolbook it gets all of it, and the lower bound of 1
    // avoids 0/0 when a factor is zero.
    const double kCost = karatsubaCost(la.size(), lb.size(), memo);
    const double sCost = schoolbook ? double(la.size()) * double(lb.size()) : 0;
    const double kShare = std::max(kCost, 1.0) / (std::max(kCost, 1.0) + sCost);

    MultiplicationRace race;
    race.aWords = la.size();
    race.bWords = lb.size();
    progress.report(0);
    // GMP runs first because its product is the reference for both checks below; its share of the
    // bar is empty.
    race.gmp = timed(0, 0, [&](const Progress &) {
        mpz_mul(race.product.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    });

    Limbs product;
    race.karatsuba =
        timed(0, kShare, [&](const Progress &part) { product = karatsubaLimbs(la, lb, part); });
    // The limb products carry no sign, so it is put back before the comparison, outside the timed
    // part.
    race.karatsubaAgrees = withSign(product, negative) == race.product;

    if (schoolbook) {
        race.schoolbookRan = true;
        race.schoolbook =
            timed(kShare, 1, [&](const Progress &part) { product = schoolbookLimbs(la, lb, part); });
        race.schoolbookAgrees = withSign(product, negative) == race.product;
    }
    progress.report(1);
    return race;
}

} // namespace numtheory
