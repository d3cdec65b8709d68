#pragma once
// The Audio Unit base class: scopes and elements, the standard properties, parameters, presets,
// the saved state, rendering glue and the host's musical-time callbacks. Components derive from
// AUEffectBase or AUMIDIEffectBase and override the virtual operations they answer.
//
// Saved state (property 0, class info) is a dictionary:
//   "version"      number 0
//   "type", "subtype", "manufacturer"   numbers: the component's description
//   "data"         data: for every element with parameters, big-endian UInt32 scope, element
//                  and count, then count pairs of UInt32 parameter ID and Float32 bits
//   "name"         string: the current preset's name
// Restoring checks the version and the description (-10851 otherwise), takes the values of the
// parameters that exist and skips the rest, and makes the name the current (custom) preset.
#include <AudioUnit/AudioUnit.h>

#include <atomic>
#include <vector>

#include "AUScopeElement.h"
#include "CAStreamBasicDescription.h"
#include "ComponentBase.h"
#include "nonblocking.h"

class AUBase : public ComponentBase
{
public:
    static constexpr UInt32 kDefaultMaxFramesPerSlice = 1156;

    AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements,
           UInt32 numGroupElements = 0);
    ~AUBase() override;

    void PostConstructor() override;
    // Makes the scopes and their elements (once).
    void CreateElements();

    // ---- life cycle ----
    virtual OSStatus Initialize();
    virtual void Cleanup();
    virtual OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement);
    OSStatus DoInitialize();
    void DoCleanup();
    bool IsInitialized() const TVX_NONBLOCKING
    {
        return mInitialized.load(std::memory_order_acquire);
    }

    // ---- properties: the base answers the standard ones and asks these for the rest ----
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, UInt32& outDataSize,
                                     Boolean& outWritable);
    virtual OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, void* outData);
    virtual OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, const void* inData, UInt32 inDataSize);
    virtual OSStatus RemovePropertyValue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement);
    OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, UInt32& outDataSize,
                                     Boolean& outWritable);
    OSStatus DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, void* outData);
    OSStatus DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, const void* inData, UInt32 inDataSize);
    // What a host's AudioUnitGetProperty and AudioUnitSetProperty reach: size checks, a size
    // query with null data, a short caller buffer filled through a temporary one; setting null
    // data of size 0 removes the property's value.
    OSStatus GetPropertyGlue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, void* outData, UInt32* ioDataSize);
    OSStatus SetPropertyGlue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, const void* inData, UInt32 inDataSize);
    void PropertyChanged(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement);
    OSStatus AddPropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                 void* inRefCon);
    OSStatus RemovePropertyListener(AudioUnitPropertyID inID, AudioUnitPropertyListenerProc inProc,
                                    void* inRefCon);

    // ---- parameters ----
    virtual OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                      AudioUnitParameterInfo& outParameterInfo);
    virtual OSStatus GetParameterValueStrings(AudioUnitScope inScope,
                                              AudioUnitParameterID inParameterID,
                                              CFArrayRef* outStrings);
    virtual OSStatus GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                  AudioUnitElement inElement, AudioUnitParameterValue& outValue);
    // Stores the value into the element; nobody is notified. -10877 for a missing element, -10878
    // for an unknown parameter.
    virtual OSStatus SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                  AudioUnitElement inElement, AudioUnitParameterValue inValue,
                                  UInt32 inBufferOffsetInFrames);
    // Sets the name and the name-present flag; with shouldRelease the info holds its own
    // reference for the host to release (and the release flag is set).
    static void FillInParameterName(AudioUnitParameterInfo& ioInfo, CFStringRef inName,
                                    bool inShouldRelease);
    void SetParamHasSampleRateDependency(bool inFlag) { mParamSRDependency = inFlag; }
    bool HasParamSampleRateDependency() const { return mParamSRDependency; }

    // ---- presets and state ----
    virtual OSStatus GetPresets(CFArrayRef* outData) const;
    virtual OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset);
    virtual OSStatus NewCustomPresetSet(const AUPreset& inNewCustomPreset);
    // A preset with a number of 0 or more and a name becomes current; false otherwise.
    bool SetAFactoryPresetAsCurrent(const AUPreset& inPreset);
    // The current preset, its name retained for the caller.
    AUPreset CopyCurrentPreset() const;
    virtual OSStatus SaveState(CFPropertyListRef* outData);
    virtual OSStatus RestoreState(CFPropertyListRef inData);

    // ---- channels, formats, timing ----
    // The supported (input, output) channel pairs; -1 means any count. 0 rows: no table.
    virtual UInt32 SupportedNumChannels(const AUChannelInfo** outInfo);
    virtual bool StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element);
    virtual bool ValidFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                             const CAStreamBasicDescription& inNewFormat);
    virtual OSStatus ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                        const CAStreamBasicDescription& inPrevFormat,
                                        const CAStreamBasicDescription& inNewFormat);
    virtual Float64 GetLatency();
    virtual Float64 GetTailTime();
    virtual bool SupportsTail();
    UInt32 GetMaxFramesPerSlice() const TVX_NONBLOCKING { return mMaxFramesPerSlice; }

    // ---- scopes and elements ----
    AUScope& GetScope(AudioUnitScope inScope); // throws -10866 for an unknown scope
    AUElement* Globals() TVX_NONBLOCKING { return mGlobal.GetElement(0); }
    // Null for a missing scope or element.
    AUElement* GetElement(AudioUnitScope inScope, AudioUnitElement inElement) TVX_NONBLOCKING;
    AUIOElement* GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement) TVX_NONBLOCKING;
    // Throw -10866 for a bad scope and -10877 for a missing element.
    AUElement* SafeGetElement(AudioUnitScope inScope, AudioUnitElement inElement);
    AUInputElement* GetInput(AudioUnitElement inElement);
    AUOutputElement* GetOutput(AudioUnitElement inElement);
    // The input element exists and has a render callback; never throws.
    bool HasInput(AudioUnitElement inElement) TVX_NONBLOCKING;
    // Input or output scope: sets the bus count; -10866 for other scopes, -10849 while
    // initialized.
    OSStatus SetBusCount(AudioUnitScope inScope, UInt32 inCount);

    // ---- rendering ----
    // What AudioUnitRender reaches: -10867 before Initialize, -10874 for more frames than the
    // maximum per slice, -10877 for another bus than 0, -50 for a buffer list that does not match
    // the output (count, or a buffer too small); null buffer pointers get the unit's own buffers.
    OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                      UInt32 inBusNumber, UInt32 inNumberFrames,
                      AudioBufferList& ioData) TVX_NONBLOCKING;
    virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags,
                            const AudioTimeStamp& inTimeStamp,
                            UInt32 inNumberFrames) TVX_NONBLOCKING;

    // ---- the host's musical-time callbacks: the callback's result, or -1 without one ----
    OSStatus CallHostBeatAndTempo(Float64* outCurrentBeat,
                                  Float64* outCurrentTempo) TVX_NONBLOCKING;
    OSStatus CallHostMusicalTimeLocation(UInt32* outDeltaSampleOffsetToNextBeat,
                                         Float32* outTimeSig_Numerator,
                                         UInt32* outTimeSig_Denominator,
                                         Float64* outCurrentMeasureDownBeat) TVX_NONBLOCKING;
    OSStatus CallHostTransportState(Boolean* outIsPlaying, Boolean* outTransportStateChanged,
                                    Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                                    Float64* outCycleStartBeat,
                                    Float64* outCycleEndBeat) TVX_NONBLOCKING;

    // The component entry's selectors (everything but open).
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUBase* This);

private:
    struct PropertyListener
    {
        AudioUnitPropertyID id;
        AudioUnitPropertyListenerProc proc;
        void* refCon;
    };

    UInt32 mNumInputElements, mNumOutputElements, mNumGroupElements;
    bool mElementsCreated = false;
    AUScope mGlobal, mInputs, mOutputs, mGroups;
    std::atomic<bool> mInitialized{false};
    UInt32 mMaxFramesPerSlice = kDefaultMaxFramesPerSlice;
    bool mParamSRDependency = false;
    AUPreset mCurrentPreset{-1, nullptr};
    HostCallbackInfo mHostCallbackInfo{};
    std::vector<PropertyListener> mPropertyListeners;
};

// The factory route's method lookup for the Audio Unit selectors.
class AUBaseLookup
{
public:
    static AudioComponentMethod Lookup(SInt16 selector);
};
