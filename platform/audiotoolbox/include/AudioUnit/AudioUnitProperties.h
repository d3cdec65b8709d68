/*
 * Declares the constants and records that Audio Unit property, parameter and host-callback calls
 * exchange. Property identifiers select what a get, set or info call reads or writes. Unit and
 * flag values describe a parameter inside an AudioUnitParameterInfo. The remaining structs are the
 * payloads of particular properties, such as render callbacks, presets, channel pairings, view
 * info and host transport queries. Nothing here has behavior; it is shared data layout for C and
 * C++ callers.
 */
#pragma once
// Audio Unit property identifiers, parameter units and flags, and the records properties carry.
#include <AudioUnit/AUComponent.h>

#ifdef __cplusplus
// The block is wrapped so the header compiles unchanged as C or as C++.
extern "C"
{
#endif

    // Identifiers passed as the property ID of get, set and info calls; the values are not
    // contiguous, so code must not index arrays by them.
    enum
    {
        kAudioUnitProperty_ClassInfo = 0,
        kAudioUnitProperty_MakeConnection = 1,
        kAudioUnitProperty_SampleRate = 2,
        kAudioUnitProperty_ParameterList = 3,
        kAudioUnitProperty_ParameterInfo = 4,
        kAudioUnitProperty_StreamFormat = 8,
        kAudioUnitProperty_ElementCount = 11,
        kAudioUnitProperty_Latency = 12,
        kAudioUnitProperty_SupportedNumChannels = 13,
        kAudioUnitProperty_MaximumFramesPerSlice = 14,
        kAudioUnitProperty_ParameterValueStrings = 16,
        kAudioUnitProperty_TailTime = 20,
        kAudioUnitProperty_BypassEffect = 21,
        kAudioUnitProperty_LastRenderError = 22,
        kAudioUnitProperty_SetRenderCallback = 23,
        kAudioUnitProperty_FactoryPresets = 24,
        kAudioUnitProperty_HostCallbacks = 27,
        kAudioUnitProperty_InPlaceProcessing = 29,
        kAudioUnitProperty_ElementName = 30,
        kAudioUnitProperty_CocoaUI = 31,
        kAudioUnitProperty_PresentPreset = 36
    };
// The bus count and the element count are one property reached by two names.
#define kAudioUnitProperty_BusCount kAudioUnitProperty_ElementCount

    // Tells how a parameter's value is to be read and shown; it is stored in
    // AudioUnitParameterInfo::unit.
    typedef UInt32 AudioUnitParameterUnit;
    enum
    {
        kAudioUnitParameterUnit_Generic = 0,
        kAudioUnitParameterUnit_Indexed = 1,
        kAudioUnitParameterUnit_Boolean = 2,
        kAudioUnitParameterUnit_Percent = 3,
        kAudioUnitParameterUnit_Seconds = 4,
        kAudioUnitParameterUnit_Hertz = 8,
        kAudioUnitParameterUnit_Decibels = 13,
        kAudioUnitParameterUnit_Milliseconds = 24,
        kAudioUnitParameterUnit_CustomUnit = 26
    };

    // Bit mask; several flags combine with bitwise OR in AudioUnitParameterInfo::flags.
    typedef UInt32 AudioUnitParameterOptions;
    enum
    {
        // Each flag is a single distinct bit written as unsigned, so the flag at bit 31 fits
        // without signed overflow.
        kAudioUnitParameterFlag_CFNameRelease = 1u << 4,
        kAudioUnitParameterFlag_OmitFromPresets = 1u << 13,
        kAudioUnitParameterFlag_PlotHistory = 1u << 14,
        kAudioUnitParameterFlag_MeterReadOnly = 1u << 15,
        kAudioUnitParameterFlag_HasClump = 1u << 20,
        kAudioUnitParameterFlag_ValuesHaveStrings = 1u << 21,
        kAudioUnitParameterFlag_DisplayLogarithmic = 1u << 22,
        kAudioUnitParameterFlag_IsHighResolution = 1u << 23,
        kAudioUnitParameterFlag_NonRealTime = 1u << 24,
        kAudioUnitParameterFlag_CanRamp = 1u << 25,
        kAudioUnitParameterFlag_ExpertMode = 1u << 26,
        kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
        kAudioUnitParameterFlag_IsGlobalMeta = 1u << 28,
        kAudioUnitParameterFlag_IsElementMeta = 1u << 29,
        // Readable and writable are separate bits, so a parameter with only one of them set allows
        // only that direction.
        kAudioUnitParameterFlag_IsReadable = 1u << 30,
        kAudioUnitParameterFlag_IsWritable = 1u << 31
    };

    // Filled in by a unit to describe one parameter when the host asks for parameter info.
    typedef struct AudioUnitParameterInfo
    {
        // The name is a fixed inline buffer of 52 chars, so the struct carries it by value rather
        // than by reference.
        char name[52];
        CFStringRef unitName;
        UInt32 clumpID;
        // Read together with the HasCFNameString and CFNameRelease bits in flags.
        CFStringRef cfNameString;
        AudioUnitParameterUnit unit;
        // The bounds and the default are expressed in the unit given by the unit field.
        AudioUnitParameterValue minValue;
        AudioUnitParameterValue maxValue;
        AudioUnitParameterValue defaultValue;
        // A combination of the AudioUnitParameterOptions bits declared above.
        AudioUnitParameterOptions flags;
    } AudioUnitParameterInfo;

    // One supported pairing of input and output channel counts; a property can carry an array of
    // these.
    typedef struct AUChannelInfo
    {
        SInt16 inChannels;
        SInt16 outChannels;
    } AUChannelInfo;

    // presetName is a CF reference, so copying the struct copies only the reference and not the
    // string.
    typedef struct AUPreset
    {
        SInt32 presetNumber;
        CFStringRef presetName;
    } AUPreset;

    typedef struct AudioUnitCocoaViewInfo
    {
        CFURLRef mCocoaAUViewBundleLocation;
        // Declared with a single class-name entry.
        CFStringRef mCocoaAUViewClass[1];
    } AudioUnitCocoaViewInfo;

    // inputProc is called to pull audio and receives inputProcRefCon back unchanged.
    typedef struct AURenderCallbackStruct
    {
        AURenderCallback inputProc;
        void* inputProcRefCon;
    } AURenderCallbackStruct;

    // Each host callback takes the host's user data first and writes its results through the out
    // pointers that it is given.
    typedef OSStatus (*HostCallback_GetBeatAndTempo)(void* inHostUserData, Float64* outCurrentBeat,
                                                     Float64* outCurrentTempo);
    typedef OSStatus (*HostCallback_GetMusicalTimeLocation)(void* inHostUserData,
                                                            UInt32* outDeltaSampleOffsetToNextBeat,
                                                            Float32* outTimeSig_Numerator,
                                                            UInt32* outTimeSig_Denominator,
                                                            Float64* outCurrentMeasureDownBeat);
    typedef OSStatus (*HostCallback_GetTransportState)(void* inHostUserData, Boolean* outIsPlaying,
                                                       Boolean* outTransportStateChanged,
                                                       Float64* outCurrentSampleInTimeLine,
                                                       Boolean* outIsCycling,
                                                       Float64* outCycleStartBeat,
                                                       Float64* outCycleEndBeat);
    // Same as the transport-state callback, with an extra recording flag placed after the playing
    // flag.
    typedef OSStatus (*HostCallback_GetTransportState2)(
        void* inHostUserData, Boolean* outIsPlaying, Boolean* outIsRecording,
        Boolean* outTransportStateChanged, Float64* outCurrentSampleInTimeLine,
        Boolean* outIsCycling, Float64* outCycleStartBeat, Float64* outCycleEndBeat);

    typedef struct HostCallbackInfo
    {
        // Passed back as the first argument of whichever of the procs below is called.
        void* hostUserData;
        HostCallback_GetBeatAndTempo beatAndTempoProc;
        HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
        HostCallback_GetTransportState transportStateProc;
        HostCallback_GetTransportState2 transportStateProc2;
    } HostCallbackInfo;

#ifdef __cplusplus
}
#endif
