#include "vstgui/lib/cfont.h"

#include <cmath>
#include <cstring>

namespace VSTGUI {

namespace {

struct FamilyAlias {
  const char* name;
  const char* family;
};

// The macOS families the descriptions name, mapped to the DejaVu families installed here.
constexpr FamilyAlias kAliases[] = {
    {"Arial", "DejaVu Sans"},        {"Lucida Grande", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},    {"Helvetica Neue", "DejaVu Sans"},
    {"Geneva", "DejaVu Sans"},       {"Verdana", "DejaVu Sans"},
    {"Symbol", "DejaVu Sans"},       {"Times", "DejaVu Serif"},
    {"Times New Roman", "DejaVu Serif"}, {"Georgia", "DejaVu Serif"},
    {"Courier", "DejaVu Sans Mono"}, {"Courier New", "DejaVu Sans Mono"},
    {"Monaco", "DejaVu Sans Mono"},  {"Menlo", "DejaVu Sans Mono"},
};

} // namespace

CFontDesc::CFontDesc(const UTF8String& name_, const CCoord& size_, int32 style_)
    : name(name_), size(size_), style(style_) {}

CFontDesc::CFontDesc(const CFontDesc& other)
    : ReferenceCounted(other), name(other.name), size(other.size), style(other.style) {}

CFontDesc::~CFontDesc() { freePlatformFont(); }

void CFontDesc::freePlatformFont() {
  if (platformFont) {
    cairo_font_face_destroy(platformFont);
    platformFont = nullptr;
  }
}

void CFontDesc::setName(const UTF8String& newName) {
  if (name != newName) {
    name = newName;
    freePlatformFont();
  }
}

void CFontDesc::setSize(CCoord newSize) { size = newSize; }

void CFontDesc::setStyle(int32 newStyle) {
  if (style != newStyle) {
    style = newStyle;
    freePlatformFont();
  }
}

CCoord CFontDesc::getEffectiveSize() const {
  return (std::isfinite(size) && size > 0) ? size : 12.;
}

const char* CFontDesc::familyFor(const UTF8String& fontName) {
  if (fontName.empty())
    return "DejaVu Sans";
  for (const auto& alias : kAliases)
    if (std::strcmp(alias.name, fontName.data()) == 0)
      return alias.family;
  return fontName.data(); // fontconfig falls back to its default family when absent
}

cairo_font_face_t* CFontDesc::getPlatformFont() const {
  if (!platformFont) {
    platformFont = cairo_toy_font_face_create(
        familyFor(name), (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }
  return platformFont;
}

// Heap objects that are never released: views remember and forget them, and the count never
// reaches 0.
CFontRef const kSystemFont = new CFontDesc("Lucida Grande", 12);
CFontRef const kNormalFontVeryBig = new CFontDesc("Arial", 18);
CFontRef const kNormalFontBig = new CFontDesc("Arial", 14);
CFontRef const kNormalFont = new CFontDesc("Arial", 12);
CFontRef const kNormalFontSmall = new CFontDesc("Arial", 11);
CFontRef const kNormalFontSmaller = new CFontDesc("Arial", 10);
CFontRef const kNormalFontVerySmall = new CFontDesc("Arial", 9);
CFontRef const kSymbolFont = new CFontDesc("Symbol", 12);

} // namespace VSTGUI
