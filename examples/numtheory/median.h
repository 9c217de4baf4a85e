// The median of repeated measurements, as the timed races report them: the
// middle value, or the mean of the two middle ones for an even count.
//
//     numtheory::median({3.0, 1.0, 2.0})        → 2
//     numtheory::median({4.0, 1.0, 2.0, 3.0})   → 2.5
//
// Cost: sorts a copy of the values, O(n log n). No values give 0; nothing
// here fails.
#pragma once

#include <algorithm>
#include <vector>

namespace numtheory {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace numtheory
