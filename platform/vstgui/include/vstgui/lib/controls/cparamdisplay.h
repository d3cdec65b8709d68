/*
 * Declares the state a value display draws with: a font, several colours, shadow and text offsets,
 * alignment, frame and corner sizes, style bits and the precision used to print the value. The
 * setters and the drawing steps (drawBack and both drawPlatformText forms) are virtual, so a
 * derived display can replace them. draw uses these protected steps, and valueText turns the
 * control value into the string that is shown.
 */
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "ccontrol.h"

namespace VSTGUI
{

// Shows its value as text over a background box or bitmap. Base of the text label, the text
// edit, the option menu and the XY pad.
class CParamDisplay : public CControl
{
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32 style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    virtual void setFont(CFontRef fontID);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color);
    CColor getShadowColor() const { return shadowColor; }
    virtual void setShadowTextOffset(const CPoint& offset);
    CPoint getShadowTextOffset() const { return shadowTextOffset; }
    virtual void setAntialias(bool state);
    bool getAntialias() const { return bAntialias; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTextInset(const CPoint& inset);
    CPoint getTextInset() const { return textInset; }
    virtual void setRoundRectRadius(const CCoord& radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setFrameWidth(const CCoord& width);
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setStyle(int32 val);
    int32 getStyle() const { return style; }
    // A uint8, so the precision runs from 0 to 255.
    virtual void setPrecision(uint8 precision);
    uint8 getPrecision() const { return valuePrecision; }

    void draw(CDrawContext* context) override;

protected:
    virtual void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    virtual void drawPlatformText(CDrawContext* context, UTF8StringPtr string);
    virtual void drawPlatformText(CDrawContext* context, UTF8StringPtr string, const CRect& area);
    // The value printed with the precision.
    UTF8String valueText() const;

    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32 style;
    uint8 valuePrecision = 2;
    // Null until setFont is called, so getFont can return null. The built-in fonts in cfont.h live
    // as long as the library.
    CFontRef fontID = nullptr;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    CPoint textInset;
    // One unit along each axis by default.
    CPoint shadowTextOffset{1., 1.};
    CCoord roundRectRadius = 6.;
    CCoord frameWidth = 1.;
    // On by default. setAntialias changes it for this display only.
    bool bAntialias = true;
};

} // namespace VSTGUI
