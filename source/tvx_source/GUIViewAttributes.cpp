/*
 * Checks bitmap names taken from a custom-view request and builds toolkit bitmaps from them,
 * either plain or nine-part tiled. Each public loader checks the request for null and passes one
 * of its name fields to loadNamedBitmap. That function rejects unacceptable names before building
 * a resource description, then picks the plain or tiled constructor by the request's tiled flag.
 * Tiled offsets go through nonNegativeOffset first, and no state is kept between calls.
 */
#include "GUIViewAttributes.h"

#include <cmath>
#include <cstring>

namespace
{
// Longest accepted name, in bytes without the terminator (the platform's path buffer is 1024).
constexpr size_t kMaxBitmapNameLength = 1023;

double nonNegativeOffset(double d)
{
    // NaN, infinity and negatives all become 0, and so does 0 itself; for example -3.5 reads as 0,
    // 12.0 stays 12.0.
    return std::isfinite(d) && d > 0.0 ? d : 0.0;
}
} // namespace

bool isAcceptableBitmapName(const char* pName)
{
    if (!pName || pName[0] == '\0' || pName[0] == '/')
        return false;
    // Reads at most 1024 bytes, so an unterminated or long name stops early; a 1024-byte name
    // gives 1024 > 1023 and is refused.
    if (strnlen(pName, kMaxBitmapNameLength + 1) > kMaxBitmapNameLength)
        return false;
    // No ".." path component: look at each piece between slashes.
    for (const char* p = pName; *p;)
    {
        const char* pEnd = std::strchr(p, '/');
        const size_t uLength = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        // Only a piece of exactly two dots matches: "a/../b" is refused, while "a..b" and "..."
        // pass.
        if (uLength == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!pEnd)
            break;
        // A trailing slash leaves p at the terminator, ending the loop without an empty-piece
        // check.
        p = pEnd + 1;
    }
    return true;
}

VSTGUI::CRect CVSTGUIHelper::getRectWithVSTGUIRECT(const VSTGUIRECT& rect) const
{
    return VSTGUI::CRect(rect.left, rect.top, rect.right, rect.bottom);
}

VSTGUI::CBitmap* CVSTGUIHelper::loadBitmap(const VSTGUI_VIEW_INFO* pInfo) const
{
    return pInfo ? loadNamedBitmap(pInfo, pInfo->pBitmapFileName) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadHandleBitmap(const VSTGUI_VIEW_INFO* pInfo) const
{
    return pInfo ? loadNamedBitmap(pInfo, pInfo->pHandleBitmapFileName) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadOffBitmap(const VSTGUI_VIEW_INFO* pInfo) const
{
    return pInfo ? loadNamedBitmap(pInfo, pInfo->pOffBitmapFileName) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadNamedBitmap(const VSTGUI_VIEW_INFO* pInfo,
                                                const char* pName) const
{
    // pInfo is not checked here; the public loaders reject a null request before calling.
    if (!isAcceptableBitmapName(pName))
        return nullptr;
    const VSTGUI::CResourceDescription desc(pName);
    if (pInfo->bNinePartTiled)
        return loadTiledBitmap(desc, pInfo->dNinePartTiledOffsets[0],
                               pInfo->dNinePartTiledOffsets[1], pInfo->dNinePartTiledOffsets[2],
                               pInfo->dNinePartTiledOffsets[3]);
    return loadBitmap(desc);
}

VSTGUI::CBitmap* CVSTGUIHelper::loadBitmap(const VSTGUI::CResourceDescription& desc) const
{
    return new VSTGUI::CBitmap(desc);
}

VSTGUI::CBitmap* CVSTGUIHelper::loadTiledBitmap(const VSTGUI::CResourceDescription& desc,
                                                double left, double top, double right,
                                                double bottom) const
{
    const VSTGUI::CNinePartTiledDescription offsets(nonNegativeOffset(left), nonNegativeOffset(top),
                                                    nonNegativeOffset(right),
                                                    nonNegativeOffset(bottom));
    return new VSTGUI::CNinePartTiledBitmap(desc, offsets);
}
