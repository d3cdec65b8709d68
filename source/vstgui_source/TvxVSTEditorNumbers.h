#pragma once

// How the editor reads numbers from attribute texts of the GUI description. Integers read as
// atoi reads them (white space, sign, digits up to the first other character, no digits gives 0)
// but saturate to the int range instead of overflowing. A number attribute whose text is empty,
// reads as NaN or infinity, or lies beyond the float range counts as absent.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace VSTGUI
{
namespace tvxtext
{

inline bool isEmpty(const char* pText)
{
    return !pText || !*pText;
}

inline int32_t parseInt(const char* pText)
{
    if (isEmpty(pText))
        return 0;
    const long long v = std::strtoll(pText, nullptr, 10); // saturates at the long long range
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// atof's reading; false (nothing written) for an empty text or one that reads as no finite
// number within the float range. Coordinates and widths kept as double go on to the toolkit's
// float and int arithmetic, so they obey the same range as the values kept as float.
inline bool parseFiniteNumber(const char* pText, double& dValue)
{
    if (isEmpty(pText))
        return false;
    const double v = std::strtod(pText, nullptr);
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
        return false;
    dValue = v;
    return true;
}

// The same for a value kept as float.
inline bool parseFiniteFloat(const char* pText, float& fValue)
{
    double v = 0.0;
    if (!parseFiniteNumber(pText, v))
        return false;
    fValue = static_cast<float>(v);
    return true;
}

// The sum of two ints, clamped to the int range.
inline int32_t saturatingAdd(int32_t a, int32_t b)
{
    const int64_t s = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (s > INT32_MAX)
        return INT32_MAX;
    if (s < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(s);
}

} // namespace tvxtext
} // namespace VSTGUI
