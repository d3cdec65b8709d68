/*
 * Wraps a Core Foundation run-loop timer that fires every fireTime milliseconds. Each firing calls
 * the callback if one is set, and otherwise sends kMsgTimer to the target object through notify.
 * start() creates the platform timer and adds it to the current thread's run loop; stop()
 * invalidates and releases it. A non-null platformTimer is what marks the timer as running. The
 * static fired() is the entry point the run loop calls, with the timer passed as its info pointer.
 */
#include "vstgui/lib/cvstguitimer.h"

#include "vstgui/standin.h"

#include <cmath>

namespace VSTGUI
{

IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerObject_, uint32 fireTime_, bool doStart)
    : fireTime(fireTime_),
      timerObject(timerObject_)
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(const CallbackFunc& callback_, uint32 fireTime_, bool doStart)
    : fireTime(fireTime_),
      callback(callback_)
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

void CVSTGUITimer::beforeDelete()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (platformTimer)
        return false;
    // The info field carries `this` with no retain or release callbacks, so the run loop holds a
    // plain pointer; the destructor and beforeDelete stop the timer first.
    CFRunLoopTimerContext context = {0, this, nullptr, nullptr, nullptr};
    // Milliseconds become seconds, so 250 gives 0.25 s as both the first delay and the period; 0
    // gives a timer that does not repeat.
    CFTimeInterval interval = fireTime / 1000.;
    platformTimer = CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + interval, interval,
                                         0, 0, &CVSTGUITimer::fired, &context);
    if (!platformTimer)
        return false;
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), platformTimer, kCFRunLoopCommonModes);
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!platformTimer)
        return false;
    CFRunLoopTimerRef t = platformTimer;
    // platformTimer is cleared before the invalidate, so a firing still in progress fails the
    // check in fired() and is ignored.
    platformTimer = nullptr;
    CFRunLoopTimerInvalidate(t);
    CFRelease(t);
    return true;
}

bool CVSTGUITimer::setFireTime(uint32 newFireTime)
{
    if (fireTime == newFireTime)
        return true;
    fireTime = newFireTime;
    if (platformTimer)
    {
        // The timer is restarted so the new period applies; the next firing is then a full new
        // period away.
        stop();
        start();
    }
    return true;
}

void CVSTGUITimer::fired(CFRunLoopTimerRef timerRef, void* info)
{
    auto* timer = static_cast<CVSTGUITimer*>(info);
    // Firings from a timer that was stopped or replaced no longer match and are ignored.
    if (!timer || timer->platformTimer != timerRef)
        return;
    // A one-shot platform timer (period 0) is finished after this firing.
    if (!CFRunLoopTimerDoesRepeat(timerRef))
    {
        timer->platformTimer = nullptr;
        CFRelease(timerRef);
    }
    timer->remember(); // stays alive while its target or callback runs
    if (timer->callback)
        timer->callback(timer);
    else if (timer->timerObject)
        timer->timerObject->notify(timer, kMsgTimer);
    timer->forget();
}

namespace StandIn
{

uint32 getTicks()
{
    double ms = CFAbsoluteTimeGetCurrent() * 1000.;
    if (!(ms > 0))
        return 0;
    // The millisecond count wraps modulo 2^32 to fit a uint32.
    return static_cast<uint32>(std::fmod(std::llround(ms), 4294967296.));
}

bool advance(double milliseconds)
{
    return TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), milliseconds) != kTvxCFRunLoopRunRefused;
}

} // namespace StandIn
} // namespace VSTGUI
