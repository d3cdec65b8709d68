#pragma once

// CXYPadZQ: the framework's two-dimensional pad. Outside joystick mode it is the toolkit's pad,
// except that values from the host arrive with y pointing up and are turned to screen
// orientation. In joystick mode the puck is held inside a diamond whose corners are the
// midpoints of the pad's sides, and the pad draws the diamond, a cross-hair and the puck.

#include "vstgui/lib/controls/cxypad.h"

#include <cstdint>

class CXYPadZQ : public VSTGUI::CXYPad
{
public:
    explicit CXYPadZQ(const VSTGUI::CRect& viewSize);
    ~CXYPadZQ() override;

    void setTagX(int32_t nTag) { m_nTagX = nTag; }
    void setTagY(int32_t nTag) { m_nTagY = nTag; }
    int32_t getTagX() const { return m_nTagX; }
    int32_t getTagY() const { return m_nTagY; }

    // Even-odd test of (x, y) against the polygon of n corners.
    static bool pointInPolygon(int n, const float* pXs, const float* pYs, float x, float y);

    // Takes a packed (x, y). During a drag the value is the pad's own, in screen orientation;
    // otherwise it comes from the host and y is flipped. In joystick mode a point outside the
    // diamond is refused. A value that is not finite is refused.
    void setValue(float fValue) override;

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    void draw(VSTGUI::CDrawContext* pContext) override;

    // A drag is under way; the editor does not move the pad meanwhile.
    bool m_bMouseDown = false;

private:
    int32_t m_nTagX = -1;
    int32_t m_nTagY = -1;

public:
    // Joystick mode, set by the editor.
    bool m_bJoystickPad = false;

private:
    static constexpr int kDiamondCorners = 4;
    // Left-middle, top-middle, right-middle, bottom-middle; y grows downward.
    float m_fPolygonX[kDiamondCorners] = {0.0f, 0.5f, 1.0f, 0.5f};
    float m_fPolygonY[kDiamondCorners] = {0.5f, 0.0f, 0.5f, 1.0f};
    // Joystick mode: the last dragged point inside the diamond.
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
};
