#pragma once

// The one float-to-integer conversion of the project.

#include <limits>
#include <type_traits>

#include "nonblocking.h"

// Truncates toward zero and saturates to the range of I; NaN gives 0. Round first
// (floor(v + 0.5)) where rounding is wanted.
template <class I>
inline I tvxSaturateToInt(double v) TVX_NONBLOCKING
{
    static_assert(std::is_integral<I>::value, "integer target");
    if (v != v)
        return 0;
    // Bounds as doubles: the lowest is exact; the highest is rounded up to a power of two, so
    // compare with >=.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::lowest());
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    if (v <= lo)
        return std::numeric_limits<I>::lowest();
    if (v >= hiExclusive)
        return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}
