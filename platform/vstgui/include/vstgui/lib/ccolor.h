/*
 * Holds an 8-bit RGBA colour, opaque white by default, with equality over all four channels and a
 * set of constexpr named colours.
 */
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

struct CColor
{
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        : red(r),
          green(g),
          blue(b),
          alpha(a)
    {
    }

    // Reassigns all four channels in place and returns the colour, so calls can be chained.
    CColor& operator()(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        red = r;
        green = g;
        blue = b;
        alpha = a;
        return *this;
    }
    constexpr bool operator==(const CColor& o) const
    {
        // Every channel counts, so transparent colours with different RGB are unequal:
        // kTransparentCColor differs from (0, 0, 0, 0).
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }
};

// Transparent white: alpha is 0 while RGB stays at 255.
inline constexpr CColor kTransparentCColor(255, 255, 255, 0);
inline constexpr CColor kBlackCColor(0, 0, 0, 255);
inline constexpr CColor kWhiteCColor(255, 255, 255, 255);
inline constexpr CColor kGreyCColor(127, 127, 127, 255);
inline constexpr CColor kRedCColor(255, 0, 0, 255);
inline constexpr CColor kGreenCColor(0, 255, 0, 255);
inline constexpr CColor kBlueCColor(0, 0, 255, 255);
inline constexpr CColor kYellowCColor(255, 255, 0, 255);
inline constexpr CColor kCyanCColor(0, 255, 255, 255);
inline constexpr CColor kMagentaCColor(255, 0, 255, 255);

} // namespace VSTGUI
