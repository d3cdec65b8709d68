#pragma once

#include "cstring.h"
#include "vstguibase.h"

#include <cairo.h>

namespace VSTGUI
{

// A font by family name, size and face bits. The platform font is a cairo font face chosen
// through fontconfig; families missing on this system fall back to DejaVu.
class CFontDesc : public ReferenceCounted
{
public:
    CFontDesc(const UTF8String& name = "", const CCoord& size = 0, int32 style = 0);
    CFontDesc(const CFontDesc& other);
    ~CFontDesc() override;

    const UTF8String& getName() const { return name; }
    const CCoord& getSize() const { return size; }
    const int32& getStyle() const { return style; }

    virtual void setName(const UTF8String& newName);
    virtual void setSize(CCoord newSize);
    virtual void setStyle(int32 newStyle);

    // Created on the first call and kept until the name or style changes.
    virtual cairo_font_face_t* getPlatformFont() const;

    // The size text is drawn at: a size that is not positive and finite draws at 12, the
    // platform's default for size 0.
    CCoord getEffectiveSize() const;
    // The installed family this font's name maps to.
    static const char* familyFor(const UTF8String& name);

private:
    void freePlatformFont();

    UTF8String name;
    CCoord size;
    int32 style;
    mutable cairo_font_face_t* platformFont = nullptr;
};

using CFontRef = CFontDesc*;

// Shared built-in fonts; they live as long as the library and are never deleted by forget.
extern CFontRef const kSystemFont;
extern CFontRef const kNormalFontVeryBig;
extern CFontRef const kNormalFontBig;
extern CFontRef const kNormalFont;
extern CFontRef const kNormalFontSmall;
extern CFontRef const kNormalFontSmaller;
extern CFontRef const kNormalFontVerySmall;
extern CFontRef const kSymbolFont;

} // namespace VSTGUI
