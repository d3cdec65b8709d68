#pragma once

// CKickButtonZQ: a momentary button that tells its listener on the press, on the release or on
// both, as its mouse mode chooses. Drawing, dragging and keys are the toolkit's kick button's.

#include "vstgui/lib/controls/cbuttons.h"

#include <cstdint>

class CKickButtonZQ : public VSTGUI::CKickButton
{
public:
    // Mouse modes: which edges of a click reach the listener.
    enum : uint32_t
    {
        kNotifyOnPressAndRelease = 0,
        kNotifyOnRelease = 1,
        kNotifyOnPress = 2
    };

    CKickButtonZQ(const VSTGUI::CRect& rect, VSTGUI::IControlListener* pListener, int32_t iTag,
                  VSTGUI::CBitmap* pBitmap, const VSTGUI::CPoint& bitmapOffset);
    ~CKickButtonZQ() override;

    // A mode above 2 notifies on neither edge.
    void setMouseMode(uint32_t uMode) { m_uMouseMode = uMode; }
    uint32_t getMouseMode() const { return m_uMouseMode; }

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;

private:
    uint32_t m_uMouseMode = kNotifyOnPressAndRelease;
};
