#include "TavrixMeterDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
// ln(0.367) and ln(0.01) as single-precision constants.
constexpr float kAnalogTC = -1.0023934841156006f;
constexpr float kDigitalTC = -4.605170249938965f;
constexpr float kSmallestNormal = 1.175494351e-38f;
constexpr float kFloorDb = -60.0f;
} // namespace

void CTavrixMeterDetector::init(float fSampleRate, float fAttackMs, float fReleaseMs,
                                bool bAnalogTC, uint32_t uDetectMode, bool bLogOutput)
{
    m_fEnvelope = 0.0f;
    m_fSampleRate = fSampleRate;
    m_fAttackTimeMs = fAttackMs;
    m_fReleaseTimeMs = fReleaseMs;
    m_bAnalogTC = bAnalogTC;
    m_uDetectMode = uDetectMode;
    m_bLogOutput = bLogOutput;
    setAttackTime(fAttackMs);
    setReleaseTime(fReleaseMs);
}

void CTavrixMeterDetector::prepareForPlay()
{
    m_fEnvelope = 0.0f;
}

void CTavrixMeterDetector::setAttackTime(float fAttackMs)
{
    m_fAttackTimeMs = fAttackMs;
    m_fAttackCoeff = coefficient(fAttackMs);
}

void CTavrixMeterDetector::setReleaseTime(float fReleaseMs)
{
    m_fReleaseTimeMs = fReleaseMs;
    m_fReleaseCoeff = coefficient(fReleaseMs);
}

void CTavrixMeterDetector::setTCModeAnalog(bool bAnalogTC)
{
    m_bAnalogTC = bAnalogTC;
    setAttackTime(m_fAttackTimeMs);
    setReleaseTime(m_fReleaseTimeMs);
}

// A time or rate that is not positive and finite gives 0 (follow at once): its exponent would
// be infinite or NaN, or make a coefficient above 1 that swings the envelope.
float CTavrixMeterDetector::coefficient(float fTimeMs) const
{
    if (!(fTimeMs > 0.0f) || !std::isfinite(fTimeMs) || !(m_fSampleRate > 0.0f) ||
        !std::isfinite(m_fSampleRate))
        return 0.0f;
    const float fTicks = fTimeMs * m_fSampleRate; // single precision, as the meter rounds it
    if (!(fTicks > 0.0f))
        return 0.0f;
    const double k = m_bAnalogTC ? kAnalogTC : kDigitalTC;
    return static_cast<float>(std::exp(k / (static_cast<double>(fTicks) * 0.001)));
}

float CTavrixMeterDetector::detect(float fInput)
{
    const float fMagnitude = std::fabs(fInput);
    const bool bSquared = m_uDetectMode == kDetectMeanSquare || m_uDetectMode == kDetectRMS;
    const float fLevel =
        bSquared ? static_cast<float>(static_cast<double>(fMagnitude) * fMagnitude) : fMagnitude;
    const float fCoeff = fLevel > m_fEnvelope ? m_fAttackCoeff : m_fReleaseCoeff;
    float fEnv = fCoeff * (m_fEnvelope - fLevel) + fLevel;
    if (fEnv != 0.0f && std::fabs(fEnv) < kSmallestNormal)
        fEnv = 0.0f;
    // The upper limit also catches NaN: it shows as full scale and then releases.
    if (!(fEnv <= 1.0f))
        fEnv = 1.0f;
    if (fEnv < 0.0f)
        fEnv = 0.0f;
    m_fEnvelope = fEnv;

    const float fOut = m_uDetectMode == kDetectRMS ? std::sqrt(fEnv) : fEnv;
    if (!m_bLogOutput)
        return fOut;
    if (fOut <= 0.0f)
        return 0.0f;
    float fDb = 20.0f * std::log10(fOut);
    if (!(fDb >= kFloorDb))
        fDb = kFloorDb;
    return (fDb - kFloorDb) / -kFloorDb;
}
