/*
 * Implements the probe: the constructor reads the one shared config, throws first if asked to,
 * then builds five controls bound to member variables, fills their presets and registers itself as
 * the latest probe. Each hook then counts its calls and stores details in fixed arrays. The arrays
 * hold kMaxRecords entries, or 64 for buffers, and the counters keep counting past that.
 * Tavrix_CreatePlugIn makes a new probe each time, so a test sets config() before opening a unit
 * and reads the results through last().
 */
#include "probe_effect.h"

#include "ComponentBase.h"
#include "control_record.h"
#include "plugin_factory.h"

#include <cmath>
#include <new>

namespace
{
// Set only at the end of the constructor, so a constructor that throws leaves the previous probe
// in place.
ProbeEffect* g_pLast = nullptr;
} // namespace

ProbeConfig& ProbeEffect::config()
{
    // A function-local static, so every probe reads the same config and it exists before the first
    // probe does.
    static ProbeConfig c;
    return c;
}

ProbeEffect* ProbeEffect::last()
{
    return g_pLast;
}

ProbeEffect::ProbeEffect()
{
    const ProbeConfig& cfg = config();
    // These checks run before any control is built, so a throwing constructor appends nothing and
    // leaves g_pLast unchanged.
    if (cfg.nThrowInConstructor == 1)
        throw std::bad_alloc();
    if (cfg.nThrowInConstructor == 2)
        throw 42;
    if (cfg.nThrowInConstructor == 3)
        throw CAXException("probe", -10875);
    if (cfg.nThrowInConstructor == 4)
        throw static_cast<OSErr>(-5);
    if (cfg.nThrowInConstructor == 5)
        throw "text";

    // The list indexes 0 to 4 given here match the append order below; the bound-variable pointer
    // is set afterwards because the record builder leaves it unset.
    CUICtrl gain = makeControlRecord({kCtrlContinuous, 10, "Gain", kDataFloat, 0.0f, 2.0f, "x"}, 0);
    gain.pFloatVariable = &m_fGain;
    CUICtrl count = makeControlRecord({kCtrlContinuous, 11, "Count", kDataInt, -5.0f, 5.0f}, 1);
    count.pIntVariable = &m_nCount;
    CUICtrl mode =
        makeControlRecord({kCtrlEnumerated, 12, "Mode", kDataUINT, 0.0f, 2.0f, "", "A,B,C"}, 2);
    mode.pUINTVariable = &m_uMode;
    CUICtrl level = makeControlRecord({kCtrlMeter, 50, "Level", kDataNone, 0.0f, 0.0f}, 3);
    level.pMeterVariable = &m_fLevel;
    CUICtrl peak = makeControlRecord({kCtrlMeter, 4097, "Peak", kDataNone, 0.0f, 0.0f}, 4);
    peak.pMeterVariable = &m_fPeak;
    CUICtrl* all[] = {&gain, &count, &mode, &level, &peak};
    // The presets are filled on the local records before they are appended; preset 2, for example,
    // gives Gain 2.5, Count -1 and Mode 2.
    for (int n = 0; n < 12; ++n)
    {
        gain.dPresetValues[n] = n + 0.5;
        count.dPresetValues[n] = n - 3;
        mode.dPresetValues[n] = n % 3;
    }
    for (CUICtrl* pCtrl : all)
        m_UIControlList.append(*pCtrl);
    createControlTables();
    // The joystick presets are written after createControlTables; preset 3 gives 0.3 on X and -0.3
    // on Y.
    for (int n = 0; n < 12; ++n)
    {
        m_JoystickXCtrl.dPresetValues[n] = 0.1 * n;
        m_JoystickYCtrl.dPresetValues[n] = -0.1 * n;
    }
    // Only preset slot 5 gets a program, holding 0, 1, 2 and so on up to kJSProgramSize - 1.
    m_pPresetJoystickProgram[5] = new float[kJSProgramSize];
    for (int i = 0; i < kJSProgramSize; ++i)
        m_pPresetJoystickProgram[5][i] = static_cast<float>(i);
    tvxStoreRelaxed(&m_JoystickXCtrl.fOwnValue, 0.5f); // the binding starts the axes at 0

    m_bCustomVSTGUIEnabled = cfg.bCustomVSTGUI;
    m_bNoAudioInput = cfg.bNoAudioInput;
    m_bReceiveAllMIDI = cfg.bReceiveAllMIDI;
    m_bProcessWholeBuffers = cfg.bWholeBuffers;
    m_uSettingsUInt[4] = cfg.bSidechain ? 1 : 0;
    m_fSettingsFloat[0] = cfg.fLatencySamples;
    g_pLast = this;
}

ProbeEffect::~ProbeEffect()
{
    if (g_pLast == this)
        g_pLast = nullptr;
}

bool ProbeEffect::prepareForPlay()
{
    ++prepareCount;
    return CPlugIn::prepareForPlay();
}

bool ProbeEffect::processAudioFrame(float* pIn, float* pOut, uint32_t uIn, uint32_t uOut)
{
    // Nothing here resets bHostInfoTaken, so this keeps the host info of the probe's first frame.
    if (!bHostInfoTaken)
    {
        firstHostInfo = m_HostInfo;
        bHostInfoTaken = true;
    }
    // Positions are kept only for the first kMaxRecords frames, but frameCount keeps counting.
    if (frameCount < kMaxRecords)
        samplePositions[frameCount] = m_HostInfo.uSamplePosition;
    ++frameCount;
    lastInChannels = uIn;
    lastOutChannels = uOut;
    lastInput[0] = pIn[0];
    lastInput[1] = pIn[1];
    const float g = tvxLoadRelaxed(&m_fGain);
    // With gain 1 and input {0.5, 0.25}, out[0] = 0.5 + 0.125 = 0.625 and out[1] = 0.25 - 0.125 =
    // 0.125.
    if (uOut >= 1)
        pOut[0] = g * pIn[0] + 0.5f * pIn[1];
    if (uOut == 2)
        pOut[1] = g * pIn[1] - 0.25f * pIn[0];
    tvxStoreRelaxed(&m_fLevel, std::fabs(pIn[0]));
    tvxStoreRelaxed(&m_fPeak, 0.25f);
    return true;
}

bool ProbeEffect::userInterfaceChange(int nControlID)
{
    if (uiChangeCount < kMaxRecords)
        uiChanges[uiChangeCount] = nControlID;
    ++uiChangeCount;
    return true;
}

bool ProbeEffect::joystickControlChange(float, float, float, float, float, float)
{
    ++joystickCount;
    return true;
}

bool ProbeEffect::processVSTAudioBuffer(float** ppIn, float** ppOut, uint32_t uChannels,
                                        int nFrames)
{
    if (bufferCount < 64)
        buffers[bufferCount] = {ppIn[0] != nullptr,  ppIn[1] != nullptr, ppOut[0] != nullptr,
                                ppOut[1] != nullptr, uChannels,          nFrames};
    ++bufferCount;
    const float g = tvxLoadRelaxed(&m_fGain);
    // Always two channels, whatever uChannels says: a null output is skipped and a null input
    // gives silence.
    for (int c = 0; c < 2; ++c)
        if (ppOut[c])
            for (int i = 0; i < nFrames; ++i)
                ppOut[c][i] = ppIn[c] ? g * ppIn[c][i] : 0.0f;
    return true;
}

bool ProbeEffect::midiMessage(unsigned char cChannel, unsigned char cStatus, unsigned char cData1,
                              unsigned char cData2)
{
    // The frame field is the number of processAudioFrame calls before this message, which lets a
    // test see where in the block it landed.
    if (midiCount < kMaxRecords)
        midi[midiCount] = {cChannel, cStatus, cData1, cData2, frameCount};
    ++midiCount;
    return true;
}

void ProbeEffect::processTavrixMessage(uint32_t uMessage, PROCESS_INFO& processInfo)
{
    // The offered list is kept, and the message still goes on to the base class.
    if (uMessage == kTvxMsgMidiEventList)
        offeredMidiList = processInfo.pMidiEventList;
    CPlugIn::processTavrixMessage(uMessage, processInfo);
}

bool ProbeEffect::processAuxInputBus(audioProcessData* p)
{
    if (auxCount < kMaxRecords)
    {
        Aux& a = aux[auxCount];
        // -99 marks a call without an aux frame; bufferMode is set when buffers were passed
        // instead.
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

// The effect the binding under test creates.
CPlugIn* Tavrix_CreatePlugIn()
{
    return new ProbeEffect;
}
