// The sidechain bus.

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
// Sidechain

TEST_P(ProbeBinding, SidechainBusIsAddedAndNamed)
{
    // With the sidechain option the input scope has two elements: 0 named Main Input and 1 named
    // Sidechain.
    ProbeEffect::next().sidechain = true;
    auto u = open();
    UInt32 count = 0, size = sizeof(count);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ElementCount, kAudioUnitScope_Input,
                                   0, &count, &size),
              noErr);
    EXPECT_EQ(count, 2u);
    for (UInt32 bus : {0u, 1u})
    {
        CFStringRef name = nullptr;
        size = sizeof(name);
        ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ElementName,
                                       kAudioUnitScope_Input, bus, &name, &size),
                  noErr);
        EXPECT_EQ(str(name), bus ? "Sidechain" : "Main Input");
        // Each returned name is released by the test.
        CFRelease(name);
    }

    ProbeEffect::next().sidechain = false;
    auto plain = open();
    CFStringRef name = nullptr;
    size = sizeof(name);
    // Without a sidechain, input elements have no name, and element 1 does not exist, so a
    // callback for it is refused with kAudioUnitErr_InvalidElement.
    EXPECT_EQ(AudioUnitGetProperty(plain->unit, kAudioUnitProperty_ElementName,
                                   kAudioUnitScope_Input, 0, &name, &size),
              kAudioUnitErr_InvalidPropertyValue);
    AURenderCallbackStruct cb{};
    EXPECT_EQ(AudioUnitSetProperty(plain->unit, kAudioUnitProperty_SetRenderCallback,
                                   kAudioUnitScope_Input, 1, &cb, sizeof(cb)),
              kAudioUnitErr_InvalidElement);
}

TEST_P(ProbeBinding, SidechainFramesReachThePlugIn)
{
    struct Row
    {
        // channels is the sidechain bus format, wholeBuffers the plug-in mode and expectedChannels
        // what the plug-in should see: 3 channels arrive as 2, and 0 gives no sidechain call.
        UInt32 channels;
        bool wholeBuffers;
        UInt32 expectedChannels;
    } rows[] = {{1, false, 1}, {2, false, 2}, {3, false, 2},
                {0, false, 0}, {1, true, 1},  {2, true, 2}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.channels << (r.wholeBuffers ? " buffers" : " frames"));
        ProbeEffect::next().sidechain = true;
        ProbeEffect::next().wholeBuffers = r.wholeBuffers;
        auto u = open();
        // The sidechain format and connection go on element 1 before configure initializes the
        // unit.
        ASSERT_EQ(u->setFormat(kAudioUnitScope_Input, 1, kRate, r.channels), noErr);
        ASSERT_EQ(u->connectInput(1), noErr);
        ASSERT_EQ(u->configure(kRate, 2, 2), noErr);
        u->sidechain = ramp(r.channels, 8);
        // Adding 100 keeps sidechain samples distinct from the main input ramp.
        for (auto& ch : u->sidechain)
            for (float& x : ch)
                x += 100.0f;
        TestUnit::Channels out;
        ASSERT_EQ(u->render(ramp(2, 8), out, 8), noErr);
        if (r.expectedChannels == 0)
        {
            EXPECT_EQ(probe().auxCount, 0);
            continue;
        }
        // Whole-buffer mode makes one auxiliary call per render and frame mode one per frame, 8
        // here.
        ASSERT_EQ(probe().auxCount, r.wholeBuffers ? 1 : 8);
        for (int k = 0; k < probe().auxCount; ++k)
        {
            const ProbeEffect::Aux& a = probe().aux[k];
            EXPECT_TRUE(a.enabled);
            EXPECT_EQ(a.channels, r.expectedChannels);
            EXPECT_EQ(a.bufferMode, r.wholeBuffers);
            if (r.wholeBuffers)
            {
                EXPECT_NE(a.buffers[0], nullptr);
                EXPECT_EQ(a.buffers[1] != nullptr, r.expectedChannels == 2);
            }
            else
            {
                EXPECT_EQ(a.frame[0], u->sidechain[0][k]);
                // In frame mode a mono sidechain leaves 0 in the second slot.
                EXPECT_EQ(a.frame[1], r.channels >= 2 ? u->sidechain[1][k] : 0.0f);
            }
        }
    }
}

} // namespace
