// The level meter and its envelope follower: coefficients and steps against values computed
// apart from the code, the falling limit followed by the detector over a series of draws, the
// LED bar in its four directions, the lamp, the filmstrip frame, and numbers that must not
// break a draw.

#include "control_fixture.h"

#include "TavrixMeterDetector.h"
#include "VuMeterZQ.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace control_test;

// Non-finite inputs shared by the detector cases and the coefficient cases below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Detector ---------------------------------------------------------------------------

struct CoefficientCase
{
    // Rate is in detector steps per second, which for the meter means draws per second, and the
    // time is in milliseconds.
    float fRate, fMs;
    bool bAnalog;
    // The number of steps a time covers is ms * rate / 1000. At 20 per second, 10 ms is 0.2 steps,
    // so the analog coefficient is 0.367^(1/0.2) = 0.367^5 ≈ 0.0066578. 500 ms is 10 steps, giving
    // 0.367^0.1 ≈ 0.9046 analog and 0.01^0.1 ≈ 0.631 digital.
    float fExpected; // exp(ln(0.367 or 0.01) / (ms * rate / 1000)), worked out apart
};

// The same time is given for attack and release, so both coefficients must come out equal to the
// one expected value.
TEST(MeterDetector, CoefficientsFollowTheTimeConstant)
{
    const CoefficientCase cases[] = {
        {20.0f, 10.0f, true, 0.006657791789621115f},
        {20.0f, 500.0f, true, 0.904620885848999f},
        {20.0f, 500.0f, false, 0.6309573650360107f},
        {44100.0f, 3.0f, false, 0.965790331363678f},
        {20.0f, 300.0f, true, 0.8461441397666931f},
        // Times or rates that are not positive and finite follow at once.
        {20.0f, 0.0f, true, 0.0f},
        {20.0f, -5.0f, true, 0.0f},
        {20.0f, kNaN, true, 0.0f},
        {20.0f, kInf, true, 0.0f},
        {20.0f, -kInf, false, 0.0f},
        {0.0f, 10.0f, true, 0.0f},
        {-20.0f, 10.0f, true, 0.0f},
        {kNaN, 10.0f, true, 0.0f},
        {kInf, 10.0f, true, 0.0f},
        {1e-30f, 1e-30f, true, 0.0f}, // the product underflows to 0
    };
    // A fresh detector for each case, so no coefficient or envelope carries over from the case
    // before.
    for (const CoefficientCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "rate " << c.fRate << " ms " << c.fMs);
        CTavrixMeterDetector d;
        d.init(c.fRate, c.fMs, c.fMs, c.bAnalog, CTavrixMeterDetector::kDetectPeak, false);
        EXPECT_FLOAT_EQ(d.m_fAttackCoeff, c.fExpected);
        EXPECT_FLOAT_EQ(d.m_fReleaseCoeff, c.fExpected);
        // Even with a coefficient of 0 from a non-finite or underflowing time, a step must produce
        // a number and not NaN.
        EXPECT_FALSE(std::isnan(d.detect(0.5f)));
    }
}

// The number of ticks a time stands for is a single-precision product: 13.3 ms at 20 per second
// is 266 ticks exactly, where the double product would be 266.0000038 and give another float.
TEST(MeterDetector, TicksOfATimeAreASinglePrecisionProduct)
{
    CTavrixMeterDetector d;
    d.init(20.0f, 13.3f, 13.3f, true, CTavrixMeterDetector::kDetectPeak, false);
    // 13.3 * 20 / 1000 is 0.266 steps in float arithmetic, so the coefficient is exp(ln 0.367 /
    // 0.266). Exact equality pins the single-precision path.
    EXPECT_EQ(d.m_fAttackCoeff, 0.023089055f); // exp(ln 0.367 / 0.266)
    EXPECT_EQ(d.m_fReleaseCoeff, 0.023089055f);
}

TEST(MeterDetector, SwitchingTheTimeConstantRecomputesBothCoefficients)
{
    CTavrixMeterDetector d;
    d.init(20.0f, 500.0f, 500.0f, true, 0, false);
    // Switching to the digital constant must recompute both coefficients from the stored 500 ms,
    // giving 0.01^0.1.
    d.setTCModeAnalog(false);
    EXPECT_FLOAT_EQ(d.m_fAttackCoeff, 0.6309573650360107f);
    EXPECT_FLOAT_EQ(d.m_fReleaseCoeff, 0.6309573650360107f);
    // A negative release time is stored as given, but it yields a coefficient of 0, so the release
    // follows at once.
    d.setReleaseTime(-1.0f);
    EXPECT_EQ(d.m_fReleaseCoeff, 0.0f);
    EXPECT_EQ(d.m_fReleaseTimeMs, -1.0f);
}

struct SequenceCase
{
    const char* name;
    uint32_t uMode;
    float fAttackMs, fReleaseMs;
    bool bLog;
    std::vector<float> inputs;
    std::vector<float> expected;
};

// Each case runs at 20 steps per second with the analog constant. A case with no expected values
// only checks the settled last output.
TEST(MeterDetector, StepsMatchIndependentlyComputedValues)
{
    // Worked peak case, with attack a ≈ 0.0066578 and release r ≈ 0.9046. Step 1 gives 1 - a ≈
    // 0.99334, and step 2 gives 1 - a² ≈ 0.99996. Step 3 gives 0.99996 * r ≈ 0.90458, and step 4
    // multiplies by r again. At step 5, 0.5 lies below the envelope, so it releases to 0.8183 * r
    // + (1 - r) * 0.5 ≈ 0.78794.
    const SequenceCase cases[] = {
        {"peak, attack 10 ms, release 500 ms",
         0,
         10.0f,
         500.0f,
         false,
         {1.0f, 1.0f, 0.0f, 0.0f, 0.5f},
         {0.9933422207832336f, 0.9999556541442871f, 0.9045807719230652f, 0.8183026313781738f,
          0.7879432439804077f}},
        {"mean square rises towards 0.25",
         1,
         10.0f,
         500.0f,
         false,
         {0.5f, 0.5f, 0.5f},
         {0.2483355551958084f, 0.24998891353607178f, 0.24999992549419403f}},
        {"RMS of a steady 0.5 settles at 0.5",
         2,
         10.0f,
         500.0f,
         false,
         std::vector<float>(40, 0.5f),
         {}},
        {"unknown modes detect peaks", 7, 0.0f, 0.0f, false, {-0.75f}, {0.75f}},
        {"a level above 1 is held at full scale", 0, 0.0f, 0.0f, false, {2.0f}, {1.0f}},
        {"log: -60 dB and silence show 0, 0 dB shows 1, -30 dB half",
         0,
         0.0f,
         0.0f,
         true,
         {0.001f, 0.0f, 1.0f, 0.0316227766f, 0.5f, 0.0001f},
         {0.0f, 0.0f, 1.0f, 0.5f, 0.8996566f, 0.0f}},
        {"log of the RMS level", 2, 0.0f, 0.0f, true, {0.5f}, {0.8996566f}},
    };
    for (const SequenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTavrixMeterDetector d;
        // The detect mode is taken per case, with 0 for peak, 1 for mean square and 2 for RMS,
        // while 7 falls back to peak.
        d.init(20.0f, c.fAttackMs, c.fReleaseMs, true, c.uMode, c.bLog);
        std::vector<float> out;
        for (float x : c.inputs)
            out.push_back(d.detect(x));
        // The RMS case only needs the level after 40 steady inputs, where the root of the mean
        // square of 0.5 is 0.5.
        if (c.expected.empty())
        {
            EXPECT_NEAR(out.back(), 0.5f, 1e-6f);
            continue;
        }
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 2e-6f) << "step " << i;
    }
}

// A NaN or infinite sample shows 1, and the next silent sample releases from 1. That gives exactly
// the 500 ms release coefficient 0.9046.
TEST(MeterDetector, NonFiniteInputShowsFullScaleThenReleases)
{
    for (float fBad : {kNaN, kInf, -kInf})
    {
        CTavrixMeterDetector d;
        d.init(20.0f, 10.0f, 500.0f, true, 0, false);
        EXPECT_EQ(d.detect(fBad), 1.0f);
        EXPECT_NEAR(d.detect(0.0f), 0.904620885848999f, 1e-6f);
    }
}

// Before init both coefficients are 0, so each output equals its input. The second half checks
// that an envelope that would become denormal is set to 0: 2e-38 * 0.5 = 1e-38 lies below the
// smallest normal float, about 1.18e-38.
TEST(MeterDetector, BeforeInitFollowsAtOnceAndFlushesTinyEnvelopes)
{
    CTavrixMeterDetector d;
    EXPECT_EQ(d.detect(0.3f), 0.3f);
    EXPECT_EQ(d.detect(0.1f), 0.1f);

    d.m_fReleaseCoeff = 0.5f;
    d.m_fEnvelope = 2e-38f; // half of it is below the smallest normal float
    EXPECT_EQ(d.detect(0.0f), 0.0f);
    EXPECT_EQ(d.m_fEnvelope, 0.0f);

    d.m_fEnvelope = 0.7f;
    // prepareForPlay must clear a stored envelope so a new run starts from silence.
    d.prepareForPlay();
    EXPECT_EQ(d.m_fEnvelope, 0.0f);
}

// ---- Meter ------------------------------------------------------------------------------

struct BitmapDraw
{
    // Destination rectangle, source offset within the bitmap, and alpha of one draw call, as the
    // meter passed them.
    CRect dest;
    CPoint offset;
    float alpha;
};

// A bitmap that remembers where it was asked to draw.
class RecordingBitmap : public CBitmap
{
public:
    explicit RecordingBitmap(const std::string& name)
        : CBitmap(CResourceDescription(name.c_str()))
    {
    }
    // Each call is recorded and then passed on to CBitmap::draw, so the frame's pixels still show
    // the bitmap and the probes can check colours.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) override
    {
        draws.push_back({dest, offset, alpha});
        CBitmap::draw(context, dest, offset, alpha);
    }
    std::vector<BitmapDraw> draws;
};

const CColor kOnColour(220, 30, 30, 255);
const CColor kOffColour(30, 30, 220, 255);
constexpr int kFilmFrames = 80;
constexpr int kFilmHeight = 65;

class MeterTest : public ControlFrame
{
protected:
    void SetUp() override
    {
        // Solid on and off images, so any pixel inside a lit or unlit part has one known colour.
        folder.writePng("on.png", 100, 100, [](int, int) { return kOnColour; });
        folder.writePng("off.png", 100, 100, [](int, int) { return kOffColour; });
        // A strip of 80 frames, each 4 wide and 65 high, each frame in its own colour, so a probed
        // pixel tells which frame was drawn.
        folder.writeFilmstrip("film.png", 4, kFilmHeight, distinctColours(kFilmFrames));
        openFrame(200, 200);
    }
    void TearDown() override
    {
        // After the base teardown, a bitmap still held by the fixture is released once. Tests that
        // release a bitmap themselves set the pointer to null so it is skipped here.
        ControlFrame::TearDown();
        for (RecordingBitmap* b : {on, off})
            if (b)
                b->forget();
    }
    // A meter in the frame at (10, 20) with both bitmaps; an analog one gets the filmstrip.
    CVuMeterZQ* makeMeter(int32 nbLed, bool inverted, bool analog, int32 style,
                          const CRect& rect = CRect(10, 20, 110, 120), bool withOn = true)
    {
        // An analog meter uses the filmstrip as its on image and has no off image. Passing withOn
        // false leaves the meter with no on image at all.
        on = withOn ? new RecordingBitmap(analog ? "film.png" : "on.png") : nullptr;
        off = analog ? nullptr : new RecordingBitmap("off.png");
        return add(new CVuMeterZQ(rect, on, off, nbLed, inverted, analog, style));
    }
    // The level shown at once: no fall from the start value, a detector that follows.
    static void showAtOnce(CVuMeterZQ* meter, float level)
    {
        // With the fall memory at 0, no falling limit lies above the new value. A detector that
        // has not been initialised follows at once, so the next draw shows exactly the given
        // level.
        meter->setOldValue(0.0f);
        meter->setValue(level);
    }
    void redraw()
    {
        // The frame is invalidated before updating so the meter draws even when nothing marked it
        // dirty.
        frame->invalid();
        view->update();
    }
    Rgb pixel(int x, int y) const { return rgbOf(view->pixel(x, y)); }
    // Lit height of a vertical, not inverted meter at its last draw.
    int litHeight() const
    {
        // Reads the last recorded on draw, so it needs at least one redraw with an on bitmap.
        const CRect& r = on->draws.back().dest;
        return static_cast<int>(r.getHeight());
    }

    ImageFolder folder;
    RecordingBitmap* on = nullptr;
    RecordingBitmap* off = nullptr;
};

struct DirectionCase
{
    const char* name;
    int32 style;
    bool inverted;
    CRect onDest;
    CPoint onOffset;
    CRect offDest;
    CPoint offOffset;
    CPoint litProbe, unlitProbe;
};

// Level 0.34 with 10 LEDs on a 100-pixel bitmap, the meter at (10, 20).
TEST_F(MeterTest, LedBarSplitsInFourDirections)
{
    // 0.34 across 10 LEDs snaps down to 0.3, lighting 30 pixels of 100. In vertical, not inverted
    // mode the unlit top is 1 - 0.34 = 0.66, which snaps to 0.7, so the top 70 pixels are off and
    // the bottom 30 are lit from source offset 70. Inverted modes light from the opposite edge.
    const DirectionCase cases[] = {
        {"horizontal", kHorizontal, false, CRect(10, 20, 40, 120), CPoint(0, 0),
         CRect(40, 20, 110, 120), CPoint(30, 0), CPoint(35, 70), CPoint(45, 70)},
        {"horizontal inverted", kHorizontal, true, CRect(80, 20, 110, 120), CPoint(70, 0),
         CRect(10, 20, 80, 120), CPoint(0, 0), CPoint(85, 70), CPoint(75, 70)},
        {"vertical: 0.66 snaps to 0.7, the bottom 30 pixels lit", kVertical, false,
         CRect(10, 90, 110, 120), CPoint(0, 70), CRect(10, 20, 110, 90), CPoint(0, 0),
         CPoint(50, 95), CPoint(50, 85)},
        {"vertical inverted", kVertical, true, CRect(10, 20, 110, 50), CPoint(0, 0),
         CRect(10, 50, 110, 120), CPoint(0, 30), CPoint(50, 45), CPoint(50, 55)},
    };
    for (const DirectionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVuMeterZQ* meter = makeMeter(10, c.inverted, false, c.style);
        showAtOnce(meter, 0.34f);
        redraw();
        ASSERT_EQ(on->draws.size(), 1u);
        ASSERT_EQ(off->draws.size(), 1u);
        EXPECT_EQ(on->draws[0].dest, c.onDest);
        EXPECT_EQ(on->draws[0].offset, c.onOffset);
        EXPECT_EQ(on->draws[0].alpha, 1.0f);
        EXPECT_EQ(off->draws[0].dest, c.offDest);
        EXPECT_EQ(off->draws[0].offset, c.offOffset);
        EXPECT_EQ(pixel(int(c.litProbe.x), int(c.litProbe.y)), rgbOf(kOnColour));
        EXPECT_EQ(pixel(int(c.unlitProbe.x), int(c.unlitProbe.y)), rgbOf(kOffColour));
        // A complete draw must leave the meter clean.
        EXPECT_FALSE(meter->isDirty());
        frame->removeView(meter);
        on->forget();
        off->forget();
        on = off = nullptr;
    }
}

TEST_F(MeterTest, LampSwitchesAtHalfWithoutBallistics)
{
    // Two LEDs make a lamp. The detector is given slow times, so any smoothing would show up as a
    // value between the thresholds.
    CVuMeterZQ* meter = makeMeter(2, false, false, kVertical);
    meter->initDetector(20.0f, 10.0f, 500.0f, true, 0, false);
    const float memory = meter->getOldValue();
    const struct
    {
        float value;
        bool lit;
    } steps[] = {{0.49f, false}, {0.5f, true}, {1.0f, true}, {0.0f, false}, {0.7f, true}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.value);
        meter->setValue(s.value);
        redraw();
        EXPECT_EQ(pixel(60, 70), rgbOf(s.lit ? kOnColour : kOffColour));
        EXPECT_EQ(litHeight(), s.lit ? 100 : 0);
    }
    // Neither the falling limit nor the detector took part.
    EXPECT_EQ(meter->getOldValue(), memory);
    EXPECT_EQ(meter->getDetector().m_fEnvelope, 0.0f);
}

TEST_F(MeterTest, LevelFallsByTheStepThenTheDetectorSmoothsIt)
{
    // 100 LEDs on 100 pixels give one pixel per hundredth of level, so heights read directly as
    // levels times 100.
    CVuMeterZQ* meter = makeMeter(100, false, false, kVertical);
    meter->setValue(1.0f);
    redraw();
    EXPECT_EQ(litHeight(), 100);

    // A detector that follows at once shows the falling limit alone.
    meter->setValue(0.0f);
    std::vector<int> heights;
    for (int i = 0; i < 11; ++i)
    {
        redraw();
        heights.push_back(litHeight());
    }
    // The limit drops 0.1 per draw from 1, so it reaches 0 on the tenth draw and stays there.
    EXPECT_EQ(heights, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}));

    // With a 300 ms release at 20 draws a second the envelope trails the falling limit.
    meter->initDetector(20.0f, 0.0f, 300.0f, true, 0, false);
    meter->setValue(1.0f);
    redraw();
    EXPECT_EQ(litHeight(), 100);
    meter->setValue(0.0f);
    heights.clear();
    std::vector<float> limits;
    for (int i = 0; i < 14; ++i)
    {
        redraw();
        heights.push_back(litHeight());
        limits.push_back(meter->getOldValue());
    }
    EXPECT_EQ(heights, (std::vector<int>{98, 96, 92, 87, 81, 75, 68, 61, 53, 45, 38, 32, 27, 23}));
    EXPECT_NEAR(limits[0], 0.9f, 1e-6f);
    EXPECT_NEAR(limits[4], 0.5f, 1e-6f);
    // The limit hits 0 on the tenth draw, but the envelope still trails above it, so the lit
    // height keeps falling after the limit has stopped.
    EXPECT_EQ(limits[9], 0.0f);
    EXPECT_NEAR(meter->getDetector().m_fEnvelope, 0.2288745790719986f, 1e-6f);
}

// A meter opens at the top of its scale (the toolkit's fall memory starts at 1): it is drawn lit
// nearly to the top and falls one step per draw until it is dark.
TEST_F(MeterTest, ANewMeterFallsFromTheTopWhenItOpens)
{
    // No showAtOnce call here: the fall memory is left as the meter starts, so the first draw
    // falls one step from the top.
    CVuMeterZQ* meter = makeMeter(100, false, false, kVertical);
    meter->setValue(0.0f);
    std::vector<int> heights;
    for (int i = 0; i < 11; ++i)
    {
        redraw();
        heights.push_back(litHeight());
        if (i == 0)
        {
            // On a 100-pixel meter starting at y = 20, a lit height of 90 begins at y = 30, so y =
            // 35 lies inside the lit part.
            EXPECT_EQ(pixel(60, 35), rgbOf(kOnColour)); // lit from 10 pixels below the top
        }
    }
    EXPECT_EQ(heights, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}));
}

TEST_F(MeterTest, InitDetectorClearsTheEnvelope)
{
    CVuMeterZQ* meter = makeMeter(10, false, false, kVertical);
    meter->setValue(0.8f);
    redraw();
    EXPECT_GT(meter->getDetector().m_fEnvelope, 0.0f);
    // The arguments are rate 20, attack 10 ms, release 500 ms, analog constant, RMS mode (2) and
    // log output. Each must land in the detector, and the old envelope must be cleared.
    meter->initDetector(20.0f, 10.0f, 500.0f, true, 2, true);
    const CTavrixMeterDetector& d = meter->getDetector();
    EXPECT_EQ(d.m_fEnvelope, 0.0f);
    EXPECT_EQ(d.m_fSampleRate, 20.0f);
    EXPECT_EQ(d.m_uDetectMode, 2u);
    EXPECT_TRUE(d.m_bAnalogTC);
    EXPECT_TRUE(d.m_bLogOutput);
    EXPECT_FLOAT_EQ(d.m_fAttackCoeff, 0.006657791789621115f);
}

struct FilmCase
{
    const char* name;
    bool inverted;
    float level;
    int frame;
};

TEST_F(MeterTest, AnalogShowsOneFilmstripFrame)
{
    const std::vector<CColor> colours = distinctColours(kFilmFrames);
    // Frames are found by level * 79 truncated: 0.5 * 79 = 39.5 gives 39, and 1 gives frame 79.
    // Inverted, level 1 maps to frame 0 and level 0 to frame 51.
    const FilmCase cases[] = {
        {"inverted rests at the frame below the 0 dB frame", true, 0.0f, 51},
        {"inverted at full scale", true, 1.0f, 0},
        {"half way", false, 0.5f, 39},
        {"silence", false, 0.0f, 0},
        {"full scale shows the last frame", false, 1.0f, 79},
    };
    for (const FilmCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVuMeterZQ* meter =
            makeMeter(kFilmFrames, c.inverted, true, kVertical, CRect(10, 20, 14, 20 + 65));
        showAtOnce(meter, c.level);
        redraw();
        ASSERT_EQ(on->draws.size(), 1u);
        EXPECT_EQ(on->draws[0].dest, CRect(10, 20, 14, 85));
        EXPECT_EQ(on->draws[0].offset, CPoint(0, c.frame * kFilmHeight));
        EXPECT_EQ(pixel(12, 50), rgbOf(colours[static_cast<size_t>(c.frame)]));
        frame->removeView(meter);
        on->forget();
        on = nullptr;
    }
}

// An analog meter has the bar's ballistics: from full scale to 0 the shown frame falls by the
// step per draw, and a release time makes the envelope trail that fall.
TEST_F(MeterTest, AnalogFrameFallsByTheStepThenTheDetectorSmoothsIt)
{
    struct Case
    {
        const char* name;
        bool inverted;
        float releaseMs; // 0: the detector follows at once
        std::vector<int> frames;
    };
    // Without release the shown frame follows the falling limit: 0.9 * 79 = 71.1 gives 71, then
    // 0.8 * 79 = 63.2 gives 63, and so on down to 0. With a 300 ms release the frames follow the
    // trailing envelope instead, and the inverted meter climbs from frame 0 as the level drops.
    const Case cases[] = {
        {"the fall alone", false, 0.0f, {71, 63, 55, 47, 39, 31, 23, 15, 7, 0, 0}},
        {"300 ms release", false, 300.0f, {77, 75, 72, 68, 64, 59, 53, 47, 41, 35, 29}},
        {"300 ms release, inverted", true, 300.0f, {0, 2, 4, 6, 9, 12, 16, 20, 24, 28, 31}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVuMeterZQ* meter =
            makeMeter(kFilmFrames, c.inverted, true, kVertical, CRect(10, 20, 14, 20 + 65));
        meter->initDetector(20.0f, 0.0f, c.releaseMs, true, 0, false);
        showAtOnce(meter, 1.0f);
        redraw();
        meter->setValue(0.0f);
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            redraw();
            // The frame index is read back from the vertical source offset of the last draw.
            frames.push_back(static_cast<int>(on->draws.back().offset.y) / kFilmHeight);
        }
        EXPECT_EQ(frames, c.frames);
        frame->removeView(meter);
        on->forget();
        on = nullptr;
    }
}

TEST_F(MeterTest, AnalogBelowTheMinimumShowsTheFirstFrame)
{
    CVuMeterZQ* meter = makeMeter(kFilmFrames, true, true, kVertical, CRect(10, 20, 14, 85));
    // With the minimum at -1 and the fall memory at -1, a value of -0.5 is above the minimum.
    // Inverted, the computed frame would otherwise come out below the first one.
    meter->setMin(-1.0f);
    meter->setOldValue(-1.0f);
    meter->setValue(-0.5f);
    redraw();
    EXPECT_EQ(on->draws.back().offset, CPoint(0, 0));
}

struct FilmNumbers
{
    const char* name;
    double count, height, zeroDb;
};

TEST_F(MeterTest, FilmstripNumbersThatAddressNoFrameShowTheFirst)
{
    // Each case breaks one of image count, frame height or 0 dB frame, which would produce a
    // non-finite, out-of-range or meaningless offset. Every level must then draw frame 0. 2^31 is
    // one past the largest 32-bit int.
    const FilmNumbers cases[] = {
        {"no image count", 0.0, 65.0, 52.0},
        {"negative image count", -3.0, 65.0, 52.0},
        {"infinite image count", INFINITY, 65.0, 52.0},
        {"NaN image count", NAN, 65.0, 52.0},
        {"offset beyond the int range", 1e30, 65.0, 1e30},
        {"frame height below one pixel", 80.0, 0.5, 52.0},
        {"frame height zero", 80.0, 0.0, 52.0},
        {"frame height beyond the int range", 80.0, 1e30, 52.0},
        {"frame height 2^31", 80.0, 2147483648.0, 52.0},
        {"infinite frame height", 80.0, INFINITY, 52.0},
        {"NaN 0 dB frame", 80.0, 65.0, NAN},
        {"infinite 0 dB frame", 80.0, 65.0, INFINITY},
        {"0 dB frame beyond the int range", 80.0, 65.0, 1e30},
    };
    for (const FilmNumbers& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVuMeterZQ* meter = makeMeter(kFilmFrames, true, true, kVertical, CRect(10, 20, 14, 85));
        meter->setImageCount(c.count);
        meter->setHtOneImage(c.height);
        meter->setZero_dB_Frame(c.zeroDb);
        for (float level : {0.0f, 0.5f, 1.0f})
        {
            showAtOnce(meter, level);
            redraw();
            EXPECT_EQ(on->draws.back().offset, CPoint(0, 0)) << "level " << level;
        }
        frame->removeView(meter);
        on->forget();
        on = nullptr;
    }
}

TEST_F(MeterTest, LedCountsThatCannotQuantiseStillDraw)
{
    // Without LEDs the level is not snapped: 0.34 lights 34 pixels.
    CVuMeterZQ* meter = makeMeter(0, true, false, kVertical);
    // Zero LEDs on an inverted vertical meter: 0.34 lights exactly 34 pixels from the top, from y
    // = 20 to 54.
    showAtOnce(meter, 0.34f);
    redraw();
    EXPECT_EQ(on->draws.back().dest, CRect(10, 20, 110, 54));
    frame->removeView(meter);
    on->forget();
    off->forget();

    // A meter described without LEDs (-1) shows a bar that does not move.
    meter = makeMeter(-1, false, false, kVertical);
    for (float level : {0.0f, 0.34f, 1.0f})
    {
        showAtOnce(meter, level);
        redraw();
        EXPECT_EQ(on->draws.back().dest, CRect(10, 20, 110, 120)) << level;
    }
    frame->removeView(meter);
    on->forget();
    off->forget();

    // Saturated LED counts and a range far beyond the bitmap convert without overflow.
    for (int32 nbLed : {INT_MAX, INT_MIN})
    {
        meter = makeMeter(nbLed, false, false, kVertical);
        // A range of ±1e20 makes the value tiny relative to the range, and the saturated LED
        // counts feed extreme divisions. Edges must stay finite in both directions.
        meter->setMax(1e20f);
        meter->setMin(-1e20f);
        showAtOnce(meter, 0.5f);
        redraw();
        const CRect& d = on->draws.back().dest;
        EXPECT_TRUE(std::isfinite(d.top) && std::isfinite(d.bottom));
        meter->setStyle(kHorizontal);
        redraw();
        EXPECT_TRUE(std::isfinite(on->draws.back().dest.right));
        frame->removeView(meter);
        on->forget();
        off->forget();
        on = off = nullptr;
    }
}

TEST_F(MeterTest, ANonFiniteFallbackMemoryIsReplacedByTheValue)
{
    for (float bad : {kNaN, kInf})
    {
        CVuMeterZQ* meter = makeMeter(10, true, false, kVertical);
        // A NaN or infinite fall memory is replaced by the value on the next draw. With 10
        // inverted LEDs, 0.3 then lights 30 pixels from the top.
        meter->setOldValue(bad);
        meter->setValue(0.3f);
        redraw();
        EXPECT_EQ(meter->getOldValue(), 0.3f);
        EXPECT_EQ(on->draws.back().dest, CRect(10, 20, 110, 50));
        frame->removeView(meter);
        on->forget();
        off->forget();
        on = off = nullptr;
    }
}

TEST_F(MeterTest, WithoutOnBitmapNothingIsDrawn)
{
    // Without an on image the draw does nothing: the off image is not drawn, the fall memory is
    // untouched, and the area never shows the off colour.
    CVuMeterZQ* meter = makeMeter(10, false, false, kVertical, CRect(10, 20, 110, 120), false);
    meter->setValue(0.5f);
    const float memory = meter->getOldValue();
    redraw();
    EXPECT_TRUE(off->draws.empty());
    EXPECT_EQ(meter->getOldValue(), memory);
    EXPECT_NE(pixel(50, 70), rgbOf(kOffColour));
}

TEST_F(MeterTest, ResizingMovesBothDrawingRectangles)
{
    CVuMeterZQ* meter = makeMeter(10, false, false, kVertical);
    // After the move the 30 lit pixels sit at the bottom of the new rectangle, from y = 130 to
    // 160, and the unlit part fills the rest above them.
    meter->setViewSize(CRect(50, 60, 150, 160));
    showAtOnce(meter, 0.34f);
    redraw();
    EXPECT_EQ(on->draws.back().dest, CRect(50, 130, 150, 160));
    EXPECT_EQ(off->draws.back().dest, CRect(50, 60, 150, 130));
}

} // namespace
