#pragma once

// The effect's distortion of one sample, with c1 = d1 / 5 and c2 = d2 / 5:
//     y = wet * (c1 x^3 + c2 x^2) + dry * x,   out = y / (|y| + 1)
// The defining form takes the powers from the double pow of the widened sample, sums and
// multiplies in double, forms dry * x in float and narrows y to float before the soft limit.
// A non-finite sample gives 0; a y beyond the float range gives +-1 (the limit).
//
// nembrilDistort gives the defining form's float for every input and every coefficient, but
// calls pow only for the rare samples where the result might depend on pow's last bit:
//  - dx * dx is exact for a widened float, so it is pow(dx, 2.0);
//  - (dx * dx) * dx is the correctly rounded cube c, and the library's pow(dx, 3.0) is c or one
//    of its two neighbouring doubles (it differs for about 0.24% of inputs);
//  - with finite coefficients every step after the cube is one rounded operation with a
//    constant operand (times c1, plus c2 x^2, times wet, plus dry x, to float), and none reaches
//    inf or NaN in double (|c1 c| < 2^512). Each is monotonic in the cube, also in the order
//    that puts -0 below +0 (a zero result keeps the sign the operands give it), so the narrowed
//    y for pow's cube lies between those for c's two neighbours. Where those two have the same
//    bits, so has the defining form; elsewhere it is computed as defined.
// A zero cube is exact (pow(+-0, 3) is +-0); non-finite coefficients take the defining form.
// The premises about pow, and the equality for a table of coefficients, are checked over all
// float inputs by the nembril_distortion_verify program. Both forms assume the default
// round-to-nearest; flushing denormals (FTZ, DAZ) changes both alike.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "nonblocking.h"

namespace nembril_detail
{
// y narrowed to float, for a given cube and square of the sample and dry * x already in float.
inline float narrowedY(double dCube, double dSquare, float fDryX, float fCoeff1, float fCoeff2,
                       float fWet) TVX_NONBLOCKING
{
    const double y = static_cast<double>(fWet) * (static_cast<double>(fCoeff1) * dCube +
                                                  static_cast<double>(fCoeff2) * dSquare) +
                     static_cast<double>(fDryX);
    return static_cast<float>(y);
}

// The soft limit of the narrowed y.
inline float softLimit(float fy) TVX_NONBLOCKING
{
    if (!std::isfinite(fy)) // beyond the float range; NaN only from non-finite controls
        return std::isnan(fy) ? 0.0f : (fy > 0.0f ? 1.0f : -1.0f);
    return fy / (std::fabs(fy) + 1.0f);
}

inline uint32_t floatBits(float f) TVX_NONBLOCKING
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The next double towards zero (iStep -1) or away from it (+1); d finite and not zero.
inline double stepInMagnitude(double d, int64_t iStep) TVX_NONBLOCKING
{
    int64_t i;
    std::memcpy(&i, &d, sizeof i);
    i += iStep;
    std::memcpy(&d, &i, sizeof d);
    return d;
}
} // namespace nembril_detail

// The defining form with the two powers handed in (the verification program computes them
// once for many coefficient sets).
inline float nembrilDistortWithPowers(float x, double dCube, double dSquare, float fCoeff1,
                                      float fCoeff2, float fWet, float fDry) TVX_NONBLOCKING
{
    if (!std::isfinite(x))
        return 0.0f;
    return nembril_detail::softLimit(
        nembril_detail::narrowedY(dCube, dSquare, fDry * x, fCoeff1, fCoeff2, fWet));
}

// The defining form: the powers by the double pow of the widened sample.
inline float nembrilDistortByPow(float x, float fCoeff1, float fCoeff2, float fWet,
                                 float fDry) TVX_NONBLOCKING
{
    const double dx = x;
    return nembrilDistortWithPowers(x, std::pow(dx, 3.0), std::pow(dx, 2.0), fCoeff1, fCoeff2, fWet,
                                    fDry);
}

namespace nembril_detail
{
// The rare cases, kept out of line so that the common path inlines into the frame loops.
[[gnu::noinline]] inline float distortByPowOutOfLine(float x, float fCoeff1, float fCoeff2,
                                                     float fWet, float fDry) TVX_NONBLOCKING
{
    return nembrilDistortByPow(x, fCoeff1, fCoeff2, fWet, fDry);
}
} // namespace nembril_detail

// Whether all four are finite, which nembrilDistortFinite needs; a frame loop asks once.
inline bool nembrilCoefficientsFinite(float fCoeff1, float fCoeff2, float fWet,
                                      float fDry) TVX_NONBLOCKING
{
    // 0 for finite values, NaN otherwise.
    return (fCoeff1 - fCoeff1) + (fCoeff2 - fCoeff2) + (fWet - fWet) + (fDry - fDry) == 0.0f;
}

// nembrilDistort for finite coefficients.
inline float nembrilDistortFinite(float x, float fCoeff1, float fCoeff2, float fWet,
                                  float fDry) TVX_NONBLOCKING
{
    using namespace nembril_detail;
    if (!std::isfinite(x))
        return 0.0f;
    const double dx = x;
    const double dSquare = dx * dx;
    const double dCube = dSquare * dx;
    const float fDryX = fDry * x;
    if (dCube == 0.0)
        return softLimit(narrowedY(dCube, dSquare, fDryX, fCoeff1, fCoeff2, fWet));

    const float fyBelow =
        narrowedY(stepInMagnitude(dCube, -1), dSquare, fDryX, fCoeff1, fCoeff2, fWet);
    const float fyAbove =
        narrowedY(stepInMagnitude(dCube, +1), dSquare, fDryX, fCoeff1, fCoeff2, fWet);
    if (floatBits(fyBelow) == floatBits(fyAbove))
        return softLimit(fyBelow);
    return distortByPowOutOfLine(x, fCoeff1, fCoeff2, fWet, fDry);
}

// The same function as nembrilDistortByPow, without pow for all but rare samples.
inline float nembrilDistort(float x, float fCoeff1, float fCoeff2, float fWet,
                            float fDry) TVX_NONBLOCKING
{
    if (!nembrilCoefficientsFinite(fCoeff1, fCoeff2, fWet, fDry))
        return nembril_detail::distortByPowOutOfLine(x, fCoeff1, fCoeff2, fWet, fDry);
    return nembrilDistortFinite(x, fCoeff1, fCoeff2, fWet, fDry);
}
