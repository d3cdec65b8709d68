// The MIDI queue: order, codes, pitch bend, overflow and threads.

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
// MIDI

TEST_P(ProbeBinding, MidiWaitsForItsFrameInQueueOrder)
{
    ProbeEffect::next().allMIDI = true;
    auto u = open();
    ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
    ASSERT_EQ(u->midi(0x91, 60, 100, 7), noErr);
    ASSERT_EQ(u->midi(0x91, 62, 90, 3), noErr);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    // The first note twice (raw, then as a note on), at frame 7; the second waits for frame 3
    // of the next call.
    ASSERT_EQ(probe().callCount, 2);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(probe().calls[k].status, 144u);
        EXPECT_EQ(probe().calls[k].channel, 1u);
        EXPECT_EQ(probe().calls[k].a, 60u);
        EXPECT_EQ(probe().calls[k].frame, 7u);
    }
    EXPECT_EQ(probe().midiList->getEventCount(), 2u);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().callCount, 4);
    EXPECT_EQ(probe().calls[2].a, 62u);
    EXPECT_EQ(probe().calls[3].frame, 16u + 3u);
    EXPECT_EQ(probe().midiList->getEventCount(), 0u);

    // Before Initialize the base refuses the message, but the raw copy for a plug-in that takes
    // all MIDI is queued first all the same; without all MIDI nothing is queued.
    for (bool allMidi : {true, false})
    {
        ProbeEffect::next().allMIDI = allMidi;
        auto fresh = open();
        EXPECT_EQ(fresh->midi(0x90, 60, 100, 7), kAudioUnitErr_Uninitialized);
        EXPECT_EQ(probe().midiList->getEventCount(), allMidi ? 1u : 0u);
    }
}

TEST_P(ProbeBinding, MidiMessagesAndTheirCodes)
{
    struct Row
    {
        bool allMidi;
        UInt32 status, d1, d2;
        std::vector<std::array<uint32_t, 3>> delivered; // status, data1, data2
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
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.status << " " << r.d1);
        ProbeEffect::next().allMIDI = r.allMidi;
        auto u = open();
        ASSERT_EQ(u->configure(kRate, 1, 1), noErr);
        ASSERT_EQ(u->midi(r.status, r.d1, r.d2, 2), noErr);
        TestUnit::Channels out;
        ASSERT_EQ(u->render(ramp(1, 8), out, 8), noErr);
        ASSERT_EQ(probe().callCount, static_cast<int>(r.delivered.size()));
        for (size_t k = 0; k < r.delivered.size(); ++k)
        {
            EXPECT_EQ(probe().calls[k].status, r.delivered[k][0]);
            EXPECT_EQ(probe().calls[k].a, r.delivered[k][1]);
            EXPECT_EQ(probe().calls[k].b, r.delivered[k][2]);
            EXPECT_EQ(probe().calls[k].frame, 2u);
        }
        EXPECT_EQ(probe().midiList->getEventCount(), 0u);
    }
}

TEST_P(ProbeBinding, PitchBendIsQueuedWithItsValue)
{
    auto u = openMono();
    auto* list = static_cast<AUMIDIEventList*>(probe().midiList);
    // The first data byte holds the low seven bits, the second the high seven.
    const struct
    {
        UInt32 d1, d2;
        int32_t value;
        float normalized;
    } bends[] = {
        {0, 64, 8192, 0.0f}, {127, 127, 16383, 8191.0f / 8192.0f}, {5, 0, 5, -8187.0f / 8192.0f}};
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
    EXPECT_FALSE(list->peekEvent(3, none));
    // Reach the queued records through a plug-in that takes all MIDI is not needed: the queue is
    // emptied at frame 0 either way.
    TestUnit::Channels out;
    ASSERT_EQ(u->render(ramp(1, 4), out, 4), noErr);
    EXPECT_EQ(list->getEventCount(), 0u);
    EXPECT_EQ(probe().callCount, 0);
}

TEST_P(ProbeBinding, AnOffsetNoFrameReachesIsDeliveredAtTheLastFrame)
{
    ProbeEffect::next().allMIDI = true;
    auto u = openMono();
    ASSERT_EQ(u->midi(0xC0, 1, 0, 20), noErr); // beyond a 16-frame call
    ASSERT_EQ(u->midi(0xC0, 2, 0, 2), noErr);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 16);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().callCount, 1);
    EXPECT_EQ(probe().calls[0].a, 1u);
    EXPECT_EQ(probe().calls[0].frame, 15u);
    ASSERT_EQ(u->render(input, out, 16), noErr);
    ASSERT_EQ(probe().callCount, 2);
    EXPECT_EQ(probe().calls[1].frame, 16u + 2u);
}

TEST_P(ProbeBinding, AFullQueueDropsTheNewestAndResetEmptiesIt)
{
    ProbeEffect::next().allMIDI = true;
    auto u = openMono();
    auto* list = static_cast<AUMIDIEventList*>(probe().midiList);
    // Program changes queue once each.
    for (UInt32 k = 0; k < AUMIDIEventList::kCapacity + 76; ++k)
        ASSERT_EQ(u->midi(0xC0, k & 127, 0, 0), noErr);
    EXPECT_EQ(list->getEventCount(), AUMIDIEventList::kCapacity);
    EXPECT_EQ(list->getDroppedCount(), 76u);

    ASSERT_EQ(AudioUnitReset(u->unit, kAudioUnitScope_Global, 0), noErr);
    EXPECT_EQ(list->getEventCount(), 0u);
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 8);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    EXPECT_EQ(probe().callCount, 0);

    // The queue works on after the reset.
    ASSERT_EQ(u->midi(0xC0, 9, 0, 1), noErr);
    ASSERT_EQ(u->render(input, out, 8), noErr);
    ASSERT_EQ(probe().callCount, 1);
    EXPECT_EQ(probe().calls[0].a, 9u);
}

TEST_P(ProbeBinding, MidiFromAnotherThreadArrivesCompleteAndInOrder)
{
    ProbeEffect::next().allMIDI = true;
    auto u = openMono();
    auto* list = static_cast<AUMIDIEventList*>(probe().midiList);
    constexpr int kEvents = 2000;
    std::atomic<bool> done{false};
    std::thread producer(
        [&]
        {
            for (int k = 0; k < kEvents; ++k)
            {
                while (list->getEventCount() >= AUMIDIEventList::kCapacity - 1)
                    std::this_thread::yield();
                u->midi(0xC0 | ((k >> 7) & 15), k & 127, 0, 0);
            }
            done = true;
        });
    TestUnit::Channels out;
    const TestUnit::Channels input = ramp(1, 64);
    while (!done || list->getEventCount() > 0)
        ASSERT_EQ(u->render(input, out, 64), noErr);
    producer.join();
    ASSERT_EQ(probe().callCount, kEvents);
    EXPECT_EQ(list->getDroppedCount(), 0u);
    for (int k = 0; k < kEvents; ++k)
    {
        ASSERT_EQ(probe().calls[k].channel, static_cast<uint32_t>((k >> 7) & 15)) << k;
        ASSERT_EQ(probe().calls[k].a, static_cast<uint32_t>(k & 127)) << k;
    }
}

} // namespace
