/*
 * Font descriptions carry a name, size and style, and build a cairo toy font face lazily, caching
 * it until the name or style changes. Names map to installed families through an alias table, and
 * any other valid name goes to cairo unchanged. The predefined fonts are static objects that
 * ignore releases past their own reference, so drawing code may remember and forget them freely.
 */
#include "vstgui/lib/cfont.h"

#include "cairotext.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

namespace
{

struct FamilyAlias
{
    const char* name;
    const char* family;
};

// The macOS families the descriptions name, mapped to the DejaVu families installed here.
constexpr FamilyAlias kAliases[] = {
    {"Arial", "DejaVu Sans"},
    {"Lucida Grande", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},
    {"Helvetica Neue", "DejaVu Sans"},
    {"Geneva", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Symbol", "DejaVu Sans"},
    {"Times", "DejaVu Serif"},
    {"Times New Roman", "DejaVu Serif"},
    {"Georgia", "DejaVu Serif"},
    {"Courier", "DejaVu Sans Mono"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Monaco", "DejaVu Sans Mono"},
    {"Menlo", "DejaVu Sans Mono"},
};

} // namespace

CFontDesc::CFontDesc(const UTF8String& name_, const CCoord& size_, int32 style_)
    : name(name_),
      size(size_),
      style(style_)
{
}

// The copy does not share the cached face; it builds its own on first use.
CFontDesc::CFontDesc(const CFontDesc& other)
    : ReferenceCounted(other),
      name(other.name),
      size(other.size),
      style(other.style)
{
}

CFontDesc::~CFontDesc()
{
    freePlatformFont();
}

void CFontDesc::freePlatformFont()
{
    if (platformFont)
    {
        cairo_font_face_destroy(platformFont);
        platformFont = nullptr;
    }
}

void CFontDesc::setName(const UTF8String& newName)
{
    if (name != newName)
    {
        name = newName;
        freePlatformFont();
    }
}

void CFontDesc::setSize(CCoord newSize)
{
    // Size is not part of the face, so the cached face stays.
    size = newSize;
}

void CFontDesc::setStyle(int32 newStyle)
{
    if (style != newStyle)
    {
        style = newStyle;
        freePlatformFont();
    }
}

CCoord CFontDesc::getEffectiveSize() const
{
    // Zero, negative or non-finite sizes fall back to 12.
    return (std::isfinite(size) && size > 0) ? size : 12.;
}

const char* CFontDesc::familyFor(const UTF8String& fontName)
{
    // An empty name, or one cairo would reject, gets the default family, so the face stays usable.
    if (fontName.empty() || !isCairoText(fontName.data()))
        return "DejaVu Sans";
    for (const auto& alias : kAliases)
        if (std::strcmp(alias.name, fontName.data()) == 0)
            return alias.family;
    // The result points into fontName and is valid only while that string lives unchanged.
    return fontName.data(); // fontconfig falls back to its default family when absent
}

cairo_font_face_t* CFontDesc::getPlatformFont() const
{
    // Built even through a const object and released only by freePlatformFont, whether on a name
    // or style change or in the destructor.
    if (!platformFont)
    {
        platformFont = cairo_toy_font_face_create(
            familyFor(name),
            (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    return platformFont;
}

namespace
{

// The shared fonts live as long as the library (a deliverable may be unloaded and loaded
// again): releases that would take them below their own reference are ignored.
class BuiltInFont : public CFontDesc
{
public:
    using CFontDesc::CFontDesc;
    void forget() override
    {
        // At a count of 1 a forget does nothing, so the static object is never deleted. For
        // example, remember then forget twice leaves the count at 1.
        if (getNbReference() > 1)
            CFontDesc::forget();
    }
};

BuiltInFont systemFont("Lucida Grande", 12);
BuiltInFont normalFontVeryBig("Arial", 18);
BuiltInFont normalFontBig("Arial", 14);
BuiltInFont normalFont("Arial", 12);
BuiltInFont normalFontSmall("Arial", 11);
BuiltInFont normalFontSmaller("Arial", 10);
BuiltInFont normalFontVerySmall("Arial", 9);
BuiltInFont symbolFont("Symbol", 12);

} // namespace

CFontRef const kSystemFont = &systemFont;
CFontRef const kNormalFontVeryBig = &normalFontVeryBig;
CFontRef const kNormalFontBig = &normalFontBig;
CFontRef const kNormalFont = &normalFont;
CFontRef const kNormalFontSmall = &normalFontSmall;
CFontRef const kNormalFontSmaller = &normalFontSmaller;
CFontRef const kNormalFontVerySmall = &normalFontVerySmall;
CFontRef const kSymbolFont = &symbolFont;

} // namespace VSTGUI
