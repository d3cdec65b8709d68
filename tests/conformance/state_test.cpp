// State saved and restored into a fresh instance, factory presets, and values kept across reset
// and a second initialisation.
#include <map>

#include "conformance.h"

namespace conformance
{
namespace
{

// The plain values of the settable parameters, by name.
std::map<std::string, double> valuesOf(tvxhost::PluginDriver& driver)
{
    // Values are keyed by name, so maps from two instances compare regardless of parameter order
    // or ids. Single-value parameters are skipped.
    std::map<std::string, double> values;
    for (const tvxhost::ParameterInfo& p : driver.parameters())
        if (p.minValue < p.maxValue)
            values[p.name] = p.value;
    return values;
}

// This prepares again before each render, so every call starts from the same rate, block size and
// layout. It uses EXPECT, so it still returns whatever was written when a step fails.
Channels renderPrepared(tvxhost::PluginDriver& driver, const Channels& in)
{
    std::string error;
    EXPECT_TRUE(driver.prepare(48000, 256, 2, 2, error)) << error;
    Channels out;
    EXPECT_TRUE(renderAll(driver, in, 2, 256, out, error)) << error;
    return out;
}

class State : public ::testing::TestWithParam<Deliverable>
{
};

TEST_P(State, SavedStateRestoresIntoAFreshInstance)
{
    const std::pair<const char*, double> settings[] = {
        {"Wet", 1.7}, {"Dry", 0.4},           {"Length", 33},      {"Distance", 123},
        {"Boost", 1}, {"Vector JS X", -0.25}, {"Vector JS Y", 0.5}};
    auto original = openDriver(GetParam());
    ASSERT_NE(original, nullptr);
    std::string error;
    for (const auto& [name, value] : settings)
        ASSERT_TRUE(original->setParameter(name, value, error)) << error;
    const auto state = original->saveState(error);
    ASSERT_NE(state, nullptr) << error;

    auto fresh = openDriver(GetParam());
    ASSERT_NE(fresh, nullptr);
    // The fresh defaults must differ from the values set, or the restore below would prove
    // nothing.
    EXPECT_NE(valuesOf(*fresh), valuesOf(*original));
    ASSERT_TRUE(fresh->restoreState(*state, error)) << error;
    EXPECT_EQ(valuesOf(*fresh), valuesOf(*original));
    const Channels in = testSignal(2, 3000);
    // The original is prepared here only after its state was saved, so both instances render from
    // the same values.
    EXPECT_EQ(renderPrepared(*fresh, in), renderPrepared(*original, in));
}

// Each factory preset sets its values, and they travel with the saved state.
TEST_P(State, FactoryPresetsSetTheirValuesAndSurviveARestore)
{
    auto driver = openDriver(GetParam());
    ASSERT_NE(driver, nullptr);
    std::string error;
    const auto presets = driver->presets();
    // With no presets, selecting number 0 must be refused with an error rather than succeed
    // silently.
    if (presets.empty())
    {
        EXPECT_FALSE(driver->selectPreset(0, error));
        EXPECT_FALSE(error.empty());
        return;
    }
    std::vector<std::map<std::string, double>> seen;
    for (const tvxhost::PresetInfo& preset : presets)
    {
        SCOPED_TRACE(preset.name);
        ASSERT_TRUE(driver->selectPreset(preset.number, error)) << error;
        const auto values = valuesOf(*driver);
        seen.push_back(values);
        const auto state = driver->saveState(error);
        ASSERT_NE(state, nullptr) << error;
        auto fresh = openDriver(GetParam());
        // The state is restored into a new instance, so the preset's values have to travel in the
        // saved data alone.
        ASSERT_TRUE(fresh->restoreState(*state, error)) << error;
        EXPECT_EQ(valuesOf(*fresh), values);
    }
    // The presets are not all the same.
    EXPECT_NE(seen.front(), seen.back());
    // A number far past the last preset must be refused.
    EXPECT_FALSE(driver->selectPreset(presets.back().number + 1000, error));
}

TEST_P(State, ValuesAreKeptAcrossResetAndInitialize)
{
    auto driver = openDriver(GetParam());
    ASSERT_NE(driver, nullptr);
    std::string error;
    for (const auto& [name, value] : {std::pair<const char*, double>{"Wet", 0.6},
                                      {"Dry", 1.1},
                                      {"Length", 140},
                                      {"Distance", 42}})
        ASSERT_TRUE(driver->setParameter(name, value, error)) << error;
    const auto values = valuesOf(*driver);
    const Channels in = testSignal(2, 4000);
    // This first render leaves the instance carrying whatever its blocks build up, which the
    // resets below must clear.
    renderPrepared(*driver, in);

    // Reset clears what the blocks carried: after each reset the same input renders alike.
    Channels afterReset[2];
    // The same input is rendered after each of two resets. Equal outputs show that nothing from
    // the earlier render is left over.
    for (Channels& out : afterReset)
    {
        ASSERT_TRUE(driver->reset(error)) << error;
        EXPECT_EQ(valuesOf(*driver), values);
        ASSERT_TRUE(renderAll(*driver, in, 2, 256, out, error)) << error;
    }
    EXPECT_EQ(afterReset[0], afterReset[1]);
    // An all-zero output would match itself trivially, so a silent result is ruled out.
    EXPECT_NE(afterReset[0], Channels(2, std::vector<float>(in[0].size(), 0.0f)));

    // Initialised again, at another rate and size, mono.
    ASSERT_TRUE(driver->prepare(96000, 1024, 1, 1, error)) << error;
    // Preparing again at another rate, block size and channel count must not touch the values.
    EXPECT_EQ(valuesOf(*driver), values);
    ASSERT_TRUE(driver->prepare(48000, 256, 2, 2, error)) << error;
    EXPECT_EQ(valuesOf(*driver), values);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, State, ::testing::ValuesIn(kDeliverables), deliverableName);

} // namespace
} // namespace conformance
