/*
 * Runs named animations on views, each driven by a target and a timing function that the animator
 * owns. Entries are shared pointers in a list, and changes during callbacks work on snapshots so
 * the list can change mid-loop. A roughly 60 Hz timer exists only while the list is non-empty;
 * each tick starts new entries, reports changed positions and finishes entries whose timing is
 * done. Finishing removes the entry, notifies the target and the notification object, and releases
 * the entry's references.
 */
#include "vstgui/lib/animation/animator.h"

#include "vstgui/lib/cview.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/standin.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI
{
namespace Animation
{

IdStringPtr Animator::kMsgAnimationFinished = "kMsgAnimationFinished";

float LinearTimingFunction::getPosition(uint32 milliseconds)
{
    // A zero-length animation jumps straight to its end.
    if (length == 0)
        return 1.f;
    // E.g. 50 ms of a 200 ms length gives 0.25, clamped into 0..1.
    float pos = static_cast<float>(milliseconds) / static_cast<float>(length);
    return pos > 1.f ? 1.f : (pos < 0.f ? 0.f : pos);
}

struct Animator::Entry
{
    CView* view = nullptr;
    std::string name;
    IAnimationTarget* target = nullptr;
    ITimingFunction* timing = nullptr;
    CBaseObject* notificationObject = nullptr;
    uint32 startTime = 0;
    bool started = false;
    bool done = false;
    // Below any position the linear timing yields, so the first tick is always reported.
    float lastPos = -1.f;

    void release()
    {
        // Targets and timings may be reference counted or plain objects, so each is released the
        // way it was owned.
        if (auto* counted = dynamic_cast<ReferenceCounted*>(target))
            counted->forget();
        else
            delete target;
        if (auto* counted = dynamic_cast<ReferenceCounted*>(timing))
            counted->forget();
        else
            delete timing;
        target = nullptr;
        timing = nullptr;
        if (notificationObject)
            notificationObject->forget();
        notificationObject = nullptr;
        if (view)
            view->forget();
        view = nullptr;
    }
};

Animator::Animator() = default;

Animator::~Animator()
{
    if (timer)
    {
        timer->stop();
        timer->forget();
        timer = nullptr;
    }
    // Animations still running at teardown are cancelled.
    tearingDown = true;
    auto remaining = animations;
    animations.clear();
    for (auto& entry : remaining)
        finish(entry, true);
}

size_t Animator::getNumAnimations() const
{
    return animations.size();
}

void Animator::addAnimation(CView* view, IdStringPtr name, IAnimationTarget* target,
                            ITimingFunction* timingFunction, CBaseObject* notificationObject)
{
    // Even when one half is missing, the half that was passed is still released.
    if (!target || !timingFunction)
    {
        // Ownership was handed over either way.
        auto entry = std::make_shared<Entry>();
        entry->target = target;
        entry->timing = timingFunction;
        entry->release();
        return;
    }
    // An animation with the same view and name is cancelled and replaced.
    removeAnimation(view, name);
    auto entry = std::make_shared<Entry>();
    entry->view = view;
    entry->name = name ? name : "";
    entry->target = target;
    entry->timing = timingFunction;
    entry->notificationObject = notificationObject;
    if (view)
        view->remember();
    if (notificationObject)
        notificationObject->remember();
    animations.push_back(entry);
    updateTimer();
}

void Animator::finish(const std::shared_ptr<Entry>& entry, bool canceled)
{
    // Makes finish idempotent, e.g. when a callback removes an entry already being finished.
    if (entry->done)
        return;
    entry->done = true;
    animations.erase(std::remove(animations.begin(), animations.end(), entry), animations.end());
    if (!tearingDown)
        remember(); // a callback may release the frame and with it this animator
    if (entry->target)
        entry->target->animationFinished(entry->view, entry->name.c_str(), canceled);
    if (entry->notificationObject)
        entry->notificationObject->notify(entry->notificationObject, kMsgAnimationFinished);
    entry->release();
    // During teardown no remember was taken, and there is no timer to update.
    if (tearingDown)
        return;
    updateTimer();
    forget();
}

void Animator::removeAnimation(CView* view, IdStringPtr name)
{
    std::string n = name ? name : "";
    // Iterates a copy because finish erases from the live list.
    auto snapshot = animations;
    for (auto& entry : snapshot)
        if (entry->view == view && entry->name == n)
            finish(entry, true);
}

void Animator::removeAnimations(CView* view)
{
    auto snapshot = animations;
    for (auto& entry : snapshot)
        if (entry->view == view)
            finish(entry, true);
}

void Animator::updateTimer()
{
    if (!animations.empty() && !timer)
    {
        // 1000 / 60 is 16 ms in integer arithmetic.
        timer = new CVSTGUITimer([this](CVSTGUITimer*) { onTimer(); }, 1000 / 60, true);
    }
    else if (animations.empty() && timer)
    {
        // The member is cleared first, so a nested updateTimer during stop sees no timer.
        CVSTGUITimer* t = timer;
        timer = nullptr;
        t->stop();
        t->forget();
    }
}

void Animator::onTimer()
{
    // Paired with the forget at the end, this keeps the animator alive while callbacks run.
    remember();
    uint32 now = StandIn::getTicks();
    auto snapshot = animations;
    for (auto& entry : snapshot)
    {
        // Skips entries a callback finished earlier in this pass.
        if (entry->done)
            continue;
        if (!entry->started)
        {
            entry->started = true;
            entry->startTime = now;
            entry->target->animationStart(entry->view, entry->name.c_str());
            // animationStart may itself remove the animation.
            if (entry->done)
                continue;
        }
        uint32 elapsed = now - entry->startTime;
        float pos = entry->timing->getPosition(elapsed);
        // Repeated positions, e.g. 1.0 after clamping, are not reported again.
        if (pos != entry->lastPos)
        {
            entry->lastPos = pos;
            entry->target->animationTick(entry->view, entry->name.c_str(), pos);
            if (entry->done)
                continue;
        }
        // Checked after the tick, so the final position is delivered before animationFinished.
        if (entry->timing->isDone(elapsed))
            finish(entry, false);
    }
    forget();
}

} // namespace Animation
} // namespace VSTGUI
