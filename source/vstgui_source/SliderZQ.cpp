/*
 * Turns pointer gestures into values for a slider built on either VSTGUI slider base, and draws it
 * from the toolkit's fields. A press checks the left button and the slider mode, may apply the
 * default value, opens an edit, then, unless the zoom modifier is held, runs a first move. Moves
 * map the pointer to a normalized position, scaled down around m_fZoomStartValue while the zoom
 * modifier is held. Press and move share m_dDelta, m_fZoomStartValue and m_ButtonState, and a
 * release clears the button state and closes the edit. Drawing paints the background, an optional
 * frame and value bar, then the handle at the value, snapped to a step for switch sliders.
 */
#include "SliderZQ.h"

#include "ControlKeysAndSteps.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>

using namespace VSTGUI;

namespace
{
// Used whenever getZoomFactor() gives zero, a negative number, NaN or an infinity.
constexpr float kDefaultSliderZoomFactor = 10.0f; // VSTGUI's, kept for a factor it would refuse
} // namespace

template <class SliderBase>
CSliderZQ<SliderBase>::CSliderZQ(const CRect& rect, IControlListener* pListener, int32 iTag,
                                 int32 iMinPos, int32 iMaxPos, CBitmap* pHandleBitmap,
                                 CBitmap* pBitmap, const CPoint& ptOffset, int32 iStyle)
    : SliderBase(rect, pListener, iTag, iMinPos, iMaxPos, pHandleBitmap, pBitmap, ptOffset, iStyle)
{
}

template <class SliderBase>
CSliderZQ<SliderBase>::~CSliderZQ() = default;

template <class SliderBase>
float CSliderZQ<SliderBase>::normalizedValue() const
{
    // Maps the value onto 0..1 of min..max; for example min 0, max 10 and value 2.5 give 0.25. A
    // zero or non-finite range gives 0 rather than a division by it.
    const float range = this->getMax() - this->getMin();
    if (range == 0.0f || !std::isfinite(range))
        return 0.0f;
    return (this->getValue() - this->getMin()) / range;
}

template <class SliderBase>
CMouseEventResult CSliderZQ<SliderBase>::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    const CSlider::Mode sliderMode = this->getMode();
    CRect handleRect;
    // The delta is the pointer's offset from the handle's reference point, subtracted from every
    // later position in onMouseMoved. The handle rectangle is asked for only outside free-click
    // mode.
    m_dDelta =
        this->calculateDelta(where, sliderMode != CSlider::kFreeClickMode ? &handleRect : nullptr);
    const bool onHandle = handleRect.pointInside(where);
    if (sliderMode == CSlider::kTouchMode && !onHandle)
        return kMouseEventNotHandled;

    // One below the minimum marks the start as not yet taken; the first move replaces it with the
    // normalized value.
    m_fZoomStartValue = this->getMin() - 1.0f; // not set
    m_ButtonState = buttons;
    // In relative touch mode only a press on the handle may set the default.
    if (sliderMode != CSlider::kRelativeTouchMode || onHandle)
    {
        if (checkDefaultValue(buttons))
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // A press after a lost release must not nest a second edit: its gesture would never end.
    if (!this->isEditing())
        this->beginEdit();
    // With the zoom modifier the handle stays; otherwise it jumps under the pointer at once.
    if (buttons() & TvxControlKeys::zoomModifier(m_bAAXSlider))
        return kMouseEventHandled;
    // The press runs as the first move, so the handle lands under the pointer straight away.
    return onMouseMoved(where, buttons);
}

template <class SliderBase>
CMouseEventResult CSliderZQ<SliderBase>::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!this->isEditing())
        return kMouseEventNotHandled;
    // A move without the left button leaves the edit open but changes nothing.
    if (!(buttons() & kLButton))
        return kMouseEventHandled;

    const bool zoom = (buttons() & TvxControlKeys::zoomModifier(m_bAAXSlider)) != 0;
    // Without zoom the start follows the value on every move. With zoom it is taken again only
    // when the buttons or modifiers change, so a zoomed drag scales around a fixed point.
    if (m_fZoomStartValue == this->getMin() - 1.0f)
        m_fZoomStartValue = normalizedValue();
    // While the zoom modifier stays held, the zoomed drag continues from where it began.
    if (buttons != m_ButtonState && zoom)
    {
        m_fZoomStartValue = normalizedValue();
        m_ButtonState = buttons;
    }
    else if (!zoom)
    {
        m_fZoomStartValue = normalizedValue();
    }

    // Without travel the pointer cannot say where the value goes.
    if (!(this->rangeHandle > 0))
        return kMouseEventHandled;
    const CCoord position = this->isHorizontal() ? where.x : where.y;
    // For example a delta of 10, a pointer at 60 and a travel of 100 give n = 0.5. With kRight or
    // kBottom the position is mirrored, so 0.2 becomes 0.8.
    float n = static_cast<float>(position - m_dDelta) / static_cast<float>(this->rangeHandle);
    if (this->getStyle() & (kRight | kBottom))
        n = 1.0f - n;
    if (zoom)
    {
        float factor = this->getZoomFactor();
        if (!(factor > 0.0f) || !std::isfinite(factor))
            factor = kDefaultSliderZoomFactor;
        // The pointer's distance from the start is divided by the factor: a start of 0.5, a
        // pointer n of 0.7 and a factor of 10 give 0.52.
        n = m_fZoomStartValue + (n - m_fZoomStartValue) / factor;
    }
    if (!std::isfinite(n))
        return kMouseEventHandled;

    this->setValueNormalized(n);
    if (this->isDirty())
    {
        // The listener is told only when setting the value made the control dirty.
        this->valueChanged();
        this->invalid();
    }
    return kMouseEventHandled;
}

template <class SliderBase>
CMouseEventResult CSliderZQ<SliderBase>::onMouseUp(CPoint&, const CButtonState&)
{
    // Cleared so that the next press compares modifiers against its own buttons.
    m_ButtonState = 0;
    this->endEdit();
    return kMouseEventHandled;
}

template <class SliderBase>
bool CSliderZQ<SliderBase>::checkDefaultValue(CButtonState buttons)
{
    if (!TvxControlKeys::isDefaultClick(buttons, m_bAAXSlider))
        return false;
    TvxControlKeys::applyDefaultValue(*this);
    return true;
}

template <class SliderBase>
void CSliderZQ<SliderBase>::drawValueBar(CDrawContext* context)
{
    const int32 flags = this->drawStyle;
    const bool horizontal = this->isHorizontal();
    CRect r = this->getViewSize();
    if (flags & CSlider::kDrawFrame)
        r.inset(1, 1);
    float v = normalizedValue();
    if (flags & CSlider::kDrawValueFromCenter)
    {
        if (flags & CSlider::kDrawInverted)
            v = 1.0f - v;
        if (horizontal)
        {
            const CCoord width = r.getWidth();
            // The bar spans from the centre to the value. With a width of 100 and v 0.25, right
            // becomes left + 25 and left becomes left + 50; normalize swaps them, so the bar fills
            // 25..50, left of centre.
            r.right = r.left + width * v;
            r.left += width / 2.0;
        }
        else
        {
            const CCoord height = r.getHeight();
            r.bottom = r.top + height * v;
            r.top += height / 2.0;
        }
        r.normalize();
    }
    else if (horizontal)
    {
        if (flags & CSlider::kDrawInverted)
            r.left = r.right - r.getWidth() * v;
        else
            r.right = r.left + r.getWidth() * v;
    }
    else
    {
        if (flags & CSlider::kDrawInverted)
            r.bottom = r.top + r.getHeight() * v;
        else
            r.top = r.bottom - r.getHeight() * v;
    }
    context->setFillColor(this->valueColor);
    context->drawRect(r, kDrawFilled);
}

template <class SliderBase>
void CSliderZQ<SliderBase>::drawHandle(CDrawContext* context)
{
    // The snapped value is kept: the slider shows, and holds, only enumerated steps.
    if (m_bSwitchSlider)
        this->value = tvxSnapToSwitchStep(this->value, m_fSwitchMax);
    float n = normalizedValue();
    if (this->getStyle() & (kRight | kBottom))
        n = 1.0f - n;
    // A value that is not finite has no place on the track: draw the handle at its start.
    const CCoord travel = std::isfinite(n) ? std::floor(n * this->rangeHandle) : 0.0;
    CRect r;
    if (this->isHorizontal())
    {
        r.top = this->offsetHandle.y;
        r.bottom = r.top + this->heightOfSlider;
        r.left = this->offsetHandle.x + travel;
        // The handle is clamped to minTmp..maxTmp, so its size shrinks at the ends instead of
        // leaving the track.
        if (r.left < this->minTmp)
            r.left = this->minTmp;
        r.right = r.left + this->widthOfSlider;
        if (r.right > this->maxTmp)
            r.right = this->maxTmp;
    }
    else
    {
        r.left = this->offsetHandle.x;
        r.right = r.left + this->widthOfSlider;
        r.top = this->offsetHandle.y + travel;
        if (r.top < this->minTmp)
            r.top = this->minTmp;
        r.bottom = r.top + this->heightOfSlider;
        if (r.bottom > this->maxTmp)
            r.bottom = this->maxTmp;
    }
    r.offset(this->getViewSize().left, this->getViewSize().top);
    this->pHandle->draw(context, r, CPoint(0, 0), 1.0f);
}

template <class SliderBase>
void CSliderZQ<SliderBase>::draw(CDrawContext* context)
{
    const CRect& viewSize = this->getViewSize();
    if (CBitmap* background = this->getDrawBackground())
    {
        CRect r(0, 0, this->widthControl, this->heightControl);
        r.offset(viewSize.left, viewSize.top);
        background->draw(context, r, this->offset, 1.0f);
    }
    const int32 flags = this->drawStyle;
    if (flags != 0)
    {
        context->saveGlobalState();
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setLineStyle(kLineSolid);
        const bool frame = (flags & CSlider::kDrawFrame) != 0;
        const bool back = (flags & CSlider::kDrawBack) != 0;
        if (frame || back)
        {
            context->setFrameColor(this->frameColor);
            context->setFillColor(this->backColor);
            // Frame and back together give a filled, stroked rectangle; either alone gives only a
            // stroke or only a fill.
            context->drawRect(viewSize, frame && back ? kDrawFilledAndStroked
                                        : frame       ? kDrawStroked
                                                      : kDrawFilled);
        }
        context->setDrawMode(kAntiAliasing);
        if (flags & CSlider::kDrawValue)
            drawValueBar(context);
        context->restoreGlobalState();
    }
    if (this->pHandle)
        drawHandle(context);
    this->setDirty(false);
}

// The member definitions are here, so these two bases are the only ones the template can be used
// with.
template class CSliderZQ<CVerticalSlider>;
template class CSliderZQ<CHorizontalSlider>;

CVerticalSliderZQ::~CVerticalSliderZQ() = default;
CHorizontalSliderZQ::~CHorizontalSliderZQ() = default;
