#pragma once

// CVSTGUIHelper: turns the integer rectangle of a custom-view request into a toolkit rectangle
// and makes the bitmaps that such a request names. Stateless.

#include "pluginconstants.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/crect.h"

// A bitmap name from a GUI description is accepted only as a bundle resource: not empty,
// relative (no leading '/'), without a ".." component and shorter than 1024 bytes. Anything
// else is treated like a missing name.
bool isAcceptableBitmapName(const char* pName);

class CVSTGUIHelper
{
public:
    CVSTGUIHelper() = default;
    ~CVSTGUIHelper() = default;

    // The record holds left, top, bottom, right; the result has them in the toolkit's order.
    VSTGUI::CRect getRectWithVSTGUIRECT(const VSTGUIRECT& rect) const;

    // The bitmap, handle bitmap or off bitmap that the request names: null for a null request or
    // an empty or unacceptable name; nine-part tiled with the request's offsets when its tiled
    // flag is set. The caller owns the result (one reference, give it up with forget).
    VSTGUI::CBitmap* loadBitmap(const VSTGUI_VIEW_INFO* pInfo) const;
    VSTGUI::CBitmap* loadHandleBitmap(const VSTGUI_VIEW_INFO* pInfo) const;
    VSTGUI::CBitmap* loadOffBitmap(const VSTGUI_VIEW_INFO* pInfo) const;

    // A new bitmap on the resource (one reference).
    VSTGUI::CBitmap* loadBitmap(const VSTGUI::CResourceDescription& desc) const;
    // A new nine-part tiled bitmap; an offset that is negative or not finite reads as 0.
    VSTGUI::CBitmap* loadTiledBitmap(const VSTGUI::CResourceDescription& desc, double left,
                                     double top, double right, double bottom) const;

private:
    VSTGUI::CBitmap* loadNamedBitmap(const VSTGUI_VIEW_INFO* pInfo, const char* pName) const;
};
