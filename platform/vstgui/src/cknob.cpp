/*
 * Implements a round knob that turns its value into an angle: startAngle is where the minimum lies
 * and rangeAngle is the sweep up to the maximum. Dragging follows the pointer around the centre,
 * or moves linearly with the pointer's distance, depending on the frame's knob mode, with Alt
 * switching between the two. Drawing puts a corona arc up to the current value over the background
 * and then a handle, which is a bitmap, a dot or a shadowed line. CAnimKnob instead shows one
 * frame of a vertical strip bitmap, picked by the value.
 */
#include "vstgui/lib/controls/cknob.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"

#include <cmath>
#include <tvx_saturate.h>

namespace VSTGUI
{

// The default angles, with y pointing down, put the minimum at the bottom left (135 degrees) and
// sweep 270 degrees clockwise to the bottom right. The handle bitmap gets a reference, which the
// destructor releases.
CKnob::CKnob(const CRect& size_, IControlListener* listener_, int32 tag_, CBitmap* background,
             CBitmap* handle, const CPoint& offset_, int32 drawStyle_)
    : CControl(size_, listener_, tag_, background),
      offset(offset_),
      drawStyle(drawStyle_),
      pHandle(handle),
      startAngle(static_cast<float>(3. * M_PI / 4.)),
      rangeAngle(static_cast<float>(3. * M_PI / 2.))
{
    if (pHandle)
        pHandle->remember();
    setWantsFocus(true);
}

CKnob::CKnob(const CKnob& other)
    : CControl(other),
      offset(other.offset),
      drawStyle(other.drawStyle),
      colorHandle(other.colorHandle),
      colorShadowHandle(other.colorShadowHandle),
      coronaColor(other.coronaColor),
      inset(other.inset),
      coronaInset(other.coronaInset),
      handleLineWidth(other.handleLineWidth),
      pHandle(other.pHandle),
      startAngle(other.startAngle),
      rangeAngle(other.rangeAngle),
      zoomFactor(other.zoomFactor)
{
    if (pHandle)
        pHandle->remember();
}

CKnob::~CKnob()
{
    if (pHandle)
        pHandle->forget();
}

void CKnob::setMin(float val)
{
    CControl::setMin(val);
    setDirty(true);
}

void CKnob::setMax(float val)
{
    CControl::setMax(val);
    setDirty(true);
}

void CKnob::setStartAngle(float val)
{
    // Non-finite angles are ignored, so drawing and hit math never see NaN.
    if (std::isfinite(val))
    {
        startAngle = val;
        setDirty(true);
    }
}

void CKnob::setRangeAngle(float val)
{
    if (std::isfinite(val))
    {
        rangeAngle = val;
        setDirty(true);
    }
}

void CKnob::setZoomFactor(float val)
{
    // Must be finite and positive, because it scales the drag distance in beginDrag; it doesn't
    // affect drawing, so nothing is marked dirty.
    if (std::isfinite(val) && val > 0.f)
        zoomFactor = val;
}

void CKnob::setDrawStyle(int32 style)
{
    drawStyle = style;
    setDirty(true);
}
void CKnob::setCoronaColor(CColor color)
{
    coronaColor = color;
    setDirty(true);
}
void CKnob::setColorHandle(CColor color)
{
    colorHandle = color;
    setDirty(true);
}
void CKnob::setColorShadowHandle(CColor color)
{
    colorShadowHandle = color;
    setDirty(true);
}
void CKnob::setCoronaInset(CCoord val)
{
    coronaInset = val;
    setDirty(true);
}
void CKnob::setHandleLineWidth(CCoord width)
{
    handleLineWidth = width;
    setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    if (bitmap == pHandle)
        return;
    // The new bitmap is retained before the old one is released.
    if (bitmap)
        bitmap->remember();
    if (pHandle)
        pHandle->forget();
    pHandle = bitmap;
    setDirty(true);
}

// Takes a point relative to the knob's top-left. Dividing by the radii treats a non-square knob as
// an ellipse, and the angle is measured from the middle of the sweep. With the default angles the
// middle is straight up: a point above the centre gives -pi/2 - 3pi/2 = -2pi, which wraps to 0, so
// the value is the middle of the range. Points in the gap beyond either end clamp to the max or
// the min.
float CKnob::valueFromPoint(CPoint& point) const
{
    const double half = rangeAngle / 2.;
    const double cx = getWidth() / 2., cy = getHeight() / 2.;
    const double rx = cx - inset, ry = cy - inset;
    double angle = std::atan2((point.y - cy) / ry, (point.x - cx) / rx) - (startAngle + half);
    angle = std::fmod(angle + M_PI, 2. * M_PI);
    if (angle < 0)
        angle += 2. * M_PI;
    angle -= M_PI; // now in [-pi, pi)
    if (angle > half)
        return getMax();
    if (angle < -half)
        return getMin();
    return getMin() + static_cast<float>((0.5 + angle / rangeAngle) * getRange());
}

void CKnob::valueToPoint(CPoint& point) const
{
    // Returns a point on the inset ellipse, relative to the knob's own top-left, which draw then
    // shifts into frame coordinates.
    const double angle = startAngle + getValueNormalized() * rangeAngle;
    const double cx = getWidth() / 2., cy = getHeight() / 2.;
    point.x = cx + std::cos(angle) * (cx - inset);
    point.y = cy + std::sin(angle) * (cy - inset);
}

void CKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size, offset);
    CPoint centre(size.left + getWidth() / 2., size.top + getHeight() / 2.);
    CPoint tip;
    valueToPoint(tip);
    tip.offset(size.left, size.top);
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing);
    if (drawStyle & kCoronaDrawing)
    {
        context->setFrameColor(coronaColor);
        context->setLineWidth(handleLineWidth + 1);
        // The arc is approximated by 32 straight segments from startAngle to the value's angle,
        // and is skipped once the corona inset leaves no radius.
        const int segments = 32;
        double from = startAngle, to = startAngle + getValueNormalized() * rangeAngle;
        double rx = getWidth() / 2. - coronaInset, ry = getHeight() / 2. - coronaInset;
        for (int i = 0; i < segments && rx > 0 && ry > 0; ++i)
        {
            double a0 = from + (to - from) * i / segments,
                   a1 = from + (to - from) * (i + 1) / segments;
            context->drawLine(CPoint(centre.x + std::cos(a0) * rx, centre.y + std::sin(a0) * ry),
                              CPoint(centre.x + std::cos(a1) * rx, centre.y + std::sin(a1) * ry));
        }
    }
    // A handle bitmap wins over both drawn styles; a line is drawn only when neither the bitmap
    // nor the circle style applies.
    if (pHandle)
    {
        CCoord w = pHandle->getWidth(), h = pHandle->getHeight();
        pHandle->draw(context, CRect(tip.x - w / 2, tip.y - h / 2, tip.x + w / 2, tip.y + h / 2));
    }
    else if (drawStyle & kHandleCircleDrawing)
    {
        context->setFillColor(colorHandle);
        context->drawEllipse(CRect(tip.x - 3, tip.y - 3, tip.x + 3, tip.y + 3), kDrawFilled);
    }
    else
    {
        context->setLineWidth(handleLineWidth);
        context->setFrameColor(colorShadowHandle);
        // A shadow line one pixel down and right, under the main line.
        context->drawLine(CPoint(centre.x + 1, centre.y + 1), CPoint(tip.x + 1, tip.y + 1));
        context->setFrameColor(colorHandle);
        context->drawLine(centre, tip);
    }
    context->restoreGlobalState();
    setDirty(false);
}

void CKnob::beginDrag(const CPoint& where, const CButtonState& buttons)
{
    // Records the drag origin, so later moves measure from here; onMouseMoved calls this again
    // when the buttons change.
    firstPoint = lastPoint = where;
    startValue = value;
    dragButtons = buttons;
    int32 mode = getFrame() ? getFrame()->getKnobMode() : CFrame::kDefaultKnobMode;
    linearDrag = (mode == kLinearMode);
    if (buttons() & kAlt)
        linearDrag = !linearDrag;
    float pixels = kLinearRange;
    if (buttons() & kZoomModifier)
        pixels *= zoomFactor;
    // The value change per pixel: a drag of kLinearRange pixels covers the whole range, and the
    // zoom modifier stretches that distance by zoomFactor.
    dragCoef = getRange() / pixels;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The edit is opened before the default-value check, so a reset to the default is also wrapped
    // in begin and end edit.
    beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginDrag(where, buttons);
    if (linearDrag)
        return kMouseEventHandled;
    // In circular mode the press itself moves the knob to the pointer.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // A move without the left button is taken but changes nothing.
    if (!(buttons() & kLButton))
        return kMouseEventHandled;
    if (buttons != dragButtons)
        beginDrag(where, buttons); // a modifier changed: go on from here
    if (linearDrag)
    {
        // Up and right both increase the value: 10 pixels up and 5 right make a diff of 15.
        double diff = (firstPoint.y - where.y) + (where.x - firstPoint.x);
        setValue(static_cast<float>(startValue + diff * dragCoef));
    }
    else
    {
        CPoint local = where;
        local.offset(-size.left, -size.top);
        float target = valueFromPoint(local);
        int32 mode = getFrame() ? getFrame()->getKnobMode() : CFrame::kDefaultKnobMode;
        if (mode == kRelativCircularMode)
        {
            CPoint previous = lastPoint;
            previous.offset(-size.left, -size.top);
            // Relative mode adds the angle change since the last move instead of jumping to the
            // pointer, so grabbing the knob anywhere doesn't snap it.
            setValue(value + (target - valueFromPoint(previous)));
        }
        else
        {
            setValue(target);
        }
    }
    lastPoint = where;
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    if (!std::isfinite(distance))
        return false;
    // The zoom modifier makes each wheel step ten times finer.
    float step = (buttons() & kZoomModifier) ? wheelInc * 0.1f : wheelInc;
    beginEdit();
    setValue(value + distance * step * getRange());
    if (isDirty())
    {
        invalid();
        valueChanged();
    }
    endEdit();
    return true;
}

CAnimKnob::CAnimKnob(const CRect& size_, IControlListener* listener_, int32 tag_, int32 subPixmaps_,
                     CCoord heightOfOneImage_, CBitmap* background, const CPoint& offset_)
    : CKnob(size_, listener_, tag_, background, nullptr, offset_)
{
    // No inset, so the strip frames fill the whole control.
    inset = 0;
    CAnimKnob::setNumSubPixmaps(subPixmaps_);
    // Set after the count because, when a background exists, the height derives the count from the
    // bitmap and overrides the value passed in.
    CAnimKnob::setHeightOfOneImage(heightOfOneImage_);
}

void CAnimKnob::setHeightOfOneImage(const CCoord& height)
{
    IMultiBitmapControl::setHeightOfOneImage(height);
    CBitmap* bitmap = getDrawBackground();
    if (bitmap && height > 0 && std::isfinite(height))
        subPixmaps = tvxSaturateToInt<int32>(bitmap->getHeight() / height);
    setDirty(true);
}

void CAnimKnob::setNumSubPixmaps(int32 numSubPixmaps)
{
    IMultiBitmapControl::setNumSubPixmaps(numSubPixmaps);
    invalid();
}

void CAnimKnob::setBackground(CBitmap* background)
{
    CKnob::setBackground(background);
    // Recomputes the frame count for the new bitmap.
    if (heightOfOneImage > 0)
        setHeightOfOneImage(heightOfOneImage);
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
    {
        float v = getValueNormalized();
        if (bInverseBitmap)
            v = 1.f - v;
        CPoint source(0, 0);
        if (subPixmaps > 1 && heightOfOneImage > 0)
        {
            // Picks the frame's top edge: with 5 frames of 10 pixels and a value of 0.55, y =
            // floor(0.55*10*4) = 22, minus 22 mod 10 gives 20, the third frame.
            double y = std::floor(v * heightOfOneImage * (subPixmaps - 1));
            y -= std::fmod(y, heightOfOneImage); // the top of the frame it falls in
            if (std::isfinite(y))
                source.y = y;
        }
        bitmap->draw(context, size, source);
    }
    setDirty(false);
}

} // namespace VSTGUI
