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

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace numtheory {

// Balanced halves shorter than this many limbs are multiplied by schoolbook.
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

// Above this many decimal digits in the longer factor the schoolbook method
// is not run: it would take longer than a student would wait.
inline constexpr std::size_t kSchoolbookMaxDigits = 300000;

// The three methods on the same factors, each timed, and the check that the
// products agree. Short products are repeated until the measurement takes a
// few milliseconds, and each time is the time of one product.
struct MultiplicationRace
{
    mpz_class product; // GMP's product, the reference
    double gmpSeconds = 0;
    double karatsubaSeconds = 0;
    double schoolbookSeconds = 0;
    bool schoolbookRan = false; // false above kSchoolbookMaxDigits
    bool karatsubaAgrees = false;
    bool schoolbookAgrees = false; // meaningful only when schoolbookRan
};

MultiplicationRace raceMultiplication(const mpz_class &a, const mpz_class &b,
                                      const Progress &progress = {});

} // namespace numtheory
