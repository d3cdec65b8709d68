#pragma once
// The AAX parameter identifiers of the controls: the parameter of the control at list index i is
// named by the decimal text of i + 1 ("1" for list index 0); the joystick axes follow the
// controls as list indices count and count + 1, and the editor names gestures by a control's tag
// the same way. The bypass has an identifier of its own, which names no list index. Both ways
// allocate nothing: the render thread uses them.
#include <cstdint>

#include "nonblocking.h"

namespace tvxaax
{

// The identifier of a list index or tag n: the decimal text of n + 1, formed without overflow.
struct ParameterIDText
{
    explicit ParameterIDText(int64_t n) TVX_NONBLOCKING
    {
        // n + 1 as a sign and a magnitude: neither overflows for any n.
        const bool negative = n < -1;
        uint64_t number =
            negative ? static_cast<uint64_t>(-(n + 1)) : static_cast<uint64_t>(n) + 1u;
        char reversed[24];
        int count = 0;
        do
        {
            reversed[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        int length = 0;
        if (negative)
            text[length++] = '-';
        while (count > 0)
            text[length++] = reversed[--count];
        text[length] = '\0';
    }
    char text[24];
};

// The list index an identifier names: its decimal value - 1. Only digits count, leading zeros
// included: a sign, a blank or any other character, an empty text and a value above 2^31 (list
// index beyond the int range) give -1, as do "0" and the bypass's identifier.
inline int32_t ListIndexOfIdentifier(const char* identifier) TVX_NONBLOCKING
{
    constexpr int64_t kLargest = static_cast<int64_t>(INT32_MAX) + 1;
    if (identifier == nullptr || *identifier == '\0')
        return -1;
    int64_t value = 0;
    for (const char* c = identifier; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return -1;
        value = value * 10 + (*c - '0');
        if (value > kLargest)
            return -1;
    }
    return static_cast<int32_t>(value - 1);
}

} // namespace tvxaax
