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
        surface = loadPngImage(path);
}

CBitmap::~CBitmap()
{
    if (surface)
        cairo_surface_destroy(surface);
}

CCoord CBitmap::getWidth() const
{
    return surface ? cairo_image_surface_get_width(surface) : 0;
}

CCoord CBitmap::getHeight() const
{
    return surface ? cairo_image_surface_get_height(surface) : 0;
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
    if (context)
        context->drawBitmap(this, dest, CPoint(0, 0), alpha);
}

} // namespace VSTGUI
