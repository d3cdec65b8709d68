#include "KnobZQ.h"

#include "ControlKeysAndSteps.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cframe.h"

#include <cmath>
#include <limits>

using namespace VSTGUI;

namespace
{
constexpr int32 kDragModeModifier = kAlt;      // Option: linear <-> circular
constexpr float kDefaultKnobZoomFactor = 1.5f; // VSTGUI's, kept for a factor it would refuse
constexpr double kIntLimit = 2147483648.0;     // 2^31
} // namespace

CKnobZQ::CKnobZQ(const CRect& rect, IControlListener* pListener, int32 iTag, int32 iSubPixmaps,
                 CCoord dHeightOfOneImage, CBitmap* pBitmap, const CPoint& ptOffset,
                 bool bSwitchKnob)
    : CAnimKnob(rect, pListener, iTag, iSubPixmaps, dHeightOfOneImage, pBitmap, ptOffset),
      m_bSwitchKnob(bSwitchKnob)
{
}

CKnobZQ::~CKnobZQ() = default;

void CKnobZQ::valueChanged()
{
    CAnimKnob::valueChanged();
}

float CKnobZQ::dragRange(const CButtonState& buttons) const
{
    float range = kLinearRange;
    if (buttons() & TvxControlKeys::zoomModifier(m_bAAXKnob))
    {
        const float zoom = getZoomFactor();
        range *= (zoom > 0.0f && std::isfinite(zoom)) ? zoom : kDefaultKnobZoomFactor;
    }
    return range;
}

float CKnobZQ::angleValue(CPoint& where) const
{
    // No radius: every coordinate would be divided by zero.
    const double radiusX = getWidth() / 2. - getInsetValue();
    const double radiusY = getHeight() / 2. - getInsetValue();
    if (radiusX == 0. || radiusY == 0. || !std::isfinite(radiusX) || !std::isfinite(radiusY) ||
        !std::isfinite(getRangeAngle()) || !std::isfinite(getStartAngle()))
        return std::numeric_limits<float>::quiet_NaN();
    return valueFromPoint(where);
}

CMouseEventResult CKnobZQ::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    // A press after a lost release must not nest a second edit: its gesture would never end.
    if (!isEditing())
        beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    m_ptFirst = where;
    m_fStartValue = getOldValue();
    m_bLinearDrag = false;
    m_fEntryValue = value;
    m_fRange = kLinearRange;
    m_fCoefficient = getRange() / m_fRange;
    m_ButtonState = buttons;

    const int32 knobMode = getFrame() ? getFrame()->getKnobMode() : CFrame::kDefaultKnobMode;
    const bool optionHeld = (buttons() & kDragModeModifier) != 0;
    const bool linear = (knobMode == kLinearMode) ? !optionHeld : optionHeld;
    if (linear)
    {
        m_fRange = dragRange(buttons);
        m_ptLast = where;
        m_bLinearDrag = true;
        m_fCoefficient = getRange() / m_fRange;
    }
    else
    {
        CPoint local = where;
        local.offset(-getViewSize().left, -getViewSize().top);
        // A knob whose geometry gives no angle keeps its start value.
        const float pressValue = angleValue(local);
        if (std::isfinite(pressValue))
            m_fStartValue = pressValue;
        m_ptLast = where;
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnobZQ::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    const float halfRange = getRange() * 0.5f;
    if (where == m_ptLast)
        return kMouseEventHandled;
    m_ptLast = where;

    if (m_bLinearDrag)
    {
        const float d = static_cast<float>((m_ptFirst.y - where.y) + (where.x - m_ptFirst.x));
        if (buttons != m_ButtonState)
        {
            // The modifier changed: keep the value where it is, change only the rate.
            m_fRange = dragRange(buttons);
            const float coefficient = getRange() / m_fRange;
            m_fEntryValue += d * (m_fCoefficient - coefficient);
            m_fCoefficient = coefficient;
            m_ButtonState = buttons;
        }
        const float newValue = m_fEntryValue + d * m_fCoefficient;
        if (std::isfinite(newValue))
        {
            value = newValue;
            bounceValue();
        }
    }
    else
    {
        where.offset(-getViewSize().left, -getViewSize().top);
        const float newValue = angleValue(where);
        // No angle for this point (degenerate geometry): the value stays.
        if (std::isfinite(newValue))
        {
            value = newValue;
            // Crossing the gap at the bottom sticks at the end the drag came from.
            if (m_fStartValue - value > halfRange)
                value = getMax();
            else if (value - m_fStartValue > halfRange)
                value = getMin();
            else
                m_fStartValue = value;
        }
    }

    if (value != getOldValue())
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKnobZQ::onMouseUp(CPoint&, const CButtonState&)
{
    endEdit();
    return kMouseEventHandled;
}

bool CKnobZQ::checkDefaultValue(CButtonState buttons)
{
    if (!TvxControlKeys::isDefaultClick(buttons, m_bAAXKnob))
        return false;
    TvxControlKeys::applyDefaultValue(*this);
    return true;
}

CPoint CKnobZQ::filmstripOffset() const
{
    CPoint source(0, 0);
    const CCoord height = getHeightOfOneImage();
    if (!(value >= 0.0f) || !(height > 0))
        return source;
    const double v = bInverseBitmap ? 1.0 - value : value;
    const double span = height * (getNumSubPixmaps() - 1);
    const double y = std::floor(v * span);
    // The image boundary needs whole pixels: a height below 1 or beyond int, or an offset
    // beyond int, cannot be placed and shows the first image.
    if (!(height >= 1.0 && height < kIntLimit) || !(y >= -kIntLimit && y < kIntLimit))
        return source;
    const int32 whole = static_cast<int32>(y);
    source.y = y - whole % static_cast<int32>(height);
    return source;
}

void CKnobZQ::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
    {
        // The snapped value is kept: the knob shows, and holds, only enumerated steps.
        if (m_bSwitchKnob)
            value = tvxSnapToSwitchStep(value, m_fSwitchMax);
        bitmap->draw(context, getViewSize(), filmstripOffset(), 1.0f);
    }
    setDirty(false);
}
