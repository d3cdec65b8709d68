/*
 * Checks the signal helpers by driving each directly and reading its public fields. Covered are:
 * linear interpolation with its guard for equal x; the envelope detector's modes, coefficients,
 * release, subnormal flush and non-finite input; the wave table's contents, increment,
 * interpolated playback with wrapping and output options; and the biquad's virtual destructor.
 * Each test builds fresh objects. Many set fields such as the rate, the index or the envelope by
 * hand, so that one call gives an exact result. Expected values are worked out from 44100 Hz and a
 * 1024-entry cycle.
 */
#include "pluginobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(LinTerp, InterpolatesAndGuardsEqualX)
{
    // Equal x values return y1 whatever x is, so the first three cases give 3. The other cases
    // interpolate or extrapolate along the line: x 2 on the line from (0, 0) to (1, 1) gives 2,
    // and reversed x values also work, with (1, 0) to (0, 4) giving 2 at 0.5.
    struct Case
    {
        float x1, x2, y1, y2, x, expected;
    } cases[] = {
        {0, 0, 3, 5, -1, 3},   {0, 0, 3, 5, 0, 3}, {0, 0, 3, 5, 7, 3},    {0, 1, 3, 5, 0.25f, 3.5f},
        {2, 4, 10, 20, 3, 15}, {0, 1, 0, 1, 2, 2}, {1, 0, 0, 4, 0.5f, 2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(dLinTerp(c.x1, c.x2, c.y1, c.y2, c.x), c.expected)
            << c.x1 << " " << c.x2 << " " << c.y1 << " " << c.y2 << " " << c.x;
}

// One detect step from a fresh detector with attack time 0 (coefficient 0).
TEST(EnvelopeDetector, FirstStepWithInstantAttack)
{
    // Worked values: the peak of -0.5 is 0.5. Input 2 is limited to 1, which reads 0 dB in log
    // mode. An input of 0 reads the -96 dB floor, and 0.1 reads 20 log10 0.1 = -20 dB. The mean
    // square of -0.5 is 0.25, and its RMS is 0.5.
    struct Case
    {
        uint32_t mode;
        bool log;
        float input;
        float expected;
    } cases[] = {
        {CEnvelopeDetector::kDetectPeak, false, 0.5f, 0.5f},
        {CEnvelopeDetector::kDetectPeak, false, -0.5f, 0.5f},
        {CEnvelopeDetector::kDetectPeak, false, 2.0f, 1.0f}, // limited to 1
        {CEnvelopeDetector::kDetectPeak, true, 2.0f, 0.0f},  // 0 dB
        {CEnvelopeDetector::kDetectPeak, true, 0.0f, -96.0f},
        {CEnvelopeDetector::kDetectPeak, true, 0.1f, -20.0f},
        {CEnvelopeDetector::kDetectMeanSquare, false, -0.5f, 0.25f},
        {CEnvelopeDetector::kDetectRMS, false, -0.5f, 0.5f},
        {7, false, -0.25f, 0.25f}, // unknown modes detect peaks
    };
    for (const Case& c : cases)
    {
        CEnvelopeDetector d;
        d.init(44100.0f, 0.0f, 100.0f, false, c.mode, c.log);
        // An attack time of 0 must give coefficient 0, so the first step takes the input whole.
        EXPECT_EQ(d.m_fAttackCoeff, 0.0f);
        EXPECT_FLOAT_EQ(d.detect(c.input), c.expected) << "mode " << c.mode << " input " << c.input;
    }
}

TEST(EnvelopeDetector, CoefficientsFollowTimeConstantMode)
{
    CEnvelopeDetector d;
    // At 44100 Hz, 10 ms is 441 samples and 500 ms is 22050, which are the divisors in the
    // expected coefficients.
    d.init(44100.0f, 10.0f, 500.0f, false, CEnvelopeDetector::kDetectPeak, false);
    EXPECT_FLOAT_EQ(d.m_fAttackCoeff, float(std::exp(-4.605170249938965 / 441.0)));
    EXPECT_FLOAT_EQ(d.m_fReleaseCoeff, float(std::exp(-4.605170249938965 / 22050.0)));
    // Switching the time-constant mode recomputes both coefficients with a different constant over
    // the same sample counts.
    d.setTCModeAnalog(true);
    EXPECT_NEAR(d.m_fAttackCoeff, 0.99773f, 1e-5f);
    EXPECT_FLOAT_EQ(d.m_fAttackCoeff, float(std::exp(-1.0023934841156006 / 441.0)));
    EXPECT_FLOAT_EQ(d.m_fReleaseCoeff, float(std::exp(-1.0023934841156006 / 22050.0)));
    d.setReleaseTime(0.0f);
    EXPECT_EQ(d.m_fReleaseCoeff, 0.0f);
    EXPECT_EQ(d.m_fReleaseTimeMs, 0.0f);

    // Times that give no smoothing coefficient follow at once instead of diverging.
    for (float t : {-5.0f, kNaN, -kInf})
    {
        d.setAttackTime(t);
        EXPECT_EQ(d.m_fAttackCoeff, 0.0f) << t;
    }
}

TEST(EnvelopeDetector, AttacksAndReleasesWithTheirCoefficients)
{
    CEnvelopeDetector d;
    // With instant attack, the first step gives 1. Each following step with input 0 multiplies the
    // envelope by the release coefficient, so two steps give c and then c * c.
    d.init(44100.0f, 0.0f, 50.0f, false, CEnvelopeDetector::kDetectPeak, false);
    ASSERT_EQ(d.detect(1.0f), 1.0f);
    const float c = d.m_fReleaseCoeff;
    EXPECT_FLOAT_EQ(d.detect(0.0f), c);
    EXPECT_FLOAT_EQ(d.detect(0.0f), c * c);
    // prepareForPlay clears the envelope without a new init.
    d.prepareForPlay();
    EXPECT_EQ(d.m_fEnvelope, 0.0f);

    // RMS of a constant 0.5 settles at 0.5: the envelope settles at 0.25.
    d.init(44100.0f, 10.0f, 500.0f, false, CEnvelopeDetector::kDetectRMS, false);
    float out = 0.0f;
    // One second of samples is long enough for the 10 ms attack to settle.
    for (int i = 0; i < 44100; ++i)
        out = d.detect(0.5f);
    EXPECT_NEAR(out, 0.5f, 1e-5f);
    EXPECT_NEAR(d.m_fEnvelope, 0.25f, 1e-5f);
}

TEST(EnvelopeDetector, SubnormalEnvelopeBecomesZero)
{
    CEnvelopeDetector d;
    d.init(44100.0f, 0.0f, 0.0f, false, CEnvelopeDetector::kDetectPeak, false);
    // Half of 1.5e-38 falls under the smallest normal float, about 1.18e-38, and must read 0; half
    // of 4e-38 is still normal and passes through.
    d.m_fReleaseCoeff = 0.5f;
    d.m_fEnvelope = 1.5e-38f;
    EXPECT_EQ(d.detect(0.0f), 0.0f); // 7.5e-39 is below the smallest normal float
    d.m_fEnvelope = 4e-38f;
    EXPECT_EQ(d.detect(0.0f), 2e-38f);
}

// A NaN or infinite input must not stick: it reads as full scale, then releases.
TEST(EnvelopeDetector, NonFiniteInputDoesNotStick)
{
    for (uint32_t mode : {0u, 1u, 2u})
        for (bool log : {false, true})
            for (float bad : {kNaN, kInf, -kInf})
            {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " log " << log << " input " << bad);
                CEnvelopeDetector d;
                // The bad sample must set the envelope to 1, read as 1, or as 0 dB in log mode.
                // Then 1000 zero samples with a 1 ms release must bring it below 1e-6 in every
                // mode.
                d.init(44100.0f, 1.0f, 1.0f, false, mode, log);
                const float first = d.detect(bad);
                EXPECT_EQ(d.m_fEnvelope, 1.0f);
                EXPECT_EQ(first, log ? 0.0f : 1.0f);
                float out = first;
                for (int i = 0; i < 1000; ++i)
                    out = d.detect(0.0f);
                EXPECT_TRUE(std::isfinite(out));
                EXPECT_LT(d.m_fEnvelope, 1e-6f);
            }
}

TEST(WaveTable, TablesHoldOneCycleOfEachWaveform)
{
    // Each cycle has 1024 entries. Entry 256 is a quarter cycle, where sine and triangle reach 1.
    // Entry 512 is half a cycle, where the sawtooth jumps from 511/512 to -511/512 and the square
    // from 1 to -1.
    auto w = std::make_unique<CWaveTable>();
    EXPECT_EQ(w->m_fSine[0], 0.0f);
    EXPECT_EQ(w->m_fSine[256], 1.0f);
    EXPECT_FLOAT_EQ(w->m_fSine[128], float(std::sin(0.25 * 3.141592653589793)));
    EXPECT_EQ(w->m_fSawtooth[0], 0.0f);
    EXPECT_EQ(w->m_fSawtooth[511], 511.0f / 512.0f);
    EXPECT_EQ(w->m_fSawtooth[512], -511.0f / 512.0f);
    EXPECT_EQ(w->m_fSawtooth[1023], 0.0f);
    EXPECT_EQ(w->m_fTriangle[128], 0.5f);
    EXPECT_EQ(w->m_fTriangle[256], 1.0f);
    EXPECT_EQ(w->m_fTriangle[512], 0.0f);
    EXPECT_EQ(w->m_fTriangle[768], -1.0f);
    EXPECT_EQ(w->m_fTriangle[1023], -1.0f / 256.0f);
    EXPECT_EQ(w->m_fSquare[511], 1.0f);
    EXPECT_EQ(w->m_fSquare[512], -1.0f);

    // Band-limited tables peak at exactly 1 (normalised by the largest value).
    for (const float* table : {w->m_fSawtoothBL, w->m_fTriangleBL, w->m_fSquareBL})
    {
        float maxValue = table[0];
        for (int i = 0; i < CWaveTable::kTableLength; ++i)
            maxValue = std::max(maxValue, table[i]);
        EXPECT_EQ(maxValue, 1.0f);
        EXPECT_EQ(table[0], 0.0f);
    }
    // The band-limited square is antisymmetric over half a cycle: entry 612 is entry 100 plus 512
    // and holds its negative.
    EXPECT_EQ(w->m_fTriangleBL[256], 1.0f);
    EXPECT_NEAR(w->m_fSquareBL[100], 0.8399f, 1e-4f);
    EXPECT_EQ(w->m_fSquareBL[612], -w->m_fSquareBL[100]);
}

TEST(WaveTable, IncrementFromFrequencyAndRate)
{
    auto w = std::make_unique<CWaveTable>();
    // The default rate already gives an increment for 440 Hz: 1024 * 440 / 44100, about 10.22
    // entries per sample.
    EXPECT_EQ(w->m_nSampleRate, 44100); // usable before the owner sets a rate
    EXPECT_FLOAT_EQ(w->m_fIncrement, float(1024.0 * 440.0 / 44100.0));
    w->m_fFrequency_Hz = 441.0f;
    EXPECT_TRUE(w->prepareForPlay());
    // 441 Hz at 44100 Hz gives 1024 / 100 = 10.24.
    EXPECT_FLOAT_EQ(w->m_fIncrement, 10.24f);

    // The expected increment is 1024 * frequency / rate, or 0 when the rate is not positive or the
    // result is not finite. So -375 Hz at 48000 gives -8, 2500 Hz at 1000 gives 2560, and 1e38 Hz
    // at rate 1 overflows to infinity and gives 0.
    struct Case
    {
        int32_t rate;
        float frequency;
        float expected;
    } cases[] = {
        {0, 440.0f, 0.0f}, {-48000, 440.0f, 0.0f},  {48000, kNaN, 0.0f},      {48000, kInf, 0.0f},
        {1, 1e38f, 0.0f},  {48000, -375.0f, -8.0f}, {1000, 2500.0f, 2560.0f},
    };
    for (const Case& c : cases)
    {
        w->m_nSampleRate = c.rate;
        w->m_fFrequency_Hz = c.frequency;
        w->cookFrequency();
        EXPECT_EQ(w->m_fIncrement, c.expected) << c.rate << " Hz, " << c.frequency;
    }
}

TEST(WaveTable, PlaysSelectedTableWithQuadratureOutput)
{
    auto w = std::make_unique<CWaveTable>();
    w->m_fFrequency_Hz = 441.0f;
    w->prepareForPlay();
    float out = -2.0f, quad = -2.0f;
    // The first call reads at index 0 and then advances, so out is sine 0 and quad is the entry
    // 256 ahead. The second call reads at 10.24, between entries 10 and 11, and leaves the index
    // at 20.48.
    w->doOscillate(&out, &quad);
    EXPECT_EQ(out, 0.0f);  // sine
    EXPECT_EQ(quad, 1.0f); // its cosine
    w->doOscillate(&out, &quad);
    EXPECT_FLOAT_EQ(out, dLinTerp(0, 1, w->m_fSine[10], w->m_fSine[11], 0.24f));
    EXPECT_FLOAT_EQ(w->m_fReadIndex, 20.48f);

    struct Case
    {
        uint32_t waveform;
        uint32_t bandLimited;
        const float* table;
    } cases[] = {
        {CWaveTable::kSine, 1, w->m_fSine},           {CWaveTable::kSawtooth, 0, w->m_fSawtooth},
        {CWaveTable::kSawtooth, 1, w->m_fSawtoothBL}, {CWaveTable::kTriangle, 0, w->m_fTriangle},
        {CWaveTable::kTriangle, 5, w->m_fTriangleBL}, {CWaveTable::kSquare, 0, w->m_fSquare},
        {CWaveTable::kSquare, 1, w->m_fSquareBL},     {7, 0, w->m_fSine},
    };
    for (const Case& c : cases)
    {
        w->m_uWaveform = c.waveform;
        w->m_uBandLimited = c.bandLimited;
        w->reset();
        // After reset, quad reads entry 256 of the selected table even though the read index is
        // set to 100 afterwards. Any nonzero band-limited flag selects the band-limited table, and
        // an unknown waveform selects the sine.
        w->m_fReadIndex = 100.0f;
        w->doOscillate(&out, &quad);
        EXPECT_EQ(out, c.table[100]) << c.waveform << "/" << c.bandLimited;
        EXPECT_EQ(quad, c.table[256]) << c.waveform << "/" << c.bandLimited;
    }

    // The entry after 1023 is entry 0.
    w->m_uWaveform = CWaveTable::kSquare;
    w->m_uBandLimited = 0;
    // Midway between entry 1023 and the wrapped entry 0 of the square table, the expected output
    // is 0. The index advances by 10.24 and wraps by 1024.
    w->m_fReadIndex = 1023.5f;
    w->doOscillate(&out, nullptr);
    EXPECT_EQ(out, 0.0f);
    EXPECT_FLOAT_EQ(w->m_fReadIndex, 1023.5f + 10.24f - 1024.0f);
}

TEST(WaveTable, InvertThenUnipolar)
{
    auto w = std::make_unique<CWaveTable>();
    w->prepareForPlay();
    w->m_fReadIndex = 256.0f; // sine 1; the quadrature index stays at 256 as well
    w->m_bInvert = true;
    w->m_uOutputMode = 1;
    float out = -2.0f, quad = -2.0f;
    // Inversion comes before the unipolar mapping: sine 1 inverted is -1, which output mode 1 maps
    // to 0, just as it maps the uninverted -1 at index 768. Mode 2 leaves -1 as it is.
    w->doOscillate(&out, &quad);
    EXPECT_EQ(out, 0.0f);
    EXPECT_EQ(quad, 0.0f);
    w->m_bInvert = false;
    w->m_fReadIndex = 768.0f; // sine -1
    w->doOscillate(&out, nullptr);
    EXPECT_EQ(out, 0.0f);
    w->m_uOutputMode = 2; // bipolar
    w->m_fReadIndex = 768.0f;
    w->doOscillate(&out, nullptr);
    EXPECT_EQ(out, -1.0f);
}

// Any frequency and any index written by the owner: reads stay inside the table.
TEST(WaveTable, ReadIndexAlwaysWrapsIntoTheTable)
{
    auto w = std::make_unique<CWaveTable>();
    w->m_nSampleRate = 48000;
    // Frequencies at, above and far beyond the rate, as well as negative ones, must keep both
    // indexes in [0, 1024) over 5000 steps.
    for (float frequency :
         {48000.0f, 47999.0f, 177777.0f, -1.0f, -441.0f, -48000.0f, -2.5e6f, 1e9f, 1e30f})
    {
        w->m_fFrequency_Hz = frequency;
        w->prepareForPlay();
        for (int i = 0; i < 5000; ++i)
        {
            float out, quad;
            w->doOscillate(&out, &quad);
            ASSERT_TRUE(w->m_fReadIndex >= 0.0f && w->m_fReadIndex < 1024.0f)
                << frequency << " " << w->m_fReadIndex;
            ASSERT_TRUE(w->m_fQuadPhaseReadIndex >= 0.0f && w->m_fQuadPhaseReadIndex < 1024.0f)
                << frequency;
            ASSERT_TRUE(std::fabs(out) <= 1.000001f && std::fabs(quad) <= 1.000001f) << frequency;
        }
    }

    // Backwards at -441 Hz and 44100 Hz.
    w->m_nSampleRate = 44100;
    w->m_fFrequency_Hz = -441.0f;
    w->prepareForPlay();
    // Reading happens before the backward step, so one call moves both indexes 10.24 back. The
    // read index wraps from 0 to 1013.76, and the quadrature index goes from 256 to 245.76.
    w->doOscillate(nullptr, nullptr);
    EXPECT_FLOAT_EQ(w->m_fReadIndex, 1024.0f - 10.24f);
    EXPECT_FLOAT_EQ(w->m_fQuadPhaseReadIndex, 256.0f - 10.24f);

    struct IndexCase
    {
        float written;
        float read;
    } indices[] = {
        {2048.0f + 256.0f, 256.0f}, {-768.0f, 256.0f}, {-1e-9f, 0.0f}, {kNaN, 0.0f}, {-kInf, 0.0f}};
    // With increment 0, the index is only wrapped. 2304 and -768 both land on 256, and -1e-9 lands
    // on 0 because 1024 - 1e-9 rounds to 1024 in float. Non-finite values read as 0.
    w->m_fFrequency_Hz = 0.0f;
    w->cookFrequency();
    for (const IndexCase& c : indices)
    {
        float out;
        w->m_fReadIndex = c.written;
        w->doOscillate(&out, nullptr);
        EXPECT_EQ(out, w->m_fSine[int(c.read)]) << c.written;
        EXPECT_EQ(w->m_fReadIndex, c.read) << c.written;
    }
}

TEST(BiQuad, DestroysThroughItsVirtualDestructor)
{
    static_assert(std::has_virtual_destructor<CBiQuad>::value, "deleted through base pointers");
    std::unique_ptr<CBiQuad> q = std::make_unique<CBiQuad>();
    EXPECT_NE(q, nullptr);
}
} // namespace
