// The effect description as an AAX host records it, and its failure paths.
#include <gtest/gtest.h>

#include "AAXHost.h"
#include "AAX_Properties.h"
#include "aax_test_codes.h"
#include "Tavrix_Describe.h"

using aaxhost::Collection;
using aaxhost::FieldDecl;

namespace
{

// Wraps a host module built from the package's startup, describe and shutdown entry points. Each
// test makes its own, so the assertion reports read through hostServices() start from that module
// alone.
struct DescribedPackage
{
    DescribedPackage()
        : module(aaxhost::Module::fromEntryPoints(AAX_Startup, AAX_Describe, AAX_Shutdown))
    {
    }
    std::unique_ptr<aaxhost::Module> module;
};

// The report text the refused-call cases expect. Each of those cases expects it exactly twice,
// through countOf in FailurePaths.
const char* const kErr = "err == AAX_SUCCESS";

} // namespace

TEST(AaxDescription, RecordsIdentityComponentsAndMeters)
{
    DescribedPackage package;
    Collection collection;
    // A plain describe must succeed and leave no assertion reports at all.
    ASSERT_EQ(AAX_SUCCESS, package.module->describe(collection));
    EXPECT_EQ(0u, package.module->hostServices().count());

    EXPECT_EQ("Tavrix User", collection.manufacturerName);
    // Both package names are recorded in the order the describe call gives them.
    EXPECT_EQ((std::vector<std::string>{"TVX AAX Plug-In", "TVX Plug-In"}),
              collection.packageNames);
    EXPECT_EQ(1u, collection.packageVersion);
    ASSERT_EQ(1u, collection.effects.size());
    EXPECT_EQ("tavrix.Orvanel", collection.effects[0].first);

    const aaxhost::EffectDescriptor& effect = *collection.effects[0].second;
    EXPECT_EQ((std::vector<std::string>{"Orvanel", "Orvanel"}), effect.names);
    EXPECT_EQ((std::vector<uint32_t>{0x2000}), effect.categories);
    EXPECT_EQ(1u, effect.procPtrs.count(kAAX_ProcPtrID_Create_EffectParameters));
    EXPECT_EQ(1u, effect.procPtrs.count(kAAX_ProcPtrID_Create_EffectGUI));

    // The meters are checked by position: GRLeft comes first and GRRight second. Both carry the
    // same two-entry property map.
    ASSERT_EQ(2u, effect.meters.size());
    const std::pair<uint32_t, const char*> meters[2] = {{kGRML, "GRLeft"}, {kGRMR, "GRRight"}};
    for (size_t m = 0; m < 2; ++m)
    {
        EXPECT_EQ(meters[m].first, effect.meters[m].id);
        EXPECT_EQ(meters[m].second, effect.meters[m].name);
        EXPECT_EQ((aaxhost::Properties{{200, 2}, {201, 0}}), effect.meters[m].properties);
    }

    ASSERT_EQ(2u, effect.components.size());
    // Parallel per-component expectations. Component c must carry stems[c].stem under keys 51 and
    // 52, and stems[c].type under key 13.
    const struct
    {
        int32_t stem;
        uint32_t type;
    } stems[2] = {{1, kTvMN}, {0x10002, kTvST}};
    for (size_t c = 0; c < 2; ++c)
    {
        // Every component must have exactly one process proc. Its callback is set, but its init
        // and background procs are null.
        const aaxhost::ComponentRecord& component = effect.components[c];
        ASSERT_EQ(1u, component.processProcs.size());
        const aaxhost::ProcessProcRecord& proc = component.processProcs[0];
        EXPECT_NE(nullptr, proc.proc);
        EXPECT_EQ(nullptr, proc.initProc);
        EXPECT_EQ(nullptr, proc.backgroundProc);
        // Properties compares as key/value pairs, so any extra or missing key fails. The LCR test
        // below shows the map without key 13.
        EXPECT_EQ((aaxhost::Properties{{11, (int32_t)kQQQQ},
                                       {12, (int32_t)kORVL},
                                       {13, (int32_t)stems[c].type},
                                       {51, stems[c].stem},
                                       {52, stems[c].stem},
                                       {60, 1}}),
                  proc.properties);

        // Declared in this order: in 1, out 2, length 3, MIDI 5, transport 6, private 0, port 7, meters 4.
        ASSERT_EQ(8u, component.fields.size());
        // kinds and fields are indexed by declaration position, not by field number. For example,
        // position 5 is the private data at field 0, and position 7 is the meters at field 4.
        const FieldDecl::Kind kinds[8] = {FieldDecl::AudioIn,      FieldDecl::AudioOut,
                                          FieldDecl::BufferLength, FieldDecl::MIDINode,
                                          FieldDecl::MIDINode,     FieldDecl::PrivateData,
                                          FieldDecl::DataInPort,   FieldDecl::Meters};
        const int32_t fields[8] = {1, 2, 3, 5, 6, 0, 7, 4};
        for (size_t f = 0; f < 8; ++f)
        {
            EXPECT_EQ(kinds[f], component.fields[f].kind) << f;
            EXPECT_EQ(fields[f], component.fields[f].field) << f;
        }
        // Positions 3 and 4 are both MIDI nodes. They are told apart only by node type, 0 versus
        // 3, and by name.
        EXPECT_EQ(0u, component.fields[3].nodeType);
        EXPECT_EQ("Orvanel MIDI In", component.fields[3].name);
        EXPECT_EQ(0xffffu, component.fields[3].channelMask);
        EXPECT_EQ(3u, component.fields[4].nodeType);
        EXPECT_EQ("Transport", component.fields[4].name);
        EXPECT_EQ(0xffffu, component.fields[4].channelMask);
        EXPECT_EQ(8, component.fields[5].dataSize);
        EXPECT_EQ(0u, component.fields[5].options);
        EXPECT_EQ(8u, component.fields[6].packetSize);
        EXPECT_EQ(1u, component.fields[6].portType);
        EXPECT_EQ((std::vector<AAX_CTypeID>{kGRML, kGRMR}), component.fields[7].meterIDs);
    }
}

// Each case breaks one thing the host provides; the description reports and goes on, or stops
// where it cannot.
TEST(AaxDescription, FailurePaths)
{
    // Each Case sets one failure switch on the Collection through breakIt before describe runs. It
    // then states the return value, how many effects remain, and which report text appears how
    // many times.
    struct Case
    {
        const char* what;
        void (*breakIt)(Collection&);
        AAX_Result result;
        size_t effects;
        const char* report;
        size_t reportCount;
    } cases[] = {
        {"no effect descriptor", [](Collection& c) { c.failNewDescriptor = true; },
         AAX_ERROR_NULL_OBJECT, 0, "", 0},
        {"no component descriptor", [](Collection& c) { c.failNewComponentDescriptor = true; },
         AAX_ERROR_NULL_OBJECT, 0, "", 0},
        {"components refused", [](Collection& c) { c.addComponentResult = -1; }, AAX_SUCCESS, 1,
         kErr, 2},
        {"clearing refused", [](Collection& c) { c.clearComponentResult = -1; }, AAX_SUCCESS, 1,
         kErr, 2},
        {"proc pointers refused", [](Collection& c) { c.addProcPtrResult = -1; }, AAX_SUCCESS, 1,
         kErr, 2},
        {"no meter property map", [](Collection& c) { c.failEffectPropertyMaps = true; },
         AAX_SUCCESS, 1, "meterProperties", 2},
        {"no component property map", [](Collection& c) { c.failComponentPropertyMaps = true; },
         AAX_SUCCESS, 1, "properties", 2},
    };
    // A fresh package and collection per case keeps one case's failure switch and reports out of
    // the next.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        DescribedPackage package;
        Collection collection;
        test.breakIt(collection);
        // When a descriptor cannot be made, describe returns the null-object error and records no
        // effect. Every other case still returns success with one effect.
        EXPECT_EQ(test.result, package.module->describe(collection));
        EXPECT_EQ(test.effects, collection.effects.size());
        // The package information is set in every case.
        EXPECT_EQ("Tavrix User", collection.manufacturerName);
        EXPECT_EQ(2u, collection.packageNames.size());
        EXPECT_EQ(1u, collection.packageVersion);
        // The total count and the count of the expected text must match, so every report carries
        // that text. The text check is skipped when no report is expected.
        EXPECT_EQ(test.reportCount, package.module->hostServices().count());
        if (test.reportCount > 0)
        {
            EXPECT_EQ(test.reportCount, package.module->hostServices().countOf(test.report));
        }
        for (const aaxhost::AssertReport& report : package.module->hostServices().reports())
        {
            // Each report must carry flags 3, a positive line and a file path containing
            // Tavrix_Describe.
            EXPECT_EQ(3, report.flags);
            EXPECT_GT(report.line, 0);
            EXPECT_NE(std::string::npos, report.file.find("Tavrix_Describe"));
        }
    }
}

// The result of describe is not checked here. The test only requires that the effect is still
// recorded while its meters are dropped.
TEST(AaxDescription, MeterWithoutPropertyMapIsLeftOut)
{
    DescribedPackage package;
    Collection collection;
    collection.failEffectPropertyMaps = true;
    package.module->describe(collection);
    ASSERT_EQ(1u, collection.effects.size());
    EXPECT_TRUE(collection.effects[0].second->meters.empty());
}

// This calls DescribeAlgComponent directly, outside the module's describe. The one assertion
// report comes from the stem check named in the expected text.
TEST(AaxDescription, OtherStemFormatGetsIdentifiersButNoCallbackOrFields)
{
    DescribedPackage package;
    aaxhost::ComponentDescriptor component;
    DescribeAlgComponent(AAX_eStemFormat_LCR, component);
    EXPECT_EQ(
        1u, package.module->hostServices().countOf(
                "inStemFormat == AAX_eStemFormat_Mono || inStemFormat == AAX_eStemFormat_Stereo"));
    EXPECT_EQ(1u, package.module->hostServices().count());
    // Only one property map is made. The stem keys 51 and 52 hold the LCR format itself, and key
    // 13 is absent.
    ASSERT_EQ(1u, component.propertyMaps().size());
    EXPECT_EQ((aaxhost::Properties{{11, (int32_t)kQQQQ},
                                   {12, (int32_t)kORVL},
                                   {51, AAX_eStemFormat_LCR},
                                   {52, AAX_eStemFormat_LCR},
                                   {60, 1}}),
              component.propertyMaps()[0]->values);
    // An unsupported stem gets no process callback and no fields. The descriptor keeps its
    // identifiers only.
    EXPECT_TRUE(component.record.processProcs.empty());
    EXPECT_TRUE(component.record.fields.empty());
}
