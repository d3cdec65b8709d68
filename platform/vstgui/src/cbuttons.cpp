/*
 * Two bitmap buttons driven by the mouse. The on-off button toggles between minimum and maximum
 * when it is released inside its rectangle. The kick button sits at maximum only while it is held
 * over itself and falls back to minimum on release. Both draw one state of a vertically stacked
 * background, chosen by whether the value equals the maximum. A left press opens the gesture with
 * beginEdit and the release closes it with endEdit, so moves and releases outside a gesture change
 * nothing.
 */
#include "vstgui/lib/controls/cbuttons.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

namespace VSTGUI
{

namespace
{
// Edges included: a release exactly on the right or bottom edge still counts as inside.
bool insideWithEdges(const CRect& r, const CPoint& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
} // namespace

COnOffButton::COnOffButton(const CRect& size_, IControlListener* listener_, int32 tag_,
                           CBitmap* background, int32 style_)
    : CControl(size_, listener_, tag_, background),
      style(style_)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
    {
        // The two states are stacked vertically and the maximum starts halfway down. For example,
        // a 40-pixel-high bitmap draws its on state from y 20.
        CPoint source(0, value == getMax() ? bitmap->getHeight() / 2 : 0);
        bitmap->draw(context, size, source);
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult COnOffButton::onMouseMoved(CPoint&, const CButtonState&)
{
    return isEditing() ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult COnOffButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (isEditing())
    {
        // Only a release inside the rectangle toggles the value; a release outside just ends the
        // edit.
        if (size.pointInside(where))
        {
            value = (value == getMax()) ? getMin() : getMax();
            invalid();
            valueChanged();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

CKickButton::CKickButton(const CRect& size_, IControlListener* listener_, int32 tag_,
                         CBitmap* background, const CPoint& offset_)
    : CControl(size_, listener_, tag_, background),
      offset(offset_)
{
    // Each state frame is taken to be as tall as the view, so the pressed frame sits one view
    // height below the offset.
    heightOfOneImage = size_.getHeight();
}

void CKickButton::draw(CDrawContext* context)
{
    bounceValue();
    if (CBitmap* bitmap = getDrawBackground())
    {
        CPoint source = offset;
        if (value == getMax())
            source.y += heightOfOneImage;
        bitmap->draw(context, size, source);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    fEntryState = value;
    beginEdit();
    // Runs the move handler at once, so the button shows pressed from the moment of the click.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // Sliding off the button drops the value to minimum and sliding back raises it. A release
    // outside therefore sends no press, only the release.
    value = insideWithEdges(size, where) ? getMax() : getMin();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
    {
        // Released over the button: the listener sees the press, then the release.
        if (value == getMax())
            valueChanged();
        value = getMin();
        valueChanged();
        if (isDirty())
            invalid();
        endEdit();
    }
    return kMouseEventHandled;
}

void CKickButton::setNumSubPixmaps(int32 numSubPixmaps)
{
    IMultiBitmapControl::setNumSubPixmaps(numSubPixmaps);
    invalid();
}

} // namespace VSTGUI
