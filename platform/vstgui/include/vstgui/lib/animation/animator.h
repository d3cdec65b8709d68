#pragma once

#include "../vstguibase.h"
#include "ianimationtarget.h"
#include "timingfunctions.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CVSTGUITimer;

namespace Animation
{

// Runs animations of views on one 16 ms timer that exists while any animation does. Owns the
// targets and timing functions it is given: reference-counted ones are forgotten, others
// deleted, once their animation ends.
class Animator : public ReferenceCounted
{
public:
    Animator();
    ~Animator() override;

    // A running animation with the same view and name is cancelled first.
    void addAnimation(CView* view, IdStringPtr name, IAnimationTarget* target,
                      ITimingFunction* timingFunction, CBaseObject* notificationObject = nullptr);
    // A running match gets animationFinished(view, name, true) at once.
    void removeAnimation(CView* view, IdStringPtr name);
    void removeAnimations(CView* view);
    size_t getNumAnimations() const;

    // Sent to the notification object when an animation ends.
    static IdStringPtr kMsgAnimationFinished;

private:
    struct Entry;
    void onTimer();
    void finish(const std::shared_ptr<Entry>& entry, bool canceled);
    void updateTimer();

    std::vector<std::shared_ptr<Entry>> animations;
    CVSTGUITimer* timer = nullptr;
    bool tearingDown = false;
};

} // namespace Animation
} // namespace VSTGUI
