// A render thread against the main thread's parameter, preset and state changes, as a host's
// audio and user interface threads meet. Run under ThreadSanitizer (label "threads").
#include <atomic>
#include <random>
#include <thread>

#include "conformance.h"

namespace conformance
{
namespace
{

class Threads : public ::testing::TestWithParam<Deliverable>
{
};

TEST_P(Threads, MainThreadChangesWhileAudioRenders)
{
    auto driver = openDriver(GetParam());
    ASSERT_NE(driver, nullptr);
    std::string error;
    std::vector<tvxhost::ParameterInfo> parameters;
    // Bypass is left out, along with parameters whose range is a single value, so the random
    // changes never switch processing off.
    for (const tvxhost::ParameterInfo& p : driver->parameters())
        if (p.minValue < p.maxValue && p.name != "Master Bypass")
            parameters.push_back(p);
    const auto presets = driver->presets();
    ASSERT_TRUE(driver->setParameter("Wet", 0.8, error)) << error;
    // The state is saved before rendering starts, with Wet at 0.8, so that the main thread can
    // restore it while audio runs.
    const auto state = driver->saveState(error);
    ASSERT_NE(state, nullptr) << error;
    ASSERT_TRUE(driver->prepare(48000, 256, 2, 2, error)) << error;
    // The render thread is switched on before the audio thread starts calling render.
    driver->useRenderThread(true);

    const Channels in = testSignal(2, 256);
    const int blocks = scaled(4000, 400);
    // The audio thread only sets these flags and the main thread reads them after join, so a
    // failure inside a block never stops the loop.
    std::atomic<bool> finite{true}, failed{false};
    std::thread audio(
        [&]
        {
            std::string renderError;
            Channels out;
            for (int b = 0; b < blocks; ++b)
            {
                if (!renderAll(*driver, in, 2, 256, out, renderError))
                    failed = true;
                for (const auto& channel : out)
                    for (float v : channel)
                        if (!std::isfinite(v))
                            finite = false;
            }
        });
    std::mt19937 random(7);
    // This makes a quarter as many changes as blocks, 1000 in the full run. Changes and blocks
    // interleave only as the scheduler allows.
    for (int change = 0; change < blocks / 4; ++change)
    {
        // Value 0 selects a preset and 1 restores the state. Anything else, and also 0 when there
        // are no presets, sets a parameter, which is 6 or 7 of every 8 changes.
        const int what = static_cast<int>(random() % 8);
        if (what == 0 && !presets.empty())
            EXPECT_TRUE(driver->selectPreset(presets[random() % presets.size()].number, error))
                << error;
        else if (what == 1)
            EXPECT_TRUE(driver->restoreState(*state, error)) << error;
        else
        {
            const tvxhost::ParameterInfo& p = parameters[random() % parameters.size()];
            const double value =
                std::uniform_real_distribution<double>(p.minValue, p.maxValue)(random);
            EXPECT_TRUE(driver->setParameter(p.id, value, error)) << error;
        }
        // The driver gets its main-thread idle after every change, and the yield lets the audio
        // thread run between changes.
        driver->mainThreadIdle();
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_FALSE(failed.load());
    EXPECT_TRUE(finite.load());
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Threads, ::testing::ValuesIn(kDeliverables),
                         deliverableName);

} // namespace
} // namespace conformance
