// Parameter and event listeners. Notifications are queued per listener and delivered by a
// one-shot timer on the listener's run loop; value changes of one parameter coalesce (last value
// wins) until the delivery, and deliveries are at least one window apart on that loop's clock.
#include <AudioToolbox/AudioUnitUtilities.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "internal.h"

namespace
{

// One subscription: the object the caller gave and the event it wants to hear.
struct Registration
{
    void* object;
    AudioUnitEvent event;
};

// A queued notification; when hasValue is false, the value is read from the unit at delivery.
struct Pending
{
    void* object;
    AudioUnitEvent event;
    bool hasValue;
    AudioUnitParameterValue value;
    UInt64 hostTime;
};

// Nanoseconds since the steady clock's epoch; only differences between readings carry meaning.
UInt64 hostTimeNow()
{
    return static_cast<UInt64>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Exact match with no wildcard ID, unlike hears.
bool sameParameter(const AudioUnitParameter& a, const AudioUnitParameter& b)
{
    return a.mAudioUnit == b.mAudioUnit && a.mParameterID == b.mParameterID &&
           a.mScope == b.mScope && a.mElement == b.mElement;
}

bool isParameterEvent(AudioUnitEventType t)
{
    // Relies on parameter event types being numbered up to the end-gesture type, with property
    // change above them.
    return t <= kAudioUnitEvent_EndParameterChangeGesture;
}

// Does the registration hear the event? For parameter events, either side may name any
// parameter.
bool hears(const AudioUnitEvent& reg, const AudioUnitEvent& ev)
{
    // Example: a registration for AnyParameter on unit U hears a change of parameter 5 on U with
    // the same scope and element; an event naming AnyParameter reaches a registration for
    // parameter 5.
    if (reg.mEventType != ev.mEventType)
        return false;
    if (isParameterEvent(ev.mEventType))
    {
        const AudioUnitParameter& a = reg.mArgument.mParameter;
        const AudioUnitParameter& b = ev.mArgument.mParameter;
        return a.mAudioUnit == b.mAudioUnit && a.mScope == b.mScope && a.mElement == b.mElement &&
               (a.mParameterID == b.mParameterID ||
                a.mParameterID == kAUParameterListener_AnyParameter ||
                b.mParameterID == kAUParameterListener_AnyParameter);
    }
    const AudioUnitProperty& a = reg.mArgument.mProperty;
    const AudioUnitProperty& b = ev.mArgument.mProperty;
    return a.mAudioUnit == b.mAudioUnit && a.mPropertyID == b.mPropertyID && a.mScope == b.mScope &&
           a.mElement == b.mElement;
}

// Exact identity (same object, type and argument, with no wildcard), used to skip duplicates and
// to remove.
bool sameRegistration(const Registration& r, void* object, const AudioUnitEvent& ev)
{
    if (r.object != object || r.event.mEventType != ev.mEventType)
        return false;
    if (isParameterEvent(ev.mEventType))
        return sameParameter(r.event.mArgument.mParameter, ev.mArgument.mParameter);
    const AudioUnitProperty& a = r.event.mArgument.mProperty;
    const AudioUnitProperty& b = ev.mArgument.mProperty;
    return a.mAudioUnit == b.mAudioUnit && a.mPropertyID == b.mPropertyID && a.mScope == b.mScope &&
           a.mElement == b.mElement;
}

AudioUnit unitOf(const AudioUnitEvent& ev)
{
    return isParameterEvent(ev.mEventType) ? ev.mArgument.mParameter.mAudioUnit
                                           : ev.mArgument.mProperty.mAudioUnit;
}

} // namespace

// The listener behind the opaque ref; it is reference counted because the creator, a pending timer
// and in-flight immediate callbacks may each hold it.
struct AUListenerBase
{
    std::atomic<int> refs{1};
    AUEventListenerProc proc = nullptr;
    void* refCon = nullptr;
    CFRunLoopRef runLoop = nullptr;
    CFStringRef mode = nullptr;
    double window = 0; // seconds between deliveries; 0 = call back at once
    // Guards regs, pending, timer and lastDelivery.
    std::mutex m;
    std::vector<Registration> regs;
    std::vector<Pending> pending;
    CFRunLoopTimerRef timer = nullptr;
    // Starts at minus infinity, so the first queued notification fires at once.
    double lastDelivery = -HUGE_VAL;
    // Set under m by dispose; the delivery paths check it to stop calling proc.
    std::atomic<bool> disposed{false};

    void retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        // The last release frees the mode string and the object, so the pointer must not be used
        // after it.
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            if (mode)
                CFRelease(mode);
            delete this;
        }
    }
};

namespace
{

std::mutex& listenersMutex()
{
    static std::mutex m;
    return m;
}
std::vector<AUListenerBase*>& listeners()
{
    static std::vector<AUListenerBase*> v;
    return v;
}

// The run-loop timer retains the listener while it exists and releases it when freed, so deliver
// never sees a deleted listener.
const void* retainListener(const void* info)
{
    static_cast<AUListenerBase*>(const_cast<void*>(info))->retain();
    return info;
}
void releaseListener(const void* info)
{
    static_cast<AUListenerBase*>(const_cast<void*>(info))->release();
}

// Events queued without a value fetch the current parameter value; if that read fails, for example
// because the unit was disposed, the callback is skipped.
void callBack(AUListenerBase* l, Pending& p)
{
    AudioUnitParameterValue value = p.value;
    if (!p.hasValue && isParameterEvent(p.event.mEventType))
    {
        const AudioUnitParameter& prm = p.event.mArgument.mParameter;
        if (AudioUnitGetParameter(prm.mAudioUnit, prm.mParameterID, prm.mScope, prm.mElement,
                                  &value) != noErr)
            return;
    }
    l->proc(l->refCon, p.object, &p.event, p.hostTime, value);
}

void deliver(CFRunLoopTimerRef, void* info)
{
    auto* l = static_cast<AUListenerBase*>(info);
    std::vector<Pending> batch;
    {
        std::lock_guard<std::mutex> lock(l->m);
        // The timer has fired and is done, so clearing it lets the next enqueue schedule a new
        // one.
        if (l->timer)
        {
            CFRelease(l->timer);
            l->timer = nullptr;
        }
        if (l->disposed.load())
            return;
        // Takes the whole queue, so the callbacks run without the lock and may enqueue or notify
        // again.
        batch.swap(l->pending);
        // Recorded before the callbacks, so the next timer fires no earlier than one window after
        // this delivery.
        l->lastDelivery = TvxCFRunLoopGetTime(l->runLoop);
    }
    for (Pending& p : batch)
    {
        // Dispose may run during a callback, and the rest of the batch is then dropped.
        if (l->disposed.load())
            break;
        callBack(l, p);
    }
}

// Queues one notification for a listener; caller holds l->m. Returns true when the listener
// delivers at once instead.
void enqueue(AUListenerBase* l, const Pending& p)
{
    // Only value changes coalesce, and only for the same object and exact parameter; gestures and
    // property changes are queued each time.
    if (p.event.mEventType == kAudioUnitEvent_ParameterValueChange)
    {
        for (Pending& q : l->pending)
        {
            if (q.event.mEventType == kAudioUnitEvent_ParameterValueChange &&
                q.object == p.object &&
                sameParameter(q.event.mArgument.mParameter, p.event.mArgument.mParameter))
            {
                q.hasValue = p.hasValue;
                q.value = p.value;
                q.hostTime = p.hostTime;
                // The merged entry keeps its place in the queue but takes the newest value and
                // time.
                return;
            }
        }
    }
    l->pending.push_back(p);
    // A timer already waiting will deliver this entry too.
    if (l->timer)
        return;
    const double now = TvxCFRunLoopGetTime(l->runLoop);
    // Example: with the last delivery at 10.0 on the loop clock and a window of 0.25, now 10.1
    // gives a fire date of 10.25, while now 10.4 fires at once.
    const double fireDate = std::max(now, l->lastDelivery + l->window);
    CFRunLoopTimerContext ctx{0, l, retainListener, releaseListener, nullptr};
    // An interval of 0 makes a one-shot timer; if creation fails, the entry stays queued and the
    // next enqueue tries again.
    l->timer = CFRunLoopTimerCreate(kCFAllocatorDefault, fireDate, 0, 0, 0, deliver, &ctx);
    if (l->timer)
        CFRunLoopAddTimer(l->runLoop, l->timer, l->mode);
}

OSStatus notify(AUEventListenerRef sender, void* sendingObject, const AudioUnitEvent& ev,
                bool hasValue, AudioUnitParameterValue value)
{
    // Listeners without a window are called only after every lock is released, so their procs may
    // call back into these functions without deadlock.
    struct Immediate
    {
        AUListenerBase* l;
        Pending p;
    };
    std::vector<Immediate> now;
    const UInt64 t = hostTimeNow();
    {
        std::lock_guard<std::mutex> lock(listenersMutex());
        for (AUListenerBase* l : listeners())
        {
            std::lock_guard<std::mutex> llock(l->m);
            for (const Registration& r : l->regs)
            {
                if (!hears(r.event, ev))
                    continue;
                // The sender does not hear its own change: with no sending object it skips all its
                // registrations, otherwise only those for that object.
                if (l == sender && (!sendingObject || r.object == sendingObject))
                    continue;
                Pending p{r.object, ev, hasValue, value, t};
                // A notification for any parameter reaches each registration under its own parameter.
                if (isParameterEvent(ev.mEventType) &&
                    r.event.mArgument.mParameter.mParameterID != kAUParameterListener_AnyParameter)
                    p.event.mArgument.mParameter.mParameterID =
                        r.event.mArgument.mParameter.mParameterID;
                if (l->window <= 0)
                {
                    // Retained so that a dispose between here and the call cannot free the
                    // listener.
                    l->retain();
                    now.push_back({l, p});
                }
                else
                {
                    enqueue(l, p);
                }
            }
        }
    }
    for (Immediate& i : now)
    {
        if (!i.l->disposed.load())
            callBack(i.l, i.p);
        i.l->release();
    }
    return noErr;
}

// The caller holds the listeners mutex; refs that were never created or are already disposed are
// rejected.
bool validListener(AUEventListenerRef l)
{
    const auto& v = listeners();
    return l && std::find(v.begin(), v.end(), l) != v.end();
}

} // namespace

namespace tvxat
{

// Locks in the same order as notify (the global mutex, then each listener's), so the two cannot
// deadlock.
void forgetUnit(AudioUnit unit)
{
    std::lock_guard<std::mutex> lock(listenersMutex());
    for (AUListenerBase* l : listeners())
    {
        std::lock_guard<std::mutex> llock(l->m);
        l->regs.erase(std::remove_if(l->regs.begin(), l->regs.end(),
                                     [unit](const Registration& r)
                                     { return unitOf(r.event) == unit; }),
                      l->regs.end());
        l->pending.erase(std::remove_if(l->pending.begin(), l->pending.end(),
                                        [unit](const Pending& p)
                                        { return unitOf(p.event) == unit; }),
                         l->pending.end());
    }
}

} // namespace tvxat

OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon,
                               CFRunLoopRef inRunLoop, CFStringRef inRunLoopMode,
                               Float32 inNotificationInterval, Float32 inValueChangeGranularity,
                               AUEventListenerRef* outListener)
{
    if (!inProc || !outListener)
        return kAudio_ParamError;
    *outListener = nullptr;
    // NaN or infinite intervals are rejected before anything is allocated.
    if (!std::isfinite(inNotificationInterval) || !std::isfinite(inValueChangeGranularity))
        return kAudio_ParamError;
    auto* l = new AUListenerBase;
    l->proc = inProc;
    l->refCon = inCallbackRefCon;
    // A null run loop means the caller's current loop.
    l->runLoop = inRunLoop ? inRunLoop : CFRunLoopGetCurrent();
    l->mode =
        static_cast<CFStringRef>(CFRetain(inRunLoopMode ? inRunLoopMode : kCFRunLoopDefaultMode));
    // Example: an interval of 0.1 with granularity 0.25 gives a window of 0.25; an interval of 0
    // gives 0, immediate delivery, whatever the granularity.
    l->window =
        inNotificationInterval > 0
            ? std::max<double>(inNotificationInterval, std::max(0.0f, inValueChangeGranularity))
            : 0.0;
    // notify reaches the listener only once it is in the list; the creator holds the initial
    // reference.
    std::lock_guard<std::mutex> lock(listenersMutex());
    listeners().push_back(l);
    *outListener = l;
    return noErr;
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject,
                                     const AudioUnitEvent* inEvent)
{
    if (!inEvent || inEvent->mEventType > kAudioUnitEvent_PropertyChange)
        return kAudio_ParamError;
    std::lock_guard<std::mutex> lock(listenersMutex());
    if (!validListener(inListener))
        return kAudio_ParamError;
    std::lock_guard<std::mutex> llock(inListener->m);
    // Adding the same registration twice does nothing and returns noErr.
    for (const Registration& r : inListener->regs)
        if (sameRegistration(r, inObject, *inEvent))
            return noErr;
    inListener->regs.push_back({inObject, *inEvent});
    return noErr;
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject,
                                        const AudioUnitEvent* inEvent)
{
    if (!inEvent)
        return kAudio_ParamError;
    std::lock_guard<std::mutex> lock(listenersMutex());
    if (!validListener(inListener))
        return kAudio_ParamError;
    std::lock_guard<std::mutex> llock(inListener->m);
    auto& regs = inListener->regs;
    // Removing a registration that does not exist also returns noErr.
    regs.erase(std::remove_if(regs.begin(), regs.end(),
                              [&](const Registration& r)
                              { return sameRegistration(r, inObject, *inEvent); }),
               regs.end());
    return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent)
{
    if (!inEvent || inEvent->mEventType > kAudioUnitEvent_PropertyChange)
        return kAudio_ParamError;
    // No value is carried, so parameter events read the current value at delivery.
    return notify(inSendingListener, inSendingObject, *inEvent, false, 0.0f);
}

OSStatus AUParameterSet(AUParameterListenerRef inSendingListener, void* inSendingObject,
                        const AudioUnitParameter* inParameter, AudioUnitParameterValue inValue,
                        UInt32 inBufferOffsetInFrames)
{
    if (!inParameter)
        return kAudio_ParamError;
    // Listeners are told only after the unit accepts the value, so a failed set notifies nobody.
    OSStatus err = AudioUnitSetParameter(inParameter->mAudioUnit, inParameter->mParameterID,
                                         inParameter->mScope, inParameter->mElement, inValue,
                                         inBufferOffsetInFrames);
    if (err != noErr)
        return err;
    AudioUnitEvent ev{};
    ev.mEventType = kAudioUnitEvent_ParameterValueChange;
    ev.mArgument.mParameter = *inParameter;
    // Carries the value that was set, so delivery needs no read back from the unit.
    return notify(inSendingListener, inSendingObject, ev, true, inValue);
}

OSStatus AUParameterListenerNotify(AUParameterListenerRef inSendingListener, void* inSendingObject,
                                   const AudioUnitParameter* inParameter)
{
    if (!inParameter)
        return kAudio_ParamError;
    AudioUnitEvent ev{};
    ev.mEventType = kAudioUnitEvent_ParameterValueChange;
    ev.mArgument.mParameter = *inParameter;
    return notify(inSendingListener, inSendingObject, ev, false, 0.0f);
}

OSStatus AUListenerDispose(AUEventListenerRef inListener)
{
    CFRunLoopTimerRef timer = nullptr;
    {
        std::lock_guard<std::mutex> lock(listenersMutex());
        if (!validListener(inListener))
            return kAudio_ParamError;
        auto& v = listeners();
        // Removed from the list first, so notify and the add and remove calls stop reaching it.
        v.erase(std::find(v.begin(), v.end(), inListener));
        std::lock_guard<std::mutex> llock(inListener->m);
        inListener->disposed.store(true);
        inListener->pending.clear();
        inListener->regs.clear();
        timer = inListener->timer;
        inListener->timer = nullptr;
    }
    // The timer is invalidated outside both mutexes.
    if (timer)
    {
        CFRunLoopTimerInvalidate(timer); // releases the timer's hold on the listener
        CFRelease(timer);
    }
    // Drops the creator's reference; the object lives on while a timer or an immediate callback
    // still holds one.
    inListener->release();
    return noErr;
}
