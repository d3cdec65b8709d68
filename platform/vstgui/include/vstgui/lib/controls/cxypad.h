/*
 * Declares an XY pad that stores both axes in the single value of its parameter display. It turns
 * that value back into x and y through the two static helpers. Mouse, wheel and draw handlers are
 * overridden to work on those coordinates.
 */
#pragma once

#include "cparamdisplay.h"

namespace VSTGUI
{

// A two-dimensional control; x and y (each 0..1, three decimals) are packed into one value.
class CXYPad : public CParamDisplay
{
public:
    explicit CXYPad(const CRect& size = CRect(0, 0, 0, 0));

    // False by default, so tracking continues when the pointer leaves the pad.
    void setStopTrackingOnMouseExit(bool state) { stopTrackingOnMouseExit = state; }
    bool getStopTrackingOnMouseExit() const { return stopTrackingOnMouseExit; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CParamDisplay::onWheel;
    void draw(CDrawContext* context) override;

    // Static, so code holding only the packed value can encode or decode it without a pad
    // instance.
    static float calculateValue(float x, float y);
    static void calculateXY(float value, float& x, float& y);

protected:
    // Empty overrides: attempts to change the bounds are ignored, so the packed value's range
    // stays fixed.
    void setMin(float) override {}
    void setMax(float) override {}
    void boundValues(float& x, float& y);

    bool stopTrackingOnMouseExit = false;
};

} // namespace VSTGUI
