// Parameter listeners: delivery on the creating thread's run loop, coalescing by interval,
// the sender exclusion rule, gestures, announcements of every parameter, and disposal.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "probe_support.h"

namespace
{

// One delivery as record saw it: the registration object it was addressed to, the event type, the
// parameter ID and the value.
struct Heard
{
    void* object;
    AudioUnitEventType type;
    AudioUnitParameterID id;
    float value;
};

// Callback for every listener made by create: refCon is the vector passed there, so the vector
// must outlive the listener; the host-time argument is ignored.
void record(void* refCon, void* object, const AudioUnitEvent* event, UInt64,
            AudioUnitParameterValue value)
{
    static_cast<std::vector<Heard>*>(refCon)->push_back(
        {object, event->mEventType, event->mArgument.mParameter.mParameterID, value});
}

class Listeners : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProbeEffect::next() = auprobe::setup();
        unit = std::make_unique<TestUnit>(probeComponent(), kTvxRouteFactory);
        ASSERT_EQ(unit->status, noErr);
        // Listeners deliver on the run loop of the thread that created them, so creating them on
        // the test thread lets run() drive every delivery.
        loop = CFRunLoopGetCurrent();
    }
    // Disposes only the listeners still in listeners; a test that disposes one itself clears the
    // vector first, so TearDown does not dispose it a second time.
    void TearDown() override
    {
        for (AUEventListenerRef l : listeners)
            AUListenerDispose(l);
    }

    // The one interval is passed both as the notification interval and as the granularity. The
    // default of 0.05 s is the 50 ms the timing checks below count against.
    AUEventListenerRef create(std::vector<Heard>& heard, Float32 interval = 0.05f)
    {
        AUEventListenerRef l = nullptr;
        EXPECT_EQ(AUEventListenerCreate(record, &heard, loop, kCFRunLoopDefaultMode, interval,
                                        interval, &l),
                  noErr);
        listeners.push_back(l);
        return l;
    }
    AudioUnitParameter parameter(AudioUnitParameterID id) const
    {
        return AudioUnitParameter{unit->unit, id, kAudioUnitScope_Global, 0};
    }
    // Registers object for one event type on one parameter of the unit. The object is what record
    // hears back, and it is what a sender names to leave its own registration out.
    void listen(AUEventListenerRef l, void* object, AudioUnitEventType type,
                AudioUnitParameterID id)
    {
        AudioUnitEvent e{};
        e.mEventType = type;
        e.mArgument.mParameter = parameter(id);
        ASSERT_EQ(AUEventListenerAddEventType(l, object, &e), noErr);
    }
    // Except with a zero interval, no callback reaches record until the loop is advanced here for
    // ms milliseconds.
    void run(double ms) { TvxCFRunLoopAdvance(loop, ms); }

    std::unique_ptr<TestUnit> unit;
    CFRunLoopRef loop = nullptr;
    std::vector<AUEventListenerRef> listeners;
    // Only the addresses matter: they tell apart two registrations on the same listener.
    int objectA = 0, objectB = 0;
};

// Three sets within one interval collapse into one delivery of the last value, 0.3. After that
// delivery, 0.4 must wait 50 ms: run(20) is too soon, and 20 + 40 = 60 ms is late enough.
TEST_F(Listeners, ValueChangesCoalesceWithinTheInterval)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    listen(l, &objectA, kAudioUnitEvent_ParameterValueChange, 0);
    for (float v : {0.1f, 0.2f, 0.3f})
    {
        const AudioUnitParameter p = parameter(0);
        ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, v, 0), noErr);
    }
    EXPECT_EQ(unit->get(0), 0.3f); // stored at once
    EXPECT_TRUE(heard.empty());    // delivered only by the run loop
    run(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, 0.3f);
    EXPECT_EQ(heard[0].object, &objectA);

    // The next change waits for the interval since the last delivery.
    const AudioUnitParameter p = parameter(0);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, 0.4f, 0), noErr);
    run(20);
    EXPECT_EQ(heard.size(), 1u);
    run(40);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].value, 0.4f);
}

// l has two registrations on parameter 1, and m has one with a null object.
TEST_F(Listeners, TheSenderDoesNotHearItself)
{
    std::vector<Heard> mine, other;
    AUEventListenerRef l = create(mine);
    AUEventListenerRef m = create(other);
    listen(l, &objectA, kAudioUnitEvent_ParameterValueChange, 1);
    listen(l, &objectB, kAudioUnitEvent_ParameterValueChange, 1);
    listen(m, nullptr, kAudioUnitEvent_ParameterValueChange, 1);
    const AudioUnitParameter p = parameter(1);

    // Naming (l, &objectA) skips only that one registration: l still hears through objectB, and m
    // hears as usual.
    ASSERT_EQ(AUParameterSet(l, &objectA, &p, 2.0f, 0), noErr);
    run(60);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].object, &objectB);
    ASSERT_EQ(other.size(), 1u);

    // A null sending object silences every registration of the sending listener.
    ASSERT_EQ(AUParameterSet(l, nullptr, &p, 3.0f, 0), noErr);
    run(60);
    EXPECT_EQ(mine.size(), 1u);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[1].value, 3.0f);
}

// Gesture events are not coalesced: begin, end and a second begin on the same parameter all
// arrive, in the order sent, within one advance.
TEST_F(Listeners, GesturesArriveInOrder)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    for (AudioUnitEventType t :
         {kAudioUnitEvent_BeginParameterChangeGesture, kAudioUnitEvent_EndParameterChangeGesture,
          kAudioUnitEvent_ParameterValueChange})
        listen(l, nullptr, t, 0);
    AudioUnitEvent e{};
    e.mArgument.mParameter = parameter(0);
    for (AudioUnitEventType t :
         {kAudioUnitEvent_BeginParameterChangeGesture, kAudioUnitEvent_EndParameterChangeGesture,
          kAudioUnitEvent_BeginParameterChangeGesture})
    {
        e.mEventType = t;
        ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &e), noErr);
    }
    run(1);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].type, kAudioUnitEvent_BeginParameterChangeGesture);
    EXPECT_EQ(heard[1].type, kAudioUnitEvent_EndParameterChangeGesture);
    EXPECT_EQ(heard[2].type, kAudioUnitEvent_BeginParameterChangeGesture);
}

// unit->set changes values without notice, so nothing is heard until the AnyParameter
// announcement. That announcement then delivers each registered parameter's current value, here in
// ID order 0 then 1.
TEST_F(Listeners, AnnouncingAnyParameterDeliversCurrentValues)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 0);
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 1);
    ASSERT_EQ(unit->set(0, 1.75f), noErr); // stored without notice
    ASSERT_EQ(unit->set(1, -2.0f), noErr);
    run(1);
    EXPECT_TRUE(heard.empty());
    const AudioUnitParameter any = parameter(kAUParameterListener_AnyParameter);
    ASSERT_EQ(AUParameterListenerNotify(nullptr, nullptr, &any), noErr);
    run(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, 0u);
    EXPECT_EQ(heard[0].value, 1.75f);
    EXPECT_EQ(heard[1].id, 1u);
    EXPECT_EQ(heard[1].value, -2.0f);
}

TEST_F(Listeners, DisposalDropsPendingDeliveries)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    // This test disposes l itself, so l is taken off TearDown's list.
    listeners.clear();
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 0);
    const AudioUnitParameter p = parameter(0);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, 0.5f, 0), noErr);
    ASSERT_EQ(AUListenerDispose(l), noErr);
    run(100);
    EXPECT_TRUE(heard.empty());
    // Disposing a listener that is already gone is refused rather than done twice.
    EXPECT_EQ(AUListenerDispose(l), kAudio_ParamError);
}

// A listener that disposes itself from its first callback hears nothing more.
struct SelfDisposing
{
    // listener is filled in by AUEventListenerCreate, and calls counts every delivery that reaches
    // the callback.
    AUEventListenerRef listener = nullptr;
    int calls = 0;
};

// The post-increment means only the first call disposes. Changes to both parameters are pending at
// that point, so calls staying at 1 shows the second delivery was dropped.
void disposeOnFirstCall(void* refCon, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
    auto* self = static_cast<SelfDisposing*>(refCon);
    if (self->calls++ == 0)
        AUListenerDispose(self->listener);
}

TEST_F(Listeners, ListenerMayDisposeItselfInItsCallback)
{
    SelfDisposing self;
    // This listener is kept out of listeners, because it disposes itself and TearDown must not
    // dispose it again.
    ASSERT_EQ(AUEventListenerCreate(disposeOnFirstCall, &self, loop, kCFRunLoopDefaultMode, 0.05f,
                                    0.05f, &self.listener),
              noErr);
    listen(self.listener, nullptr, kAudioUnitEvent_ParameterValueChange, 0);
    listen(self.listener, nullptr, kAudioUnitEvent_ParameterValueChange, 1);
    for (AudioUnitParameterID id : {0u, 1u})
    {
        const AudioUnitParameter p = parameter(id);
        ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, 0.5f, 0), noErr);
    }
    run(100);
    EXPECT_EQ(self.calls, 1);
}

// With a zero interval the callback runs inside AUParameterSet itself, so heard is checked without
// advancing the loop.
TEST_F(Listeners, ZeroIntervalCallsBackAtOnce)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard, 0.0f);
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 2);
    const AudioUnitParameter p = parameter(2);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, 1.0f, 0), noErr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, 1.0f);
}

TEST_F(Listeners, ChangesFromAnotherThreadArriveOnTheListenersLoop)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 0);
    const AudioUnitParameter p = parameter(0);
    // One hundred sets on another thread produce no callback there. They coalesce into one
    // delivery of the last value, 100, once this thread's loop runs for 60 ms.
    std::thread(
        [&]
        {
            for (int k = 1; k <= 100; ++k)
                AUParameterSet(nullptr, nullptr, &p, static_cast<float>(k), 0);
        })
        .join();
    EXPECT_TRUE(heard.empty());
    run(60);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, 100.0f);
}

// Destroying the unit drops both the pending 0.5 notice and the registration. A new unit that gets
// the same handle does not inherit the registration, so the later 0.25 is not heard either.
TEST_F(Listeners, RegistrationsEndWithTheirUnit)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = create(heard);
    listen(l, nullptr, kAudioUnitEvent_ParameterValueChange, 0);
    const AudioUnitParameter old = parameter(0);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &old, 0.5f, 0), noErr);
    unit.reset(); // pending and registered notices for the unit go with it
    AudioUnitParameterValue v;
    EXPECT_EQ(AudioUnitGetParameter(old.mAudioUnit, 0, kAudioUnitScope_Global, 0, &v),
              kAudio_ParamError);
    unit = std::make_unique<TestUnit>(probeComponent(), kTvxRouteFactory); // may reuse the handle
    const AudioUnitParameter p = parameter(0);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, 0.25f, 0), noErr);
    run(100);
    EXPECT_TRUE(heard.empty());
}

// A null callback, a NaN interval, an unrecognised event type 9 and a null event are all refused
// with kAudio_ParamError. Setting parameter 99 reports an invalid parameter, and a null unit
// reports kAudio_ParamError.
TEST_F(Listeners, BadArguments)
{
    std::vector<Heard> heard;
    AUEventListenerRef l = nullptr;
    EXPECT_EQ(AUEventListenerCreate(nullptr, &heard, loop, kCFRunLoopDefaultMode, 0.05f, 0.05f, &l),
              kAudio_ParamError);
    EXPECT_EQ(AUEventListenerCreate(record, &heard, loop, kCFRunLoopDefaultMode, NAN, 0.05f, &l),
              kAudio_ParamError);
    AudioUnitEvent e{};
    e.mEventType = 9;
    AUEventListenerRef good = create(heard);
    EXPECT_EQ(AUEventListenerAddEventType(good, nullptr, &e), kAudio_ParamError);
    EXPECT_EQ(AUEventListenerAddEventType(good, nullptr, nullptr), kAudio_ParamError);
    const AudioUnitParameter p = parameter(99);
    EXPECT_EQ(AUParameterSet(nullptr, nullptr, &p, 1.0f, 0), kAudioUnitErr_InvalidParameter);
    const AudioUnitParameter dead{nullptr, 0, kAudioUnitScope_Global, 0};
    EXPECT_EQ(AUParameterSet(nullptr, nullptr, &dead, 1.0f, 0), kAudio_ParamError);
}

} // namespace
