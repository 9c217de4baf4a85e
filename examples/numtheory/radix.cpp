// Conversions between bases by divide and conquer, the reading of typed
// numbers, and base-p to base-q conversion with the fraction's exact period
// (see radix.h).
#include "numtheory/radix.h"

#include "numtheory/modular.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace numtheory::radix {

namespace {

// The largest power B = base^chunk that fits an unsigned long, and the
// squares B^(2^i) as far as a conversion needs them.
struct Powers
{
    explicit Powers(int base) : base(base)
    {
        unsigned long b = static_cast<unsigned long>(base);
        big = b;
        chunk = 1;
        while (big <= ULONG_MAX / b) {
            big *= b;
            ++chunk;
        }
        squares.emplace_back(big);
    }

    // Makes squares[i] available.
    const mpz_class &at(std::size_t i)
    {
        while (squares.size() <= i) {
            mpz_class next;
            mpz_mul(next.get_mpz_t(), squares.back().get_mpz_t(), squares.back().get_mpz_t());
            squares.push_back(std::move(next));
        }
        return squares[i];
    }

    // Digits in B^(2^i).
    std::size_t digitsAt(std::size_t i) const { return std::size_t(chunk) << i; }

    int base;
    unsigned long big;
    int chunk;
    std::vector<mpz_class> squares;
};

// Levels at or below this one are written out by division by B alone.
constexpr std::size_t kLeafLevel = 4;

struct Writer
{
    Powers &powers;
    const Progress &progress;
    std::string &out;
    std::size_t total;
    std::size_t written = 0;

    // Writes x < B^(2^(i+1)); with width > 0, exactly width digits.
    void write(const mpz_class &x, std::size_t i, std::size_t width)
    {
        if (i <= kLeafLevel || mpz_size(x.get_mpz_t()) <= 2 * (std::size_t(1) << kLeafLevel)) {
            leaf(x, width);
            return;
        }
        progress.check();
        mpz_class q, r;
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), powers.at(i).get_mpz_t());
        const std::size_t lowWidth = powers.digitsAt(i);
        if (q == 0) {
            // Only the low half has digits: pad it alone.
            if (width > lowWidth) {
                out.append(width - lowWidth, '0');
                written += width - lowWidth;
            }
            write(r, i - 1, std::min(width, lowWidth));
            return;
        }
        write(q, i - 1, width == 0 ? 0 : width - lowWidth);
        write(r, i - 1, lowWidth);
    }

    void leaf(mpz_class x, std::size_t width)
    {
        std::string digits; // least significant first
        while (x != 0) {
            unsigned long chunk = mpz_tdiv_q_ui(x.get_mpz_t(), x.get_mpz_t(), powers.big);
            for (int j = 0; j < powers.chunk; ++j) {
                digits.push_back(digitChar(int(chunk % unsigned(powers.base))));
                chunk /= unsigned(powers.base);
            }
        }
        if (width == 0) {
            while (digits.size() > 1 && digits.back() == '0')
                digits.pop_back();
            if (digits.empty())
                digits = "0";
        } else {
            digits.resize(width, '0');
        }
        out.append(digits.rbegin(), digits.rend());
        written += digits.size();
        progress.report(double(written) / double(total));
    }
};

struct Reader
{
    Powers &powers;
    const Progress &progress;

    mpz_class read(std::string_view digits)
    {
        std::size_t level = 0;
        while (powers.digitsAt(level + 1) < digits.size())
            ++level;
        if (level <= kLeafLevel)
            return leaf(digits);
        progress.check();
        const std::size_t low = powers.digitsAt(level);
        mpz_class high = read(digits.substr(0, digits.size() - low));
        high *= powers.at(level);
        high += read(digits.substr(digits.size() - low));
        return high;
    }

    mpz_class leaf(std::string_view digits)
    {
        mpz_class x = 0;
        const unsigned long base = static_cast<unsigned long>(powers.base);
        std::size_t pos = 0;
        while (pos < digits.size()) {
            const std::size_t take =
                std::min<std::size_t>(std::size_t(powers.chunk), digits.size() - pos);
            unsigned long chunk = 0, scale = 1;
            for (std::size_t j = 0; j < take; ++j) {
                chunk = chunk * base + unsigned(digitValue(digits[pos + j]));
                scale *= base;
            }
            mpz_mul_ui(x.get_mpz_t(), x.get_mpz_t(), scale);
            mpz_add_ui(x.get_mpz_t(), x.get_mpz_t(), chunk);
            pos += take;
        }
        return x;
    }
};

// Decodes the UTF-8 sequence at text[i]; returns its length in bytes.
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, text.size() - i);
    for (std::size_t j = 1; j < n; ++j)
        if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80)
            return j;
    return n;
}

int smallPrimeFactors(int n, int primes[6])
{
    int count = 0;
    for (int p = 2; p <= n; ++p)
        if (n % p == 0) {
            primes[count++] = p;
            while (n % p == 0)
                n /= p;
        }
    return count;
}

// The order of q modulo r^e, r a prime not dividing q, by lifting the order
// modulo r (for odd r, v_r(q^(o·m) - 1) = v_r(q^o - 1) + v_r(m)).
mpz_class orderModPrimePower(unsigned long q, unsigned long r, unsigned long e)
{
    mpz_class lifted;
    unsigned long o = 1, s = 0;
    if (r == 2) {
        if (e == 1)
            return 1;
        const unsigned long m = (q % 4 == 1) ? q - 1 : q * q - 1;
        o = (q % 4 == 1) ? 1 : 2;
        for (unsigned long t = m; t % 2 == 0; t /= 2)
            ++s;
    } else {
        unsigned long x = q % r;
        while (x != 1) {
            x = x * q % r;
            ++o;
        }
        mpz_class t;
        mpz_ui_pow_ui(t.get_mpz_t(), q, o);
        t -= 1;
        s = mpz_remove(t.get_mpz_t(), t.get_mpz_t(), mpz_class(r).get_mpz_t());
    }
    mpz_ui_pow_ui(lifted.get_mpz_t(), r, e > s ? e - s : 0);
    return lifted * o;
}

// i with base = root^i, or 0 when base is no power of root.
unsigned long powerOf(int base, int root)
{
    unsigned long i = 0;
    for (; base % root == 0; base /= root)
        ++i;
    return base == 1 ? i : 0;
}

// The order of r modulo n from a multiple m of it (r^m ≡ 1 mod n): each prime
// of m divided out while r^(m/f) stays 1. m is small (it is factored by trial
// division); each test is one modular power.
mpz_class orderFromMultiple(unsigned long r, unsigned long m, const mpz_class &n,
                            const Progress &progress)
{
    unsigned long order = m;
    mpz_class power;
    const mpz_class root(r);
    for (unsigned long f = 2, rest = m; rest > 1; ++f) {
        if (f * f > rest)
            f = rest;
        if (rest % f != 0)
            continue;
        while (rest % f == 0)
            rest /= f;
        while (order % f == 0) {
            progress.check();
            mpz_powm_ui(power.get_mpz_t(), root.get_mpz_t(), order / f, n.get_mpz_t());
            if (power != 1)
                break;
            order /= f;
        }
    }
    return order;
}

// Bases 2, 4, 8, 16 and 32 need no arithmetic: each digit is a group of k
// bits of the binary value, so both directions are linear.
int bitsPerDigit(int base)
{
    return (base & (base - 1)) == 0 ? std::countr_zero(unsigned(base)) : 0;
}

std::string bitGroupsToDigits(const mpz_class &x, int k, std::size_t width,
                              const Progress &progress)
{
    const std::size_t bits = x == 0 ? 1 : mpz_sizeinbase(x.get_mpz_t(), 2);
    const std::size_t count = std::max(width, (bits + std::size_t(k) - 1) / std::size_t(k));
    std::string out;
    out.reserve(count);
    for (std::size_t i = count; i-- > 0;) {
        int value = 0;
        for (int j = k - 1; j >= 0; --j)
            value = 2 * value + mpz_tstbit(x.get_mpz_t(), i * std::size_t(k) + std::size_t(j));
        out.push_back(digitChar(value));
        if ((i & 0xFFFF) == 0)
            progress.step(1.0 - double(i) / double(count));
    }
    return out;
}

mpz_class digitsToBitGroups(std::string_view digits, int k, const Progress &progress)
{
    std::vector<std::uint64_t> words((digits.size() * std::size_t(k) + 63) / 64 + 1, 0);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::uint64_t value = std::uint64_t(digitValue(digits[digits.size() - 1 - i]));
        const std::size_t bit = i * std::size_t(k);
        words[bit / 64] |= value << (bit % 64);
        if (bit % 64 + std::size_t(k) > 64)
            words[bit / 64 + 1] |= value >> (64 - bit % 64);
        if ((i & 0xFFFF) == 0)
            progress.step(double(i) / double(digits.size()));
    }
    mpz_class x;
    mpz_import(x.get_mpz_t(), words.size(), -1, sizeof(std::uint64_t), 0, 0, words.data());
    return x;
}
void requireBase(int base)
{
    if (base < kMinBase || base > kMaxBase)
        throw std::invalid_argument("a base must lie in 2…36");
}

void requireDigits(std::string_view digits, int base)
{
    for (char d : digits) {
        const int value = digitValue(d);
        if (value < 0 || value >= base)
            throw std::invalid_argument("a character that is no digit of the base");
    }
}

} // namespace

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

char digitChar(int value)
{
    if (value < 0 || value >= kMaxBase)
        throw std::invalid_argument("a digit value must lie in 0…35");
    return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value];
}

std::string toDigits(const mpz_class &value, int base, std::size_t width, const Progress &progress)
{
    requireBase(base);
    std::string out;
    mpz_class x = abs(value);
    if (value < 0)
        out.push_back('-');
    if (const int k = bitsPerDigit(base))
        return out + bitGroupsToDigits(x, k, width, progress);
    Powers powers(base);
    const std::size_t bits = mpz_sizeinbase(x.get_mpz_t(), 2);
    // The level whose square exceeds x: a square of a b-bit number has at
    // least 2b - 1 bits.
    std::size_t level = 0;
    while (2 * mpz_sizeinbase(powers.at(level).get_mpz_t(), 2) - 1 <= bits)
        ++level;
    const std::size_t total = std::max(width, mpz_sizeinbase(x.get_mpz_t(), base));
    out.reserve(out.size() + total);
    Writer writer{powers, progress, out, total};
    writer.write(x, level, width);
    return out;
}

mpz_class fromDigits(std::string_view digits, int base, const Progress &progress)
{
    requireBase(base);
    requireDigits(digits, base);
    if (const int k = bitsPerDigit(base))
        return digitsToBitGroups(digits, k, progress);
    Powers powers(base);
    Reader reader{powers, progress};
    return reader.read(digits);
}

std::variant<Number, InputError> parse(std::string_view text, int base)
{
    requireBase(base);
    Number number;
    bool signAllowed = true;
    std::size_t position = 0;
    std::size_t digits = 0;
    // The period: its "(" seen at openPosition, and whether its ")" came.
    std::size_t openPosition = 0;
    bool periodClosed = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        const std::string_view character = text.substr(i, length);
        i += length;
        ++position;
        const char c = character[0];
        if (character.size() == 1 && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
            continue;
        if (periodClosed)
            return InputError{InputError::Kind::AfterPeriod, position, std::string(character)};
        if (character.size() == 1 && (c == '(' || c == ')')) {
            const bool open = c == '(';
            if (open == (openPosition != 0) || (open && !number.hasSeparator))
                return InputError{InputError::Kind::MisplacedBracket, position,
                                  std::string(character)};
            if (open) {
                openPosition = position;
            } else if (number.periodDigits.empty()) {
                return InputError{InputError::Kind::EmptyPeriod, openPosition, "("};
            } else {
                periodClosed = true;
            }
            signAllowed = false;
            continue;
        }
        const bool minus = c == '-' || character == "\u2212";
        if (minus || (character.size() == 1 && c == '+')) {
            if (!signAllowed)
                return InputError{InputError::Kind::MisplacedSign, position,
                                  std::string(character)};
            number.negative = minus;
            signAllowed = false;
            continue;
        }
        signAllowed = false;
        if (character.size() == 1 && (c == '.' || c == ',')) {
            if (number.hasSeparator)
                return InputError{InputError::Kind::SecondSeparator, position,
                                  std::string(character)};
            number.hasSeparator = true;
            continue;
        }
        const int value = character.size() == 1 ? digitValue(c) : -1;
        if (value < 0)
            return InputError{InputError::Kind::NotADigit, position, std::string(character)};
        if (value >= base)
            return InputError{InputError::Kind::DigitTooLarge, position, std::string(character),
                              value};
        if (++digits > kMaxInputDigits)
            return InputError{InputError::Kind::TooLong, position, std::string(character)};
        (openPosition != 0     ? number.periodDigits
         : number.hasSeparator ? number.fractionDigits
                               : number.integerDigits)
            .push_back(digitChar(value));
    }
    if (openPosition != 0 && !periodClosed)
        return InputError{InputError::Kind::UnclosedPeriod, openPosition, "("};
    if (digits == 0)
        return InputError{InputError::Kind::Empty, position, {}};
    return number;
}

std::string Conversion::text() const
{
    std::string s;
    const bool zero = integer == 0 && numerator == 0;
    if (negative && !zero)
        s.push_back('-');
    s += integerDigits;
    if (numerator != 0) {
        s.push_back(',');
        s += preperiod;
        if (!period.empty()) {
            s.push_back('(');
            s += period;
            if (periodTruncated)
                s += "…";
            s.push_back(')');
        }
    }
    return s;
}

Conversion convert(const Number &number, int from, int to, const Progress &progress)
{
    requireBase(from);
    requireBase(to);
    requireDigits(number.integerDigits, from);
    requireDigits(number.fractionDigits, from);
    requireDigits(number.periodDigits, from);
    Conversion c;
    c.from = from;
    c.to = to;
    c.negative = number.negative;
    const std::size_t digitCount =
        number.integerDigits.size() + number.fractionDigits.size() + number.periodDigits.size();
    c.traced = digitCount <= kTraceDigits;

    // Horner's scheme: the value of the digits in base p; a period P of l
    // digits adds P / (p^k·(p^l − 1)), so that the fraction is
    // (F_all − F_pre) / (p^k·(p^l − 1)) with F_all the digits with the period.
    c.integer = fromDigits(number.integerDigits, from, progress);
    const std::string fractionDigits = number.fractionDigits + number.periodDigits;
    mpz_class fraction = fromDigits(number.fractionDigits, from, progress);
    mpz_ui_pow_ui(c.fractionScale.get_mpz_t(), static_cast<unsigned long>(from),
                  number.fractionDigits.size());
    mpz_class fractionDenominator = c.fractionScale;
    if (!number.periodDigits.empty()) {
        mpz_class repeat;
        mpz_ui_pow_ui(repeat.get_mpz_t(), static_cast<unsigned long>(from),
                      number.periodDigits.size());
        repeat -= 1;
        fraction = fromDigits(fractionDigits, from, progress) - fraction;
        fractionDenominator *= repeat;
    }
    if (c.traced) {
        mpz_class acc = 0;
        for (char d : number.integerDigits) {
            acc = acc * from + digitValue(d);
            c.integerHorner.push_back({d, digitValue(d), acc});
        }
        acc = 0;
        for (char d : fractionDigits) {
            acc = acc * from + digitValue(d);
            c.fractionHorner.push_back({d, digitValue(d), acc});
        }
    }
    // Only a period of all p − 1 after all p − 1 makes the fraction 1.
    if (fraction == fractionDenominator) {
        c.integer += 1;
        fraction = 0;
    }
    progress.step(0.3);

    // Repeated division for the integer part.
    c.integerDigits = toDigits(c.integer, to, 0, progress);
    if (c.traced) {
        mpz_class n = c.integer;
        do {
            DivisionStep step{n, 0, 0};
            step.remainder = int(mpz_tdiv_q_ui(step.quotient.get_mpz_t(), n.get_mpz_t(),
                                               static_cast<unsigned long>(to)));
            n = step.quotient;
            c.division.push_back(std::move(step));
        } while (n != 0);
    }
    progress.step(0.6);

    // The fraction numerator/denominator, reduced.
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), fraction.get_mpz_t(), fractionDenominator.get_mpz_t());
    c.numerator = fraction / g;
    c.denominator = fractionDenominator / g;
    if (c.numerator == 0) {
        c.denominator = 1;
        return c;
    }

    // μ: the least t with d₁ | q^t, d₁ the part of d made of q's primes;
    // d₂ = d / d₁ holds the primes of p that do not divide q and, after a
    // typed period, those of p^l − 1.
    int primes[6];
    unsigned long preperiod = 0;
    mpz_class rest = c.denominator;
    for (int k = 0, n = smallPrimeFactors(to, primes); k < n; ++k) {
        const unsigned long a =
            mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(primes[k]).get_mpz_t());
        unsigned long b = 0;
        for (int t = to; t % primes[k] == 0; t /= primes[k])
            ++b;
        preperiod = std::max(preperiod, (a + b - 1) / b);
    }
    // λ: the order of q modulo d₂, the lcm of its orders modulo d₂'s prime powers.
    c.periodLength = 0;
    if (rest != 1) {
        c.periodLength = 1;
        for (int k = 0, n = smallPrimeFactors(from, primes); k < n; ++k) {
            const unsigned long e =
                mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(primes[k]).get_mpz_t());
            if (e == 0)
                continue;
            const mpz_class order = orderModPrimePower(static_cast<unsigned long>(to),
                                                       static_cast<unsigned long>(primes[k]), e);
            mpz_lcm(c.periodLength.get_mpz_t(), c.periodLength.get_mpz_t(), order.get_mpz_t());
        }
        // What is left came from a typed period's p^l − 1: primes of any size.
        // When p = r^i and q = r^j, r^(i·l) ≡ 1 gives the order of r, and that
        // of q is ord(r) / gcd(ord(r), j); otherwise rest must be factored.
        if (rest != 1) {
            int root = 2;
            while (root < from && (powerOf(from, root) == 0 || powerOf(to, root) == 0))
                ++root;
            mpz_class order;
            if (root < from || powerOf(to, from) != 0) {
                const unsigned long i = powerOf(from, root), j = powerOf(to, root);
                order = orderFromMultiple(static_cast<unsigned long>(root),
                                          i * number.periodDigits.size(), rest, progress);
                order /= std::gcd(order.get_ui(), j);
            } else {
                order = multiplicativeOrder(mpz_class(to), rest, progress.part(0.6, 0.7));
            }
            if (order == 0)
                throw PeriodUnknown();
            mpz_lcm(c.periodLength.get_mpz_t(), c.periodLength.get_mpz_t(), order.get_mpz_t());
        }
    }
    progress.step(0.7);

    // The digits: floor(numerator·q^total / d), written with total digits.
    std::size_t periodShown = 0;
    if (c.periodLength > static_cast<unsigned long>(kMaxPeriodDigits)) {
        periodShown = kMaxPeriodDigits;
        c.periodTruncated = true;
    } else {
        periodShown = c.periodLength.get_ui();
    }
    const std::size_t total = preperiod + periodShown;
    mpz_class scaled;
    mpz_ui_pow_ui(scaled.get_mpz_t(), static_cast<unsigned long>(to), total);
    scaled *= c.numerator;
    mpz_tdiv_q(scaled.get_mpz_t(), scaled.get_mpz_t(), c.denominator.get_mpz_t());
    const std::string digits = toDigits(scaled, to, total, progress);
    c.preperiod = digits.substr(0, preperiod);
    c.period = digits.substr(preperiod);

    if (c.traced) {
        mpz_class n = c.numerator;
        const std::size_t rows = std::min(total, kTraceRows);
        for (std::size_t i = 0; i < rows; ++i) {
            MultiplicationStep step{n, 0, 0};
            mpz_class product = n * to;
            mpz_class digit;
            mpz_tdiv_qr(digit.get_mpz_t(), step.next.get_mpz_t(), product.get_mpz_t(),
                        c.denominator.get_mpz_t());
            step.digit = int(digit.get_si());
            n = step.next;
            c.multiplication.push_back(std::move(step));
        }
    }
    progress.step(1.0);
    return c;
}

} // namespace numtheory::radix
