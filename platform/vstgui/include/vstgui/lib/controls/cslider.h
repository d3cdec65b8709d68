/*
 * Declares a slider whose handle travels between two pixel positions, plus vertical and horizontal
 * subclasses that change only the default style and newCopy. The travel fields (slider and handle
 * sizes, handle range, minimum and maximum positions) start at 0 and are recomputed from the view
 * and handle sizes when the view is resized. The drag fields carry state from a mouse down to the
 * later move and up events. The style bits decide the axis and which end is the minimum, and
 * drawStyle picks what is drawn when the slider is filled in with colours.
 */
#pragma once

#include "../ccolor.h"
#include "ccontrol.h"

namespace VSTGUI
{

// A handle moving along a track. Positions are pixels in the parent's coordinates, like the
// view rect; style kLeft/kTop puts the minimum at the left/top, kRight/kBottom at the
// right/bottom.
class CSlider : public CControl
{
public:
    enum Mode
    {
        kTouchMode = 0,
        kRelativeTouchMode = 1,
        kFreeClickMode = 2
    };
    // Bit flags combined with |. drawStyle starts at 0, with none of them set.
    enum DrawStyle
    {
        kDrawFrame = 1 << 0,
        kDrawBack = 1 << 1,
        kDrawValue = 1 << 2,
        kDrawValueFromCenter = 1 << 3,
        kDrawInverted = 1 << 4
    };

    // iMinPos and iMaxPos are pixel positions in the parent's coordinates. The default style kLeft
    // | kHorizontal puts the minimum at the left.
    CSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos, int32 iMaxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32 style = kLeft | kHorizontal);
    CSlider(const CSlider& other);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

    // Recomputes the travel from the view and handle sizes.
    void setViewSize(const CRect& rect, bool invalid = true) override;

    virtual void setOffset(const CPoint& val);
    virtual const CPoint& getOffset() const { return offset; }
    virtual void setOffsetHandle(const CPoint& val);
    virtual const CPoint& getOffsetHandle() const { return offsetHandle; }
    virtual void setDrawTransparentHandle(bool val) { bDrawTransparentEnabled = val; }
    virtual bool getDrawTransparentHandle() const { return bDrawTransparentEnabled; }
    virtual void setMode(Mode newMode) { mode = newMode; }
    virtual Mode getMode() const { return mode; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setValueColor(CColor color);
    CColor getValueColor() const { return valueColor; }
    virtual void setDrawStyle(int32 style);
    virtual int32 getDrawStyle() const { return drawStyle; }
    // Ignored unless positive and finite.
    virtual void setZoomFactor(float val);
    virtual float getZoomFactor() const { return zoomFactor; }
    virtual void setStyle(int32 newStyle);
    virtual int32 getStyle() const { return style; }
    // The handle bitmap; without one the handle is 0 by 0.
    virtual void setHandle(CBitmap* handle);
    virtual CBitmap* getHandle() const { return pHandle; }

    CBaseObject* newCopy() const override { return new CSlider(*this); }

    // Static, so one setting applies to every slider.
    static bool kAlwaysUseZoomFactor;

protected:
    // Where a drag measures from: see the mouse handling.
    float calculateDelta(const CPoint& where, CRect* handleRect = nullptr) const;
    void updateTravelLimits();
    bool isHorizontal() const { return (style & kHorizontal) != 0; }
    // True when either end bit is set. For example, CVerticalSlider's default style kBottom makes
    // it true, so the minimum sits at the bottom.
    bool isInverse() const { return (style & (kRight | kBottom)) != 0; }

    CPoint offset;
    CPoint offsetHandle;
    CBitmap* pHandle = nullptr;

    int32 style;
    Mode mode = kFreeClickMode;
    // Defaults to 10. CKnob's default is 1.5.
    float zoomFactor = 10.f;
    bool bDrawTransparentEnabled = true;
    int32 drawStyle = 0;
    CColor frameColor;
    CColor backColor;
    CColor valueColor;

    // These eight travel fields start at 0 and stay there until updateTravelLimits runs.
    CCoord widthOfSlider = 0;
    CCoord heightOfSlider = 0;
    CCoord rangeHandle = 0;
    CCoord minTmp = 0;
    CCoord maxTmp = 0;
    CCoord minPos = 0;
    CCoord widthControl = 0;
    CCoord heightControl = 0;

    // Drag state
    float delta = 0.f;
    float oldVal = 0.f;
    float startVal = 0.f;
    CButtonState oldButton;
    CPoint mouseStartPoint;
};

class CVerticalSlider : public CSlider
{
public:
    // The default style kBottom puts the minimum at the bottom.
    CVerticalSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos,
                    int32 iMaxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32 style = kBottom);
    // newCopy uses this defaulted copy constructor, so a copy made through CBaseObject is still a
    // CVerticalSlider.
    CVerticalSlider(const CVerticalSlider& other) = default;
    CBaseObject* newCopy() const override { return new CVerticalSlider(*this); }
};

class CHorizontalSlider : public CSlider
{
public:
    // The default style kRight puts the minimum at the right end.
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32 tag, int32 iMinPos,
                      int32 iMaxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), int32 style = kRight);
    // Defaulted like the vertical one, so newCopy keeps the CHorizontalSlider type.
    CHorizontalSlider(const CHorizontalSlider& other) = default;
    CBaseObject* newCopy() const override { return new CHorizontalSlider(*this); }
};

} // namespace VSTGUI
