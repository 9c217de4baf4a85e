// Long multiplication, our own: the schoolbook method and Karatsuba's, on
// 64-bit limbs with 128-bit word products, and the school column layout.
//
// Schoolbook costs n·m word products for factors of n and m limbs.
// Karatsuba splits each factor in halves and makes three half-size products
// out of four, O(n^1.585); below kKaratsubaThreshold limbs it falls back to
// the schoolbook loop, which is faster there. An unbalanced product is cut
// into balanced pieces. Both take a Progress, report their share done and
// stop with numtheory::Cancelled within a few milliseconds of a cancel.
// GMP's mpz_mul is only the reference we check and time against.
#pragma once

#include "numtheory/bignum.h"
#include "numtheory/progress.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace numtheory {

// Balanced factors shorter than this many limbs are multiplied by schoolbook.
inline constexpr std::size_t kKaratsubaThreshold = 32;

// The products of magnitudes on limbs; the result is normalized.
bignum::Limbs multiplySchoolbook(const bignum::Limbs &a, const bignum::Limbs &b,
                                 const Progress &progress = {});
bignum::Limbs multiplyKaratsuba(const bignum::Limbs &a, const bignum::Limbs &b,
                                const Progress &progress = {});

// The same on signed integers (the sign is the product of the signs).
mpz_class multiplySchoolbook(const mpz_class &a, const mpz_class &b, const Progress &progress = {});
mpz_class multiplyKaratsuba(const mpz_class &a, const mpz_class &b, const Progress &progress = {});

// The column multiplication as written at school, in decimal. Digits and
// carries are indexed by their place, 0 being the units.
struct ColumnRow
{
    int digit = 0;          // the digit of the second factor this row multiplies by
    std::size_t shift = 0;  // its place: the row is written shifted left by this much
    std::string partial;    // |a| · digit, in decimal
    std::vector<int> carry; // carry[i]: what was carried into place i of the row
};

struct ColumnLayout
{
    bool negative = false;       // the product's sign
    std::string a, b;            // |a| and |b| in decimal
    std::vector<ColumnRow> rows; // one per digit of |b|, units first
    std::vector<int> sumCarry;   // sumCarry[i]: carried into column i of the addition
    std::string product;         // |a · b| in decimal
};

// Factors with more digits than this are not written out in columns.
inline constexpr std::size_t kColumnLayoutMaxDigits = 30;

// The layout, or nothing when a factor has more than kColumnLayoutMaxDigits
// digits. Linear in the size of the layout.
std::optional<ColumnLayout> columnLayout(const mpz_class &a, const mpz_class &b);

// The schoolbook method costs n·m word products for factors of n and m
// limbs; above this many it is not run in the race, which times it at least
// kMinRepeats times. On the development machine (bench_multiply, and a race
// of two 31 622-limb factors) the loop makes about 6·10⁸ word products a
// second, so at the limit one product takes 1.6 s and the whole race 5.3 s;
// a computer twice as slow still finishes a race within some 11 s.
inline constexpr double kSchoolbookMaxWordProducts = 1e9;

// The race repeats each measurement kMinRepeats times, and up to kMaxRepeats
// while the method has taken less than kRepeatSeconds in all.
inline constexpr unsigned kMinRepeats = 3;
inline constexpr unsigned kMaxRepeats = 5;
inline constexpr double kRepeatSeconds = 0.2;

// The seconds one product took: the median and the extremes over the
// repeated measurements. Two methods differ measurably only when their
// spreads [fastest, slowest] do not overlap.
struct Timing
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
    unsigned repeats = 0;

    bool measurablyFasterThan(const Timing &other) const { return slowest < other.fastest; }
};

// The base-case word products Karatsuba makes for factors of na and nb
// limbs: its cost, the growth law n^1.585 with the real split sizes.
double karatsubaBaseProducts(std::size_t na, std::size_t nb);

// The three methods on the same factors, each timed, and the check that the
// products agree. A short product is repeated until one measurement takes a
// few milliseconds, and each time is the time of one product.
struct MultiplicationRace
{
    mpz_class product; // GMP's product, the reference
    Timing gmp, karatsuba, schoolbook;
    std::size_t aWords = 0, bWords = 0; // the factors' lengths in 64-bit limbs
    bool schoolbookRan = false; // false above kSchoolbookMaxWordProducts
    bool karatsubaAgrees = false;
    bool schoolbookAgrees = false; // meaningful only when schoolbookRan

    double wordProducts() const { return double(aWords) * double(bWords); }
    // Karatsuba splits only factors of kKaratsubaThreshold limbs and more;
    // on shorter ones it runs the schoolbook loop itself.
    bool karatsubaSplits() const { return std::min(aWords, bWords) >= kKaratsubaThreshold; }
};

MultiplicationRace raceMultiplication(const mpz_class &a, const mpz_class &b,
                                      const Progress &progress = {});

} // namespace numtheory
