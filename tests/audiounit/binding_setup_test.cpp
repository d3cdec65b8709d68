// Set-up, properties, the saved state and the ways in; the two ways in are instantiated here
// for every test of the binding.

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

// Runs every ProbeBinding test once per route, kTvxRouteFactory and kTvxRouteEntry, with Factory
// or Entry as the test name suffix; GetParam() inside a test yields the route.
INSTANTIATE_TEST_SUITE_P(Routes, ProbeBinding, ::testing::Values(kTvxRouteFactory, kTvxRouteEntry),
                         [](const ::testing::TestParamInfo<int>& i)
                         { return i.param == kTvxRouteFactory ? "Factory" : "Entry"; });

namespace
{

// ---------------------------------------------------------------------------------------------
// Set-up

TEST_P(ProbeBinding, InitializeAndResetPrepareThePlugIn)
{
    // A latency of 480 samples at the 48000 Hz rate is reported as 480 / 48000 = 0.01 seconds
    // through kAudioUnitProperty_Latency.
    ProbeEffect::next().latency = 480.0f;
    auto u = open();
    // Opening alone does not prepare the plug-in; configure does, and it also hands over the
    // sample rate.
    EXPECT_EQ(probe().prepareCount, 0);
    ASSERT_EQ(u->configure(kRate, 2, 2), noErr);
    EXPECT_EQ(probe().prepareCount, 1);
    EXPECT_EQ(probe().m_nSampleRateHz, 48000);
    Float64 latency = -1, tail = -1;
    UInt32 size = sizeof(Float64);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                   &latency, &size),
              noErr);
    EXPECT_DOUBLE_EQ(latency, 0.01);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0,
                                   &tail, &size),
              noErr);
    EXPECT_EQ(tail, 0.0);
    // Reset prepares the plug-in a second time, so prepareCount reaches 2.
    ASSERT_EQ(AudioUnitReset(u->unit, kAudioUnitScope_Global, 0), noErr);
    EXPECT_EQ(probe().prepareCount, 2);
}

TEST_P(ProbeBinding, ChannelConfigurations)
{
    struct Row
    {
        // noInput picks the effect variant, and table holds the input and output pairs it should
        // report.
        bool noInput;
        std::vector<std::pair<int, int>> table;
    } rows[] = {{false, {{1, 1}, {1, 2}, {2, 2}}}, {true, {{0, 1}, {0, 2}}}};
    for (const Row& r : rows)
    {
        ProbeEffect::next().noAudioInput = r.noInput;
        auto u = open();
        // Room for four entries; the size written back tells how many were filled, 3 with an input
        // and 2 without.
        AUChannelInfo table[4] = {};
        UInt32 size = sizeof(table);
        ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_SupportedNumChannels,
                                       kAudioUnitScope_Global, 0, table, &size),
                  noErr);
        ASSERT_EQ(size, r.table.size() * sizeof(AUChannelInfo));
        for (size_t i = 0; i < r.table.size(); ++i)
        {
            EXPECT_EQ(table[i].inChannels, r.table[i].first);
            EXPECT_EQ(table[i].outChannels, r.table[i].second);
        }
    }
    ProbeEffect::next().noAudioInput = false;
    auto u = open();
    // 2 in and 1 out is absent from the reported table, so that format is refused.
    EXPECT_EQ(u->configure(kRate, 2, 1), kAudioUnitErr_FormatNotSupported);
}

// ---------------------------------------------------------------------------------------------
// Properties, state and the ways in

TEST_P(ProbeBinding, PropertyCallsCheckTheirArguments)
{
    auto u = open();
    UInt32 size = 0;
    Float64 latency;
    // A null size pointer and a zero size are both refused for this fixed-size property.
    EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                   &latency, nullptr),
              kAudio_ParamError);
    EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                   &latency, &size),
              kAudio_ParamError);
    // A null data pointer asks only for the size, which is one AudioUnitParameterInfo record.
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterInfo,
                                   kAudioUnitScope_Global, 0, nullptr, &size),
              noErr);
    EXPECT_EQ(size, sizeof(AudioUnitParameterInfo));
    // A short buffer receives the start of the record.
    char name[4] = {};
    size = sizeof(name);
    // AudioUnitParameterInfo begins with its name array, so a 4-byte buffer receives the first
    // four characters of parameter 0's name.
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterInfo,
                                   kAudioUnitScope_Global, 0, name, &size),
              noErr);
    EXPECT_EQ(std::string(name, 4), "Gain");

    // Bypass is reported writable by the base, but the binding takes no property.
    UInt32 on = 1;
    Boolean writable = false;
    // Bypass is reported writable here, yet setting it returns kAudioUnitErr_InvalidProperty.
    ASSERT_EQ(AudioUnitGetPropertyInfo(u->unit, kAudioUnitProperty_BypassEffect,
                                       kAudioUnitScope_Global, 0, &size, &writable),
              noErr);
    EXPECT_TRUE(writable);
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                   0, &on, sizeof(on)),
              kAudioUnitErr_InvalidProperty);
    // 64000 is an unknown property id: no data with size 0 gives
    // kAudioUnitErr_InvalidPropertyValue, no data with size 24 gives kAudio_ParamError, and data
    // on the input scope gives kAudioUnitErr_InvalidProperty.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Global, 0, nullptr, 0),
              kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Global, 0, nullptr, 24),
              kAudio_ParamError);
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Input, 0, &on, sizeof(on)),
              kAudioUnitErr_InvalidProperty);
}

TEST_P(ProbeBinding, SavedStateRestoresParameters)
{
    auto u = openMono();
    ASSERT_EQ(u->set(0, 0.75f), noErr);
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof(state);
    // The ClassInfo get hands back a property list the test owns and releases further down.
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &state, &size),
              noErr);
    ASSERT_EQ(u->set(0, 1.25f), noErr);
    ASSERT_EQ(u->set(6, -0.5f), noErr);
    // Restoring puts parameter 0 back to 0.75 and parameter 6 back to 0.0, undoing both later
    // sets.
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &state, sizeof(state)),
              noErr);
    EXPECT_EQ(u->get(0), 0.75f);
    EXPECT_EQ(u->get(6), 0.0f);
    TestUnit::Channels out;
    // A render then shows the restored gain reaching the plug-in.
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().floats[auprobe::kGain], 0.75f);
    CFRelease(state);

    // Not a state of this component.
    CFStringRef bogus = CFSTR("state");
    // A string where a dictionary is expected is refused.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &bogus, sizeof(bogus)),
              kAudioUnitErr_InvalidPropertyValue);
    // A dictionary carrying version, type, subtype and manufacturer keys whose values do not match
    // this component is refused too, and parameter 0 keeps 0.75.
    CFMutableDictionaryRef other = CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    SInt32 v = 0;
    CFNumberRef zero = CFNumberCreate(nullptr, kCFNumberSInt32Type, &v);
    CFDictionarySetValue(other, CFSTR("version"), zero);
    CFDictionarySetValue(other, CFSTR("type"), zero);
    CFDictionarySetValue(other, CFSTR("subtype"), zero);
    CFDictionarySetValue(other, CFSTR("manufacturer"), zero);
    CFRelease(zero);
    CFPropertyListRef otherRef = other;
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &otherRef, sizeof(otherRef)),
              kAudioUnitErr_InvalidPropertyValue);
    CFRelease(other);
    EXPECT_EQ(u->get(0), 0.75f);
}

// A state saved by one instance and restored into a fresh one: every parameter, and the preset
// name as a custom preset (number -1).
TEST_P(ProbeBinding, SavedStateRestoresIntoAFreshInstance)
{
    CFPropertyListRef state = nullptr;
    std::vector<float> saved;
    {
        // The first instance lives only inside this block, so the state outlives the unit that
        // produced it.
        auto u = openMono();
        // Preset number 11, with a name, is selected before the state is saved.
        AUPreset eleven{11, CFSTR("MFX DUB")};
        ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                       kAudioUnitScope_Global, 0, &eleven, sizeof(eleven)),
                  noErr);
        ASSERT_EQ(u->set(0, 0.75f), noErr);
        // Parameters 0 to 6 are recorded for comparison after the restore.
        for (AudioUnitParameterID id = 0; id < 7; ++id)
            saved.push_back(u->get(id));
        UInt32 size = sizeof(state);
        ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ClassInfo,
                                       kAudioUnitScope_Global, 0, &state, &size),
                  noErr);
    }
    auto fresh = openMono();
    ASSERT_EQ(AudioUnitSetProperty(fresh->unit, kAudioUnitProperty_ClassInfo,
                                   kAudioUnitScope_Global, 0, &state, sizeof(state)),
              noErr);
    CFRelease(state);
    for (AudioUnitParameterID id = 0; id < 7; ++id)
        EXPECT_EQ(fresh->get(id), saved[id]) << id;
    AUPreset current{};
    UInt32 size = sizeof(current);
    ASSERT_EQ(AudioUnitGetProperty(fresh->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &current, &size),
              noErr);
    // After the restore the preset keeps its name but is reported as a custom preset, number -1.
    EXPECT_EQ(current.presetNumber, -1);
    EXPECT_EQ(str(current.presetName), "MFX DUB");
    // The preset name returned by the get is released by the test.
    CFRelease(current.presetName);
    TestUnit::Channels out;
    ASSERT_EQ(fresh->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().floats[auprobe::kGain], 0.75f);
    // The render shows restored values reaching the plug-in's float, int and unsigned fields: gain
    // 0.75, count 8 and mode 2.
    EXPECT_EQ(probe().ints[auprobe::kCount], 8);
    EXPECT_EQ(probe().uints[auprobe::kMode], 2u);
}

TEST_P(ProbeBinding, ExceptionsAtTheEntryBecomeResultCodes)
{
    // Each kind makes the probe's factory throw in a different way; the entry turns each into the
    // paired result code and leaves the out pointer null.
    for (auto [kind, code] :
         {std::pair<int, OSStatus>{1, kAudio_MemFullError}, {2, 42}, {3, -10875}, {4, -5}, {5, -1}})
    {
        ProbeEffect::next().throwInFactory = kind;
        AudioUnit unit = nullptr;
        EXPECT_EQ(TvxAudioComponentInstanceNewWithRoute(probeComponent(), GetParam(), &unit), code);
        EXPECT_EQ(unit, nullptr);
    }
}

TEST(ProbeBindingEntry, VersionThroughTheComponentEntry)
{
    // A plain TEST, not run per route, so the effect options are reset to auprobe::setup() here
    // and the entry route is chosen by hand.
    ProbeEffect::next() = auprobe::setup();
    TestUnit u(probeComponent(), kTvxRouteEntry);
    ASSERT_EQ(u.status, noErr);
    ComponentParameters p{};
    p.what = kComponentVersionSelect;
    // params[0] carries the instance, and the instance storage is the filter object the entry call
    // is given.
    p.params[0] = reinterpret_cast<long>(u.unit);
    auto* storage = reinterpret_cast<Tavrix2AUFilter*>(GetComponentInstanceStorage(u.unit));
    ASSERT_NE(storage, nullptr);
    // The version selector returns 0x10000, an unknown selector gives badComponentSelector and a
    // null parameter block gives kAudio_ParamError.
    EXPECT_EQ(Tavrix2AUFilterEntry(&p, storage), 0x10000);
    p.what = 0x7777;
    EXPECT_EQ(Tavrix2AUFilterEntry(&p, storage), badComponentSelector);
    EXPECT_EQ(Tavrix2AUFilterEntry(nullptr, storage), kAudio_ParamError);
}

} // namespace
