// Hostile samples (NaN, infinities, denormals, ±1e30) and parameter fuzzing while rendering:
// the output stays finite and within [-1, 1]; bypass hands the input back as it is.
#include <limits>
#include <random>

#include "conformance.h"

namespace conformance
{
namespace
{

// Each channel cycles through the eleven samples below at index (i * 7 + c) % 11. Because 7 and 11
// share no factor, every run of eleven frames holds each hostile value once, and channel c is
// shifted by c. For example, frame 0 of channel 0 is NaN, frame 1 of channel 0 is 0.5f, and frame
// 0 of channel 1 is infinity.
Channels hostileSignal(int channels, size_t frames)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float samples[] = {std::numeric_limits<float>::quiet_NaN(),
                             inf,
                             -inf,
                             1e-40f,
                             -1e-42f,
                             1e30f,
                             -1e30f,
                             0.5f,
                             -0.9f,
                             0.0f,
                             std::numeric_limits<float>::denorm_min()};
    Channels in(static_cast<size_t>(channels), std::vector<float>(frames));
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i)
            in[static_cast<size_t>(c)][i] = samples[(i * 7 + static_cast<size_t>(c)) % 11];
    return in;
}

// NaN fails the isfinite test, so it is caught here as well as out-of-range values. The ASSERT
// returns only from this helper, so each call reports at most the first bad sample and the calling
// test goes on.
void expectBounded(const Channels& out)
{
    for (const auto& channel : out)
        for (float v : channel)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << v;
}

class HostileInput : public ::testing::TestWithParam<Deliverable>
{
};

TEST_P(HostileInput, NonFiniteDenormalAndHugeSamplesGiveBoundedOutput)
{
    // The empty setting keeps the instance's defaults. The others push single parameters to the
    // ends of their ranges.
    const std::vector<std::pair<const char*, double>> settings[] = {
        {},
        {{"Wet", 2}, {"Dry", 2}, {"Boost", 1}},
        {{"Wet", 0}, {"Dry", 2}, {"Length", 0}, {"Distance", 0}},
        {{"Vector JS X", -1}, {"Vector JS Y", 1}, {"Length", 150}, {"Distance", 600}}};
    // This runs 2 channel counts by 4 settings by 3 block sizes, 24 cases in all. Block 1 renders
    // sample by sample, and block 1024 covers the 2048 frames in two calls.
    for (int channels : {1, 2})
        for (const auto& setting : settings)
            for (int block : {1, 64, 1024})
            {
                SCOPED_TRACE(std::to_string(channels) + " channels, block " +
                             std::to_string(block) + ", " + std::to_string(setting.size()) +
                             " values set");
                // Each case opens a new instance, so nothing one case renders carries into the
                // next.
                auto driver = openDriver(GetParam());
                ASSERT_NE(driver, nullptr);
                std::string error;
                for (const auto& [name, value] : setting)
                    ASSERT_TRUE(driver->setParameter(name, value, error)) << error;
                // The values are set before prepare, so the instance starts rendering with them
                // already in place.
                ASSERT_TRUE(driver->prepare(48000, block, channels, channels, error)) << error;
                Channels out;
                ASSERT_TRUE(
                    renderAll(*driver, hostileSignal(channels, 2048), channels, block, out, error))
                    << error;
                expectBounded(out);
            }
}

// Only the AAX deliverable takes bypass; there the input comes back bit for bit.
TEST_P(HostileInput, BypassHandsTheInputBack)
{
    auto driver = openDriver(GetParam());
    ASSERT_NE(driver, nullptr);
    std::string error;
    // A driver that refuses bypass marks a deliverable without it, so the test is skipped rather
    // than failed.
    if (!driver->setBypass(true, error))
        GTEST_SKIP() << error;
    for (int channels : {1, 2})
    {
        // The same bypassed instance is prepared again for the stereo pass, and bypass stays set
        // across that second prepare.
        ASSERT_TRUE(driver->prepare(48000, 256, channels, channels, error)) << error;
        const Channels in = hostileSignal(channels, 1000);
        Channels out;
        ASSERT_TRUE(renderAll(*driver, in, channels, 256, out, error)) << error;
        // memcmp compares bits, so a NaN handed back counts as equal, which == on floats would not
        // do. It also tells apart the signs of zeros and denormals.
        for (int c = 0; c < channels; ++c)
            EXPECT_EQ(std::memcmp(in[c].data(), out[c].data(), in[c].size() * sizeof(float)), 0);
    }
}

// Random and extreme values within each parameter's range, changed between blocks of random
// sizes.
TEST_P(HostileInput, ParameterFuzzingWhileRenderingKeepsTheOutputBounded)
{
    // The fixed seed makes the sequence of rounds the same on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(20261214);
    for (int channels : {1, 2})
    {
        SCOPED_TRACE(channels);
        auto driver = openDriver(GetParam());
        ASSERT_NE(driver, nullptr);
        std::string error;
        std::vector<tvxhost::ParameterInfo> parameters;
        // Parameters whose range is a single value have nothing to fuzz and are left out.
        for (const tvxhost::ParameterInfo& p : driver->parameters())
            if (p.minValue < p.maxValue)
                parameters.push_back(p);
        ASSERT_GE(parameters.size(), 7u);
        ASSERT_TRUE(driver->prepare(48000, 512, channels, channels, error)) << error;
        const Channels in = testSignal(channels, 512);
        const int rounds = scaled(1500, 150);
        for (int round = 0; round < rounds; ++round)
        {
            const tvxhost::ParameterInfo& p = parameters[random() % parameters.size()];
            // Picks 0 and 1 take the minimum and the maximum, and 2 and 3 draw from the range.
            // About half the rounds therefore set an extreme.
            const int pick = static_cast<int>(random() % 4);
            const double value =
                pick == 0 ? p.minValue
                : pick == 1
                    ? p.maxValue
                    : std::uniform_real_distribution<double>(p.minValue, p.maxValue)(random);
            ASSERT_TRUE(driver->setParameter(p.id, value, error)) << p.name << " " << value;
            // This gives 1 to 512 frames, never above the 512 prepared for, so renderAll renders
            // each round in one call.
            const size_t frames = 1 + random() % 512;
            Channels block(static_cast<size_t>(channels));
            for (int c = 0; c < channels; ++c)
                block[c].assign(in[c].begin(), in[c].begin() + static_cast<long>(frames));
            Channels out;
            ASSERT_TRUE(renderAll(*driver, block, channels, 512, out, error)) << error;
            expectBounded(out);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, HostileInput, ::testing::ValuesIn(kDeliverables),
                         deliverableName);

} // namespace
} // namespace conformance
