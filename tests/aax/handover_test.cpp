// Parameter changes from the host's main thread to the render callback in numbered snapshots.
#include <atomic>
#include <thread>

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "Tavrix_Parameters.h"
#include "aax_test_host.h"

using AaxHandOver = AaxHostTest;

namespace
{
const char* const kPushFailed = "AAX_IContainer::eStatus_Success == pushResult";

// The data model's parameter manager, which the SDK keeps for derived classes.
AAX_CParameterManager& parameterManager(Tavrix_Parameters& model)
{
    struct Access : Tavrix_Parameters
    {
        using Tavrix_Parameters::mParameterManager;
    };
    return model.*(&Access::mParameterManager);
}
} // namespace

TEST_F(AaxHandOver, ChangesArriveAtTheNextRenderCall)
{
    aaxhost::Instance& instance = make(kStereo);
    Buffers buffers(2, 2, 8);
    const size_t postsBefore = instance.controller().posts.size();
    ASSERT_EQ(AAX_SUCCESS, instance.setNormalized("1", 0.5));
    ASSERT_EQ(postsBefore + 1, instance.controller().posts.size());
    EXPECT_EQ(7, instance.controller().posts.back().field);
    EXPECT_EQ(8u, instance.controller().posts.back().size);
    EXPECT_FLOAT_EQ(50.0f, probe().floats[0]); // not before the render call
    render(instance, buffers);
    EXPECT_FLOAT_EQ(75.0f, probe().floats[0]);
    EXPECT_EQ(1, probe().changesOf(0));
    EXPECT_EQ(AAX_SUCCESS, instance.dataModel()->TimerWakeup());
}

TEST_F(AaxHandOver, BypassOnlySetsTheFlagButStillPostsANumber)
{
    aaxhost::Instance& instance = make(kStereo);
    const auto& posts = instance.controller().posts;
    ASSERT_EQ(AAX_SUCCESS, instance.setNormalized("MasterBypassID", 1.0));
    ASSERT_EQ(AAX_SUCCESS, instance.setNormalized("MasterBypassID", 0.0));
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts[posts.size() - 2].value + 1, posts.back().value);
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_EQ(0, probe().changeCount);
}

TEST_F(AaxHandOver, TwoChangesBeforeOneSnapshotApplyOnceWithTheCurrentValue)
{
    aaxhost::Instance& instance = make(kStereo);
    AAX_IEffectParameters* model = instance.dataModel();
    model->UpdateParameterNormalizedValue("3", 0.25, AAX_eUpdateSource_Parameter);
    model->UpdateParameterNormalizedValue("3", 1.0, AAX_eUpdateSource_Parameter);
    model->GenerateCoefficients();
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(2.0f, probe().floats[2]);
    EXPECT_EQ(1, probe().changesOf(2));
}

// Snapshots are taken when the context's number has reached theirs, in order.
TEST_F(AaxHandOver, OnlyDueSnapshotsAreTaken)
{
    aaxhost::Instance& instance = make(kStereo);
    instance.setNormalized("2", 0.5);
    const int64_t first = instance.controller().posts.back().value;
    instance.setNormalized("3", 0.5);
    instance.setNormalized("4", 0.5);
    instance.setDataInPortValue(first + 1);
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_EQ(1, probe().changesOf(1));
    EXPECT_EQ(1, probe().changesOf(2));
    EXPECT_EQ(0, probe().changesOf(3));
    instance.setDataInPortValue(first + 2);
    render(instance, buffers);
    EXPECT_EQ(1, probe().changesOf(3));
    EXPECT_EQ(1, probe().changesOf(1));
}

TEST_F(AaxHandOver, WrappedStateNumberStillTakesTheSnapshot)
{
    aaxhost::Instance& instance = make(kStereo);
    while (instance.controller().posts.empty() || instance.controller().posts.back().value < 70000)
        instance.dataModel()->GenerateCoefficients();
    instance.setNormalized("2", 1.0);
    ASSERT_GT(instance.controller().posts.back().value, 65535);
    instance.setDataInPortValue(-70000);
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(600.0f, probe().floats[1]);
    // Below the wrap window nothing that far ahead is due.
    instance.setNormalized("2", 0.0);
    instance.setDataInPortValue(-100);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(600.0f, probe().floats[1]);
}

// Five snapshots of nine values between two render calls: 45 pairs due at once. Each parameter
// is applied once, with its latest value, and every pair is freed.
TEST_F(AaxHandOver, ManySnapshotsApplyEachParameterOnce)
{
    ProbeSetup config = ProbeSetup::floats(9);
    config.customGUI = false;
    aaxhost::Instance& instance = make(kStereo, config);
    AAX_IEffectParameters* model = instance.dataModel();
    for (int snapshot = 1; snapshot <= 5; ++snapshot)
    {
        for (int p = 1; p <= 9; ++p)
            model->UpdateParameterNormalizedValue(std::to_string(p).c_str(), snapshot / 10.0,
                                                  AAX_eUpdateSource_Parameter);
        model->GenerateCoefficients();
    }
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    for (int p = 0; p < 9; ++p)
    {
        EXPECT_EQ(1, probe().changesOf(p)) << p;
        EXPECT_FLOAT_EQ(0.5f, probe().floats[p]) << p;
    }
    EXPECT_EQ(0u, reports().count());
    EXPECT_EQ(AAX_SUCCESS, model->TimerWakeup());
}

// More distinct parameters than one call can take: reported, 40 applied, nothing leaked.
TEST_F(AaxHandOver, MoreThanFortyParametersAreReported)
{
    ProbeSetup config = ProbeSetup::floats(45);
    config.customGUI = false;
    aaxhost::Instance& instance = make(kStereo, config);
    reports().clear();
    AAX_IEffectParameters* model = instance.dataModel();
    for (int p = 1; p <= 45; ++p)
        model->UpdateParameterNormalizedValue(std::to_string(p).c_str(), 0.5,
                                              AAX_eUpdateSource_Parameter);
    model->GenerateCoefficients();
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_EQ(1u, reports().countOf("sCap >= mSize + (int64_t)inOther.size()"));
    // Add reports each of the five pairs that do not fit.
    EXPECT_EQ(5u, reports().countOf("sCap > mSize"));
    int applied = 0;
    for (int p = 0; p < 45; ++p)
        applied += probe().changesOf(p);
    EXPECT_EQ(40, applied);
    model->TimerWakeup();
}

// A full snapshot queue loses nothing: the parameters stay dirty and go with the next snapshot.
TEST_F(AaxHandOver, FullSnapshotQueueRetriesLater)
{
    aaxhost::Instance& instance = make(kStereo);
    for (int i = 0; i < 256; ++i)
        instance.setNormalized("3", (i % 2) * 0.5);
    EXPECT_EQ(0u, reports().count());
    instance.setNormalized("4", 1.0); // the 257th snapshot does not fit
    EXPECT_EQ(1u, reports().countOf(kPushFailed));
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(0.0f, probe().floats[3]);
    instance.dataModel()->TimerWakeup();
    instance.dataModel()->GenerateCoefficients(); // carries "4" now
    render(instance, buffers);
    EXPECT_FLOAT_EQ(2.0f, probe().floats[3]);
    instance.dataModel()->TimerWakeup();
}

// Used values wait on the render side when the way back is full, and go back later.
TEST_F(AaxHandOver, FullReturnQueueKeepsValuesForLater)
{
    aaxhost::Instance& instance = make(kStereo);
    Buffers buffers(2, 2, 8);
    for (int call = 0; call < 50; ++call)
    {
        for (const char* id : {"1", "2", "3", "4"})
            instance.setNormalized(id, (call % 4) / 4.0);
        render(instance, buffers);
    }
    // 200 values against a way back of 160.
    EXPECT_EQ(40u, reports().countOf(kPushFailed));
    instance.dataModel()->TimerWakeup();
    render(instance, buffers); // the backlog goes back now
    instance.dataModel()->TimerWakeup();
    EXPECT_EQ(40u, reports().countOf(kPushFailed));
}

// A value reaches the control its identifier names, the decimal text of list index + 1. Any
// other identifier the data model holds (the bypass's, or one with a blank, a sign, a trailing
// letter, nothing, or a number past the int range) names no control, nor does one it lacks.
TEST_F(AaxHandOver, ValuesReachOnlyTheControlTheirIdentifierNames)
{
    aaxhost::Instance& instance = make(kStereo);
    auto* model = dynamic_cast<Tavrix_Parameters*>(instance.dataModel());
    ASSERT_NE(nullptr, model);
    const struct
    {
        const char* id;
        bool added;    // by the test; the data model holds "2" and the bypass's already
        int controlID; // -1: no control changes
    } rows[] = {
        {"2", false, 1},   {"003", true, 2},         {"MasterBypassID", false, -1},
        {" 2", true, -1},  {"+3", true, -1},         {"-1", true, -1},
        {"4x", true, -1},  {"", true, -1},           {"0", true, -1},
        {"99", false, -1}, {"2147483649", true, -1}, {"4294967298", true, -1},
    };
    for (const auto& r : rows)
    {
        if (r.added)
        {
            ASSERT_TRUE(parameterManager(*model).AddParameter(new AAX_CParameter<float>(
                r.id, AAX_CString("Odd"), 0.5f, AAX_CLinearTaperDelegate<float>(0.0f, 1.0f),
                AAX_CNumberDisplayDelegate<float>(), true)))
                << r.id;
        }
    }
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string("\"") + r.id + "\"");
        probe().forgetCalls();
        const TParamValPair pair(r.id, nullptr);
        const TParamValPair* const values[] = {&pair};
        model->UpdatePluginParameters(values, 1);
        EXPECT_EQ(r.controlID < 0 ? 0 : 1, probe().changeCount);
        if (r.controlID >= 0)
        {
            EXPECT_EQ(1, probe().changesOf(r.controlID));
        }
        EXPECT_EQ(0, probe().joystickCalls);
    }
}

TEST_F(AaxHandOver, JoystickAxesMoveTheVectorJoystick)
{
    aaxhost::Instance& instance = make(kStereo);
    instance.setNormalized("8", 0.75);
    instance.setNormalized("9", 0.25);
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    float x = 0, y = 0;
    probe().getVectorJSValues(x, y);
    EXPECT_FLOAT_EQ(0.5f, x);
    EXPECT_FLOAT_EQ(-0.5f, y);
}

TEST_F(AaxHandOver, ValuesSentDuringBypassAreApplied)
{
    aaxhost::Instance& instance = make(kStereo);
    instance.setNormalized("MasterBypassID", 1.0);
    instance.setNormalized("1", 0.02);
    Buffers buffers(2, 2, 64);
    render(instance, buffers);
    EXPECT_EQ(buffers.in, buffers.out);
    EXPECT_FLOAT_EQ(3.0f, probe().floats[0]);
    EXPECT_EQ(0.0f, instance.meterTap(0));
    EXPECT_EQ(0u, instance.automation().requestCount("6"));
    instance.setNormalized("MasterBypassID", 0.0);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(buffers.in[0][3] * 3.0f, buffers.out[0][3]);
}

// Rendering on a thread of its own while the main thread changes parameters, answers the meter
// write-backs and frees what comes back: every value arrives, nothing is lost or freed twice.
TEST_F(AaxHandOver, RenderThreadAndMainThreadTogether)
{
    ProbeSetup config = aaxprobe::orvanelShape();
    config.meterOutput = 0.5f;
    aaxhost::Instance& instance = make(kStereo, config);
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread renderer(
        [&]
        {
            Buffers buffers(2, 2, 64);
            while (!stop.load())
            {
                render(instance, buffers);
                calls.fetch_add(1);
            }
        });
    for (int i = 0; i < 3000; ++i)
    {
        instance.setNormalized(std::to_string(1 + i % 4), (i % 10) / 10.0);
        if (i % 16 == 0)
        {
            instance.applyPendingRequests();
            instance.dataModel()->TimerWakeup();
        }
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    while (calls.load() < 50)
        std::this_thread::yield();
    stop.store(true);
    renderer.join();
    instance.setNormalized("1", 0.6);
    Buffers buffers(2, 2, 64);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(90.0f, probe().floats[0]);
    // A busy main thread may fill a queue (reported, and retried later); nothing else is reported.
    EXPECT_EQ(reports().countOf(kPushFailed), reports().reports().size());
    instance.applyPendingRequests();
    instance.dataModel()->TimerWakeup();
}
