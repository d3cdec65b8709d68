#include "parameter_range.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tvxhost
{
namespace
{

std::string format(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", v);
    return buffer;
}

} // namespace

bool checkParameterRange(PluginDriver& driver, const std::string& idOrName, double value,
                         std::string& error)
{
    const std::vector<ParameterInfo> parameters = driver.parameters();
    const ParameterInfo* found = nullptr;
    for (const ParameterInfo& p : parameters)
        if (!found && p.id == idOrName)
            found = &p;
    for (const ParameterInfo& p : parameters)
        if (!found && p.name == idOrName)
            found = &p;
    for (const ParameterInfo& p : parameters)
        if (!found && strcasecmp(p.name.c_str(), idOrName.c_str()) == 0)
            found = &p;
    if (!found)
        return true;
    const double lo = std::min(found->minValue, found->maxValue),
                 hi = std::max(found->minValue, found->maxValue);
    // Compared in single precision, as the plug-ins keep their values: "0.1" is within a range
    // published as 0.1f.
    const float v = static_cast<float>(value);
    if (std::isfinite(value) && std::isfinite(v) && v >= static_cast<float>(lo) &&
        v <= static_cast<float>(hi))
        return true;
    error = "value " + format(value) + " for '" + idOrName + "' is outside its range " +
            format(lo) + " to " + format(hi);
    return false;
}

} // namespace tvxhost
