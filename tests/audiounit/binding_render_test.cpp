// Rendering, and the host information handed to the plug-in.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "probe_binding_fixture.h"

namespace
{

// ---------------------------------------------------------------------------------------------
// Render

TEST_P(ProbeBinding, FramesReachThePlugInChannelByChannel)
{
    // Each pair is input then output channel count; a fresh unit is opened for every pair and
    // block size, so no state carries from one case to the next.
    const std::pair<UInt32, UInt32> layouts[] = {{1, 1}, {1, 2}, {2, 2}};
    for (auto [in, out] : layouts)
    {
        // Blocks of 1, 7, 64 and 512 frames, where 512 is the most the unit is configured to take;
        // 1030 is a multiple of none but 1, so each run ends on a partial block (1030 = 2 × 512 +
        // 6, or 147 × 7 + 1).
        for (UInt32 block : {1u, 7u, 64u, 512u})
        {
            SCOPED_TRACE(testing::Message() << in << "->" << out << " block " << block);
            auto u = open();
            ASSERT_EQ(u->configure(kRate, in, out, 512), noErr);
            const UInt32 total = 1030;
            const TestUnit::Channels input = ramp(in, total);
            // The result is checked frame by frame against the input, so frames must stay aligned
            // across block boundaries.
            const TestUnit::Channels result = u->renderInBlocks(input, total, block);
            ASSERT_EQ(u->lastStatus, noErr);
            for (UInt32 i = 0; i < total; ++i)
            {
                const float a = input[0][i];
                const float b = in == 2 ? input[1][i] : 0.0f; // a mono input's second sample is 0
                // The expected mix is out0 = a + 0.5·b and out1 = b − 0.25·a; with a = 0.2 and b =
                // 0.4 that is 0.4 and 0.35, and with a mono input b is 0, so out0 is just a.
                ASSERT_FLOAT_EQ(result[0][i], 1.0f * a + 0.5f * b) << i;
                if (out == 2)
                {
                    ASSERT_FLOAT_EQ(result[1][i], 1.0f * b - 0.25f * a) << i;
                }
            }
            // The probe records the channel counts it saw on its latest per-frame call.
            EXPECT_EQ(probe().lastFrameInputs, in);
            EXPECT_EQ(probe().lastFrameOutputs, out);
        }
    }
}

TEST_P(ProbeBinding, OutputOnlyConfigurationRendersWithoutInput)
{
    // next() sets options for the effect built by the following open(), here one without an audio
    // input.
    ProbeEffect::next().noAudioInput = true;
    auto u = open();
    ASSERT_EQ(u->configure(kRate, 0, 2), noErr);
    TestUnit::Channels out;
    // An empty input is passed as the unit has no input channels; 32 frames give 32 per-frame
    // calls.
    ASSERT_EQ(u->render({}, out, 32), noErr);
    EXPECT_EQ(probe().frameCalls, 32u);
    EXPECT_EQ(probe().lastFrameInputs, 0u);
    // Both input slots the plug-in sees read 0, so it is handed zeroed input.
    EXPECT_EQ(probe().lastInput[0], 0.0f);
    EXPECT_EQ(probe().lastInput[1], 0.0f);
    EXPECT_EQ(out[0][31], 0.0f);
    // inputPulls counts calls to the test's input callback; zero shows the render never asked for
    // input.
    EXPECT_EQ(u->inputPulls, 0);
}

TEST_P(ProbeBinding, RenderErrorsWriteNothing)
{
    auto u = open();
    TestUnit::Channels out;
    // Rendering before configure has initialized the unit is refused.
    EXPECT_EQ(u->render(ramp(1, 8), out, 8), kAudioUnitErr_Uninitialized);
    ASSERT_EQ(u->configure(kRate, 1, 1, 64), noErr);
    // 65 frames exceeds the 64 given as the maximum to configure; the output still holds -777 and
    // the plug-in was never called, so the refused render wrote nothing, while exactly 64 frames
    // is accepted next.
    EXPECT_EQ(u->render(ramp(1, 65), out, 65), kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(out[0][0], -777.0f);
    EXPECT_EQ(probe().frameCalls, 0u);
    EXPECT_EQ(u->render(ramp(1, 64), out, 64), noErr);

    // A buffer list that does not match the output.
    AudioBufferList two[2] = {};
    // AudioBufferList declares room for one AudioBuffer, so an array of two lists puts real memory
    // behind the second buffer this count claims; two buffers against a mono output are refused.
    two[0].mNumberBuffers = 2;
    EXPECT_EQ(u->renderInto({}, two, 8), kAudio_ParamError);
    // Null buffers get the unit's own.
    AudioBufferList one{};
    one.mNumberBuffers = 1;
    // One channel, zero bytes and a null data pointer: the unit supplies its own buffer and sets
    // the size to 8 frames × 4-byte floats = 32 bytes.
    one.mBuffers[0] = AudioBuffer{1, 0, nullptr};
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->renderInto(input, &one, 8), noErr);
    ASSERT_NE(one.mBuffers[0].mData, nullptr);
    EXPECT_EQ(one.mBuffers[0].mDataByteSize, 32u);
    // With one input and one output channel the mix reduces to out0 = a, so the unit's buffer
    // holds the input unchanged.
    EXPECT_FLOAT_EQ(static_cast<float*>(one.mBuffers[0].mData)[7], input[0][7]);
}

TEST_P(ProbeBinding, RenderWithoutInputConnectionFails)
{
    auto u = open();
    // Formats are set and the unit initialized directly rather than through configure, so no input
    // callback or connection is installed; outChannels is therefore set by hand.
    ASSERT_EQ(u->setFormat(kAudioUnitScope_Input, 0, kRate, 1), noErr);
    ASSERT_EQ(u->setFormat(kAudioUnitScope_Output, 0, kRate, 1), noErr);
    ASSERT_EQ(AudioUnitInitialize(u->unit), noErr);
    u->outChannels = 1;
    TestUnit::Channels out;
    EXPECT_EQ(u->render({}, out, 8), kAudioUnitErr_NoConnection);
}

// Input callback that clears the data pointer it was asked to fill.
OSStatus leaveNoData(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                     AudioBufferList* io)
{
    io->mBuffers[0].mData = nullptr;
    return noErr;
}
// Input callback that reports 4 bytes, a single float, where 16 frames were requested.
OSStatus shortBuffer(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                     AudioBufferList* io)
{
    io->mBuffers[0].mDataByteSize = 4;
    return noErr;
}
// Input callback that fails with its own status.
OSStatus failing(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                 AudioBufferList*)
{
    return -1234;
}

TEST_P(ProbeBinding, BrokenInputCallbacksFailTheRender)
{
    for (AURenderCallback proc : {leaveNoData, shortBuffer, failing})
    {
        auto u = openMono();
        AURenderCallbackStruct cb{proc, nullptr};
        ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_SetRenderCallback,
                                       kAudioUnitScope_Input, 0, &cb, sizeof(cb)),
                  noErr);
        TestUnit::Channels out;
        // The callback's own error is passed through, the two malformed buffers become
        // kAudio_ParamError, and in each case the plug-in is not called and the output keeps -777.
        EXPECT_EQ(u->render({}, out, 16), proc == failing ? -1234 : kAudio_ParamError);
        EXPECT_EQ(probe().frameCalls, 0u);
        EXPECT_EQ(out[0][0], -777.0f);
    }
    // A sidechain that cannot be pulled leaves the call without sidechain.
    ProbeEffect::next().sidechain = true;
    auto u = open();
    AURenderCallbackStruct cb{leaveNoData, nullptr};
    // The broken callback sits on input element 1, the sidechain bus; the main render still runs
    // all 16 frames, only without auxiliary data.
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_SetRenderCallback,
                                   kAudioUnitScope_Input, 1, &cb, sizeof(cb)),
              noErr);
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 16), out, 16), noErr);
    EXPECT_EQ(probe().frameCalls, 16u);
    EXPECT_EQ(probe().auxCount, 0);
}

TEST_P(ProbeBinding, WholeBuffersGetTwoChannelPointers)
{
    // In whole-buffer mode the plug-in gets one call per block with two input and two output
    // pointers; the second of each is set only when that channel exists.
    ProbeEffect::next().wholeBuffers = true;
    for (auto [in, out] : {std::pair<UInt32, UInt32>{1, 1}, {2, 2}})
    {
        auto u = open();
        ASSERT_EQ(u->configure(kRate, in, out), noErr);
        // Parameter 0 at 2.0 doubles the signal, checked on the last output channel against the
        // last input channel.
        ASSERT_EQ(u->set(0, 2.0f), noErr);
        // A note-on at frame offset 3 is queued before the render; the final check shows it is
        // dropped, not held for a later call.
        ASSERT_EQ(u->midi(0x90, 60, 100, 3), noErr);
        TestUnit::Channels result;
        const TestUnit::Channels input = ramp(in, 100);
        ASSERT_EQ(u->render(input, result, 100), noErr);
        ASSERT_EQ(probe().wholeBufferCalls, 1);
        const ProbeEffect::WholeBuffer& b = probe().wholeBuffers[0];
        EXPECT_EQ(b.channels, 2u);
        EXPECT_EQ(b.frames, 100);
        EXPECT_TRUE(b.in0 && b.out0);
        EXPECT_EQ(b.in1, in == 2);
        EXPECT_EQ(b.out1, out == 2);
        EXPECT_EQ(probe().frameCalls, 0u);
        EXPECT_FLOAT_EQ(result[out - 1][99], 2.0f * input[in - 1][99]);
        // No MIDI in this mode, and none is kept for later.
        EXPECT_EQ(probe().midiList->getEventCount(), 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Host information

TEST_P(ProbeBinding, PositionCountsFromZeroWithoutTransport)
{
    // Without a transport the position does not carry over between renders: each of the two
    // 8-frame renders reports positions 0 to 7.
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(probe().samplePositions[i], i);
        EXPECT_EQ(probe().samplePositions[8 + i], i);
    }
}

TEST_P(ProbeBinding, HostCallbacksFillTheHostInformation)
{
    struct Row
    {
        // Each row gives the host's sample time, the expected whole sample position and the
        // expected seconds.
        double sample;
        uint64_t position;
        double seconds; // from the host's sample itself
    } rows[] = {{4410.0, 4410, 4410.0 / kRate},
                {4410.7, 4410, 4410.7 / kRate},
                {-5.0, 0, -5.0 / kRate},
                {NAN, 0, 0.0},
                {-INFINITY, 0, 0.0},
                {1e30, UINT64_MAX, 1e30 / kRate}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.sample);
        auto u = open();
        // The transport values are all distinct, so each host-info field below can be traced to
        // its source; only the sample time changes per row.
        u->transport = TestTransport{true, true, true,  8.0,  120.0,    100, 3.0f, 4,
                                     6.0,  true, false, true, r.sample, 1.0, 16.0};
        ASSERT_EQ(u->useTransport(), noErr);
        ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
        TestUnit::Channels out;
        ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
        const HOST_INFO& h = probe().firstHostInfo;
        // Fractions are truncated (4410.7 gives 4410), negative, NaN and -infinity give 0, and
        // 1e30 is clamped to UINT64_MAX; seconds are the raw sample over the rate, except for NaN
        // and -infinity, which give 0.
        EXPECT_EQ(h.uSamplePosition, r.position);
        EXPECT_DOUBLE_EQ(h.dSecondsPosition, r.seconds);
        EXPECT_EQ(h.dBPM, 120.0);
        EXPECT_EQ(h.dCurrentBeat, 8.0);
        EXPECT_EQ(h.uDeltaSampleOffsetToNextBeat, 100u);
        EXPECT_EQ(h.fTimeSigNumerator, 3.0f);
        EXPECT_EQ(h.uTimeSigDenominator, 4u);
        EXPECT_EQ(h.dCurrentMeasureDownBeat, 6.0);
        EXPECT_TRUE(h.bIsPlaying);
        EXPECT_FALSE(h.bTransportStateChanged);
        EXPECT_TRUE(h.bIsCycling);
        EXPECT_EQ(h.dCycleStartBeat, 1.0);
        EXPECT_EQ(h.dCycleEndBeat, 16.0);
        // The second frame's position is one past the first, wrapping from UINT64_MAX to 0.
        EXPECT_EQ(probe().samplePositions[1], r.position == UINT64_MAX ? 0u : r.position + 1);
    }
}

} // namespace
