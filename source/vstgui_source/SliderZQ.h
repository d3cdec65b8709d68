#pragma once

// CVerticalSliderZQ and CHorizontalSliderZQ: the framework's sliders. Beside VSTGUI's sliders
// they have a switch mode for enumerated controls, their own press/drag/release with the
// modifier keys of the build (ControlKeysAndSteps.h), their own default-value click, and a
// copy that keeps these settings. The two are twins: CSliderZQ holds their code, and the VSTGUI
// base alone decides the orientation through its style bits.

#include "vstgui/lib/controls/cslider.h"

template <class SliderBase>
class CSliderZQ : public SliderBase
{
public:
    CSliderZQ(const VSTGUI::CRect& rect, VSTGUI::IControlListener* pListener, VSTGUI::int32 iTag,
              VSTGUI::int32 iMinPos, VSTGUI::int32 iMaxPos, VSTGUI::CBitmap* pHandleBitmap,
              VSTGUI::CBitmap* pBitmap, const VSTGUI::CPoint& ptOffset, VSTGUI::int32 iStyle);
    CSliderZQ(const CSliderZQ& other) = default;
    ~CSliderZQ() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool checkDefaultValue(VSTGUI::CButtonState buttons) override;

    void setSwitchSlider(bool switchSlider) { m_bSwitchSlider = switchSlider; }
    bool isSwitchSlider() const { return m_bSwitchSlider; }
    // Number of enumerated steps minus one.
    void setSwitchMax(float switchMax) { m_fSwitchMax = switchMax; }
    float getSwitchMax() const { return m_fSwitchMax; }

    void setAAXSlider(bool aax) { m_bAAXSlider = aax; }
    bool isAAXSlider() const { return m_bAAXSlider; }

protected:
    // (value - min) / (max - min); 0 for an empty range.
    float normalizedValue() const;
    void drawValueBar(VSTGUI::CDrawContext* context);
    void drawHandle(VSTGUI::CDrawContext* context);

    bool m_bSwitchSlider = false;
    bool m_bAAXSlider = false;
    float m_fSwitchMax = 1.0f;
    double m_dDelta = 0.0;          // pointer position minus handle position, from the press
    float m_fZoomStartValue = 0.0f; // normalized value a zoomed drag continues from
    VSTGUI::CButtonState m_ButtonState;
};

class CVerticalSliderZQ : public CSliderZQ<VSTGUI::CVerticalSlider>
{
public:
    using CSliderZQ<VSTGUI::CVerticalSlider>::CSliderZQ;
    CVerticalSliderZQ(const CVerticalSliderZQ& other) = default;
    ~CVerticalSliderZQ() override;
    VSTGUI::CBaseObject* newCopy() const override { return new CVerticalSliderZQ(*this); }
};

class CHorizontalSliderZQ : public CSliderZQ<VSTGUI::CHorizontalSlider>
{
public:
    using CSliderZQ<VSTGUI::CHorizontalSlider>::CSliderZQ;
    CHorizontalSliderZQ(const CHorizontalSliderZQ& other) = default;
    ~CHorizontalSliderZQ() override;
    VSTGUI::CBaseObject* newCopy() const override { return new CHorizontalSliderZQ(*this); }
};

extern template class CSliderZQ<VSTGUI::CVerticalSlider>;
extern template class CSliderZQ<VSTGUI::CHorizontalSlider>;
