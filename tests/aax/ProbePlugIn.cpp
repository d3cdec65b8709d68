/*
 * Builds the probe effect from a ProbeConfig: each wanted control becomes a control record bound,
 * by its list index, to a slot in the fixed value arrays, and the render, MIDI, message and
 * interface hooks only count and record what reaches them. Tavrix_CreatePlugIn builds from
 * sNextConfig, so a test sets that before the host creates the effect, and the constructor then
 * publishes the new probe through sLast. Audio is scaled by gain(), which reads floats[0], so a
 * list whose first control is not a float control renders every processed sample as 0.
 */
#include "ProbePlugIn.h"

#include "control_record.h"
#include "plugin_factory.h"

// The default, so the factory yields an Orvanel-shaped probe when no test has set another.
ProbeConfig ProbePlugIn::sNextConfig = ProbeConfig::orvanelShape();
ProbePlugIn* ProbePlugIn::sLast = nullptr;

CPlugIn* Tavrix_CreatePlugIn()
{
    return new ProbePlugIn(ProbePlugIn::sNextConfig);
}

ProbeConfig ProbeConfig::orvanelShape()
{
    ProbeConfig config;
    // Units stay empty and both tapers false; the enum list is empty unless given.
    auto add = [&config](const char* name, uint32_t type, uint32_t data, float lo, float hi,
                         float value, const char* list = "")
    {
        ProbeControl control;
        control.name = name;
        control.ctrlType = type;
        control.dataType = data;
        control.min = lo;
        control.max = hi;
        control.value = value;
        control.enumList = list;
        config.controls.push_back(control);
    };
    // Gain is first, so gain() reads its slot floats[0] and starts at 50: a rendered sample of 0.1
    // comes out as 5.0.
    add("Gain", kCtrlContinuous, kDataFloat, 0, 150, 50);
    add("Distance", kCtrlContinuous, kDataFloat, 0, 600, 350);
    add("Wet", kCtrlContinuous, kDataFloat, 0, 2, 1);
    add("Dry", kCtrlContinuous, kDataFloat, 0, 2, 0);
    // A kDataUINT control, so its value 0 lands in uints[4].
    add("Boost", kCtrlEnumerated, kDataUINT, 0, 1, 0, "SWITCH_OFF,SWITCH_ON");
    // Meters get no value variable, only pMeterVariable, here meters[5] and meters[6].
    add("L", kCtrlMeter, kDataNone, 0, 0, 0);
    add("R", kCtrlMeter, kDataNone, 0, 0, 0);
    return config;
}

// Each control keeps the ProbeControl defaults (continuous, float, 0..1); F0 starts at 1 so gain()
// is 1 and audio passes unchanged. With n = 0 there are no controls and gain() stays 0.
ProbeConfig ProbeConfig::floats(int n)
{
    ProbeConfig config;
    for (int i = 0; i < n; ++i)
    {
        ProbeControl control;
        control.name = "F" + std::to_string(i);
        control.max = 1.0f;
        control.value = i == 0 ? 1.0f : 0.0f;
        config.controls.push_back(control);
    }
    return config;
}

ProbePlugIn::ProbePlugIn(const ProbeConfig& probeConfig)
    : config(probeConfig)
{
    // The list index serves as control ID and as slot in every value array; controls past the 64th
    // are dropped.
    int index = 0;
    for (const ProbeControl& wanted : config.controls)
    {
        if (index >= kMaxControls)
            break;
        CUICtrl control = makeControlRecord(
            {wanted.ctrlType, static_cast<uint32_t>(index), wanted.name.c_str(), wanted.dataType,
             wanted.min, wanted.max, wanted.units.c_str(), wanted.enumList.c_str()},
            index);
        control.bLogTaper = wanted.logTaper;
        control.bVoltOctaveTaper = wanted.voltOctaveTaper;
        // Values are cast to the bound type, so 0.9 for an int control stores 0; any other data
        // type binds no variable.
        switch (wanted.dataType)
        {
        case kDataInt:
            ints[index] = (int32_t)wanted.value;
            control.pIntVariable = &ints[index];
            break;
        case kDataFloat:
            floats[index] = wanted.value;
            control.pFloatVariable = &floats[index];
            break;
        case kDataUINT:
            uints[index] = (uint32_t)wanted.value;
            control.pUINTVariable = &uints[index];
            break;
        default:
            break;
        }
        // Set apart from the data type switch, so a meter with a value type gets both pointers.
        if (wanted.ctrlType == kCtrlMeter)
            control.pMeterVariable = &meters[index];
        // Appended in list order, so a record's place in m_UIControlList equals its index.
        m_UIControlList.append(control);
        ++index;
    }
    // Called once, after every control is in the list.
    createControlTables();
    m_bCustomVSTGUIEnabled = config.customGUI;
    m_bProcessWholeBuffers = config.wholeBuffers;
    m_bReceiveAllMIDI = config.allMIDI;
    m_fSettingsFloat[0] = config.latency;
    m_uSettingsUInt[4] = config.sidechain ? 1 : 0;
    m_bNoAudioInput = config.noAudioInput;
    // Set last, so a test reading sLast gets a fully set up probe.
    sLast = this;
}

ProbePlugIn::~ProbePlugIn()
{
    // Cleared only while it names this probe, so destroying an older probe leaves a newer one
    // reachable.
    if (sLast == this)
        sLast = nullptr;
}

bool ProbePlugIn::processAudioFrame(float* in, float* out, uint32_t nIn, uint32_t nOut)
{
    lastFrameInputs = nIn;
    lastFrameOutputs = nOut;
    // Only min(nIn, nOut) channels, and at most two, are written: with nIn 1 and nOut 2 only
    // out[0] changes.
    const uint32_t n = nIn < nOut ? nIn : nOut;
    for (uint32_t c = 0; c < n && c < 2; ++c)
        out[c] = in[c] * gain();
    // Counts frames, so MIDI calls recorded later are stamped with it.
    ++framesProcessed;
    publishMeters();
    return true;
}

bool ProbePlugIn::processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames)
{
    ++wholeBufferCalls;
    lastWholeBufferChannels = channels;
    for (uint32_t c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            out[c][i] = in[c][i] * gain();
    // Both render paths add to the same count.
    framesProcessed += (uint32_t)frames;
    publishMeters();
    return true;
}

bool ProbePlugIn::userInterfaceChange(int controlID)
{
    // IDs outside 0..63 are not counted.
    if (controlID >= 0 && controlID < kMaxControls)
        ++interfaceChanges[controlID];
    return true;
}

void ProbePlugIn::record(const MidiCall& call)
{
    // Past 64 calls further ones are dropped and callCount stays at 64.
    if (callCount >= kMaxCalls)
        return;
    calls[callCount] = call;
    // The frame passed in is replaced, so callers pass 0.
    calls[callCount].frame = framesProcessed;
    ++callCount;
}

bool ProbePlugIn::midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity)
{
    // Fields in order: kind, channel, a, b, allNotesOff, bend, normalized, frame; here a is the
    // note and b the velocity.
    record({MidiCall::NoteOn, channel, note, velocity, false, 0, 0.0f, 0});
    return true;
}

bool ProbePlugIn::midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allOff)
{
    record({MidiCall::NoteOff, channel, note, velocity, allOff, 0, 0.0f, 0});
    return true;
}

bool ProbePlugIn::midiModWheel(uint32_t channel, uint32_t value)
{
    record({MidiCall::ModWheel, channel, value, 0, false, 0, 0.0f, 0});
    return true;
}

bool ProbePlugIn::midiPitchBend(uint32_t channel, int bend, float normalized)
{
    // A bend keeps a and b at 0 and fills bend and normalized.
    record({MidiCall::PitchBend, channel, 0, 0, false, bend, normalized, 0});
    return true;
}

bool ProbePlugIn::midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                              unsigned char data2)
{
    // The status byte goes in bend, the two data bytes in a and b.
    record({MidiCall::Message, channel, data1, data2, false, (int)status, 0.0f, 0});
    return true;
}

void ProbePlugIn::processTavrixMessage(uint32_t message, PROCESS_INFO& info)
{
    // Host info is copied and counted and not passed to the base class; the MIDI event list is
    // kept and then passed on like every other message.
    if (message == kTvxMsgHostInfo && info.pHostInfo != nullptr)
    {
        lastHostInfo = *info.pHostInfo;
        ++hostInfoCount;
        return;
    }
    if (message == kTvxMsgMidiEventList)
        midiList = info.pMidiEventList;
    CPlugIn::processTavrixMessage(message, info);
}

bool ProbePlugIn::processAuxInputBus(audioProcessData*)
{
    ++auxInputCalls;
    return true;
}

void ProbePlugIn::publishMeters()
{
    // Bounded by both the list size and kMaxControls, the same slots the constructor bound.
    for (int i = 0; i < (int)config.controls.size() && i < kMaxControls; ++i)
        if (config.controls[(size_t)i].ctrlType == kCtrlMeter)
            meters[i] = config.meterOutput;
}
