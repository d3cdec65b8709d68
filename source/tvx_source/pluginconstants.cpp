#include "pluginconstants.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

float calcDisplayVariable(float fMin, float fMax, float fNormalized)
{
    return (fMax - fMin) * fNormalized + fMin;
}

float calcSliderVariable(float fMin, float fMax, float fValue)
{
    // A control with no range (the meters) sits at 0 rather than at NaN.
    if (fMax == fMin)
        return 0.0f;
    return (fValue - fMin) / (fMax - fMin);
}

char* floatToString(float fValue, int nPrecision)
{
    const int nDigits = std::min(nPrecision, 32);
    const double dValue = fValue;
    // Sized for the text it holds; never smaller than the 64 characters callers know of.
    const int nNeeded = std::snprintf(nullptr, 0, "%.*f", nDigits, dValue);
    const size_t nSize = std::max<size_t>(64, static_cast<size_t>(std::max(nNeeded, 0)) + 1);
    char* pText = new char[nSize];
    std::snprintf(pText, nSize, "%.*f", nDigits, dValue);
    return pText;
}

char* intToString(long lValue)
{
    char* pText = new char[33];
    // The value is taken as 32 bits.
    const int32_t nValue =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(lValue)));
    std::snprintf(pText, 33, "%d", nValue);
    return pText;
}

char* addStrings(const char* pA, const char* pB)
{
    if (!pA)
        pA = "";
    if (!pB)
        pB = "";
    const size_t nA = std::strlen(pA);
    const size_t nB = std::strlen(pB);
    char* pText = new char[nA + nB + 1];
    std::memcpy(pText, pA, nA);
    std::memcpy(pText + nA, pB, nB);
    pText[nA + nB] = 0;
    return pText;
}

double bipolarToUnipolar(double x)
{
    return 0.5 * x + 0.5;
}

namespace
{
constexpr double kSqrt2 = 1.41421356;

inline double limit(double v, double lo, double hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}
} // namespace

void RotateVJSPoint45CCW(double& x, double& y)
{
    const double xr = (x - y) / kSqrt2;
    const double yr = (x + y) / kSqrt2;
    x = xr;
    y = yr;
}

void RotateVJSPoint45CW(double& x, double& y)
{
    const double xr = (x + y) / kSqrt2;
    const double yr = (y - x) / kSqrt2;
    x = xr;
    y = yr;
}

void calculateTVXVectorMixValues(double x, double y, double& a, double& b, double& c, double& d,
                                 double& ac, double& bd, bool bDiamondCoords)
{
    // Line mixes: positions along A-C and D-B.
    if (bDiamondCoords)
    {
        ac = (1.0 + x) / 2.0;
        bd = (1.0 + y) / 2.0;
    }
    else
    {
        double u = x;
        double v = y;
        RotateVJSPoint45CCW(u, v);
        u /= kSqrt2;
        v /= kSqrt2;
        ac = (1.0 + u) / 2.0;
        bd = (1.0 + v) / 2.0;
    }

    // Corner mixes on a grid of -1..254 with the centre at 127; the diamond becomes the square.
    if (bDiamondCoords)
    {
        x *= kSqrt2;
        y *= kSqrt2;
        RotateVJSPoint45CW(x, y);
    }
    const double X = limit(x * 127.0, -128.0, 127.0) + 127.0;
    const double Y = limit(y * 127.0, -128.0, 127.0) + 127.0;

    if (X == 127.0 && Y == 127.0)
    {
        a = b = c = d = 0.25;
        return;
    }

    // Percent; the divisor 645 lets the corner reached exceed 100 before the limit.
    b = X * Y / 645.0;
    c = X * (255.0 - Y) / 645.0;
    d = (255.0 - X) * (255.0 - Y) / 645.0;
    a = 100.0 - b - c - d;

    a = limit(a / 100.0, 0.0, 1.0);
    b = limit(b / 100.0, 0.0, 1.0);
    c = limit(c / 100.0, 0.0, 1.0);
    d = limit(d / 100.0, 0.0, 1.0);
}
