// Vector joystick: the mix computation, the position setters and the program player.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "recording_plugin.h"

namespace
{
struct MixCase
{
    const char* name;
    double x, y;
    bool diamond;
    double a, b, c, d, ac, bd;
};

const MixCase kMixCases[] = {
    {"centre, diamond", 0, 0, true, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5},
    {"centre, square", 0, 0, false, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5},
    {"diamond top B", 0, 1, true, 0, 1, 0.0039, 0.000016, 0.5, 1},
    {"diamond left A", -1, 0, true, 0.996, 0, 0, 0.004, 0, 0.5},
    {"diamond beyond the right edge", 2, 0, true, 0, 0, 1, 0.004, 1.5, 0.5},
    {"square corner B", 1, 1, false, 0, 1, 0.0039, 0.000016, 0.5, 1},
    {"square corner D", -1, -1, false, 0, 0, 0, 1, 0.5, 0},
    {"square inside", 0.5, 0.5, false, 0.1824, 0.5626, 0.1905, 0.0645, 0.5, 0.75},
};
} // namespace

TEST(VectorMix, Table)
{
    for (const MixCase& k : kMixCases)
    {
        SCOPED_TRACE(k.name);
        double a, b, c, d, ac, bd;
        calculateTVXVectorMixValues(k.x, k.y, a, b, c, d, ac, bd, k.diamond);
        EXPECT_NEAR(a, k.a, 1e-4);
        EXPECT_NEAR(b, k.b, 1e-4);
        EXPECT_NEAR(c, k.c, 1e-4);
        EXPECT_NEAR(d, k.d, 1e-4);
        EXPECT_NEAR(ac, k.ac, 1e-7); // 1.41421356 is not quite the root of 2
        EXPECT_NEAR(bd, k.bd, 1e-7);
        for (double share : {a, b, c, d})
        {
            EXPECT_GE(share, 0.0);
            EXPECT_LE(share, 1.0);
        }
    }
}

TEST(VectorMix, CentreIsExact)
{
    double a, b, c, d, ac, bd;
    for (bool diamond : {true, false})
    {
        calculateTVXVectorMixValues(0.0, 0.0, a, b, c, d, ac, bd, diamond);
        EXPECT_EQ(a, 0.25);
        EXPECT_EQ(d, 0.25);
        EXPECT_EQ(ac, 0.5);
        EXPECT_EQ(bd, 0.5);
    }
}

TEST(VectorMix, RotationsAreInverse)
{
    for (double x : {-1.0, 0.3, 2.0})
    {
        for (double y : {-0.7, 0.0, 1.0})
        {
            double u = x, v = y;
            RotateVJSPoint45CW(u, v);
            RotateVJSPoint45CCW(u, v);
            EXPECT_NEAR(u, x, 1e-8);
            EXPECT_NEAR(v, y, 1e-8);
        }
    }
    double x = 1.0, y = 0.0;
    RotateVJSPoint45CCW(x, y);
    EXPECT_NEAR(x, 1 / 1.41421356, 1e-12);
    EXPECT_NEAR(y, 1 / 1.41421356, 1e-12);
}

TEST(JoystickSetters, SetAxesAndAnnounceTheMix)
{
    RecordingPlugIn p;
    p.setVectorJSXValue(0.0f, true);
    p.setVectorJSYValue(1.0f, true);
    float x = 5, y = 5;
    p.getVectorJSValues(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    ASSERT_EQ(p.joystickCalls, 2);
    EXPECT_EQ(p.joystickMix[1], 1.0f); // B at the top
    EXPECT_EQ(p.joystickMix[5], 1.0f);

    // The mix uses the X axis's diamond flag, whatever Y was given.
    p.setVectorJSYValue(1.0f, false);
    EXPECT_TRUE(p.m_JoystickXCtrl.bVJSDiamondCoords);
    EXPECT_FALSE(p.m_JoystickYCtrl.bVJSDiamondCoords);
    EXPECT_EQ(p.joystickMix[1], 1.0f);
}

TEST(JoystickSetters, NonFiniteValuesAreIgnored)
{
    RecordingPlugIn p;
    p.setVectorJSXValue(0.5f, true);
    p.forgetCalls();
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
    {
        p.setVectorJSXValue(bad, false);
        p.setVectorJSYValue(bad, false);
    }
    float x, y;
    p.getVectorJSValues(x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(p.m_JoystickXCtrl.bVJSDiamondCoords);
    EXPECT_EQ(p.joystickCalls, 0);
}

TEST(JoystickSetters, SmoothingXAxisDefersTheMix)
{
    RecordingPlugIn p;
    p.m_JoystickXCtrl.bSmoothing = true;
    p.m_JoystickXCtrl.fSmoothingTimeMs = 0.0f; // one step reaches the target
    ASSERT_TRUE(p.prepareForPlay());

    p.setVectorJSYValue(-0.5f, true); // Y does not smooth: written directly, still no mix
    p.setVectorJSXValue(0.5f, true);
    EXPECT_EQ(p.m_JoystickYCtrl.fOwnValue, -0.5f);
    EXPECT_EQ(p.m_JoystickXCtrl.fOwnValue, 0.0f);
    EXPECT_EQ(p.m_JoystickXCtrl.fSmoothingTarget, 0.5f);
    EXPECT_EQ(p.joystickCalls, 0);

    // Smoothing moves both axes through their smoothers and mixes at every call. The Y smoother
    // was never initialised, so it moves towards Y's target (0) at its zero coefficients.
    p.smoothParameterValues();
    EXPECT_EQ(p.m_JoystickXCtrl.fOwnValue, 0.5f);
    EXPECT_EQ(p.m_JoystickYCtrl.fOwnValue, 0.0f);
    EXPECT_EQ(p.joystickCalls, 1);
    p.smoothParameterValues();
    EXPECT_EQ(p.joystickCalls, 2);
}

// ---------------------------------------------------------------------------------------------
// Joystick program

namespace
{
// Steps 0..(times.size() - 1) with their times; step s has a = s / 10 and the other values 0.
std::vector<float> makeProgram(const std::vector<float>& times)
{
    std::vector<float> prog(kJSProgramSize, 0.0f);
    for (size_t s = 0; s < times.size(); ++s)
    {
        prog[kJSRowTime * kJSProgramSteps + s] = times[s];
        prog[kJSRowA * kJSProgramSteps + s] = static_cast<float>(s) / 10.0f;
    }
    return prog;
}

// Ticks the program and records the step it moves towards at each new segment.
std::vector<int> playTargets(CJoystickProgram& jp, int ticks,
                             std::vector<int>* ticksPerSegment = nullptr)
{
    std::vector<int> targets{jp.m_nStep};
    int sinceLast = 0;
    for (int t = 0; t < ticks && jp.m_bRunning; ++t)
    {
        const int before = jp.m_nStep;
        jp.incTimer();
        ++sinceLast;
        if (jp.m_nStep != before || jp.m_uTickCount == 0)
        {
            targets.push_back(jp.m_nStep);
            if (ticksPerSegment)
                ticksPerSegment->push_back(sinceLast);
            sinceLast = 0;
        }
    }
    return targets;
}
} // namespace

TEST(JoystickProgram, ConstructionZeroesEverything)
{
    float prog[kJSProgramSize] = {};
    CJoystickProgram jp(prog, 3);
    EXPECT_EQ(jp.m_uJSMode, 3u);
    EXPECT_FALSE(jp.m_bRunning);
    EXPECT_TRUE(jp.m_bForward);
    EXPECT_EQ(jp.m_fTickRate, 0.0f);
    EXPECT_EQ(jp.m_uSegmentLength, 0u);
    EXPECT_EQ(jp.m_uLastStep, 0u);
    EXPECT_EQ(jp.m_fStartMix[5], 0.0f);
    EXPECT_EQ(jp.m_fCurrentMix[0], 0.25f);
    EXPECT_EQ(jp.m_fCurrentMix[4], 0.0f);
}

TEST(JoystickProgram, NoStepsAfterTheFirstDoesNotStart)
{
    std::vector<float> prog = makeProgram({100});
    CJoystickProgram jp(prog.data(), kJSModeLoop);
    jp.setSampleRate(1000);
    jp.startProgram();
    EXPECT_FALSE(jp.m_bRunning);
    jp.incTimer();
    EXPECT_EQ(jp.m_uTickCount, 0u);

    CJoystickProgram none(nullptr, kJSModeLoop);
    none.startProgram();
    none.incTimer();
    EXPECT_FALSE(none.m_bRunning);
}

TEST(JoystickProgram, LoopMovesThroughEveryStepIn101Ticks)
{
    std::vector<float> prog = makeProgram({100, 100, 100, 100});
    CJoystickProgram jp(prog.data(), kJSModeLoop);
    jp.setSampleRate(1000);
    jp.startProgram();
    ASSERT_TRUE(jp.m_bRunning);
    EXPECT_EQ(jp.m_uLastStep, 3u);
    EXPECT_EQ(jp.m_uSegmentLength, 100u);

    for (int t = 0; t < 50; ++t)
        jp.incTimer();
    EXPECT_FLOAT_EQ(jp.m_fCurrentMix[0], 0.05f); // halfway from step 0 to step 1

    jp.reset();
    jp.startProgram();
    std::vector<int> ticks;
    const std::vector<int> targets = playTargets(jp, 505, &ticks);
    EXPECT_EQ(targets, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(ticks, (std::vector<int>{101, 101, 101, 101, 101}));
    // The segment back to step 0 starts from step 3's values.
    jp.reset();
    jp.startProgram();
    for (int t = 0; t < 303 + 50; ++t)
        jp.incTimer();
    EXPECT_FLOAT_EQ(jp.m_fCurrentMix[0], 0.15f);
}

TEST(JoystickProgram, EndModes)
{
    struct Case
    {
        const char* name;
        uint32_t mode;
        std::vector<int> targets;
        bool runningAfter;
    };
    const Case cases[] = {
        {"back and forth", kJSModeBackAndForth, {1, 2, 3, 2, 1, 0, 1, 2}, true},
        {"stop and rewind", kJSModeStop, {1, 2, 3}, false},
        {"play once", kJSModeOnce, {1, 2, 3}, false},
        {"unknown mode stops", 7, {1, 2, 3}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::vector<float> prog = makeProgram({10, 10, 10, 10});
        CJoystickProgram jp(prog.data(), k.mode);
        jp.setSampleRate(1000);
        jp.startProgram();
        std::vector<int> targets = playTargets(jp, 11 * 7);
        if (k.mode == kJSModeStop)
        {
            // Rewound at the end: step 0, not running.
            EXPECT_EQ(jp.m_nStep, 0);
            targets.pop_back();
        }
        EXPECT_EQ(targets, k.targets);
        EXPECT_EQ(jp.m_bRunning, k.runningAfter);
        EXPECT_LE(jp.m_nStep, 3);
        EXPECT_GE(jp.m_nStep, 0);
    }
}

// Each segment takes the time of the step it leaves: going forward the step before the target
// (the last step's for the way back to 0), going backward the target's own.
TEST(JoystickProgram, UnequalStepTimesPickTheStepLeft)
{
    struct Case
    {
        const char* name;
        uint32_t mode;
        std::vector<int> targets;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"loop", kJSModeLoop, {1, 2, 3, 0, 1, 2}, {11, 21, 31, 41, 11}},
        {"back and forth",
         kJSModeBackAndForth,
         {1, 2, 3, 2, 1, 0, 1, 2},
         {11, 21, 31, 31, 21, 11, 11}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::vector<float> prog = makeProgram({10, 20, 30, 40});
        CJoystickProgram jp(prog.data(), k.mode);
        jp.setSampleRate(1000);
        jp.startProgram();
        int total = 0;
        for (int t : k.ticks)
            total += t;
        std::vector<int> ticks;
        EXPECT_EQ(playTargets(jp, total, &ticks), k.targets);
        EXPECT_EQ(ticks, k.ticks);
    }
}

// Play once stops as the segment towards the last step is loaded: that segment is not played, and
// the mix stays where the segment before it ended (its last tick, one past its length).
TEST(JoystickProgram, PlayOnceStopsBeforeTheFinalSegment)
{
    std::vector<float> prog = makeProgram({10, 10, 10, 10});
    CJoystickProgram jp(prog.data(), kJSModeOnce);
    jp.setSampleRate(1000);
    jp.startProgram();
    int ticks = 0;
    while (jp.m_bRunning && ticks < 1000)
    {
        jp.incTimer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 22);
    EXPECT_EQ(jp.m_nStep, 3);
    EXPECT_EQ(jp.m_fEndMix[0], 0.3f); // loaded, not played
    EXPECT_EQ(jp.m_fCurrentMix[0], (0.2f - 0.1f) / 10.0f * 11.0f + 0.1f);
    for (int t = 0; t < 50; ++t)
        jp.incTimer();
    EXPECT_EQ(jp.m_fCurrentMix[0], (0.2f - 0.1f) / 10.0f * 11.0f + 0.1f);
}

TEST(JoystickProgram, SegmentShorterThanATickJumpsToItsEnd)
{
    std::vector<float> prog = makeProgram({0.5f, 0.5f, 0.5f});
    CJoystickProgram jp(prog.data(), kJSModeLoop);
    jp.setSampleRate(1000); // 0.5 ms is half a tick: length 0
    jp.startProgram();
    ASSERT_TRUE(jp.m_bRunning);
    EXPECT_EQ(jp.m_uSegmentLength, 0u);
    for (int t = 0; t < 20; ++t)
    {
        jp.incTimer();
        for (float v : jp.m_fCurrentMix)
            EXPECT_TRUE(std::isfinite(v));
    }

    // Without a tick rate every segment has length 0.
    CJoystickProgram noRate(prog.data(), kJSModeLoop);
    noRate.startProgram();
    noRate.incTimer();
    EXPECT_EQ(noRate.m_fCurrentMix[0], 0.1f);
}

TEST(JoystickProgram, PauseResetAndMode)
{
    std::vector<float> prog = makeProgram({10, 10});
    CJoystickProgram jp(prog.data(), kJSModeBackAndForth);
    jp.setSampleRate(1000);
    jp.startProgram();
    jp.incTimer();
    jp.pauseProgram();
    jp.incTimer();
    EXPECT_EQ(jp.m_uTickCount, 1u);
    jp.m_bForward = false;
    jp.setJSMode(kJSModeLoop);
    EXPECT_TRUE(jp.m_bForward);
    jp.reset();
    EXPECT_EQ(jp.m_uTickCount, 0u);
    EXPECT_EQ(jp.m_nStep, 0);
    EXPECT_EQ(jp.m_fSegmentTimeMs, 0.0f);
}
