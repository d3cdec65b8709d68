// Rendering at every common rate and block size gives the same samples, mono and stereo, in both
// deliverables; a block above the prepared maximum fails and writes nothing.
#include "conformance.h"

namespace conformance
{
namespace
{

constexpr int kMaxBlock = 65536; // the host's largest block
const double kRates[] = {44100, 48000, 96000, 192000};
const int kBlocks[] = {1, 64, 137, 250, 512, 1024, 4096, kMaxBlock};
const std::pair<const char*, double> kSettings[] = {
    {"Wet", 1.5}, {"Dry", 0.3}, {"Length", 120}, {"Distance", 500}};

// A fresh instance with the settings, rendering the input in blocks of block frames (the most
// prepared for).
Channels renderFresh(const Deliverable& d, double rate, const Channels& in, int block)
{
    auto driver = openDriver(d);
    if (!driver)
        return {};
    std::string error;
    for (const auto& [name, value] : kSettings)
        EXPECT_TRUE(driver->setParameter(name, value, error)) << error;
    const int channels = static_cast<int>(in.size());
    EXPECT_TRUE(driver->prepare(rate, block, channels, channels, error)) << error;
    Channels out;
    EXPECT_TRUE(renderAll(*driver, in, channels, block, out, error)) << error;
    return out;
}

class Rendering : public ::testing::TestWithParam<Deliverable>
{
};

TEST_P(Rendering, EveryBlockSizeGivesTheSameSamplesAtEveryRate)
{
    // Long enough for one whole block of the largest size and a partial one.
    const size_t frames = static_cast<size_t>(scaled(kMaxBlock + 4464, 6000));
    for (int channels : {1, 2})
        for (double rate : kRates)
        {
            const Channels in = testSignal(channels, frames);
            // The Audio Unit in blocks of 512 is the reference for both deliverables.
            const Channels reference = renderFresh(kDeliverables[0], rate, in, 512);
            ASSERT_EQ(reference.size(), static_cast<size_t>(channels));
            float peak = 0;
            for (float v : reference[0])
                peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.05f);
            for (int block : kBlocks)
            {
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(rate) +
                             " Hz, block " + std::to_string(block));
                const Channels out = renderFresh(GetParam(), rate, in, block);
                ASSERT_EQ(out.size(), reference.size());
                for (size_t c = 0; c < out.size(); ++c)
                    for (size_t i = 0; i < frames; ++i)
                        ASSERT_EQ(out[c][i], reference[c][i]) << "channel " << c << " frame " << i;
            }
        }
}

TEST_P(Rendering, ABlockAboveTheMaximumFailsAndWritesNothing)
{
    for (int channels : {1, 2})
    {
        SCOPED_TRACE(channels);
        auto driver = openDriver(GetParam());
        ASSERT_NE(driver, nullptr);
        std::string error;
        ASSERT_TRUE(driver->prepare(48000, 512, channels, channels, error)) << error;
        const Channels in = testSignal(channels, 513);
        Channels out;
        EXPECT_FALSE(renderAll(*driver, in, channels, 513, out, error));
        EXPECT_FALSE(error.empty());
        for (const auto& channel : out)
            for (float v : channel)
                ASSERT_EQ(v, 7.0f);
        // The instance goes on at the size it was prepared for.
        EXPECT_TRUE(renderAll(*driver, in, channels, 512, out, error)) << error;
        for (const auto& channel : out)
            for (float v : channel)
                ASSERT_TRUE(std::isfinite(v) && v != 7.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Rendering, ::testing::ValuesIn(kDeliverables),
                         deliverableName);

} // namespace
} // namespace conformance
