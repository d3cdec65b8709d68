#pragma once

// The host program's errors: one line on stderr, "tvx-host: MESSAGE". Bytes that do not show as
// text (a byte-order mark, control characters, bytes that are not UTF-8, binary bytes from a
// script or a bundle) are written as \xHH, so that they show as what they are and the line stays
// one line; well-formed visible UTF-8, a folder named "Démo" say, is written as it is.

#include <cstdio>
#include <string>

namespace tvxhost
{

// The length of the well-formed UTF-8 sequence of a visible character at text[i], 0 when the
// bytes there are not one (a lone or broken byte, an overlong form, a surrogate, a C1 control,
// a line separator or the byte-order mark).
inline size_t visibleUtf8Length(const std::string& text, size_t i)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    unsigned long code = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07u;
    else
        return 0;
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if ((at(i + k) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool invisible = code < 0xA0 || code == 0x2028 || code == 0x2029 || code == 0xFEFF;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || invisible || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

inline std::string printable(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F)
        {
            out += text[i++];
            continue;
        }
        if (const size_t length = visibleUtf8Length(text, i))
        {
            out.append(text, i, length);
            i += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof(escaped), "\\x%02X", b);
        out += escaped;
        ++i;
    }
    return out;
}

// Prints the error; returns code, the program's exit code.
inline int fail(const std::string& message, int code = 1)
{
    std::fprintf(stderr, "tvx-host: %s\n", printable(message).c_str());
    return code;
}

} // namespace tvxhost
