#pragma once

// CTavrixMeterDetector: the VU meter's envelope follower, stepped once per meter draw. Its
// follower step matches the core's CEnvelopeDetector, but its coefficients round the time-rate
// product in single precision and its log output is a 0..1 scale over 60 dB, so it stays a
// class of its own.

#include <cstdint>

class CTavrixMeterDetector
{
public:
    enum : uint32_t
    {
        kDetectPeak = 0,
        kDetectMeanSquare = 1,
        kDetectRMS = 2, // any other mode detects peaks
    };

    // Clears the envelope, stores everything and computes both coefficients.
    void init(float fSampleRate, float fAttackMs, float fReleaseMs, bool bAnalogTC,
              uint32_t uDetectMode, bool bLogOutput);
    void prepareForPlay();
    void setAttackTime(float fAttackMs);
    void setReleaseTime(float fReleaseMs);
    // Analog: a time constant reaches 36.7 %; digital: it reaches 1 %.
    void setTCModeAnalog(bool bAnalogTC);
    // One step. Returns the envelope (its square root in RMS mode); with log output, that level
    // on a 0..1 scale from -60 dB to 0 dB. A NaN input reads as full scale.
    float detect(float fInput);

    uint32_t m_uDetectMode = kDetectPeak;
    float m_fAttackCoeff = 0.0f;
    float m_fReleaseCoeff = 0.0f;
    float m_fAttackTimeMs = 0.0f;
    float m_fReleaseTimeMs = 0.0f;
    float m_fSampleRate = 44100.0f;
    float m_fEnvelope = 0.0f;
    bool m_bAnalogTC = false;
    bool m_bLogOutput = false;

private:
    float coefficient(float fTimeMs) const;
};
