#pragma once

// MIDI codes the framework reads and queues.

#include <cstdint>

// Status bytes of channel messages: the high nibble; the low nibble is the channel.
enum : uint32_t
{
    kMidiNoteOff = 0x80,
    kMidiNoteOn = 0x90,
    kMidiControlChange = 0xB0,
    kMidiPitchBend = 0xE0,
    kMidiStatusMask = 0xF0,
    kMidiChannelMask = 0x0F,
};

// Controller numbers.
enum : uint32_t
{
    kMidiCCModWheel = 1,
    kMidiCCAllNotesOff = 123,
};

// A pitch bend is two 7-bit data bytes, low first; this value is the centre.
constexpr int32_t kMidiPitchBendCentre = 8192;
