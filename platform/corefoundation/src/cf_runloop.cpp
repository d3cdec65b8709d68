// Run loops and timers. One mutex guards every loop and timer: the state is small, and
// callbacks always run with it released, so they may add, remove or re-arm timers (their own
// included), post functions, or run the loop again.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "cf_internal.h"

namespace
{

// Repeating timers fire at most every 0.1 ms, so a driven advance always ends.
constexpr double kMinimumInterval = 1e-4;
// A driven loop's clock starts at 1.0 seconds, and fire dates are compared against that clock.
constexpr double kDrivenStart = 1.0;

std::mutex& lockObject()
{
    // This one mutex guards loops(), every loop's fields, every timer's loop-side fields and
    // nextSequence's counter.
    static std::mutex* m = new std::mutex; // never destroyed: loops die at thread exit
    return *m;
}

// Dates are kept on a microsecond grid, so sums such as start + 4 x 0.05 and start + 0.2 land
// on the same date and a driven step fires exactly the ticks it covers.
double onGrid(double t)
{
    // Example: 1.0 + 4 × 0.05 may differ from 1.0 + 0.2 in the last bit. Scaling by 1e6, rounding
    // and dividing back makes both the same double.
    return std::round(t * 1e6) / 1e6;
}

double monotonicSeconds()
{
    // Seconds from steady_clock, which never goes backward. Its origin is arbitrary, so a
    // wall-clock loop adds wallOffset to it.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

pid_t currentThread()
{
    // On Linux the main thread's ID equals getpid(), and CFRunLoopGetMain relies on that.
    return gettid();
}

// Mode names as stored: the common modes stand for the default mode.
std::string modeName(CFStringRef mode)
{
    const std::string& m = tvxcf::text(mode);
    // A timer added for the common modes is therefore found by a run in the default mode, and
    // removing it under either name removes the same entry.
    return m == "kCFRunLoopCommonModes" ? std::string("kCFRunLoopDefaultMode") : m;
}

// Objects released once the lock is let go (a release may run a context's callback).
using Releases = std::vector<CFTypeRef>;
// Called only without the lock, because CFRelease may delete a timer whose destructor runs the
// context's release callback.
void releaseAll(Releases& r)
{
    for (CFTypeRef cf : r)
        CFRelease(cf);
    r.clear();
}

uint64_t nextSequence()
{
    // Starts at 1. A later sequence loses a tie, so timers due at the same date fire in the order
    // they were added or re-armed.
    static uint64_t counter = 0; // under the lock
    return ++counter;
}

} // namespace

// Timer object. The loop holds one reference while the timer is in any of its modes, and run holds
// another for the length of each callback.
struct __CFRunLoopTimer : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kRunLoopTimerType;
    __CFRunLoopTimer()
        : CFObject(kTypeID)
    {
    }
    ~__CFRunLoopTimer() override { releaseInfo(); }
    // Exactly once, whoever gets here first (invalidation, a one-shot firing, destruction).
    void releaseInfo()
    {
        // exchange returns the old flag, so only the first caller sees false and calls release,
        // even across threads.
        if (!infoReleased.exchange(true) && context.release)
            context.release(context.info);
    }
    bool inMode(const std::string& mode) const
    {
        return std::find(modes.begin(), modes.end(), mode) != modes.end();
    }

    // Under the lock:
    CFRunLoopRef loop = nullptr; // the loop holding it, while in any of its modes
    std::vector<std::string> modes;
    // Kept on the microsecond grid by onGrid. For a repeating timer, run moves it on by interval
    // before each callback.
    double fireDate = 0;
    uint64_t sequence = 0; // orders timers due at the same date
    bool valid = true;
    // Cleared just before each callback. If the callback sets a new fire date, a one-shot timer
    // stays valid and in its loop instead of being retired.
    bool rearmed = false; // the fire date was set again (during its callback)
    // Fixed at creation:
    double interval = 0;
    CFRunLoopTimerCallBack callout = nullptr;
    CFRunLoopTimerContext context{};
    std::atomic<bool> infoReleased{false};
};

// A function queued by TvxCFRunLoopPerformFunction. The next run of the loop in its mode calls it
// once.
struct Perform
{
    std::string mode;
    void (*function)(void*);
    void* info;
};

// The loop of one thread. loopOf creates it and registers it in loops(); ThreadLoop's destructor
// ends it when that thread exits.
struct __CFRunLoop : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kRunLoopType;
    explicit __CFRunLoop(pid_t thread)
        : CFObject(kTypeID),
          owner(thread)
    {
    }

    // Under the lock:
    double now() const { return wallClock ? monotonicSeconds() + wallOffset : drivenTime; }
    // True when any timer or queued function belongs to mode. A run with neither returns at once.
    bool hasWork(const std::string& mode) const
    {
        for (auto* t : timers)
            if (t->inMode(mode))
                return true;
        for (auto& p : performs)
            if (p.mode == mode)
                return true;
        return false;
    }

    const pid_t owner;
    // Once false, adding timers and queueing functions are refused.
    bool alive = true; // false once its thread has ended
    bool wallClock = false;
    // The current time while wallClock is false. Only run and TvxCFRunLoopSetWallClock move it,
    // and run only moves it forward (std::max).
    double drivenTime = kDrivenStart;
    // Added to monotonicSeconds while wallClock is true, so wall time carries on from the driven
    // time at the switch.
    double wallOffset = 0;
    std::vector<__CFRunLoopTimer*> timers; // retained
    std::deque<Perform> performs;
    std::condition_variable wake;
    // Set by wake-ups, new work and clock switches so a sleeping run checks its state again. The
    // run clears it.
    bool wakeRequested = false;
    bool stopRequested = false;
    // CFRunLoopStop sets stopRequested only while this is above zero. The innermost run that sees
    // the flag consumes it.
    int depth = 0; // nested runs in progress
};

namespace
{

// Every live loop by thread; never destroyed (see lockObject).
std::map<pid_t, __CFRunLoop*>& loops()
{
    static auto* m = new std::map<pid_t, __CFRunLoop*>;
    return *m;
}

// Under the lock: detaches the timer from its loop; the loop's reference goes to releases.
void detach(__CFRunLoopTimer* t, Releases& releases)
{
    // A timer with no loop has nothing to detach and no loop reference to give up.
    __CFRunLoop* rl = t->loop;
    if (!rl)
        return;
    rl->timers.erase(std::remove(rl->timers.begin(), rl->timers.end(), t), rl->timers.end());
    t->loop = nullptr;
    t->modes.clear();
    // This is the reference CFRunLoopAddTimer took; the caller releases it after unlocking.
    releases.push_back(t);
}

// Under the lock: the loop of thread, made (and registered) on first use.
__CFRunLoop* loopOf(pid_t thread)
{
    auto& all = loops();
    auto found = all.find(thread);
    if (found != all.end())
        return found->second;
    // The loop starts with one reference, later dropped by the owning thread's ThreadLoop. If
    // another thread creates the main loop, the main thread adopts this same object through
    // currentLoop.
    __CFRunLoop* rl = new __CFRunLoop(thread);
    all.emplace(thread, rl);
    return rl;
}

// Owns the calling thread's loop; ends it when the thread ends.
struct ThreadLoop
{
    __CFRunLoop* loop = nullptr;
    ~ThreadLoop()
    {
        if (!loop)
            return;
        Releases releases;
        std::vector<__CFRunLoopTimer*> timers;
        {
            std::lock_guard<std::mutex> lock(lockObject());
            // Unregistered first, so no later loopOf hands out this dying loop.
            loops().erase(loop->owner);
            loop->alive = false;
            loop->performs.clear();
            // Copied, because detach erases entries from loop->timers.
            timers = loop->timers;
            for (auto* t : timers)
            {
                t->valid = false;
                detach(t, releases);
            }
        }
        // Each timer's info goes before the loop's references are dropped. The pointers stay valid
        // because those references are still held in releases.
        for (auto* t : timers)
            t->releaseInfo();
        releaseAll(releases);
        // Drops the loop's initial reference. Anyone who retained the loop keeps a dead object
        // whose alive is false.
        CFRelease(loop);
    }
};

__CFRunLoop* currentLoop()
{
    // thread_local, so each thread's holder is destroyed when that thread exits and ends its loop.
    static thread_local ThreadLoop holder;
    if (!holder.loop)
    {
        std::lock_guard<std::mutex> lock(lockObject());
        holder.loop = loopOf(currentThread());
    }
    return holder.loop;
}

double repeatFrom(double fireDate, double interval, double now, bool catchUp)
{
    double next = onGrid(fireDate + interval);
    // On the wall clock a late loop skips the firings it missed; a driven clock fires each.
    if (!catchUp && next <= now)
        next = onGrid(fireDate + interval * (std::floor((now - fireDate) / interval) + 1));
    return next;
}

// Runs rl in mode for up to seconds. Queued functions go first, then the earliest due timer. A
// driven clock fires every timer due by the target and then jumps to it; a wall clock sleeps
// between timers until the target passes. Returns Finished with no work, Stopped, HandledSource
// after one function when asked, or TimedOut.
SInt32 run(__CFRunLoop* rl, const std::string& mode, double seconds, bool returnAfterSourceHandled)
{
    if (!(seconds >= 0))
        seconds = 0; // negative or NaN: look once
    // Infinity becomes a very long finite span, so target stays finite and onGrid can work on it.
    if (std::isinf(seconds))
        seconds = 1e12;
    std::unique_lock<std::mutex> lock(lockObject());
    // Fixed on entry. A timer re-armed later fires in this run only if its date is still within
    // this target.
    const double target = onGrid(rl->now() + seconds);
    if (!rl->hasWork(mode))
    {
        // With no work, a driven clock still moves to the target, so advancing an empty loop
        // passes time.
        if (!rl->wallClock)
            rl->drivenTime = std::max(rl->drivenTime, target);
        return kCFRunLoopRunFinished;
    }
    ++rl->depth;
    SInt32 result = kCFRunLoopRunTimedOut;
    Releases releases;
    for (;;)
    {
        // Checked before any work, so a stop requested by a callback ends this run before the next
        // item.
        if (rl->stopRequested)
        {
            rl->stopRequested = false;
            result = kCFRunLoopRunStopped;
            break;
        }
        // Queued functions of this mode run first, oldest first, one per pass. A function queued
        // by another function runs in the same run.
        auto p = std::find_if(rl->performs.begin(), rl->performs.end(),
                              [&](const Perform& x) { return x.mode == mode; });
        if (p != rl->performs.end())
        {
            // Copied and erased before unlocking, so the function runs without the lock held and
            // other threads can queue more meanwhile.
            Perform call = *p;
            rl->performs.erase(p);
            lock.unlock();
            call.function(call.info);
            lock.lock();
            // Only queued functions count as sources here; a timer firing never makes the run
            // return HandledSource.
            if (returnAfterSourceHandled)
            {
                result = kCFRunLoopRunHandledSource;
                break;
            }
            continue;
        }
        const double now = rl->now();
        // On a driven clock, any timer due by the target counts, since time will jump there. On
        // the wall clock, only timers due by now count.
        const double horizon = rl->wallClock ? now : target;
        __CFRunLoopTimer* due = nullptr;
        for (auto* t : rl->timers)
        {
            if (!t->valid || !t->inMode(mode) || t->fireDate > horizon)
                continue;
            // The earliest fire date wins; on equal dates the lower sequence wins.
            if (!due || t->fireDate < due->fireDate ||
                (t->fireDate == due->fireDate && t->sequence < due->sequence))
                due = t;
        }
        if (due)
        {
            // The driven clock steps to the fire date, so the callback sees the time the timer was
            // due.
            if (!rl->wallClock)
                rl->drivenTime = std::max(rl->drivenTime, due->fireDate);
            const bool repeats = due->interval > 0;
            // The next date is set before the callback, so a callback that calls
            // CFRunLoopTimerSetNextFireDate overrides it.
            if (repeats)
                due->fireDate = repeatFrom(due->fireDate, due->interval, now, !rl->wallClock);
            due->rearmed = false;
            // This extra reference is handed back through releases below.
            CFRetain(due); // alive through its callback, whatever the callback does
            lock.unlock();
            if (due->callout)
                due->callout(due, due->context.info);
            lock.lock();
            // A one-shot timer ends after its callback unless the callback re-armed or invalidated
            // it. It is then detached and its info released, the release made without the lock.
            if (!repeats && !due->rearmed && due->valid)
            {
                due->valid = false;
                detach(due, releases);
                lock.unlock();
                due->releaseInfo();
                lock.lock();
            }
            releases.push_back(due);
            lock.unlock();
            releaseAll(releases);
            lock.lock();
            continue;
        }
        // On a driven clock, no timer is due by the target any more, so the clock lands on the
        // target and the run times out.
        if (!rl->wallClock)
        {
            rl->drivenTime = std::max(rl->drivenTime, target);
            break;
        }
        if (now >= target)
            break;
        // Sleep until the next timer of this mode is due, the time is up, or someone wakes us.
        double until = target;
        // The wait ends no later than the earliest fire date of a valid timer in this mode. That
        // date may already be past, which gives a zero wait.
        for (auto* t : rl->timers)
            if (t->valid && t->inMode(mode))
                until = std::min(until, t->fireDate);
        // A wake-up that arrived while the lock was released is handled without sleeping.
        if (rl->wakeRequested)
        {
            rl->wakeRequested = false;
            continue;
        }
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(std::max(0.0, until - now));
        // until - now is a span of steady_clock seconds, since the loop's wall time is
        // steady_clock plus a fixed offset.
        rl->wake.wait_until(
            lock, std::chrono::time_point_cast<std::chrono::steady_clock::duration>(deadline),
            [&] { return rl->wakeRequested || rl->stopRequested; });
        rl->wakeRequested = false;
    }
    --rl->depth;
    return result;
}

__CFRunLoop* loopArg(CFRunLoopRef rl, const char* function)
{
    return tvxcf::as<__CFRunLoop>(rl, function);
}
__CFRunLoopTimer* timerArg(CFRunLoopTimerRef t, const char* function)
{
    return tvxcf::as<__CFRunLoopTimer>(t, function);
}

} // namespace

extern "C"
{
    // Made through the constant-string table, so each is immortal and is the same object as any
    // other constant string with this text.
    const CFStringRef kCFRunLoopDefaultMode = __CFStringMakeConstantString("kCFRunLoopDefaultMode");
    const CFStringRef kCFRunLoopCommonModes = __CFStringMakeConstantString("kCFRunLoopCommonModes");

    CFTypeID CFRunLoopGetTypeID(void)
    {
        return tvxcf::kRunLoopType;
    }
    CFTypeID CFRunLoopTimerGetTypeID(void)
    {
        return tvxcf::kRunLoopTimerType;
    }

    CFRunLoopRef CFRunLoopGetCurrent(void)
    {
        return currentLoop();
    }

    CFRunLoopRef CFRunLoopGetMain(void)
    {
        if (currentThread() == getpid())
            return currentLoop();
        std::lock_guard<std::mutex> lock(lockObject());
        // When another thread asks first, the main loop is created here and registered; the main
        // thread later adopts this same object.
        return loopOf(getpid());
    }

    SInt32 CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                              Boolean returnAfterSourceHandled)
    {
        if (!tvxcf::as<__CFString>(mode, "CFRunLoopRunInMode"))
            return kTvxCFRunLoopRunRefused;
        // Runs happen only in a single named mode. Timers added for the common modes are stored
        // under the default mode, so they fire when that mode runs.
        if (tvxcf::hasText(mode, "kCFRunLoopCommonModes"))
        {
            tvxcf::report("CFRunLoopRunInMode", "a loop runs in one mode, not in the common modes");
            return kCFRunLoopRunFinished;
        }
        return run(currentLoop(), tvxcf::text(mode), seconds, returnAfterSourceHandled);
    }

    SInt32 TvxCFRunLoopAdvance(CFRunLoopRef rl, double milliseconds)
    {
        __CFRunLoop* loop = loopArg(rl, "TvxCFRunLoopAdvance");
        if (!loop)
            return kTvxCFRunLoopRunRefused;
        const char* why = nullptr;
        {
            std::lock_guard<std::mutex> lock(lockObject());
            // Driven advancing is allowed only on the owning thread with a driven clock. The
            // checks are made under the lock and the report after it is released.
            if (loop->owner != currentThread())
                why = "the loop belongs to another thread";
            else if (loop->wallClock)
                why = "the loop follows the wall clock";
            else if (!(milliseconds >= 0) || std::isinf(milliseconds))
                why = "the time must be finite and not negative";
        }
        if (why)
        {
            tvxcf::report("TvxCFRunLoopAdvance", why);
            return kTvxCFRunLoopRunRefused;
        }
        // Example: advancing 250 ms from time 1.0, with a timer due at 1.1 repeating every 0.1,
        // fires it at 1.1 and 1.2. The clock is then left at 1.25, with the next firing at 1.3.
        return run(loop, "kCFRunLoopDefaultMode", milliseconds / 1000.0, false);
    }

    void TvxCFRunLoopSetWallClock(CFRunLoopRef rl, Boolean followWallClock)
    {
        __CFRunLoop* loop = loopArg(rl, "TvxCFRunLoopSetWallClock");
        if (!loop)
            return;
        std::lock_guard<std::mutex> lock(lockObject());
        if (bool(followWallClock) == loop->wallClock)
            return;
        // The clock carries on from where it stands, so fire dates keep their meaning.
        if (followWallClock)
        {
            // Example: drivenTime 5.0 and a monotonic reading of 1000.0 give offset -995.0, so
            // now() reads 5.0 at the switch and then grows with real time.
            loop->wallOffset = loop->drivenTime - monotonicSeconds();
        }
        else
        {
            // Back to driven: the clock keeps the last wall reading, on the grid.
            loop->drivenTime = onGrid(monotonicSeconds() + loop->wallOffset);
        }
        loop->wallClock = followWallClock;
        // Wakes a sleeping run so it works out its horizon again under the new clock.
        loop->wakeRequested = true;
        loop->wake.notify_all();
    }

    Boolean TvxCFRunLoopFollowsWallClock(CFRunLoopRef rl)
    {
        __CFRunLoop* loop = loopArg(rl, "TvxCFRunLoopFollowsWallClock");
        if (!loop)
            return false;
        std::lock_guard<std::mutex> lock(lockObject());
        return loop->wallClock;
    }

    CFAbsoluteTime TvxCFRunLoopGetTime(CFRunLoopRef rl)
    {
        __CFRunLoop* loop = loopArg(rl, "TvxCFRunLoopGetTime");
        if (!loop)
            return 0;
        std::lock_guard<std::mutex> lock(lockObject());
        return loop->now();
    }

    CFAbsoluteTime CFAbsoluteTimeGetCurrent(void)
    {
        return TvxCFRunLoopGetTime(currentLoop());
    }

    Boolean TvxCFRunLoopPerformFunction(CFRunLoopRef rl, CFRunLoopMode mode,
                                        void (*function)(void*), void* info)
    {
        __CFRunLoop* loop = loopArg(rl, "TvxCFRunLoopPerformFunction");
        if (!loop || !tvxcf::as<__CFString>(mode, "TvxCFRunLoopPerformFunction"))
            return false;
        if (!function)
        {
            tvxcf::report("TvxCFRunLoopPerformFunction", "null function");
            return false;
        }
        std::lock_guard<std::mutex> lock(lockObject());
        // Checked under the lock, because ThreadLoop's destructor clears alive and the queue under
        // it.
        if (!loop->alive)
        {
            tvxcf::report("TvxCFRunLoopPerformFunction", "the loop's thread has ended");
            return false;
        }
        loop->performs.push_back({modeName(mode), function, info});
        loop->wakeRequested = true;
        loop->wake.notify_all();
        return true;
    }

    void CFRunLoopStop(CFRunLoopRef rl)
    {
        __CFRunLoop* loop = loopArg(rl, "CFRunLoopStop");
        if (!loop)
            return;
        std::lock_guard<std::mutex> lock(lockObject());
        // A stop with no run in progress is dropped, not saved for the next run.
        if (loop->depth == 0)
            return; // nothing running: nothing to stop
        loop->stopRequested = true;
        loop->wake.notify_all();
    }

    void CFRunLoopWakeUp(CFRunLoopRef rl)
    {
        __CFRunLoop* loop = loopArg(rl, "CFRunLoopWakeUp");
        if (!loop)
            return;
        std::lock_guard<std::mutex> lock(lockObject());
        loop->wakeRequested = true;
        loop->wake.notify_all();
    }

    CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate,
                                           CFTimeInterval interval, CFOptionFlags, CFIndex,
                                           CFRunLoopTimerCallBack callout,
                                           CFRunLoopTimerContext* context)
    {
        if (!std::isfinite(fireDate))
        {
            tvxcf::report("CFRunLoopTimerCreate", "the fire date must be finite");
            return nullptr;
        }
        __CFRunLoopTimer* t = new __CFRunLoopTimer;
        t->fireDate = onGrid(fireDate);
        // A zero, negative or NaN interval makes a one-shot timer, and infinity becomes 1e12
        // seconds. A positive value under 0.1 ms is raised to 0.1 ms.
        t->interval = !(interval > 0)        ? 0
                      : std::isinf(interval) ? 1e12
                                             : std::max(interval, kMinimumInterval);
        t->callout = callout;
        if (context)
        {
            t->context = *context;
            // The retained info replaces the given one; releaseInfo later hands that value to
            // context.release.
            if (context->retain)
                t->context.info = const_cast<void*>(context->retain(context->info));
        }
        return t;
    }

    void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        static const char* const fn = "CFRunLoopAddTimer";
        __CFRunLoop* loop = loopArg(rl, fn);
        __CFRunLoopTimer* t = timerArg(timer, fn);
        if (!loop || !t || !tvxcf::as<__CFString>(mode, fn))
            return;
        std::lock_guard<std::mutex> lock(lockObject());
        // The timer's loop state may change on another thread, so these checks are made under the
        // lock.
        const char* why = !t->valid                      ? "the timer is invalid"
                          : !loop->alive                 ? "the loop's thread has ended"
                          : (t->loop && t->loop != loop) ? "the timer is in another run loop"
                                                         : nullptr;
        if (why)
        {
            tvxcf::report(fn, why);
            return;
        }
        // On the first mode the timer joins the loop, takes a sequence and is retained by the
        // loop. Later modes only add names.
        if (!t->loop)
        {
            t->loop = loop;
            t->sequence = nextSequence();
            loop->timers.push_back(t);
            CFRetain(t);
        }
        std::string m = modeName(mode);
        if (!t->inMode(m))
            t->modes.push_back(m);
        loop->wakeRequested = true;
        loop->wake.notify_all();
    }

    void CFRunLoopRemoveTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        static const char* const fn = "CFRunLoopRemoveTimer";
        __CFRunLoop* loop = loopArg(rl, fn);
        __CFRunLoopTimer* t = timerArg(timer, fn);
        if (!loop || !t || !tvxcf::as<__CFString>(mode, fn))
            return;
        Releases releases;
        {
            std::lock_guard<std::mutex> lock(lockObject());
            // A timer that is in another loop, or in none, is left untouched.
            if (t->loop != loop)
                return;
            std::string m = modeName(mode);
            t->modes.erase(std::remove(t->modes.begin(), t->modes.end(), m), t->modes.end());
            // The loop lets go of the timer only when its last mode is removed. The timer stays
            // valid and may be added again.
            if (t->modes.empty())
                detach(t, releases);
        }
        releaseAll(releases);
    }

    Boolean CFRunLoopContainsTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        static const char* const fn = "CFRunLoopContainsTimer";
        __CFRunLoop* loop = loopArg(rl, fn);
        __CFRunLoopTimer* t = timerArg(timer, fn);
        if (!loop || !t || !tvxcf::as<__CFString>(mode, fn))
            return false;
        std::lock_guard<std::mutex> lock(lockObject());
        return t->loop == loop && t->inMode(modeName(mode));
    }

    void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerInvalidate");
        if (!t)
            return;
        Releases releases;
        {
            std::lock_guard<std::mutex> lock(lockObject());
            // A second invalidation does nothing, so the info is released and the loop's reference
            // dropped only once.
            if (!t->valid)
                return;
            t->valid = false;
            detach(t, releases);
        }
        // Keep the timer alive while its info goes (the loop's reference may be the last).
        CFRetain(t);
        releaseAll(releases);
        t->releaseInfo();
        CFRelease(t);
    }

    Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerIsValid");
        if (!t)
            return false;
        std::lock_guard<std::mutex> lock(lockObject());
        return t->valid;
    }

    Boolean CFRunLoopTimerDoesRepeat(CFRunLoopTimerRef timer)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerDoesRepeat");
        // Whether a timer repeats is fixed at creation, so no lock is taken.
        return t && t->interval > 0;
    }

    CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerGetInterval");
        return t ? t->interval : 0;
    }

    CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerGetNextFireDate");
        if (!t)
            return 0;
        std::lock_guard<std::mutex> lock(lockObject());
        return t->fireDate;
    }

    void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer, CFAbsoluteTime fireDate)
    {
        __CFRunLoopTimer* t = timerArg(timer, "CFRunLoopTimerSetNextFireDate");
        if (!t)
            return;
        if (!std::isfinite(fireDate))
        {
            tvxcf::report("CFRunLoopTimerSetNextFireDate", "the fire date must be finite");
            return;
        }
        std::lock_guard<std::mutex> lock(lockObject());
        // A date set on an invalid timer is ignored, so it cannot be brought back.
        if (!t->valid)
            return;
        t->fireDate = onGrid(fireDate);
        // A fresh sequence places the timer after others due at the same date.
        t->sequence = nextSequence();
        // run reads this after the callback, so a one-shot timer that sets its own date inside its
        // callback stays armed.
        t->rearmed = true;
        if (t->loop)
        {
            t->loop->wakeRequested = true;
            t->loop->wake.notify_all();
        }
    }

} // extern "C"
