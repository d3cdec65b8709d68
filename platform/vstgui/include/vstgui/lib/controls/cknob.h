#pragma once

#include "../ccolor.h"
#include "ccontrol.h"

namespace VSTGUI
{

// A rotary control: dragging changes the value linearly (200 pixels for the range) or by the
// angle of the pointer around the centre, as the frame's knob mode says.
class CKnob : public CControl
{
public:
    enum DrawStyle
    {
        kLegacyHandleLineDrawing = 0,
        kHandleCircleDrawing = 1 << 0,
        kCoronaDrawing = 1 << 1,
        kCoronaFromCenter = 1 << 2,
        kCoronaInverted = 1 << 3,
        kCoronaLineDashDot = 1 << 4,
        kCoronaOutline = 1 << 5
    };

    CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
          CBitmap* handle, const CPoint& offset = CPoint(0, 0),
          int32 drawStyle = kLegacyHandleLineDrawing);
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

    void setMin(float val) override;
    void setMax(float val) override;

    virtual void setStartAngle(float val);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float val);
    virtual float getRangeAngle() const { return rangeAngle; }
    // Ignored unless positive and finite.
    virtual void setZoomFactor(float val);
    virtual float getZoomFactor() const { return zoomFactor; }
    virtual void setInsetValue(CCoord val) { inset = val; }
    virtual CCoord getInsetValue() const { return inset; }
    virtual void setDrawStyle(int32 style);
    virtual int32 getDrawStyle() const { return drawStyle; }
    virtual void setCoronaColor(CColor color);
    virtual CColor getCoronaColor() const { return coronaColor; }
    virtual void setColorHandle(CColor color);
    virtual CColor getColorHandle() const { return colorHandle; }
    virtual void setColorShadowHandle(CColor color);
    virtual CColor getColorShadowHandle() const { return colorShadowHandle; }
    virtual void setCoronaInset(CCoord val);
    virtual CCoord getCoronaInset() const { return coronaInset; }
    virtual void setHandleLineWidth(CCoord width);
    virtual CCoord getHandleLineWidth() const { return handleLineWidth; }
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual CBitmap* getHandleBitmap() const { return pHandle; }

    // Point relative to the view's top-left to value, by its angle around the centre.
    virtual float valueFromPoint(CPoint& point) const;
    // The handle's end point for the current value, relative to the view's top-left.
    virtual void valueToPoint(CPoint& point) const;

    CBaseObject* newCopy() const override { return new CKnob(*this); }

    // Pixels of a linear drag across the whole range.
    static constexpr float kLinearRange = 200.f;

protected:
    void beginDrag(const CPoint& where, const CButtonState& buttons);

    CPoint offset;
    int32 drawStyle;
    CColor colorHandle = kWhiteCColor;
    CColor colorShadowHandle = kGreyCColor;
    CColor coronaColor = kWhiteCColor;
    CCoord inset = 3.;
    CCoord coronaInset = 0.;
    CCoord handleLineWidth = 1.;
    CBitmap* pHandle = nullptr;
    float startAngle;
    float rangeAngle;
    float zoomFactor = 1.5f;

    // Drag state
    bool linearDrag = false;
    CPoint firstPoint;
    CPoint lastPoint;
    float startValue = 0.f;
    float dragCoef = 0.f;
    CButtonState dragButtons;
};

// A knob drawn as one frame of a vertical filmstrip chosen by its value.
class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CAnimKnob& other) = default;

    void draw(CDrawContext* context) override;
    // With a background and a positive height, the count becomes bitmap height / height.
    void setHeightOfOneImage(const CCoord& height) override;
    void setNumSubPixmaps(int32 numSubPixmaps) override;
    void setBackground(CBitmap* background) override;

    virtual void setInverseBitmap(bool state) { bInverseBitmap = state; }
    bool getInverseBitmap() const { return bInverseBitmap; }

    CBaseObject* newCopy() const override { return new CAnimKnob(*this); }

protected:
    bool bInverseBitmap = false;
};

} // namespace VSTGUI
