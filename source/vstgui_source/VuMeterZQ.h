#pragma once

// CVuMeterZQ: the framework's level meter. It gives the raw value its ballistics when it
// draws (the toolkit meter's falling limit, then an envelope follower) and draws an LED bar in
// one of four directions, a two-state lamp, or one frame of a filmstrip for needle meters.

#include "TavrixMeterDetector.h"

#include "vstgui/lib/controls/cvumeter.h"

#include <cstdint>

class CVuMeterZQ : public VSTGUI::CVuMeter
{
public:
    // Style 1 is horizontal, anything else vertical. Inverted meters rise from the other end;
    // an inverted analog meter rests at its 0 dB frame.
    CVuMeterZQ(const VSTGUI::CRect& viewSize, VSTGUI::CBitmap* pOnBitmap,
               VSTGUI::CBitmap* pOffBitmap, int32_t nNbLed, bool bInverted, bool bAnalog,
               int32_t nStyle);
    ~CVuMeterZQ() override;

    // Analog mode only: the filmstrip's frame count, frame height in pixels and 0 dB frame.
    void setImageCount(double dCount) { m_dImageCount = dCount; }
    void setHtOneImage(double dHeight) { m_dHtOneImage = dHeight; }
    void setZero_dB_Frame(double dFrame) { m_dZero_dB_Frame = dFrame; }

    // Sets the ballistics and clears the envelope.
    void initDetector(float fSampleRate, float fAttackMs, float fReleaseMs, bool bAnalogTC,
                      uint32_t uDetectMode, bool bLogOutput);
    const CTavrixMeterDetector& getDetector() const { return m_Detector; }

    void setViewSize(const VSTGUI::CRect& rect, bool bInvalid = true) override;
    void draw(VSTGUI::CDrawContext* pContext) override;

private:
    // The shown level after the falling limit and the detector; steps both.
    float nextLevel();
    void drawBar(VSTGUI::CDrawContext* pContext, VSTGUI::CBitmap* pOnBitmap, float fLevel);
    // Pixel offset of the filmstrip frame that shows fLevel.
    double filmstripOffset(float fLevel) const;

    bool m_bInverted;
    bool m_bAnalog;
    double m_dZero_dB_Frame = 52.0;
    double m_dHtOneImage = 65.0;
    double m_dImageCount = 80.0;
    CTavrixMeterDetector m_Detector;
};
