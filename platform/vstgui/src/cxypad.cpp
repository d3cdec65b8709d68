/*
 * A pad control whose single value packs two coordinates in 0..1. x is rounded to thousandths, and
 * y, also in thousandths, is scaled by 1e-7 so it sits below x's digits. A drag maps the pointer,
 * less a margin of half the puck on each side, to x and y and sets the packed value. draw()
 * unpacks the value and paints a filled circle, with the round-rect radius as its diameter, at the
 * matching point.
 */
#include "vstgui/lib/controls/cxypad.h"

#include "vstgui/lib/cdrawcontext.h"

#include <cmath>

namespace VSTGUI
{

CXYPad::CXYPad(const CRect& size_)
    : CParamDisplay(size_)
{
    // Room for the packed value: x in the thousandths, y below them.
    CParamDisplay::setMax(2.f);
    // The largest packed value, x = 1 with y = 1, is 1.0001, which a maximum of 1 would cut off.
    setWantsFocus(true);
}

float CXYPad::calculateValue(float x, float y)
{
    // For example, x 0.25 and y 0.5 give 0.25 + 500 × 1e-7 = 0.25005; y adds at most 0.0001, too
    // little to change x's rounding.
    x = std::floor(x * 1000.f + 0.5f) * 0.001f;
    y = std::floor(y * 1000.f + 0.5f) * 0.0000001f;
    return x + y;
}

void CXYPad::calculateXY(float value, float& x, float& y)
{
    x = std::floor(value * 1000.f + 0.5f) * 0.001f;
    // Reverses the packing: 0.25005 rounds back to x 0.25, and the remainder 0.00005 × 1e7 = 500
    // gives y 0.5.
    y = std::floor((value - x) * 10000000.f + 0.5f) * 0.001f;
}

void CXYPad::boundValues(float& x, float& y)
{
    x = x < 0.f ? 0.f : (x > 1.f ? 1.f : x);
    y = y < 0.f ? 0.f : (y > 1.f ? 1.f : y);
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // When tracking stops on leaving the pad, the edit ends and the container is told to send no
    // more events, which drops its capture.
    if (stopTrackingOnMouseExit && !hitTest(where, buttons))
    {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    const CCoord r = getRoundRectRadius();
    CPoint p = where;
    // The half-radius margin makes the puck's centre range exactly match the pad. For example, at
    // width 110 with radius 10, w is 100, and a point 55 pixels in gives x 0.5.
    p.offset(-(size.left + r / 2.), -(size.top + r / 2.));
    // A pad no larger than its puck has no travel: the point counts as the origin.
    const CCoord w = size.getWidth() - r, h = size.getHeight() - r;
    float x = w > 0 ? static_cast<float>(p.x / w) : 0.f;
    float y = h > 0 ? static_cast<float>(p.y / h) : 0.f;
    boundValues(x, y);
    setValue(calculateValue(x, y));
    // valueChanged and repaint run only when setValue left the control dirty.
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseUp(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    endEdit();
    return kMouseEventHandled;
}

bool CXYPad::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    // The pad never handles the wheel.
    return false;
}

void CXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    float x, y;
    calculateXY(getValue(), x, y);
    const CCoord r = getRoundRectRadius();
    // The centre uses the same margin and travel as the mouse mapping, so the puck sits under the
    // pointer.
    CPoint centre(size.left + r / 2. + x * (size.getWidth() - r),
                  size.top + r / 2. + y * (size.getHeight() - r));
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(getFontColor());
    context->drawEllipse(
        CRect(centre.x - r / 2., centre.y - r / 2., centre.x + r / 2., centre.y + r / 2.),
        kDrawFilled);
    context->restoreGlobalState();
    setDirty(false);
}

} // namespace VSTGUI
