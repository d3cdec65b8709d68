#pragma once

// The host program's errors: one line on stderr, "tvx-host: MESSAGE". Bytes that are not
// printable ASCII (a byte-order mark, control characters, binary bytes from a script or a
// bundle) are written as \xHH, so that they show as what they are and the line stays one line.

#include <cstdio>
#include <string>

namespace tvxhost
{

inline std::string printable(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
        {
            out += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof(escaped), "\\x%02X", b);
        out += escaped;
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
