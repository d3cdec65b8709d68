// The Orvanel.aaxplugin deliverable, loaded from its bundle as a host loads it, and compared with
// the Audio Unit deliverable through the stand-in host's drivers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AAXHost.h"
#include "AAX_IParameter.h"
#include "plugin_driver.h"

namespace
{

// Bundle paths come from build definitions.
const std::string kAaxBundle = TVX_AAX_BUNDLE;
const std::string kAuBundle = TVX_AU_BUNDLE;

// The layout of the data model's custom data (request 0): plug-in, meter map.
struct GUI_CUSTOM_DATA_VIEW
{
    void* plugIn;
    int32_t* meterMap;
};

// Two sines per channel, the first's rate scaled by c + 1 so channels differ; the sum never
// exceeds 1 in size (0.9 + 0.1), and frame 0 is 0.
std::vector<std::vector<float>> Signal(int channels, int frames)
{
    std::vector<std::vector<float>> signal((size_t)channels, std::vector<float>((size_t)frames));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            signal[(size_t)c][(size_t)i] =
                (float)(0.9 * std::sin(0.05 * i * (c + 1)) + 0.1 * std::sin(0.31 * i));
    return signal;
}

class OrvanelAax : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        module = aaxhost::Module::load(kAaxBundle, error);
        ASSERT_NE(nullptr, module) << error;
        ASSERT_EQ(AAX_SUCCESS, module->describe(collection));
        effect = collection.findEffect("tavrix.Orvanel");
        ASSERT_NE(nullptr, effect);
        // Component 1, the stereo one, since Render feeds two channels.
        instance = aaxhost::Instance::create(*effect, 1, {}, error);
        ASSERT_NE(nullptr, instance) << error;
    }
    // The instance is released while its module is still loaded.
    void TearDown() override { instance.reset(); }

    // Renders one stereo block and returns the output.
    std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& in)
    {
        const int frames = (int)in[0].size();
        // Outputs start at 7.0, so any sample left unwritten shows in a comparison.
        std::vector<std::vector<float>> out(2, std::vector<float>((size_t)frames, 7.0f));
        const float* inPtr[2] = {in[0].data(), in[1].data()};
        float* outPtr[2] = {out[0].data(), out[1].data()};
        instance->setAudio(inPtr, outPtr, frames);
        aaxhost::Instance* list[] = {instance.get()};
        EXPECT_TRUE(aaxhost::renderInstances(list, 1));
        return out;
    }

    std::unique_ptr<aaxhost::Module> module;
    aaxhost::Collection collection;
    const aaxhost::EffectDescriptor* effect = nullptr;
    std::unique_ptr<aaxhost::Instance> instance;
};

} // namespace

TEST_F(OrvanelAax, DescribesItselfAndDeclaresItsParameters)
{
    EXPECT_EQ("developer.aax.orvanel", module->bundleIdentifier());
    EXPECT_EQ(2u, effect->components.size());
    // Describing and creating produced no host-service reports.
    EXPECT_EQ(0u, module->hostServices().count());
    const std::pair<const char*, const char*> expected[] = {{"MasterBypassID", "Master Bypass"},
                                                            {"1", "Length"},
                                                            {"2", "Distance"},
                                                            {"3", "Wet"},
                                                            {"4", "Dry"},
                                                            {"5", "Boost"},
                                                            {"6", "L"},
                                                            {"7", "R"},
                                                            {"8", "Vector JS X"},
                                                            {"9", "Vector JS Y"}};
    ASSERT_EQ(10u, instance->parameterIDs().size());
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(expected[i].first, instance->parameterIDs()[i]);
        AAX_CString name;
        instance->dataModel()->GetParameterName(expected[i].first, &name);
        EXPECT_EQ(expected[i].second, name);
    }
    AAX_IParameter* boost = nullptr;
    ASSERT_EQ(AAX_SUCCESS, instance->dataModel()->GetParameter("5", &boost));
    AAX_CString text;
    boost->GetValueStringForNormalized(0.0, &text);
    EXPECT_EQ("OFF", text);
    boost->GetValueStringForNormalized(1.0, &text);
    EXPECT_EQ("ON", text);
    GUI_CUSTOM_DATA_VIEW data{};
    uint32_t written = 0;
    // Request 0 fills the plug-in pointer and meter map; the map holds list indexes 5 and 6, one
    // below the meter IDs "6" and "7", and -1 in the third entry.
    ASSERT_EQ(AAX_SUCCESS, instance->dataModel()->GetCustomData(0, sizeof(data), &data, &written));
    ASSERT_NE(nullptr, data.meterMap);
    EXPECT_EQ(5, data.meterMap[0]);
    EXPECT_EQ(6, data.meterMap[1]);
    EXPECT_EQ(-1, data.meterMap[2]);
}

// Wet 0 and Dry 1 leave only the soft limit x / (|x| + 1); Wet and Dry 0 give silence; bypass
// gives the input back bit for bit.
TEST_F(OrvanelAax, RendersTheDistortion)
{
    const auto in = Signal(2, 256);
    // Normalized 0.5 over Dry's 0..2 gives Dry 1, and normalized 0 gives Wet 0.
    instance->setNormalized("3", 0.0);
    instance->setNormalized("4", 0.5);
    auto out = Render(in);
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < 256; ++i)
            ASSERT_NEAR(in[c][i] / (std::fabs(in[c][i]) + 1.0f), out[c][i], 1e-6f) << c << " " << i;
    float peak = 0;
    for (float v : out[0])
        peak = std::max(peak, std::fabs(v));
    // Meter tap 0 reads the left output's peak.
    EXPECT_FLOAT_EQ(peak, instance->meterTap(0));
    // The effect never writes its meter variables: both meter parameters are set to 0 each call.
    EXPECT_EQ(1u, instance->automation().requestCount("6"));
    EXPECT_EQ(1u, instance->automation().requestCount("7"));

    instance->setNormalized("4", 0.0);
    out = Render(in);
    for (const auto& channel : out)
        for (float v : channel)
            ASSERT_EQ(0.0f, v);

    // Bypass makes the output equal the input exactly and the meter tap 0.
    instance->setNormalized("MasterBypassID", 1.0);
    out = Render(in);
    EXPECT_EQ(in, out);
    EXPECT_EQ(0.0f, instance->meterTap(0));
    instance->dataModel()->TimerWakeup();
}

// Hostile host values and samples, mono and stereo, for empty, single-frame and the largest
// blocks: every output is finite and within [-1, 1].
TEST_F(OrvanelAax, HostileValuesAndSamplesGiveBoundedOutput)
{
    // Each hostile value goes to every parameter except bypass and the meters "6" and "7".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float fnan = std::numeric_limits<float>::quiet_NaN(),
                finf = std::numeric_limits<float>::infinity();
    // Channel c starts at entry c, so channel 1 sees NaN on its first frame.
    const float samples[] = {0.0f, fnan, finf, -finf, 1e20f, -1e20f, 0.5f, -1.0f};
    for (size_t component : {size_t(0), size_t(1)})
        for (double value : {nan, 1e30, -1e30})
        {
            SCOPED_TRACE(std::to_string(component) + " " + std::to_string(value));
            std::string error;
            std::unique_ptr<aaxhost::Instance> hostile =
                aaxhost::Instance::create(*effect, component, {}, error);
            ASSERT_NE(nullptr, hostile) << error;
            for (const char* id : {"1", "2", "3", "4", "5", "8", "9"})
                hostile->setNormalized(id, value);
            const int channels = hostile->outputChannels();
            // 0 frames tests the empty block, 1 the single frame, 1024 the largest block.
            for (int frames : {0, 1, 1024})
            {
                std::vector<std::vector<float>> in((size_t)channels), out((size_t)channels);
                std::vector<const float*> inPtr;
                std::vector<float*> outPtr;
                for (int c = 0; c < channels; ++c)
                {
                    for (int i = 0; i < frames; ++i)
                        in[(size_t)c].push_back(samples[(size_t)(i + c) % 8]);
                    out[(size_t)c].assign((size_t)frames, 7.0f);
                    inPtr.push_back(in[(size_t)c].data());
                    outPtr.push_back(out[(size_t)c].data());
                }
                hostile->setAudio(inPtr.data(), outPtr.data(), frames);
                aaxhost::Instance* list[] = {hostile.get()};
                ASSERT_TRUE(aaxhost::renderInstances(list, 1));
                for (const auto& channel : out)
                    for (float v : channel)
                        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << frames << " " << v;
            }
        }
}

// The same input and settings through both deliverables give the same samples.
TEST(OrvanelDeliverables, AaxAndAudioUnitAgreeSampleForSample)
{
    // Each case is a channel count, a block size and parameter settings by name, in plain values
    // such as 1.5 for Wet.
    const struct
    {
        int channels;
        int block;
        std::vector<std::pair<std::string, double>> sets;
    } cases[] = {{2, 512, {}},
                 {2, 64, {{"Wet", 1.5}, {"Dry", 0.3}, {"Length", 120}}},
                 {1, 100, {{"Distance", 100}, {"Boost", 1}}},
                 {2, 33, {{"Wet", 2}, {"Dry", 2}, {"Vector JS X", 0.5}}},
                 {2, 128, {{"Wet", 0.2}, {"Dry", 1.7}, {"Distance", 600}, {"Length", 0}}}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.channels) + " channels, block " +
                     std::to_string(test.block));
        const auto in = Signal(test.channels, 4000);
        std::vector<std::vector<float>> outputs[2];
        // Driver 0 is the Audio Unit, driver 1 the AAX.
        const std::string bundles[2] = {kAuBundle, kAaxBundle};
        for (int d = 0; d < 2; ++d)
        {
            std::string error;
            auto driver = d == 0 ? tvxhost::openAudioUnitBundle(bundles[d], error)
                                 : tvxhost::openAaxBundle(bundles[d], error);
            ASSERT_NE(nullptr, driver) << error;
            // Parameters are set before prepare.
            for (const auto& set : test.sets)
                ASSERT_TRUE(driver->setParameter(set.first, set.second, error)) << error;
            ASSERT_TRUE(driver->prepare(48000, test.block, test.channels, test.channels, error))
                << error;
            outputs[d].assign((size_t)test.channels, std::vector<float>(in[0].size()));
            for (size_t done = 0; done < in[0].size();)
            {
                // The last block takes what remains, fewer than block frames.
                const int n = (int)std::min<size_t>((size_t)test.block, in[0].size() - done);
                // A mono case passes null for the second channel.
                const float* inPtr[2] = {in[0].data() + done,
                                         test.channels > 1 ? in[1].data() + done : nullptr};
                float* outPtr[2] = {outputs[d][0].data() + done,
                                    test.channels > 1 ? outputs[d][1].data() + done : nullptr};
                ASSERT_TRUE(driver->render(inPtr, outPtr, n, error)) << error;
                done += (size_t)n;
            }
        }
        // Samples must match exactly, with no tolerance.
        EXPECT_EQ(outputs[0], outputs[1]);
        float peak = 0.0f;
        for (float v : outputs[1][0])
            peak = std::max(peak, std::fabs(v));
        // Guards against both deliverables agreeing by rendering silence.
        EXPECT_GT(peak, 0.01f);
    }
}

// A decaying tail in the denormal range renders as silence through both deliverables (their render
// calls flush denormals), and normal input right after it is untouched by that.
TEST(OrvanelDeliverables, DenormalTailRendersAsSilence)
{
    const int frames = 256;
    std::vector<float> tail((size_t)frames);
    for (int i = 0; i < frames; ++i)
        tail[(size_t)i] = 1e-39f * std::pow(0.99f, (float)i) * (i % 2 ? -1.0f : 1.0f);
    ASSERT_LT(std::fabs(tail[0]), 1.17549435e-38f); // below the smallest normal float
    const std::string bundles[2] = {kAuBundle, kAaxBundle};
    for (int d = 0; d < 2; ++d)
    {
        SCOPED_TRACE(bundles[d]);
        std::string error;
        auto driver = d == 0 ? tvxhost::openAudioUnitBundle(bundles[d], error)
                             : tvxhost::openAaxBundle(bundles[d], error);
        ASSERT_NE(nullptr, driver) << error;
        ASSERT_TRUE(driver->setParameter("Dry", 1.0, error)) << error;
        ASSERT_TRUE(driver->prepare(48000, frames, 1, 1, error)) << error;
        std::vector<float> out((size_t)frames, 7.0f);
        const float* inPtr[1] = {tail.data()};
        float* outPtr[1] = {out.data()};
        ASSERT_TRUE(driver->render(inPtr, outPtr, frames, error)) << error;
        for (float v : out)
            ASSERT_EQ(0.0f, v);

        const std::vector<float> half((size_t)frames, 0.5f);
        const float* halfPtr[1] = {half.data()};
        ASSERT_TRUE(driver->render(halfPtr, outPtr, frames, error)) << error;
        // 0.3 stays below what the soft limit alone gives for 0.5, 0.5 / 1.5, about 0.333.
        EXPECT_GT(out[(size_t)frames - 1], 0.3f);
    }
}

TEST(OrvanelDeliverables, AaxDriverRefusesWhatItCannotDo)
{
    std::string error;
    // A missing bundle yields null and an error text.
    EXPECT_EQ(nullptr, tvxhost::openAaxBundle("/nonexistent/Orvanel.aaxplugin", error));
    EXPECT_FALSE(error.empty());
    auto driver = tvxhost::openAaxBundle(kAaxBundle, error);
    ASSERT_NE(nullptr, driver) << error;
    EXPECT_FALSE(driver->setParameter("Nothing", 1.0, error));
    // One input and two outputs is refused, matching the configurations listed below, which pair
    // only 1 with 1 and 2 with 2.
    EXPECT_FALSE(driver->prepare(48000, 64, 1, 2, error));
    EXPECT_FALSE(driver->selectPreset(0, error));
    const float* in[2] = {nullptr, nullptr};
    float* out[2] = {nullptr, nullptr};
    // With no successful prepare, even an empty render is refused.
    EXPECT_FALSE(driver->render(in, out, 0, error));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}), driver->channelConfigurations());
}

// Only the entry points leave the package: the binding, the framework and the SDK stay inside.
TEST_F(OrvanelAax, ExportsOnlyTheEntryPoints)
{
    // RTLD_NOLOAD only returns a handle to the binary the fixture already loaded; it never loads
    // it anew.
    void* handle =
        dlopen((kAaxBundle + "/Contents/MacOS/Orvanel.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle);
    for (const char* name : {"AAX_Startup", "AAX_Describe", "AAX_Shutdown"})
        EXPECT_NE(nullptr, dlsym(handle, name)) << name;
    // These internal C++ symbols must not be found.
    for (const char* name :
         {"_Z21GetEffectDescriptionsP15AAX_ICollection", "_Z19Tavrix_CreatePlugInv",
          "_ZN17Tavrix_Parameters6CreateEv", "_ZN17AAX_CHostServices3SetEP17AAX_IHostServices"})
        EXPECT_EQ(nullptr, dlsym(handle, name)) << name;
    // Balances the reference dlopen added.
    dlclose(handle);
}
