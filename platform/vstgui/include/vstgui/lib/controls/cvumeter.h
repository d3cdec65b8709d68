#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

// A level meter: the on-bitmap (the background) shows the lit part, the off-bitmap the rest.
// The shown level falls by at most the decrease step per draw; it redraws only when
// invalidated, so its fall follows the caller's redraw rate.
class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32 nbLed,
             int32 style = kVertical);
    CVuMeter(const CVuMeter& other);
    ~CVuMeter() override;

    virtual void setDecreaseStepValue(float value);
    virtual float getDecreaseStepValue() const { return decreaseValue; }
    virtual void setOnBitmap(CBitmap* bitmap) { setBackground(bitmap); }
    virtual CBitmap* getOnBitmap() const { return getBackground(); }
    virtual void setOffBitmap(CBitmap* bitmap);
    virtual CBitmap* getOffBitmap() const { return offBitmap; }
    virtual void setNbLed(int32 count);
    virtual int32 getNbLed() const { return nbLed; }
    virtual void setStyle(int32 newStyle);
    virtual int32 getStyle() const { return style; }

    void setViewSize(const CRect& rect, bool invalid = true) override;
    // The view flag only: the old value is the meter's fall-back memory.
    void setDirty(bool state = true) override;
    void onIdle() override;
    void draw(CDrawContext* context) override;

    CBaseObject* newCopy() const override { return new CVuMeter(*this); }

protected:
    CBitmap* offBitmap = nullptr;
    int32 nbLed;
    int32 style;
    float decreaseValue = 0.1f;
    CRect rectOn;
    CRect rectOff;
};

} // namespace VSTGUI
