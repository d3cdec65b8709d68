/*
 * Builds the probe effect that the Audio Unit binding tests load. setup() lists its five controls
 * and supplies crossFeedFrame as the per-frame rule. Tavrix_CreatePlugIn copies the effect
 * described by ProbeEffect::next(), throws first if that asks for it, and then fills in its
 * presets. Tests set fields on ProbeEffect::next() before opening a unit, so the factory sees them
 * when it creates the effect.
 */
#include "au_probe_setup.h"

#include "ComponentBase.h"
#include "plugin_factory.h"

#include <cmath>
#include <new>

namespace
{

void crossFeedFrame(ProbeEffect& probe, const float* in, float* out, uint32_t, uint32_t nOut)
{
    const float g = probe.gain();
    // With one output channel only out[0] is written; with two, each output also takes a share of
    // the other input.
    if (nOut >= 1)
        out[0] = g * in[0] + 0.5f * in[1];
    if (nOut == 2)
        out[1] = g * in[1] - 0.25f * in[0];
    tvxStoreRelaxed(&probe.meters[auprobe::kLevel], std::fabs(in[0]));
    tvxStoreRelaxed(&probe.meters[auprobe::kPeak], 0.25f);
}

// Any kind other than 1 to 5, 0 included, returns without throwing, so the factory carries on
// normally.
void throwIfAsked(int kind)
{
    if (kind == 1)
        throw std::bad_alloc();
    if (kind == 2)
        throw 42;
    if (kind == 3)
        throw CAXException("probe", -10875);
    if (kind == 4)
        throw static_cast<OSErr>(-5);
    if (kind == 5)
        throw "text";
}

void addPresets(ProbeEffect& probe)
{
    for (int n = 0; n < 12; ++n)
    {
        // A setup of fewer controls has the presets of those it has.
        const double values[] = {n + 0.5, n - 3.0, static_cast<double>(n % 3)};
        // Index c picks Gain, Count and Mode in turn, so preset 4 sets 4.5, 1 and 1.
        for (uint32_t c = auprobe::kGain; c <= auprobe::kMode && c < probe.setup.controls.size();
             ++c)
            probe.ctrl(c).dPresetValues[n] = values[c];
        probe.m_JoystickXCtrl.dPresetValues[n] = 0.1 * n;
        probe.m_JoystickYCtrl.dPresetValues[n] = -0.1 * n;
    }
    // Only preset 5 gets a program, and each of its entries equals its index.
    probe.m_pPresetJoystickProgram[5] = new float[kJSProgramSize];
    for (int i = 0; i < kJSProgramSize; ++i)
        probe.m_pPresetJoystickProgram[5][i] = static_cast<float>(i);
    tvxStoreRelaxed(&probe.m_JoystickXCtrl.fOwnValue, 0.5f); // the binding starts the axes at 0
}

} // namespace

ProbeSetup auprobe::setup()
{
    ProbeSetup s;
    s.controls = {{"Gain", kCtrlContinuous, kDataFloat, 0.0f, 2.0f, 1.0f, "x", "", 10},
                  {"Count", kCtrlContinuous, kDataInt, -5.0f, 5.0f, 0.0f, "", "", 11},
                  {"Mode", kCtrlEnumerated, kDataUINT, 0.0f, 2.0f, 0.0f, "", "A,B,C", 12},
                  {"Level", kCtrlMeter, kDataNone, 0.0f, 0.0f, 0.0f, "", "", 50},
                  {"Peak", kCtrlMeter, kDataNone, 0.0f, 0.0f, 0.0f, "", "", 4097}};
    s.frameRule = &crossFeedFrame;
    return s;
}

// The effect the binding under test creates.
CPlugIn* Tavrix_CreatePlugIn()
{
    // The throw happens before the effect is allocated.
    throwIfAsked(ProbeEffect::next().throwInFactory);
    auto* probe = new ProbeEffect(ProbeEffect::next());
    addPresets(*probe);
    return probe;
}
