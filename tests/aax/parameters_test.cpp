// Parameters the data model declares, as a host sees them; custom data and private data.
#include <cmath>
#include <cstring>

#include "AAX_IParameter.h"
#include "Tavrix_ParameterID.h"
#include "aax_test_host.h"
#include "Tavrix_Parameters.h"

namespace
{

// One row of what the host should see for a declared parameter.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    int32_t steps;
    AAX_EParameterType type;
    bool automatable;
    double defaultNormalized;
    // The value string at the default value, including any trailing space where the unit is empty.
    const char* text;
};

} // namespace

using AaxParameters = AaxHostTest;

// The Orvanel shape: bypass, five controls, two meters, the joystick axes.
TEST_F(AaxParameters, DeclaresTenParametersInManagerOrder)
{
    aaxhost::Instance& instance = make(kStereo);
    EXPECT_EQ(AAX_SUCCESS, instance.initializeResult());
    // A default normalized value is the plain default over its range. For example, Gain 50 on a
    // span of 150 gives 0.3333, and Distance 350 over 600 gives 0.5833.
    const ExpectedParameter expected[] = {
        {"MasterBypassID", "Master Bypass", 2, AAX_eParameterType_Discrete, true, 0.0, "bypass"},
        {"1", "Gain", 128, AAX_eParameterType_Continuous, true, 50.0 / 150.0, "50.00 "},
        {"2", "Distance", 128, AAX_eParameterType_Continuous, true, 350.0 / 600.0, "350.00 "},
        {"3", "Wet", 128, AAX_eParameterType_Continuous, true, 0.5, "1.00 "},
        {"4", "Dry", 128, AAX_eParameterType_Continuous, true, 0.0, "0.00 "},
        {"5", "Boost", 2, AAX_eParameterType_Discrete, true, 0.0, "OFF"},
        {"6", "L", 128, AAX_eParameterType_Continuous, false, 0.0, "0.00"},
        {"7", "R", 128, AAX_eParameterType_Continuous, false, 0.0, "0.00"},
        {"8", "Vector JS X", 128, AAX_eParameterType_Continuous, true, 0.5, "0.00"},
        {"9", "Vector JS Y", 128, AAX_eParameterType_Continuous, true, 0.5, "0.00"},
    };
    AAX_IEffectParameters* model = instance.dataModel();
    // The manager order puts the bypass first, followed by the identifiers "1" to "9", each being
    // a list index + 1.
    ASSERT_EQ(
        (std::vector<std::string>{"MasterBypassID", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
        instance.parameterIDs());
    for (const ExpectedParameter& p : expected)
    {
        SCOPED_TRACE(p.id);
        AAX_CString text;
        int32_t steps = 0;
        AAX_EParameterType type;
        bool automatable = false;
        // These are sentinels: a getter that writes nothing leaves -1 or 0, and the check then
        // fails.
        double value = -1;
        EXPECT_EQ(AAX_SUCCESS, model->GetParameterName(p.id, &text));
        EXPECT_EQ(p.name, text);
        // The results of these getters are not asserted; the sentinels catch a getter that did
        // nothing.
        model->GetParameterNumberOfSteps(p.id, &steps);
        EXPECT_EQ(p.steps, steps);
        model->GetParameterType(p.id, &type);
        EXPECT_EQ(p.type, type);
        model->GetParameterIsAutomatable(p.id, &automatable);
        EXPECT_EQ(p.automatable, automatable);
        model->GetParameterDefaultNormalizedValue(p.id, &value);
        EXPECT_NEAR(p.defaultNormalized, value, 1e-6);
        model->GetParameterValueString(p.id, &text);
        EXPECT_EQ(p.text, text);
    }
    // Meters are not synchronized, so nothing was reported while registering.
    EXPECT_EQ(0u, reports().count());
    // Latency and sample rate reached the plug-in before it was prepared.
    EXPECT_EQ((std::vector<int32_t>{0}), instance.controller().latencies);
    // 48000 is the rate this fixture's host gives; the test below shows the value when the host
    // gives none.
    EXPECT_EQ(48000, probe().m_nSampleRateHz);
}

// Calling Initialize again must not register duplicates: the count stays at 10 and nothing is
// reported.
TEST_F(AaxParameters, SecondInitialisationKeepsTheParameters)
{
    aaxhost::Instance& instance = make(kStereo);
    EXPECT_EQ(AAX_SUCCESS,
              instance.dataModel()->Initialize(&instance.controller(), &instance.automation()));
    EXPECT_EQ(10u, instance.parameterIDs().size());
    EXPECT_EQ(0u, reports().count());
    instance.setNormalized("1", 0.5);
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    // Normalized 0.5 on Gain's span of 150 reaches the render side as 75.
    EXPECT_FLOAT_EQ(75.0f, probe().floats[0]);
}

// The switch stores an integer, so reading it as an int32 succeeds while reading it as a float
// fails. The continuous Gain refuses the int32 read.
TEST_F(AaxParameters, SwitchShowsOffAndOnAndIntegersTruncate)
{
    aaxhost::Instance& instance = make(kStereo);
    AAX_IParameter* boost = nullptr;
    ASSERT_EQ(AAX_SUCCESS, instance.dataModel()->GetParameter("5", &boost));
    AAX_CString text;
    EXPECT_TRUE(boost->GetValueStringForNormalized(1.0, &text));
    EXPECT_EQ("ON", text);
    int32_t integer = -1;
    float real = -1;
    EXPECT_TRUE(boost->GetValueAsInt32(&integer));
    EXPECT_FALSE(boost->GetValueAsFloat(&real));
    EXPECT_EQ(AAX_SUCCESS, instance.dataModel()->GetParameter("1", &boost));
    EXPECT_FALSE(boost->GetValueAsInt32(&integer));
    // "99" is not declared, so setting it fails instead of creating a parameter.
    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, instance.setNormalized("99", 0.5));
}

// Controls get identifiers in order of their list index + 1: the first float is "1", then Choice
// "2", Pitch "3" and Count "4". Hidden gets none.
TEST_F(AaxParameters, UnusualControlsGetSafeParameters)
{
    ProbeSetup config = ProbeSetup::floats(1);
    ProbeControl control;
    control.name = "Choice";
    control.ctrlType = kCtrlEnumerated;
    control.dataType = kDataUINT;
    control.max = 3; // four entries, but the list names two
    control.enumList = "A,B";
    config.controls.push_back(control);
    control = ProbeControl();
    control.name = "Pitch";
    control.voltOctaveTaper = true; // a minimum of 0 cannot be volt/octave
    control.max = 100;
    control.value = 25;
    control.units = "Hz";
    config.controls.push_back(control);
    control = ProbeControl();
    control.name = "Count";
    control.dataType = kDataInt;
    control.max = 10;
    control.value = 7.9f;
    config.controls.push_back(control);
    control = ProbeControl();
    control.name = "Hidden";
    control.dataType = kDataNone;
    config.controls.push_back(control);
    config.customGUI = false;
    aaxhost::Instance& instance = make(kStereo, config);

    AAX_IParameter* choice = nullptr;
    ASSERT_EQ(AAX_SUCCESS, instance.dataModel()->GetParameter("2", &choice));
    // Entries the list names show as its text, and the rest show as their number. The steps are i
    // / 3.0, which gives 0, 1/3, 2/3 and 1.
    const char* texts[4] = {"A", "B", "2", "3"};
    for (int i = 0; i < 4; ++i)
    {
        AAX_CString text;
        EXPECT_TRUE(choice->GetValueStringForNormalized(i / 3.0, &text));
        EXPECT_EQ(texts[i], text);
    }
    // max 3 gives four entries, whatever the length of the list.
    EXPECT_EQ(4u, choice->GetNumberOfSteps());

    AAX_IParameter* pitch = nullptr;
    ASSERT_EQ(AAX_SUCCESS, instance.dataModel()->GetParameter("3", &pitch));
    double normalized = -1;
    // The taper falls back to linear, so 25 on 0 to 100 maps to 0.25.
    EXPECT_TRUE(pitch->GetNormalizedValueFromFloat(25.0f, &normalized));
    EXPECT_DOUBLE_EQ(0.25, normalized);
    AAX_CString text;
    pitch->GetValueString(&text);
    EXPECT_EQ("25.00 Hz", text);

    AAX_CString count;
    instance.dataModel()->GetParameterValueString("4", &count);
    // 7.9 on an integer control shows as 7, with the fraction truncated and not rounded.
    EXPECT_EQ("7.00 ", count);
    // Data type "none" gets no parameter, and without the framework's GUI there are no joystick
    // parameters.
    EXPECT_EQ((std::vector<std::string>{"MasterBypassID", "1", "2", "3", "4"}),
              instance.parameterIDs());
}

// floats(12) without the GUI registers the bypass plus 12 controls, which is 13 synchronized
// parameters against a limit of 10.
TEST_F(AaxParameters, TooManySynchronizedParametersAreReportedAndStillRegistered)
{
    ProbeSetup config = ProbeSetup::floats(12);
    config.customGUI = false;
    aaxhost::Instance& instance = make(kStereo, config);
    // Bypass and 12 controls: the 11th, 12th and 13th registrations exceed 10.
    EXPECT_EQ(
        3u, reports().countOf("kSynchronizedParameterQueueSize >= mSynchronizedParameters.size()"));
    instance.setNormalized("12", 0.75);
    Buffers buffers(2, 2, 4);
    render(instance, buffers);
    // The parameters beyond the limit still work. Control "12" is list index 11, and 0.75 arrives
    // unchanged.
    EXPECT_FLOAT_EQ(0.75f, probe().floats[11]);
}

TEST_F(AaxParameters, CustomDataForTheGuiObject)
{
    aaxhost::Instance& instance = make(kStereo);
    unsigned char block[16];
    // The 0xAB fill makes any byte the call leaves unwritten stand out.
    std::memset(block, 0xAB, sizeof(block));
    uint32_t written = 0;
    ASSERT_EQ(AAX_SUCCESS, instance.dataModel()->GetCustomData(0, sizeof(block), block, &written));
    EXPECT_EQ(16u, written);
    GUI_CUSTOM_DATA data;
    std::memcpy(&data, block, sizeof(data));
    EXPECT_EQ(static_cast<CPlugIn*>(&probe()), data.plugIn);
    // Slots 5 and 6 are the list indexes of meters L and R, whose identifiers are "6" and "7".
    // Each unused slot holds -1.
    const int32_t expected[20] = {5,  6,  -1, -1, -1, -1, -1, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(0, std::memcmp(expected, data.meterMap, sizeof(expected)));

    // Refusals write nothing.
    const struct
    {
        // The rows cover an unknown request id, a block smaller than 16 bytes, and a null block.
        AAX_CTypeID request;
        uint32_t size;
        void* block;
        AAX_Result result;
    } refusals[] = {{1, 16, block, AAX_ERROR_UNIMPLEMENTED},
                    {0, 8, block, AAX_ERROR_INCORRECT_SIZE},
                    {0, 16, nullptr, AAX_ERROR_NULL_OBJECT}};
    for (const auto& refusal : refusals)
    {
        // Each refusal starts from the same fill and from written = 99, so any partial write would
        // show.
        std::memset(block, 0xAB, sizeof(block));
        written = 99;
        EXPECT_EQ(refusal.result, instance.dataModel()->GetCustomData(refusal.request, refusal.size,
                                                                      refusal.block, &written));
        EXPECT_EQ(99u, written);
        for (unsigned char byte : block)
            EXPECT_EQ(0xAB, byte);
    }
}

// Without the framework's GUI the meters get no parameter, but the GUI object still finds them.
TEST_F(AaxParameters, MetersTakeTheirMeterMapSlotsWithoutACustomGui)
{
    // Even though the meters get no parameters here, the meter map keeps their list indexes 5 and
    // 6.
    ProbeSetup config = aaxprobe::orvanelShape();
    config.customGUI = false;
    aaxhost::Instance& instance = make(kStereo, config);
    EXPECT_EQ((std::vector<std::string>{"MasterBypassID", "1", "2", "3", "4", "5"}),
              instance.parameterIDs());
    unsigned char block[16] = {};
    uint32_t written = 0;
    ASSERT_EQ(AAX_SUCCESS, instance.dataModel()->GetCustomData(0, sizeof(block), block, &written));
    GUI_CUSTOM_DATA data;
    std::memcpy(&data, block, sizeof(data));
    EXPECT_EQ(5, data.meterMap[0]);
    EXPECT_EQ(6, data.meterMap[1]);
    EXPECT_EQ(-1, data.meterMap[2]);
}

TEST_F(AaxParameters, PrivateDataSizes)
{
    aaxhost::Instance& instance = make(kStereo);
    const auto* privateData = static_cast<const tavrixPrivateData*>(instance.privateData(0));
    ASSERT_NE(nullptr, privateData);
    EXPECT_EQ(instance.dataModel(), static_cast<AAX_IEffectParameters*>(privateData->mParameters));
    EXPECT_EQ(0u, reports().count());

    // The size check reports through this expression whenever iDataSize differs, whether the block
    // is smaller or larger.
    const char* const report = "iDataSize == sizeof(tavrixPrivateData)";
    unsigned char small[4] = {1, 2, 3, 4};
    // A 4-byte block is too small: the call returns an error, the mismatch is reported, and the
    // bytes are untouched.
    EXPECT_EQ(AAX_ERROR_INCORRECT_SIZE,
              instance.dataModel()->ResetFieldData(0, small, sizeof(small)));
    EXPECT_EQ(1u, reports().countOf(report));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i + 1, small[i]);

    uint64_t large[2] = {~0ull, ~0ull};
    // A 16-byte block is larger than needed. The call succeeds but is still reported, the first 8
    // bytes get the data model's address, and the rest is zeroed.
    EXPECT_EQ(AAX_SUCCESS, instance.dataModel()->ResetFieldData(0, large, sizeof(large)));
    EXPECT_EQ(2u, reports().countOf(report));
    EXPECT_EQ(0u, large[1]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(static_cast<Tavrix_Parameters*>(instance.dataModel())),
              large[0]);

    uint64_t other = ~0ull;
    // A field other than 0 is cleared to zero.
    EXPECT_EQ(AAX_SUCCESS, instance.dataModel()->ResetFieldData(3, &other, sizeof(other)));
    EXPECT_EQ(0u, other);
}

TEST_F(AaxParameters, HostWithoutSampleRateLeaves44100)
{
    aaxhost::InstanceOptions options;
    options.hasSampleRate = false;
    ProbeSetup config = aaxprobe::orvanelShape();
    config.latency = 64.7f;
    aaxhost::Instance& instance = make(kMono, config, options);
    // With no rate from the host, the probe keeps 44100.
    EXPECT_EQ(44100, probe().m_nSampleRateHz);
    // A latency of 64.7 reaches the controller as 64, with the fraction truncated.
    EXPECT_EQ((std::vector<int32_t>{64}), instance.controller().latencies);
}

TEST(AaxEnumStrings, ItemsOfACommaSeparatedList)
{
    const struct
    {
        const char* list;
        int index;
        const char* item; // null: none
    } cases[] = {{"SEL1,SEL2,SEL3", 2, "SEL3"},
                 {"SEL1,SEL2,SEL3", 3, nullptr},
                 {"SEL1,SEL2,SEL3", 0, "SEL1"},
                 {"SWITCH_OFF,SWITCH_ON", 1, "ON"},
                 {"SWITCH_OFF,SWITCH_ON", 0, "OFF"},
                 {"", 0, ""},
                 {"", 1, nullptr},
                 {nullptr, 0, nullptr},
                 {"A,B", -1, nullptr},
                 {"A,,B", 1, ""}};
    for (const auto& test : cases)
    {
        // The item is returned as a new[] array, or null when the list is null or the index is out
        // of range. "A,,B" shows that an empty item between commas is still an item.
        char* item = Tavrix_Parameters::getEnumString(test.list, test.index);
        if (test.item == nullptr)
        {
            EXPECT_EQ(nullptr, item) << test.index;
        }
        else
        {
            ASSERT_NE(nullptr, item);
            EXPECT_STREQ(test.item, item);
        }
        // delete[] on null does nothing, so null results need no branch.
        delete[] item;
    }
    char buffer[4];
    // Three characters are copied and the buffer is terminated after them, which needs 4 bytes.
    Tavrix_Parameters::vst_strncpy(buffer, "abcdef", 3);
    EXPECT_STREQ("abc", buffer);
}

// The identifier of a list index or tag and back: the decimal text of n + 1, also where n + 1
// leaves the 32-bit ranges, and the list index again for every n the int range holds.
TEST(AaxParameterIdentifiers, TextOfIndexPlusOneAndBack)
{
    // The text is always n + 1, even beyond 32 bits or below zero. Back maps it to n only where 0
    // <= n fits in an int. For example, 4294967295 gives "4294967296" but back is -1.
    const struct
    {
        int64_t n;
        const char* text;
        int32_t back; // the list index the text names
    } cases[] = {{0, "1", 0},
                 {8, "9", 8},
                 {2147483647, "2147483648", 2147483647},
                 {4294967295, "4294967296", -1},
                 {-1, "0", -1},
                 {-5, "-4", -1},
                 {-2147483648LL, "-2147483647", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.n);
        const tvxaax::ParameterIDText id(c.n);
        EXPECT_STREQ(c.text, id.text);
        // A round trip through the identifier text must give the same list index, or -1 where no
        // list index applies.
        EXPECT_EQ(c.back, tvxaax::ListIndexOfIdentifier(id.text));
    }
}
