#pragma once
// Audio components and Audio Unit instances: finding a component, opening an instance through
// its factory or its component entry, and the calls every Audio Unit answers. One shared
// library serves the host and the editor inside a deliverable, so both see the same instances.
#include <CoreAudio/CoreAudioTypes.h>
#include <CoreFoundation/CoreFoundation.h>

#if defined(__GNUC__)
#define AT_EXPORT extern __attribute__((visibility("default")))
#else
#define AT_EXPORT extern
#endif

#ifdef __cplusplus
extern "C"
{
#endif

    typedef SInt32 ComponentResult;
    typedef SInt16 OSErr;

    typedef struct OpaqueAudioComponent* AudioComponent;
    typedef struct ComponentInstanceRecord* AudioComponentInstance;
    typedef AudioComponentInstance AudioUnit;
    typedef AudioComponentInstance ComponentInstance;
    typedef AudioComponentInstance MusicDeviceComponent;

    typedef UInt32 AudioUnitPropertyID;
    typedef UInt32 AudioUnitScope;
    typedef UInt32 AudioUnitElement;
    typedef UInt32 AudioUnitParameterID;
    typedef Float32 AudioUnitParameterValue;
    typedef UInt32 AudioUnitRenderActionFlags;

    typedef struct AudioComponentDescription
    {
        OSType componentType;
        OSType componentSubType;
        OSType componentManufacturer;
        UInt32 componentFlags;
        UInt32 componentFlagsMask;
    } AudioComponentDescription;

    enum
    {
        kAudioUnitType_Effect = 0x61756678,     /* 'aufx' */
        kAudioUnitType_MusicEffect = 0x61756D66 /* 'aumf' */
    };

    enum
    {
        kAudioUnitScope_Global = 0,
        kAudioUnitScope_Input = 1,
        kAudioUnitScope_Output = 2,
        kAudioUnitScope_Group = 3,
        kAudioUnitScope_Part = 4,
        kAudioUnitScope_Note = 5,
        kAudioUnitScope_Layer = 6,
        kAudioUnitScope_LayerItem = 7
    };

    enum
    {
        kAudio_UnimplementedError = -4,
        kAudio_FileNotFoundError = -43,
        kAudio_ParamError = -50,
        kAudio_MemFullError = -108,
        kAudioUnitErr_InvalidProperty = -10879,
        kAudioUnitErr_InvalidParameter = -10878,
        kAudioUnitErr_InvalidElement = -10877,
        kAudioUnitErr_NoConnection = -10876,
        kAudioUnitErr_FailedInitialization = -10875,
        kAudioUnitErr_TooManyFramesToProcess = -10874,
        kAudioUnitErr_InvalidFile = -10871,
        kAudioUnitErr_FormatNotSupported = -10868,
        kAudioUnitErr_Uninitialized = -10867,
        kAudioUnitErr_InvalidScope = -10866,
        kAudioUnitErr_PropertyNotWritable = -10865,
        kAudioUnitErr_CannotDoInCurrentContext = -10863,
        kAudioUnitErr_InvalidPropertyValue = -10851,
        kAudioUnitErr_PropertyNotInUse = -10850,
        kAudioUnitErr_Initialized = -10849,
        kAudioComponentErr_InstanceInvalidated = -66749
    };
#define badComponentSelector ((OSStatus)0x80008002)

    enum
    {
        kAudioUnitRenderAction_PreRender = 1u << 2,
        kAudioUnitRenderAction_PostRender = 1u << 3,
        kAudioUnitRenderAction_OutputIsSilence = 1u << 4,
        kAudioOfflineUnitRenderAction_Preflight = 1u << 5,
        kAudioOfflineUnitRenderAction_Render = 1u << 6,
        kAudioOfflineUnitRenderAction_Complete = 1u << 7,
        kAudioUnitRenderAction_PostRenderError = 1u << 8,
        kAudioUnitRenderAction_DoNotCheckRenderArgs = 1u << 9
    };

    // Selectors of the component entry (Component Manager) and of the factory's lookup.
    enum
    {
        kComponentOpenSelect = -1,
        kComponentCloseSelect = -2,
        kComponentCanDoSelect = -3,
        kComponentVersionSelect = -4,
        kAudioUnitInitializeSelect = 0x0001,
        kAudioUnitUninitializeSelect = 0x0002,
        kAudioUnitGetPropertyInfoSelect = 0x0003,
        kAudioUnitGetPropertySelect = 0x0004,
        kAudioUnitSetPropertySelect = 0x0005,
        kAudioUnitGetParameterSelect = 0x0006,
        kAudioUnitSetParameterSelect = 0x0007,
        kAudioUnitResetSelect = 0x0009,
        kAudioUnitAddPropertyListenerSelect = 0x000A,
        kAudioUnitRemovePropertyListenerSelect = 0x000B,
        kAudioUnitRenderSelect = 0x000E,
        kAudioUnitAddRenderNotifySelect = 0x000F,
        kAudioUnitRemoveRenderNotifySelect = 0x0010,
        kAudioUnitScheduleParametersSelect = 0x0011,
        kAudioUnitRemovePropertyListenerWithUserDataSelect = 0x0012,
        kMusicDeviceMIDIEventSelect = 0x0101,
        kMusicDeviceSysExSelect = 0x0102
    };

    typedef OSStatus (*AURenderCallback)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                         const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber,
                                         UInt32 inNumberFrames, AudioBufferList* ioData);
    typedef void (*AudioUnitPropertyListenerProc)(void* inRefCon, AudioUnit inUnit,
                                                  AudioUnitPropertyID inID, AudioUnitScope inScope,
                                                  AudioUnitElement inElement);

    /* ---- the component entry route ---------------------------------------------------------- */

    // Arguments of one call through a component entry. params[0] is the instance, params[i + 1]
    // argument i in the order of the matching AudioUnit... call. Pointers and integers are stored
    // as they are; a Float32 argument is stored as its 32 bits (use the helpers below).
    typedef struct ComponentParameters
    {
        UInt8 flags;
        UInt8 paramSize;
        SInt16 what;
        UInt32 padding;
        long params[8];
    } ComponentParameters;

    static inline long TvxFloatToComponentParam(Float32 v)
    {
        union
        {
            Float32 f;
            UInt32 u;
        } c;
        c.f = v;
        return (long)c.u;
    }
    static inline Float32 TvxComponentParamToFloat(long p)
    {
        union
        {
            Float32 f;
            UInt32 u;
        } c;
        c.u = (UInt32)p;
        return c.f;
    }

    // The exported component entry of a deliverable: (parameters, instance storage).
    typedef OSStatus (*ComponentRoutine)(ComponentParameters* params, void* storage);

    // Instance storage of an entry-route instance: the entry sets it when it opens the instance
    // and receives it back with every later call.
    AT_EXPORT void SetComponentInstanceStorage(ComponentInstance inst, Handle storage);
    AT_EXPORT Handle GetComponentInstanceStorage(ComponentInstance inst);

    /* ---- the factory route ------------------------------------------------------------------ */

    typedef OSStatus (*AudioComponentMethod)(void* self, ...);
    typedef struct AudioComponentPlugInInterface
    {
        OSStatus (*Open)(void* self, AudioComponentInstance mInstance);
        OSStatus (*Close)(void* self);
        AudioComponentMethod (*Lookup)(SInt16 selector);
        void* reserved;
    } AudioComponentPlugInInterface;
    typedef AudioComponentPlugInInterface* (*AudioComponentFactoryFunction)(
        const AudioComponentDescription* inDesc);

    /* ---- components (host side) ------------------------------------------------------------- */

    // Registers a component of a loaded deliverable under a description of the host's choice.
    // Either route may be null, not both. The name is retained. Null when refused.
    AT_EXPORT AudioComponent TvxAudioComponentRegister(const AudioComponentDescription* desc,
                                                       CFStringRef name, UInt32 version,
                                                       AudioComponentFactoryFunction factory,
                                                       ComponentRoutine entry);
    // Removes a component that has no open instance; -50 otherwise.
    AT_EXPORT OSStatus TvxAudioComponentUnregister(AudioComponent comp);

    // Zero fields of desc are wildcards; after null starts at the first component.
    AT_EXPORT AudioComponent AudioComponentFindNext(AudioComponent after,
                                                    const AudioComponentDescription* desc);
    AT_EXPORT OSStatus AudioComponentGetDescription(AudioComponent comp,
                                                    AudioComponentDescription* outDesc);
    AT_EXPORT OSStatus AudioComponentCopyName(AudioComponent comp, CFStringRef* outName);
    AT_EXPORT OSStatus AudioComponentGetVersion(AudioComponent comp, UInt32* outVersion);
    AT_EXPORT AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance inst);

    enum
    {
        kTvxRouteFactory = 0,
        kTvxRouteEntry = 1
    };
    // Opens an instance through the factory when the component has one, else through its entry.
    AT_EXPORT OSStatus AudioComponentInstanceNew(AudioComponent comp, AudioComponentInstance* out);
    // Opens an instance through the named route (-50 when the component lacks it).
    AT_EXPORT OSStatus TvxAudioComponentInstanceNewWithRoute(AudioComponent comp, int route,
                                                             AudioComponentInstance* out);
    AT_EXPORT OSStatus AudioComponentInstanceDispose(AudioComponentInstance inst);

    /* ---- Audio Unit calls -------------------------------------------------------------------- */
    // An instance handle that is not open answers -50.

    AT_EXPORT OSStatus AudioUnitInitialize(AudioUnit unit);
    AT_EXPORT OSStatus AudioUnitUninitialize(AudioUnit unit);
    AT_EXPORT OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id,
                                                AudioUnitScope scope, AudioUnitElement element,
                                                UInt32* outDataSize, Boolean* outWritable);
    AT_EXPORT OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id,
                                            AudioUnitScope scope, AudioUnitElement element,
                                            void* outData, UInt32* ioDataSize);
    AT_EXPORT OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id,
                                            AudioUnitScope scope, AudioUnitElement element,
                                            const void* inData, UInt32 inDataSize);
    AT_EXPORT OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                                    AudioUnitPropertyListenerProc proc,
                                                    void* userData);
    AT_EXPORT OSStatus AudioUnitRemovePropertyListenerWithUserData(
        AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData);
    // Store and read a value; nobody is notified (AUParameterSet notifies).
    AT_EXPORT OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id,
                                             AudioUnitScope scope, AudioUnitElement element,
                                             AudioUnitParameterValue* outValue);
    AT_EXPORT OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id,
                                             AudioUnitScope scope, AudioUnitElement element,
                                             AudioUnitParameterValue value, UInt32 bufferOffset);
    // Real-time safe: no lock and no allocation on the way to the unit.
    AT_EXPORT OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags,
                                       const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                                       UInt32 inNumberFrames, AudioBufferList* ioData);
    AT_EXPORT OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope,
                                      AudioUnitElement element);

#ifdef __cplusplus
}
#endif
