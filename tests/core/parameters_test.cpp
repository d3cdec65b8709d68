// Parameter values on the plain and normalized paths, smoothing, and the plug-in object's set-up.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "recording_plugin.h"

namespace
{
// These are the non-finite inputs that every setter must refuse.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(PlugInObject, FreshObjectHasNoControls)
{
    CPlugIn p;
    // A bare CPlugIn has no controls, so prepareForPlay succeeds with nothing to prepare, and
    // every lookup and getter falls back to null or 0.
    EXPECT_TRUE(p.prepareForPlay());
    EXPECT_EQ(p.getUICtrlByControlID(0), nullptr);
    EXPECT_EQ(p.getControlCount(), 0);
    EXPECT_EQ(p.getUICtrlByListIndex(0), nullptr);
    EXPECT_EQ(p.getParameterValue(0), 0.0f);
    EXPECT_EQ(p.getNormalizedParameter(0), 0.0f);
    p.setParameterValue(0u, 1.0f); // no table: nothing
    p.setNormalizedParameter(0u, 1.0f, true);
    // Smoothing with no controls does nothing either.
    p.smoothParameterValues();

    // The constructor's defaults expected here include 44100 Hz, the joystick axes on MIDI
    // controls 16 and 17, and a note frequency table where note 69 is 440 Hz and note 0 is about
    // 8.18 Hz.
    EXPECT_STREQ(p.m_pPlugInName, "Name Not Set.");
    EXPECT_EQ(p.m_nSampleRateHz, 44100);
    EXPECT_STREQ(p.m_JoystickXCtrl.pName, "MIDI JS X");
    EXPECT_EQ(p.m_JoystickXCtrl.uMidiControlNumber, 16u);
    EXPECT_EQ(p.m_JoystickYCtrl.uMidiControlNumber, 17u);
    EXPECT_NEAR(p.m_MIDIFreqTable[0], 8.1758f, 1e-4f);
    EXPECT_NEAR(p.m_MIDIFreqTable[69], 440.0f, 1e-3f);
    EXPECT_EQ(p.m_MIDIFreqTable[127], 0.0f);
    EXPECT_EQ(p.m_HostInfo.dBPM, 0.0);
    ASSERT_NE(p.m_pJoystickProgram, nullptr);
    EXPECT_EQ(p.m_pJoystickProgram[111], 0.0f);
}

TEST(PlugInObject, TablesAndLookups)
{
    RecordingPlugIn p;
    // RecordingPlugIn holds five controls. The control table is longer, with null entries at slots
    // 5 and 6, the indices of the two joystick rows.
    EXPECT_EQ(p.getControlCount(), 5);
    EXPECT_EQ(p.getControlCountMinimum(), 4);
    EXPECT_EQ(p.m_uControlTableCount, 5u);
    EXPECT_EQ(p.m_ppControlTable[5], nullptr);
    EXPECT_EQ(p.m_ppControlTable[6], nullptr);
    // Exchange rows carry their own list index and control ID. Row 6, the joystick Y row, has
    // control ID 0.
    EXPECT_EQ(p.m_pParameterExchangeTable[3].uListIndex, 3u);
    EXPECT_EQ(p.m_pParameterExchangeTable[3].uControlID, 13u);
    EXPECT_EQ(p.m_pParameterExchangeTable[6].uControlID, 0u);
    EXPECT_EQ(p.getUICtrlByListIndex(2), p.m_ppControlTable[2]);
    EXPECT_EQ(p.getUICtrlByListIndex(5), nullptr);
    // An index past the controls, up to the largest uint32, gives null.
    EXPECT_EQ(p.getUICtrlByListIndex(0xFFFFFFFFu), nullptr);
    // Lookup by control ID searches the controls, and ID 50 belongs to the control at list index
    // 4.
    EXPECT_EQ(p.getUICtrlByControlID(50), p.m_ppControlTable[4]);
    EXPECT_EQ(p.getUICtrlByControlID(99), nullptr);

    CUIControlList copy;
    // copyControlList fills the given list with all five controls in list order.
    p.copyControlList(&copy);
    EXPECT_EQ(copy.count(), 5);
    EXPECT_EQ(copy.getAt(3)->uControlID, 13u);
}

TEST(PlugInObject, DeletingWithDuplicateControlIDsEmptiesTheList)
{
    RecordingPlugIn* p = new RecordingPlugIn;
    // Appending a copy of the int control gives two controls with the same ID, and rebuilding the
    // tables counts six.
    CUICtrl dup = p->ctrl(RecordingPlugIn::kInt);
    p->m_UIControlList.append(dup);
    p->createControlTables();
    EXPECT_EQ(p->getControlCount(), 6);
    // Deleting through a CPlugIn pointer runs the base destructor's cleanup while both copies are
    // present.
    delete static_cast<CPlugIn*>(p); // the leak checker of the sanitizer build sees the rest
}

// ---------------------------------------------------------------------------------------------
// Integer conversions

struct IntCase
{
    float value; // plain value, or the plain value the normalized one maps to
    // This is the result expected from setParameterValue.
    int32_t plain;
    // This is the result expected from setNormalizedParameter when the display range is 0..1.
    int32_t normalized;
};

TEST(ParameterValues, IntConversionOnBothPaths)
{
    // Plain path truncates toward zero; normalized path rounds with floor(v + 0.5). Out-of-range
    // values saturate.
    const IntCase cases[] = {
        {2.7f, 2, 3},
        {-2.7f, -2, -3},
        {2.5f, 2, 3},
        {-2.5f, -2, -2},
        {0.49f, 0, 0},
        {1e30f, INT_MAX, INT_MAX},
        {-1e30f, INT_MIN, INT_MIN},
        {FLT_MAX, INT_MAX, INT_MAX},
    };
    // For example, on the plain path 2.7 truncates to 2, while the normalized path gives floor(2.7
    // + 0.5) = floor(3.2) = 3. For -2.5 the normalized path gives floor(-2.0) = -2. 1e30 saturates
    // to INT_MAX on both paths.
    for (const IntCase& k : cases)
    {
        SCOPED_TRACE(k.value);
        RecordingPlugIn p;
        p.setParameterValue(RecordingPlugIn::kInt, k.value);
        EXPECT_EQ(p.ints[RecordingPlugIn::kInt], k.plain);
        // Each plain set is announced once, under the int control's ID 10.
        EXPECT_EQ(p.changeCount, 1);
        EXPECT_EQ(p.changedIDs[0], 10);

        // Normalized over -10..10 would lose the value; use a control whose range is 0..1.
        CUICtrl& c = p.ctrl(RecordingPlugIn::kInt);
        // With min 0 and max 1 the normalized value equals the plain value, so the same number
        // feeds both paths.
        c.fDisplayMin = 0.0f;
        c.fDisplayMax = 1.0f;
        p.setNormalizedParameter(RecordingPlugIn::kInt, k.value, false);
        EXPECT_EQ(p.ints[RecordingPlugIn::kInt], k.normalized);
    }
}

// start is the variable's value before the set, and announced says whether a change should be
// reported.
struct UIntCase
{
    uint32_t start;
    float value;
    uint32_t expected;
    bool announced;
};

TEST(ParameterValues, UIntConversionAnnouncesOnlyChanges)
{
    // Rounding is floor(v + 0.5). So 1.2 and 1.4 stay at 1, 1.5 gives 2, and 0.5 gives floor(1.0)
    // = 1. A result equal to start is not announced, as with 2^32 wrapping back to the starting 0.
    const UIntCase
        cases
            [] =
                {
                    {1, 1.2f, 1, false},
                    {1, 1.4f, 1, false},
                    {1, 1.5f, 2, true},
                    {1, 0.5f, 1, false},
                    {0, -1.0f, 0xFFFFFFFFu, true}, // negative values wrap through 64 bits
                    {0, -3.0f, 0xFFFFFFFDu, true},
                    {0, 4294967296.0f, 0u, false}, // 2^32 wraps to 0
                    {0, 1e30f, 0xFFFFFFFFu, true}, // saturates at the 64-bit limit, then wraps
                };
    for (const UIntCase& k : cases)
    {
        SCOPED_TRACE(k.value);
        for (bool normalized : {false, true})
        {
            RecordingPlugIn p;
            p.uints[RecordingPlugIn::kUInt] = k.start;
            if (normalized)
            {
                CUICtrl& c = p.ctrl(RecordingPlugIn::kUInt);
                // Only the maximum is set to 1, and the cases expect the normalized path to give
                // the same result as the plain one.
                c.fDisplayMax = 1.0f;
                p.setNormalizedParameter(RecordingPlugIn::kUInt, k.value, false);
            }
            else
            {
                p.setParameterValue(RecordingPlugIn::kUInt, k.value);
            }
            EXPECT_EQ(p.uints[RecordingPlugIn::kUInt], k.expected) << "normalized " << normalized;
            EXPECT_EQ(p.changeCount, k.announced ? 1 : 0) << "normalized " << normalized;
        }
    }
}

TEST(ParameterValues, NonFiniteValuesAreIgnored)
{
    // Each bad value goes to every control on both paths. The variables must keep their seeded
    // values, with no change announced.
    for (float bad : {kNaN, kInf, -kInf})
    {
        SCOPED_TRACE(bad);
        RecordingPlugIn p;
        p.ints[RecordingPlugIn::kInt] = 4;
        p.floats[RecordingPlugIn::kFloat] = 5.0f;
        p.doubles[RecordingPlugIn::kDouble] = 6.0;
        p.uints[RecordingPlugIn::kUInt] = 2;
        for (uint32_t i = 0; i < RecordingPlugIn::kCount; ++i)
        {
            p.setParameterValue(i, bad);
            p.setNormalizedParameter(i, bad, true);
        }
        // A finite normalized value that maps to a non-finite plain one is refused too.
        p.ctrl(RecordingPlugIn::kFloat).fDisplayMax = FLT_MAX;
        // 4.0 times FLT_MAX overflows float to infinity, so the mapped plain value is refused.
        p.setNormalizedParameter(RecordingPlugIn::kFloat, 4.0f, true);
        EXPECT_EQ(p.ints[RecordingPlugIn::kInt], 4);
        EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 5.0f);
        EXPECT_EQ(p.doubles[RecordingPlugIn::kDouble], 6.0);
        EXPECT_EQ(p.uints[RecordingPlugIn::kUInt], 2u);
        EXPECT_EQ(p.changeCount, 0);
    }
}

TEST(ParameterValues, FiniteValuesAreNotClampedToTheDisplayRange)
{
    RecordingPlugIn p;
    // 1e30 lies far above the float control's range, yet it is stored as given.
    p.setParameterValue(RecordingPlugIn::kFloat, 1e30f);
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 1e30f);
    // Normalized 2.0 over the double control's range gives 200, twice its top.
    p.setNormalizedParameter(RecordingPlugIn::kDouble, 2.0f, false);
    EXPECT_EQ(p.doubles[RecordingPlugIn::kDouble], 200.0);
    p.setParameterValue(RecordingPlugIn::kInt, -50.0f);
    EXPECT_EQ(p.ints[RecordingPlugIn::kInt], -50);
}

TEST(ParameterValues, IndicesOutsideTheTableDoNothing)
{
    RecordingPlugIn p;
    p.floats[RecordingPlugIn::kFloat] = 3.0f;
    // 5 and 6 are exchange rows without a control. 0x80000000 and 0xFFFFFFFF are negative when
    // read as signed 32-bit.
    for (uint32_t i : {5u, 6u, 7u, 0xFFFFFFFFu, 0x80000000u})
    {
        SCOPED_TRACE(i);
        p.setParameterValue(i, 1.0f);
        p.setNormalizedParameter(i, 1.0f, true);
        EXPECT_EQ(p.getParameterValue(i), 0.0f);
        EXPECT_EQ(p.getNormalizedParameter(i), 0.0f);
    }
    EXPECT_EQ(p.changeCount, 0);
    // The setters and smoothParameterValue accept null control pointers and do nothing.
    p.setParameterValue(static_cast<CUICtrl*>(nullptr), 1.0f);
    p.setNormalizedParameter(static_cast<CUICtrl*>(nullptr), 1.0f, true);
    p.smoothParameterValue(nullptr);
    EXPECT_EQ(p.changeCount, 0);
}

TEST(ParameterValues, GettersReadTheBoundVariables)
{
    RecordingPlugIn p;
    p.ints[RecordingPlugIn::kInt] = -5;
    p.floats[RecordingPlugIn::kFloat] = 25.0f;
    p.doubles[RecordingPlugIn::kDouble] = 75.0;
    p.uints[RecordingPlugIn::kUInt] = 5;
    p.meters[RecordingPlugIn::kMeter] = 0.9f;
    EXPECT_EQ(p.getParameterValue(RecordingPlugIn::kInt), -5.0f);
    EXPECT_EQ(p.getParameterValue(RecordingPlugIn::kFloat), 25.0f);
    EXPECT_EQ(p.getParameterValue(RecordingPlugIn::kDouble), 75.0f);
    EXPECT_EQ(p.getParameterValue(RecordingPlugIn::kUInt), 5.0f);
    // A meter reads as 0 through both getters, even while its variable holds 0.9.
    EXPECT_EQ(p.getParameterValue(RecordingPlugIn::kMeter), 0.0f);
    // The int control spans -10..10, so -5 normalizes to (-5 + 10) / 20 = 0.25. The float value 25
    // is likewise 0.25 of its range.
    EXPECT_EQ(p.getNormalizedParameter(RecordingPlugIn::kInt), 0.25f);
    EXPECT_EQ(p.getNormalizedParameter(RecordingPlugIn::kFloat), 0.25f);
    EXPECT_EQ(p.getNormalizedParameter(RecordingPlugIn::kUInt), 1.0f);
    EXPECT_EQ(p.getNormalizedParameter(RecordingPlugIn::kMeter), 0.0f);
}

TEST(ParameterValues, MeterChangesAreNeverAnnounced)
{
    RecordingPlugIn p;
    // Setting a meter announces nothing on either path.
    p.setParameterValue(RecordingPlugIn::kMeter, 0.5f);
    p.setNormalizedParameter(RecordingPlugIn::kMeter, 0.5f, true);
    EXPECT_EQ(p.changeCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Smoothing

TEST(Smoothing, SmoothedControlsGoToTheirTarget)
{
    RecordingPlugIn p;
    CUICtrl& f = p.ctrl(RecordingPlugIn::kFloat);
    CUICtrl& d = p.ctrl(RecordingPlugIn::kDouble);
    f.bSmoothing = true;
    d.bSmoothing = true;
    p.floats[RecordingPlugIn::kFloat] = 10.0f;
    p.doubles[RecordingPlugIn::kDouble] = 10.0;
    // Both variables start at 10, and prepareForPlay starts their smoothers there.
    ASSERT_TRUE(p.prepareForPlay());

    p.setParameterValue(RecordingPlugIn::kFloat, 90.0f);
    p.setNormalizedParameter(RecordingPlugIn::kDouble, 0.9f, false);
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 10.0f); // unchanged until smoothed
    EXPECT_EQ(p.doubles[RecordingPlugIn::kDouble], 10.0);
    EXPECT_EQ(f.fSmoothingTarget, 90.0f);
    EXPECT_EQ(d.fSmoothingTarget, 90.0f);
    // Both target changes are announced, though neither variable has moved yet.
    EXPECT_EQ(p.changeCount, 2);

    // applyDirect writes at once.
    p.setNormalizedParameter(RecordingPlugIn::kFloat, 0.5f, true);
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 50.0f);
    // Setting the float's target back to 90 makes it smooth up from the directly written 50.
    p.setParameterValue(RecordingPlugIn::kFloat, 90.0f);

    p.forgetCalls();
    int frames = 0;
    // The loop steps until both variables reach their targets, with a cap of two million steps so
    // that a smoother that never arrives fails instead of hanging. The double's target is 0.9f *
    // 100 computed in float.
    while ((p.floats[RecordingPlugIn::kFloat] != 90.0f ||
            p.doubles[RecordingPlugIn::kDouble] != static_cast<double>(0.9f * 100.0f)) &&
           frames < 2000000)
    {
        p.smoothParameterValues();
        ++frames;
    }
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 90.0f);
    EXPECT_EQ(p.doubles[RecordingPlugIn::kDouble],
              static_cast<double>(calcDisplayVariable(0.0f, 100.0f, 0.9f)));
    // Needing more than 1000 steps shows the value glides rather than jumps.
    EXPECT_GT(frames, 1000);
    // Every moving step is announced; the finishing step is not.
    const int announced = p.changeCount;
    p.smoothParameterValues();
    EXPECT_EQ(p.changeCount, announced);
}

// A double control steps in double: the float steps would round every product and sum to float.
TEST(Smoothing, DoubleControlStepsInDouble)
{
    RecordingPlugIn p;
    CUICtrl& d = p.ctrl(RecordingPlugIn::kDouble);
    d.bSmoothing = true;
    p.doubles[RecordingPlugIn::kDouble] = 10.0;
    p.m_nSampleRateHz = 48000;
    ASSERT_TRUE(p.prepareForPlay());
    p.setParameterValue(RecordingPlugIn::kDouble, 90.0f);

    // The expected values repeat the step z = target * b + z * a twice: once in double with dA and
    // dB, and once in float with fA and fB.
    const double dA = d.smoother.dA;
    const double dB = d.smoother.dB;
    const float fA = d.smoother.fA;
    const float fB = d.smoother.fB;
    double dExpected = 10.0;
    float fFloatSteps = 10.0f;
    for (int step = 0; step < 8; ++step)
    {
        dExpected = 90.0 * dB + dExpected * dA;
        fFloatSteps = 90.0f * fB + fFloatSteps * fA;
        p.smoothParameterValues();
        EXPECT_EQ(p.doubles[RecordingPlugIn::kDouble], dExpected) << "step " << step;
    }
    // After eight steps the two results differ, so matching dExpected shows that the control
    // stepped with the double coefficients.
    EXPECT_NE(dExpected, static_cast<double>(fFloatSteps)); // the case tells the two apart
}

TEST(Smoothing, PrepareForPlayStartsAtTheCurrentValue)
{
    RecordingPlugIn p;
    CUICtrl& f = p.ctrl(RecordingPlugIn::kFloat);
    f.bSmoothing = true;
    p.floats[RecordingPlugIn::kFloat] = 0.7f;
    p.m_nSampleRateHz = 48000;
    ASSERT_TRUE(p.prepareForPlay());
    EXPECT_EQ(f.fSmoothingTarget, 0.7f);
    EXPECT_EQ(f.smoother.fZ, 0.7f);
    EXPECT_EQ(f.smoother.fZPrev, 0.7f);
    // At 48000 Hz the expected coefficient is exp(-2π / 4800), computed in double and rounded to
    // float.
    EXPECT_EQ(f.smoother.fA,
              static_cast<float>(std::exp(static_cast<double>(-6.2831855f / 4800.0f))));
    float out = 0.0f;
    // Target and state already agree, so the smoother reports no step, and smoothing leaves 0.7 in
    // place with nothing announced.
    EXPECT_FALSE(f.smoother.smoothParameter(f.fSmoothingTarget, out));
    p.smoothParameterValues();
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 0.7f);
    EXPECT_EQ(p.changeCount, 0);

    // Joystick axes without smoothing keep their smoothers untouched.
    EXPECT_EQ(p.m_JoystickXCtrl.smoother.fA, 0.0f);
    EXPECT_EQ(p.m_JoystickYCtrl.smoother.fA, 0.0f);
}

TEST(Smoothing, UnsmoothedControlIsLeftAlone)
{
    RecordingPlugIn p;
    p.floats[RecordingPlugIn::kFloat] = 3.0f;
    // A target on a control without smoothing is never followed.
    p.ctrl(RecordingPlugIn::kFloat).fSmoothingTarget = 9.0f;
    p.smoothParameterValues();
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 3.0f);
    EXPECT_EQ(p.changeCount, 0);
}

TEST(Smoothing, SampleAccurateQueueAppliesNormalizedValues)
{
    struct Queue : IParamValueQueue
    {
        // next is the value the stub queue hands out, and has is what getNextValue returns.
        double next = 0.25;
        bool has = true;
        int getParameterID() override { return 0; }
        int getPointCount() override { return 1; }
        bool getNextValue(double& d) override
        {
            d = next;
            return has;
        }
    } queue;
    RecordingPlugIn p;
    p.ctrl(RecordingPlugIn::kFloat).bSmoothing = true; // applyDirect bypasses smoothing
    p.ctrl(RecordingPlugIn::kFloat).pValueQueue = &queue;
    // The queue's 0.25 is applied as a normalized value, giving 25 over the float control's range.
    p.doVSTSampleAccurateParamUpdates();
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 25.0f);
    // When the queue reports no value, its pending 0.5 is ignored and the variable keeps 25.
    queue.has = false;
    queue.next = 0.5;
    p.doVSTSampleAccurateParamUpdates();
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 25.0f);
}
