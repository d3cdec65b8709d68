#pragma once
// Parameter and event listeners: a change set through AUParameterSet, or announced through
// AUEventListenerNotify, reaches every listener registered for it, on the run loop the listener
// was created for (when that loop runs in the listener's mode), coalesced: within the
// listener's interval one callback per parameter with the last value; gestures in order.
#include <AudioUnit/AudioUnit.h>
#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef UInt32 AudioUnitEventType;
    enum
    {
        kAudioUnitEvent_ParameterValueChange = 0,
        kAudioUnitEvent_BeginParameterChangeGesture = 1,
        kAudioUnitEvent_EndParameterChangeGesture = 2,
        kAudioUnitEvent_PropertyChange = 3
    };

    enum
    {
        kAUParameterListener_AnyParameter = 0xFFFFFFFF
    };

    typedef struct AudioUnitParameter
    {
        AudioUnit mAudioUnit;
        AudioUnitParameterID mParameterID;
        AudioUnitScope mScope;
        AudioUnitElement mElement;
    } AudioUnitParameter;

    typedef struct AudioUnitProperty
    {
        AudioUnit mAudioUnit;
        AudioUnitPropertyID mPropertyID;
        AudioUnitScope mScope;
        AudioUnitElement mElement;
    } AudioUnitProperty;

    typedef struct AudioUnitEvent
    {
        AudioUnitEventType mEventType;
        union
        {
            AudioUnitParameter mParameter;
            AudioUnitProperty mProperty;
        } mArgument;
    } AudioUnitEvent;

    typedef struct AUListenerBase* AUEventListenerRef;
    typedef AUEventListenerRef AUParameterListenerRef;

    typedef void (*AUEventListenerProc)(void* inCallbackRefCon, void* inObject,
                                        const AudioUnitEvent* inEvent, UInt64 inEventHostTime,
                                        AudioUnitParameterValue inParameterValue);

    // runLoop null: the caller's; mode null: the default mode. An interval of 0 calls back at once
    // on the thread that sets or announces the change. Granularity and interval are seconds of
    // the run loop's clock; the wider of the two is the coalescing window.
    AT_EXPORT OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon,
                                             CFRunLoopRef inRunLoop, CFStringRef inRunLoopMode,
                                             Float32 inNotificationInterval,
                                             Float32 inValueChangeGranularity,
                                             AUEventListenerRef* outListener);
    // Registers (object, event) with the listener. A parameter ID of
    // kAUParameterListener_AnyParameter hears every parameter of that unit, scope and element.
    AT_EXPORT OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject,
                                                   const AudioUnitEvent* inEvent);
    AT_EXPORT OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject,
                                                      const AudioUnitEvent* inEvent);
    // Announces an event. Registrations of the sending listener are skipped when their object
    // equals the sending object, or for every object when the sending object is null.
    AT_EXPORT OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener,
                                             void* inSendingObject, const AudioUnitEvent* inEvent);
    // Sets the value on the unit, then announces the change (same exclusion rule).
    AT_EXPORT OSStatus AUParameterSet(AUParameterListenerRef inSendingListener,
                                      void* inSendingObject, const AudioUnitParameter* inParameter,
                                      AudioUnitParameterValue inValue,
                                      UInt32 inBufferOffsetInFrames);
    // Announces a value already stored; listeners receive the unit's current value. The parameter
    // ID kAUParameterListener_AnyParameter announces every parameter of the unit.
    AT_EXPORT OSStatus AUParameterListenerNotify(AUParameterListenerRef inSendingListener,
                                                 void* inSendingObject,
                                                 const AudioUnitParameter* inParameter);
    // Removes the listener and drops its pending deliveries: no callback after this returns
    // (unless called from inside one of its own callbacks, which then finishes).
    AT_EXPORT OSStatus AUListenerDispose(AUEventListenerRef inListener);

#ifdef __cplusplus
}
#endif
