// Timers on the run loop's driven clock, animations, and the file selector.

#include "toolkit_fixture.h"

#include <vector>

namespace toolkit_test
{
namespace
{

// Records the driven-clock time of each timer message. It then calls `onFire`, if set, with the
// timer that sent the message, so a test can act on the timer from inside its own firing.
class Target : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        if (message == CVSTGUITimer::kMsgTimer)
        { // compared as a pointer
            fired.push_back(StandIn::getTicks());
            if (onFire)
                onFire(static_cast<CVSTGUITimer*>(sender));
            // Only the timer message is answered as notified; any other message gets
            // kMessageUnknown.
            return kMessageNotified;
        }
        return kMessageUnknown;
    }
    std::vector<uint32> fired;
    std::function<void(CVSTGUITimer*)> onFire;
};

TEST(TimerTest, FiresEvery50MillisecondsOfDrivenTimeUntilStopped)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, 100, false);
    EXPECT_FALSE(timer->isRunning());
    // The timer is built with `false` for starting, so 500 ms of driven time produce no firing.
    EXPECT_TRUE(StandIn::advance(500));
    EXPECT_TRUE(target.fired.empty()); // not started
    EXPECT_TRUE(timer->setFireTime(50));
    EXPECT_EQ(timer->getFireTime(), 50u);
    const uint32 start = StandIn::getTicks();
    EXPECT_GT(start, 0u); // the clock starts above 0
    EXPECT_TRUE(timer->start());
    EXPECT_FALSE(timer->start()); // already running
    // 49 ms is one short of the first firing.
    StandIn::advance(49);
    EXPECT_TRUE(target.fired.empty());
    // The clock now reaches start + 200, which gives exactly four firings, each 50 ms after the
    // one before.
    StandIn::advance(151);
    EXPECT_EQ(target.fired,
              (std::vector<uint32>{start + 50, start + 100, start + 150, start + 200}));
    // Stopping succeeds once and reports false when the timer is already stopped, mirroring start.
    EXPECT_TRUE(timer->stop());
    EXPECT_FALSE(timer->stop());
    // A stopped timer stays silent, so the count stays at four.
    StandIn::advance(200);
    EXPECT_EQ(target.fired.size(), 4u);
    timer->forget();
}

TEST(TimerTest, NewFireTimeRestartsARunningTimerFromNow)
{
    Target target;
    // Built with `true`, the timer starts at once with a 100 ms period.
    auto* timer = new CVSTGUITimer(&target, 100, true);
    StandIn::advance(60);
    timer->setFireTime(50); // next firing 50 ms from now, not 40
    StandIn::advance(49);
    EXPECT_TRUE(target.fired.empty());
    // The 50th ms after the change is the first firing.
    StandIn::advance(1);
    EXPECT_EQ(target.fired.size(), 1u);
    timer->forget();
}

TEST(TimerTest, ReleasingARunningTimerStopsIt)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, 10, true);
    StandIn::advance(10);
    EXPECT_EQ(target.fired.size(), 1u);
    // Releasing the last reference while the timer runs must also stop it; otherwise the 100 ms
    // that follow would deliver firings to a dead timer.
    timer->forget();
    StandIn::advance(100);
    EXPECT_EQ(target.fired.size(), 1u);
}

TEST(TimerTest, ATimerMayStopOrReleaseItselfWhileFiring)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, 10, true);
    EXPECT_TRUE(timer->isRunning());
    // The callback stops the timer and drops the only reference from inside the firing. The 50 ms
    // advance covers five periods, yet only one firing may be recorded.
    target.onFire = [](CVSTGUITimer* t)
    {
        t->stop();
        t->forget(); // the timer stays alive until its firing returns
    };
    StandIn::advance(50);
    EXPECT_EQ(target.fired.size(), 1u);

    int calls = 0;
    auto* callbackTimer = new CVSTGUITimer([&calls](CVSTGUITimer*) { ++calls; }, 20);
    EXPECT_TRUE(callbackTimer->isRunning()); // the callback form starts at once
    StandIn::advance(100);
    // 100 ms at a 20 ms period gives firings at 20, 40, 60, 80 and 100.
    EXPECT_EQ(calls, 5);
    callbackTimer->forget();
}

// Records an animation's calls; reference counted so that the animator forgets it.
class Recorder : public Animation::IAnimationTarget, public CBaseObject
{
public:
    // `log` points to a list that the fixture owns. The destructor writes "released" there, so a
    // test can see exactly when the animator drops its reference.
    explicit Recorder(std::vector<std::string>* pLog)
        : log(pLog)
    {
    }
    ~Recorder() override { log->push_back("released"); }
    void animationStart(CView*, IdStringPtr name) override
    {
        log->push_back(std::string("start ") + name);
    }
    void animationTick(CView* view, IdStringPtr, float pos) override
    {
        positions.push_back(pos);
        // The view may be null, so the alpha is only set when there is a view to set it on.
        if (view)
            view->setAlphaValue(pos);
    }
    void animationFinished(CView*, IdStringPtr, bool wasCanceled) override
    {
        log->push_back(wasCanceled ? "cancelled" : "finished");
    }
    std::vector<std::string>* log;
    std::vector<float> positions;
};

class AnimationTest : public WindowFixture
{
protected:
    std::vector<std::string> log;
};

TEST_F(AnimationTest, LinearAnimationReachesItsEndValue)
{
    openFrame(20, 20);
    auto* v = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    frame->addView(v);
    v->setAlphaValue(0.f);
    auto* recorder = new Recorder(&log);
    // The extra reference keeps the recorder alive after the animator releases it at the finish,
    // so its positions can still be read.
    recorder->remember(); // keep it to read its positions
    frame->getAnimator()->addAnimation(v, "fade", recorder,
                                       new Animation::LinearTimingFunction(120));
    // The expected positions show that the first firing starts the animation at position 0, so
    // firing n sees (n - 1)·16 ms elapsed. After eight firings that is 112 ms, still short of 120;
    // the ninth, at 128 ms, clamps to 1 and finishes.
    StandIn::advance(16 * 8); // eight firings: not done yet
    EXPECT_EQ(log, std::vector<std::string>{"start fade"});
    StandIn::advance(16);
    EXPECT_EQ(log, (std::vector<std::string>{"start fade", "finished"}));
    ASSERT_EQ(recorder->positions.size(), 9u);
    EXPECT_EQ(recorder->positions.front(), 0.f);
    EXPECT_FLOAT_EQ(recorder->positions[1], 16.f / 120.f);
    EXPECT_EQ(recorder->positions.back(), 1.f);
    // Each tick sets the view's alpha to the position, so the last tick leaves it at 1.
    EXPECT_EQ(v->getAlphaValue(), 1.f);
    EXPECT_EQ(frame->getAnimator()->getNumAnimations(), 0u);
    recorder->forget();
    // Dropping the test's reference is the last release, which runs the destructor.
    EXPECT_EQ(log.back(), "released");
}

TEST_F(AnimationTest, RemovingOrReplacingAnAnimationCancelsIt)
{
    openFrame(20, 20);
    auto* v = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    frame->addView(v);
    auto* animator = frame->getAnimator();
    // The recorder is created with its one reference and handed to the animator, so removing the
    // animation both cancels it and deletes the recorder.
    animator->addAnimation(v, "a", new Recorder(&log), new Animation::LinearTimingFunction(100));
    StandIn::advance(16);
    animator->removeAnimation(v, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "cancelled", "released"}));
    log.clear();

    animator->addAnimation(v, "b", new Recorder(&log), new Animation::LinearTimingFunction(100));
    // Adding under a name that is already running cancels and releases the old animation at once,
    // before the new one has started.
    animator->addAnimation(v, "b", new Recorder(&log), new Animation::LinearTimingFunction(0));
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "released"}));
    // A length of 0 is already done at its first firing, so start and finish come in the same
    // tick.
    StandIn::advance(16); // length 0 ends at its first firing
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "released", "start b", "finished",
                                             "released"}));
    log.clear();

    // A view leaving the tree takes its animations with it.
    animator->addAnimation(v, "c", new Recorder(&log), new Animation::LinearTimingFunction(100));
    // Removing the view cancels its pending animation at once, without any clock advance.
    frame->removeView(v);
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "released"}));
    StandIn::advance(100);
}

TEST_F(AnimationTest, AnimationsRunningWhenTheFrameGoesAreCancelled)
{
    openFrame(20, 20);
    auto* v = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    frame->addView(v);
    frame->getAnimator()->addAnimation(v, "x", new Recorder(&log),
                                       new Animation::LinearTimingFunction(1000));
    StandIn::advance(32);
    // Releasing the frame cancels the running animation. The pointer is cleared afterwards so
    // nothing touches the released frame.
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"start x", "cancelled", "released"}));
    StandIn::advance(100); // no timer left behind
}

TEST(TimingTest, LinearPositionIsClamped)
{
    // Position is elapsed time divided by the length, clamped to 0..1: 60 of 120 gives 0.5, and
    // 500 gives 1. The animation is done once the elapsed time reaches the length, so 119 is not
    // done and 120 is.
    Animation::LinearTimingFunction f(120);
    EXPECT_EQ(f.getLength(), 120u);
    EXPECT_EQ(f.getPosition(0), 0.f);
    EXPECT_FLOAT_EQ(f.getPosition(60), 0.5f);
    EXPECT_EQ(f.getPosition(500), 1.f);
    EXPECT_FALSE(f.isDone(119));
    EXPECT_TRUE(f.isDone(120));
}

TEST(FileSelectorTest, AnswersWithTheResponseSetBeforehand)
{
    // The response is set before the selector exists; runModal then reports those paths as the
    // selection.
    StandIn::setFileSelectorResponse({"/tmp/a.wav", "/tmp/b.wav"});
    auto* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile);
    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 2u);
    EXPECT_STREQ(selector->getSelectedFile(0), "/tmp/a.wav");
    // Only indices 0 and 1 exist, so index 2 gives nullptr rather than failing.
    EXPECT_EQ(selector->getSelectedFile(2), nullptr);
    selector->forget();

    // An empty response stands for the user cancelling: runModal returns false and no files are
    // selected.
    StandIn::setFileSelectorResponse({});
    selector = CNewFileSelector::create();
    EXPECT_FALSE(selector->runModal()); // cancelled
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
    EXPECT_EQ(selector->getSelectedFile(0), nullptr);
    selector->forget();
}

} // namespace
} // namespace toolkit_test
