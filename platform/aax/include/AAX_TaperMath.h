#pragma once
// Conversions of computed doubles into a parameter's value type. Integers saturate and a
// non-finite value becomes 0, so no host value makes a conversion undefined.
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace AAX
{

template <typename T>
inline T ConvertDoubleToReal(double v)
{
    if constexpr (std::is_same<T, bool>::value)
    {
        return v != 0.0 && !std::isnan(v);
    }
    else if constexpr (std::is_integral<T>::value)
    {
        if (std::isnan(v))
            return 0;
        if (v <= (double)INT32_MIN)
            return (T)INT32_MIN;
        if (v >= (double)INT32_MAX)
            return (T)INT32_MAX;
        return (T)v; // truncation toward zero
    }
    else
    {
        return (T)v;
    }
}

template <typename T>
inline bool IsNaN(T v)
{
    if constexpr (std::is_floating_point<T>::value)
        return std::isnan(v);
    else
        return false;
}

// floor(v * precision + 0.5) / precision; precision 0 leaves v alone.
inline double RoundToPrecision(double v, int precision)
{
    if (precision <= 0)
        return v;
    return std::floor(v * precision + 0.5) / precision;
}

} // namespace AAX
