/*
 * Creates gradients from color stops keyed by their start position, either from two given stops or
 * from a prepared map, and adds further stops later; each created gradient comes from new.
 */
#include "vstgui/lib/cgradient.h"

namespace VSTGUI
{

CGradient* CGradient::create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2)
{
    ColorStopMap stops;
    stops.emplace(color1Start, color1);
    stops.emplace(color2Start, color2);
    return new CGradient(stops);
}

CGradient* CGradient::create(const ColorStopMap& stops)
{
    return new CGradient(stops);
}

void CGradient::addColorStop(double start, const CColor& color)
{
    colorStops.emplace(start, color);
}

} // namespace VSTGUI
