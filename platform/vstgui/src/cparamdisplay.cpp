/*
 * Provides the base display control that draws a value as text over a background. Style bits
 * choose no drawing at all, no text, a frame, a rounded rectangle, a 3D bevel or shadowed text.
 * The display holds a reference on its font, and every setter marks the control dirty only when
 * the stored value actually changes, so a repeated set causes no redraw. draw fills the background
 * with drawBack and then writes the formatted value with drawPlatformText, which subclasses also
 * use for their own strings.
 */
#include "vstgui/lib/controls/cparamdisplay.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>
#include <cstdio>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& size_, CBitmap* background, int32 style_)
    : CControl(size_, nullptr, -1, background),
      style(style_)
{
    // Starts with the normal font and keeps a reference, released in the destructor.
    fontID = kNormalFont;
    fontID->remember();
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other),
      horiTxtAlign(other.horiTxtAlign),
      style(other.style),
      valuePrecision(other.valuePrecision),
      fontID(other.fontID),
      fontColor(other.fontColor),
      backColor(other.backColor),
      frameColor(other.frameColor),
      shadowColor(other.shadowColor),
      textInset(other.textInset),
      shadowTextOffset(other.shadowTextOffset),
      roundRectRadius(other.roundRectRadius),
      frameWidth(other.frameWidth),
      bAntialias(other.bAntialias)
{
    if (fontID)
        fontID->remember();
}

CParamDisplay::~CParamDisplay()
{
    if (fontID)
        fontID->forget();
}

void CParamDisplay::setFont(CFontRef font)
{
    // A null font is ignored, so a font is always held; the new one is retained before the old one
    // is released.
    if (!font || font == fontID)
        return;
    font->remember();
    if (fontID)
        fontID->forget();
    fontID = font;
    setDirty(true);
}

// Stores the value and returns whether it differed, so the setters below skip redraws for repeated
// values.
template <typename T>
static bool change(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void CParamDisplay::setFontColor(CColor color)
{
    if (change(fontColor, color))
        setDirty(true);
}
void CParamDisplay::setBackColor(CColor color)
{
    if (change(backColor, color))
        setDirty(true);
}
void CParamDisplay::setFrameColor(CColor color)
{
    if (change(frameColor, color))
        setDirty(true);
}
void CParamDisplay::setShadowColor(CColor color)
{
    if (change(shadowColor, color))
        setDirty(true);
}
void CParamDisplay::setShadowTextOffset(const CPoint& offset)
{
    if (change(shadowTextOffset, offset))
        setDirty(true);
}
void CParamDisplay::setAntialias(bool state)
{
    if (change(bAntialias, state))
        setDirty(true);
}
void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    if (change(horiTxtAlign, align))
        setDirty(true);
}
void CParamDisplay::setTextInset(const CPoint& inset)
{
    if (change(textInset, inset))
        setDirty(true);
}
void CParamDisplay::setRoundRectRadius(const CCoord& radius)
{
    // Non-finite sizes are ignored.
    if (std::isfinite(radius) && change(roundRectRadius, radius))
        setDirty(true);
}
void CParamDisplay::setFrameWidth(const CCoord& width)
{
    if (std::isfinite(width) && change(frameWidth, width))
        setDirty(true);
}
void CParamDisplay::setStyle(int32 val)
{
    if (change(style, val))
        setDirty(true);
}
void CParamDisplay::setPrecision(uint8 precision)
{
    if (change(valuePrecision, precision))
        setDirty(true);
}

UTF8String CParamDisplay::valueText() const
{
    char text[64];
    // The precision is capped at 20 digits; 0.5 at precision 2 gives "0.50".
    int precision = valuePrecision > 20 ? 20 : valuePrecision;
    std::snprintf(text, sizeof(text), "%.*f", precision, static_cast<double>(value));
    return UTF8String(text);
}

void CParamDisplay::draw(CDrawContext* context)
{
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (!(style & kNoTextStyle))
        drawPlatformText(context, valueText());
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    context->setDrawMode(kAntiAliasing);
    // A bitmap passed in replaces the background bitmap for this draw only.
    CBitmap* back = newBack ? newBack : getDrawBackground();
    if (back)
    {
        back->draw(context, size, backOffset);
    }
    else if (!getTransparency())
    {
        context->setFillColor(backColor);
        // A frame is drawn only without the 3D or kNoFrame styles and with a positive width.
        const bool framed = !(style & (k3DIn | k3DOut | kNoFrame)) && frameWidth > 0;
        const bool round = (style & kRoundRectStyle) != 0;
        CRect r = size;
        // Insets by half the line width so a rounded stroke stays inside the control: a width of 2
        // insets by 1. Plain rectangles are filled and stroked on the full size.
        if (framed)
            r.inset(frameWidth / 2., frameWidth / 2.);
        if (round)
            context->drawRoundRect(r, roundRectRadius, kDrawFilled);
        else
            context->drawRect(size, kDrawFilled);
        if (framed)
        {
            context->setLineWidth(frameWidth);
            context->setFrameColor(frameColor);
            if (round)
                context->drawRoundRect(r, roundRectRadius, kDrawStroked);
            else
                context->drawRect(size, kDrawStroked);
        }
    }
    if (style & (k3DIn | k3DOut))
    {
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        // k3DIn lights the top and left edges in the back color and the bottom and right in the
        // frame color; k3DOut swaps the two colors.
        const CColor& topLeft = (style & k3DIn) ? backColor : frameColor;
        const CColor& bottomRight = (style & k3DIn) ? frameColor : backColor;
        CRect r = size;
        // Pulls the right and bottom edges in by one, so those lines fall on the control's last
        // pixels.
        r.right -= 1;
        r.bottom -= 1;
        context->setFrameColor(topLeft);
        context->drawLine(CPoint(r.left, r.bottom), CPoint(r.left, r.top));
        context->drawLine(CPoint(r.left, r.top), CPoint(r.right, r.top));
        context->setFrameColor(bottomRight);
        context->drawLine(CPoint(r.right, r.top), CPoint(r.right, r.bottom));
        context->drawLine(CPoint(r.right, r.bottom), CPoint(r.left, r.bottom));
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, UTF8StringPtr string)
{
    drawPlatformText(context, string, size);
}

void CParamDisplay::drawPlatformText(CDrawContext* context, UTF8StringPtr string, const CRect& area)
{
    // Null or empty strings and kNoTextStyle draw nothing.
    if (!string || !*string || (style & kNoTextStyle))
        return;
    CRect textRect = area;
    textRect.inset(textInset.x, textInset.y);
    context->saveGlobalState();
    context->setFont(fontID);
    if (style & kShadowText)
    {
        CRect shadowRect = textRect;
        shadowRect.offset(shadowTextOffset.x, shadowTextOffset.y);
        context->setFontColor(shadowColor);
        context->drawString(string, shadowRect, horiTxtAlign, bAntialias);
    }
    context->setFontColor(fontColor);
    context->drawString(string, textRect, horiTxtAlign, bAntialias);
    context->restoreGlobalState();
}

} // namespace VSTGUI
