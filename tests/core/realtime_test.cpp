// The per-frame paths of the core, driven from a non-blocking function: under the real-time
// sanitizer any allocation, lock or system call reached from here fails the test.

#include <gtest/gtest.h>

#include <cmath>

#include "denormals.h"
#include "recording_plugin.h"

namespace
{
struct FrameInputs
{
    PROCESS_INFO* pApply;
    PROCESS_INFO* pPublish;
    PROCESS_INFO* pHost;
    CJoystickProgram* pProgram;
};

// What a binding and an effect do for each frame of a buffer.
void renderFrames(RecordingPlugIn& p, const FrameInputs& in, int nFrames) TVX_NONBLOCKING
{
    for (int n = 0; n < nFrames; ++n)
    {
        const float ramp = static_cast<float>(n) / static_cast<float>(nFrames);
        p.setParameterValue(RecordingPlugIn::kInt, 10.0f * ramp);
        p.setParameterValue(RecordingPlugIn::kFloat, 100.0f * ramp);
        p.setParameterValue(RecordingPlugIn::kUInt, 5.0f * ramp);
        p.setNormalizedParameter(RecordingPlugIn::kDouble, ramp, false);
        p.setParameterValue(RecordingPlugIn::kFloat, NAN);
        (void)p.getParameterValue(RecordingPlugIn::kFloat);
        (void)p.getNormalizedParameter(RecordingPlugIn::kDouble);
        p.setVectorJSXValue(ramp * 2.0f - 1.0f, true);
        p.setVectorJSYValue(1.0f - ramp, true);
        float x, y;
        p.getVectorJSValues(x, y);
        p.smoothParameterValues();
        p.processTavrixMessage(kTvxMsgApplyParameters, *in.pApply);
        p.processTavrixMessage(kTvxMsgPublishMeters, *in.pPublish);
        p.processTavrixMessage(kTvxMsgHostInfo, *in.pHost);
        in.pProgram->incTimer();
        (void)fastpow2(fastlog2(1.0f + ramp));
        (void)tvxSaturateToInt<int32_t>(static_cast<double>(ramp) * 1e12);
    }
}
} // namespace

TEST(RealTime, PerFramePathsDoNotBlock)
{
    RecordingPlugIn p;
    p.ctrl(RecordingPlugIn::kFloat).bSmoothing = true;
    p.ctrl(RecordingPlugIn::kDouble).bSmoothing = true;
    p.m_JoystickXCtrl.bSmoothing = true;
    p.m_JoystickYCtrl.bSmoothing = true;
    ASSERT_TRUE(p.prepareForPlay());

    GUI_PARAMETER rows[RecordingPlugIn::kCount + 2] = {};
    rows[RecordingPlugIn::kFloat] = {1, 11, 0.5f, 0.0f, true, false, 0};
    rows[RecordingPlugIn::kCount] = {0, 0, 0.0f, 0.3f, true, true, 0};
    HOST_INFO host{};
    host.dBPM = 120.0;
    PROCESS_INFO apply{};
    apply.pInParameters = rows;
    apply.pHostInfo = &host;
    apply.uNumParameters = RecordingPlugIn::kCount + 2;
    PROCESS_INFO publish{};
    publish.uNumParameters = RecordingPlugIn::kCount + 2;
    PROCESS_INFO hostOnly{};
    hostOnly.pHostInfo = &host;

    float prog[kJSProgramSize] = {};
    for (int s = 0; s < 4; ++s)
        prog[kJSRowTime * kJSProgramSteps + s] = 5.0f;
    CJoystickProgram program(prog, kJSModeBackAndForth);
    program.setSampleRate(1000);
    program.startProgram();

    renderFrames(p, FrameInputs{&apply, &publish, &hostOnly, &program}, 4096);

    EXPECT_GT(p.changeCount, 0);
    EXPECT_GT(p.joystickCalls, 0);
    EXPECT_TRUE(std::isfinite(p.floats[RecordingPlugIn::kFloat]));
    EXPECT_EQ(p.m_HostInfo.dBPM, 120.0);
    EXPECT_EQ(publish.pOutParameters, p.m_pParameterExchangeTable);
}

namespace
{
// Out of line, as the effect's hooks are for a binding, so that the compiler cannot move the
// arithmetic across the change of mode.
[[gnu::noinline]] float product(float a, float b) TVX_NONBLOCKING
{
    return a * b;
}

float productInFlushScope(float a, float b) TVX_NONBLOCKING
{
    CScopedFlushDenormals flush;
    return product(a, b);
}
} // namespace

TEST(DenormalScope, FlushesInsideAndRestoresTheCallersMode)
{
    volatile float tiny = 1e-20f;
    volatile float small = 1e-20f;
    const float outside = product(tiny, small);
    ASSERT_GT(outside, 0.0f) << "denormals are already flushed before the scope";
    EXPECT_EQ(productInFlushScope(tiny, small), 0.0f);
    EXPECT_EQ(productInFlushScope(1e-40f, 1.0f), 0.0f);  // denormal input reads as 0
    EXPECT_EQ(productInFlushScope(0.5f, 0.25f), 0.125f); // normal values untouched
    EXPECT_EQ(product(tiny, small), outside);            // mode restored after the scope
}
