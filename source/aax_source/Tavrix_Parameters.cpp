/*
 * Connects the plug-in object to an AAX host as its data model and render callback. On the main
 * thread, host changes to synchronized parameters mark them dirty. GenerateCoefficients copies the
 * dirty values into a numbered snapshot, queues it, and posts that number to the render context.
 * On the render thread, StaticRenderAudio takes each queued snapshot due by the posted number,
 * applies the values, renders, and hands lists and values back through two finished queues, or a
 * fixed backlog when those are full. TimerWakeup on the main thread then deletes what was handed
 * back.
 */
#include "Tavrix_Parameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CHostServices.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CStringDisplayDelegate.h"
#include "AAX_CTvxLogTaperDelegate.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "AAX_CVoltOctaveTaperDelegate.h"
#include "AAX_IController.h"
#include "AAX_IMIDINode.h"
#include "AAX_ITransport.h"
#include "AAX_MIDIUtilities.h"
#include "Tavrix_ParameterID.h"
#include "denormals.h"
#include "plugin.h"

namespace
{

// Chooses the taper from the control's flags: log first, then volt/octave, otherwise linear.
// holder owns the new delegate, so the returned reference is valid only while the caller's
// unique_ptr lives.
template <typename T>
const AAX_ITaperDelegate<T>& TaperFor(const CUICtrl& control, T lo, T hi,
                                      std::unique_ptr<AAX_ITaperDelegate<T>>& holder)
{
    if (control.bLogTaper)
        holder.reset(new AAX_CTvxLogTaperDelegate<T, 1000>(lo, hi));
    else if (control.bVoltOctaveTaper)
        holder.reset(new AAX_CVoltOctaveTaperDelegate<T, 1000>(lo, hi));
    else
        holder.reset(new AAX_CLinearTaperDelegate<T>(lo, hi));
    return *holder;
}

// Null channels are skipped, and a frame count of 0 or less writes nothing.
void ZeroChannel(float* channel, int32_t frames) TVX_NONBLOCKING
{
    if (channel != nullptr)
        for (int32_t i = 0; i < frames; ++i)
            channel[i] = 0.0f;
}

// Raises a host meter to the peak of a channel over the call.
void PeakInto(float* meter, const float* channel, int32_t frames) TVX_NONBLOCKING
{
    if (meter == nullptr || channel == nullptr)
        return;
    // Starts from the meter's current value, so this code only ever raises the meter; an earlier
    // peak stays unless something else lowers it.
    float peak = *meter;
    for (int32_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::fabs(channel[i]));
    *meter = peak;
}

} // namespace

// ---- SParamValList --------------------------------------------------------------------------

void SParamValList::Clear()
{
    // Holds pointers only: the pairs are owned by their snapshots, or by the hand-back once they
    // have been taken.
    for (int32_t i = 0; i < sCap; ++i)
        mElem[i] = nullptr;
    mSize = 0;
}

// Once sCap pairs are held it fails without storing; the assertion flags this in debug builds.
bool SParamValList::Add(TParamValPair* inPair)
{
    AAX_ASSERT(sCap > mSize);
    if (mSize >= sCap)
        return false;
    mElem[mSize++] = inPair;
    return true;
}

// Linear scan over the held pairs, comparing identifier texts with IsParameterIDEqual.
bool SParamValList::Contains(AAX_CParamID inIdentifier) const
{
    for (int32_t i = 0; i < mSize; ++i)
        if (AAX::IsParameterIDEqual(mElem[i]->first, inIdentifier))
            return true;
    return false;
}

// Moves pairs out of a snapshot into the list, skipping identifiers the list already holds. Each
// pair taken is set to null in the snapshot, so the later DeleteList of that snapshot frees only
// the duplicates and the pairs that did not fit. Snapshots come in oldest first, so the first pair
// seen for an identifier is the one kept.
void SParamValList::Append(std::vector<TParamValPair*>& ioOther)
{
    // The parameters of this snapshot that the list does not hold yet. The live value is what
    // gets applied, so a parameter that is already in the list needs no second entry.
    struct NewPairs
    {
        int64_t count;
        int64_t size() const { return count; }
    } inOther{0};
    // Counts distinct new identifiers: a pair counts only if the list lacks it and no earlier pair
    // in this snapshot shares it. For example, identifiers 3, 5, 3 with 5 already listed count 1.
    for (size_t i = 0; i < ioOther.size(); ++i)
    {
        if (ioOther[i] == nullptr || Contains(ioOther[i]->first))
            continue;
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j)
            earlier = ioOther[j] != nullptr &&
                      AAX::IsParameterIDEqual(ioOther[j]->first, ioOther[i]->first);
        if (!earlier)
            ++inOther.count;
    }
    // The host reports the checked text as written, this cast included.
    AAX_ASSERT(sCap >= mSize + (int64_t)inOther.size());
    for (TParamValPair*& pair : ioOther)
    {
        if (pair == nullptr || Contains(pair->first))
            continue;
        // Each pair that does not fit is reported by Add and stays in the snapshot.
        if (Add(pair))
            pair = nullptr;
    }
}

// ---- AAXMIDIEventList -----------------------------------------------------------------------

void AAXMIDIEventList::setIncomingMIDIBuffer(AAX_CMidiPacket* inPackets, uint32_t inNumPackets)
{
    // A null buffer forces a count of 0, so the pointer and the count never disagree.
    m_pPackets = inPackets;
    m_uNumPackets = inPackets != nullptr ? inNumPackets : 0;
}

void AAXMIDIEventList::clearIncomingMIDIBuffer()
{
    m_pPackets = nullptr;
    m_uNumPackets = 0;
}

uint32_t AAXMIDIEventList::getEventCount()
{
    return m_pPackets != nullptr ? m_uNumPackets : 0;
}

// Passes its own pointer and count by reference, so ProcessMIDI advances them past every packet
// stamped at or before uSampleOffset, and a later call continues from there. It reports true
// whatever was delivered.
bool AAXMIDIEventList::fireMidiEvent(uint32_t uSampleOffset)
{
    m_pParameters->ProcessMIDI(uSampleOffset, m_pPackets, m_uNumPackets, false);
    return true;
}

// ---- Life cycle -----------------------------------------------------------------------------

Tavrix_Parameters::Tavrix_Parameters()
    : m_pMeterMap(m_nMeterMap)
{
    // The meter map is set to all -1 (no control) before the plug-in exists. m_pMeterMap points at
    // this same array, which GetCustomData hands to the GUI.
    clearMeterMap();
    m_pPlugIn = Tavrix_CreatePlugIn();
}

Tavrix_Parameters::~Tavrix_Parameters()
{
    // TimerWakeup will not run again, so everything still held by the hand-over is freed here:
    // queued snapshots, both backlogs and whatever the finished queues hold.
    delete m_pPlugIn;
    m_pPlugIn = nullptr;
    // Snapshots the render thread never took.
    while (TNumberedParamStateList* list = mQueuedParameterChanges.Pop())
        DeleteList(list);
    for (int i = 0; i < mBacklogListCount; ++i)
        DeleteList(mBacklogLists[i]);
    for (int i = 0; i < mBacklogValueCount; ++i)
        DeletePair(mBacklogValues[i]);
    mBacklogListCount = mBacklogValueCount = 0;
    DeleteUsedParameterChanges();
    delete m_pMidiEventList;
}

// When construction throws, for example on an allocation failure, it returns null rather than
// letting the exception reach the host.
AAX_IEffectParameters* Tavrix_Parameters::Create()
{
    try
    {
        return new Tavrix_Parameters();
    }
    catch (...)
    {
        return nullptr;
    }
}

void Tavrix_Parameters::clearMeterMap()
{
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        m_nMeterMap[i] = -1;
}

// Returns the first free slot, or -1 when all kTvxMeterMapSize slots are taken; a further meter
// then gets no slot.
int Tavrix_Parameters::getNextMeterMapSlot() const
{
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        if (m_nMeterMap[i] == -1)
            return i;
    return -1;
}

// Returns a new[] copy of item inIndex of a comma-separated list, or null past the end or on bad
// input; the caller frees it with delete[]. For "SWITCH_OFF,SWITCH_ON,AUTO", index 1 gives "ON"
// and index 3 gives null. Items are not trimmed, so a blank after a comma stays in the text.
char* Tavrix_Parameters::getEnumString(const char* inList, int inIndex)
{
    if (inList == nullptr || inIndex < 0)
        return nullptr;
    const char* item = inList;
    for (int i = 0;; ++i)
    {
        const char* comma = std::strchr(item, ',');
        const size_t length = comma ? static_cast<size_t>(comma - item) : std::strlen(item);
        if (i == inIndex)
        {
            std::string text(item, length);
            if (text == "SWITCH_OFF")
                text = "OFF";
            else if (text == "SWITCH_ON")
                text = "ON";
            char* copy = new char[text.size() + 1];
            std::memcpy(copy, text.c_str(), text.size() + 1);
            return copy;
        }
        if (comma == nullptr)
            return nullptr;
        item = comma + 1;
    }
}

// Copies at most n characters and then writes a terminator at index n, so the destination must
// hold n + 1 bytes. A null source copies an empty text.
void Tavrix_Parameters::vst_strncpy(char* outDestination, const char* inSource, size_t n)
{
    if (outDestination == nullptr)
        return;
    if (inSource == nullptr)
        inSource = "";
    std::strncpy(outDestination, inSource, n);
    outDestination[n] = '\0';
}

// Recording the identifier is what makes UpdateParameterNormalizedValue forward this parameter's
// changes to the render thread.
void Tavrix_Parameters::AddSynchronizedParameter(const AAX_IParameter& inParameter)
{
    mSynchronizedParameters.insert(inParameter.Identifier());
    AAX_ASSERT(inParameter.Automatable());
    AAX_ASSERT(kSynchronizedParameterQueueSize >= mSynchronizedParameters.size());
}

AAX_Result Tavrix_Parameters::EffectInit()
{
    // The bypass is created whether or not a plug-in exists. Its value reaches the render thread
    // through m_bBypass, not through a snapshot.
    AAX_CParameter<bool>* bypass = new AAX_CParameter<bool>(
        cDefaultMasterBypassID, "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
        AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    // The manager deletes a parameter it refuses (an identifier it already holds).
    if (mParameterManager.AddParameter(bypass))
        AddSynchronizedParameter(*bypass);

    if (m_pPlugIn != nullptr)
    {
        m_pPlugIn->initialize();
        // Cleared again so that a second EffectInit does not keep meter slots from the first.
        clearMeterMap();
        float sampleRate = 44100.0f;
        if (Controller() != nullptr)
            Controller()->GetSampleRate(&sampleRate);
        // A rate the plug-in cannot use leaves the default.
        if (!(sampleRate >= 1.0f && sampleRate < 2147483647.0f))
            sampleRate = 44100.0f;
        // The latency comes from the plug-in's first float setting, saturated into the int32
        // range.
        if (Controller() != nullptr)
            Controller()->SetSignalLatency(
                tvxSaturateToInt<int32_t>(m_pPlugIn->m_fSettingsFloat[0]));
        // The rate is truncated, e.g. 44100.0 gives 44100; the range check above keeps the cast
        // within int32.
        m_pPlugIn->m_nSampleRateHz = static_cast<int32_t>(sampleRate);
        m_pPlugIn->prepareForPlay();

        // Parameter identifiers follow list indices: control i is named "i + 1".
        const int count = m_pPlugIn->getControlCount();
        for (int i = 0; i < count; ++i)
            AddControlParameter(i);

        if (m_pPlugIn->m_bCustomVSTGUIEnabled)
        {
            const char* names[2] = {"Vector JS X", "Vector JS Y"};
            for (int axis = 0; axis < 2; ++axis)
            {
                // The axes take list indices count and count + 1. With 10 controls they are named
                // "11" and "12", which UpdatePluginParameters maps back to the X and Y axis.
                const tvxaax::ParameterIDText id(count + axis);
                auto* parameter = new AAX_CParameter<float>(
                    id.text, names[axis], 0.0f, AAX_CLinearTaperDelegate<float>(-1.0f, 1.0f),
                    AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2>(),
                                                             ""),
                    true);
                parameter->SetNumberOfSteps(128);
                parameter->SetType(AAX_eParameterType_Continuous);
                if (mParameterManager.AddParameter(parameter))
                    AddSynchronizedParameter(*parameter);
            }
        }
    }

    // A second initialisation replaces the list the plug-in was given.
    delete m_pMidiEventList;
    // Handed to the plug-in by message once any plug-in set-up above is done.
    m_pMidiEventList = new AAXMIDIEventList(this);
    if (m_pPlugIn != nullptr)
    {
        PROCESS_INFO info;
        std::memset(&info, 0, sizeof(info));
        info.pMidiEventList = m_pMidiEventList;
        m_pPlugIn->processTavrixMessage(kTvxMsgMidiEventList, info);
    }
    return AAX_SUCCESS;
}

// Builds the host parameter for control inListIndex. A meter gets a meter-map slot and, only when
// the custom GUI is enabled, a non-automatable float parameter. Continuous, enumerated and the two
// bound types become int, float or enumerated parameters according to their data type. Any other
// control type or data type gets no parameter.
void Tavrix_Parameters::AddControlParameter(int inListIndex)
{
    CUICtrl* control = m_pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(inListIndex));
    if (control == nullptr)
        return;
    const tvxaax::ParameterIDText id(inListIndex);
    const char* name = control->pName ? control->pName : "";
    // Units get a leading blank unless the control has no data type; e.g. units "dB" are shown as
    // " dB".
    const std::string units = control->uDataType == kDataNone
                                  ? std::string()
                                  : " " + std::string(control->pUnits ? control->pUnits : "");
    const float value = m_pPlugIn->getParameterValue(static_cast<uint32_t>(inListIndex));

    AAX_IParameter* parameter = nullptr;
    bool synchronized = true;
    if (control->uCtrlType == kCtrlMeter)
    {
        // Every meter takes its slot; only a custom GUI also makes it a parameter.
        const int slot = getNextMeterMapSlot();
        if (slot != -1)
            m_nMeterMap[slot] = inListIndex;
        if (!m_pPlugIn->m_bCustomVSTGUIEnabled)
            return;
        parameter = new AAX_CParameter<float>(
            id.text, name, value, AAX_CLinearTaperDelegate<float>(0.0f, 1.0f),
            AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2>(), units),
            false);
        parameter->SetNumberOfSteps(128);
        parameter->SetType(AAX_eParameterType_Continuous);
        // Meters are not automatable and feed no variable: they take no part in the hand-over.
        synchronized = false;
    }
    else if (control->uCtrlType == kCtrlContinuous || control->uCtrlType == kCtrlEnumerated ||
             control->uCtrlType == kCtrlBound104 || control->uCtrlType == kCtrlBound106)
    {
        // The display range is saturated into int32 for the integer and enumerated cases; the
        // float case uses the unconverted range.
        const int32_t lo = tvxSaturateToInt<int32_t>(control->fDisplayMin);
        const int32_t hi = tvxSaturateToInt<int32_t>(control->fDisplayMax);
        switch (control->uDataType)
        {
        case kDataInt:
        {
            std::unique_ptr<AAX_ITaperDelegate<int32_t>> taper;
            parameter =
                new AAX_CParameter<int32_t>(id.text, name, tvxSaturateToInt<int32_t>(value),
                                            TaperFor<int32_t>(*control, lo, hi, taper),
                                            AAX_CUnitDisplayDelegateDecorator<int32_t>(
                                                AAX_CNumberDisplayDelegate<int32_t, 2>(), units),
                                            true);
            parameter->SetNumberOfSteps(128);
            parameter->SetType(AAX_eParameterType_Continuous);
            break;
        }
        case kDataFloat:
        case kDataDouble:
        {
            std::unique_ptr<AAX_ITaperDelegate<float>> taper;
            parameter = new AAX_CParameter<float>(
                id.text, name, value,
                TaperFor<float>(*control, control->fDisplayMin, control->fDisplayMax, taper),
                AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2>(),
                                                         units),
                true);
            parameter->SetNumberOfSteps(128);
            parameter->SetType(AAX_eParameterType_Continuous);
            break;
        }
        case kDataUINT:
        {
            // Enumerated: one entry per item; an item the list lacks shows its index.
            const int32_t entries = std::max<int32_t>(
                1, tvxSaturateToInt<int32_t>(static_cast<double>(control->fDisplayMax) + 1.0));
            std::map<int32_t, AAX_CString> items;
            for (int32_t item = 0; item < entries; ++item)
            {
                char* text = getEnumString(control->pEnumList, item);
                items[item] = text != nullptr ? AAX_CString(text) : std::to_string(item);
                delete[] text;
            }
            parameter =
                new AAX_CParameter<int32_t>(id.text, name, tvxSaturateToInt<int32_t>(value),
                                            AAX_CLinearTaperDelegate<int32_t, 1>(lo, hi),
                                            AAX_CStringDisplayDelegate<int32_t>(items), true);
            // One step per entry, so the host moves through the items one at a time.
            parameter->SetNumberOfSteps(static_cast<uint32_t>(entries));
            parameter->SetType(AAX_eParameterType_Discrete);
            break;
        }
        default:
            return;
        }
    }
    else
    {
        return;
    }
    // The order of the && matters: a refused parameter has already been deleted by the manager and
    // must not be touched again.
    if (mParameterManager.AddParameter(parameter) && synchronized)
        AddSynchronizedParameter(*parameter);
}

// ---- Main thread: the hand-over -------------------------------------------------------------

AAX_Result Tavrix_Parameters::UpdateParameterNormalizedValue(AAX_CParamID iParameterID,
                                                             double iValue,
                                                             AAX_EUpdateSource iSource)
{
    // The base class stores the value first; the change is routed on only when that succeeds.
    const AAX_Result result =
        AAX_CEffectParameters::UpdateParameterNormalizedValue(iParameterID, iValue, iSource);
    if (result != AAX_SUCCESS)
        return result;
    if (AAX::IsParameterIDEqual(iParameterID, cDefaultMasterBypassID))
    {
        // A single flag that is read once per render call and guards no other data.
        m_bBypass.store(iValue != 0.0, std::memory_order_relaxed);
        return AAX_SUCCESS;
    }
    // Only synchronized parameters are marked. The set removes duplicates, so several changes
    // before the next GenerateCoefficients give one entry.
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(iParameterID);
    if (parameter != nullptr && mSynchronizedParameters.count(parameter->Identifier()) != 0)
        mDirtyParameters.insert(parameter);
    return AAX_SUCCESS;
}

AAX_Result Tavrix_Parameters::GenerateCoefficients()
{
    const AAX_Result result = AAX_CEffectParameters::GenerateCoefficients();
    if (result != AAX_SUCCESS)
        return result;
    // The snapshot carries the number before the increment, and that same number is posted below.
    // The increment goes through uint64_t, so passing the top of the int64 range wraps to the
    // lowest value without signed overflow; IsDue accounts for this wrap.
    const int64_t stateNumber = mStateCounter;
    mStateCounter = static_cast<int64_t>(static_cast<uint64_t>(mStateCounter) + 1);

    if (!mDirtyParameters.empty())
    {
        // Copied out before the set is cleared, so that a failed push can put the parameters back.
        std::vector<AAX_IParameter*> changed(mDirtyParameters.begin(), mDirtyParameters.end());
        mDirtyParameters.clear();
        // Each pair owns a clone of the parameter's current value; DeleteList later frees the
        // pairs and their values together.
        auto* numberedStateList =
            new TNumberedParamStateList(stateNumber, std::vector<TParamValPair*>());
        numberedStateList->second.reserve(changed.size());
        for (AAX_IParameter* parameter : changed)
            numberedStateList->second.push_back(
                new TParamValPair(parameter->Identifier(), parameter->CloneValue()));
        const AAX_IContainer::EStatus pushResult = mQueuedParameterChanges.Push(numberedStateList);
        AAX_ASSERT(AAX_IContainer::eStatus_Success == pushResult);
        if (pushResult != AAX_IContainer::eStatus_Success)
        {
            // The next call retries these parameters.
            mDirtyParameters.insert(changed.begin(), changed.end());
            DeleteList(numberedStateList);
        }
    }
    // The number is posted on every call, even when no snapshot was made.
    if (Controller() == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return Controller()->PostPacket(AAX_FIELD_INDEX(TavrixAlgorithmStruct, mStateNumber),
                                    &stateNumber, sizeof(stateNumber));
}

AAX_Result Tavrix_Parameters::ResetFieldData(AAX_CFieldIndex iFieldIndex, void* oData,
                                             uint32_t iDataSize) const
{
    // Only the private-data field is handled here. It is zeroed and given a pointer back to this
    // object, which is how StaticRenderAudio finds the instance.
    if (iFieldIndex != AAX_FIELD_INDEX(TavrixAlgorithmStruct, mPrivateData))
        return AAX_CEffectParameters::ResetFieldData(iFieldIndex, oData, iDataSize);
    AAX_ASSERT(iDataSize == sizeof(tavrixPrivateData));
    if (oData == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (iDataSize < sizeof(tavrixPrivateData))
        return AAX_ERROR_INCORRECT_SIZE;
    std::memset(oData, 0, iDataSize);
    // The const_cast is needed because the override is const, while the render thread calls
    // non-const members through this pointer.
    static_cast<tavrixPrivateData*>(oData)->mParameters = const_cast<Tavrix_Parameters*>(this);
    return AAX_SUCCESS;
}

AAX_Result Tavrix_Parameters::TimerWakeup()
{
    // This is the main-thread side of the hand-over: it frees what the render thread has finished
    // with before the base class does its timer work.
    DeleteUsedParameterChanges();
    return AAX_CEffectParameters::TimerWakeup();
}

AAX_Result Tavrix_Parameters::GetCustomData(AAX_CTypeID iDataBlockID, uint32_t inDataSize,
                                            void* oData, uint32_t* oDataWritten) const
{
    // Only request 0 is answered, matching kCustomDataRequest in the GUI. It hands over borrowed
    // pointers to the plug-in and the meter map.
    if (iDataBlockID != 0)
        return AAX_ERROR_UNIMPLEMENTED;
    if (oData == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (inDataSize < sizeof(GUI_CUSTOM_DATA))
        return AAX_ERROR_INCORRECT_SIZE;
    GUI_CUSTOM_DATA* data = static_cast<GUI_CUSTOM_DATA*>(oData);
    data->plugIn = m_pPlugIn;
    data->meterMap = m_pMeterMap;
    if (oDataWritten != nullptr)
        *oDataWritten = sizeof(GUI_CUSTOM_DATA);
    return AAX_SUCCESS;
}

void Tavrix_Parameters::DeletePair(TParamValPair* inPair)
{
    if (inPair == nullptr)
        return;
    // The value belongs to the pair; it was cloned in GenerateCoefficients.
    delete inPair->second;
    delete inPair;
}

void Tavrix_Parameters::DeleteList(TNumberedParamStateList* inList)
{
    if (inList == nullptr)
        return;
    for (TParamValPair* pair : inList->second)
        DeletePair(pair);
    delete inList;
}

void Tavrix_Parameters::DeleteUsedParameterChanges()
{
    while (TNumberedParamStateList* list = mFinishedParameterLists.Pop())
        DeleteList(list);
    while (TParamValPair* pair = mFinishedParameterValues.Pop())
        DeletePair(pair);
}

// ---- Render thread ----------------------------------------------------------------------------

void Tavrix_Parameters::StaticRenderAudio(TavrixAlgorithmStruct* const inInstancesBegin[],
                                          const void* inInstancesEnd)
{
    // Applies to the whole call, across every instance, for the lifetime of this object.
    CScopedFlushDenormals flushDenormals;
    const auto end = static_cast<TavrixAlgorithmStruct* const*>(inInstancesEnd);
    // The host passes an array of context pointers ending at inInstancesEnd; each one is processed
    // on its own.
    for (TavrixAlgorithmStruct* const* walk = inInstancesBegin; walk < end; ++walk)
    {
        TavrixAlgorithmStruct* context = *walk;
        if (context == nullptr || context->mPrivateData == nullptr)
            continue;
        Tavrix_Parameters* parameters = context->mPrivateData->mParameters;
        if (parameters == nullptr)
            continue;

        // The backlog is retried first, so queue space the main thread has freed since the last
        // call is used before new items are handed back.
        parameters->RetryHandBack();
        // Stays empty when the context has no state-number field; no snapshot is applied then.
        SParamValList values;
        if (context->mStateNumber != nullptr)
            values = parameters->GetUpdatesForState(*context->mStateNumber);
        // The pairs are handed back only after ProcessAudio has read them; each one then goes to
        // the finished queue to be deleted on the main thread.
        parameters->ProcessAudio(context, values.mElem, values.mSize);
        for (int32_t i = 0; i < values.mSize; ++i)
            parameters->HandBackValue(values.mElem[i]);
    }
}

// True when snapshot inStateNum is at or before the target; e.g. target 5 takes snapshots 3, 4 and
// 5 but not 6. After the counter wraps, the target is a large negative number while older
// snapshots are large positive ones, and the second test counts those as due.
bool Tavrix_Parameters::IsDue(int64_t inStateNum, int64_t inTargetStateNum)
{
    // The second test catches a counter that has wrapped past the top of its range.
    return inStateNum <= inTargetStateNum || (inTargetStateNum < -65535 && inStateNum > 65535);
}

SParamValList Tavrix_Parameters::GetUpdatesForState(int64_t inTargetStateNum)
{
    // Due snapshots are taken oldest first, each handed back as soon as its values are taken;
    // that keeps the order a separate queue of due snapshots would give, without its set-up cost
    // on every call.
    SParamValList result;
    // Stops at the first snapshot that is not yet due. Numbers are pushed in increasing order, so
    // the snapshots behind it are not due either.
    for (TNumberedParamStateList* numberedStateList = mQueuedParameterChanges.Peek();
         numberedStateList != nullptr && IsDue(numberedStateList->first, inTargetStateNum);
         numberedStateList = mQueuedParameterChanges.Peek())
    {
        TNumberedParamStateList* poppedPair = mQueuedParameterChanges.Pop();
        AAX_ASSERT(poppedPair == numberedStateList);
        if (poppedPair == nullptr)
            break;
        // Append takes the new pairs out of the snapshot, so the list handed back keeps only the
        // pairs that were not taken.
        result.Append(poppedPair->second);
        HandBackList(poppedPair);
    }
    return result;
}

// The pair is freed on the main thread. If the finished queue is full, the pair waits in the
// backlog for RetryHandBack.
void Tavrix_Parameters::HandBackValue(TParamValPair* inPair)
{
    if (inPair == nullptr)
        return;
    const AAX_IContainer::EStatus pushResult = mFinishedParameterValues.Push(inPair);
    AAX_ASSERT(AAX_IContainer::eStatus_Success == pushResult);
    if (pushResult == AAX_IContainer::eStatus_Success)
        return;
    if (mBacklogValueCount < kBacklogSize)
        mBacklogValues[mBacklogValueCount++] = inPair;
}

void Tavrix_Parameters::HandBackList(TNumberedParamStateList* inList)
{
    if (inList == nullptr)
        return;
    // Not checked as a failure: a full queue keeps the list in the backlog.
    if (mFinishedParameterLists.Push(inList) == AAX_IContainer::eStatus_Success)
        return;
    if (mBacklogListCount < kBacklogSize)
        mBacklogLists[mBacklogListCount++] = inList;
}

// Pushes each backlog entry again and compacts those that still do not fit to the front, keeping
// their order. For example, with 3 lists of which only the second fails, kept ends as 1 and holds
// that list.
void Tavrix_Parameters::RetryHandBack()
{
    int kept = 0;
    for (int i = 0; i < mBacklogListCount; ++i)
        if (mFinishedParameterLists.Push(mBacklogLists[i]) != AAX_IContainer::eStatus_Success)
            mBacklogLists[kept++] = mBacklogLists[i];
    mBacklogListCount = kept;
    kept = 0;
    for (int i = 0; i < mBacklogValueCount; ++i)
        if (mFinishedParameterValues.Push(mBacklogValues[i]) != AAX_IContainer::eStatus_Success)
            mBacklogValues[kept++] = mBacklogValues[i];
    mBacklogValueCount = kept;
}

// What one render call works on, read from its context and the controller.
struct Tavrix_Parameters::RenderCall
{
    // A cursor into the host's MIDI buffer; ProcessMIDI advances it together with
    // packetsRemaining.
    AAX_CMidiPacket* packets = nullptr;
    uint32_t packetsRemaining = 0;
    const AAX_ITransport* transport = nullptr;
    // Taken from the transport; stays 0 when there is none.
    int64_t sampleLocation = 0;
    // Zero when the host gives no buffer length or a non-positive one.
    int32_t frames = 0;
    uint32_t inputChannels = 0;
    uint32_t outputChannels = 0;
    float** inputs = nullptr;
    float** outputs = nullptr;
    // Channels with both an input and an output: processed or copied; other outputs are silent.
    uint32_t pairedChannels = 0;
    // The host's two meters.
    float* meters[2] = {nullptr, nullptr};
};

void Tavrix_Parameters::ProcessAudio(TavrixAlgorithmStruct* ioRenderInfo,
                                     const TParamValPair* const* inSynchronizedParamValues,
                                     int32_t inNumSynchronizedParamValues)
{
    // Parameter values are applied first, even when the call then only passes the audio through.
    UpdatePluginParameters(inSynchronizedParamValues, inNumSynchronizedParamValues);
    RenderCall call = ReadRenderCall(*ioRenderInfo);
    HOST_INFO hostInfo;
    ReadTransport(call, hostInfo);
    // Outputs without an input are silenced here, so they stay silent on every path below.
    SilenceUnpairedOutputs(call);
    // With bypass on, no plug-in, or an input format other than mono or stereo, the paired inputs
    // are copied to the outputs unchanged.
    if (m_pPlugIn == nullptr || m_bBypass.load(std::memory_order_relaxed) ||
        (call.inputChannels != 1 && call.inputChannels != 2))
    {
        PassThrough(call);
        return;
    }

    if (m_pMidiEventList != nullptr)
        m_pMidiEventList->setIncomingMIDIBuffer(call.packets, call.packetsRemaining);
    // The host info reaches the plug-in before it renders.
    SendHostInfo(hostInfo, call.sampleLocation);
    // RenderWholeBuffers delivers no MIDI itself; the packets are open to the plug-in through the
    // event list set above.
    if (m_pPlugIn->m_bProcessWholeBuffers)
        RenderWholeBuffers(call);
    else
        RenderFrames(call);
    // Meter values from this render are published to the host parameters.
    updateOutboundAAXParameters();
    // The host's packets belong to this call only.
    if (m_pMidiEventList != nullptr)
        m_pMidiEventList->clearIncomingMIDIBuffer();
}

Tavrix_Parameters::RenderCall
Tavrix_Parameters::ReadRenderCall(const TavrixAlgorithmStruct& inRenderInfo)
{
    RenderCall call;
    if (inRenderInfo.mMIDIInNode != nullptr)
    {
        if (AAX_CMidiStream* stream = inRenderInfo.mMIDIInNode->GetNodeBuffer())
        {
            call.packets = stream->mBuffer;
            // A null buffer counts as no packets.
            call.packetsRemaining = call.packets != nullptr ? stream->mBufferSize : 0;
        }
    }
    call.transport = inRenderInfo.mTransportNode != nullptr
                         ? inRenderInfo.mTransportNode->GetTransport()
                         : nullptr;
    call.frames = inRenderInfo.mBufferLength != nullptr && *inRenderInfo.mBufferLength > 0
                      ? *inRenderInfo.mBufferLength
                      : 0;
    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    if (Controller() != nullptr)
    {
        Controller()->GetInputStemFormat(&inputFormat);
        Controller()->GetOutputStemFormat(&outputFormat);
    }
    // The channel counts come from the controller's stem formats, not from the context. With no
    // controller both are 0, so nothing is paired and the call passes through.
    call.inputChannels = AAX_STEM_FORMAT_CHANNEL_COUNT(inputFormat);
    call.outputChannels = AAX_STEM_FORMAT_CHANNEL_COUNT(outputFormat);
    call.inputs = inRenderInfo.mInputs;
    call.outputs = inRenderInfo.mOutputs;
    // For example, stereo in and mono out pairs 1 channel; mono in and stereo out also pairs 1,
    // and the second output is silenced.
    call.pairedChannels = call.inputs != nullptr && call.outputs != nullptr
                              ? std::min(call.inputChannels, call.outputChannels)
                              : 0;
    if (inRenderInfo.mMeters != nullptr)
    {
        call.meters[0] = inRenderInfo.mMeters[0];
        call.meters[1] = inRenderInfo.mMeters[1];
    }
    return call;
}

void Tavrix_Parameters::ReadTransport(RenderCall& ioCall, HOST_INFO& outHostInfo)
{
    bool playing = false;
    // These defaults stand when there is no transport: stopped, at 120 BPM, with a zero meter.
    double tempo = 120.0;
    int64_t selectionStart = 0;
    int32_t numerator = 0, denominator = 0;
    int64_t tickPosition = 0;
    bool looping = false;
    int64_t loopStart = 0, loopEnd = 0;
    if (const AAX_ITransport* transport = ioCall.transport)
    {
        transport->IsTransportPlaying(&playing);
        transport->GetCurrentTempo(&tempo);
        transport->GetCurrentNativeSampleLocation(&ioCall.sampleLocation);
        transport->GetTimelineSelectionStartPosition(&selectionStart);
        transport->GetCurrentMeter(&numerator, &denominator);
        transport->GetCurrentTickPosition(&tickPosition);
        transport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd);
    }
    std::memset(&outHostInfo, 0, sizeof(outHostInfo));
    // The full position: the field is 64 bits wide, and before the start it reads as 0.
    outHostInfo.uSamplePosition =
        ioCall.sampleLocation > 0 ? static_cast<uint64_t>(ioCall.sampleLocation) : 0;
    outHostInfo.dBPM = tempo;
    outHostInfo.fTimeSigNumerator = static_cast<float>(numerator);
    outHostInfo.uTimeSigDenominator = static_cast<uint32_t>(denominator);
    outHostInfo.bAAXIsPlaying = playing;
    outHostInfo.nAAXTickPosition = tickPosition;
    outHostInfo.bAAXLooping = looping;
    outHostInfo.nAAXLoopStart = loopStart;
    outHostInfo.nAAXLoopEnd = loopEnd;
}

// Clears outputs from pairedChannels up to outputChannels. With no inputs pairedChannels is 0, so
// every output is zeroed.
void Tavrix_Parameters::SilenceUnpairedOutputs(const RenderCall& inCall)
{
    if (inCall.outputs != nullptr)
        for (uint32_t c = inCall.pairedChannels; c < inCall.outputChannels; ++c)
            ZeroChannel(inCall.outputs[c], inCall.frames);
}

void Tavrix_Parameters::PassThrough(const RenderCall& inCall)
{
    // Covers paired channels only. A missing input zeroes its output, and an in-place buffer (in
    // == out) is left as it is.
    for (uint32_t c = 0; c < inCall.pairedChannels; ++c)
    {
        const float* in = inCall.inputs[c];
        float* out = inCall.outputs[c];
        if (out == nullptr)
            continue;
        if (in == nullptr)
            ZeroChannel(out, inCall.frames);
        else if (in != out)
            for (int32_t i = 0; i < inCall.frames; ++i)
                out[i] = in[i];
    }
    // Leaves no packets set from an earlier call.
    if (m_pMidiEventList != nullptr)
        m_pMidiEventList->clearIncomingMIDIBuffer();
}

void Tavrix_Parameters::SendHostInfo(HOST_INFO& ioHostInfo, int64_t inSampleLocation)
{
    // Uses the unclamped sample location, so a position before the start gives negative seconds;
    // e.g. 96000 samples at 48000 Hz gives 2.0. Without a positive rate the value is 0.
    ioHostInfo.dSecondsPosition =
        m_pPlugIn->m_nSampleRateHz > 0
            ? static_cast<double>(inSampleLocation) * (1.0 / m_pPlugIn->m_nSampleRateHz)
            : 0.0;
    PROCESS_INFO processInfo;
    std::memset(&processInfo, 0, sizeof(processInfo));
    processInfo.pHostInfo = &ioHostInfo;
    m_pPlugIn->processTavrixMessage(kTvxMsgHostInfo, processInfo);
}

// The plug-in processes the paired channels. The meters then take the peaks of the first output,
// and of the second when there are exactly two outputs.
void Tavrix_Parameters::RenderWholeBuffers(const RenderCall& inCall)
{
    if (inCall.pairedChannels > 0)
        m_pPlugIn->processVSTAudioBuffer(inCall.inputs, inCall.outputs, inCall.pairedChannels,
                                         inCall.frames);
    if (inCall.outputs != nullptr && inCall.outputChannels >= 1)
        PeakInto(inCall.meters[0], inCall.outputs[0], inCall.frames);
    if (inCall.outputs != nullptr && inCall.outputChannels == 2)
        PeakInto(inCall.meters[1], inCall.outputs[1], inCall.frames);
}

void Tavrix_Parameters::RenderFrames(RenderCall& ioCall)
{
    // At most two channels per frame; outputs beyond what the frame holds are already silent.
    const uint32_t frameOutputs = std::min<uint32_t>(ioCall.outputChannels, 2);
    // A missing input buffer reads as silence.
    const float* in0 = ioCall.inputs != nullptr ? ioCall.inputs[0] : nullptr;
    const float* in1 =
        ioCall.inputs != nullptr && ioCall.inputChannels == 2 ? ioCall.inputs[1] : nullptr;
    // At most two paired channels here (one or two inputs).
    float* out0 = ioCall.pairedChannels >= 1 ? ioCall.outputs[0] : nullptr;
    float* out1 = ioCall.pairedChannels >= 2 ? ioCall.outputs[1] : nullptr;
    // Held here: the packet cursor and the plug-in's frame call would make the compiler reread
    // the call's fields at every frame.
    const int32_t frames = ioCall.frames;
    const uint32_t inputChannels = ioCall.inputChannels;
    for (int32_t i = 0; i < frames; ++i)
    {
        float inFrame[2] = {in0 != nullptr ? in0[i] : 0.0f, in1 != nullptr ? in1[i] : 0.0f};
        float outFrame[2] = {0.0f, 0.0f};
        // Most calls bring no MIDI: the packets are looked at only while some remain.
        if (ioCall.packetsRemaining > 0)
            ProcessMIDI(static_cast<uint32_t>(i), ioCall.packets, ioCall.packetsRemaining, false);
        m_pPlugIn->processAudioFrame(inFrame, outFrame, inputChannels, frameOutputs);
        if (out0 != nullptr)
            out0[i] = outFrame[0];
        if (out1 != nullptr)
            out1[i] = outFrame[1];
    }
    if (ioCall.pairedChannels >= 1)
        PeakInto(ioCall.meters[0], ioCall.outputs[0], frames);
    if (ioCall.pairedChannels >= 2)
        PeakInto(ioCall.meters[1], ioCall.outputs[1], frames);
}

void Tavrix_Parameters::UpdatePluginParameters(const TParamValPair* const* inValues,
                                               int32_t inNumValues)
{
    // Most calls bring no values: the control count walks the plug-in's list, so it is not taken.
    if (m_pPlugIn == nullptr || inValues == nullptr || inNumValues <= 0)
        return;
    // Read once per call. A value with list index i goes to control i when i < n, to the X axis at
    // n and to the Y axis at n + 1.
    const int64_t n = m_pPlugIn->getControlCount();
    for (int32_t v = 0; v < inNumValues; ++v)
    {
        const TParamValPair* pair = inValues[v];
        if (pair == nullptr)
            continue;
        const AAX_IParameter* parameter = mParameterManager.GetParameterByID(pair->first);
        const int32_t i = tvxaax::ListIndexOfIdentifier(pair->first);
        // Identifiers that name no parameter, or no control or joystick axis, are skipped.
        if (parameter == nullptr || i < 0 || i > n + 1)
            continue;
        // Controls receive the plain value. The axes receive the normalized value mapped to -1..1,
        // e.g. 0.75 gives 0.5.
        const double normalized = parameter->GetNormalizedValue();
        float plain = 0.0f;
        // Float parameters give their value directly; the others fall back to their int32 value. A
        // control is left unchanged when neither is available.
        bool hasPlain = parameter->GetValueAsFloat(&plain);
        if (!hasPlain)
        {
            int32_t integer = 0;
            hasPlain = parameter->GetValueAsInt32(&integer);
            plain = static_cast<float>(integer);
        }
        if (i < n)
        {
            if (hasPlain)
                m_pPlugIn->setParameterValue(static_cast<uint32_t>(i), plain);
        }
        else if (i == n)
        {
            m_pPlugIn->setVectorJSXValue(static_cast<float>(2.0 * normalized - 1.0), true);
        }
        else
        {
            m_pPlugIn->setVectorJSYValue(static_cast<float>(2.0 * normalized - 1.0), true);
        }
    }
}

// Delivers packets from ioPacketPtr up to uSamplePosition, moving the cursor and the count past
// each packet it looks at. With bAll, every remaining packet is delivered whatever its timestamp.
// Returns true when any packet reached the plug-in.
bool Tavrix_Parameters::ProcessMIDI(uint32_t uSamplePosition, AAX_CMidiPacket*& ioPacketPtr,
                                    uint32_t& ioPacketsRemaining, bool bAll)
{
    if (m_pPlugIn == nullptr)
        return false;
    bool delivered = false;
    while (ioPacketsRemaining > 0 && ioPacketPtr != nullptr &&
           (bAll || ioPacketPtr->mTimestamp <= uSamplePosition))
    {
        const AAX_CMidiPacket* packet = ioPacketPtr;
        if (bAll || packet->mTimestamp == uSamplePosition)
        {
            // A packet stamped before the current frame was missed and is dropped.
            const uint8_t status = packet->mData[0];
            // The status byte is split with the masks into a channel and a message kind.
            const uint8_t channel = status & kMidiChannelMask;
            const uint8_t kind = status & kMidiStatusMask;
            const uint8_t data1 = packet->mData[1];
            const uint8_t data2 = packet->mData[2];
            if (AAX::IsNoteOn(packet))
            {
                m_pPlugIn->midiNoteOn(channel, data1, data2);
                delivered = true;
            }
            else if (AAX::IsNoteOff(packet))
            {
                m_pPlugIn->midiNoteOff(channel, data1, data2, false);
                delivered = true;
            }
            else if (AAX::IsAllNotesOff(packet))
            {
                m_pPlugIn->midiNoteOff(channel, 0, 0, true);
                delivered = true;
            }
            else if (kind == kMidiControlChange && data1 == kMidiCCModWheel)
            {
                m_pPlugIn->midiModWheel(channel, data2);
                delivered = true;
            }
            else if (kind == kMidiPitchBend)
            {
                // Builds the 14-bit value from data2 (high 7 bits) and data1 (low 7 bits), then
                // centres it. The lowest value is raised one step before dividing, so normalized
                // runs from exactly -1 to 1.
                const int bend =
                    static_cast<int>(data2) * 128 + static_cast<int>(data1) - kMidiPitchBendCentre;
                const float normalized =
                    static_cast<float>(bend == -kMidiPitchBendCentre ? -(kMidiPitchBendCentre - 1)
                                                                     : bend) /
                    static_cast<float>(kMidiPitchBendCentre - 1);
                m_pPlugIn->midiPitchBend(channel, bend, normalized);
                delivered = true;
            }
            else if (m_pPlugIn->m_bReceiveAllMIDI)
            {
                m_pPlugIn->midiMessage(channel, kind, data1, data2);
                delivered = true;
            }
        }
        ++ioPacketPtr;
        --ioPacketsRemaining;
    }
    return delivered;
}

// Walks at most inPacketCount packets, moving ioPacketPtr past each one stamped at or before
// nSamplePosition. Returns the first later timestamp, leaving the cursor on that packet, or -1
// when there is none.
int Tavrix_Parameters::getNextMIDIBufferTimestamp(int nSamplePosition,
                                                  AAX_CMidiPacket*& ioPacketPtr,
                                                  uint32_t inPacketCount)
{
    for (uint32_t walked = 0; walked < inPacketCount && ioPacketPtr != nullptr; ++walked)
    {
        if (static_cast<int64_t>(ioPacketPtr->mTimestamp) > static_cast<int64_t>(nSamplePosition))
            return static_cast<int>(ioPacketPtr->mTimestamp);
        ++ioPacketPtr;
    }
    return -1;
}

// Runs on the render thread after each render that was not passed through. For each used meter
// slot, it writes the control's current meter variable to the parameter named by that slot's list
// index; slots holding -1 are skipped.
void Tavrix_Parameters::updateOutboundAAXParameters()
{
    if (m_pPlugIn == nullptr)
        return;
    for (int slot = 0; slot < kTvxMeterMapSize; ++slot)
    {
        const int32_t index = m_nMeterMap[slot];
        if (index < 0)
            continue;
        const CUICtrl* control = m_pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(index));
        if (control == nullptr || control->pMeterVariable == nullptr)
            continue;
        const tvxaax::ParameterIDText id(index);
        SetParameterNormalizedValue(id.text, tvxLoadRelaxed(control->pMeterVariable));
    }
}
