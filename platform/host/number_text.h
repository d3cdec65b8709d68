#pragma once

// Numbers in the host program's command lines and scripts: a whole text or nothing.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tvxhost
{

// A finite number that the whole text spells.
inline bool parseNumber(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// A whole number from lo to hi that the whole text spells.
inline bool parseLong(const std::string& text, long lo, long hi, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

// A value as the host prints it.
inline std::string formatNumber(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", v);
    return buffer;
}

} // namespace tvxhost
