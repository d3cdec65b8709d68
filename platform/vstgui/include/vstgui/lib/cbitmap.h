#pragma once

#include "cpoint.h"
#include "crect.h"
#include "cstring.h"
#include "vstguibase.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace VSTGUI
{

class CDrawContext;

// Names an image resource of the plug-in bundle.
class CResourceDescription
{
public:
    CResourceDescription(UTF8StringPtr inName)
        : name(inName ? inName : "")
    {
    }
    UTF8StringPtr getName() const { return name.c_str(); }

private:
    std::string name;
};

// A PNG image from the bundle's resources. A name that cannot be loaded (missing, absolute,
// with a ".." component, or 1024 bytes or longer) or an image that is not a PNG or declares more
// than StandIn::kMaxImagePixels gives an empty bitmap: size 0 by 0, draws nothing. Bitmaps of
// one file share its decoded pixels, which are therefore only read.
class CBitmap : public ReferenceCounted
{
public:
    explicit CBitmap(const CResourceDescription& desc);

    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    CCoord getWidth() const;
    CCoord getHeight() const;
    CPoint getSize() const { return CPoint(getWidth(), getHeight()); }
    bool isLoaded() const { return pixels != nullptr; }
    const CResourceDescription& getResourceDescription() const { return resourceDesc; }

    cairo_surface_t* getPlatformBitmap() const { return pixels.get(); }

private:
    CResourceDescription resourceDesc;
    std::shared_ptr<cairo_surface_t> pixels;
};

struct CNinePartTiledDescription
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    CNinePartTiledDescription() = default;
    CNinePartTiledDescription(CCoord l, CCoord t, CCoord r, CCoord b)
        : left(l),
          top(t),
          right(r),
          bottom(b)
    {
    }
};

// Corners copied at their size; edges and centre tiled (repeated, not scaled).
class CNinePartTiledBitmap : public CBitmap
{
public:
    CNinePartTiledBitmap(const CResourceDescription& desc,
                         const CNinePartTiledDescription& offsets);

    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f) override;

    const CNinePartTiledDescription& getPartOffsets() const { return offsets; }
    void setPartOffsets(const CNinePartTiledDescription& o) { offsets = o; }

private:
    CNinePartTiledDescription offsets;
};

// Bundle reference taken by the editor for the lifetime of the plug-in's GUI.
void CreateVSTGUIBundleRef();
void ReleaseVSTGUIBundleRef();

} // namespace VSTGUI
