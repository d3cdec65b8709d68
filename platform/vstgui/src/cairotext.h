#pragma once

#include <cstdint>

namespace VSTGUI
{

// cairo answers a text that is not UTF-8 of characters (malformed, overlong, a surrogate, beyond
// U+10FFFF or a non-character) by putting the whole context into an error state, after which
// nothing more draws; a font family that is not such text makes an unusable font face.
inline bool isCairoText(const char* string)
{
    static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    const auto* p = reinterpret_cast<const unsigned char*>(string);
    while (*p)
    {
        uint32_t c = *p;
        const int n = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
        if (n < 0)
            return false;
        if (n > 0)
            c &= 0x3Fu >> n;
        for (int i = 1; i <= n; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3Fu);
        }
        if (c < kSmallest[n] || c >= 0x110000 || (c & 0xFFFFF800u) == 0xD800 ||
            (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
            return false;
        p += n + 1;
    }
    return true;
}

} // namespace VSTGUI
