// Copying the control list on the main thread while the render thread moves a smoothed control
// and the joystick axes. The thread-sanitizer build runs this test; there a plain read of a value
// the render thread stores is reported as a race.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "recording_plugin.h"

TEST(ControlCopyRace, CopiesTakenDuringRenderingReadTheCrossThreadValuesWhole)
{
    RecordingPlugIn plugIn;
    CUICtrl& smoothed = plugIn.ctrl(RecordingPlugIn::kFloat);
    smoothed.bSmoothing = true;
    smoothed.fSmoothingTimeMs = 5.0f;
    plugIn.m_JoystickXCtrl.bSmoothing = true;
    plugIn.m_JoystickYCtrl.bSmoothing = true;
    plugIn.prepareForPlay();
    plugIn.m_JoystickXCtrl.fSmoothingTarget = 0.5f; // the axis moves towards it while rendering

    std::atomic<bool> done{false};
    std::thread render(
        [&]
        {
            for (int i = 0; !done.load(std::memory_order_relaxed); ++i)
            {
                plugIn.setParameterValue(&smoothed, static_cast<float>(i % 100));
                plugIn.smoothParameterValues();
            }
        });

    for (int i = 0; i < 200; ++i)
    {
        CUIControlList copy;
        plugIn.copyControlList(&copy);
        const CUICtrl* pCopied = copy.getAt(RecordingPlugIn::kFloat);
        ASSERT_NE(pCopied, nullptr);
        EXPECT_GE(pCopied->fSmoothingTarget, 0.0f);
        EXPECT_LT(pCopied->fSmoothingTarget, 100.0f);
        const CUICtrl axis(plugIn.m_JoystickXCtrl);
        EXPECT_GE(axis.fOwnValue, -1.0f);
        EXPECT_LE(axis.fOwnValue, 1.0f);
    }
    done = true;
    render.join();
}
