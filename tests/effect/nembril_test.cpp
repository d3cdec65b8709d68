// The effect: its controls and settings, the swing simulation, the distortion and the GUI
// messages. Expected swing and distortion values were worked out independently of the effect
// (a separate float program of the same formulas, checked against a hand calculation). They are
// compared exactly: a step done in double where float is meant (or the other way round) moves
// some of them by an ulp.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Nembril.h"
#include "WaveFormView.h"

namespace
{

// Swing of the default controls ("Length" 50, "Distance" 350) after prepareForPlay.
constexpr float kFirstMass1X = 84.8528061f;
constexpr float kFirstMass1Y = 84.852829f;
constexpr float kFirstMass2X = 119.05481f;
constexpr float kFirstMass2Y = 178.822083f;
constexpr float kFirstDistance1 = 5.98194647f;
constexpr float kFirstDistance2 = 29.4816456f;
// The third step: the first one that moves.
constexpr float kThirdMass1X = 84.7946625f;
constexpr float kThirdMass1Y = 84.9109421f;
constexpr float kThirdMass2X = 119.040962f;
constexpr float kThirdMass2Y = 178.864075f;
constexpr float kThirdDistance1 = 5.98175669f;
constexpr float kThirdDistance2 = 29.4799614f;
// Listener points at +-200 (the constructor's), before prepareForPlay.
constexpr float kConstructedDistance1 = 8.36697578f;
constexpr float kConstructedDistance2 = 31.9756908f;
constexpr float kStartAcceleration1 = -0.000685014005f;
constexpr float kStartAcceleration2 = 0.000471384294f;

int gEditorA;
int gEditorB;

class NembrilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        effect.reset(new CNembril());
        ASSERT_TRUE(effect->initialize());
        effect->m_nSampleRateHz = 48000;
        ASSERT_TRUE(effect->prepareForPlay());
    }

    void TearDown() override
    {
        // The editor owns the views it was given; here the test plays the editor.
        for (VSTGUI::CView* view : views)
            view->forget();
    }

    VSTGUI_VIEW_INFO request(uint32_t uMessage, void* pEditor = &gEditorA)
    {
        VSTGUI_VIEW_INFO info{};
        info.uMessage = uMessage;
        info.pCustomViewName = "";
        info.pEditor = pEditor;
        return info;
    }

    VSTGUI::CView* askForView(const char* pName, void* pEditor = &gEditorA)
    {
        VSTGUI_VIEW_INFO info = request(kGUICustomView, pEditor);
        info.pCustomViewName = pName;
        info.rect = VSTGUIRECT{10, 20, 620, 630}; // left, top, bottom, right
        auto* view = static_cast<VSTGUI::CView*>(effect->showGUI(&info));
        if (view)
            views.push_back(view);
        return view;
    }

    void tick()
    {
        VSTGUI_VIEW_INFO info{};
        info.uMessage = kGUITimerPing; // the timer sets nothing else
        EXPECT_EQ(effect->showGUI(&info), nullptr);
    }

    void closeEditor(void* pEditor)
    {
        VSTGUI_VIEW_INFO info = request(kGUIClosing, pEditor);
        EXPECT_EQ(effect->showGUI(&info), nullptr);
    }

    float process(float x)
    {
        float in[2] = {x, x};
        float out[2] = {};
        EXPECT_TRUE(effect->processAudioFrame(in, out, 1, 1));
        return out[0];
    }

    void expectMasses(float m1x, float m1y, float m2x, float m2y)
    {
        EXPECT_EQ(effect->m_fMass1X, m1x);
        EXPECT_EQ(effect->m_fMass1Y, m1y);
        EXPECT_EQ(effect->m_fMass2X, m2x);
        EXPECT_EQ(effect->m_fMass2Y, m2y);
    }

    void expectDistances(float d1, float d2)
    {
        EXPECT_EQ(effect->m_fDistance1, d1);
        EXPECT_EQ(effect->m_fDistance2, d2);
    }

    std::unique_ptr<CNembril> effect;
    std::vector<VSTGUI::CView*> views;
};

// ---------------------------------------------------------------------------------------------
// Controls, settings and presets

struct ControlRow
{
    const char* name;
    const char* variableName;
    uint32_t id;
    uint32_t ctrlType;
    uint32_t dataType;
    float min, max, defaultValue;
    const char* enumList;
};

TEST_F(NembrilTest, ControlListMatchesTheEffectsSevenControls)
{
    const ControlRow rows[] = {
        {"Length", "r1Slider", 0, 100, 1, 0, 150, 50, "SEL1,SEL2,SEL3"},
        {"Distance", "distance", 1, 100, 1, 0, 600, 350, "SEL1,SEL2,SEL3"},
        {"Wet", "wet", 2, 100, 1, 0, 2, 1, "SEL1,SEL2,SEL3"},
        {"Dry", "dry", 3, 100, 1, 0, 2, 0, "SEL1,SEL2,SEL3"},
        {"Boost", "m_uBoost", 45, 102, 3, 0, 1, 0, "SWITCH_OFF,SWITCH_ON"},
        {"L", "", 50, 103, 4, 0, 0, 0, ""},
        {"R", "", 51, 103, 4, 0, 0, 0, ""},
    };
    ASSERT_EQ(effect->getControlCount(), 7);
    EXPECT_EQ(effect->getControlCountMinimum(), 5);
    ASSERT_EQ(effect->m_uControlTableCount, 7u);
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        const CUICtrl* ctrl = effect->m_ppControlTable[i];
        ASSERT_EQ(ctrl, effect->getUICtrlByListIndex(i));
        EXPECT_STREQ(ctrl->pName, rows[i].name);
        EXPECT_STREQ(ctrl->pVariableName, rows[i].variableName);
        EXPECT_STREQ(ctrl->pEnumList, rows[i].enumList);
        EXPECT_STREQ(ctrl->pUnits, "");
        EXPECT_EQ(ctrl->pName, ctrl->cName) << "the list holds its own copy of the texts";
        EXPECT_EQ(ctrl->uControlID, rows[i].id);
        EXPECT_EQ(ctrl->uCtrlType, rows[i].ctrlType);
        EXPECT_EQ(ctrl->uDataType, rows[i].dataType);
        EXPECT_EQ(ctrl->fDisplayMin, rows[i].min);
        EXPECT_EQ(ctrl->fDisplayMax, rows[i].max);
        EXPECT_EQ(ctrl->nListIndex, i);
        EXPECT_FALSE(ctrl->bSmoothing);
        EXPECT_EQ(ctrl->fSmoothingTimeMs, 100.0f);
        EXPECT_FALSE(ctrl->bLogTaper);
        EXPECT_FALSE(ctrl->bVoltOctaveTaper);
        EXPECT_EQ(ctrl->dPresetValues[0], rows[i].defaultValue);
        // The default sits in the field of the control's own data type; the others stay 0.
        EXPECT_EQ(ctrl->fDefaultFloatValue,
                  rows[i].dataType == kDataFloat ? rows[i].defaultValue : 0);
        EXPECT_EQ(ctrl->fDefaultUINTValue,
                  rows[i].dataType == kDataUINT ? rows[i].defaultValue : 0);
        EXPECT_EQ(ctrl->fDefaultIntValue, 0.0f);
        EXPECT_EQ(ctrl->fDefaultDoubleValue, 0.0f);
        for (int p = 1; p < 16; ++p)
            EXPECT_EQ(ctrl->dPresetValues[p], 0.0) << "preset " << p;
        EXPECT_EQ(ctrl->uLayoutWords[16], 2u);
        // The parameter value is the bound variable's initial value (meters read 0).
        EXPECT_EQ(effect->getParameterValue(i), rows[i].defaultValue);
    }
    EXPECT_EQ(effect->m_ppControlTable[0]->pFloatVariable, &effect->r1Slider);
    EXPECT_EQ(effect->m_ppControlTable[3]->pFloatVariable, &effect->dry);
    EXPECT_EQ(effect->m_ppControlTable[4]->pUINTVariable, &effect->m_uBoost);
    EXPECT_EQ(effect->m_ppControlTable[2]->fDefaultFloatValue, 1.0f);
    EXPECT_EQ(effect->m_ppControlTable[4]->uLayoutWords[3], 8355711u);
    EXPECT_EQ(effect->m_ppControlTable[4]->uLayoutWords[4], 139u);

    // The meters.
    for (int i : {5, 6})
    {
        const CUICtrl* meter = effect->m_ppControlTable[i];
        EXPECT_EQ(meter->pMeterVariable,
                  i == 5 ? &effect->m_fMeterValueL : &effect->m_fMeterValueR);
        EXPECT_STREQ(meter->pMeterVariableName, i == 5 ? "m_fMeterValueL" : "m_fMeterValueR");
        EXPECT_EQ(meter->uMeterDetectMode, 0u);
        EXPECT_TRUE(meter->bLogMeter);
        EXPECT_EQ(meter->fMeterAttackMs, 10.0f);
        EXPECT_EQ(meter->fMeterReleaseMs, 500.0f);
        EXPECT_TRUE(meter->bFlagReserved2);
    }
}

TEST_F(NembrilTest, ExchangeTableHasARowPerControlAndTwoJoystickRows)
{
    const GUI_PARAMETER* rows = effect->m_pParameterExchangeTable;
    ASSERT_NE(rows, nullptr);
    const uint32_t ids[] = {0, 1, 2, 3, 45, 50, 51};
    for (uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(rows[i].uListIndex, i);
        EXPECT_EQ(rows[i].uControlID, ids[i]);
        EXPECT_FALSE(rows[i].bChanged);
    }
    for (int i : {7, 8})
    {
        EXPECT_EQ(rows[i].uListIndex, 0u);
        EXPECT_EQ(rows[i].uControlID, 0u);
    }
}

TEST_F(NembrilTest, SettingsJoystickAndPresets)
{
    EXPECT_STREQ(effect->m_AssignButton1Name, "Faster");
    EXPECT_STREQ(effect->m_AssignButton2Name, "Slower");
    EXPECT_STREQ(effect->m_AssignButton3Name, "B3");
    EXPECT_STREQ(effect->m_pPlugInName, "Nembril");
    EXPECT_TRUE(effect->m_bCustomVSTGUIEnabled);
    EXPECT_FALSE(effect->m_bProcessWholeBuffers);
    EXPECT_FALSE(effect->m_bNoAudioInput);
    EXPECT_FALSE(effect->m_bReceiveAllMIDI);
    EXPECT_EQ(effect->m_uSettingsUInt[0], 6910u);
    EXPECT_EQ(effect->m_uSettingsUInt[1], 430u);
    EXPECT_EQ(effect->m_uSettingsUInt[2], 2u);
    EXPECT_EQ(effect->m_uSettingsUInt[4], 0u) << "no sidechain input";
    EXPECT_EQ(effect->m_fSettingsFloat[0], 0.0f) << "no latency";

    const CUICtrl* axes[] = {&effect->m_JoystickXCtrl, &effect->m_JoystickYCtrl};
    for (int a = 0; a < 2; ++a)
    {
        EXPECT_STREQ(axes[a]->pName, a == 0 ? "MIDI JS X" : "MIDI JS Y");
        EXPECT_EQ(axes[a]->uControlID, a == 0 ? 32773u : 32774u);
        EXPECT_EQ(axes[a]->nListIndex, 7 + a);
        EXPECT_EQ(axes[a]->uDataType, 1u);
        EXPECT_EQ(axes[a]->uMidiControlNumber, a == 0 ? 16u : 17u);
        EXPECT_TRUE(axes[a]->bVJSDiamondCoords);
        EXPECT_FALSE(axes[a]->bSmoothing);
    }

    EXPECT_STREQ(effect->m_pPresetNames[0], "Factory Preset");
    for (int p = 0; p < 16; ++p)
    {
        if (p > 0)
        {
            EXPECT_STREQ(effect->m_pPresetNames[p], "");
        }
        ASSERT_NE(effect->m_pPresetJoystickProgram[p], nullptr);
        for (int k = 0; k < 112; ++k)
            ASSERT_EQ(effect->m_pPresetJoystickProgram[p][k], 0.0f);
    }
    // Preset 3 is 0 for every control: a host applying it zeroes "Length" to "Dry".
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(effect->m_ppControlTable[i]->dPresetValues[3], 0.0);
}

TEST_F(NembrilTest, SecondControlSetUpChangesNothing)
{
    CUICtrl** table = effect->m_ppControlTable;
    GUI_PARAMETER* exchange = effect->m_pParameterExchangeTable;
    float* program = effect->m_pPresetJoystickProgram[5];
    effect->setParameterValue(2u, 1.5f);

    EXPECT_TRUE(effect->initUI());

    EXPECT_EQ(effect->getControlCount(), 7);
    EXPECT_EQ(effect->m_ppControlTable, table);
    EXPECT_EQ(effect->m_pParameterExchangeTable, exchange);
    EXPECT_EQ(effect->m_pPresetJoystickProgram[5], program);
    EXPECT_EQ(effect->wet, 1.5f) << "bound variables keep their values";
}

// ---------------------------------------------------------------------------------------------
// Swing

TEST(NembrilStart, ConstructionEvaluatesTheStartStateWithTheConstructorsListeners)
{
    CNembril effect;
    EXPECT_EQ(effect.m_fListener1X, 200.0f);
    EXPECT_EQ(effect.m_fListener2X, -200.0f);
    EXPECT_EQ(effect.m_fAngle1, 0.785398f);
    EXPECT_EQ(effect.m_fAngle2, 0.34906578f);
    EXPECT_EQ(effect.m_fArm1Factor, 0.6f);
    EXPECT_EQ(effect.m_fAcceleration1, kStartAcceleration1);
    EXPECT_EQ(effect.m_fAcceleration2, kStartAcceleration2);
    EXPECT_EQ(effect.m_fDistance1, kConstructedDistance1);
    EXPECT_EQ(effect.m_fDistance2, kConstructedDistance2);
    EXPECT_EQ(effect.m_fVelocity1, 0.0f);
    EXPECT_EQ(effect.m_pSwingView, nullptr);
}

TEST_F(NembrilTest, PreparedEffectDistortsWithTheStartDistancesWithoutAnEditor)
{
    EXPECT_EQ(effect->m_fListener1X, 175.0f);
    EXPECT_EQ(effect->m_fListener2X, -175.0f);
    expectMasses(kFirstMass1X, kFirstMass1Y, kFirstMass2X, kFirstMass2Y);
    expectDistances(kFirstDistance1, kFirstDistance2);
    EXPECT_EQ(process(0.5f), 0.618848801f);
}

TEST_F(NembrilTest, FirstThreeStepsFromTheDefaultState)
{
    askForView("ZQWaveView");

    tick();
    expectMasses(kFirstMass1X, kFirstMass1Y, kFirstMass2X, kFirstMass2Y);
    expectDistances(kFirstDistance1, kFirstDistance2);
    EXPECT_NE(effect->m_fVelocity1, 0.0f) << "the step's Euler update has run";

    tick(); // velocities were 0 for the first update, so nothing has moved yet
    expectMasses(kFirstMass1X, kFirstMass1Y, kFirstMass2X, kFirstMass2Y);
    expectDistances(kFirstDistance1, kFirstDistance2);

    tick();
    expectMasses(kThirdMass1X, kThirdMass1Y, kThirdMass2X, kThirdMass2Y);
    expectDistances(kThirdDistance1, kThirdDistance2);
}

TEST_F(NembrilTest, TimerBeforeAnyViewRequestStepsNothing)
{
    const float angle1 = effect->m_fAngle1;
    const float d1 = effect->m_fDistance1;
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(effect->m_fAngle1, angle1);
    EXPECT_EQ(effect->m_fVelocity1, 0.0f);
    EXPECT_EQ(effect->m_fDistance1, d1);
}

TEST_F(NembrilTest, FasterThenSlowerScalesMotionByNearlyOne)
{
    askForView("ZQWaveView");
    tick();
    tick();
    const float before[] = {effect->m_fVelocity1, effect->m_fVelocity2, effect->m_fAcceleration1,
                            effect->m_fAcceleration2};
    ASSERT_NE(before[0], 0.0f);

    // Each product is taken in double and then stored: a float product differs in the last bit
    // for some of these.
    const float faster[] = {-0x1.229cdap-9f, 0x1.901db6p-10f, -0x1.22ad6cp-10f, 0x1.905b98p-11f};
    const float slower[] = {-0x1.673282p-10f, 0x1.ee8b2p-11f, -0x1.6746fep-11f, 0x1.eed79cp-12f};
    effect->userInterfaceChange(50);
    const float afterFaster[] = {effect->m_fVelocity1, effect->m_fVelocity2,
                                 effect->m_fAcceleration1, effect->m_fAcceleration2};
    effect->userInterfaceChange(51);
    const float after[] = {effect->m_fVelocity1, effect->m_fVelocity2, effect->m_fAcceleration1,
                           effect->m_fAcceleration2};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(afterFaster[i], faster[i]) << i;
        EXPECT_EQ(after[i], slower[i]) << i;
        EXPECT_NEAR(after[i] / before[i], 0.999924, 3e-7) << i;
    }
}

TEST_F(NembrilTest, FasterAtRestLeavesTheSwingAtRest)
{
    askForView("ZQWaveView");
    for (int i = 0; i < 3; ++i)
        effect->userInterfaceChange(50);
    EXPECT_EQ(effect->m_fVelocity1, 0.0f);
    EXPECT_EQ(effect->m_fVelocity2, 0.0f);
    tick();
    tick();
    tick();
    expectMasses(kThirdMass1X, kThirdMass1Y, kThirdMass2X, kThirdMass2Y);
}

TEST_F(NembrilTest, DistanceMovesTheListenersAtOnceAndLengthActsAtTheNextStep)
{
    askForView("ZQWaveView");
    effect->setParameterValue(1u, 500.0f); // announces control ID 1
    EXPECT_EQ(effect->m_fListener1X, 250.0f);
    EXPECT_EQ(effect->m_fListener2X, -250.0f);

    effect->setParameterValue(0u, 100.0f);
    EXPECT_NEAR(effect->m_fArm1Factor, 0.6f, 1e-7) << "not before the next step";
    tick();
    EXPECT_NEAR(effect->m_fArm1Factor, 1.1f, 1e-7);
    // Lower mass at 220 sin(pi/4) + 100 sin(pi/9), 220 cos(pi/4) + 100 cos(pi/9).
    EXPECT_NEAR(effect->m_fMass2X, 189.76548f, 1e-3);
    EXPECT_NEAR(effect->m_fMass2Y, 249.53278f, 1e-3);
    // sqrt((250 - 189.765)^2 + (200 - 249.533)^2) / 10
    EXPECT_NEAR(effect->m_fDistance1, 7.798522f, 1e-4);
}

// A host reset (prepareForPlay again) re-evaluates the current state; it neither moves nor
// restarts the swing.
TEST_F(NembrilTest, PrepareAgainKeepsTheSwingWhereItIs)
{
    askForView("ZQWaveView");
    for (int i = 0; i < 3; ++i)
        tick();
    const float velocity1 = effect->m_fVelocity1;
    const float angle1 = effect->m_fAngle1;
    ASSERT_TRUE(effect->prepareForPlay());
    EXPECT_EQ(effect->m_fVelocity1, velocity1);
    EXPECT_EQ(effect->m_fAngle1, angle1);
    // The coordinates that the fourth step will show.
    EXPECT_EQ(effect->m_fMass2X, 119.013138f);
    EXPECT_EQ(effect->m_fMass2Y, 178.947845f);
    tick();
    EXPECT_EQ(effect->m_fAngle1, angle1 + velocity1);
}

// Twelve quick "Faster" presses drive the explicit Euler swing past the float range; the swing
// must come back to its start and the audio must never see a non-finite distance.
TEST_F(NembrilTest, RunawaySwingReturnsToItsStartAndAudioStaysFinite)
{
    askForView("ZQWaveView");
    tick();
    bool restored = false;
    for (int t = 0; t < 40; ++t)
    {
        for (int press = 0; press < 12; ++press)
            effect->userInterfaceChange(50);
        tick();
        SCOPED_TRACE(t);
        ASSERT_TRUE(std::isfinite(effect->m_fDistance1));
        ASSERT_TRUE(std::isfinite(effect->m_fDistance2));
        for (float x : {0.5f, -0.5f, 1.0f, 0.01f})
        {
            const float y = process(x);
            ASSERT_TRUE(std::isfinite(y));
            ASSERT_LE(std::fabs(y), 1.0f);
        }
        if (effect->m_fAngle1 == 0.785398f && effect->m_fVelocity1 == 0.0f)
            restored = true;
    }
    EXPECT_TRUE(restored) << "the presses should have sent the swing out of range";

    // Left alone, it swings again from its start.
    effect->userInterfaceChange(51);
    for (int t = 0; t < 200; ++t)
        tick();
    EXPECT_TRUE(std::isfinite(effect->m_fAngle1));
    EXPECT_TRUE(std::isfinite(effect->m_fVelocity1));
}

// A state that leaves the finite numbers goes back to the start at rest, with the accelerations
// of the start; the audio keeps the last finite distances. A state that the step itself makes
// good again (the accelerations are recomputed first) is left alone.
TEST_F(NembrilTest, NonFiniteSwingStateIsRestoredAndAudioKeepsTheLastFiniteDistances)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The fourth step of the default swing: its distances, and its velocity after the update.
    const float kFourthDistance1 = 0x1.7ecf5cp+2f;
    const float kFourthDistance2 = 0x1.d7a018p+4f;
    const float kFourthVelocity1 = -0x1.678286p-9f;
    const struct
    {
        float CNembril::*member;
        float value;
        bool restored;
        float distance1, distance2; // kept for the audio
    } cases[] = {
        // No finite coordinates: the third step's distances stay.
        {&CNembril::m_fAngle1, inf, true, kThirdDistance1, kThirdDistance2},
        {&CNembril::m_fAngle2, std::nanf(""), true, kThirdDistance1, kThirdDistance2},
        // Finite coordinates, then an infinite update: that step's distances stay.
        {&CNembril::m_fVelocity1, 3e38f, true, kFourthDistance1, kFourthDistance2},
        {&CNembril::m_fVelocity2, -inf, true, kFourthDistance1, kFourthDistance2},
        // Overwritten by the step's first operation: an ordinary fourth step.
        {&CNembril::m_fAcceleration1, inf, false, kFourthDistance1, kFourthDistance2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << (c.restored ? " restored" : ""));
        SetUp();
        askForView("ZQWaveView");
        for (int i = 0; i < 3; ++i)
            tick();
        effect.get()->*c.member = c.value;
        tick();
        expectDistances(c.distance1, c.distance2);
        EXPECT_EQ(process(0.5f),
                  CNembril::distort(0.5f, c.distance1 / 5.0f, c.distance2 / 5.0f, 1, 0));
        if (c.restored)
        {
            EXPECT_EQ(effect->m_fAngle1, 0.785398f);
            EXPECT_EQ(effect->m_fAngle2, 0.34906578f);
            EXPECT_EQ(effect->m_fVelocity1, 0.0f);
            EXPECT_EQ(effect->m_fVelocity2, 0.0f);
            EXPECT_EQ(effect->m_fAcceleration1, kStartAcceleration1);
            EXPECT_EQ(effect->m_fAcceleration2, kStartAcceleration2);
            expectMasses(kFirstMass1X, kFirstMass1Y, kFirstMass2X, kFirstMass2Y);
        }
        else
        {
            EXPECT_EQ(effect->m_fVelocity1, kFourthVelocity1);
        }
    }
}

TEST_F(NembrilTest, UpperArmOfNoLengthKeepsTheSwingFinite)
{
    askForView("ZQWaveView");
    for (float length : {-10.0f, -50.0f, 1e30f})
    {
        SCOPED_TRACE(length);
        effect->setParameterValue(0u, length);
        for (int t = 0; t < 100; ++t)
        {
            tick();
            ASSERT_TRUE(std::isfinite(effect->m_fDistance1));
            ASSERT_TRUE(std::isfinite(effect->m_fDistance2));
            ASSERT_TRUE(std::isfinite(process(0.5f)));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Distortion

struct DistortionCase
{
    float wet, dry, x, expected;
};

TEST_F(NembrilTest, DistortionAtTheStartDistances)
{
    const DistortionCase cases[] = {
        {1, 0, 0.5f, 0.618848801f},
        {1, 0, -0.5f, 0.569806218f}, // asymmetric: x^2 term
        {1, 0, 0.0f, 0.0f},
        {1, 0, 1.0f, 0.876432121f},
        {1, 0, -1.0f, 0.824559569f},
        {0, 1, 1.0f, 0.5f}, // dry only: x / (|x| + 1)
        {0, 1, -1.0f, -0.5f},
        {0, 1, 0.5f, 1.0f / 3.0f},
        {1, 1, 0.5f, 0.679859757f},
        {1, 1, -0.5f, 0.451914728f},
        // Each of these moves by an ulp when one operation has the wrong precision: the bracket
        // or the product with wet in float, dry * x in double, y not narrowed before the limit,
        // or d / 5 in double.
        {1, 1, 0.7f, 0x1.99975p-1f},
        {1.3f, 1.9f, -0.3f, 0x1.27f038p-4f},
        {2, 0.7f, -0.3f, 0x1.c2e328p-2f},
        {0.7f, 0.3f, -0.5f, 0x1.bfcddap-2f},
    };
    for (const DistortionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wet " << c.wet << " dry " << c.dry << " x " << c.x);
        effect->setParameterValue(2u, c.wet);
        effect->setParameterValue(3u, c.dry);
        EXPECT_EQ(process(c.x), c.expected);
    }
}

// A soft limiter: huge input goes to +-1, non-finite input to silence.
TEST_F(NembrilTest, DistortionOfExtremeAndNonFiniteInput)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const struct
    {
        float wet, dry, x, expected;
    } cases[] = {
        {1, 0, 1e13f, 1.0f}, {1, 0, -1e13f, -1.0f}, {1, 0, big, 1.0f},   {1, 0, -big, -1.0f},
        {1, 1, 1e20f, 1.0f}, {0, 2, big, 1.0f},     {0, 2, -big, -1.0f}, {1, 0, nan, 0.0f},
        {1, 0, inf, 0.0f},   {1, 0, -inf, 0.0f},    {0, 1, inf, 0.0f},   {0, 0, -inf, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wet " << c.wet << " dry " << c.dry << " x " << c.x);
        effect->setParameterValue(2u, c.wet);
        effect->setParameterValue(3u, c.dry);
        EXPECT_EQ(process(c.x), c.expected);
    }
}

TEST_F(NembrilTest, FiniteInputOfAnySizeGivesBoundedOutput)
{
    for (float wet : {0.0f, 1.0f, 2.0f})
        for (float dry : {0.0f, 1.0f, 2.0f})
        {
            effect->setParameterValue(2u, wet);
            effect->setParameterValue(3u, dry);
            for (float magnitude = 1e-45f; std::isfinite(magnitude); magnitude *= 7.3f)
                for (float x : {magnitude, -magnitude})
                {
                    const float y = process(x);
                    ASSERT_TRUE(std::isfinite(y)) << x;
                    ASSERT_LE(std::fabs(y), 1.0f) << x;
                }
        }
}

struct ChannelCase
{
    uint32_t inputs, outputs;
    bool nullInput;
    float expected0, expected1; // kUntouched: not written
};

constexpr float kUntouched = -7.0f;

TEST_F(NembrilTest, ChannelCombinations)
{
    const float left = 0.618848801f;  // D(0.5)
    const float right = 0.569806218f; // D(-0.5)
    const ChannelCase cases[] = {
        {1, 1, false, left, kUntouched},
        {1, 2, false, left, left},             // mono in: copied
        {2, 2, false, left, right},            // each channel on its own
        {2, 1, false, left, kUntouched},       // left input only
        {0, 2, false, 0.0f, kUntouched},       // no input: silence
        {2, 2, true, 0.0f, 0.0f},              // no input frame: silence
        {2, 0, false, kUntouched, kUntouched}, // no output channel
    };
    for (const ChannelCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inputs << " in, " << c.outputs << " out");
        float in[2] = {0.5f, -0.5f};
        float out[2] = {kUntouched, kUntouched};
        EXPECT_TRUE(
            effect->processAudioFrame(c.nullInput ? nullptr : in, out, c.inputs, c.outputs));
        EXPECT_FLOAT_EQ(out[0], c.expected0);
        EXPECT_FLOAT_EQ(out[1], c.expected1);
    }
    float in[2] = {0.5f, -0.5f};
    EXPECT_TRUE(effect->processAudioFrame(in, nullptr, 2, 2)) << "no output frame: nothing written";
}

TEST_F(NembrilTest, WholeBufferHooksPassAudioThrough)
{
    float left[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    float right[4] = {-0.1f, -0.2f, -0.3f, -0.4f};
    float outLeft[4] = {};
    float outRight[4] = {};
    float* inputs[2] = {left, right};
    float* outputs[2] = {outLeft, outRight};
    EXPECT_TRUE(effect->processVSTAudioBuffer(inputs, outputs, 2, 4));
    EXPECT_EQ(std::memcmp(outLeft, left, sizeof left), 0);
    EXPECT_EQ(std::memcmp(outRight, right, sizeof right), 0);

    // Mono in, stereo out: the second output gets channel 0.
    float* monoInputs[2] = {left, nullptr};
    std::memset(outRight, 0, sizeof outRight);
    EXPECT_TRUE(effect->processVSTAudioBuffer(monoInputs, outputs, 2, 4));
    EXPECT_EQ(std::memcmp(outRight, left, sizeof left), 0);
    // One channel: the second entries are not looked at (a host array may hold only one).
    float* oneInput[1] = {right};
    float* oneOutput[1] = {outLeft};
    EXPECT_TRUE(effect->processVSTAudioBuffer(oneInput, oneOutput, 1, 4));
    EXPECT_EQ(std::memcmp(outLeft, right, sizeof right), 0);

    float block[6] = {1, 2, 3, 4, 5, 6};
    float outBlock[6] = {};
    EXPECT_TRUE(effect->processTavrixAudioBuffer(block, outBlock, 2, 2, 6));
    EXPECT_EQ(std::memcmp(outBlock, block, sizeof block), 0);
}

// ---------------------------------------------------------------------------------------------
// GUI messages

TEST_F(NembrilTest, SwingViewRequestGivesAViewOnTheRequestsRectangle)
{
    VSTGUI::CView* view = askForView("ZQWaveView");
    ASSERT_NE(view, nullptr);
    auto* swing = dynamic_cast<CWaveFormView*>(view);
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(effect->m_pSwingView, swing);
    const VSTGUI::CRect& r = view->getViewSize();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 630);
    EXPECT_EQ(r.bottom, 620);

    // Any other name (case counts) is answered with null and keeps the view.
    for (const char* name : {"zqwaveview", "ZQWaveView ", "Other", ""})
    {
        EXPECT_EQ(askForView(name), nullptr) << name;
        EXPECT_EQ(effect->m_pSwingView, swing);
    }
    VSTGUI_VIEW_INFO info = request(kGUICustomView);
    info.pCustomViewName = nullptr;
    EXPECT_EQ(effect->showGUI(&info), nullptr);
    EXPECT_EQ(effect->m_pSwingView, swing);
}

TEST_F(NembrilTest, ClosingEditorForgetsOnlyItsOwnView)
{
    askForView("ZQWaveView", &gEditorA);
    closeEditor(&gEditorB);
    EXPECT_NE(effect->m_pSwingView, nullptr) << "another editor's closing";
    closeEditor(&gEditorA);
    EXPECT_EQ(effect->m_pSwingView, nullptr);

    // With the view gone, ticks step nothing (and touch no freed view).
    const float angle1 = effect->m_fAngle1;
    tick();
    EXPECT_EQ(effect->m_fAngle1, angle1);
}

TEST_F(NembrilTest, OwnGUIQuestionAndOtherMessages)
{
    VSTGUI_VIEW_INFO info = request(kGUIHasOwnGUI);
    info.bHasOwnGUI = true;
    EXPECT_EQ(effect->showGUI(&info), nullptr);
    EXPECT_FALSE(info.bHasOwnGUI);

    for (uint32_t message : {0u, 4u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 99u})
    {
        VSTGUI_VIEW_INFO other = request(message);
        other.pCustomViewName = "ZQWaveView";
        EXPECT_EQ(effect->showGUI(&other), nullptr) << message;
    }
    EXPECT_EQ(effect->m_pSwingView, nullptr);
    EXPECT_EQ(effect->showGUI(nullptr), nullptr);
}

TEST_F(NembrilTest, HooksTheEffectDoesNotUseSucceed)
{
    EXPECT_TRUE(effect->joystickControlChange(0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_TRUE(effect->midiNoteOn(0, 60, 100));
    EXPECT_TRUE(effect->midiNoteOff(0, 60, 0, false));
    EXPECT_TRUE(effect->midiModWheel(0, 64));
    EXPECT_TRUE(effect->midiPitchBend(0, 8192, 0.0f));
    EXPECT_TRUE(effect->midiClock());
    EXPECT_TRUE(effect->midiMessage(0, 0xB0, 1, 2));
    // Unknown control IDs change nothing; "Boost" is read by nothing.
    const float d1 = effect->m_fDistance1;
    EXPECT_TRUE(effect->userInterfaceChange(45));
    EXPECT_TRUE(effect->userInterfaceChange(-1));
    EXPECT_EQ(effect->m_fDistance1, d1);
}

} // namespace
