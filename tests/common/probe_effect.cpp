/*
 * Builds a CPlugIn whose control list comes from a ProbeSetup, binds each control to a slot in
 * fixed arrays indexed by list position, and logs the hooks that reach it. The constructor sizes
 * every record vector to kMaxRecords; each hook writes an entry only while its counter is below
 * that size but always bumps the counter, so a count past the limit still tells how many calls
 * came. framesProcessed is advanced by both audio paths and stamped on each MIDI record. A
 * file-scope pointer names the newest probe until that probe is destroyed.
 */
#include "probe_effect.h"

#include "control_record.h"

namespace
{
ProbeEffect* g_pLast = nullptr;
} // namespace

ProbeSetup ProbeSetup::floats(int n)
{
    ProbeSetup setup;
    for (int i = 0; i < n; ++i)
    {
        ProbeControl control;
        control.name = "F" + std::to_string(i);
        control.value = i == 0 ? 1.0f : 0.0f;
        setup.controls.push_back(control);
    }
    return setup;
}

ProbeSetup ProbeSetup::ofTypes(const std::vector<uint32_t>& types)
{
    ProbeSetup setup;
    for (uint32_t type : types)
    {
        ProbeControl control;
        control.name = "C" + std::to_string(setup.controls.size());
        control.ctrlType = type;
        if (type == kCtrlMeter)
            control.dataType = kDataNone;
        if (type == kCtrlEnumerated)
        {
            control.dataType = kDataUINT;
            control.enumList = "A,B";
        }
        setup.controls.push_back(control);
    }
    return setup;
}

ProbeSetup& ProbeEffect::next()
{
    static ProbeSetup setup;
    return setup;
}

ProbeEffect* ProbeEffect::last()
{
    return g_pLast;
}

ProbeEffect::ProbeEffect(const ProbeSetup& probeSetup)
    : setup(probeSetup),
      changedIDs(kMaxRecords),
      calls(kMaxRecords),
      samplePositions(kMaxRecords),
      aux(kMaxRecords),
      wholeBuffers(kMaxRecords)
{
    // index is both the list position and the slot in the bound arrays; controls past kMaxControls
    // are dropped.
    int index = 0;
    for (const ProbeControl& wanted : setup.controls)
    {
        if (index >= kMaxControls)
            break;
        // For example, the third control with kIndexID gets ID 2.
        const uint32_t id = wanted.controlID == ProbeControl::kIndexID
                                ? static_cast<uint32_t>(index)
                                : wanted.controlID;
        CUICtrl control = makeControlRecord({wanted.ctrlType, id, wanted.name.c_str(),
                                             wanted.dataType, wanted.min, wanted.max,
                                             wanted.units.c_str(), wanted.enumList.c_str()},
                                            index);
        control.bLogTaper = wanted.logTaper;
        control.bVoltOctaveTaper = wanted.voltOctaveTaper;
        // Only the pointer matching the data type is bound; any other data type leaves every value
        // pointer unset.
        switch (wanted.dataType)
        {
        case kDataInt:
            // The float start value is truncated: 2.7 becomes 2.
            ints[index] = static_cast<int32_t>(wanted.value);
            control.pIntVariable = &ints[index];
            break;
        case kDataFloat:
            floats[index] = wanted.value;
            control.pFloatVariable = &floats[index];
            break;
        case kDataDouble:
            doubles[index] = wanted.value;
            control.pDoubleVariable = &doubles[index];
            break;
        case kDataUINT:
            uints[index] = static_cast<uint32_t>(wanted.value);
            control.pUINTVariable = &uints[index];
            break;
        default:
            break;
        }
        // A meter gets its slot whatever its data type.
        if (wanted.ctrlType == kCtrlMeter)
            control.pMeterVariable = &meters[index];
        m_UIControlList.append(control);
        ++index;
    }
    // ctrl() reads the table this builds, so it must follow every append.
    createControlTables();
    m_bCustomVSTGUIEnabled = setup.customGUI;
    m_bProcessWholeBuffers = setup.wholeBuffers;
    m_bReceiveAllMIDI = setup.allMIDI;
    m_fSettingsFloat[0] = setup.latency;
    m_uSettingsUInt[4] = setup.sidechain ? 1 : 0;
    m_bNoAudioInput = setup.noAudioInput;
    // Set last, so last() names the most recently finished constructor.
    g_pLast = this;
}

ProbeEffect::~ProbeEffect()
{
    // Clears only when this is the newest probe; destroying an older one leaves last() unchanged.
    if (g_pLast == this)
        g_pLast = nullptr;
}

bool ProbeEffect::prepareForPlay()
{
    ++prepareCount;
    return CPlugIn::prepareForPlay();
}

bool ProbeEffect::processAudioFrame(float* in, float* out, uint32_t nIn, uint32_t nOut)
{
    // The host info is copied once, at the first frame, and never again.
    if (!hostInfoTaken)
    {
        firstHostInfo = m_HostInfo;
        hostInfoTaken = true;
    }
    if (frameCalls < kMaxRecords)
        samplePositions[frameCalls] = m_HostInfo.uSamplePosition;
    ++frameCalls;
    lastFrameInputs = nIn;
    lastFrameOutputs = nOut;
    // Both bindings hand over two-sample frames, whatever the channel counts.
    lastInput[0] = in[0];
    lastInput[1] = in[1];
    if (setup.frameRule)
        setup.frameRule(*this, in, out, nIn, nOut);
    else
    {
        // Writes min(nIn, nOut) channels, at most 2: with nIn 1 and nOut 2, only out[0] is written
        // and out[1] keeps what it held.
        const uint32_t n = nIn < nOut ? nIn : nOut;
        for (uint32_t c = 0; c < n && c < 2; ++c)
            out[c] = in[c] * gain();
        publishMeters();
    }
    ++framesProcessed;
    return true;
}

bool ProbeEffect::processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames)
{
    // The && tests stop before reading in[1] or out[1] when channels is below 2.
    if (wholeBufferCalls < kMaxRecords)
        wholeBuffers[wholeBufferCalls] = {channels > 0 && in[0] != nullptr,
                                          channels > 1 && in[1] != nullptr,
                                          channels > 0 && out[0] != nullptr,
                                          channels > 1 && out[1] != nullptr,
                                          channels,
                                          frames};
    ++wholeBufferCalls;
    const float g = gain();
    // A null output is skipped; a null input writes silence.
    for (uint32_t c = 0; c < channels; ++c)
        if (out[c])
            for (int i = 0; i < frames; ++i)
                out[c][i] = in[c] ? g * in[c][i] : 0.0f;
    framesProcessed += static_cast<uint32_t>(frames);
    // With a frame rule set, this path leaves the meters as they are.
    if (!setup.frameRule)
        publishMeters();
    return true;
}

bool ProbeEffect::userInterfaceChange(int controlID)
{
    if (changeCount < kMaxRecords)
        changedIDs[changeCount] = controlID;
    ++changeCount;
    return true;
}

bool ProbeEffect::joystickControlChange(float a, float b, float c, float d, float ac, float bd)
{
    // Only the last call's six values are kept; joystickCalls counts them all.
    const float mix[6] = {a, b, c, d, ac, bd};
    for (int i = 0; i < 6; ++i)
        joystickMix[i] = mix[i];
    ++joystickCalls;
    return true;
}

void ProbeEffect::record(const MidiCall& call)
{
    // The frame field given by the caller is overwritten with the frames processed so far.
    if (callCount < kMaxRecords)
    {
        calls[callCount] = call;
        calls[callCount].frame = framesProcessed;
    }
    ++callCount;
}

bool ProbeEffect::midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity)
{
    // Fields in order: kind, channel, a, b, allNotesOff, bend, normalized, frame, status.
    record({MidiCall::NoteOn, channel, note, velocity, false, 0, 0.0f, 0, 0});
    return true;
}

bool ProbeEffect::midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allOff)
{
    record({MidiCall::NoteOff, channel, note, velocity, allOff, 0, 0.0f, 0, 0});
    return true;
}

bool ProbeEffect::midiModWheel(uint32_t channel, uint32_t value)
{
    record({MidiCall::ModWheel, channel, value, 0, false, 0, 0.0f, 0, 0});
    return true;
}

bool ProbeEffect::midiPitchBend(uint32_t channel, int bend, float normalized)
{
    record({MidiCall::PitchBend, channel, 0, 0, false, bend, normalized, 0, 0});
    return true;
}

bool ProbeEffect::midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                              unsigned char data2)
{
    // The two data bytes land in a and b, the status byte in the last field.
    record({MidiCall::Message, channel, data1, data2, false, 0, 0.0f, 0, status});
    return true;
}

void ProbeEffect::processTavrixMessage(uint32_t message, PROCESS_INFO& info)
{
    // The copy is made only when a host info pointer came with the message.
    if (message == kTvxMsgHostInfo && info.pHostInfo != nullptr)
    {
        lastHostInfo = *info.pHostInfo;
        ++hostInfoCount;
    }
    if (message == kTvxMsgMidiEventList)
        midiList = info.pMidiEventList;
    // The base class still handles every message after it is recorded.
    CPlugIn::processTavrixMessage(message, info);
}

bool ProbeEffect::processAuxInputBus(audioProcessData* p)
{
    if (auxCount < kMaxRecords)
    {
        Aux& a = aux[auxCount];
        // -99 marks a call without an aux frame.
        a.frame[0] = p->pAuxFrame ? p->pAuxFrame[0] : -99.0f;
        a.frame[1] = p->pAuxFrame ? p->pAuxFrame[1] : -99.0f;
        a.channels = p->uNumAuxChannels;
        a.bufferMode = p->ppAuxBuffers != nullptr;
        a.buffers[0] = p->ppAuxBuffers ? p->ppAuxBuffers[0] : nullptr;
        a.buffers[1] = p->ppAuxBuffers ? p->ppAuxBuffers[1] : nullptr;
        a.enabled = p->bAuxEnabled;
    }
    ++auxCount;
    return true;
}

void* ProbeEffect::showGUI(VSTGUI_VIEW_INFO* pInfo)
{
    // A null info is passed to the base unrecorded.
    if (!pInfo)
        return CPlugIn::showGUI(pInfo);
    // Timer pings are left out of the log.
    if (pInfo->uMessage != kGUITimerPing)
        guiMessages.push_back(*pInfo);
    if (setup.ownGUI == ProbeSetup::kNoOwnGUI)
        return CPlugIn::showGUI(pInfo);
    switch (pInfo->uMessage)
    {
    case kGUIHasOwnGUI:
        // kOwnGUIRefused also answers yes here; the refusal comes only at the open message.
        pInfo->bHasOwnGUI = true;
        return nullptr;
    case kGUIOpenOwnGUI:
        if (setup.ownGUI == ProbeSetup::kOwnGUIRefused)
            return nullptr;
        pInfo->nGUIWidth = ProbeSetup::kOwnGUIWidth;
        pInfo->nGUIHeight = ProbeSetup::kOwnGUIHeight;
        // A non-null return with the fixed size means the window opened.
        return this;
    case kGUICloseOwnGUI:
        return nullptr;
    default:
        return CPlugIn::showGUI(pInfo);
    }
}

std::vector<uint32_t> ProbeEffect::windowMessages() const
{
    std::vector<uint32_t> numbers;
    for (const VSTGUI_VIEW_INFO& info : guiMessages)
    {
        const uint32_t m = info.uMessage;
        if (m == kGUIOpened || m == kGUIClosing || m == kGUIHasOwnGUI || m == kGUIOpenOwnGUI ||
            m == kGUICloseOwnGUI)
            numbers.push_back(m);
    }
    return numbers;
}

// The pointer refers into guiMessages, so any later push_back may invalidate it.
const VSTGUI_VIEW_INFO* ProbeEffect::firstMessage(uint32_t uMessage) const
{
    for (const VSTGUI_VIEW_INFO& info : guiMessages)
        if (info.uMessage == uMessage)
            return &info;
    return nullptr;
}

int ProbeEffect::changesOf(int controlID) const
{
    int n = 0;
    // Only stored entries are scanned, so calls past kMaxRecords are not counted.
    for (int i = 0; i < changeCount && i < kMaxRecords; ++i)
        n += changedIDs[i] == controlID ? 1 : 0;
    return n;
}

// Resets only these three counters, so later calls overwrite the old entries; frame, aux, host
// info and GUI records are kept.
void ProbeEffect::forgetCalls()
{
    changeCount = 0;
    joystickCalls = 0;
    callCount = 0;
}

void ProbeEffect::publishMeters()
{
    // Each meter slot is written with a relaxed store of the same setup value.
    for (int i = 0; i < static_cast<int>(setup.controls.size()) && i < kMaxControls; ++i)
        if (setup.controls[static_cast<size_t>(i)].ctrlType == kCtrlMeter)
            tvxStoreRelaxed(&meters[i], setup.meterOutput);
}
