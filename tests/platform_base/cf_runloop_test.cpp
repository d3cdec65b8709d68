// Run-loop timers in driven time, thread ownership, modes, stopping, and the wall clock.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Runs body on a new thread, so it meets a fresh run loop (clock at its start value, no
// timers) that ends with the thread.
void onFreshThread(const std::function<void()>& body)
{
    // Joining before returning keeps every local the body captures by reference alive for the
    // whole body, and lets the caller check what the thread's end left behind.
    std::thread t(body);
    t.join();
}

// One entry per callback, so tests can check both the order of firings and the clock value at each
// one.
struct Firing
{
    std::string name;
    double time; // the loop's clock during the callback
};

// A timer that logs its firings and runs an optional action inside its callback.
struct Probe
{
    std::string name;
    // Not owned; fire pushes to it without a check, so it must point to a live vector whenever the
    // timer can fire.
    std::vector<Firing>* log;
    std::function<void(CFRunLoopTimerRef)> action;
    // Bumped by the context's retain and release callbacks, so tests can check that the loop pairs
    // them around the timer's life.
    int retains = 0, releases = 0;
};

// Returns info unchanged, so the timer's info stays this Probe; only the count changes, and the
// Probe's own lifetime is its stack frame.
const void* retainProbe(const void* info)
{
    ++static_cast<Probe*>(const_cast<void*>(info))->retains;
    return info;
}
void releaseProbe(const void* info)
{
    ++static_cast<Probe*>(const_cast<void*>(info))->releases;
}

void fire(CFRunLoopTimerRef timer, void* info)
{
    Probe* p = static_cast<Probe*>(info);
    // The firing is logged before the action runs, so an action that rearms or removes the timer
    // already sees the current firing in the log.
    p->log->push_back({p->name, CFAbsoluteTimeGetCurrent()});
    if (p->action)
        p->action(timer);
}

// A timer added to the current loop's default mode; the caller releases it.
CFRunLoopTimerRef addTimer(Probe& probe, double delay, double interval,
                           CFRunLoopMode mode = kCFRunLoopDefaultMode)
{
    // Version 0, the probe as info, its retain and release counters, and no description callback;
    // the tests expect the retain to happen once, when the timer is created.
    CFRunLoopTimerContext context = {0, &probe, retainProbe, releaseProbe, nullptr};
    CFRunLoopRef rl = CFRunLoopGetCurrent();
    // The fire date is the loop's own clock plus the delay, so delays count in driven time; a
    // negative delay makes the timer overdue at once. Flags and order are 0.
    CFRunLoopTimerRef t = CFRunLoopTimerCreate(nullptr, TvxCFRunLoopGetTime(rl) + delay, interval,
                                               0, 0, fire, &context);
    // The loop takes its own reference; once the loop lets go, the create reference returned here
    // is the only one left.
    CFRunLoopAddTimer(rl, t, mode);
    return t;
}

// Drops the times so a firing order can be compared as one vector.
std::vector<std::string> names(const std::vector<Firing>& log)
{
    std::vector<std::string> out;
    for (auto& f : log)
        out.push_back(f.name);
    return out;
}

TEST(CFRunLoopDriven, TimersFireInDueOrderAtTheirOwnFireDates)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            Probe a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}}, d{"d", &log, {}};
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // Taken before any timer is added, so every due date below is measured from it.
            const double start = TvxCFRunLoopGetTime(rl);
            EXPECT_GT(start, 0.0);
            // Delays of 30, 10, 20 and 10 ms; b and d tie at 10 ms, and b was added first.
            CFRunLoopTimerRef timers[] = {addTimer(a, 0.030, 0), addTimer(b, 0.010, 0),
                                          addTimer(c, 0.020, 0), addTimer(d, 0.010, 0)};
            // All four fall due inside the 50 ms step, which is used up in full, so the run times
            // out.
            EXPECT_EQ(TvxCFRunLoopAdvance(rl, 50), kCFRunLoopRunTimedOut);
            // Equal dates fire in the order the timers were added.
            EXPECT_EQ(names(log), (std::vector<std::string>{"b", "d", "c", "a"}));
            // Matches the logged order b, d, c, a: each firing carries its own due date, not the
            // time the step ended.
            const double due[] = {0.010, 0.010, 0.020, 0.030};
            for (size_t i = 0; i < log.size(); ++i)
                EXPECT_DOUBLE_EQ(log[i].time, start + due[i]);
            // The clock ends at the end of the step (50 ms), not at the last firing (30 ms).
            EXPECT_DOUBLE_EQ(TvxCFRunLoopGetTime(rl), start + 0.050);
            for (CFRunLoopTimerRef t : timers)
            {
                // One-shot timers are invalidated after firing and the loop lets go of them.
                EXPECT_FALSE(CFRunLoopTimerIsValid(t));
                EXPECT_FALSE(CFRunLoopContainsTimer(rl, t, kCFRunLoopDefaultMode));
                // Only the reference from addTimer is left.
                EXPECT_EQ(CFGetRetainCount(t), 1);
                CFRelease(t);
            }
            for (Probe* p : {&a, &b, &c, &d})
            {
                // One retain, when the timer was created.
                EXPECT_EQ(p->retains, 1);
                EXPECT_EQ(p->releases, 1); // the context's info is released exactly once
            }
        });
}

TEST(CFRunLoopDriven, RepeatingTimersCatchUpEveryTickOfALongStep)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            Probe tick{"tick", &log, {}};
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            const double start = TvxCFRunLoopGetTime(rl);
            // First due 50 ms after start, then every 50 ms.
            CFRunLoopTimerRef t = addTimer(tick, 0.050, 0.050);
            struct Step
            {
                double ms;
                size_t total; // firings so far
            };
            // Traced: at 49 ms nothing is due; at 50 the first tick; the 200 ms step reaches 250
            // and fires 100, 150, 200 and 250 (5 in all); a 0 ms step fires nothing; 274.5 is
            // still short of 300; at 300 the sixth.
            const Step steps[] = {{49, 0}, {1, 1}, {200, 5}, {0, 5}, {24.5, 5}, {25.5, 6}};
            for (const Step& s : steps)
            {
                TvxCFRunLoopAdvance(rl, s.ms);
                EXPECT_EQ(log.size(), s.total) << "after a step of " << s.ms << " ms";
            }
            for (size_t i = 0; i < log.size(); ++i)
                EXPECT_NEAR(log[i].time, start + 0.050 * double(i + 1), 1e-9);
            EXPECT_TRUE(CFRunLoopTimerDoesRepeat(t));
            // Six firings, at 50 through 300 ms, leave the next due at 350 ms.
            EXPECT_NEAR(CFRunLoopTimerGetNextFireDate(t), start + 0.350, 1e-9);
            CFRunLoopTimerInvalidate(t);
            // Invalidation makes the loop drop the timer, which releases the info now; the
            // CFRelease below must not release it a second time.
            EXPECT_EQ(tick.releases, 1);
            CFRelease(t);
            EXPECT_EQ(tick.releases, 1);
        });
}

TEST(CFRunLoopDriven, CallbacksMayRemoveInvalidateAndAddTimers)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // "self" removes itself on its second firing; "killer" invalidates "victim", due at the
            // same date but added later; "spawner" adds "child", which falls due within the step.
            Probe self{"self", &log, {}}, killer{"killer", &log, {}}, victim{"victim", &log, {}};
            Probe spawner{"spawner", &log, {}}, child{"child", &log, {}};
            // self fires at 10 and 20 ms and removes itself in the second callback.
            int selfCount = 0;
            CFRunLoopTimerRef childTimer = nullptr;
            CFRunLoopTimerRef selfTimer = addTimer(self, 0.010, 0.010);
            self.action = [&](CFRunLoopTimerRef t)
            {
                if (++selfCount == 2)
                    CFRunLoopRemoveTimer(rl, t, kCFRunLoopDefaultMode);
            };
            CFRunLoopTimerRef killerTimer = addTimer(killer, 0.040, 0);
            CFRunLoopTimerRef victimTimer = addTimer(victim, 0.040, 0.005);
            killer.action = [&](CFRunLoopTimerRef) { CFRunLoopTimerInvalidate(victimTimer); };
            CFRunLoopTimerRef spawnerTimer = addTimer(spawner, 0.050, 0);
            spawner.action = [&](CFRunLoopTimerRef) { childTimer = addTimer(child, 0.005, 0); };

            // Traced: self at 10 and 20; killer at 40 invalidates victim before it fires, although
            // victim falls due at the same date; spawner at 50 adds child, due at 55, still inside
            // the 100 ms step.
            TvxCFRunLoopAdvance(rl, 100);
            EXPECT_EQ(names(log),
                      (std::vector<std::string>{"self", "self", "killer", "spawner", "child"}));
            // log[3] is spawner, and child falls due 5 ms after it.
            EXPECT_NEAR(log.back().time, log[3].time + 0.005, 1e-9);
            EXPECT_FALSE(CFRunLoopContainsTimer(rl, selfTimer, kCFRunLoopDefaultMode));
            EXPECT_TRUE(CFRunLoopTimerIsValid(selfTimer)); // removed, not invalidated
            // Invalidating released victim's info once, although victim never fired.
            EXPECT_EQ(victim.releases, 1);
            for (CFRunLoopTimerRef t :
                 {selfTimer, killerTimer, victimTimer, spawnerTimer, childTimer})
            {
                ASSERT_NE(t, nullptr);
                // Every timer is down to the test's reference, including self, which was removed
                // but stays valid.
                EXPECT_EQ(CFGetRetainCount(t), 1);
                CFRelease(t);
            }
            // self was only removed, so its info is released once, with its last reference here.
            EXPECT_EQ(self.releases, 1);
        });
}

TEST(CFRunLoopDriven, ATimerMayTakeItselfOutAndPutItselfBackInItsCallback)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            Probe p{"phoenix", &log, {}};
            p.action = [&](CFRunLoopTimerRef t)
            {
                // The test still holds its reference from addTimer, so the timer outlives the
                // removal and can be added back.
                CFRunLoopRemoveTimer(rl, t,
                                     kCFRunLoopDefaultMode); // the loop's reference goes here
                // The log already holds the current firing, so the first and second firings re-add
                // the timer and the third does not.
                if (log.size() < 3)
                {
                    // The date is set before re-adding, so the loop files the timer at its new
                    // date (+30 ms), not at its 10 ms interval.
                    CFRunLoopTimerSetNextFireDate(t, CFAbsoluteTimeGetCurrent() + 0.030);
                    CFRunLoopAddTimer(rl, t, kCFRunLoopDefaultMode);
                }
            };
            CFRunLoopTimerRef t = addTimer(p, 0.010, 0.010);
            TvxCFRunLoopAdvance(rl, 500);
            ASSERT_EQ(log.size(), 3u);
            // Firings fall at 10, 40 and 70 ms, so the first gap is 30 ms, not the 10 ms interval.
            EXPECT_NEAR(log[1].time - log[0].time, 0.030, 1e-9);
            EXPECT_FALSE(CFRunLoopContainsTimer(rl, t, kCFRunLoopDefaultMode));
            EXPECT_EQ(CFGetRetainCount(t), 1);
            CFRelease(t);
            EXPECT_EQ(p.releases, 1);
        });
}

TEST(CFRunLoopDriven, RearmingAOneShotTimerInsideItsCallbackKeepsIt)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            Probe p{"again", &log, {}};
            p.action = [&](CFRunLoopTimerRef t)
            {
                // A new date set from inside the callback keeps a one-shot timer alive; firings
                // fall at 10, 30 and 50 ms, so the first and third lie 40 ms apart.
                if (log.size() < 3)
                    CFRunLoopTimerSetNextFireDate(t, CFAbsoluteTimeGetCurrent() + 0.020);
            };
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            CFRunLoopTimerRef t = addTimer(p, 0.010, 0);
            TvxCFRunLoopAdvance(rl, 1000);
            EXPECT_EQ(log.size(), 3u);
            EXPECT_NEAR(log[2].time - log[0].time, 0.040, 1e-9);
            // The third firing sets no new date, so the one-shot timer is invalidated as usual.
            EXPECT_FALSE(CFRunLoopTimerIsValid(t));
            CFRelease(t);
        });
}

TEST(CFRunLoopDriven, TimersFireOnlyInTheirModes)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            Probe modal{"modal", &log, {}}, common{"common", &log, {}};
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // A custom mode that no Advance call runs.
            CFRunLoopTimerRef a = addTimer(modal, 0.010, 0, CFSTR("modal panel"));
            CFRunLoopTimerRef b = addTimer(common, 0.010, 0, kCFRunLoopCommonModes);
            // Advance runs the default mode, so only the timer added to the common modes fires.
            EXPECT_EQ(TvxCFRunLoopAdvance(rl, 20), kCFRunLoopRunTimedOut);
            EXPECT_EQ(names(log), std::vector<std::string>{"common"});
            // A run of zero seconds in the custom mode fires the already overdue modal timer and
            // then times out.
            EXPECT_EQ(CFRunLoopRunInMode(CFSTR("modal panel"), 0.0, false), kCFRunLoopRunTimedOut);
            EXPECT_EQ(names(log), (std::vector<std::string>{"common", "modal"}));
            // Nothing left in the mode: the run finishes at once, but the driven clock still moves.
            const double before = TvxCFRunLoopGetTime(rl);
            // Both one-shot timers have fired, so the default mode has nothing left to run.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.25, false),
                      kCFRunLoopRunFinished);
            EXPECT_DOUBLE_EQ(TvxCFRunLoopGetTime(rl), before + 0.25);
            CFRelease(a);
            CFRelease(b);
        });
}

TEST(CFRunLoopDriven, StopAndPerformedFunctionsEndARun)
{
    onFreshThread(
        []
        {
            std::vector<Firing> log;
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            Probe stopper{"stopper", &log, [&](CFRunLoopTimerRef) { CFRunLoopStop(rl); }};
            Probe later{"later", &log, {}};
            CFRunLoopTimerRef a = addTimer(stopper, 0.010, 0);
            CFRunLoopTimerRef b = addTimer(later, 0.020, 0);
            const double start = TvxCFRunLoopGetTime(rl);
            // stopper fires at 10 ms and stops the run long before its 1 s limit, and before later
            // is due at 20 ms.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0, false), kCFRunLoopRunStopped);
            EXPECT_EQ(names(log), std::vector<std::string>{"stopper"});
            EXPECT_DOUBLE_EQ(TvxCFRunLoopGetTime(rl), start + 0.010);
            CFRunLoopStop(rl); // not running: ignored, the next run is not cut short
            // later, due at 20 ms, fires within this step, which shows the earlier stop was not
            // kept pending.
            EXPECT_EQ(TvxCFRunLoopAdvance(rl, 100), kCFRunLoopRunTimedOut);
            EXPECT_EQ(names(log), (std::vector<std::string>{"stopper", "later"}));

            // Static so the lambda needs no capture and converts to a plain function pointer; it
            // is reset because its value persists across test runs.
            static int calls;
            calls = 0;
            auto count = [](void*) { ++calls; };
            ASSERT_TRUE(TvxCFRunLoopPerformFunction(rl, kCFRunLoopDefaultMode, count, nullptr));
            ASSERT_TRUE(TvxCFRunLoopPerformFunction(rl, kCFRunLoopDefaultMode, count, nullptr));
            EXPECT_EQ(calls, 0); // only inside a run
            // Returning after a handled source runs one queued function only and leaves the second
            // queued.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.1, true),
                      kCFRunLoopRunHandledSource);
            EXPECT_EQ(calls, 1);
            // This run performs the second function, then waits out its 0.1 s.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.1, false), kCFRunLoopRunTimedOut);
            EXPECT_EQ(calls, 2);
            CFRelease(a);
            CFRelease(b);
        });
}

TEST(CFRunLoopThreads, EachThreadHasItsLoopAndTimersFireOnlyOnTheOwner)
{
    // The test thread's own loop; asking again must give the same one.
    CFRunLoopRef mine = CFRunLoopGetCurrent();
    EXPECT_EQ(CFRunLoopGetCurrent(), mine);
    std::atomic<pid_t> firedOn{0};
    CFRunLoopRef theirs = nullptr;
    CFRunLoopTimerRef timer = nullptr;
    auto note = [](CFRunLoopTimerRef, void* info)
    { static_cast<std::atomic<pid_t>*>(info)->store(gettid()); };
    onFreshThread(
        [&]
        {
            theirs = CFRunLoopGetCurrent();
            // Added from this thread to the test thread's loop; a loop belongs to one thread.
            CFRunLoopTimerContext context = {0, &firedOn, nullptr, nullptr, nullptr};
            timer =
                CFRunLoopTimerCreate(nullptr, TvxCFRunLoopGetTime(mine), 0, 0, 0, note, &context);
            CFRunLoopAddTimer(mine, timer, kCFRunLoopDefaultMode);
            // A loop cannot be advanced from another thread.
            EXPECT_EQ(TvxCFRunLoopAdvance(mine, 10), kTvxCFRunLoopRunRefused);
            // Run from this thread, RunInMode runs this thread's own loop, which has no timers, so
            // nothing fires.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.1, false), kCFRunLoopRunFinished);
            EXPECT_EQ(firedOn.load(), 0);
        });
    EXPECT_NE(theirs, mine);
    // Advancing on the owning thread fires the timer that is already due.
    TvxCFRunLoopAdvance(mine, 1);
    EXPECT_EQ(firedOn.load(), gettid());
    CFRelease(timer);
    // True only when the test thread is the process's main thread (its thread id equals the
    // process id).
    if (gettid() == getpid())
    {
        EXPECT_EQ(CFRunLoopGetMain(), mine);
    }
}

TEST(CFRunLoopThreads, AThreadsEndReleasesItsTimers)
{
    // A null log is allowed here only because the timer never fires: the thread ends without
    // advancing its clock.
    Probe p{"left behind", nullptr, {}};
    CFRunLoopTimerRef timer = nullptr;
    onFreshThread([&] { timer = addTimer(p, 1.0, 0.5); });
    // The ended thread's loop let go of the timer, which is no longer valid.
    EXPECT_EQ(CFGetRetainCount(timer), 1);
    EXPECT_FALSE(CFRunLoopTimerIsValid(timer));
    EXPECT_EQ(p.releases, 1);
    // An invalid timer cannot be added to a loop.
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode); // refused: invalid
    EXPECT_FALSE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode));
    CFRelease(timer);
}

TEST(CFRunLoopDriven, Refusals)
{
    onFreshThread(
        []
        {
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // A step must be finite and not negative.
            for (double ms : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
                EXPECT_EQ(TvxCFRunLoopAdvance(rl, ms), kTvxCFRunLoopRunRefused);
            EXPECT_EQ(TvxCFRunLoopAdvance(nullptr, 1), kTvxCFRunLoopRunRefused);
            EXPECT_EQ(CFRunLoopRunInMode(nullptr, 1, false), kTvxCFRunLoopRunRefused);
            // The common-modes marker is not a mode that can be run, so the run ends at once.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopCommonModes, 1, false), kCFRunLoopRunFinished);
            EXPECT_FALSE(TvxCFRunLoopPerformFunction(rl, kCFRunLoopDefaultMode, nullptr, nullptr));
            // A timer with a NaN fire date is not created.
            EXPECT_EQ(CFRunLoopTimerCreate(nullptr, std::nan(""), 0, 0, 0, nullptr, nullptr),
                      nullptr);

            // A timer belongs to one loop.
            CFRunLoopTimerRef t = CFRunLoopTimerCreate(nullptr, 5.0, 0, 0, 0, nullptr, nullptr);
            CFRunLoopAddTimer(rl, t, kCFRunLoopDefaultMode);
            // t already belongs to rl, so another thread's loop cannot take it.
            onFreshThread(
                [&]
                {
                    CFRunLoopAddTimer(CFRunLoopGetCurrent(), t, kCFRunLoopDefaultMode);
                    EXPECT_FALSE(
                        CFRunLoopContainsTimer(CFRunLoopGetCurrent(), t, kCFRunLoopDefaultMode));
                });
            EXPECT_TRUE(CFRunLoopContainsTimer(rl, t, kCFRunLoopDefaultMode));
            // The test's reference plus rl's.
            EXPECT_EQ(CFGetRetainCount(t), 2);
            // Tiny intervals are raised, so a long driven step always ends.
            CFRunLoopTimerRef fast =
                CFRunLoopTimerCreate(nullptr, 1.0, 1e-12, 0, 0, nullptr, nullptr);
            // The interval is raised to at least 1e-4 s.
            EXPECT_GE(CFRunLoopTimerGetInterval(fast), 1e-4);
            CFRelease(fast);
            CFRelease(t); // the loop still holds it; released when this thread ends
        });
}

// On the wall clock a late loop fires a repeating timer once and skips the ticks it missed
// (a driven clock fires each of them).
TEST(CFRunLoopWallClock, ALateRepeatingTimerSkipsMissedTicks)
{
    onFreshThread(
        []
        {
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // Switched before adding the timer, so its fire date is counted from the wall clock.
            TvxCFRunLoopSetWallClock(rl, true);
            std::vector<Firing> log;
            Probe p{"late", &log, {}};
            CFRunLoopTimerRef t = addTimer(p, -0.5, 0.1); // five ticks overdue
            // A single pass fires the overdue timer once, not once per missed tick.
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), kCFRunLoopRunTimedOut);
            EXPECT_EQ(log.size(), 1u);
            // The next date is moved past the current time rather than left in the past.
            EXPECT_GT(CFRunLoopTimerGetNextFireDate(t), TvxCFRunLoopGetTime(rl));
            // Repeating timers stay in the loop until invalidated.
            CFRunLoopTimerInvalidate(t);
            CFRelease(t);
        });
}

TEST(CFRunLoopWallClock, FollowsTheWallClockWithoutAJumpAndWakesForPostedWork)
{
    onFreshThread(
        []
        {
            CFRunLoopRef rl = CFRunLoopGetCurrent();
            // Moves the driven clock 500 ms ahead, so a switch that reset the clock would show.
            TvxCFRunLoopAdvance(rl, 500);
            const double driven = TvxCFRunLoopGetTime(rl);
            TvxCFRunLoopSetWallClock(rl, true);
            EXPECT_TRUE(TvxCFRunLoopFollowsWallClock(rl));
            const double now = TvxCFRunLoopGetTime(rl);
            EXPECT_GE(now, driven);
            EXPECT_LT(now, driven + 1.0);
            // Under the wall clock the loop cannot be stepped by hand.
            EXPECT_EQ(TvxCFRunLoopAdvance(rl, 10), kTvxCFRunLoopRunRefused);

            // A timer falls due on the wall clock and stops the run long before its time is up.
            std::vector<Firing> log;
            Probe stopper{"stopper", &log, [&](CFRunLoopTimerRef) { CFRunLoopStop(rl); }};
            CFRunLoopTimerRef t = addTimer(stopper, 0.005, 0);
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 30.0, false), kCFRunLoopRunStopped);
            EXPECT_EQ(log.size(), 1u);
            // The firing lands no earlier than its due date on the wall clock.
            EXPECT_GE(log[0].time, now + 0.005);
            CFRelease(t);

            // Work posted from another thread wakes a waiting loop.
            Probe far{"far", &log, {}};
            // An hour-away timer keeps the mode from being empty, so the run below waits instead
            // of finishing at once.
            CFRunLoopTimerRef keep = addTimer(far, 3600, 0);
            // Runs alongside the waiting loop; the function it posts stops that loop, ending the
            // run well before its 30 s limit.
            std::thread poster(
                [rl]
                {
                    TvxCFRunLoopPerformFunction(
                        rl, kCFRunLoopDefaultMode,
                        [](void* r) { CFRunLoopStop(static_cast<CFRunLoopRef>(r)); }, rl);
                });
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 30.0, false), kCFRunLoopRunStopped);
            poster.join();
            // Switching back to the driven clock does not move time backwards.
            TvxCFRunLoopSetWallClock(rl, false);
            EXPECT_GE(TvxCFRunLoopGetTime(rl), now);
            CFRelease(keep);
        });
}

} // namespace
