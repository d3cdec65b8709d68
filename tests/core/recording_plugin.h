#pragma once

// The probe effect with one control of each data type and a meter, as the core tests use it.

#include <cstdint>

#include "probe_effect.h"

class RecordingPlugIn : public ProbeEffect
{
public:
    // List indices of the controls.
    enum : uint32_t
    {
        kInt = 0,
        kFloat = 1,
        kDouble = 2,
        kUInt = 3,
        kMeter = 4,
        kCount = 5
    };

    RecordingPlugIn()
        : ProbeEffect(controls())
    {
    }

private:
    static ProbeSetup controls()
    {
        ProbeSetup setup;
        setup.controls = {{"", kCtrlContinuous, kDataInt, -10.0f, 10.0f, 0.0f, "", "", 10},
                          {"", kCtrlContinuous, kDataFloat, 0.0f, 100.0f, 0.0f, "", "", 11},
                          {"", kCtrlContinuous, kDataDouble, 0.0f, 100.0f, 0.0f, "", "", 12},
                          {"", kCtrlEnumerated, kDataUINT, 0.0f, 5.0f, 0.0f, "", "", 13},
                          {"", kCtrlMeter, kDataNone, 0.0f, 0.0f, 0.0f, "", "", 50}};
        return setup;
    }
};
