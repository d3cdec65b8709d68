#pragma once
// Rounding and limiting shared by the framework's AAX taper delegates.
#include <cmath>
#include <type_traits>

#include "nonblocking.h"
#include "pluginconstants.h"

template <typename T, int32_t RealPrecision>
struct Tavrix_TaperRounding
{
    static_assert(RealPrecision > 0, "a rounding precision above 0");

    // Any double as the value type: integers saturate, NaN gives 0.
    static T ToReal(double v) TVX_NONBLOCKING
    {
        if constexpr (std::is_integral<T>::value)
            return tvxSaturateToInt<T>(v);
        else
            return static_cast<T>(v);
    }

    // floor(v * precision + 0.5) / precision, as the value type.
    static T Round(double v) TVX_NONBLOCKING
    {
        return ToReal(std::floor(v * RealPrecision + 0.5) / RealPrecision);
    }

    // Rounded, then limited to lo..hi. NaN gives lo, so a parameter never holds NaN.
    static T Constrain(T v, T lo, T hi) TVX_NONBLOCKING
    {
        const T r = Round(static_cast<double>(v));
        if constexpr (std::is_floating_point<T>::value)
        {
            if (std::isnan(r))
                return lo;
        }
        if (r > hi)
            return hi;
        if (r < lo)
            return lo;
        return r;
    }
};
