/*
 * Fast base-2 logarithm and power approximations that work directly on a float's bit pattern,
 * copied in and out by two memcpy helpers.
 */
#include "synthfunctions.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "pluginconstants.h"

namespace
{
inline uint32_t bitsOf(float f)
{
    uint32_t i;
    std::memcpy(&i, &f, sizeof(i));
    return i;
}

inline float floatOf(uint32_t i)
{
    float f;
    std::memcpy(&f, &i, sizeof(f));
    return f;
}
} // namespace

float fastlog2(float x)
{
    const uint32_t i = bitsOf(x);
    const float m = floatOf((i & 0x007FFFFFu) | 0x3F000000u);
    // The raw bits scaled by 2^-23 give the biased exponent plus the mantissa fraction; the
    // remaining terms correct that linear estimate.
    const float y = static_cast<float>(i) * 1.1920928955078125e-7f;
    return y - 124.22551499f - 1.498030302f * m - 1.72587999f / (0.3520887068f + m);
}

float fastpow2(float p)
{
    if (p != p)
        return std::numeric_limits<float>::quiet_NaN();
    // Above 128 the bit pattern would leave the 32-bit range.
    if (p > 128.0f)
        p = 128.0f;
    // The int cast truncates toward zero, so negative inputs need one added to keep z within 0..1.
    const float offset = p < 0.0f ? 1.0f : 0.0f;
    const float clipp = p < -126.0f ? -126.0f : p;
    const int w = static_cast<int>(clipp);
    const float z = clipp - static_cast<float>(w) + offset;
    const float v =
        (clipp + 121.2740575f + 27.7280233f / (4.84252568f - z) - 1.49012907f * z) * 8388608.0f;
    // The scaled sum becomes the result's bit pattern; saturation keeps it inside the uint32_t
    // range.
    return floatOf(tvxSaturateToInt<uint32_t>(v));
}
