// The binding over a probe effect whose flags the tests choose, driven through the Audio Unit
// calls as a host drives it, through both ways in (factory and component entry).

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "probe_support.h"

namespace
{

// Tests the Audio Unit binding around ProbeEffect by making the same calls a host makes: property
// get and set, parameter get and set, initialize, reset, render, MIDI events and saved state.
// Every fixture test runs twice, once per route value, and every check is made through the
// AudioUnit API. A test sets ProbeEffect::config() before open(), so the probe instance is built
// with those flags. configure() sets formats and initializes. probe() then reads the plug-in
// instance created most recently, which is why its fields can be inspected after a render.
constexpr double kRate = 48000.0;

// Parameterized on the route constant that TestUnit is given, so each TEST_P reaches the binding
// once through the factory and once through the component entry.
class ProbeBinding : public ::testing::TestWithParam<int>
{
protected:
    // The probe's configuration is shared static state. Resetting it on both sides keeps one
    // test's flags, such as bNoAudioInput or bReceiveAllMIDI, from leaking into the next test or
    // the next route.
    void SetUp() override { ProbeEffect::config() = ProbeConfig{}; }
    void TearDown() override { ProbeEffect::config() = ProbeConfig{}; }

    // Opens an instance over the probe component using the current route. It records a non-fatal
    // failure, not a fatal one, so the caller still gets the pointer back and can check further.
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
    // Dereferences the most recently created probe effect, so it is only meaningful after open()
    // has built the instance under test.
    static ProbeEffect& probe() { return *ProbeEffect::last(); }
};

// The name generator turns each route value into a readable suffix, giving test names such as
// Routes/ProbeBinding.FactoryPresets/Factory.
INSTANTIATE_TEST_SUITE_P(Routes, ProbeBinding, ::testing::Values(kTvxRouteFactory, kTvxRouteEntry),
                         [](const ::testing::TestParamInfo<int>& i)
                         { return i.param == kTvxRouteFactory ? "Factory" : "Entry"; });

// Asks only for the size of the parameter list by passing null data, then divides by the size of
// one ID. If the call fails, size stays 0 and the count is 0.
UInt32 parameterCount(AudioUnit unit)
{
    UInt32 size = 0;
    AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, nullptr,
                         &size);
    // For example, a 28-byte answer divides by the 4-byte AudioUnitParameterID to give 7.
    return size / sizeof(AudioUnitParameterID);
}

// ---------------------------------------------------------------------------------------------
// Parameters, value strings, presets

TEST_P(ProbeBinding, PublishesEveryControlAndTheJoystickAxesWithTheFlag)
{
    auto u = open();
    // With bCustomVSTGUI at its default, seven IDs are listed: the three controls, the two meters
    // and the two joystick axes.
    EXPECT_EQ(parameterCount(u->unit), 7u);
    struct Row
    {
        AudioUnitParameterID id;
        const char* name;
        AudioUnitParameterUnit unit;
        const char* unitName;
        float min, max, def;
        UInt32 flags;
    } rows[] = {
        {0, "Gain", kAudioUnitParameterUnit_CustomUnit, "x", 0, 2, 1, 0xC8800000},
        {1, "Count", kAudioUnitParameterUnit_CustomUnit, "", -5, 5, 0, 0xC8800000},
        {2, "Mode", kAudioUnitParameterUnit_Indexed, "<null>", 0, 2, 0, 0xC8800000},
        {3, "Level", kAudioUnitParameterUnit_CustomUnit, "", 0, 0, 0, 0xC8800000},
        {5, "Vector JS X", 0, "", -1, 1, 0, 0xC8800000},
        {6, "Vector JS Y", 0, "", -1, 1, 0, 0xC8800000},
        {7, "", 0, "<null>", 0, 0, 0, 0xC0000000},
    };
    // Each row is checked field by field. SCOPED_TRACE tags any failure with the ID being checked.
    // ID 7 lies past the published list, yet it still answers noErr with an empty name and a
    // different flags value.
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        AudioUnitParameterInfo info;
        ASSERT_EQ(u->parameterInfo(r.id, info), noErr);
        EXPECT_STREQ(info.name, r.name);
        EXPECT_EQ(info.unit, r.unit);
        EXPECT_EQ(str(info.unitName), r.unitName);
        EXPECT_EQ(info.minValue, r.min);
        EXPECT_EQ(info.maxValue, r.max);
        EXPECT_EQ(info.defaultValue, r.def);
        EXPECT_EQ(info.flags, r.flags);
    }
    AudioUnitParameterInfo info;
    // Parameter info exists only in global scope. The same ID asked in input scope is refused.
    EXPECT_EQ(u->parameterInfo(0, info, kAudioUnitScope_Input), kAudioUnitErr_InvalidParameter);
    // The binding starts the joystick at the centre, whatever the effect held.
    EXPECT_EQ(u->get(5), 0.0f);
    // Both sides are checked: the host-visible value of parameter 5 and the plug-in's own control
    // value start at 0.
    EXPECT_EQ(probe().m_JoystickXCtrl.fOwnValue, 0.0f);
    EXPECT_EQ(u->get(0), 1.0f);
    // The binding hands the plug-in a MIDI list while opening, before any configure call. Later
    // tests use this list to look into the queue.
    EXPECT_NE(probe().offeredMidiList, nullptr);
}

TEST_P(ProbeBinding, WithoutTheFlagPublishesOnlyContinuousAndEnumeratedControls)
{
    // Turning the flag off shrinks the list to three parameters, 0, 1 and 2, while the records for
    // the meter and axes keep answering.
    ProbeEffect::config().bCustomVSTGUI = false;
    auto u = open();
    EXPECT_EQ(parameterCount(u->unit), 3u);
    AudioUnitParameterInfo info;
    // The meter's record exists but is not described; IDs past the list answer only the flags.
    for (AudioUnitParameterID id : {3u, 5u})
    {
        ASSERT_EQ(u->parameterInfo(id, info), noErr);
        EXPECT_STREQ(info.name, "");
        EXPECT_EQ(info.flags, 0xC0000000u);
    }
    // A record that is not published cannot be written either, so setting the meter's ID is
    // refused.
    EXPECT_EQ(u->set(3, 1.0f), kAudioUnitErr_InvalidParameter);
}

TEST_P(ProbeBinding, DefaultFollowsThePlugInsCurrentValue)
{
    auto u = openMono();
    // A render is needed between the set and the info query. The expected default of 1.5 shows the
    // default follows the value the plug-in holds after rendering.
    ASSERT_EQ(u->set(0, 1.5f), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 8), out, 8), noErr);
    AudioUnitParameterInfo info;
    ASSERT_EQ(u->parameterInfo(0, info), noErr);
    EXPECT_EQ(info.defaultValue, 1.5f);
}

TEST_P(ProbeBinding, ValueStringsOfEveryControl)
{
    auto u = open();
    struct Row
    {
        AudioUnitScope scope;
        AudioUnitParameterID id;
        OSStatus result;
        std::vector<std::string> items;
    } rows[] = {
        {kAudioUnitScope_Global, 2, noErr, {"A", "B", "C"}},
        {kAudioUnitScope_Global, 0, noErr, {""}}, // no list: one empty item
        {kAudioUnitScope_Global, 5, kAudioUnitErr_InvalidParameter, {}},
        {kAudioUnitScope_Input, 2, kAudioUnitErr_InvalidParameter, {}},
    };
    // For each row, a refused query leaves the array unset, so it is only compared and released
    // when the row expects noErr. Parameter 0 has no item list and yields a one-element array
    // holding an empty string.
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        CFArrayRef array = nullptr;
        UInt32 size = sizeof(array);
        EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterValueStrings, r.scope,
                                       r.id, &array, &size),
                  r.result);
        if (r.result == noErr)
        {
            EXPECT_EQ(strings(array), r.items);
            // The returned array is owned by the caller and must be released, or every iteration
            // would leak it.
            CFRelease(array);
        }
    }
}

TEST_P(ProbeBinding, FactoryPresets)
{
    auto u = open();
    CFArrayRef array = nullptr;
    UInt32 size = sizeof(array);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_FactoryPresets,
                                   kAudioUnitScope_Global, 0, &array, &size),
              noErr);
    const char* names[] = {
        "Factory Preset",   "LL",         "GG",         "Test1",      "Seq Test 1",
        "Seq Test 2",       "Seq Test 3", "Seq Test 4", "Seq Test 5", "Seq Test 5A",
        "Full FX Sequence", "MFX DUB"};
    // Twelve factory presets are expected, numbered 0 to 11 in order, and each presetName matches
    // the table.
    ASSERT_EQ(CFArrayGetCount(array), 12);
    for (int i = 0; i < 12; ++i)
    {
        auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(array, i));
        EXPECT_EQ(p->presetNumber, i);
        EXPECT_EQ(str(p->presetName), names[i]);
    }
    CFRelease(array);

    // The present preset comes back with a name reference that the caller releases, which happens
    // two lines further down.
    AUPreset current{};
    size = sizeof(current);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &current, &size),
              noErr);
    EXPECT_EQ(current.presetNumber, 0);
    EXPECT_EQ(str(current.presetName), "Factory Preset");
    CFRelease(current.presetName);

    // Out of range: refused, nothing changes.
    AUPreset twelve{12, CFSTR("x")};
    // Preset 12 is one past the last index. It is refused with kAudioUnitErr_InvalidPropertyValue,
    // and parameter 0 keeps its default of 1.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &twelve, sizeof(twelve)),
              kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(u->get(0), 1.0f);

    AUPreset eleven{11, CFSTR("MFX DUB")};
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &eleven, sizeof(eleven)),
              noErr);
    // Preset 11 sets all seven host-visible values at once. The float comparison allows for the
    // 1.1 and -1.1 entries, which are not exact in binary.
    const float expected[] = {11.5f, 8.0f, 2.0f, 0.0f, 0.0f, 1.1f, -1.1f};
    for (AudioUnitParameterID id = 0; id < 7; ++id)
        EXPECT_FLOAT_EQ(u->get(id), expected[id]) << id;

    // The values reach the plug-in at the next render call, not before.
    EXPECT_EQ(probe().m_fGain, 1.0f);
    // configure both initializes the unit and gives render a format. Until the render runs, the
    // plug-in still holds gain 1 even though the host already reads 11.5.
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().m_fGain, 11.5f);
    EXPECT_EQ(probe().m_nCount, 8);
    EXPECT_EQ(probe().m_uMode, 2u);

    // A preset with a joystick program of its own hands it over.
    AUPreset five{5, CFSTR("Seq Test 2")};
    // Loading preset 5 copies its joystick program into the plug-in straight away, with no render
    // needed. Entries 0 and 111 are checked as samples of it.
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &five, sizeof(five)),
              noErr);
    EXPECT_EQ(probe().m_pJoystickProgram[0], 0.0f);
    EXPECT_EQ(probe().m_pJoystickProgram[111], 111.0f);
}

// ---------------------------------------------------------------------------------------------
// Set-up

TEST_P(ProbeBinding, InitializeAndResetPrepareThePlugIn)
{
    // A latency of 480 samples at kRate gives 480 / 48000 = 0.01 seconds, which is the value
    // expected from kAudioUnitProperty_Latency.
    ProbeEffect::config().fLatencySamples = 480.0f;
    auto u = open();
    EXPECT_EQ(probe().prepareCount, 0);
    // Opening alone does not prepare the plug-in (count 0). Initialize prepares it once, and the
    // sample rate reaches it as the integer 48000.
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
    ASSERT_EQ(AudioUnitReset(u->unit, kAudioUnitScope_Global, 0), noErr);
    // AudioUnitReset prepares the plug-in again, which raises the count to 2.
    EXPECT_EQ(probe().prepareCount, 2);
}

TEST_P(ProbeBinding, ChannelConfigurations)
{
    struct Row
    {
        bool noInput;
        std::vector<std::pair<int, int>> table;
    } rows[] = {{false, {{1, 1}, {1, 2}, {2, 2}}}, {true, {{0, 1}, {0, 2}}}};
    for (const Row& r : rows)
    {
        // The flag is read when the instance opens, so each row opens a fresh unit after setting
        // it.
        ProbeEffect::config().bNoAudioInput = r.noInput;
        auto u = open();
        AUChannelInfo table[4] = {};
        UInt32 size = sizeof(table);
        ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_SupportedNumChannels,
                                       kAudioUnitScope_Global, 0, table, &size),
                  noErr);
        // The size written back tells how many entries are valid. The 4-entry buffer is larger
        // than either table (3 and 2 entries), so a full answer fits.
        ASSERT_EQ(size, r.table.size() * sizeof(AUChannelInfo));
        for (size_t i = 0; i < r.table.size(); ++i)
        {
            EXPECT_EQ(table[i].inChannels, r.table[i].first);
            EXPECT_EQ(table[i].outChannels, r.table[i].second);
        }
    }
    ProbeEffect::config().bNoAudioInput = false;
    auto u = open();
    // Two inputs into one output is not in the table, so configure fails with
    // kAudioUnitErr_FormatNotSupported.
    EXPECT_EQ(u->configure(kRate, 2, 1), kAudioUnitErr_FormatNotSupported);
}

// ---------------------------------------------------------------------------------------------
// Render

TEST_P(ProbeBinding, FramesReachThePlugInChannelByChannel)
{
    // Every layout is run with block sizes of 1, 7, 64 and 512 frames, under a maximum of 512
    // frames. Since 1030 frames divide evenly by none of 7, 64 or 512, the last call is always a
    // short one; with 64, for example, 16 full blocks cover 1024 frames and a final block carries
    // 6.
    const std::pair<UInt32, UInt32> layouts[] = {{1, 1}, {1, 2}, {2, 2}};
    for (auto [in, out] : layouts)
    {
        for (UInt32 block : {1u, 7u, 64u, 512u})
        {
            SCOPED_TRACE(testing::Message() << in << "->" << out << " block " << block);
            auto u = open();
            ASSERT_EQ(u->configure(kRate, in, out, 512), noErr);
            const UInt32 total = 1030;
            const TestUnit::Channels input = ramp(in, total);
            const TestUnit::Channels result = u->renderInBlocks(input, total, block);
            ASSERT_EQ(u->lastStatus, noErr);
            for (UInt32 i = 0; i < total; ++i)
            {
                const float a = input[0][i];
                const float b = in == 2 ? input[1][i] : 0.0f; // a mono input's second sample is 0
                // The probe mixes each frame as out0 = a + 0.5b and out1 = b - 0.25a. With input a
                // = 0.2 and b = 0.4 this gives 0.4 and 0.35.
                ASSERT_FLOAT_EQ(result[0][i], 1.0f * a + 0.5f * b) << i;
                if (out == 2)
                {
                    ASSERT_FLOAT_EQ(result[1][i], 1.0f * b - 0.25f * a) << i;
                }
            }
            // These checks read the channel counts the plug-in last received, which confirm the
            // binding passed the layout through unchanged.
            EXPECT_EQ(probe().lastInChannels, in);
            EXPECT_EQ(probe().lastOutChannels, out);
        }
    }
}

TEST_P(ProbeBinding, OutputOnlyConfigurationRendersWithoutInput)
{
    // With no audio input, the unit is configured with 0 inputs. The render is given an empty
    // input set and must not pull from upstream: inputPulls stays 0.
    ProbeEffect::config().bNoAudioInput = true;
    auto u = open();
    ASSERT_EQ(u->configure(kRate, 0, 2), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render({}, out, 32), noErr);
    EXPECT_EQ(probe().frameCount, 32u);
    EXPECT_EQ(probe().lastInChannels, 0u);
    // The plug-in still receives an input frame, and both of its samples are zero.
    EXPECT_EQ(probe().lastInput[0], 0.0f);
    EXPECT_EQ(probe().lastInput[1], 0.0f);
    EXPECT_EQ(out[0][31], 0.0f);
    EXPECT_EQ(u->inputPulls, 0);
}

TEST_P(ProbeBinding, RenderErrorsWriteNothing)
{
    auto u = open();
    TestUnit::Channels out;
    // Rendering before configure is refused with kAudioUnitErr_Uninitialized.
    EXPECT_EQ(u->render(ramp(1, 8), out, 8), kAudioUnitErr_Uninitialized);
    ASSERT_EQ(u->configure(kRate, 1, 1, 64), noErr);
    // The maximum is configured as 64, so asking for 65 frames is refused. A frame count of 0
    // shows the plug-in was never called.
    EXPECT_EQ(u->render(ramp(1, 65), out, 65), kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(out[0][0], -777.0f);
    EXPECT_EQ(probe().frameCount, 0u);
    EXPECT_EQ(u->render(ramp(1, 64), out, 64), noErr);

    // A buffer list that does not match the output.
    AudioBufferList two[2] = {};
    // An array of two lists is declared so that a second AudioBuffer has storage, because
    // AudioBufferList holds only one inline. Two buffers do not match the one-channel output, so
    // the call is refused with kAudio_ParamError.
    two[0].mNumberBuffers = 2;
    EXPECT_EQ(u->renderInto({}, two, 8), kAudio_ParamError);
    // Null buffers get the unit's own.
    AudioBufferList one{};
    one.mNumberBuffers = 1;
    // A null mData asks the unit to supply its own memory. For 8 float frames the returned size is
    // 8 × 4 = 32 bytes, and at gain 1 the mono mix copies the input sample.
    one.mBuffers[0] = AudioBuffer{1, 0, nullptr};
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->renderInto(input, &one, 8), noErr);
    ASSERT_NE(one.mBuffers[0].mData, nullptr);
    EXPECT_EQ(one.mBuffers[0].mDataByteSize, 32u);
    EXPECT_FLOAT_EQ(static_cast<float*>(one.mBuffers[0].mData)[7], input[0][7]);
}

TEST_P(ProbeBinding, RenderWithoutInputConnectionFails)
{
    auto u = open();
    // Formats are set one by one and the unit is initialized by hand, without connecting an input,
    // so render has nothing to pull from. The helper's output count is then set directly because
    // configure was not used.
    ASSERT_EQ(u->setFormat(kAudioUnitScope_Input, 0, kRate, 1), noErr);
    ASSERT_EQ(u->setFormat(kAudioUnitScope_Output, 0, kRate, 1), noErr);
    ASSERT_EQ(AudioUnitInitialize(u->unit), noErr);
    u->outChannels = 1;
    TestUnit::Channels out;
    EXPECT_EQ(u->render({}, out, 8), kAudioUnitErr_NoConnection);
}

// An input callback that reports success but clears the data pointer.
OSStatus leaveNoData(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                     AudioBufferList* io)
{
    io->mBuffers[0].mData = nullptr;
    return noErr;
}
// Reports success with 4 bytes, while 16 float frames need 64 bytes.
OSStatus shortBuffer(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                     AudioBufferList* io)
{
    io->mBuffers[0].mDataByteSize = 4;
    return noErr;
}
// Fails with its own code, which the render must return unchanged.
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
        // A failing callback's code passes through as is. The two callbacks that claim success but
        // return unusable buffers become kAudio_ParamError, and the plug-in is not called (frame
        // count 0).
        EXPECT_EQ(u->render({}, out, 16), proc == failing ? -1234 : kAudio_ParamError);
        EXPECT_EQ(probe().frameCount, 0u);
        EXPECT_EQ(out[0][0], -777.0f);
    }
    // A sidechain that cannot be pulled leaves the call without sidechain.
    ProbeEffect::config().bSidechain = true;
    auto u = open();
    AURenderCallbackStruct cb{leaveNoData, nullptr};
    // Bus 1 is the sidechain input, which exists only with bSidechain set. The callback is
    // attached before configure.
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_SetRenderCallback,
                                   kAudioUnitScope_Input, 1, &cb, sizeof(cb)),
              noErr);
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 16), out, 16), noErr);
    EXPECT_EQ(probe().frameCount, 16u);
    // Unlike the main input, a bad sidechain pull does not fail the render. All 16 frames are
    // processed, with no sidechain calls (auxCount 0).
    EXPECT_EQ(probe().auxCount, 0);
}

TEST_P(ProbeBinding, WholeBuffersGetTwoChannelPointers)
{
    // In whole-buffer mode the plug-in gets one call per render with two input and two output
    // pointers. The second pointer of each pair is null when that side is mono.
    ProbeEffect::config().bWholeBuffers = true;
    for (auto [in, out] : {std::pair<UInt32, UInt32>{1, 1}, {2, 2}})
    {
        auto u = open();
        ASSERT_EQ(u->configure(kRate, in, out), noErr);
        ASSERT_EQ(u->set(0, 2.0f), noErr);
        ASSERT_EQ(u->midi(0x90, 60, 100, 3), noErr);
        TestUnit::Channels result;
        const TestUnit::Channels input = ramp(in, 100);
        ASSERT_EQ(u->render(input, result, 100), noErr);
        ASSERT_EQ(probe().bufferCount, 1);
        const ProbeEffect::Buffers& b = probe().buffers[0];
        EXPECT_EQ(b.channels, 2u);
        EXPECT_EQ(b.frames, 100);
        EXPECT_TRUE(b.in0 && b.out0);
        EXPECT_EQ(b.in1, in == 2);
        EXPECT_EQ(b.out1, out == 2);
        // The per-frame path is skipped entirely, so frameCount stays 0. Gain 2 then doubles the
        // last input sample of the last channel.
        EXPECT_EQ(probe().frameCount, 0u);
        EXPECT_FLOAT_EQ(result[out - 1][99], 2.0f * input[in - 1][99]);
        // No MIDI in this mode, and none is kept for later.
        EXPECT_EQ(probe().offeredMidiList->getEventCount(), 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters into the plug-in

TEST_P(ProbeBinding, HostChangesReachThePlugInAtTheNextRenderTwice)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // The first render settles the initial values, so the count taken here leaves only the change
    // made below.
    const int before = probe().uiChangeCount;

    ASSERT_EQ(u->set(0, 1.5f), noErr);
    EXPECT_EQ(probe().m_fGain, 1.0f);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    EXPECT_EQ(probe().m_fGain, 1.5f);
    // One host change produces two notifications, both carrying the same code, and both arrive
    // during the next render, not at the set.
    ASSERT_EQ(probe().uiChangeCount, before + 2);
    EXPECT_EQ(probe().uiChanges[before], 10);
    EXPECT_EQ(probe().uiChanges[before + 1], 10);

    // Unchanged: nothing.
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // A render with no host change adds no notifications.
    EXPECT_EQ(probe().uiChangeCount, before + 2);
}

TEST_P(ProbeBinding, NonFiniteAndHugeHostValues)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    const int before = probe().uiChangeCount;

    // Not applied, and not tried again on every call.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        // NaN and both infinities are accepted by the host set call with noErr, but they never
        // reach the plug-in. Three renders per value check that they produce no notification on
        // any call.
        ASSERT_EQ(u->set(0, bad), noErr);
        ASSERT_EQ(u->set(1, bad), noErr);
        ASSERT_EQ(u->set(2, bad), noErr);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(u->render(input, out, 16), noErr);
    }
    EXPECT_EQ(probe().uiChangeCount, before);
    EXPECT_EQ(probe().m_fGain, 1.0f);
    EXPECT_TRUE(std::isfinite(out[0][15]));

    // Beyond the integer range: saturated once, then stable.
    ASSERT_EQ(u->set(1, 1e30f), noErr);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(u->render(input, out, 16), noErr);
    EXPECT_EQ(probe().m_nCount, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(probe().uiChangeCount, before + 2);
}

TEST_P(ProbeBinding, EitherJoystickAxisSetsBoth)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    // Setting only Y sets both axes, X first and then Y. X keeps its centre value of 0, and the
    // next render adds nothing.
    const int before = probe().joystickCount;
    ASSERT_EQ(u->set(6, 0.5f), noErr); // Y only
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_EQ(probe().joystickCount, before + 2); // X set, then Y set, each announcing the mix
    EXPECT_EQ(probe().m_JoystickYCtrl.fOwnValue, 0.5f);
    EXPECT_EQ(probe().m_JoystickXCtrl.fOwnValue, 0.0f);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_EQ(probe().joystickCount, before + 2);
}

TEST_P(ProbeBinding, MetersAreWrittenBackAfterEveryRender)
{
    auto u = openMono();
    // A meter can be written by the host. The value 0.7 is then replaced by the plug-in's reading
    // after the render.
    ASSERT_EQ(u->set(3, 0.7f), noErr);
    EXPECT_FLOAT_EQ(u->get(3), 0.7f);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_FLOAT_EQ(u->get(3), input[0][7]); // "Level", slot 0
    EXPECT_FLOAT_EQ(u->get(4), 0.25f);       // "Peak", slot 11
}

TEST_P(ProbeBinding, MetersWithoutAParameterAreNotWritten)
{
    ProbeEffect::config().bCustomVSTGUI = false;
    auto u = openMono();
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 8), out, 8), noErr);
    // With the flag off the meter has no parameter, so the read fails with
    // kAudioUnitErr_InvalidParameter and nothing is written to it.
    u->get(3);
    EXPECT_EQ(u->lastStatus, kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(parameterCount(u->unit), 3u);
}

// ---------------------------------------------------------------------------------------------
// Host information

TEST_P(ProbeBinding, PositionCountsFromZeroWithoutTransport)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    // Without a transport callback, each render's positions restart at 0. The second call's frames
    // 8 to 15 read 0 to 7 again.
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
    // The host sample time becomes an integer position: fractions are cut (4410.7 gives 4410),
    // negatives and NaN give 0, and 1e30 saturates to UINT64_MAX. Seconds come from the
    // unconverted sample divided by kRate, except NaN and -infinity, which give 0.
    struct Row
    {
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
        // useTransport() is called before configure here, and every row shares the same beat,
        // tempo, meter and cycle values.
        u->transport = TestTransport{true, true, true,  8.0,  120.0,    100, 3.0f, 4,
                                     6.0,  true, false, true, r.sample, 1.0, 16.0};
        ASSERT_EQ(u->useTransport(), noErr);
        ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
        TestUnit::Channels out;
        ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
        const HOST_INFO& h = probe().firstHostInfo;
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
        // The next frame is one position later: 4410 becomes 4411. At UINT64_MAX it wraps to 0, as
        // unsigned addition does.
        EXPECT_EQ(probe().samplePositions[1], r.position == UINT64_MAX ? 0u : r.position + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// MIDI

TEST_P(ProbeBinding, MidiWaitsForItsFrameInQueueOrder)
{
    // A plug-in that takes all MIDI is queued two records for each note on: the raw message, then
    // the note on. The two notes therefore make four queue entries.
    ProbeEffect::config().bReceiveAllMIDI = true;
    auto u = open();
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    ASSERT_EQ(u->midi(0x91, 60, 100, 7), noErr);
    ASSERT_EQ(u->midi(0x91, 62, 90, 3), noErr);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    // Delivery keeps queue order. The event at frame 3 sits behind the one at frame 7, so after
    // frame 7 of the first call it waits. Two entries stay queued for the next call.
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // The first note twice (raw, then as a note on), at frame 7; the second waits for frame 3
    // of the next call.
    ASSERT_EQ(probe().midiCount, 2);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(probe().midi[k].status, 144);
        EXPECT_EQ(probe().midi[k].channel, 1);
        EXPECT_EQ(probe().midi[k].data1, 60);
        EXPECT_EQ(probe().midi[k].frame, 7u);
    }
    EXPECT_EQ(probe().offeredMidiList->getEventCount(), 2u);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().midiCount, 4);
    EXPECT_EQ(probe().midi[2].data1, 62);
    // Frame numbers count on across calls: offset 3 in the second 16-frame call is reported as 19.
    EXPECT_EQ(probe().midi[3].frame, 16u + 3u);
    EXPECT_EQ(probe().offeredMidiList->getEventCount(), 0u);

    // Before Initialize the base refuses the message, but the raw copy for a plug-in that takes
    // all MIDI is queued first all the same; without all MIDI nothing is queued.
    for (bool allMidi : {true, false})
    {
        // Before initialize, the base refuses the note, but the raw copy has already been queued.
        // So the list holds 1 entry with all MIDI and 0 without.
        ProbeEffect::config().bReceiveAllMIDI = allMidi;
        auto fresh = open();
        EXPECT_EQ(fresh->midi(0x90, 60, 100, 7), kAudioUnitErr_Uninitialized);
        EXPECT_EQ(probe().offeredMidiList->getEventCount(), allMidi ? 1u : 0u);
    }
}

TEST_P(ProbeBinding, MidiMessagesAndTheirCodes)
{
    struct Row
    {
        bool allMidi;
        UInt32 status, d1, d2;
        std::vector<std::array<int, 3>> delivered; // status, data1, data2
    } rows[] = {
        {false, 0x90, 60, 100, {}},
        {true, 0x90, 60, 0, {{144, 60, 0}, {128, 60, 0}}}, // velocity 0 is a note off
        {true, 0x80, 61, 5, {{128, 61, 5}, {128, 61, 5}}},
        {true, 0xE0, 0, 64, {{224, 0, 64}, {224, 0, 0}}}, // the queued bend keeps its value aside
        {true, 0xB0, 1, 33, {{176, 1, 33}, {1, 33, 0}}},
        {true, 0xB0, 7, 20, {{176, 7, 20}, {176, 7, 20}}},
        {false, 0xB0, 7, 20, {}},
        {true, 0xB0, 123, 0, {{176, 123, 0}}}, // all notes off goes to the base's own handler
        {true, 0xC0, 5, 0, {{192, 5, 0}}},
    };
    // Every row sends its message at offset 2 into a fresh unit and renders 8 frames. All
    // delivered records are expected at frame 2, and the queue is empty afterwards.
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.status << " " << r.d1);
        ProbeEffect::config().bReceiveAllMIDI = r.allMidi;
        auto u = open();
        ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
        ASSERT_EQ(u->midi(r.status, r.d1, r.d2, 2), noErr);
        TestUnit::Channels out;
        ASSERT_EQ(u->render(ramp(1, 8), out, 8), noErr);
        // An empty expected list means nothing reaches the plug-in, which is the case for notes
        // and controller 7 when the plug-in does not take all MIDI.
        ASSERT_EQ(probe().midiCount, static_cast<int>(r.delivered.size()));
        for (size_t k = 0; k < r.delivered.size(); ++k)
        {
            EXPECT_EQ(probe().midi[k].status, r.delivered[k][0]);
            EXPECT_EQ(probe().midi[k].data1, r.delivered[k][1]);
            EXPECT_EQ(probe().midi[k].data2, r.delivered[k][2]);
            EXPECT_EQ(probe().midi[k].frame, 2u);
        }
        EXPECT_EQ(probe().offeredMidiList->getEventCount(), 0u);
    }
}

TEST_P(ProbeBinding, PitchBendIsQueuedWithItsValue)
{
    auto u = openMono();
    // The MIDI list offered to the plug-in is cast to the binding's queue type, so the queued
    // records can be peeked at directly.
    auto* list = static_cast<AUMIDIEventList*>(probe().offeredMidiList);
    // The first data byte holds the low seven bits, the second the high seven.
    const struct
    {
        UInt32 d1, d2;
        int32_t value;
        float normalized;
    } bends[] = {
        {0, 64, 8192, 0.0f}, {127, 127, 16383, 8191.0f / 8192.0f}, {5, 0, 5, -8187.0f / 8192.0f}};
    // The value is d1 + 128 × d2, and the normalized form is (value - 8192) / 8192. For example,
    // 127 and 127 give 16383, which normalizes to 8191 / 8192; 5 and 0 give 5, which normalizes to
    // -8187 / 8192.
    for (const auto& b : bends)
        ASSERT_EQ(u->midi(0xE2, b.d1, b.d2, 3), noErr);
    EXPECT_EQ(list->getEventCount(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        MIDI_EVENT e{};
        ASSERT_TRUE(list->peekEvent(k, e));
        EXPECT_EQ(e.uMessage, 224u);
        EXPECT_EQ(e.uChannel, 2u);
        EXPECT_EQ(e.uSampleOffset, 3u);
        EXPECT_EQ(e.nPitchBendValue, bends[k].value);
        EXPECT_EQ(e.fPitchBendNormalized, bends[k].normalized);
    }
    MIDI_EVENT none{};
    // Index 3 is past the three queued records, so the peek returns false.
    EXPECT_FALSE(list->peekEvent(3, none));
    // Reach the queued records through a plug-in that takes all MIDI is not needed: the queue is
    // emptied at frame 0 either way.
    TestUnit::Channels out;
    // This plug-in does not take all MIDI, so the queued bends are dropped at frame 0 without
    // reaching it.
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(list->getEventCount(), 0u);
    EXPECT_EQ(probe().midiCount, 0);
}

TEST_P(ProbeBinding, AnOffsetNoFrameReachesIsDeliveredAtTheLastFrame)
{
    ProbeEffect::config().bReceiveAllMIDI = true;
    auto u = openMono();
    // Offset 20 is beyond the 16-frame call. It is delivered at frame 15, the last frame, and the
    // event queued behind it waits for the next call, where it arrives at 16 + 2.
    ASSERT_EQ(u->midi(0xC0, 1, 0, 20), noErr); // beyond a 16-frame call
    ASSERT_EQ(u->midi(0xC0, 2, 0, 2), noErr);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().midiCount, 1);
    EXPECT_EQ(probe().midi[0].data1, 1);
    EXPECT_EQ(probe().midi[0].frame, 15u);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().midiCount, 2);
    EXPECT_EQ(probe().midi[1].frame, 16u + 2u);
}

TEST_P(ProbeBinding, AFullQueueDropsTheNewestAndResetEmptiesIt)
{
    ProbeEffect::config().bReceiveAllMIDI = true;
    auto u = openMono();
    auto* list = static_cast<AUMIDIEventList*>(probe().offeredMidiList);
    // Program changes queue once each.
    for (UInt32 k = 0; k < AUMIDIEventList::kCapacity + 76; ++k)
        ASSERT_EQ(u->midi(0xC0, k & 127, 0, 0), noErr);
    // The queue keeps the first kCapacity events and drops the 76 that arrive after it is full,
    // counting each one dropped.
    EXPECT_EQ(list->getEventCount(), AUMIDIEventList::kCapacity);
    EXPECT_EQ(list->getDroppedCount(), 76u);

    // Reset empties the queue, so the render that follows delivers nothing.
    ASSERT_EQ(AudioUnitReset(u->unit, kAudioUnitScope_Global, 0), noErr);
    EXPECT_EQ(list->getEventCount(), 0u);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_EQ(probe().midiCount, 0);

    // The queue works on after the reset.
    ASSERT_EQ(u->midi(0xC0, 9, 0, 1), noErr);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    ASSERT_EQ(probe().midiCount, 1);
    EXPECT_EQ(probe().midi[0].data1, 9);
}

TEST_P(ProbeBinding, MidiFromAnotherThreadArrivesCompleteAndInOrder)
{
    ProbeEffect::config().bReceiveAllMIDI = true;
    auto u = openMono();
    auto* list = static_cast<AUMIDIEventList*>(probe().offeredMidiList);
    // Each event is tagged with channel (k >> 7) & 15 and data byte k & 127. For k below 2048 the
    // pairs never repeat: k = 1000, for example, gives channel 7 and data 104. This is how order
    // and completeness are checked.
    constexpr int kEvents = 2000;
    std::atomic<bool> done{false};
    std::thread producer(
        [&]
        {
            for (int k = 0; k < kEvents; ++k)
            {
                // The producer stalls one slot short of capacity, so no event is dropped, which
                // the zero dropped count confirms.
                while (list->getEventCount() >= AUMIDIEventList::kCapacity - 1)
                    std::this_thread::yield();
                u->midi(0xC0 | ((k >> 7) & 15), k & 127, 0, 0);
            }
            done = true;
        });
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 64);
    // The loop renders until the producer has finished and the queue has drained, so every event
    // is delivered before the counts are compared.
    while (!done || list->getEventCount() > 0)
        ASSERT_EQ(u->render(input, out, 64), noErr);
    producer.join();
    ASSERT_EQ(probe().midiCount, kEvents);
    EXPECT_EQ(list->getDroppedCount(), 0u);
    for (int k = 0; k < kEvents; ++k)
    {
        ASSERT_EQ(probe().midi[k].channel, (k >> 7) & 15) << k;
        ASSERT_EQ(probe().midi[k].data1, k & 127) << k;
    }
}

// ---------------------------------------------------------------------------------------------
// Sidechain

TEST_P(ProbeBinding, SidechainBusIsAddedAndNamed)
{
    // With the sidechain flag, the input scope has two elements, named "Main Input" and
    // "Sidechain", and each name is released by the caller.
    ProbeEffect::config().bSidechain = true;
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
        CFRelease(name);
    }

    ProbeEffect::config().bSidechain = false;
    auto plain = open();
    CFStringRef name = nullptr;
    size = sizeof(name);
    // Without a sidechain, the input bus has no name to give, and bus 1 refuses a render callback
    // as an invalid element.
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
    // Each row sets the sidechain's channel count on bus 1. More than two channels are cut to two,
    // and zero channels produce no sidechain call at all.
    struct Row
    {
        UInt32 channels;
        bool wholeBuffers;
        UInt32 expectedChannels;
    } rows[] = {{1, false, 1}, {2, false, 2}, {3, false, 2},
                {0, false, 0}, {1, true, 1},  {2, true, 2}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.channels << (r.wholeBuffers ? " buffers" : " frames"));
        ProbeEffect::config().bSidechain = true;
        ProbeEffect::config().bWholeBuffers = r.wholeBuffers;
        auto u = open();
        ASSERT_EQ(u->setFormat(kAudioUnitScope_Input, 1, kRate, r.channels), noErr);
        ASSERT_EQ(u->connectInput(1), noErr);
        ASSERT_EQ(u->configure(kRate, 2, 2), noErr);
        // The sidechain is the ramp offset by 100, so its samples cannot be mistaken for the main
        // input's.
        u->sidechain = ramp(r.channels, 8);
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
        // Per-frame mode makes one sidechain call per frame (8 calls), and whole-buffer mode makes
        // a single call. A mono sidechain leaves the second buffer pointer null, or the second
        // frame sample at 0.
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
                EXPECT_EQ(a.frame[1], r.channels >= 2 ? u->sidechain[1][k] : 0.0f);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Properties, state and the ways in

TEST_P(ProbeBinding, PropertyCallsCheckTheirArguments)
{
    auto u = open();
    UInt32 size = 0;
    Float64 latency;
    // A null size pointer and a size of 0 are both rejected with kAudio_ParamError before any data
    // is written.
    EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                   &latency, nullptr),
              kAudio_ParamError);
    EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                   &latency, &size),
              kAudio_ParamError);
    // Null data with a size pointer is a size query, and the answer is one full
    // AudioUnitParameterInfo.
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterInfo,
                                   kAudioUnitScope_Global, 0, nullptr, &size),
              noErr);
    EXPECT_EQ(size, sizeof(AudioUnitParameterInfo));
    // A short buffer receives the start of the record.
    char name[4] = {};
    // A 4-byte buffer is accepted and filled with the first 4 bytes of the record. Those bytes
    // begin the name field, so they read "Gain".
    size = sizeof(name);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterInfo,
                                   kAudioUnitScope_Global, 0, name, &size),
              noErr);
    EXPECT_EQ(std::string(name, 4), "Gain");

    // Bypass is reported writable by the base, but the binding takes no property.
    UInt32 on = 1;
    Boolean writable = false;
    ASSERT_EQ(AudioUnitGetPropertyInfo(u->unit, kAudioUnitProperty_BypassEffect,
                                       kAudioUnitScope_Global, 0, &size, &writable),
              noErr);
    EXPECT_TRUE(writable);
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                   0, &on, sizeof(on)),
              kAudioUnitErr_InvalidProperty);
    // For an unknown property ID in global scope, null data with size 0 gives
    // kAudioUnitErr_InvalidPropertyValue, while null data with size 24 gives kAudio_ParamError.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Global, 0, nullptr, 0),
              kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Global, 0, nullptr, 24),
              kAudio_ParamError);
    // The same unknown ID in input scope is refused as an invalid property.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, 64000, kAudioUnitScope_Input, 0, &on, sizeof(on)),
              kAudioUnitErr_InvalidProperty);
}

TEST_P(ProbeBinding, SavedStateRestoresParameters)
{
    auto u = openMono();
    // The saved state holds 0.75, and the later changes to 0 and 6 are undone by restoring it.
    // Axis 6 returns to its saved centre value of 0.
    ASSERT_EQ(u->set(0, 0.75f), noErr);
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof(state);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &state, &size),
              noErr);
    ASSERT_EQ(u->set(0, 1.25f), noErr);
    ASSERT_EQ(u->set(6, -0.5f), noErr);
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &state, sizeof(state)),
              noErr);
    EXPECT_EQ(u->get(0), 0.75f);
    EXPECT_EQ(u->get(6), 0.0f);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().m_fGain, 0.75f);
    CFRelease(state);

    // Not a state of this component.
    CFStringRef bogus = CFSTR("state");
    // A string is not a valid state, and neither is a dictionary whose version, type, subtype and
    // manufacturer fields do not match this component. Both are refused, and parameter 0 keeps
    // 0.75.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &bogus, sizeof(bogus)),
              kAudioUnitErr_InvalidPropertyValue);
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
        auto u = openMono();
        // Preset 11 is loaded and parameter 0 is then changed, so the saved values mix preset and
        // host values.
        AUPreset eleven{11, CFSTR("MFX DUB")};
        ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                       kAudioUnitScope_Global, 0, &eleven, sizeof(eleven)),
                  noErr);
        ASSERT_EQ(u->set(0, 0.75f), noErr);
        for (AudioUnitParameterID id = 0; id < 7; ++id)
            saved.push_back(u->get(id));
        UInt32 size = sizeof(state);
        ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ClassInfo,
                                       kAudioUnitScope_Global, 0, &state, &size),
                  noErr);
    }
    // The state outlives its unit because it was taken out of the inner block, and the fresh
    // instance gets it before any render.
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
    // The restored preset comes back under its saved name with number -1, and its values reach the
    // plug-in at the next render.
    EXPECT_EQ(current.presetNumber, -1);
    EXPECT_EQ(str(current.presetName), "MFX DUB");
    CFRelease(current.presetName);
    TestUnit::Channels out;
    ASSERT_EQ(fresh->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().m_fGain, 0.75f);
    EXPECT_EQ(probe().m_nCount, 8);
    EXPECT_EQ(probe().m_uMode, 2u);
}

TEST_P(ProbeBinding, ExceptionsAtTheEntryBecomeResultCodes)
{
    // Each kind of throw from the probe's constructor becomes one fixed status at the entry point.
    // No unit is handed back.
    for (auto [kind, code] :
         {std::pair<int, OSStatus>{1, kAudio_MemFullError}, {2, 42}, {3, -10875}, {4, -5}, {5, -1}})
    {
        ProbeEffect::config().nThrowInConstructor = kind;
        AudioUnit unit = nullptr;
        EXPECT_EQ(TvxAudioComponentInstanceNewWithRoute(probeComponent(), GetParam(), &unit), code);
        EXPECT_EQ(unit, nullptr);
    }
}

// This is a plain test, not a fixture test, so it resets the shared config itself and runs only
// through the component entry.
TEST(ProbeBindingEntry, VersionThroughTheComponentEntry)
{
    ProbeEffect::config() = ProbeConfig{};
    TestUnit u(probeComponent(), kTvxRouteEntry);
    ASSERT_EQ(u.status, noErr);
    ComponentParameters p{};
    p.what = kComponentVersionSelect;
    // The component instance is passed in the first parameter slot, and the instance storage comes
    // from the unit itself.
    p.params[0] = reinterpret_cast<long>(u.unit);
    auto* storage = reinterpret_cast<Tavrix2AUFilter*>(GetComponentInstanceStorage(u.unit));
    ASSERT_NE(storage, nullptr);
    // The version selector returns the component's version number. An unknown selector gives
    // badComponentSelector, and a null parameter block gives kAudio_ParamError.
    EXPECT_EQ(Tavrix2AUFilterEntry(&p, storage), 0x10000);
    p.what = 0x7777;
    EXPECT_EQ(Tavrix2AUFilterEntry(&p, storage), badComponentSelector);
    EXPECT_EQ(Tavrix2AUFilterEntry(nullptr, storage), kAudio_ParamError);
}

} // namespace
