#pragma once

// CWaveFormView: draws the effect's two-arm swing, its two listener points and two circles whose
// diameters follow the lower mass's distances from the listeners. The effect makes it on the
// editor's request for the custom view "ZQWaveView" and feeds it on every timer tick.

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/crect.h"
#include "vstgui/lib/cview.h"

class CWaveFormView : public VSTGUI::CView
{
public:
    explicit CWaveFormView(const VSTGUI::CRect& size);
    ~CWaveFormView() override;

    // Positions in the swing's own coordinates: pivot at (0, 0), x to the right, y downwards, in
    // pixels. Stores them only; the caller invalidates.
    void setCoordinates(float fMass1X, float fMass1Y, float fMass2X, float fMass2Y,
                        float fListener1X, float fListener1Y, float fListener2X, float fListener2Y,
                        float fDistance1, float fDistance2);

    // Draws into the stored rectangle; the pivot sits at (width / 2, 300) of the parent's
    // coordinates, whatever the rectangle's left and top.
    void draw(VSTGUI::CDrawContext* pContext) override;

private:
    VSTGUI::CRect m_rect; // copy of the constructor's rectangle; drawing uses it
    // Zero until the first setCoordinates: the view may draw as soon as it is attached.
    float m_fMass1X = 0.0f;
    float m_fMass2X = 0.0f;
    float m_fMass1Y = 0.0f;
    float m_fMass2Y = 0.0f;
    float m_fListener1X = 0.0f;
    float m_fListener1Y = 0.0f;
    float m_fListener2X = 0.0f;
    float m_fListener2Y = 0.0f;
    float m_fDistance1 = 0.0f;
    float m_fDistance2 = 0.0f;
};
