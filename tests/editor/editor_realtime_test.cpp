// The effect's audio path while its window is open and ticking: each block is rendered from a
// non-blocking function, so under the real-time sanitizer any allocation, lock or system call
// that the editor's timer leaves on that path fails the test. The swing moves with the ticks,
// so the same block sounds different from one tick to the next.

#include "values_fixture.h"

#include "Nembril.h"

#include <array>
#include <cmath>

namespace editor_test
{
namespace
{

constexpr int kFrames = 256;

// What a binding does for each frame of a stereo block.
void renderBlock(CNembril& effect, const std::array<float, kFrames>& in,
                 std::array<float, kFrames>& out) TVX_NONBLOCKING
{
    for (int n = 0; n < kFrames; ++n)
    {
        float inFrame[2] = {in[n], in[n]};
        float outFrame[2] = {0.0f, 0.0f};
        effect.processAudioFrame(inFrame, outFrame, 2, 2);
        out[n] = outFrame[0];
    }
}

TEST(EditorRealTime, AudioPathStaysCleanWhileTheWindowTicks)
{
    ShippedWindowOnStore window;
    ASSERT_TRUE(window.opened);
    CNembril& nembril = window.nembril;
    nembril.m_nSampleRateHz = 48000;
    ASSERT_TRUE(nembril.prepareForPlay());

    std::array<float, kFrames> in{};
    for (int n = 0; n < kFrames; ++n)
        in[n] = 0.8f * std::sin(0.05f * static_cast<float>(n));
    std::array<float, kFrames> previous{};
    std::array<float, kFrames> out{};
    renderBlock(nembril, in, previous);
    int changed = 0;
    for (int t = 0; t < 8; ++t)
    {
        tickView(window.view);
        renderBlock(nembril, in, out);
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s));
        if (out != previous)
            ++changed;
        previous = out;
    }
    // The swing is stepped by the timer, so (nearly) every tick changes the curve.
    EXPECT_GE(changed, 6);

    window.editor.close();
    // With the window closed the swing stands still: renders repeat.
    renderBlock(nembril, in, previous);
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 200);
    renderBlock(nembril, in, out);
    EXPECT_EQ(out, previous);
}

} // namespace
} // namespace editor_test
