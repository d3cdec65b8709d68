/*
 * Bitmaps hold their pixels as a cairo image surface loaded from the PNG path that resolveResource
 * gives for the resource name, and draw by handing themselves to the draw context. When that path
 * is empty nothing loads, so width and height read zero.
 */
#include "vstgui/lib/cbitmap.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/standin.h"

#include "pngimages.h"

namespace VSTGUI
{

CBitmap::CBitmap(const CResourceDescription& desc)
    : resourceDesc(desc)
{
    std::string path = StandIn::resolveResource(desc.getName());
    if (!path.empty())
        pixels = loadPngImage(path);
}

CCoord CBitmap::getWidth() const
{
    return pixels ? cairo_image_surface_get_width(pixels.get()) : 0;
}

CCoord CBitmap::getHeight() const
{
    return pixels ? cairo_image_surface_get_height(pixels.get()) : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha)
{
    if (context)
        context->drawBitmap(this, dest, offset, alpha);
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const CResourceDescription& desc,
                                           const CNinePartTiledDescription& offsets_)
    : CBitmap(desc),
      offsets(offsets_)
{
}

void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint&,
                                float alpha)
{
    // The caller's offset is dropped, because the nine parts are cut from the whole image.
    if (context)
        context->drawBitmap(this, dest, CPoint(0, 0), alpha);
}

} // namespace VSTGUI
