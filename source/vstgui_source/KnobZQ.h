#pragma once

// CKnobZQ: the framework's filmstrip knob. Beside VSTGUI's CAnimKnob it has a switch mode that
// shows only the steps of an enumerated control, its own press/drag/release with the modifier
// keys of the build (ControlKeysAndSteps.h), and its own default-value click.

#include "vstgui/lib/controls/cknob.h"

class CKnobZQ : public VSTGUI::CAnimKnob
{
public:
    CKnobZQ(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
            VSTGUI::int32 subPixmaps, VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
            const VSTGUI::CPoint& offset, bool switchKnob);
    ~CKnobZQ() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool checkDefaultValue(VSTGUI::CButtonState buttons) override;
    void valueChanged() override;

    // Number of enumerated steps minus one.
    void setSwitchMax(float switchMax) { m_fSwitchMax = switchMax; }
    float getSwitchMax() const { return m_fSwitchMax; }
    bool isSwitchKnob() const { return m_bSwitchKnob; }

    void setAAXKnob(bool aax) { m_bAAXKnob = aax; }
    bool isAAXKnob() const { return m_bAAXKnob; }

protected:
    // Pixels of a linear drag for the whole range: finer with the zoom modifier held.
    float dragRange(const VSTGUI::CButtonState& buttons) const;
    // valueFromPoint, or NaN when the knob has no radius to measure an angle with.
    float angleValue(VSTGUI::CPoint& where) const;
    // Filmstrip offset of one image for the current value; (0, 0) when it cannot be placed.
    VSTGUI::CPoint filmstripOffset() const;

    bool m_bSwitchKnob;
    bool m_bAAXKnob = false;
    float m_fSwitchMax = 1.0f;
    VSTGUI::CPoint m_ptFirst;
    VSTGUI::CPoint m_ptLast;
    float m_fStartValue = 0.0f; // circular: value at the last accepted position
    float m_fEntryValue = 0.0f; // linear: value that a drag offset of 0 stands for
    float m_fRange = 0.0f;      // linear: pixels for the whole range
    float m_fCoefficient = 0.0f;
    VSTGUI::CButtonState m_ButtonState;
    bool m_bLinearDrag = false;
};
