/*
 * Checks a value against a parameter's published range before the host sets it. The parameter is
 * looked up by id, then by exact name, then by name in any case. The value is compared in single
 * precision against the range and, for an enumerated parameter, against its item values. A refusal
 * names the range or the items nearest the value.
 */
#include "parameter_range.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "number_text.h"

namespace tvxhost
{

bool checkParameterRange(PluginDriver& driver, const std::string& idOrName, double value,
                         std::string& error)
{
    const std::vector<ParameterInfo> parameters = driver.parameters();
    const ParameterInfo* found = nullptr;
    // Each pass runs only when the earlier ones found nothing, so an id match wins over a
    // parameter whose name equals the text.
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
    // Minimum and maximum are ordered first, so a range published high to low still checks.
    const double lo = std::min(found->minValue, found->maxValue),
                 hi = std::max(found->minValue, found->maxValue);
    // Compared in single precision, as the plug-ins keep their values: "0.1" is within a range
    // published as 0.1f.
    const float v = static_cast<float>(value);
    // A finite double too large for float becomes infinite and is refused: 1e39 fails whatever the
    // range.
    if (!std::isfinite(value) || !std::isfinite(v) || v < static_cast<float>(lo) ||
        v > static_cast<float>(hi))
    {
        error = "value " + formatNumber(value) + " for '" + idOrName + "' is outside its range " +
                formatNumber(lo) + " to " + formatNumber(hi);
        return false;
    }
    // An enumerated parameter takes its items only, as a host's menu of them offers.
    const std::vector<double>& items = found->itemValues;
    if (items.empty())
        return true;
    // items.size() marks none found. For items 0, 1, 2 and value 1.5, below ends at 1 and above at
    // 2, giving "lies between"; with no item on one side, the nearest on the other is named.
    size_t below = items.size(), above = items.size();
    for (size_t i = 0; i < items.size(); ++i)
    {
        const float item = static_cast<float>(items[i]);
        if (item == v)
            return true;
        if (item < v && (below == items.size() || items[i] > items[below]))
            below = i;
        if (item > v && (above == items.size() || items[i] < items[above]))
            above = i;
    }
    auto named = [&](size_t i)
    { return formatNumber(items[i]) + " (" + found->valueStrings[i] + ")"; };
    error = "value " + formatNumber(value) + " for '" + idOrName + "' ";
    if (below < items.size() && above < items.size())
        error += "lies between its items " + named(below) + " and " + named(above);
    else
        error += "is none of its items, the nearest being " +
                 named(below < items.size() ? below : above);
    return false;
}

} // namespace tvxhost
