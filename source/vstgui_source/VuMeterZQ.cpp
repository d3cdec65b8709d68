/*
 * Draws a VU meter on top of VSTGUI's CVuMeter, either as a bar split between an on bitmap and an
 * off bitmap or, in analog mode, as one frame of a vertical filmstrip. On each draw the base
 * class's bounceValue runs first, and then nextLevel decays the remembered level towards the
 * current value and passes it through m_Detector. initDetector sets the detector's sample rate and
 * time constants before the meter is used. setViewSize keeps both drawing rectangles equal to the
 * whole view.
 */
#include "VuMeterZQ.h"

#include "pluginconstants.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>
#include <cstdint>

using namespace VSTGUI;

namespace
{
// A bar with exactly two LEDs acts as a lamp: fully on at a value of 0.5 or more, otherwise fully
// off, with no decay.
constexpr int32_t kLampLedCount = 2;
constexpr double kIntLimit = 2147483648.0; // 2^31

// The split of a bar with nNbLed LEDs at the fraction fA: snapped to whole LEDs, then to whole
// pixels of dExtent. Without LEDs the fraction is used as it is.
int32_t splitPixels(int32_t nNbLed, float fA, double dExtent)
{
    float fQ = fA;
    if (nNbLed != 0)
        fQ = static_cast<float>(tvxSaturateToInt<int32_t>(nNbLed * fA + 0.5f)) /
             static_cast<float>(nNbLed);
    const int32_t t = tvxSaturateToInt<int32_t>(fQ * dExtent + 0.5);
    return t < 1 ? 0 : t;
}
} // namespace

CVuMeterZQ::CVuMeterZQ(const CRect& viewSize, CBitmap* pOnBitmap, CBitmap* pOffBitmap,
                       int32_t nNbLed, bool bInverted, bool bAnalog, int32_t nStyle)
    : CVuMeter(viewSize, pOnBitmap, pOffBitmap, nNbLed, nStyle),
      m_bInverted(bInverted),
      m_bAnalog(bAnalog)
{
}

CVuMeterZQ::~CVuMeterZQ() = default;

void CVuMeterZQ::initDetector(float fSampleRate, float fAttackMs, float fReleaseMs, bool bAnalogTC,
                              uint32_t uDetectMode, bool bLogOutput)
{
    // prepareForPlay follows init, so the new settings take effect from a reset state.
    m_Detector.init(fSampleRate, fAttackMs, fReleaseMs, bAnalogTC, uDetectMode, bLogOutput);
    m_Detector.prepareForPlay();
}

void CVuMeterZQ::setViewSize(const CRect& rect, bool bInvalid)
{
    // Calls CView's version rather than CVuMeter's; both on and off rectangles then cover the
    // whole new view.
    CView::setViewSize(rect, bInvalid);
    rectOn = getViewSize();
    rectOff = getViewSize();
}

float CVuMeterZQ::nextLevel()
{
    float fLevel = getOldValue() - decreaseValue;
    // A memory that is not finite would hold the meter; the value replaces it.
    if (!std::isfinite(fLevel) || value > fLevel)
        fLevel = value;
    setOldValue(fLevel);
    return m_Detector.detect(fLevel);
}

void CVuMeterZQ::draw(CDrawContext* pContext)
{
    CBitmap* pOnBitmap = getOnBitmap();
    if (!pOnBitmap)
        return;
    bounceValue();
    if (!m_bAnalog)
    {
        float fLevel;
        if (nbLed == kLampLedCount)
            fLevel = value >= 0.5f ? 1.0f : 0.0f;
        else
            fLevel = nextLevel();
        drawBar(pContext, pOnBitmap, fLevel);
    }
    else
    {
        const float fLevel = nextLevel();
        pOnBitmap->draw(pContext, getViewSize(), CPoint(0, filmstripOffset(fLevel)), 1.0f);
    }
    setDirty(false);
}

// Horizontal bars fill from the left, or from the right when inverted. Vertical bars fill from the
// bottom, or from the top when inverted. t is the pixel split, and the bitmap offsets shift each
// image so that its part lines up with its rectangle.
void CVuMeterZQ::drawBar(CDrawContext* pContext, CBitmap* pOnBitmap, float fLevel)
{
    CRect onRect = rectOn;
    CRect offRect = rectOff;
    CPoint onOffset(0, 0);
    CPoint offOffset(0, 0);
    if (style & kHorizontal)
    {
        if (!m_bInverted)
        {
            const int32_t t = splitPixels(nbLed, getMin() + fLevel, pOnBitmap->getWidth());
            offOffset = CPoint(t, 0);
            offRect.left += t;
            onRect.right = onRect.left + t;
        }
        else
        {
            const int32_t t = splitPixels(nbLed, getMax() - fLevel, pOnBitmap->getWidth());
            onOffset = CPoint(t, 0);
            onRect.left += t;
            offRect.right = offRect.left + t;
        }
    }
    else
    {
        if (!m_bInverted)
        {
            const int32_t t = splitPixels(nbLed, getMax() - fLevel, pOnBitmap->getHeight());
            onOffset = CPoint(0, t);
            offRect.bottom = offRect.top + t;
            onRect.top += t;
        }
        else
        {
            const int32_t t = splitPixels(nbLed, fLevel, pOnBitmap->getHeight());
            offOffset = CPoint(0, t);
            onRect.bottom = onRect.top + t;
            offRect.top += t;
        }
    }
    if (offBitmap)
        offBitmap->draw(pContext, offRect, offOffset, 1.0f);
    pOnBitmap->draw(pContext, onRect, onOffset, 1.0f);
}

// Frames that cannot be addressed (a frame height below 1 or beyond the int range, fewer than
// one frame, a non-finite 0 dB frame or an offset beyond the int range) show frame 0.
double CVuMeterZQ::filmstripOffset(float fLevel) const
{
    // Example: frames 50 pixels high, 11 frames, span 500. A level of 0.37 gives floor(185) = 185,
    // minus 185 % 50 = 35, so an offset of 150, which is frame 3. When inverted, the level is
    // mapped into the frames up to the 0 dB frame, running downwards.
    if (!(getValue() >= 0.0f) || !(m_dHtOneImage > 0.0))
        return 0.0;
    if (!(m_dHtOneImage >= 1.0 && m_dHtOneImage < kIntLimit) || !(m_dImageCount >= 1.0) ||
        !std::isfinite(m_dImageCount))
        return 0.0;
    const double dSpan = m_dHtOneImage * (m_dImageCount - 1.0);
    double dW = fLevel;
    if (m_bInverted)
    {
        const double dZ = m_dZero_dB_Frame / m_dImageCount;
        dW = dZ - fLevel * dZ;
    }
    double dOffset = std::floor(dW * dSpan);
    if (!(dOffset > -kIntLimit && dOffset < kIntLimit))
        return 0.0;
    dOffset -= static_cast<int32_t>(dOffset) % static_cast<int32_t>(m_dHtOneImage);
    return dOffset;
}
