// Parameters, value strings and presets published to the host, and host changes reaching the
// plug-in.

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
// Parameters, value strings, presets

TEST_P(ProbeBinding, PublishesEveryControlAndTheJoystickAxesWithTheFlag)
{
    auto u = open();
    // Parameter IDs are list indices: 0 to 4 for the five controls and 5 and 6 for the joystick
    // axes, seven in all.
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
    // ID 7 lies past the list and answers an empty record with only flags set.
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
    // Parameters are described on the global scope only; a query on the input scope is refused.
    EXPECT_EQ(u->parameterInfo(0, info, kAudioUnitScope_Input), kAudioUnitErr_InvalidParameter);
    // The binding starts the joystick at the centre, whatever the effect held.
    EXPECT_EQ(u->get(5), 0.0f);
    // addPresets left the effect's own X value at 0.5, so 0 here shows that the binding reset the
    // effect itself and not just the published value.
    EXPECT_EQ(probe().m_JoystickXCtrl.fOwnValue, 0.0f);
    // Gain reads back its default of 1.
    EXPECT_EQ(u->get(0), 1.0f);
    // The binding creates the MIDI queue when the unit opens.
    EXPECT_NE(probe().midiList, nullptr);
}

TEST_P(ProbeBinding, WithoutTheFlagPublishesOnlyContinuousAndEnumeratedControls)
{
    ProbeEffect::next().customGUI = false;
    auto u = open();
    // Only Gain, Count and Mode remain; both meters and both joystick axes are left out.
    EXPECT_EQ(parameterCount(u->unit), 3u);
    AudioUnitParameterInfo info;
    // The meter's record exists but is not described; IDs past the list answer only the flags.
    for (AudioUnitParameterID id : {3u, 5u})
    {
        ASSERT_EQ(u->parameterInfo(id, info), noErr);
        EXPECT_STREQ(info.name, "");
        EXPECT_EQ(info.flags, 0xC0000000u);
    }
    // The meter cannot be set either, unlike the case with the flag in
    // MetersAreWrittenBackAfterEveryRender.
    EXPECT_EQ(u->set(3, 1.0f), kAudioUnitErr_InvalidParameter);
}

TEST_P(ProbeBinding, DefaultFollowsThePlugInsCurrentValue)
{
    auto u = openMono();
    // The published default is not fixed at 1: once a render has passed 1.5 to the effect, the
    // info reports 1.5 as the default.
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
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        CFArrayRef array = nullptr;
        UInt32 size = sizeof(array);
        EXPECT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_ParameterValueStrings, r.scope,
                                       r.id, &array, &size),
                  r.result);
        // Only a successful call hands back an array, and the caller must release it.
        if (r.result == noErr)
        {
            EXPECT_EQ(strings(array), r.items);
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
    // There are twelve presets, the same count addPresets fills, numbered 0 to 11 in order.
    ASSERT_EQ(CFArrayGetCount(array), 12);
    for (int i = 0; i < 12; ++i)
    {
        auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(array, i));
        EXPECT_EQ(p->presetNumber, i);
        EXPECT_EQ(str(p->presetName), names[i]);
    }
    CFRelease(array);

    AUPreset current{};
    size = sizeof(current);
    ASSERT_EQ(AudioUnitGetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &current, &size),
              noErr);
    EXPECT_EQ(current.presetNumber, 0);
    EXPECT_EQ(str(current.presetName), "Factory Preset");
    // The returned name belongs to the caller, which releases it.
    CFRelease(current.presetName);

    // Out of range: refused, nothing changes.
    AUPreset twelve{12, CFSTR("x")};
    EXPECT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &twelve, sizeof(twelve)),
              kAudioUnitErr_InvalidPropertyValue);
    // Gain keeps its default of 1.
    EXPECT_EQ(u->get(0), 1.0f);

    AUPreset eleven{11, CFSTR("MFX DUB")};
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &eleven, sizeof(eleven)),
              noErr);
    // These come from preset n = 11: Gain 11 + 0.5, Count 11 - 3 = 8, Mode 11 % 3 = 2, both meters
    // 0, and the axes 0.1 * 11 and -0.1 * 11.
    const float expected[] = {11.5f, 8.0f, 2.0f, 0.0f, 0.0f, 1.1f, -1.1f};
    for (AudioUnitParameterID id = 0; id < 7; ++id)
        EXPECT_FLOAT_EQ(u->get(id), expected[id]) << id;

    // The values reach the plug-in at the next render call, not before.
    EXPECT_EQ(probe().floats[auprobe::kGain], 1.0f);
    // The unit is configured only at this point, so that the render below can run.
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(probe().floats[auprobe::kGain], 11.5f);
    // Count and Mode reach the effect as integers, 8 and 2.
    EXPECT_EQ(probe().ints[auprobe::kCount], 8);
    EXPECT_EQ(probe().uints[auprobe::kMode], 2u);

    // A preset with a joystick program of its own hands it over.
    AUPreset five{5, CFSTR("Seq Test 2")};
    ASSERT_EQ(AudioUnitSetProperty(u->unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &five, sizeof(five)),
              noErr);
    // Each entry of preset 5's program equals its index, so entries 0 and 111 read 0 and 111; the
    // handover happens when the preset is set, before any render.
    EXPECT_EQ(probe().m_pJoystickProgram[0], 0.0f);
    EXPECT_EQ(probe().m_pJoystickProgram[111], 111.0f);
}

// ---------------------------------------------------------------------------------------------
// Parameters into the plug-in

TEST_P(ProbeBinding, HostChangesReachThePlugInAtTheNextRenderTwice)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // Counting from here leaves out any change reports made by the first render.
    const int before = probe().changeCount;

    ASSERT_EQ(u->set(0, 1.5f), noErr);
    // The change has not been applied before the render.
    EXPECT_EQ(probe().floats[auprobe::kGain], 1.0f);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    EXPECT_EQ(probe().floats[auprobe::kGain], 1.5f);
    // One host change is reported twice, both times with the control's ID 10 rather than its list
    // index 0.
    ASSERT_EQ(probe().changeCount, before + 2);
    EXPECT_EQ(probe().changedIDs[before], 10);
    EXPECT_EQ(probe().changedIDs[before + 1], 10);

    // Unchanged: nothing.
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // No new change reports.
    EXPECT_EQ(probe().changeCount, before + 2);
}

TEST_P(ProbeBinding, NonFiniteAndHugeHostValues)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    const int before = probe().changeCount;

    // Not applied, and not tried again on every call.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        ASSERT_EQ(u->set(0, bad), noErr);
        ASSERT_EQ(u->set(1, bad), noErr);
        ASSERT_EQ(u->set(2, bad), noErr);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(u->render(input, out, 16), noErr);
    }
    // None of the nine bad values reached the effect across nine renders.
    EXPECT_EQ(probe().changeCount, before);
    EXPECT_EQ(probe().floats[auprobe::kGain], 1.0f);
    // The output stays finite, with Gain still at 1.
    EXPECT_TRUE(std::isfinite(out[0][15]));

    // Beyond the integer range: saturated once, then stable.
    ASSERT_EQ(u->set(1, 1e30f), noErr);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(u->render(input, out, 16), noErr);
    // 1e30 clamps to the int32 maximum; it gives two change reports, as any single change does,
    // and none in the two renders after.
    EXPECT_EQ(probe().ints[auprobe::kCount], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(probe().changeCount, before + 2);
}

TEST_P(ProbeBinding, EitherJoystickAxisSetsBoth)
{
    auto u = openMono();
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    // Counting starts after the first render.
    const int before = probe().joystickCalls;
    ASSERT_EQ(u->set(6, 0.5f), noErr); // Y only
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_EQ(probe().joystickCalls, before + 2); // X set, then Y set, each announcing the mix
    EXPECT_EQ(probe().m_JoystickYCtrl.fOwnValue, 0.5f);
    // X keeps its starting value of 0, yet it is set again along with Y.
    EXPECT_EQ(probe().m_JoystickXCtrl.fOwnValue, 0.0f);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    // A further render with nothing changed makes no more calls.
    EXPECT_EQ(probe().joystickCalls, before + 2);
}

TEST_P(ProbeBinding, MetersAreWrittenBackAfterEveryRender)
{
    auto u = openMono();
    // A meter parameter accepts a host value until the next render overwrites it.
    ASSERT_EQ(u->set(3, 0.7f), noErr);
    EXPECT_FLOAT_EQ(u->get(3), 0.7f);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_FLOAT_EQ(u->get(3), input[0][7]); // "Level", slot 0
    // Peak is published as ID 4, although its meter slot is 11.
    EXPECT_FLOAT_EQ(u->get(4), 0.25f);       // "Peak", slot 11
}

TEST_P(ProbeBinding, MetersWithoutAParameterAreNotWritten)
{
    ProbeEffect::next().customGUI = false;
    auto u = openMono();
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 8), out, 8), noErr);
    u->get(3);
    // Without the flag, ID 3 is not a parameter at all, so the read fails.
    EXPECT_EQ(u->lastStatus, kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(parameterCount(u->unit), 3u);
}

} // namespace
