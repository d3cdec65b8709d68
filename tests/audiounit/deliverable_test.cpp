// The Orvanel_AU deliverable loaded from its bundle as a host loads it: the published
// parameters, value strings, presets and channel configurations, and renders that equal the
// effect's own frames, sample for sample.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Nembril.h"
#include "probe_support.h"

namespace
{

constexpr double kRate = 48000.0;

// Registers and loads the bundle on the first call only, through a function-local static
// initialised by the lambda, so every test and both routes share one registration. A failed
// register or load returns null, and that null is kept for all later calls.
AudioComponent bundleComponent()
{
    static AudioComponent comp = []
    {
        int status = 0;
        CFBundleRef bundle = TvxCFBundleRegister(TVX_AU_BUNDLE, &status);
        if (!bundle || !CFBundleLoadExecutable(bundle))
            return AudioComponent(nullptr);
        // The two exported entry points are looked up by name and both go to one registration, so
        // the factory route and the entry route reach the same component.
        auto factory = reinterpret_cast<AudioComponentFactoryFunction>(
            CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterFactory")));
        auto entry = reinterpret_cast<ComponentRoutine>(
            CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterEntry")));
        const AudioComponentDescription desc = {kAudioUnitType_MusicEffect, 0x4F72766C, 0x54767855,
                                                0, 0};
        return TvxAudioComponentRegister(&desc, CFSTR("Orvanel"), 0x10000, factory, entry);
    }();
    return comp;
}

// Parameterised by route, so each test below runs once through the factory and once through the
// component entry.
class Deliverable : public ::testing::TestWithParam<int>
{
protected:
    // The checks are non-fatal: a failed registration or open is recorded but the unit is still
    // returned to the caller.
    std::unique_ptr<TestUnit> open()
    {
        EXPECT_NE(bundleComponent(), nullptr);
        auto u = std::make_unique<TestUnit>(bundleComponent(), GetParam());
        EXPECT_EQ(u->status, noErr);
        return u;
    }
};

// Any parameter value other than kTvxRouteFactory gets the label Entry.
INSTANTIATE_TEST_SUITE_P(Routes, Deliverable, ::testing::Values(kTvxRouteFactory, kTvxRouteEntry),
                         [](const ::testing::TestParamInfo<int>& i)
                         { return i.param == kTvxRouteFactory ? "Factory" : "Entry"; });

TEST_P(Deliverable, NineParametersWithTheirNamesRangesAndDefaults)
{
    auto u = open();
    // A size of 0 with null data asks only for the list's size.
    UInt32 size = 0;
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterList,
                                   kAudioUnitScope_Global, 0, nullptr, &size),
              noErr);
    // 36 bytes is 9 parameter IDs of 4 bytes each, as AudioUnitParameterID is a UInt32.
    EXPECT_EQ(size, 36u);
    // Indexed by parameter ID, so the rows must stay in ID order 0 to 8.
    struct Row
    {
        const char* name;
        AudioUnitParameterUnit unit;
        float min, max, def;
    } rows[] = {
        {"Length", 26, 0, 150, 50}, {"Distance", 26, 0, 600, 350}, {"Wet", 26, 0, 2, 1},
        {"Dry", 26, 0, 2, 0},       {"Boost", 1, 0, 1, 0},         {"L", 26, 0, 0, 0},
        {"R", 26, 0, 0, 0},         {"Vector JS X", 0, -1, 1, 0},  {"Vector JS Y", 0, -1, 1, 0},
    };
    for (AudioUnitParameterID id = 0; id < 9; ++id)
    {
        SCOPED_TRACE(id);
        AudioUnitParameterInfo info;
        ASSERT_EQ(u->parameterInfo(id, info), noErr);
        EXPECT_STREQ(info.name, rows[id].name);
        EXPECT_EQ(info.unit, rows[id].unit);
        EXPECT_EQ(info.minValue, rows[id].min);
        EXPECT_EQ(info.maxValue, rows[id].max);
        EXPECT_EQ(info.defaultValue, rows[id].def);
        // All nine parameters are expected to carry the same flag word.
        EXPECT_EQ(info.flags, 0xC8800000u);
        // A fresh instance holds each parameter at its published default.
        EXPECT_EQ(u->get(id), rows[id].def);
    }
    // Every control answers its enumeration list as written, whatever its data type; the joystick
    // axes have no control.
    const std::vector<std::string> sel = {"SEL1", "SEL2", "SEL3"};
    // Lists for IDs 0 to 6 only; the loop continues before indexing for IDs 7 and 8. L and R (IDs
    // 5 and 6) answer a list holding one empty string.
    const std::vector<std::string> valueStrings[] = {
        sel, sel, sel, sel, {"SWITCH_OFF", "SWITCH_ON"}, {""}, {""}};
    for (AudioUnitParameterID id = 0; id < 9; ++id)
    {
        SCOPED_TRACE(id);
        CFArrayRef array = nullptr;
        // The property hands back a CFArrayRef, so the size is that of the pointer.
        size = sizeof(array);
        const OSStatus err = AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterValueStrings,
                                                  kAudioUnitScope_Global, id, &array, &size);
        // The joystick axes, IDs 7 and 8, are refused with kAudioUnitErr_InvalidParameter.
        if (id >= 7)
        {
            EXPECT_EQ(err, kAudioUnitErr_InvalidParameter);
            continue;
        }
        ASSERT_EQ(err, noErr);
        EXPECT_EQ(strings(array), valueStrings[id]);
        // The array returned by the property belongs to the caller and is released here.
        CFRelease(array);
    }
}

TEST_P(Deliverable, PresetsAndChannelConfigurations)
{
    auto u = open();
    AUChannelInfo table[3] = {};
    UInt32 size = sizeof(table);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_SupportedNumChannels,
                                   kAudioUnitScope_Global, 0, table, &size),
              noErr);
    // A returned size equal to the whole table means the unit filled exactly three entries.
    ASSERT_EQ(size, sizeof(table));
    // Encodes the in/out pair as two digits, e.g. 1 in and 2 out gives 12; this works because both
    // counts stay below 10.
    EXPECT_EQ(table[0].inChannels * 10 + table[0].outChannels, 11);
    EXPECT_EQ(table[1].inChannels * 10 + table[1].outChannels, 12);
    EXPECT_EQ(table[2].inChannels * 10 + table[2].outChannels, 22);

    CFArrayRef presets = nullptr;
    size = sizeof(presets);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_FactoryPresets,
                                   kAudioUnitScope_Global, 0, &presets, &size),
              noErr);
    // Twelve presets; the rows below accept number 11 and refuse 12.
    EXPECT_EQ(CFArrayGetCount(presets), 12);
    CFRelease(presets);

    // Rows run in order on one instance, so each row's expected values follow from the state it
    // leaves. Preset 3 zeroes every parameter, the refused preset 12 then leaves those zeros, and
    // preset 0 restores the defaults 50, 350, 1, 0.
    struct Row
    {
        SInt32 number;
        OSStatus result;
        float values[9];
    } rows[] = {
        {3, noErr, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, kAudioUnitErr_InvalidPropertyValue, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, noErr, {50, 350, 1, 0, 0, 0, 0, 0, 0}},
        {11, noErr, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.number);
        // The preset is chosen by its number; the name is left empty.
        AUPreset p{r.number, CFSTR("")};
        EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                       kAudioUnitScope_Global, 0, &p, sizeof(p)),
                  r.result);
        for (AudioUnitParameterID id = 0; id < 9; ++id)
            EXPECT_EQ(u->get(id), r.values[id]) << id;
    }
}

// The effect's own frames, for the same rate and channel counts.
TestUnit::Channels reference(const TestUnit::Channels& input, UInt32 out, float wet, float dry)
{
    // A new effect for each call, so no state from an earlier reference carries over.
    CNembril effect;
    effect.initialize();
    effect.m_nSampleRateHz = static_cast<int>(kRate);
    effect.prepareForPlay();
    // IDs 2 and 3 are Wet and Dry, as in the parameter table above.
    effect.setParameterValue(2u, wet);
    effect.setParameterValue(3u, dry);
    const UInt32 in = static_cast<UInt32>(input.size());
    TestUnit::Channels result(out, std::vector<float>(input[0].size()));
    for (size_t i = 0; i < input[0].size(); ++i)
    {
        // For mono input the second slot is filled with 0, so the effect always reads two defined
        // samples.
        float x[2] = {input[0][i], in == 2 ? input[1][i] : 0.0f};
        float y[2] = {0.0f, 0.0f};
        // Renders one frame at a time; only the first out values of y are copied back.
        effect.processAudioFrame(x, y, in, out);
        for (UInt32 c = 0; c < out; ++c)
            result[c][i] = y[c];
    }
    return result;
}

// A fixed two-sine signal in which each channel has its own frequency and phase. Its peak is at
// most 0.8 + 0.15 = 0.95.
TestUnit::Channels music(UInt32 channels, UInt32 frames)
{
    TestUnit::Channels v(channels, std::vector<float>(frames));
    for (UInt32 c = 0; c < channels; ++c)
        for (UInt32 i = 0; i < frames; ++i)
            v[c][i] = static_cast<float>(0.8 * std::sin(0.013 * i * (c + 1)) +
                                         0.15 * std::sin(0.21 * i + c));
    return v;
}

TEST_P(Deliverable, RendersTheEffectSampleForSample)
{
    // The three layouts are the channel configurations the unit publishes: 1->1, 1->2 and 2->2.
    const std::pair<UInt32, UInt32> layouts[] = {{1, 1}, {1, 2}, {2, 2}};
    for (auto [in, out] : layouts)
    {
        // Block sizes run from one frame up to the configured maximum of 512. Neither 160 nor 512
        // divides 2000 evenly, e.g. 512 gives three full blocks and a last block of 464, so short
        // final blocks are covered.
        for (UInt32 block : {1u, 32u, 160u, 512u})
        {
            SCOPED_TRACE(testing::Message() << in << "->" << out << " block " << block);
            // A new unit for each layout and block size, so effect state never crosses cases.
            auto u = open();
            ASSERT_EQ(u->configure(kRate, in, out, 512), noErr);
            const UInt32 total = 2000;
            const TestUnit::Channels input = music(in, total);
            // Wet 1 and Dry 0 are the defaults, which the unit has not been told to change.
            const TestUnit::Channels expected = reference(input, out, 1.0f, 0.0f);
            const TestUnit::Channels result = u->renderInBlocks(input, total, block);
            ASSERT_EQ(u->lastStatus, noErr);
            for (UInt32 c = 0; c < out; ++c)
                for (UInt32 i = 0; i < total; ++i)
                    ASSERT_EQ(result[c][i], expected[c][i]) << "channel " << c << " frame " << i;
        }
    }
}

TEST_P(Deliverable, ParameterChangesReachTheEffectAtTheNextRender)
{
    auto u = open();
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    ASSERT_EQ(u->set(2, 0.0f), noErr); // Wet
    ASSERT_EQ(u->set(3, 1.0f), noErr); // Dry
    ASSERT_EQ(u->set(5, 0.7f), noErr); // meter L, overwritten after the render
    TestUnit::Channels out;
    const TestUnit::Channels input = {{1.0f, -1.0f, 0.0f, 3.0f}};
    ASSERT_EQ(u->render(input, out, 4), noErr);
    // The expected values are not a fixed gain of the input: 1 gives 0.5, but 3 gives 0.75.
    EXPECT_FLOAT_EQ(out[0][0], 0.5f);
    EXPECT_FLOAT_EQ(out[0][1], -0.5f);
    EXPECT_FLOAT_EQ(out[0][2], 0.0f);
    EXPECT_FLOAT_EQ(out[0][3], 0.75f);
    // Meter L reads 0 after the render, so the 0.7 written before it was replaced.
    EXPECT_EQ(u->get(5), 0.0f);

    // A non-finite value never reaches the effect; the output stays finite.
    ASSERT_EQ(u->set(2, std::nanf("")), noErr);
    ASSERT_EQ(u->render(input, out, 4), noErr);
    // The first frame still equals the first render's 0.5, so the NaN did not change the output.
    EXPECT_FLOAT_EQ(out[0][0], 0.5f);
}

TEST_P(Deliverable, RefusesBypassAndTooManyFrames)
{
    auto u = open();
    UInt32 on = 1;
    // Bypass is refused with kAudioUnitErr_InvalidProperty instead of being taken.
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                   0, &on, sizeof(on)),
              kAudioUnitErr_InvalidProperty);
    ASSERT_EQ(u->configure(kRate, 2, 2, 256), noErr);
    TestUnit::Channels out;
    // 257 frames is one more than the configured maximum of 256.
    EXPECT_EQ(u->render(music(2, 257), out, 257), kAudioUnitErr_TooManyFramesToProcess);
    // out was empty before the call, yet it now has a second channel of at least 257 samples. The
    // failed render is expected to leave -777 in its last sample.
    EXPECT_EQ(out[1][256], -777.0f);
}

TEST(DeliverableLibrary, ExportsOnlyTheTwoEntryPoints)
{
    // Loading the bundle here lets the RTLD_NOLOAD open below find the library already in memory.
    ASSERT_NE(bundleComponent(), nullptr); // loads the library
    const std::string path = std::string(TVX_AU_BUNDLE) + "/Contents/MacOS/Orvanel_AU.so";
    // RTLD_NOLOAD returns a handle only for a library already loaded and does not load it again;
    // dlclose releases the reference it adds.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(dlsym(handle, "Tavrix2AUFilterEntry"), nullptr);
    EXPECT_NE(dlsym(handle, "Tavrix2AUFilterFactory"), nullptr);
    // The base classes and the effect stay inside.
    for (const char* hidden : {"_ZN6AUBase8DoRenderERjRK14AudioTimeStampjjR15AudioBufferList",
                               "_ZN8CNembrilC1Ev", "_Z19Tavrix_CreatePlugInv"})
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
    dlclose(handle);
}

} // namespace
