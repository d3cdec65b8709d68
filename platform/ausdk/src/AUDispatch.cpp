// The two ways a host's call reaches an Audio Unit: the factory route's method lookup (self is
// the plug-in instance block) and the component entry's selectors (arguments in
// ComponentParameters). Both end in the same AUBase operations; exceptions become result codes.
#include "AUMIDIEffectBase.h"

namespace
{

// Gives null for a null self, and for a block whose mObject has not been set yet, that is, before
// the object is constructed.
AUBase* unitOf(void* self) TVX_NONBLOCKING
{
    auto* acpi = AudioComponentPlugInInstance::FromSelf(self);
    return self && acpi->mObject ? static_cast<AUBase*>(acpi->mObject) : nullptr;
}

// A missing unit returns kAudio_ParamError directly; otherwise anything f throws becomes a result
// code through ComponentCatch.
template <class F>
OSStatus onUnit(void* self, F&& f)
{
    AUBase* unit = unitOf(self);
    if (!unit)
        return kAudio_ParamError;
    return ComponentCatch([&]() -> OSStatus { return f(unit); });
}

OSStatus CallInitialize(AUBase* u)
{
    return u->DoInitialize();
}
OSStatus CallUninitialize(AUBase* u)
{
    // Cleanup cannot fail, so uninitialize always reports success.
    u->DoCleanup();
    return noErr;
}
OSStatus CallGetPropertyInfo(AUBase* u, AudioUnitPropertyID id, AudioUnitScope scope,
                             AudioUnitElement el, UInt32* outSize, Boolean* outWritable)
{
    // Locals keep the host's pointers untouched on failure; on success each is written only if the
    // host passed it, so either may be null.
    UInt32 size = 0;
    Boolean writable = false;
    OSStatus err = u->DispatchGetPropertyInfo(id, scope, el, size, writable);
    if (err == noErr)
    {
        if (outSize)
            *outSize = size;
        if (outWritable)
            *outWritable = writable;
    }
    return err;
}
OSStatus CallGetParameter(AUBase* u, AudioUnitParameterID id, AudioUnitScope scope,
                          AudioUnitElement el, AudioUnitParameterValue* outValue)
{
    // A null output pointer is refused before the unit is asked.
    if (!outValue)
        return kAudio_ParamError;
    return u->GetParameter(id, scope, el, *outValue);
}
OSStatus CallRender(AUBase* u, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* ts,
                    UInt32 bus, UInt32 frames, AudioBufferList* ioData) TVX_NONBLOCKING
{
    if (!ts || !ioData)
        return kAudio_ParamError;
    // A null flags pointer is replaced by a local zero, so DoRender always has a reference;
    // whatever it writes there is then discarded.
    AudioUnitRenderActionFlags none = 0;
    return u->DoRender(flags ? *flags : none, *ts, bus, frames, *ioData);
}

/* ---- factory-route methods ----------------------------------------------------------- */

OSStatus AUMethodInitialize(void* self)
{
    return onUnit(self, CallInitialize);
}
OSStatus AUMethodUninitialize(void* self)
{
    return onUnit(self, CallUninitialize);
}
OSStatus AUMethodGetPropertyInfo(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                                 AudioUnitElement el, UInt32* outSize, Boolean* outWritable)
{
    return onUnit(self, [&](AUBase* u)
                  { return CallGetPropertyInfo(u, id, scope, el, outSize, outWritable); });
}
OSStatus AUMethodGetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                             AudioUnitElement el, void* outData, UInt32* ioSize)
{
    return onUnit(self,
                  [&](AUBase* u) { return u->GetPropertyGlue(id, scope, el, outData, ioSize); });
}
OSStatus AUMethodSetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                             AudioUnitElement el, const void* inData, UInt32 inSize)
{
    return onUnit(self,
                  [&](AUBase* u) { return u->SetPropertyGlue(id, scope, el, inData, inSize); });
}
OSStatus AUMethodAddPropertyListener(void* self, AudioUnitPropertyID id,
                                     AudioUnitPropertyListenerProc proc, void* refCon)
{
    return onUnit(self, [&](AUBase* u) { return u->AddPropertyListener(id, proc, refCon); });
}
OSStatus AUMethodRemovePropertyListener(void* self, AudioUnitPropertyID id,
                                        AudioUnitPropertyListenerProc proc, void* refCon)
{
    return onUnit(self, [&](AUBase* u) { return u->RemovePropertyListener(id, proc, refCon); });
}
OSStatus AUMethodGetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                              AudioUnitElement el, AudioUnitParameterValue* outValue)
{
    return onUnit(self, [&](AUBase* u) { return CallGetParameter(u, id, scope, el, outValue); });
}
OSStatus AUMethodSetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                              AudioUnitElement el, AudioUnitParameterValue value, UInt32 offset)
{
    return onUnit(self, [&](AUBase* u) { return u->SetParameter(id, scope, el, value, offset); });
}
OSStatus AUMethodRender(void* self, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* ts,
                        UInt32 bus, UInt32 frames, AudioBufferList* ioData) TVX_NONBLOCKING
{
    // Calls the unit directly instead of going through onUnit, so no ComponentCatch wrapper
    // surrounds this render call.
    AUBase* u = unitOf(self);
    if (!u)
        return kAudio_ParamError;
    return CallRender(u, flags, ts, bus, frames, ioData);
}
OSStatus AUMethodReset(void* self, AudioUnitScope scope, AudioUnitElement el)
{
    return onUnit(self, [&](AUBase* u) { return u->Reset(scope, el); });
}

AUMIDIEffectBase* midiUnitOf(void* self) TVX_NONBLOCKING
{
    // The cast holds because these MIDI methods are returned only by AUMIDILookup, which is meant
    // for MIDI-capable units.
    return static_cast<AUMIDIEffectBase*>(unitOf(self));
}
OSStatus MIDIMethodMIDIEvent(void* self, UInt32 status, UInt32 d1, UInt32 d2,
                             UInt32 offset) TVX_NONBLOCKING
{
    AUMIDIEffectBase* u = midiUnitOf(self);
    // A missing unit gives kAudio_ParamError, as on the other routes.
    return u ? u->MIDIEvent(status, d1, d2, offset) : kAudio_ParamError;
}
OSStatus MIDIMethodSysEx(void* self, const UInt8* data, UInt32 length) TVX_NONBLOCKING
{
    AUMIDIEffectBase* u = midiUnitOf(self);
    return u ? u->SysEx(data, length) : kAudio_ParamError;
}

template <class T>
T arg(const ComponentParameters* p, int i)
{
    // Arguments start at params[1], so arg<UInt32>(p, 0) reads params[1]; pointer types are
    // reinterpreted, and all other types are converted by value.
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<T>(p->params[i + 1]);
    else
        return static_cast<T>(p->params[i + 1]);
}

} // namespace

AudioComponentMethod AUBaseLookup::Lookup(SInt16 selector)
{
    // Maps each supported selector to its factory-route method; any other selector gets null.
    switch (selector)
    {
    case kAudioUnitInitializeSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodInitialize);
    case kAudioUnitUninitializeSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodUninitialize);
    case kAudioUnitGetPropertyInfoSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodGetPropertyInfo);
    case kAudioUnitGetPropertySelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodGetProperty);
    case kAudioUnitSetPropertySelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodSetProperty);
    case kAudioUnitAddPropertyListenerSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodAddPropertyListener);
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodRemovePropertyListener);
    case kAudioUnitGetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodGetParameter);
    case kAudioUnitSetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodSetParameter);
    case kAudioUnitRenderSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodRender);
    case kAudioUnitResetSelect:
        return reinterpret_cast<AudioComponentMethod>(AUMethodReset);
    default:
        return nullptr;
    }
}

AudioComponentMethod AUMIDILookup::Lookup(SInt16 selector)
{
    // Adds the two MIDI selectors and defers every other selector to the base lookup.
    switch (selector)
    {
    case kMusicDeviceMIDIEventSelect:
        return reinterpret_cast<AudioComponentMethod>(MIDIMethodMIDIEvent);
    case kMusicDeviceSysExSelect:
        return reinterpret_cast<AudioComponentMethod>(MIDIMethodSysEx);
    default:
        return AUBaseLookup::Lookup(selector);
    }
}

OSStatus AUBase::ComponentEntryDispatch(ComponentParameters* p, AUBase* This)
{
    // No ComponentCatch here; on this route the caller, ComponentEntryPoint::Dispatch, turns
    // exceptions into result codes.
    if (!p || !This)
        return kAudio_ParamError;
    switch (p->what)
    {
    case kComponentCloseSelect:
        // PreDestructor runs while the object is still whole; after delete, This must not be used.
        This->PreDestructor();
        delete This;
        return noErr;
    case kComponentVersionSelect:
        return This->Version();
    case kComponentCanDoSelect:
    {
        // Selectors from kComponentVersionSelect up to kComponentOpenSelect answer 1; any other
        // selector answers 1 or 0 by whether AUMIDILookup::Lookup maps it.
        const auto selector = arg<SInt16>(p, 0);
        return selector <= kComponentOpenSelect && selector >= kComponentVersionSelect
                   ? 1
                   : AUMIDILookup::Lookup(selector) != nullptr;
    }
    case kAudioUnitInitializeSelect:
        return CallInitialize(This);
    case kAudioUnitUninitializeSelect:
        return CallUninitialize(This);
    case kAudioUnitGetPropertyInfoSelect:
        // Argument order is property ID, scope, element, size pointer, writable pointer, matching
        // the factory-route signature.
        return CallGetPropertyInfo(This, arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                                   arg<UInt32*>(p, 3), arg<Boolean*>(p, 4));
    case kAudioUnitGetPropertySelect:
        return This->GetPropertyGlue(arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                                     arg<void*>(p, 3), arg<UInt32*>(p, 4));
    case kAudioUnitSetPropertySelect:
        return This->SetPropertyGlue(arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                                     arg<const void*>(p, 3), arg<UInt32>(p, 4));
    case kAudioUnitAddPropertyListenerSelect:
        return This->AddPropertyListener(
            arg<UInt32>(p, 0), arg<AudioUnitPropertyListenerProc>(p, 1), arg<void*>(p, 2));
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
        return This->RemovePropertyListener(
            arg<UInt32>(p, 0), arg<AudioUnitPropertyListenerProc>(p, 1), arg<void*>(p, 2));
    case kAudioUnitGetParameterSelect:
        return CallGetParameter(This, arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                                arg<AudioUnitParameterValue*>(p, 3));
    case kAudioUnitSetParameterSelect:
        // The value comes from params[4] through TvxComponentParamToFloat, and the buffer offset
        // from params[5].
        return This->SetParameter(arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                                  TvxComponentParamToFloat(p->params[4]), arg<UInt32>(p, 4));
    case kAudioUnitRenderSelect:
        return CallRender(This, arg<AudioUnitRenderActionFlags*>(p, 0),
                          arg<const AudioTimeStamp*>(p, 1), arg<UInt32>(p, 2), arg<UInt32>(p, 3),
                          arg<AudioBufferList*>(p, 4));
    case kAudioUnitResetSelect:
        return This->Reset(arg<UInt32>(p, 0), arg<UInt32>(p, 1));
    default:
        // Unknown selectors get badComponentSelector here, while the factory route returns a null
        // method for them.
        return badComponentSelector;
    }
}

OSStatus AUMIDIEffectBase::ComponentEntryDispatch(ComponentParameters* p, AUMIDIEffectBase* This)
{
    if (!p || !This)
        return kAudio_ParamError;
    switch (p->what)
    {
    // MIDI selectors are handled first; every other selector goes on to the AUBase dispatch with
    // the same object.
    case kMusicDeviceMIDIEventSelect:
        return This->MIDIEvent(arg<UInt32>(p, 0), arg<UInt32>(p, 1), arg<UInt32>(p, 2),
                               arg<UInt32>(p, 3));
    case kMusicDeviceSysExSelect:
        return This->SysEx(arg<const UInt8*>(p, 0), arg<UInt32>(p, 1));
    default:
        return AUBase::ComponentEntryDispatch(p, This);
    }
}
