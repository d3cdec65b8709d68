#pragma once

// Numbers in the host program's command lines and scripts: a whole text or nothing. The readers
// leave out as it was when the text spells no such number.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tvxhost
{

// A finite number that the whole text spells. A number too small for the normal range (1e-320)
// is the nearest one there is, as the plug-ins' own single precision rounds it; one too large is
// no finite number.
inline bool parseNumber(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// A whole number from lo to hi that the whole text spells.
inline bool parseLong(const std::string& text, long lo, long hi, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || errno != 0 || value < lo || value > hi)
        return false;
    out = value;
    return true;
}

// A value as the host prints it.
inline std::string formatNumber(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", v);
    return buffer;
}

} // namespace tvxhost
