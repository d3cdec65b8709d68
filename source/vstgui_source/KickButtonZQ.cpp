#include "KickButtonZQ.h"

using namespace VSTGUI;

CKickButtonZQ::CKickButtonZQ(const CRect& rect, IControlListener* pListener, int32_t iTag,
                             CBitmap* pBitmap, const CPoint& bitmapOffset)
    : CKickButton(rect, pListener, iTag, pBitmap, bitmapOffset)
{
}

CKickButtonZQ::~CKickButtonZQ() = default;

CMouseEventResult CKickButtonZQ::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // The left button counts even with another button held.
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    value = 1.0f;
    fEntryState = value;
    // A press after a lost release must not open a second edit that no release would close.
    if (!isEditing())
        beginEdit();
    if (m_uMouseMode == kNotifyOnPressAndRelease || m_uMouseMode == kNotifyOnPress)
    {
        valueChanged();
        if (isDirty())
            invalid();
    }
    return CKickButton::onMouseMoved(where, buttons);
}

CMouseEventResult CKickButtonZQ::onMouseUp(CPoint&, const CButtonState&)
{
    value = getMin();
    if (m_uMouseMode == kNotifyOnPressAndRelease || m_uMouseMode == kNotifyOnRelease)
        valueChanged();
    if (isDirty())
        invalid();
    endEdit();
    return kMouseEventHandled;
}
