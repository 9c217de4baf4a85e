/*
 * Maps each GCD algorithm to a fixed label and line colour, so that tables, legend and chart agree
 * on both.
 */
#include "gcdmethods.h"

using numtheory::GcdMethod;

QString gcdMethodName(GcdMethod method)
{
    // There is no default case, so a compiler can warn when a new enumerator is not handled. Gmp
    // leaves the switch and takes the return below, which also serves as the fallback value.
    switch (method) {
    case GcdMethod::Euclid:
        return QStringLiteral("Евклид, деление");
    case GcdMethod::Subtraction:
        return QStringLiteral("Евклид, вычитание");
    case GcdMethod::Binary:
        return QStringLiteral("Бинарный (Стейн)");
    case GcdMethod::Lehmer:
        return QStringLiteral("Лемер");
    case GcdMethod::Gmp:
        break;
    }
    return QStringLiteral("GMP, mpz_gcd");
}

QColor gcdMethodColor(GcdMethod method)
{
    // Built like the name lookup: Gmp, and a value outside the enumeration, gets the dark grey
    // after the switch.
    switch (method) {
    case GcdMethod::Euclid:
        return QColor(0x1f, 0x77, 0xb4);
    case GcdMethod::Subtraction:
        return QColor(0xd6, 0x27, 0x28);
    case GcdMethod::Binary:
        return QColor(0x2c, 0xa0, 0x2c);
    case GcdMethod::Lehmer:
        return QColor(0x94, 0x67, 0xbd);
    case GcdMethod::Gmp:
        break;
    }
    return QColor(0x44, 0x44, 0x44);
}
