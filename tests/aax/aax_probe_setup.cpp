/*
 * Supplies the probe to the binding under test: the factory creates a ProbeEffect from the setup a
 * test stored in ProbeEffect::next(), and orvanelShape gives the default control list.
 */
#include "aax_probe_setup.h"

#include "plugin_factory.h"

CPlugIn* Tavrix_CreatePlugIn()
{
    return new ProbeEffect(ProbeEffect::next());
}

ProbeSetup aaxprobe::orvanelShape()
{
    ProbeSetup setup;
    setup.controls = {{"Gain", kCtrlContinuous, kDataFloat, 0, 150, 50},
                      {"Distance", kCtrlContinuous, kDataFloat, 0, 600, 350},
                      {"Wet", kCtrlContinuous, kDataFloat, 0, 2, 1},
                      {"Dry", kCtrlContinuous, kDataFloat, 0, 2, 0},
                      {"Boost", kCtrlEnumerated, kDataUINT, 0, 1, 0, "", "SWITCH_OFF,SWITCH_ON"},
                      {"L", kCtrlMeter, kDataNone, 0, 0, 0},
                      {"R", kCtrlMeter, kDataNone, 0, 0, 0}};
    return setup;
}
