/*
 * Wraps the plug-in as an Audio Unit MIDI effect. The constructor creates and initializes the
 * plug-in, builds one host parameter per published control (plus two joystick parameters when the
 * custom GUI is on) and a meter map, and registers a MIDI event list with the plug-in. The host's
 * MIDI handlers feed that list's ring of events, and the render thread drains it. Each render
 * pulls the optional sidechain, copies changed host parameters into the plug-in, reads the host's
 * transport, and renders either whole buffers or frame by frame. It then writes meter values back
 * to host parameters.
 */
#include "Tavrix2AUFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "denormals.h"
#include "plugin_factory.h"

namespace
{

// Preset numbers equal array indices; NewFactoryPresetSet relies on this to index both this table
// and each control's dPresetValues with the same number.
const AUPreset kPresets[] = {
    {0, CFSTR("Factory Preset")},
    {1, CFSTR("LL")},
    {2, CFSTR("GG")},
    {3, CFSTR("Test1")},
    {4, CFSTR("Seq Test 1")},
    {5, CFSTR("Seq Test 2")},
    {6, CFSTR("Seq Test 3")},
    {7, CFSTR("Seq Test 4")},
    {8, CFSTR("Seq Test 5")},
    {9, CFSTR("Seq Test 5A")},
    {10, CFSTR("Full FX Sequence")},
    {11, CFSTR("MFX DUB")},
};
constexpr int kNumPresets = sizeof(kPresets) / sizeof(kPresets[0]);

// Meter control IDs and their meter-map slots: 50 to 59 take slots 0 to 9, 4096 to 4105 slots
// 10 to 19.
constexpr uint32_t kMeterIDs = 50;
constexpr uint32_t kHighMeterIDs = 4096;
constexpr uint32_t kMetersPerIDRange = 10;
static_assert(2 * kMetersPerIDRange == kTvxMeterMapSize, "the two ID ranges fill the meter map");

// Channel layouts as {inputs, outputs}, chosen by SupportedNumChannels. The counts it returns (2
// and 3) must match the lengths of these arrays.
const AUChannelInfo kOutputOnlyChannels[] = {{0, 1}, {0, 2}};
const AUChannelInfo kEffectChannels[] = {{1, 1}, {1, 2}, {2, 2}};

// The host value of a control's current value, by data type: int truncated toward zero, float
// as is, double as float, enumerated UINT truncated to an unsigned integer (negative values wrap
// through 64 bits). False for data type none and unknown types.
bool hostValueOf(const CUICtrl& ctrl, float fValue, float& fOut) TVX_NONBLOCKING
{
    switch (ctrl.uDataType)
    {
    case kDataInt:
        // Truncation toward zero: 2.7 gives 2.0 and -2.7 gives -2.0.
        fOut = static_cast<float>(tvxSaturateToInt<int32_t>(fValue));
        return true;
    case kDataFloat:
    case kDataDouble:
        fOut = fValue;
        return true;
    case kDataUINT:
        // Saturating to 64 bits before the unsigned cast makes a negative value wrap modulo 2^32,
        // so -1.0 becomes 4294967295 before the float conversion.
        fOut = static_cast<float>(static_cast<uint32_t>(tvxSaturateToInt<int64_t>(fValue)));
        return true;
    default:
        return false;
    }
}

// The caller owns the returned CFString and must CFRelease it. A null text becomes an empty
// string, and the result is null only when both creations fail.
CFStringRef makeString(const char* pText)
{
    if (!pText)
        pText = "";
    CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, pText, kCFStringEncodingUTF8);
    // Not UTF-8: take the bytes as they are.
    return s ? s : CFStringCreateWithCString(kCFAllocatorDefault, pText, kCFStringEncodingASCII);
}

// The host's sample position: negative or non-finite positions give 0, large ones saturate.
uint64_t samplePositionOf(double dSample) TVX_NONBLOCKING
{
    // Written as a negated greater-than so that NaN, which fails every comparison, takes this
    // branch together with zero and negative positions.
    if (!(dSample > 0.0))
        return 0;
    return tvxSaturateToInt<uint64_t>(dSample);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AUMIDIEventList

AUMIDIEventList::AUMIDIEventList(CPlugIn* pPlugIn)
    : m_pPlugIn(pPlugIn),
      m_Events()
{
}

AUMIDIEventList::~AUMIDIEventList() = default;

bool AUMIDIEventList::addEvent(MIDI_EVENT event)
{
    // Only the producer advances m_uTail and only the render side advances m_uHead. Both are
    // free-running unsigned counters, so tail minus head stays the fill level after they wrap.
    const uint32_t uTail = m_uTail.load(std::memory_order_relaxed);
    if (uTail - m_uHead.load(std::memory_order_acquire) >= kCapacity)
    {
        // A full ring drops the new event and counts the drop; the events already queued are kept.
        m_uDropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    // The event is written before the tail is published with a release store, so a reader that
    // acquires the new tail sees the whole event.
    m_Events[uTail % kCapacity] = event;
    m_uTail.store(uTail + 1, std::memory_order_release);
    return true;
}

void AUMIDIEventList::clearEvents()
{
    // Leaves m_uHead to the render side and only records the current tail as a clear mark, which
    // applyClear skips to later. Events added after this call survive the clear.
    m_uClearUpTo.store(m_uTail.load(std::memory_order_acquire), std::memory_order_release);
}

uint32_t AUMIDIEventList::beginRender()
{
    applyClear();
    return getEventCount();
}

void AUMIDIEventList::applyClear()
{
    const uint32_t uClear = m_uClearUpTo.load(std::memory_order_acquire);
    const uint32_t uHead = m_uHead.load(std::memory_order_relaxed);
    // The signed difference treats the mark as ahead only when it lies less than 2^31 past the
    // head. A mark the head has already passed is ignored: head 10 and mark 7 give -3, and nothing
    // moves.
    if (static_cast<int32_t>(uClear - uHead) > 0)
        m_uHead.store(uClear, std::memory_order_release);
}

uint32_t AUMIDIEventList::getEventCount()
{
    const uint32_t uTail = m_uTail.load(std::memory_order_acquire);
    uint32_t uHead = m_uHead.load(std::memory_order_acquire);
    const uint32_t uClear = m_uClearUpTo.load(std::memory_order_acquire);
    // Counts as if the pending clear mark were applied, without moving the head. With head 5, mark
    // 8 and tail 12 the count is 4.
    if (static_cast<int32_t>(uClear - uHead) > 0)
        uHead = uClear;
    return uTail - uHead;
}

bool AUMIDIEventList::peekEvent(uint32_t uPosition, MIDI_EVENT& outEvent)
{
    applyClear();
    if (uPosition >= getEventCount())
        return false;
    // uPosition counts from the current head, so position 0 is the next event to be delivered.
    outEvent = m_Events[(m_uHead.load(std::memory_order_relaxed) + uPosition) % kCapacity];
    return true;
}

void AUMIDIEventList::deliverHead()
{
    const uint32_t uHead = m_uHead.load(std::memory_order_relaxed);
    const MIDI_EVENT& e = m_Events[uHead % kCapacity];
    // The event leaves the ring even when the plug-in does not take all MIDI; it is then not
    // delivered.
    if (m_pPlugIn->m_bReceiveAllMIDI)
        m_pPlugIn->midiMessage(
            static_cast<unsigned char>(e.uChannel), static_cast<unsigned char>(e.uMessage),
            static_cast<unsigned char>(e.uData1), static_cast<unsigned char>(e.uData2));
    // The head advances only after the event has been read and delivered. The release store tells
    // addEvent that the slot may be reused.
    m_uHead.store(uHead + 1, std::memory_order_release);
}

bool AUMIDIEventList::fireMidiEvent(uint32_t uSampleOffset)
{
    applyClear();
    if (!m_pPlugIn || getEventCount() == 0)
        return false;
    // Delivers the run of events at the head stamped exactly at uSampleOffset and stops at the
    // first one stamped elsewhere, leaving it at the head. Returns true only when the ring has
    // been emptied.
    while (getEventCount() > 0)
    {
        if (m_Events[m_uHead.load(std::memory_order_relaxed) % kCapacity].uSampleOffset !=
            uSampleOffset)
            return false;
        deliverHead();
    }
    return true;
}

bool AUMIDIEventList::fireMidiEventsAtLastFrame(uint32_t uFrame, uint32_t uFrameCount)
{
    applyClear();
    if (!m_pPlugIn || getEventCount() == 0)
        return false;
    while (getEventCount() > 0)
    {
        const uint32_t uOffset =
            m_Events[m_uHead.load(std::memory_order_relaxed) % kCapacity].uSampleOffset;
        // On the last frame, events stamped at this frame or at or past the buffer end are
        // delivered. An event stamped before uFrame stops the run: with 64 frames at frame 63,
        // offsets 63 and 70 are delivered and offset 10 is not.
        if (uOffset != uFrame && uOffset < uFrameCount)
            return false;
        deliverHead();
    }
    return true;
}

void AUMIDIEventList::discardEvents()
{
    // Drops every event queued so far by moving the head to the tail, which only the render side
    // may do.
    m_uHead.store(m_uTail.load(std::memory_order_acquire), std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Construction

Tavrix2AUFilter::Tavrix2AUFilter(AudioUnit component)
    : AUMIDIEffectBase(component, false),
      m_dLatencySeconds(0.0),
      m_pMidiEventList(nullptr),
      m_pPlugIn(nullptr),
      m_nCurrentPreset(0),
      m_pInputBuffers(nullptr),
      m_pOutputBuffers(nullptr),
      m_pSidechainBuffers(nullptr),
      m_bSidechainEnabled(false),
      m_pSidechainBufferList(nullptr),
      m_uSidechainChannels(0),
      m_nMeterMap()
{
    // The elements must exist before Globals() takes parameter values and before the input buses
    // are counted and named below.
    CreateElements();

    m_pPlugIn = Tavrix_CreatePlugIn();
    // The plug-in is initialized before its controls, settings and flags are read below.
    m_pPlugIn->initialize();

    // Each array has two slots: the plug-in is handed at most two main input, output and sidechain
    // pointers. ProcessBufferLists refills them on every call.
    m_pInputBuffers = new float*[2]();
    m_pOutputBuffers = new float*[2]();
    m_pSidechainBuffers = new float*[2]();

    tvxStoreRelaxed(&m_pPlugIn->m_JoystickXCtrl.fOwnValue, 0.0f);
    tvxStoreRelaxed(&m_pPlugIn->m_JoystickYCtrl.fOwnValue, 0.0f);

    const int nCount = m_pPlugIn->getControlCount();
    // A negative control count gives no controls. The three vectors share one size and are indexed
    // by list index; a null control keeps null name and unit strings.
    m_Controls.assign(nCount > 0 ? nCount : 0, nullptr);
    m_ParameterNames.assign(m_Controls.size(), nullptr);
    m_UnitNames.assign(m_Controls.size(), nullptr);
    for (size_t i = 0; i < m_Controls.size(); ++i)
    {
        m_Controls[i] = m_pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (m_Controls[i])
        {
            m_ParameterNames[i] = makeString(m_Controls[i]->pName);
            m_UnitNames[i] = makeString(m_Controls[i]->pUnits);
        }
    }

    // With the custom GUI every control is published, followed by two parameters at the indices
    // count and count + 1 for joystick X and Y. Otherwise only the first getControlCountMinimum
    // controls become host parameters.
    if (m_pPlugIn->m_bCustomVSTGUIEnabled)
    {
        m_uPublishedCount = static_cast<uint32_t>(m_Controls.size());
        Globals()->UseIndexedParameters(nCount + 2);
    }
    else
    {
        const int nMinimum = m_pPlugIn->getControlCountMinimum();
        m_uPublishedCount = nMinimum > 0 ? static_cast<uint32_t>(nMinimum) : 0;
        Globals()->UseIndexedParameters(nMinimum);
    }

    // setMeterMap needs m_Controls filled, and initAUParameters writes the plug-in's current
    // values into the parameters just declared.
    setMeterMap();
    initAUParameters();

    // A nonzero m_uSettingsUInt[4] adds a second input bus for the sidechain, which Render pulls
    // on each call.
    m_bSidechainEnabled = m_pPlugIn->m_uSettingsUInt[4] != 0;
    if (m_bSidechainEnabled)
    {
        SetBusCount(kAudioUnitScope_Input, 2);
        SafeGetElement(kAudioUnitScope_Input, 0)->SetName(CFSTR("Main Input"));
        SafeGetElement(kAudioUnitScope_Input, 1)->SetName(CFSTR("Sidechain"));
    }

    m_dLatencySeconds = 0.0;
    SetParamHasSampleRateDependency(true);
    SetAFactoryPresetAsCurrent(kPresets[0]);

    // The list keeps the plug-in pointer so it can deliver events. The plug-in receives the list
    // through kTvxMsgMidiEventList, and the list is deleted in the destructor.
    m_pMidiEventList = new AUMIDIEventList(m_pPlugIn);
    PROCESS_INFO info{};
    info.pMidiEventList = m_pMidiEventList;
    m_pPlugIn->processTavrixMessage(kTvxMsgMidiEventList, info);
}

Tavrix2AUFilter::~Tavrix2AUFilter()
{
    // A host may dispose of the instance with the window up: the editor's timer, listener and
    // views must not outlive the plug-in they point at.
    m_GUIEditor.close();
    delete[] m_pInputBuffers;
    delete[] m_pSidechainBuffers;
    delete[] m_pOutputBuffers;
    delete m_pMidiEventList;
    delete m_pPlugIn;
    // These strings come from makeString and are owned here; entries for null controls stay null
    // and are skipped.
    for (CFStringRef s : m_ParameterNames)
        if (s)
            CFRelease(s);
    for (CFStringRef s : m_UnitNames)
        if (s)
            CFRelease(s);
}

// Publishes each control's current value in the host's representation. With the custom GUI,
// controls of data type none still get 0 so every index exists, and the joystick values follow
// after the controls.
void Tavrix2AUFilter::initAUParameters()
{
    if (!m_pPlugIn)
        return;
    const uint32_t uCount = publishedControlCount();
    const bool bCustom = m_pPlugIn->m_bCustomVSTGUIEnabled;
    for (uint32_t i = 0; i < uCount && i < m_Controls.size(); ++i)
    {
        const CUICtrl* pCtrl = m_Controls[i];
        if (!pCtrl)
            continue;
        float fValue;
        if (hostValueOf(*pCtrl, m_pPlugIn->getParameterValue(i), fValue))
            Globals()->SetParameter(i, fValue);
        else if (pCtrl->uDataType == kDataNone && bCustom)
            Globals()->SetParameter(i, 0.0f);
    }
    if (bCustom)
    {
        Globals()->SetParameter(uCount, tvxLoadRelaxed(&m_pPlugIn->m_JoystickXCtrl.fOwnValue));
        Globals()->SetParameter(uCount + 1, tvxLoadRelaxed(&m_pPlugIn->m_JoystickYCtrl.fOwnValue));
    }
}

// -1 marks an empty slot; updateAUParameters skips negative entries.
void Tavrix2AUFilter::clearMeterMap()
{
    for (int& n : m_nMeterMap)
        n = -1;
}

void Tavrix2AUFilter::setMeterMap()
{
    if (!m_pPlugIn)
        return;
    clearMeterMap();
    // The scan ends at the first null control. IDs outside both ranges get no slot, and when two
    // meters share an ID the later list index wins. For example, ID 4098 goes to slot 10 + 2 = 12.
    for (size_t i = 0; i < m_Controls.size() && m_Controls[i]; ++i)
    {
        const CUICtrl& ctrl = *m_Controls[i];
        if (ctrl.uCtrlType != kCtrlMeter)
            continue;
        const uint32_t id = ctrl.uControlID;
        if (id >= kMeterIDs && id < kMeterIDs + kMetersPerIDRange)
            m_nMeterMap[id - kMeterIDs] = static_cast<int32_t>(i);
        else if (id >= kHighMeterIDs && id < kHighMeterIDs + kMetersPerIDRange)
            m_nMeterMap[kMetersPerIDRange + (id - kHighMeterIDs)] = static_cast<int32_t>(i);
    }
}

// Returns null for a null identifier or when the identifier cannot be read as UTF-8. The temporary
// CFString is released before the result is returned.
char* Tavrix2AUFilter::getMyComponentDirectory(const char* pBundleIdentifier)
{
    if (!pBundleIdentifier)
        return nullptr;
    CFStringRef identifier =
        CFStringCreateWithCString(kCFAllocatorDefault, pBundleIdentifier, kCFStringEncodingUTF8);
    if (!identifier)
        return nullptr;
    char* pFolder = CPlugIn::getMyDLLDirectory(identifier);
    CFRelease(identifier);
    return pFolder;
}

// ---------------------------------------------------------------------------------------------
// Answers to the host

OSStatus Tavrix2AUFilter::Version()
{
    return 0x10000;
}

void Tavrix2AUFilter::preparePlugIn()
{
    if (!m_pPlugIn)
        return;
    // m_fSettingsFloat[0] is divided by the output rate, so it counts samples: 441 at 44100 Hz
    // reports 0.01 s. Initialize and Reset both call this so a new rate reaches the plug-in.
    const double dRate = GetIOElement(kAudioUnitScope_Output, 0)->GetStreamFormat().mSampleRate;
    m_dLatencySeconds = m_pPlugIn->m_fSettingsFloat[0] / dRate;
    m_pPlugIn->m_nSampleRateHz = tvxSaturateToInt<int32_t>(dRate);
    m_pPlugIn->prepareForPlay();
}

OSStatus Tavrix2AUFilter::Initialize()
{
    preparePlugIn();
    // The plug-in is prepared before the base class initializes.
    return AUMIDIEffectBase::Initialize();
}

OSStatus Tavrix2AUFilter::Reset(AudioUnitScope inScope, AudioUnitElement inElement)
{
    // clearEvents only sets a mark; the queued events are dropped by the render side at its next
    // beginRender or peek.
    AUBase::Reset(inScope, inElement);
    preparePlugIn();
    if (m_pMidiEventList)
        m_pMidiEventList->clearEvents();
    return noErr;
}

// GetPropertyInfo, GetProperty and SetProperty: Tavrix2AUFilterEditor.cpp.

OSStatus Tavrix2AUFilter::SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, AudioUnitParameterValue inValue,
                                       UInt32 inBufferOffsetInFrames)
{
    return AUBase::SetParameter(inID, inScope, inElement, inValue, inBufferOffsetInFrames);
}

Float64 Tavrix2AUFilter::GetLatency()
{
    return m_dLatencySeconds;
}

Float64 Tavrix2AUFilter::GetTailTime()
{
    return 0.0;
}

bool Tavrix2AUFilter::SupportsTail()
{
    return true;
}

UInt32 Tavrix2AUFilter::SupportedNumChannels(const AUChannelInfo** outInfo)
{
    // Without a plug-in the effect layouts are reported. A null outInfo still gets the count.
    const bool bNoInput = m_pPlugIn && m_pPlugIn->m_bNoAudioInput;
    if (outInfo)
        *outInfo = bNoInput ? kOutputOnlyChannels : kEffectChannels;
    return bNoInput ? 2 : 3;
}

OSStatus Tavrix2AUFilter::RestoreState(CFPropertyListRef inData)
{
    return AUBase::RestoreState(inData);
}

OSStatus Tavrix2AUFilter::GetParameterInfo(AudioUnitScope inScope,
                                           AudioUnitParameterID inParameterID,
                                           AudioUnitParameterInfo& outParameterInfo)
{
    AudioUnitParameterInfo& info = outParameterInfo;
    // The readable and writable flags are set even when the call then fails for a wrong scope.
    info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
    if (inScope != kAudioUnitScope_Global || !m_pPlugIn)
        return kAudioUnitErr_InvalidParameter;

    const bool bCustom = m_pPlugIn->m_bCustomVSTGUIEnabled;
    if (inParameterID < m_Controls.size() && m_Controls[inParameterID])
    {
        const CUICtrl& ctrl = *m_Controls[inParameterID];
        // Without the custom GUI a meter returns noErr with only the flags filled: no name, unit
        // or range.
        if (!bCustom && ctrl.uCtrlType == kCtrlMeter)
            return noErr;
        FillInParameterName(info, m_ParameterNames[inParameterID], false);
        // UINT controls are indexed, so the host names their values through
        // GetParameterValueStrings. All other types show the control's unit text as a custom unit.
        if (ctrl.uDataType == kDataUINT)
        {
            info.unit = kAudioUnitParameterUnit_Indexed;
        }
        else
        {
            info.unit = kAudioUnitParameterUnit_CustomUnit;
            info.unitName = m_UnitNames[inParameterID];
        }
        info.minValue = ctrl.fDisplayMin;
        info.maxValue = ctrl.fDisplayMax;
        float fDefault;
        // The default reported is the control's value at the time of the query. Data type none
        // leaves defaultValue as the host passed it.
        if (hostValueOf(ctrl, m_pPlugIn->getParameterValue(inParameterID), fDefault))
            info.defaultValue = fDefault;
        info.flags |= kAudioUnitParameterFlag_IsHighResolution;
        return noErr;
    }

    const uint32_t uCount = static_cast<uint32_t>(m_Controls.size());
    if (bCustom && (inParameterID == uCount || inParameterID == uCount + 1))
    {
        FillInParameterName(
            info, inParameterID == uCount ? CFSTR("Vector JS X") : CFSTR("Vector JS Y"), false);
        info.unitName = CFSTR("");
        info.minValue = -1.0f;
        info.maxValue = 1.0f;
        info.defaultValue = 0.0f;
        info.flags |= kAudioUnitParameterFlag_IsHighResolution;
    }
    // IDs beyond the controls and the joystick pair still return noErr with only the flags set.
    return noErr;
}

OSStatus Tavrix2AUFilter::GetParameterValueStrings(AudioUnitScope inScope,
                                                   AudioUnitParameterID inParameterID,
                                                   CFArrayRef* outStrings)
{
    if (inScope != kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidParameter;
    // A null outStrings returns noErr before any ID check.
    if (!outStrings)
        return noErr;
    if (!m_pPlugIn || inParameterID >= m_Controls.size() || !m_Controls[inParameterID])
        return kAudioUnitErr_InvalidParameter;
    // The list is split on commas as written. The host owns the returned array, and the temporary
    // list string is released here.
    CFStringRef list = makeString(m_Controls[inParameterID]->pEnumList);
    *outStrings = CFStringCreateArrayBySeparatingStrings(kCFAllocatorDefault, list, CFSTR(","));
    CFRelease(list);
    return noErr;
}

OSStatus Tavrix2AUFilter::GetPresets(CFArrayRef* outData) const
{
    if (!outData)
        return noErr;
    // Null callbacks make the array hold pointers into the static kPresets table rather than
    // copies. The copy handed to the host keeps those pointers.
    CFMutableArrayRef presets = CFArrayCreateMutable(kCFAllocatorDefault, kNumPresets, nullptr);
    for (const AUPreset& preset : kPresets)
        CFArrayAppendValue(presets, &preset);
    *outData = CFArrayCreateCopy(kCFAllocatorDefault, presets);
    CFRelease(presets);
    return noErr;
}

OSStatus Tavrix2AUFilter::NewFactoryPresetSet(const AUPreset& inNewFactoryPreset)
{
    const SInt32 n = inNewFactoryPreset.presetNumber;
    // The number is checked against the table before it indexes kPresets and every dPresetValues.
    if (n < 0 || n >= kNumPresets)
        return kAudioUnitErr_InvalidPropertyValue;
    m_nCurrentPreset = n;
    SetAFactoryPresetAsCurrent(kPresets[n]);
    if (!m_pPlugIn)
        return noErr;

    // Only published controls take preset values. The joystick presets are written only when the
    // custom GUI is on and the parameter count is exactly the controls plus two.
    const uint32_t uCount = publishedControlCount();
    for (uint32_t i = 0; i < uCount && i < m_Controls.size(); ++i)
        if (m_Controls[i])
            Globals()->SetParameter(i, static_cast<float>(m_Controls[i]->dPresetValues[n]));
    const uint32_t uAll = static_cast<uint32_t>(m_Controls.size());
    if (m_pPlugIn->m_bCustomVSTGUIEnabled && Globals()->GetNumberOfParameters() == uAll + 2)
    {
        Globals()->SetParameter(uAll,
                                static_cast<float>(m_pPlugIn->m_JoystickXCtrl.dPresetValues[n]));
        Globals()->SetParameter(uAll + 1,
                                static_cast<float>(m_pPlugIn->m_JoystickYCtrl.dPresetValues[n]));
    }
    // kJSProgramSize floats are copied, and only when both the preset's program and the live
    // program buffer exist.
    if (m_pPlugIn->m_pPresetJoystickProgram[n] && m_pPlugIn->m_pJoystickProgram)
        std::memcpy(m_pPlugIn->m_pJoystickProgram, m_pPlugIn->m_pPresetJoystickProgram[n],
                    kJSProgramSize * sizeof(float));
    return noErr;
}

// ---------------------------------------------------------------------------------------------
// MIDI

void Tavrix2AUFilter::queueEvent(uint32_t uMessage, uint32_t uChannel, uint32_t uData1,
                                 uint32_t uData2, uint32_t uSampleOffset)
{
    if (!m_pMidiEventList)
        return;
    // The result of addEvent is not checked, so an event that finds the ring full is lost silently
    // here.
    MIDI_EVENT e{};
    e.uMessage = uMessage;
    e.uChannel = uChannel;
    e.uData1 = uData1;
    e.uData2 = uData2;
    e.uSampleOffset = uSampleOffset;
    m_pMidiEventList->addEvent(e);
}

OSStatus Tavrix2AUFilter::HandleNoteOn(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                                       UInt32 inStartFrame)
{
    queueEvent(kMidiNoteOn, inChannel, inNoteNumber, inVelocity, inStartFrame);
    return noErr;
}

OSStatus Tavrix2AUFilter::HandleNoteOff(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                                        UInt32 inStartFrame)
{
    queueEvent(kMidiNoteOff, inChannel, inNoteNumber, inVelocity, inStartFrame);
    return noErr;
}

OSStatus Tavrix2AUFilter::HandlePitchWheel(UInt8 inChannel, UInt8 inPitch1, UInt8 inPitch2,
                                           UInt32 inStartFrame)
{
    if (!m_pMidiEventList)
        return noErr;
    MIDI_EVENT e{};
    e.uMessage = kMidiPitchBend;
    e.uChannel = inChannel;
    e.uSampleOffset = inStartFrame;
    // The LSB fills the low 7 bits and the MSB the next 7: pitch1 0 and pitch2 64 give 8192.
    // Normalizing as (value - centre) / centre maps the centre to 0 and value 0 to -1.
    e.nPitchBendValue = (inPitch1 & 127) | ((inPitch2 & 127) << 7);
    e.fPitchBendNormalized = static_cast<float>(e.nPitchBendValue - kMidiPitchBendCentre) /
                             static_cast<float>(kMidiPitchBendCentre);
    m_pMidiEventList->addEvent(e);
    return noErr;
}

OSStatus Tavrix2AUFilter::HandleControlChange(UInt8 inChannel, UInt8 inController, UInt8 inValue,
                                              UInt32 inStartFrame)
{
    // Mod wheel and all-notes-off are always queued, with the controller number as the message.
    // Other controllers are queued only when the plug-in takes all MIDI.
    if (inController == kMidiCCModWheel)
        queueEvent(kMidiCCModWheel, inChannel, inValue, 0, inStartFrame);
    else if (inController == kMidiCCAllNotesOff)
        queueEvent(kMidiCCAllNotesOff, inChannel, 0, 0, inStartFrame);
    else if (m_pPlugIn && m_pPlugIn->m_bReceiveAllMIDI)
        queueEvent(kMidiControlChange, inChannel, inController, inValue, inStartFrame);
    return noErr;
}

OSStatus Tavrix2AUFilter::HandleMidiEvent(UInt8 inStatus, UInt8 inChannel, UInt8 inData1,
                                          UInt8 inData2, UInt32 inStartFrame)
{
    // Queued whatever the base dispatch answers (also -10867 before Initialize).
    if (m_pMidiEventList && m_pPlugIn && m_pPlugIn->m_bReceiveAllMIDI)
        queueEvent(inStatus, inChannel, inData1, inData2, inStartFrame);
    return AUMIDIBase::HandleMidiEvent(inStatus, inChannel, inData1, inData2, inStartFrame);
}

// ---------------------------------------------------------------------------------------------
// Render loop

OSStatus Tavrix2AUFilter::Render(AudioUnitRenderActionFlags& ioActionFlags,
                                 const AudioTimeStamp& inTimeStamp, UInt32 inNumberFrames)
{
    // Cleared on each call so that an absent or failed sidechain pull leaves ProcessBufferLists
    // with no sidechain.
    m_pSidechainBufferList = nullptr;
    m_uSidechainChannels = 0;
    if (m_bSidechainEnabled && HasInput(1))
    {
        auto* pSidechain = static_cast<AUInputElement*>(GetIOElement(kAudioUnitScope_Input, 1));
        // Pulled here, before the base render calls ProcessBufferLists, so the sidechain buffer
        // list is ready when the frame loop reads it.
        if (pSidechain &&
            pSidechain->PullInput(ioActionFlags, inTimeStamp, 1, inNumberFrames) == noErr &&
            pSidechain->NumberChannels() > 0)
        {
            m_uSidechainChannels = pSidechain->NumberChannels();
            m_pSidechainBufferList = &pSidechain->GetBufferList();
        }
    }
    return AUMIDIEffectBase::Render(ioActionFlags, inTimeStamp, inNumberFrames);
}

void Tavrix2AUFilter::updateTVXParameters()
{
    const uint32_t uCount = publishedControlCount();
    AUElement* pGlobals = Globals();
    for (uint32_t i = 0; i < uCount && i < m_Controls.size(); ++i)
    {
        const CUICtrl* pCtrl = m_Controls[i];
        if (!pCtrl)
            continue;
        // The host value is converted the same way as when it was published before it is compared.
        // An int control holding 3 is therefore not rewritten when the host says 3.4, and the raw
        // host value is passed on only when the converted one differs.
        const float fHost = pGlobals->GetParameter(i);
        // A non-finite host value never reaches the plug-in (and is not tried again each call).
        if (!std::isfinite(fHost))
            continue;
        float fCompare;
        if (!hostValueOf(*pCtrl, fHost, fCompare))
            continue;
        if (fCompare == m_pPlugIn->getParameterValue(i))
            continue;
        m_pPlugIn->setParameterValue(i, fHost);
        // The plug-in is told of the change by control ID, not by list index.
        m_pPlugIn->userInterfaceChange(static_cast<int>(pCtrl->uControlID));
    }
    if (m_pPlugIn->m_bCustomVSTGUIEnabled)
    {
        const uint32_t uAll = static_cast<uint32_t>(m_Controls.size());
        const float fX = pGlobals->GetParameter(uAll);
        const float fY = pGlobals->GetParameter(uAll + 1);
        float fJSX, fJSY;
        m_pPlugIn->getVectorJSValues(fJSX, fJSY);
        // Both axes are written together when either finite axis differs from the plug-in's
        // current value.
        if ((std::isfinite(fX) && fX != fJSX) || (std::isfinite(fY) && fY != fJSY))
        {
            m_pPlugIn->setVectorJSXValue(fX, true);
            m_pPlugIn->setVectorJSYValue(fY, true);
        }
    }
}

void Tavrix2AUFilter::updateHostInfo()
{
    HOST_INFO& info = m_pPlugIn->m_HostInfo;

    Float64 dBeat = 0.0, dTempo = 0.0;
    // Beat, tempo and musical-time fields keep the previous call's values when the host callback
    // fails.
    if (CallHostBeatAndTempo(&dBeat, &dTempo) == noErr)
    {
        info.dBPM = dTempo;
        info.dCurrentBeat = dBeat;
    }

    UInt32 uDelta = 0, uDenominator = 0;
    Float32 fNumerator = 0.0f;
    Float64 dDownBeat = 0.0;
    if (CallHostMusicalTimeLocation(&uDelta, &fNumerator, &uDenominator, &dDownBeat) == noErr)
    {
        info.dCurrentMeasureDownBeat = dDownBeat;
        info.uDeltaSampleOffsetToNextBeat = uDelta;
        info.fTimeSigNumerator = fNumerator;
        info.uTimeSigDenominator = uDenominator;
    }

    Boolean bPlaying = false, bChanged = false, bCycling = false;
    Float64 dSample = 0.0, dCycleStart = 0.0, dCycleEnd = 0.0;
    // The result is not checked: on failure the zero initial values are written into the transport
    // fields.
    CallHostTransportState(&bPlaying, &bChanged, &dSample, &bCycling, &dCycleStart, &dCycleEnd);
    info.dCycleEndBeat = dCycleEnd;
    info.dCycleStartBeat = dCycleStart;
    info.bIsCycling = bCycling;
    info.bTransportStateChanged = bChanged;
    info.bIsPlaying = bPlaying;
    info.uSamplePosition = samplePositionOf(dSample);
    // Seconds from the host's own sample (fractions and pre-roll kept); a non-finite one gives 0.
    info.dSecondsPosition = (std::isfinite(dSample) ? dSample : 0.0) /
                            GetIOElement(kAudioUnitScope_Output, 0)->GetStreamFormat().mSampleRate;
}

void Tavrix2AUFilter::updateAUParameters()
{
    AUElement* pGlobals = Globals();
    // Copies meter values from the plug-in into the host parameters whose indices the meter map
    // holds, skipping empty slots and out-of-range indices.
    for (int nIndex : m_nMeterMap)
    {
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Controls.size())
            continue;
        const CUICtrl* pCtrl = m_Controls[nIndex];
        // Only parameters that exist take a meter value.
        if (pCtrl && pCtrl->pMeterVariable &&
            pGlobals->HasParameterID(static_cast<uint32_t>(nIndex)))
            pGlobals->SetParameter(static_cast<uint32_t>(nIndex),
                                   tvxLoadRelaxed(pCtrl->pMeterVariable));
    }
}

OSStatus Tavrix2AUFilter::ProcessBufferLists(AudioUnitRenderActionFlags&,
                                             const AudioBufferList& inBuffer,
                                             AudioBufferList& outBuffer, UInt32 inFramesToProcess)
{
    if (!m_pPlugIn)
        return noErr;

    // Denormals are flushed for the whole call; the guard restores the previous mode when it
    // leaves scope.
    CScopedFlushDenormals flushDenormals;
    updateTVXParameters();
    updateHostInfo();

    const double dRate = GetIOElement(kAudioUnitScope_Output, 0)->GetStreamFormat().mSampleRate;
    const double dSamplePeriod = 1.0 / dRate;
    const uint32_t uInChannels = static_cast<uint16_t>(
        GetIOElement(kAudioUnitScope_Input, 0)->GetStreamFormat().mChannelsPerFrame);
    const uint32_t uOutChannels = static_cast<uint16_t>(
        GetIOElement(kAudioUnitScope_Output, 0)->GetStreamFormat().mChannelsPerFrame);

    // Channel pointers; without a buffer (an input without channels) the pointer is null.
    auto channel = [](const AudioBufferList& list, uint32_t c) TVX_NONBLOCKING
    { return c < list.mNumberBuffers ? static_cast<float*>(list.mBuffers[c].mData) : nullptr; };
    m_pInputBuffers[0] = channel(inBuffer, 0);
    // A second pointer is taken only for exactly two channels. Mono leaves it null, the frame loop
    // then feeds 0, and output to it is skipped.
    m_pInputBuffers[1] = uInChannels == 2 ? channel(inBuffer, 1) : nullptr;
    m_pOutputBuffers[0] = channel(outBuffer, 0);
    m_pOutputBuffers[1] = uOutChannels == 2 ? channel(outBuffer, 1) : nullptr;

    audioProcessData auxData{};
    auxData.uReserved = 1;
    float fSidechainFrame[2] = {0.0f, 0.0f};
    // At most two sidechain channels reach the plug-in; the rest of the pointers are null.
    uint32_t uAux = 0;
    if (m_pSidechainBufferList)
        uAux =
            std::min<uint32_t>({m_uSidechainChannels, 2u, m_pSidechainBufferList->mNumberBuffers});
    const bool bSidechain = uAux > 0;
    m_pSidechainBuffers[0] = bSidechain ? channel(*m_pSidechainBufferList, 0) : nullptr;
    m_pSidechainBuffers[1] = uAux == 2 ? channel(*m_pSidechainBufferList, 1) : nullptr;
    if (bSidechain)
    {
        auxData.uNumAuxChannels = uAux;
        auxData.bAuxEnabled = true;
    }

    // In this mode the sidechain, when present, goes to the plug-in once as whole-buffer pointers
    // before the audio.
    if (m_pPlugIn->m_bProcessWholeBuffers)
    {
        if (bSidechain)
        {
            auxData.ppAuxBuffers = m_pSidechainBuffers;
            m_pPlugIn->processAuxInputBus(&auxData);
        }
        m_pPlugIn->processVSTAudioBuffer(m_pInputBuffers, m_pOutputBuffers, 2,
                                         static_cast<int>(inFramesToProcess));
        // No MIDI is delivered in this mode; what came for this call goes.
        m_pMidiEventList->discardEvents();
    }
    else
    {
        const float* pIn0 = m_pInputBuffers[0];
        const float* pIn1 = m_pInputBuffers[1];
        float* pOut0 = m_pOutputBuffers[0];
        float* pOut1 = m_pOutputBuffers[1];
        const float* pSc0 = m_pSidechainBuffers[0];
        const float* pSc1 = m_pSidechainBuffers[1];
        HOST_INFO& hostInfo = m_pPlugIn->m_HostInfo;
        // Events are due in the call after the one that queued them; an empty queue stays empty
        // for this call as far as the frames are concerned.
        const bool bMidi = m_pMidiEventList->beginRender() > 0;
        for (uint32_t i = 0; i < inFramesToProcess; ++i)
        {
            float fInputFrame[2] = {pIn0 ? pIn0[i] : 0.0f, pIn1 ? pIn1[i] : 0.0f};
            float fOutputFrame[2] = {0.0f, 0.0f};
            if (bSidechain)
            {
                fSidechainFrame[0] = pSc0[i];
                if (pSc1)
                    fSidechainFrame[1] = pSc1[i];
                auxData.pAuxFrame = fSidechainFrame;
                m_pPlugIn->processAuxInputBus(&auxData);
            }
            if (bMidi)
            {
                // Frames before the last deliver only events stamped exactly at them. The last
                // frame also flushes events stamped at or past the buffer end.
                if (i + 1 < inFramesToProcess)
                    m_pMidiEventList->fireMidiEvent(i);
                else
                    m_pMidiEventList->fireMidiEventsAtLastFrame(i, inFramesToProcess);
            }
            m_pPlugIn->processAudioFrame(fInputFrame, fOutputFrame, uInChannels, uOutChannels);
            // The host position advances per frame so the plug-in sees each frame's time.
            // updateHostInfo resets it from the host at the next call.
            hostInfo.uSamplePosition += 1;
            hostInfo.dSecondsPosition += dSamplePeriod;
            if (pOut0)
                pOut0[i] = fOutputFrame[0];
            if (pOut1)
                pOut1[i] = fOutputFrame[1];
        }
    }

    // Meters are read after rendering, so the host sees the values of this buffer.
    updateAUParameters();
    return noErr;
}

// ---------------------------------------------------------------------------------------------
// Entry points

extern "C" __attribute__((visibility("default"))) OSStatus
Tavrix2AUFilterEntry(ComponentParameters* params, Tavrix2AUFilter* obj)
{
    // Both entry points are exported with default visibility so the host can find them by name.
    return ComponentEntryPoint<Tavrix2AUFilter>::Dispatch(params, obj);
}

extern "C" __attribute__((visibility("default"))) void*
Tavrix2AUFilterFactory(const AudioComponentDescription* inDesc)
{
    return APFactory<AUMIDILookup, Tavrix2AUFilter>::Factory(inDesc);
}
