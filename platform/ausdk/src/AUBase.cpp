/*
 * Base Audio Unit behaviour that subclasses build on: element scopes, the initialize/cleanup life
 * cycle, parameter lookup, the current preset, format checks, the render entry and property
 * listeners. Elements are created once, either by PostConstructor or by the first SetBusCount.
 * DoInitialize allocates the input and output buffers before it sets the initialized flag.
 * DoRender and SetBusCount both check that flag. Most virtuals here are neutral defaults that
 * refuse or do nothing until a subclass overrides them.
 */
#include "AUBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AUBase::AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements,
               UInt32 numGroupElements)
    : ComponentBase(inInstance),
      mNumInputElements(numInputElements),
      mNumOutputElements(numOutputElements),
      mNumGroupElements(numGroupElements)
{
    // The destructor releases this name, so the current preset always owns one reference to
    // whatever name it holds.
    mCurrentPreset.presetName = CFSTR("Untitled");
}

AUBase::~AUBase()
{
    if (mCurrentPreset.presetName)
        CFRelease(mCurrentPreset.presetName);
}

void AUBase::PostConstructor()
{
    // Goes through CreateElements, which does nothing if SetBusCount has already created the
    // elements.
    CreateElements();
}

void AUBase::CreateElements()
{
    // The flag lets both PostConstructor and SetBusCount call this; a second call must not
    // re-initialize scopes and lose a changed bus count.
    if (mElementsCreated)
        return;
    // The global scope always has exactly one element; the other counts come from the constructor
    // arguments.
    mGlobal.Initialize(this, kAudioUnitScope_Global, 1);
    mInputs.Initialize(this, kAudioUnitScope_Input, mNumInputElements);
    mOutputs.Initialize(this, kAudioUnitScope_Output, mNumOutputElements);
    mGroups.Initialize(this, kAudioUnitScope_Group, mNumGroupElements);
    mElementsCreated = true;
}

/* ---- life cycle ---------------------------------------------------------------------- */

OSStatus AUBase::Initialize()
{
    // Default does nothing; subclasses override it to set up state, and a non-zero result aborts
    // DoInitialize.
    return noErr;
}
void AUBase::Cleanup() {}
// Default ignores scope and element and reports success.
OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement)
{
    return noErr;
}

OSStatus AUBase::DoInitialize()
{
    // A second initialize is a no-op success, so Initialize and the buffer allocation run once per
    // initialized period.
    if (IsInitialized())
        return noErr;
    OSStatus err = Initialize();
    // On failure no buffers are allocated and the flag stays false, so the unit remains
    // uninitialized.
    if (err != noErr)
        return err;
    // Every input and output element gets buffers sized for mMaxFramesPerSlice, the largest frame
    // count DoRender will accept.
    for (AUScope* scope : {&mInputs, &mOutputs})
        for (UInt32 i = 0; i < scope->GetNumberOfElements(); ++i)
            scope->GetIOElement(i)->AllocateBuffer(mMaxFramesPerSlice);
    // Set last, with release ordering, so a thread that reads the flag with acquire ordering also
    // sees the allocated buffers.
    mInitialized.store(true, std::memory_order_release);
    return noErr;
}

void AUBase::DoCleanup()
{
    // Cleanup runs only for an initialized unit; the flag is cleared in either case.
    if (IsInitialized())
        Cleanup();
    mInitialized.store(false, std::memory_order_release);
}

/* ---- scopes and elements ------------------------------------------------------------- */

AUScope& AUBase::GetScope(AudioUnitScope inScope)
{
    // Unlike GetElement, an unknown scope here throws rather than returning null; callers at the
    // entry points get kAudioUnitErr_InvalidScope.
    switch (inScope)
    {
    case kAudioUnitScope_Global:
        return mGlobal;
    case kAudioUnitScope_Input:
        return mInputs;
    case kAudioUnitScope_Output:
        return mOutputs;
    case kAudioUnitScope_Group:
        return mGroups;
    default:
        throw CAXException("GetScope", kAudioUnitErr_InvalidScope);
    }
}

// Non-throwing lookup: an unknown scope or a missing element both give null.
AUElement* AUBase::GetElement(AudioUnitScope inScope, AudioUnitElement inElement)
{
    switch (inScope)
    {
    case kAudioUnitScope_Global:
        return mGlobal.GetElement(inElement);
    case kAudioUnitScope_Input:
        return mInputs.GetElement(inElement);
    case kAudioUnitScope_Output:
        return mOutputs.GetElement(inElement);
    case kAudioUnitScope_Group:
        return mGroups.GetElement(inElement);
    default:
        return nullptr;
    }
}

// Only input and output scopes hold IO elements; global and group scopes give null.
AUIOElement* AUBase::GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement)
{
    if (inScope == kAudioUnitScope_Input)
        return mInputs.GetIOElement(inElement);
    if (inScope == kAudioUnitScope_Output)
        return mOutputs.GetIOElement(inElement);
    return nullptr;
}

AUElement* AUBase::SafeGetElement(AudioUnitScope inScope, AudioUnitElement inElement)
{
    // An unknown scope throws from GetScope (kAudioUnitErr_InvalidScope); a missing element throws
    // kAudioUnitErr_InvalidElement.
    AUElement* e = GetScope(inScope).GetElement(inElement);
    if (!e)
        throw CAXException("SafeGetElement", kAudioUnitErr_InvalidElement);
    return e;
}

AUInputElement* AUBase::GetInput(AudioUnitElement inElement)
{
    // The cast relies on elements of the input scope being AUInputElement objects.
    return static_cast<AUInputElement*>(SafeGetElement(kAudioUnitScope_Input, inElement));
}

AUOutputElement* AUBase::GetOutput(AudioUnitElement inElement)
{
    return static_cast<AUOutputElement*>(SafeGetElement(kAudioUnitScope_Output, inElement));
}

bool AUBase::HasInput(AudioUnitElement inElement)
{
    // Never throws: a missing element and an inactive one both count as no input.
    auto* in = static_cast<AUInputElement*>(mInputs.GetElement(inElement));
    return in && in->IsActive();
}

OSStatus AUBase::SetBusCount(AudioUnitScope inScope, UInt32 inCount)
{
    // Only input and output bus counts can change, and only while uninitialized, because
    // DoInitialize allocates buffers per element.
    if (inScope != kAudioUnitScope_Input && inScope != kAudioUnitScope_Output)
        return kAudioUnitErr_InvalidScope;
    if (IsInitialized())
        return kAudioUnitErr_Initialized;
    // Makes sure the scopes exist when this is called before PostConstructor.
    CreateElements();
    GetScope(inScope).SetNumberOfElements(inCount);
    return noErr;
}

/* ---- parameters ---------------------------------------------------------------------- */

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&)
{
    // Default describes no parameters: every ID is reported as invalid.
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, CFArrayRef*)
{
    return kAudioUnitErr_InvalidProperty;
}

// The element holding a parameter, or null with the result code.
static AUElement* parameterElement(AUBase& unit, AudioUnitParameterID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, OSStatus& outError)
{
    // The scope error is chosen by value: a scope above Group (for example 4) gives
    // kAudioUnitErr_InvalidScope, while a known scope with no such element gives
    // kAudioUnitErr_InvalidElement.
    AUElement* e = unit.GetElement(inScope, inElement);
    if (!e)
        outError = inScope > kAudioUnitScope_Group ? kAudioUnitErr_InvalidScope
                                                   : kAudioUnitErr_InvalidElement;
    else if (!e->HasParameterID(inID))
        outError = kAudioUnitErr_InvalidParameter;
    else
        return e;
    return nullptr;
}

OSStatus AUBase::GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue& outValue)
{
    // err stays noErr only when parameterElement returns an element, so outValue is written only
    // on success.
    OSStatus err = noErr;
    if (AUElement* e = parameterElement(*this, inID, inScope, inElement, err))
        outValue = e->GetParameter(inID);
    return err;
}

OSStatus AUBase::SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue inValue, UInt32)
{
    OSStatus err = noErr;
    // The trailing buffer-offset argument is ignored; the value is stored on the element
    // immediately.
    if (AUElement* e = parameterElement(*this, inID, inScope, inElement, err))
        e->SetParameter(inID, inValue);
    return err;
}

void AUBase::FillInParameterName(AudioUnitParameterInfo& ioInfo, CFStringRef inName,
                                 bool inShouldRelease)
{
    // The flag tells the reader that cfNameString is set, even when inName is null.
    ioInfo.cfNameString = inName;
    ioInfo.flags |= kAudioUnitParameterFlag_HasCFNameString;
    // With inShouldRelease the string gets an extra retain and the CFNameRelease flag, which
    // leaves the caller holding that reference to release.
    if (inShouldRelease && inName)
    {
        CFRetain(inName);
        ioInfo.flags |= kAudioUnitParameterFlag_CFNameRelease;
    }
    // Starts empty so a null name leaves an empty C string; otherwise the name is copied as UTF-8,
    // bounded by the size of the name array.
    ioInfo.name[0] = '\0';
    if (inName)
        CFStringGetCString(inName, ioInfo.name, sizeof(ioInfo.name), kCFStringEncodingUTF8);
}

/* ---- presets ------------------------------------------------------------------------- */

OSStatus AUBase::GetPresets(CFArrayRef*) const
{
    // Default offers no factory presets.
    return kAudioUnitErr_InvalidProperty;
}
OSStatus AUBase::NewFactoryPresetSet(const AUPreset&)
{
    return kAudioUnitErr_InvalidPropertyValue;
}

namespace
{
// The current preset holds a reference to its name; the new name is retained first in case
// both are the same string.
void ReplacePreset(AUPreset& ioCurrent, const AUPreset& inPreset)
{
    // Retaining before releasing keeps the string alive when the new preset carries the same name
    // object as the current one.
    CFRetain(inPreset.presetName);
    if (ioCurrent.presetName)
        CFRelease(ioCurrent.presetName);
    ioCurrent = inPreset;
}
} // namespace

OSStatus AUBase::NewCustomPresetSet(const AUPreset& inNewCustomPreset)
{
    // A preset without a name is refused, because the current preset must always hold a name
    // reference.
    if (!inNewCustomPreset.presetName)
        return kAudioUnitErr_InvalidPropertyValue;
    ReplacePreset(mCurrentPreset, inNewCustomPreset);
    return noErr;
}

bool AUBase::SetAFactoryPresetAsCurrent(const AUPreset& inPreset)
{
    // Negative preset numbers and missing names are refused here and leave the current preset
    // unchanged.
    if (inPreset.presetNumber < 0 || !inPreset.presetName)
        return false;
    ReplacePreset(mCurrentPreset, inPreset);
    return true;
}

AUPreset AUBase::CopyCurrentPreset() const
{
    // The copy gets its own retain, so the caller owns a reference to the name and must release
    // it.
    AUPreset p = mCurrentPreset;
    if (p.presetName)
        CFRetain(p.presetName);
    return p;
}

/* ---- channels, formats, timing ------------------------------------------------------- */

UInt32 AUBase::SupportedNumChannels(const AUChannelInfo**)
{
    // Zero entries: no channel configurations are advertised by default.
    return 0;
}

bool AUBase::StreamFormatWritable(AudioUnitScope, AudioUnitElement)
{
    // Formats are writable only before initialization, since the buffers are sized when the unit
    // initializes.
    return !IsInitialized();
}

bool AUBase::ValidFormat(AudioUnitScope inScope, AudioUnitElement,
                         const CAStreamBasicDescription& inNewFormat)
{
    // Inputs may carry no channels (units that make sound without audio input).
    const UInt32 minChannels = inScope == kAudioUnitScope_Input ? 0 : 1;
    // Canonical float non-interleaved with 1 to 64 channels (0 allowed on inputs); for example a
    // 2-channel non-interleaved float format passes, while the interleaved form of that layout
    // fails IsAUCanonical.
    return inNewFormat.IsAUCanonical() && inNewFormat.NumberChannels() >= minChannels &&
           inNewFormat.NumberChannels() <= 64;
}

OSStatus AUBase::ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                    const CAStreamBasicDescription& inPrevFormat,
                                    const CAStreamBasicDescription& inNewFormat)
{
    // Global and group scopes have no IO element, so they get kAudioUnitErr_InvalidElement.
    AUIOElement* e = GetIOElement(inScope, inElement);
    if (!e)
        return kAudioUnitErr_InvalidElement;
    e->SetStreamFormat(inNewFormat);
    // Parameter-list listeners are notified only for units that set mParamSRDependency, and only
    // when the rate actually moves, for example from 44100 to 48000.
    if (mParamSRDependency && inPrevFormat.mSampleRate != inNewFormat.mSampleRate)
        PropertyChanged(kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0);
    return noErr;
}

Float64 AUBase::GetLatency()
{
    return 0.0;
}
Float64 AUBase::GetTailTime()
{
    return 0.0;
}
bool AUBase::SupportsTail()
{
    return false;
}

/* ---- rendering ----------------------------------------------------------------------- */

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags,
                          const AudioTimeStamp& inTimeStamp, UInt32 inBusNumber,
                          UInt32 inNumberFrames, AudioBufferList& ioData)
{
    // These checks run before anything is touched: uninitialized units have no buffers, and more
    // than mMaxFramesPerSlice frames would overflow them.
    if (!IsInitialized())
        return kAudioUnitErr_Uninitialized;
    if (inNumberFrames > mMaxFramesPerSlice)
        return kAudioUnitErr_TooManyFramesToProcess;
    auto* out = static_cast<AUOutputElement*>(mOutputs.GetElement(inBusNumber));
    // Only bus 0 renders, even when more output elements exist.
    if (!out || inBusNumber != 0)
        return kAudioUnitErr_InvalidElement;
    // One buffer per channel is required, matching the non-interleaved canonical layout.
    if (ioData.mNumberBuffers != out->NumberChannels())
        return kAudio_ParamError;
    // Bytes one channel needs: 512 frames take 512 * 4 = 2048 bytes.
    const UInt32 bytes = inNumberFrames * sizeof(float);
    UInt32 nullBuffers = 0;
    for (UInt32 c = 0; c < ioData.mNumberBuffers; ++c)
    {
        const AudioBuffer& b = ioData.mBuffers[c];
        if (!b.mData)
            ++nullBuffers;
        else if (b.mDataByteSize < bytes)
            return kAudio_ParamError;
    }
    // The host must give either all buffers or none; a mix such as one null buffer out of two is a
    // parameter error.
    if (nullBuffers != 0 && nullBuffers != ioData.mNumberBuffers)
        return kAudio_ParamError;
    if (nullBuffers)
    {
        // With no host buffers, the element's own buffers are handed back to the host through
        // ioData.
        AudioBufferList& own = out->PrepareBuffer(inNumberFrames);
        for (UInt32 c = 0; c < ioData.mNumberBuffers; ++c)
            ioData.mBuffers[c] = own.mBuffers[c];
    }
    else
    {
        // With host buffers, the element renders straight into the host's memory, so the element's
        // list also gets the exact byte size.
        out->SetBufferList(ioData);
        for (UInt32 c = 0; c < ioData.mNumberBuffers; ++c)
            out->GetBufferList().mBuffers[c].mDataByteSize = bytes;
    }
    // Each buffer's size is set to the rendered amount, which may be smaller than the size the
    // host supplied.
    for (UInt32 c = 0; c < ioData.mNumberBuffers; ++c)
        ioData.mBuffers[c].mDataByteSize = bytes;
    return Render(ioActionFlags, inTimeStamp, inNumberFrames);
}

OSStatus AUBase::Render(AudioUnitRenderActionFlags&, const AudioTimeStamp&, UInt32)
{
    // Subclasses must override this; DoRender returns whatever it reports.
    return kAudio_UnimplementedError;
}

/* ---- host callbacks ------------------------------------------------------------------ */

OSStatus AUBase::CallHostBeatAndTempo(Float64* outCurrentBeat, Float64* outCurrentTempo)
{
    // -1 signals that the host installed no such callback; the output pointers are left untouched.
    if (!mHostCallbackInfo.beatAndTempoProc)
        return -1;
    return mHostCallbackInfo.beatAndTempoProc(mHostCallbackInfo.hostUserData, outCurrentBeat,
                                              outCurrentTempo);
}

OSStatus AUBase::CallHostMusicalTimeLocation(UInt32* outDeltaSampleOffsetToNextBeat,
                                             Float32* outTimeSig_Numerator,
                                             UInt32* outTimeSig_Denominator,
                                             Float64* outCurrentMeasureDownBeat)
{
    // Same -1 result as CallHostBeatAndTempo when the host gave no callback.
    if (!mHostCallbackInfo.musicalTimeLocationProc)
        return -1;
    return mHostCallbackInfo.musicalTimeLocationProc(
        mHostCallbackInfo.hostUserData, outDeltaSampleOffsetToNextBeat, outTimeSig_Numerator,
        outTimeSig_Denominator, outCurrentMeasureDownBeat);
}

OSStatus AUBase::CallHostTransportState(Boolean* outIsPlaying, Boolean* outTransportStateChanged,
                                        Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                                        Float64* outCycleStartBeat, Float64* outCycleEndBeat)
{
    // Same -1 result as CallHostBeatAndTempo when the host gave no callback.
    if (!mHostCallbackInfo.transportStateProc)
        return -1;
    return mHostCallbackInfo.transportStateProc(
        mHostCallbackInfo.hostUserData, outIsPlaying, outTransportStateChanged,
        outCurrentSampleInTimeLine, outIsCycling, outCycleStartBeat, outCycleEndBeat);
}

/* ---- property listeners -------------------------------------------------------------- */

void AUBase::PropertyChanged(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement)
{
    const std::vector<PropertyListener> listeners = mPropertyListeners; // a proc may remove itself
    // Only listeners registered for this exact property ID are called, in the order they were
    // added.
    for (const PropertyListener& l : listeners)
        if (l.id == inID)
            l.proc(l.refCon, mComponentInstance, inID, inScope, inElement);
}

OSStatus AUBase::AddPropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                     void* inRefCon)
{
    // A null proc is refused; any other triple is appended, duplicates included, so the same
    // listener may be called more than once.
    if (!inProc)
        return kAudio_ParamError;
    mPropertyListeners.push_back({inID, inProc, inRefCon});
    return noErr;
}

OSStatus AUBase::RemovePropertyListener(AudioUnitPropertyID inID,
                                        AudioUnitPropertyListenerProc inProc, void* inRefCon)
{
    // Removes every entry matching all three of ID, proc and refCon, and succeeds even when none
    // matched.
    auto& v = mPropertyListeners;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const PropertyListener& l)
                           { return l.id == inID && l.proc == inProc && l.refCon == inRefCon; }),
            v.end());
    return noErr;
}
