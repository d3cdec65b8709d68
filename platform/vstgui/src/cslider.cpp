/*
 * Implements a bitmap slider: a handle bitmap travels over rangeHandle pixels along one axis, and
 * the normalized value maps to the handle position and back. The geometry fields minPos,
 * rangeHandle, offsetHandle and the handle size feed updateTravelLimits, which must run again
 * after any of them changes, and draw clamps the handle to its minTmp..maxTmp result. A drag runs
 * onMouseDown, which records delta through calculateDelta and opens an edit, then onMouseMoved,
 * which turns the pointer back into a value, then onMouseUp, which closes the edit. Drawing goes
 * background, then optional back, value and frame colours, then handle.
 */
#include "vstgui/lib/controls/cslider.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>
#include <tvx_saturate.h>

namespace VSTGUI
{

// When set, every drag on every slider behaves as if the zoom modifier were held.
bool CSlider::kAlwaysUseZoomFactor = false;

CSlider::CSlider(const CRect& size_, IControlListener* listener_, int32 tag_, int32 iMinPos,
                 int32 iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset_,
                 int32 style_)
    : CControl(size_, listener_, tag_, background),
      offset(offset_),
      pHandle(handle),
      style(style_)
{
    if (pHandle)
    {
        pHandle->remember();
        // The handle size is read once here; setHandle refreshes it for a new bitmap.
        widthOfSlider = pHandle->getWidth();
        heightOfSlider = pHandle->getHeight();
    }
    widthControl = size_.getWidth();
    heightControl = size_.getHeight();
    // iMinPos and iMaxPos are in parent coordinates. minPos is stored relative to the view's own
    // left or top edge, and rangeHandle is their difference. Example: a view at left 50 with
    // iMinPos 60 and iMaxPos 160 gets minPos 10 and rangeHandle 100.
    minPos = isHorizontal() ? iMinPos - size_.left : iMinPos - size_.top;
    rangeHandle = static_cast<CCoord>(iMaxPos) - static_cast<CCoord>(iMinPos);
    updateTravelLimits();
    setWantsFocus(true);
}

CSlider::CSlider(const CSlider& other)
    : CControl(other),
      offset(other.offset),
      offsetHandle(other.offsetHandle),
      pHandle(other.pHandle),
      style(other.style),
      mode(other.mode),
      zoomFactor(other.zoomFactor),
      bDrawTransparentEnabled(other.bDrawTransparentEnabled),
      drawStyle(other.drawStyle),
      frameColor(other.frameColor),
      backColor(other.backColor),
      valueColor(other.valueColor),
      widthOfSlider(other.widthOfSlider),
      heightOfSlider(other.heightOfSlider),
      rangeHandle(other.rangeHandle),
      minTmp(other.minTmp),
      maxTmp(other.maxTmp),
      minPos(other.minPos),
      widthControl(other.widthControl),
      heightControl(other.heightControl)
{
    // The copy shares the handle bitmap, so it takes its own reference for its destructor to
    // release.
    if (pHandle)
        pHandle->remember();
}

CSlider::~CSlider()
{
    if (pHandle)
        pHandle->forget();
}

CVerticalSlider::CVerticalSlider(const CRect& size_, IControlListener* listener_, int32 tag_,
                                 int32 iMinPos, int32 iMaxPos, CBitmap* handle, CBitmap* background,
                                 const CPoint& offset_, int32 style_)
    : CSlider(size_, listener_, tag_, iMinPos, iMaxPos, handle, background, offset_,
              style_ | kVertical)
{
}

CHorizontalSlider::CHorizontalSlider(const CRect& size_, IControlListener* listener_, int32 tag_,
                                     int32 iMinPos, int32 iMaxPos, CBitmap* handle,
                                     CBitmap* background, const CPoint& offset_, int32 style_)
    : CSlider(size_, listener_, tag_, iMinPos, iMaxPos, handle, background, offset_,
              style_ | kHorizontal)
{
}

void CSlider::updateTravelLimits()
{
    if (isHorizontal())
    {
        // minTmp and maxTmp bound the handle rect in view-local coordinates, from the first
        // position to the last position plus the handle's own size. Example: offsetHandle.x 5,
        // minPos 0, range 170 and handle width 20 give 5..195.
        minTmp = offsetHandle.x + minPos;
        maxTmp = minTmp + rangeHandle + widthOfSlider;
    }
    else
    {
        minTmp = offsetHandle.y + minPos;
        maxTmp = minTmp + rangeHandle + heightOfSlider;
    }
}

void CSlider::setViewSize(const CRect& rect, bool doInvalid)
{
    CControl::setViewSize(rect, doInvalid);
    // A resize resets the start to the view edge. The handle may then travel the whole length,
    // less its own size and the handle offset on both sides. Example: width 200, handle 20 and
    // offsetHandle.x 5 give rangeHandle 170.
    minPos = 0;
    if (isHorizontal())
        rangeHandle = rect.getWidth() - (widthOfSlider + offsetHandle.x * 2);
    else
        rangeHandle = rect.getHeight() - (heightOfSlider + offsetHandle.y * 2);
    widthControl = rect.getWidth();
    heightControl = rect.getHeight();
    updateTravelLimits();
}

void CSlider::setOffset(const CPoint& val)
{
    offset = val;
    setDirty(true);
}

void CSlider::setOffsetHandle(const CPoint& val)
{
    offsetHandle = val;
    // The travel limits depend on offsetHandle, so they are rebuilt before the redraw.
    updateTravelLimits();
    setDirty(true);
}

void CSlider::setFrameColor(CColor color)
{
    if (frameColor != color)
    {
        frameColor = color;
        invalid();
    }
}

void CSlider::setBackColor(CColor color)
{
    if (backColor != color)
    {
        backColor = color;
        invalid();
    }
}

void CSlider::setValueColor(CColor color)
{
    if (valueColor != color)
    {
        valueColor = color;
        invalid();
    }
}

void CSlider::setDrawStyle(int32 newStyle)
{
    if (drawStyle != newStyle)
    {
        drawStyle = newStyle;
        invalid();
    }
}

void CSlider::setZoomFactor(float val)
{
    // Zero, negative and non-finite factors are rejected, because onMouseMoved divides by this
    // factor.
    if (std::isfinite(val) && val > 0.f)
        zoomFactor = val;
}

void CSlider::setStyle(int32 newStyle)
{
    style = newStyle;
    // The style carries the orientation, which picks the axis the limits are measured on.
    updateTravelLimits();
    setDirty(true);
}

void CSlider::setHandle(CBitmap* handle)
{
    if (handle != pHandle)
    {
        if (handle)
            handle->remember();
        if (pHandle)
            pHandle->forget();
        pHandle = handle;
    }
    // The sizes are refreshed even when the handle is unchanged. With no handle both become 0 and
    // the handle takes no room.
    widthOfSlider = pHandle ? pHandle->getWidth() : 0;
    heightOfSlider = pHandle ? pHandle->getHeight() : 0;
    updateTravelLimits();
    setDirty(true);
}

float CSlider::calculateDelta(const CPoint& where, CRect* handleRect) const
{
    const bool horizontal = isHorizontal();
    // base is the handle's first position in the same coordinates as where: the view origin plus
    // the handle offset.
    CCoord base = horizontal ? size.left + offsetHandle.x : size.top + offsetHandle.y;
    if (mode == kFreeClickMode)
        return static_cast<float>(base + (horizontal ? widthOfSlider : heightOfSlider) / 2 - 1);
    float n = getValueNormalized();
    if (isInverse())
        n = 1.f - n;
    CCoord pos = base + tvxSaturateToInt<int32>(n * rangeHandle);
    if (handleRect)
    {
        if (horizontal)
        {
            handleRect->left = pos;
            handleRect->top = size.top + offsetHandle.y;
        }
        else
        {
            handleRect->left = size.left + offsetHandle.x;
            handleRect->top = pos;
        }
        handleRect->setWidth(widthOfSlider);
        handleRect->setHeight(heightOfSlider);
    }
    // Otherwise delta keeps the distance between the pointer and the handle's start. The first
    // move then reproduces the current value, and later moves shift it by the pointer's travel
    // instead of jumping.
    return static_cast<float>(base + ((horizontal ? where.x : where.y) - pos));
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    CRect handleRect;
    delta = calculateDelta(where, mode != kFreeClickMode ? &handleRect : nullptr);
    // Touch mode only starts a drag when the press lands on the handle.
    if (mode == kTouchMode && !handleRect.pointInside(where))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // getMin() - 1 marks oldVal as unset, so the first move records the zoom anchor.
    oldVal = getMin() - 1;
    oldButton = buttons;
    // In relative-touch mode checkDefaultValue runs only for presses on the handle.
    if (mode != kRelativeTouchMode || handleRect.pointInside(where))
    {
        if (checkDefaultValue(buttons))
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    startVal = value;
    beginEdit();
    mouseStartPoint = where;
    // With the zoom modifier held at the press, the value stays where it is until the pointer
    // moves.
    if (buttons() & kZoomModifier)
        return kMouseEventHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (!(buttons() & kLButton))
        return kMouseEventHandled;
    // No travel: a drag cannot say where the value goes.
    if (!(rangeHandle > 0))
        return kMouseEventHandled;
    CButtonState b = buttons;
    // Forcing the modifier makes kAlwaysUseZoomFactor act like a held key, including the anchor
    // logic below.
    if (kAlwaysUseZoomFactor)
        b |= kZoomModifier;
    const bool zoom = (b() & kZoomModifier) != 0;
    // The zoomed drag measures from the value where zooming started.
    if (oldVal == getMin() - 1 || !zoom || oldButton != b)
    {
        // The anchor resets whenever zoom is off or the buttons change, so a zoomed drag measures
        // from where zooming began.
        oldVal = getValueNormalized();
        oldButton = b;
    }
    float n = static_cast<float>(((isHorizontal() ? where.x : where.y) - delta) / rangeHandle);
    if (isInverse())
        n = 1.f - n;
    // Zoom scales movement around the anchor. Example: anchor 0.5, zoomFactor 10 and a raw value
    // of 0.7 give 0.52.
    if (zoom)
        n = oldVal + (n - oldVal) / zoomFactor;
    setValueNormalized(n);
    // Listeners are notified and a repaint is requested only when the view is dirty after the set.
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    if (!std::isfinite(distance))
        return false;
    // The zoom modifier gives a tenth of the step. Example: wheelInc 0.1 with distance 1 adds 0.1,
    // or 0.01 with the modifier held.
    float step = (buttons() & kZoomModifier) ? wheelInc * 0.1f : wheelInc;
    // Each wheel event is a complete edit of its own, opened and closed here.
    beginEdit();
    setValueNormalized(getValueNormalized() + distance * step);
    if (isDirty())
    {
        invalid();
        valueChanged();
    }
    endEdit();
    return true;
}

void CSlider::draw(CDrawContext* context)
{
    float n = getValueNormalized();
    if (isInverse())
        n = 1.f - n;
    if (CBitmap* background = getDrawBackground())
    {
        // The background is drawn at the size recorded at construction or at the last resize,
        // placed at the view's position and read from offset inside the bitmap.
        CRect r(0, 0, widthControl, heightControl);
        r.offset(size.left, size.top);
        background->draw(context, r, offset);
    }
    if (drawStyle & (kDrawBack | kDrawValue | kDrawFrame))
    {
        context->saveGlobalState();
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        if (drawStyle & kDrawBack)
        {
            context->setFillColor(backColor);
            context->drawRect(size, kDrawFilled);
        }
        if (drawStyle & kDrawValue)
        {
            CRect bar = size;
            // Example: a 100-wide horizontal slider at 0.25 fills the left 25 pixels, and
            // kDrawInverted fills from there to the right edge instead. Vertically, the plain bar
            // runs from the value position to the bottom and the inverted bar from the top down to
            // it.
            CCoord at = std::floor(n * (isHorizontal() ? size.getWidth() : size.getHeight()));
            if (isHorizontal())
                bar.right = bar.left + at;
            else
                bar.top = bar.top + at;
            if (drawStyle & kDrawInverted)
            {
                if (isHorizontal())
                {
                    bar.left = bar.right;
                    bar.right = size.right;
                }
                else
                {
                    bar.bottom = bar.top;
                    bar.top = size.top;
                }
            }
            context->setFillColor(valueColor);
            context->drawRect(bar, kDrawFilled);
        }
        if (drawStyle & kDrawFrame)
        {
            context->setFrameColor(frameColor);
            context->drawRect(size, kDrawStroked);
        }
        context->restoreGlobalState();
    }
    if (pHandle)
    {
        CRect r;
        if (isHorizontal())
        {
            r.top = offsetHandle.y;
            r.bottom = r.top + heightOfSlider;
            // The handle rect is built in view-local coordinates, clamped to the travel limits,
            // then moved by the view's origin.
            r.left = offsetHandle.x + std::floor(n * rangeHandle);
            if (r.left < minTmp)
                r.left = minTmp;
            r.right = r.left + widthOfSlider;
            if (r.right > maxTmp)
                r.right = maxTmp;
        }
        else
        {
            r.left = offsetHandle.x;
            r.right = r.left + widthOfSlider;
            r.top = offsetHandle.y + std::floor(n * rangeHandle);
            if (r.top < minTmp)
                r.top = minTmp;
            r.bottom = r.top + heightOfSlider;
            if (r.bottom > maxTmp)
                r.bottom = maxTmp;
        }
        r.offset(size.left, size.top);
        pHandle->draw(context, r);
    }
    setDirty(false);
}

} // namespace VSTGUI
