#pragma once

#include "vstguibase.h"

#include <CoreFoundation/CoreFoundation.h>

#include <functional>

namespace VSTGUI
{

// A repeating timer on the run loop of the thread that starts it. Each firing calls the
// target's notify(timer, kMsgTimer), or the callback.
class CVSTGUITimer : public CBaseObject
{
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;

    CVSTGUITimer(CBaseObject* timerObject, uint32 fireTime = 100, bool doStart = false);
    CVSTGUITimer(const CallbackFunc& callback, uint32 fireTime = 100, bool doStart = true);
    ~CVSTGUITimer() override;

    // False when already running.
    bool start();
    // True when it was running.
    bool stop();
    // A running timer restarts from now with the new period.
    bool setFireTime(uint32 newFireTime);
    uint32 getFireTime() const { return fireTime; }
    bool isRunning() const { return platformTimer != nullptr; }

    void beforeDelete() override;

    static IdStringPtr kMsgTimer;

private:
    static void fired(CFRunLoopTimerRef timer, void* info);

    uint32 fireTime;
    CBaseObject* timerObject = nullptr;
    CallbackFunc callback;
    CFRunLoopTimerRef platformTimer = nullptr;
};

} // namespace VSTGUI
