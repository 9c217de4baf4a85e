// The school layout of long division ("уголком") as lines of monospace text:
// the dividend and the divisor, each partial dividend with the product taken
// away and a rule under it, the quotient under the divisor. Linear in the
// number of steps times the dividend's length. The dividend must be short
// enough for its steps to be kept whole (see numtheory::LongDivision).
#pragma once

#include "numtheory/division.h"

#include <QString>

QString longDivisionLayout(const numtheory::LongDivision &division);
