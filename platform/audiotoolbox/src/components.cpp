// Component registry and instance dispatch. Instance handles point into a fixed table, so
// checking a handle and reaching its unit takes neither a lock nor an allocation (render and
// parameter calls come from the audio thread).
#include <AudioUnit/AudioUnit.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "internal.h"

// A registered component, owned by the registry vector through unique_ptr, so its address (the
// AudioComponent handle callers hold) stays fixed while the vector grows.
struct OpaqueAudioComponent
{
    AudioComponentDescription desc{};
    CFStringRef name = nullptr;
    UInt32 version = 0;
    AudioComponentFactoryFunction factory = nullptr;
    ComponentRoutine entry = nullptr;
    // Counts instances opened or being opened from this component and is changed only under the
    // registry mutex; unregistering fails while it is above zero.
    int openInstances = 0;
};

namespace
{

// Slot lifecycle: compare-exchange claims kFree as kOpening, a successful open makes it kOpen, and
// dispose passes it through kClosing back to kFree.
enum : uint32_t
{
    kFree = 0,
    kOpening = 1,
    kOpen = 2,
    kClosing = 3
};

} // namespace

// One instance slot; an instance handle is a pointer to one of these inside gInstances.
struct ComponentInstanceRecord
{
    std::atomic<uint32_t> state{kFree};
    AudioComponent comp = nullptr;
    // Chooses whether calls go to plugIn through its lookup table or to entry through a
    // selector-and-parameters block.
    int route = kTvxRouteFactory;
    AudioComponentPlugInInterface* plugIn = nullptr; // factory route: also the method's self
    ComponentRoutine entry = nullptr;                // entry route
    // Set by the entry route's open selector through SetComponentInstanceStorage, then passed as
    // the second argument of every entry call.
    Handle storage = nullptr;
};

namespace
{

// Hard cap on live instances; opening one more while all slots are taken fails with
// kAudio_MemFullError.
constexpr size_t kMaxInstances = 256;
ComponentInstanceRecord gInstances[kMaxInstances];

// Function-local statics are built on first call, so registration from another file's static
// initialiser finds them ready.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}
std::vector<std::unique_ptr<OpaqueAudioComponent>>& components()
{
    static std::vector<std::unique_ptr<OpaqueAudioComponent>> v;
    return v;
}

// The record behind a handle, whatever its state; null for a pointer outside the table.
ComponentInstanceRecord* recordOf(AudioComponentInstance inst)
{
    // Accepts only the exact start of a record: with base B, the address B + 2*sizeof(record)
    // yields slot 2, while B + 1 or any address past the table yields null.
    const uintptr_t p = reinterpret_cast<uintptr_t>(inst);
    const uintptr_t base = reinterpret_cast<uintptr_t>(&gInstances[0]);
    if (p < base || p >= base + sizeof(gInstances) || (p - base) % sizeof(ComponentInstanceRecord))
        return nullptr;
    return inst;
}

ComponentInstanceRecord* openRecord(AudioComponentInstance inst)
{
    ComponentInstanceRecord* r = recordOf(inst);
    // The acquire load pairs with the release store of kOpen, so fields written during open are
    // visible to this thread.
    return r && r->state.load(std::memory_order_acquire) == kOpen ? r : nullptr;
}

bool matches(const AudioComponentDescription& want, const AudioComponentDescription& have)
{
    // A zero field in want acts as a wildcard: a description with only componentType set matches
    // every subtype and manufacturer of that type.
    return (!want.componentType || want.componentType == have.componentType) &&
           (!want.componentSubType || want.componentSubType == have.componentSubType) &&
           (!want.componentManufacturer ||
            want.componentManufacturer == have.componentManufacturer);
}

void releaseSlot(ComponentInstanceRecord* r)
{
    // Fields are cleared before the release store of kFree, so the next thread to claim the slot
    // never starts from another instance's pointers.
    r->comp = nullptr;
    r->plugIn = nullptr;
    r->entry = nullptr;
    r->storage = nullptr;
    r->state.store(kFree, std::memory_order_release);
}

} // namespace

namespace tvxat
{

// Puts the instance handle in params[0] and the args after it in order; paramSize counts only the
// args, so two arguments with an 8-byte long give 16.
OSStatus callEntry(ComponentInstanceRecord* r, SInt16 what, std::initializer_list<long> args)
{
    ComponentParameters p{};
    p.what = what;
    p.paramSize = static_cast<UInt8>(args.size() * sizeof(long));
    p.params[0] = reinterpret_cast<long>(r);
    size_t i = 1;
    for (long a : args)
        p.params[i++] = a;
    // Storage is read at call time; for the open selector it is still null.
    return r->entry(&p, r->storage);
}

bool isOpenUnit(AudioUnit unit)
{
    return openRecord(unit) != nullptr;
}

} // namespace tvxat

using tvxat::callEntry;

/* ---- components ---------------------------------------------------------------------- */

AudioComponent TvxAudioComponentRegister(const AudioComponentDescription* desc, CFStringRef name,
                                         UInt32 version, AudioComponentFactoryFunction factory,
                                         ComponentRoutine entry)
{
    // A component must offer at least one of the two routes so that it can be opened.
    if (!desc || (!factory && !entry))
        return nullptr;
    auto c = std::make_unique<OpaqueAudioComponent>();
    c->desc = *desc;
    // The registry keeps its own reference to the name and releases it on unregister.
    c->name = name ? static_cast<CFStringRef>(CFRetain(name)) : nullptr;
    c->version = version;
    c->factory = factory;
    c->entry = entry;
    std::lock_guard<std::mutex> lock(registryMutex());
    components().push_back(std::move(c));
    // back() is read under the same lock as the push, so it is this component even when others
    // register concurrently.
    return components().back().get();
}

OSStatus TvxAudioComponentUnregister(AudioComponent comp)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& v = components();
    for (auto it = v.begin(); it != v.end(); ++it)
    {
        if (it->get() != comp)
            continue;
        // Refused while instances exist, since their records still point at this component.
        if (comp->openInstances > 0)
            return kAudio_ParamError;
        if (comp->name)
            CFRelease(comp->name);
        // Erasing destroys the component, and knownComponent no longer recognises its handle.
        v.erase(it);
        return noErr;
    }
    return kAudio_ParamError;
}

AudioComponent AudioComponentFindNext(AudioComponent after, const AudioComponentDescription* desc)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // A null after starts at the first component; an after that is not in the registry leaves
    // passed false, so the result is null.
    bool passed = after == nullptr;
    for (auto& c : components())
    {
        if (!passed)
        {
            passed = c.get() == after;
            continue;
        }
        // A null desc matches every component, so walking with null enumerates the registry in
        // registration order.
        if (!desc || matches(*desc, c->desc))
            return c.get();
    }
    return nullptr;
}

// Only compares addresses, so callers must hold the registry mutex and must not dereference comp
// until this returns true.
static bool knownComponent(AudioComponent comp)
{
    for (auto& c : components())
        if (c.get() == comp)
            return true;
    return false;
}

OSStatus AudioComponentGetDescription(AudioComponent comp, AudioComponentDescription* outDesc)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    if (!outDesc || !knownComponent(comp))
        return kAudio_ParamError;
    *outDesc = comp->desc;
    return noErr;
}

OSStatus AudioComponentCopyName(AudioComponent comp, CFStringRef* outName)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    if (!outName || !knownComponent(comp))
        return kAudio_ParamError;
    *outName = comp->name ? static_cast<CFStringRef>(CFRetain(comp->name)) : nullptr;
    return noErr;
}

OSStatus AudioComponentGetVersion(AudioComponent comp, UInt32* outVersion)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    if (!outVersion || !knownComponent(comp))
        return kAudio_ParamError;
    *outVersion = comp->version;
    return noErr;
}

AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance inst)
{
    ComponentInstanceRecord* r = recordOf(inst);
    // Unlike the dispatch calls, this answers for opening and closing instances as well as open
    // ones.
    if (!r || r->state.load(std::memory_order_acquire) == kFree)
        return nullptr;
    return r->comp;
}

/* ---- instances ----------------------------------------------------------------------- */

void SetComponentInstanceStorage(ComponentInstance inst, Handle storage)
{
    // Works in any slot state, so the entry route's open selector can store its data while the
    // slot is still kOpening.
    if (ComponentInstanceRecord* r = recordOf(inst))
        r->storage = storage;
}

Handle GetComponentInstanceStorage(ComponentInstance inst)
{
    ComponentInstanceRecord* r = recordOf(inst);
    return r ? r->storage : nullptr;
}

OSStatus TvxAudioComponentInstanceNewWithRoute(AudioComponent comp, int route,
                                               AudioComponentInstance* out)
{
    if (!out)
        return kAudio_ParamError;
    *out = nullptr;
    // Copied under the lock so that the factory and open calls below run without holding the
    // registry mutex.
    AudioComponentDescription desc;
    AudioComponentFactoryFunction factory;
    ComponentRoutine entry;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        if (!knownComponent(comp))
            return kAudio_ParamError;
        desc = comp->desc;
        factory = comp->factory;
        entry = comp->entry;
        // Counted before the open attempt, so the component cannot be unregistered while its
        // factory or entry runs; every failure path below undoes it.
        ++comp->openInstances;
    }
    auto undoCount = [comp]
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        --comp->openInstances;
    };
    // Rejects an unknown route, and a route for which the component has no function.
    if ((route == kTvxRouteFactory && !factory) || (route == kTvxRouteEntry && !entry) ||
        (route != kTvxRouteFactory && route != kTvxRouteEntry))
    {
        undoCount();
        return kAudio_ParamError;
    }

    ComponentInstanceRecord* r = nullptr;
    // Linear claim by compare-exchange, so two threads never take the same free slot; the first
    // free slot in table order wins.
    for (auto& slot : gInstances)
    {
        uint32_t expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kOpening))
        {
            r = &slot;
            break;
        }
    }
    if (!r)
    {
        undoCount();
        return kAudio_MemFullError;
    }
    r->comp = comp;
    r->route = route;
    r->storage = nullptr;

    OSStatus err = noErr;
    if (route == kTvxRouteFactory)
    {
        AudioComponentPlugInInterface* plugIn = factory(&desc);
        if (!plugIn)
        {
            err = kAudio_MemFullError;
        }
        else
        {
            r->plugIn = plugIn;
            // The plug-in receives this record as its instance handle.
            err = plugIn->Open(plugIn, r); // frees the plug-in's block itself when it fails
        }
    }
    else
    {
        r->entry = entry;
        err = callEntry(r, kComponentOpenSelect, {});
        // An entry that reports success without setting storage is treated as a failed open.
        if (err == noErr && !r->storage)
            err = kAudio_ParamError;
    }
    if (err != noErr)
    {
        // On failure the slot returns to kFree without any close call.
        releaseSlot(r);
        undoCount();
        return err;
    }
    // Published last: until this store openRecord rejects the handle, so no dispatch call can
    // reach a half-opened instance.
    r->state.store(kOpen, std::memory_order_release);
    *out = r;
    return noErr;
}

OSStatus AudioComponentInstanceNew(AudioComponent comp, AudioComponentInstance* out)
{
    AudioComponentFactoryFunction factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        if (knownComponent(comp))
            factory = comp->factory;
    }
    // When a component has both routes the factory route is used; an unknown component is rejected
    // by the next call whatever route is passed.
    return TvxAudioComponentInstanceNewWithRoute(comp, factory ? kTvxRouteFactory : kTvxRouteEntry,
                                                 out);
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance inst)
{
    ComponentInstanceRecord* r = recordOf(inst);
    uint32_t expected = kOpen;
    // Only one caller can move kOpen to kClosing, so a second dispose, or one on a freed or
    // still-opening slot, returns kAudio_ParamError; dispatch calls racing with it see a slot that
    // is not open.
    if (!r || !r->state.compare_exchange_strong(expected, kClosing))
        return kAudio_ParamError;
    // Listener registrations and queued notifications for the unit are dropped before it closes.
    tvxat::forgetUnit(inst);
    OSStatus err;
    if (r->route == kTvxRouteFactory)
        err = r->plugIn->Close(r->plugIn);
    else
        err = callEntry(r, kComponentCloseSelect, {});
    // Read before releaseSlot clears it.
    AudioComponent comp = r->comp;
    // The slot is freed whatever Close returned; that status is only passed back.
    releaseSlot(r);
    std::lock_guard<std::mutex> lock(registryMutex());
    --comp->openInstances;
    return err;
}

/* ---- Audio Unit calls ---------------------------------------------------------------- */

namespace
{

template <class Fn>
Fn method(ComponentInstanceRecord* r, SInt16 selector)
{
    // The plug-in's lookup gives an untyped function pointer, which is cast to the selector's
    // signature; a null result means the plug-in lacks that call.
    return reinterpret_cast<Fn>(r->plugIn->Lookup(selector));
}

// These overloads turn pointers and 32-bit values into the long slots of an entry parameter block.
long arg(const void* p)
{
    return reinterpret_cast<long>(p);
}
long arg(UInt32 v)
{
    return static_cast<long>(v);
}

} // namespace

// Declares r in the calling function. For the factory route it returns from there; for the entry
// route it falls through to the callEntry after each use. The ## drops the comma when a method
// takes nothing beyond self.
#define TVX_DISPATCH(selector, FnType, ...)                                                        \
    ComponentInstanceRecord* r = openRecord(unit);                                                 \
    if (!r)                                                                                        \
        return kAudio_ParamError;                                                                  \
    if (r->route == kTvxRouteFactory)                                                              \
    {                                                                                              \
        auto fn = method<FnType>(r, selector);                                                     \
        if (!fn)                                                                                   \
            return badComponentSelector;                                                           \
        return fn(r->plugIn, ##__VA_ARGS__);                                                       \
    }

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    // Initialize and uninitialize pass nothing beyond the instance.
    TVX_DISPATCH(kAudioUnitInitializeSelect, OSStatus(*)(void*))
    return callEntry(r, kAudioUnitInitializeSelect, {});
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    TVX_DISPATCH(kAudioUnitUninitializeSelect, OSStatus(*)(void*))
    return callEntry(r, kAudioUnitUninitializeSelect, {});
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize,
                                  Boolean* outWritable)
{
    TVX_DISPATCH(kAudioUnitGetPropertyInfoSelect,
                 OSStatus(*)(void*, AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, UInt32*,
                             Boolean*),
                 id, scope, element, outDataSize, outWritable)
    return callEntry(r, kAudioUnitGetPropertyInfoSelect,
                     {arg(id), arg(scope), arg(element), arg(outDataSize), arg(outWritable)});
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize)
{
    TVX_DISPATCH(
        kAudioUnitGetPropertySelect,
        OSStatus(*)(void*, AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*, UInt32*),
        id, scope, element, outData, ioDataSize)
    return callEntry(r, kAudioUnitGetPropertySelect,
                     {arg(id), arg(scope), arg(element), arg(outData), arg(ioDataSize)});
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData, UInt32 inDataSize)
{
    TVX_DISPATCH(kAudioUnitSetPropertySelect,
                 OSStatus(*)(void*, AudioUnitPropertyID, AudioUnitScope, AudioUnitElement,
                             const void*, UInt32),
                 id, scope, element, inData, inDataSize)
    return callEntry(r, kAudioUnitSetPropertySelect,
                     {arg(id), arg(scope), arg(element), arg(inData), arg(inDataSize)});
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                      AudioUnitPropertyListenerProc proc, void* userData)
{
    // A function pointer does not convert to const void*, so proc is cast to long directly instead
    // of going through arg.
    TVX_DISPATCH(kAudioUnitAddPropertyListenerSelect,
                 OSStatus(*)(void*, AudioUnitPropertyID, AudioUnitPropertyListenerProc, void*), id,
                 proc, userData)
    return callEntry(r, kAudioUnitAddPropertyListenerSelect,
                     {arg(id), reinterpret_cast<long>(proc), arg(userData)});
}

OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc,
                                                     void* userData)
{
    TVX_DISPATCH(kAudioUnitRemovePropertyListenerWithUserDataSelect,
                 OSStatus(*)(void*, AudioUnitPropertyID, AudioUnitPropertyListenerProc, void*), id,
                 proc, userData)
    return callEntry(r, kAudioUnitRemovePropertyListenerWithUserDataSelect,
                     {arg(id), reinterpret_cast<long>(proc), arg(userData)});
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    TVX_DISPATCH(kAudioUnitGetParameterSelect,
                 OSStatus(*)(void*, AudioUnitParameterID, AudioUnitScope, AudioUnitElement,
                             AudioUnitParameterValue*),
                 id, scope, element, outValue)
    return callEntry(r, kAudioUnitGetParameterSelect,
                     {arg(id), arg(scope), arg(element), arg(outValue)});
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value,
                               UInt32 bufferOffset)
{
    // The float value cannot go through arg, which takes only pointers and UInt32, so it goes
    // through TvxFloatToComponentParam.
    TVX_DISPATCH(kAudioUnitSetParameterSelect,
                 OSStatus(*)(void*, AudioUnitParameterID, AudioUnitScope, AudioUnitElement,
                             AudioUnitParameterValue, UInt32),
                 id, scope, element, value, bufferOffset)
    return callEntry(
        r, kAudioUnitSetParameterSelect,
        {arg(id), arg(scope), arg(element), TvxFloatToComponentParam(value), arg(bufferOffset)});
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                         UInt32 inNumberFrames, AudioBufferList* ioData)
{
    TVX_DISPATCH(kAudioUnitRenderSelect,
                 OSStatus(*)(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                             UInt32, AudioBufferList*),
                 ioActionFlags, inTimeStamp, inOutputBusNumber, inNumberFrames, ioData)
    return callEntry(r, kAudioUnitRenderSelect,
                     {arg(ioActionFlags), arg(inTimeStamp), arg(inOutputBusNumber),
                      arg(inNumberFrames), arg(ioData)});
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    TVX_DISPATCH(kAudioUnitResetSelect, OSStatus(*)(void*, AudioUnitScope, AudioUnitElement), scope,
                 element)
    return callEntry(r, kAudioUnitResetSelect, {arg(scope), arg(element)});
}

OSStatus MusicDeviceMIDIEvent(MusicDeviceComponent unit, UInt32 inStatus, UInt32 inData1,
                              UInt32 inData2, UInt32 inOffsetSampleFrame)
{
    // MIDI events and sysex use the same dispatch as the Audio Unit calls, with music-device
    // selectors.
    TVX_DISPATCH(kMusicDeviceMIDIEventSelect, OSStatus(*)(void*, UInt32, UInt32, UInt32, UInt32),
                 inStatus, inData1, inData2, inOffsetSampleFrame)
    return callEntry(r, kMusicDeviceMIDIEventSelect,
                     {arg(inStatus), arg(inData1), arg(inData2), arg(inOffsetSampleFrame)});
}

OSStatus MusicDeviceSysEx(MusicDeviceComponent unit, const UInt8* inData, UInt32 inLength)
{
    TVX_DISPATCH(kMusicDeviceSysExSelect, OSStatus(*)(void*, const UInt8*, UInt32), inData,
                 inLength)
    return callEntry(r, kMusicDeviceSysExSelect, {arg(inData), arg(inLength)});
}
