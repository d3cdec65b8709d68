#pragma once

// The binding over a probe effect whose flags the tests choose, driven through the Audio Unit
// calls as a host drives it, through both ways in (factory and component entry). The fixture is
// shared by the binding's test files; each test runs once per way in.

#include <gtest/gtest.h>

#include <memory>

#include "probe_support.h"

inline constexpr double kRate = 48000.0;

class ProbeBinding : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { ProbeEffect::next() = auprobe::setup(); }
    void TearDown() override { ProbeEffect::next() = auprobe::setup(); }

    std::unique_ptr<TestUnit> open()
    {
        auto u = std::make_unique<TestUnit>(probeComponent(), GetParam());
        EXPECT_EQ(u->status, noErr);
        return u;
    }
    // Opened and initialized with one input and one output channel.
    std::unique_ptr<TestUnit> openMono()
    {
        auto u = open();
        EXPECT_EQ(u->configure(kRate, 1, 1), noErr);
        return u;
    }
    static ProbeEffect& probe() { return *ProbeEffect::last(); }
};

inline UInt32 parameterCount(AudioUnit unit)
{
    UInt32 size = 0;
    AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, nullptr,
                         &size);
    return size / sizeof(AudioUnitParameterID);
}
