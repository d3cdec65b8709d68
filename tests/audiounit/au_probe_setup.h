#pragma once

// The probe effect as the Audio Unit binding tests build it (Tavrix_CreatePlugIn in
// au_probe_setup.cpp creates it from ProbeEffect::next()).
//
// Controls, in list order:
//   0 "Gain"  float 0..2, ID 10, unit "x", default 1     (type 100)
//   1 "Count" int -5..5,  ID 11                          (type 100)
//   2 "Mode"  UINT 0..2,  ID 12, list "A,B,C"            (type 102)
//   3 "Level" meter,      ID 50 (meter slot 0)           (type 103)
//   4 "Peak"  meter,      ID 4097 (meter slot 11)        (type 103)
// Preset n sets Gain n + 0.5, Count n - 3, Mode n % 3, the joystick axes 0.1 n and -0.1 n;
// preset 5 has a joystick program of its own.
// A frame: out[0] = gain * in[0] + 0.5 * in[1], out[1] = gain * in[1] - 0.25 * in[0]
// (out[1] only with two output channels); the meter "Level" takes |in[0]|, "Peak" 0.25.
// ProbeSetup::throwInFactory: 1 std::bad_alloc, 2 the int 42, 3 CAXException -10875, 4 OSErr -5,
// 5 a text.

#include <cstdint>

#include "probe_effect.h"

namespace auprobe
{
// List indices of the controls.
enum : uint32_t
{
    kGain = 0,
    kCount = 1,
    kMode = 2,
    kLevel = 3,
    kPeak = 4
};

ProbeSetup setup();
} // namespace auprobe
