#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

// Toggles between min and max on a click; the bitmap holds the off image above the on image.
class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1,
                 CBitmap* background = nullptr, int32 style = 0);

    virtual void setStyle(int32 newStyle) { style = newStyle; }
    virtual int32 getStyle() const { return style; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

protected:
    int32 style;
};

// At max while pressed with the pointer over it, at min otherwise; the bitmap holds the
// released image above the pressed one, each the height of the view.
class CKickButton : public CControl, public IMultiBitmapControl
{
public:
    CKickButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    void setNumSubPixmaps(int32 numSubPixmaps) override;

protected:
    CPoint offset;
    float fEntryState = 0.f;
};

} // namespace VSTGUI
