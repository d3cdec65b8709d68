/*
 * A reference-counted gradient made of colour stops, kept in a multimap keyed by position, so the
 * stops stay sorted and several may share one position. The constructor is protected, so gradients
 * are made through the create functions.
 */
#pragma once

#include "ccolor.h"
#include "vstguibase.h"

#include <map>

namespace VSTGUI
{

class CGradient : public ReferenceCounted
{
public:
    using ColorStopMap = std::multimap<double, CColor>;

    static CGradient* create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2);
    static CGradient* create(const ColorStopMap& stops);

    virtual void addColorStop(double start, const CColor& color);
    const ColorStopMap& getColorStops() const { return colorStops; }

protected:
    explicit CGradient(const ColorStopMap& stops)
        : colorStops(stops)
    {
    }

private:
    ColorStopMap colorStops;
};

} // namespace VSTGUI
