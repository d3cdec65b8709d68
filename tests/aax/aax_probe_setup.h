#pragma once
// The probe effect as the AAX binding tests build it: Tavrix_CreatePlugIn in aax_probe_setup.cpp
// creates it from ProbeEffect::next(), which a test sets to the controls and flags it drives.
#include "probe_effect.h"

namespace aaxprobe
{
// Orvanel's shape: Gain (list index 0), three more floats, an enumerated switch, two meters.
ProbeSetup orvanelShape();
} // namespace aaxprobe
