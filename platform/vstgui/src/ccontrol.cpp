/*
 * Base behaviour for controls: a float value kept within vmin and vmax, and a listener told of
 * value changes, tag changes and edit gestures. A dirty flag is derived from the last drawn value.
 * Edit gestures nest through a counter, so only the outermost beginEdit and endEdit reach the
 * listener and frame. Non-finite inputs to the value and range setters are ignored rather than
 * stored.
 */
#include "vstgui/lib/controls/ccontrol.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cframe.h"

#include <cmath>

namespace VSTGUI
{

int32 CControl::kZoomModifier = kShift;
int32 CControl::kDefaultValueModifier = kControl;

CControl::CControl(const CRect& size_, IControlListener* listener_, int32 tag_, CBitmap* background)
    : CView(size_),
      listener(listener_),
      tag(tag_)
{
    if (background)
    {
        background->remember();
        pBackground = background;
    }
}

// The copy starts with no edit open, so it never owes an endEdit for the source's gesture.
CControl::CControl(const CControl& other)
    : CView(other),
      listener(other.listener),
      tag(other.tag),
      oldValue(other.oldValue),
      defaultValue(other.defaultValue),
      value(other.value),
      vmin(other.vmin),
      vmax(other.vmax),
      wheelInc(other.wheelInc),
      editing(0),
      backOffset(other.backOffset)
{
}

CControl::~CControl() = default;

void CControl::setValue(float val)
{
    if (!std::isfinite(val))
        return;
    if (val < getMin())
        val = getMin();
    else if (val > getMax())
        val = getMax();
    value = val;
}

void CControl::setValueNormalized(float val)
{
    if (!std::isfinite(val))
        return;
    if (val > 1.f)
        val = 1.f;
    else if (val < 0.f)
        val = 0.f;
    // Maps the unit interval onto the range. For example, with minimum 10 and range 10, an input
    // of 0.25 gives 12.5; inputs outside the unit interval are clamped first.
    setValue(getRange() * val + getMin());
}

float CControl::getValueNormalized() const
{
    float range = getRange();
    // A zero or non-finite range cannot be divided by, so such controls read as 0.
    if (range == 0.f || !std::isfinite(range))
        return 0.f;
    return (getValue() - getMin()) / range;
}

void CControl::setMin(float val)
{
    if (!std::isfinite(val))
        return;
    vmin = val;
    // Narrowing the range pulls the value in, but vmax is left alone, so the minimum can end up
    // above the maximum.
    if (value < vmin)
        value = vmin;
}

void CControl::setMax(float val)
{
    if (!std::isfinite(val))
        return;
    vmax = val;
    if (value > vmax)
        value = vmax;
}

void CControl::bounceValue()
{
    if (value > getMax())
        value = getMax();
    else if (value < getMin())
        value = getMin();
}

bool CControl::checkDefaultValue(CButtonState button)
{
    // Only a left click with exactly the default-value modifier resets. It returns true even when
    // the value already equals the default, so the click still counts as consumed.
    if (button.isLeftButton() && button.getModifierState() == kDefaultValueModifier)
    {
        float defValue = getDefaultValue();
        if (defValue != getValue())
        {
            beginEdit();
            setValue(defValue);
            valueChanged();
            endEdit();
        }
        return true;
    }
    return false;
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

void CControl::setTag(int32 val)
{
    if (listener)
        listener->controlTagWillChange(this);
    tag = val;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::beginEdit()
{
    // The listener hears begin before the frame, and at the end the frame hears first, so the two
    // notifications nest.
    if (editing++ == 0)
    {
        if (listener)
            listener->controlBeginEdit(this);
        if (CFrame* frame = getFrame())
            frame->beginEdit(tag);
    }
}

void CControl::endEdit()
{
    // An unmatched endEdit is ignored, which keeps the counter from going below zero.
    if (editing == 0)
        return;
    if (--editing == 0)
    {
        if (CFrame* frame = getFrame())
            frame->endEdit(tag);
        if (listener)
            listener->controlEndEdit(this);
    }
}

void CControl::setBackOffset(const CPoint& offset)
{
    backOffset = offset;
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    if (state)
        oldValue = (value != -1.f) ? -1.f : 0.f;
    else
        oldValue = value;
}

void IMultiBitmapControl::autoComputeHeightOfOneImage()
{
    // Works only when the object is also a view; otherwise the height is left as it was.
    if (auto* view = dynamic_cast<CView*>(this))
        heightOfOneImage = view->getViewSize().getHeight();
}

} // namespace VSTGUI
