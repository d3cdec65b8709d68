// A parameter changed by the host reaches the editor through its event listener on the driven
// run loop and moves every control bound to it; a change of the last control's parameter lets
// the plug-in ask again for its display changes.

#include "values_fixture.h"

#include <cmath>
#include <limits>

#include "Nembril.h"
#include "XYPadZQ.h"

namespace editor_test
{
namespace
{

// One view of each kind that follows a host value, bound to the taper plug-in's controls.
const std::string kEveryKind = R"(
    <view class="CAnimKnob" origin="10, 10" size="40, 40" control-tag="Lin"/>
    <view class="CAnimKnob" origin="60, 10" size="40, 40" control-tag="Log"/>
    <view class="CAnimKnob" origin="110, 10" size="40, 40" control-tag="Volt"/>
    <view class="CAnimKnob" origin="160, 10" size="40, 40" control-tag="Three"/>
    <view class="CSlider" origin="10, 60" size="100, 20" control-tag="Lin" min-value="0"
          max-value="80"/>
    <view class="CTextEdit" origin="120, 60" size="80, 20" control-tag="Lin"/>
    <view class="CTextLabel" origin="210, 60" size="80, 20" control-tag="Boost"/>
    <view class="CTextLabel" origin="300, 60" size="80, 20" control-tag="Int"/>
    <view class="COnOffButton" origin="10, 90" size="40, 20" control-tag="Boost"/>
    <view class="COptionMenu" origin="60, 90" size="60, 20" control-tag="Three"/>
    <view class="CSegmentButton" origin="130, 90" size="90, 20" control-tag="Three"
          segment-names="A,B,C" min-value="0" max-value="2"/>
    <view class="CVerticalSwitch" origin="230, 90" size="20, 20" control-tag="Three"
          sub-pixmaps="3" min-value="0" max-value="2"/>
    <view class="CXYPad" origin="10, 120" size="100, 100" control-tag="Pair"
          control-tagX="Lin" control-tagY="Log"/>
    <view class="CXYPad" origin="120, 120" size="100, 100" control-tag="JOYSTICK"/>
    <view class="CVuMeter" origin="230, 120" size="20, 100" control-tag="Meter" num-led="10"/>)";

using FromHost = ValuesFixture;

float padX(CControl* pad)
{
    float x = 0, y = 0;
    CXYPad::calculateXY(pad->getValue(), x, y);
    return x;
}

float padScreenY(CControl* pad)
{
    float x = 0, y = 0;
    CXYPad::calculateXY(pad->getValue(), x, y);
    return y;
}

TEST_F(FromHost, HostChangeMovesEveryControlBoundToIt)
{
    ASSERT_TRUE(openBound(kEveryKind));
    ASSERT_EQ(editor->m_nKnobCount, 4);
    ASSERT_EQ(editor->m_nXYPadCount, 2);
    CControl** knobs = editor->m_ppKnobs;
    CControl* slider = editor->m_ppSliders[0];
    CTextEdit* edit = editor->m_ppTextEdits[0];
    CTextLabel* boostLabel = editor->m_ppTaggedTextLabels[0];
    CTextLabel* intLabel = editor->m_ppTaggedTextLabels[1];
    CControl* onOff = editor->m_ppOnOffButtons[0];
    auto* menu = dynamic_cast<COptionMenu*>(editor->m_ppOptionMenus[0]);
    auto* segments = dynamic_cast<CSegmentButton*>(editor->m_ppSegmentButtons[0]);
    CControl* vswitch = editor->m_ppVertSwitches[0];
    CControl* pair = editor->m_ppXYPads[0];
    CControl* joystick = editor->m_ppXYPads[1];
    CControl* meter = editor->m_ppVuMeters[0];
    ASSERT_TRUE(menu && segments);
    const auto n = kTaperControlCount;

    struct Case
    {
        const char* name;
        int parameter;
        float value;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"linear", kLin, 1.0f,
         [&]
         {
             EXPECT_FLOAT_EQ(knobs[0]->getValue(), 0.5f);
             EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
             EXPECT_STREQ(edit->getText().data(), "1.00 Hz");
             EXPECT_NEAR(padX(pair), 0.5f, 1e-3f);
         }},
        {"log at its upper limit", kLog, 10.0f,
         [&]
         {
             EXPECT_NEAR(knobs[1]->getValue(), 1.0f, 1e-6f);
             EXPECT_NEAR(padScreenY(pair), 0.0f, 1e-3f); // up is high
         }},
        {"volt/octave 640 is about half way", kVolt, 640.0f,
         [&] { EXPECT_NEAR(knobs[2]->getValue(), 0.5f, 0.01f); }},
        // 0.1 + 9.9 * (1 + 5/12 log10 0.25): a quarter up the log taper.
        {"log moves the pad's y alone, through the taper", kLog, 7.5165f,
         [&]
         {
             EXPECT_NEAR(padX(pair), 0.5f, 1e-3f);
             EXPECT_NEAR(padScreenY(pair), 0.75f, 1e-3f);
         }},
        {"linear moves the pad's x alone", kLin, 0.5f,
         [&]
         {
             EXPECT_NEAR(padX(pair), 0.25f, 1e-3f);
             EXPECT_NEAR(padScreenY(pair), 0.75f, 1e-3f);
         }},
        {"enumerated is linear", kThree, 1.0f,
         [&]
         {
             EXPECT_FLOAT_EQ(knobs[3]->getValue(), 0.5f);
             EXPECT_EQ(menu->getCurrentIndex(), 1);
             EXPECT_EQ(segments->getSelectedSegment(), 1u);
             EXPECT_EQ(vswitch->getValue(), 1.0f);
         }},
        {"menu entry truncated", kThree, 2.9f,
         [&]
         {
             EXPECT_EQ(menu->getCurrentIndex(), 2);
             EXPECT_EQ(vswitch->getValue(), 2.0f);
         }},
        {"menu ignores a value beyond its entries", kThree, 3.0f,
         [&] { EXPECT_EQ(menu->getCurrentIndex(), 2); }},
        {"items truncated", kThree, 1.6f,
         [&]
         {
             EXPECT_EQ(menu->getCurrentIndex(), 1);
             EXPECT_EQ(segments->getSelectedSegment(), 1u);
             EXPECT_EQ(vswitch->getValue(), 1.0f);
         }},
        {"switch on", kBoost, 1.0f,
         [&]
         {
             EXPECT_STREQ(boostLabel->getText().data(), "ON x");
             EXPECT_EQ(onOff->getValue(), 1.0f);
         }},
        {"switch off", kBoost, 0.0f,
         [&]
         {
             EXPECT_STREQ(boostLabel->getText().data(), "OFF x");
             EXPECT_EQ(onOff->getValue(), 0.0f);
         }},
        {"no such item keeps the text", kBoost, 5.0f,
         [&] { EXPECT_STREQ(boostLabel->getText().data(), "OFF x"); }},
        {"int without decimals", kInt, 12.0f,
         [&] { EXPECT_STREQ(intLabel->getText().data(), "12 "); }},
        {"joystick Y up half way from the centre", n + 1, 0.5f,
         [&]
         {
             EXPECT_NEAR(padX(joystick), 0.5f, 1e-3f);
             EXPECT_NEAR(padScreenY(joystick), 0.25f, 1e-3f);
         }},
        {"joystick Y back to the centre", n + 1, 0.0f,
         [&] { EXPECT_NEAR(padScreenY(joystick), 0.5f, 1e-3f); }},
        {"joystick X left half way", n, -0.5f,
         [&]
         {
             EXPECT_NEAR(padX(joystick), 0.25f, 1e-3f);
             EXPECT_NEAR(padScreenY(joystick), 0.5f, 1e-3f);
         }},
        {"meter on the timer", kMeter, 0.75f, [&] { EXPECT_EQ(meter->getValue(), 0.75f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hostSets(c.parameter, c.value);
        c.check();
    }

    // A pad outside the joystick's diamond refuses the point and keeps its puck.
    const float before = joystick->getValue();
    hostSets(n + 1, 1.0f);
    EXPECT_EQ(joystick->getValue(), before);
}

TEST_F(FromHost, APadBeingDraggedIsNotMoved)
{
    ASSERT_TRUE(openBound(kEveryKind));
    auto* pair = dynamic_cast<CXYPadZQ*>(editor->m_ppXYPads[0]);
    ASSERT_NE(pair, nullptr);
    const float before = pair->getValue();
    pair->m_bMouseDown = true;
    hostSets(kLin, 2.0f);
    EXPECT_EQ(pair->getValue(), before);
    pair->m_bMouseDown = false;
    hostSets(kLin, 1.5f);
    EXPECT_NEAR(padX(pair), 0.75f, 1e-3f);
}

// A pad's axis takes its record's inverse taper; on the Y axis only above the linear 0, so a log
// control at its lower limit puts the puck at the bottom, not 10^-2.4 above it.
TEST_F(FromHost, PadAxesTakeTheirRecordsTaper)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CXYPad" origin="10, 10" size="100, 100" control-tag="Pair"
              control-tagX="Log" control-tagY="Lin"/>
        <view class="CXYPad" origin="120, 10" size="100, 100" control-tag="Pair"
              control-tagX="Lin" control-tagY="Log"/>)"));
    CControl* logX = editor->m_ppXYPads[0];
    CControl* logY = editor->m_ppXYPads[1];
    struct Case
    {
        float value;
        float x;       // of the pad with the log control on X
        float screenY; // of the pad with the log control on Y (y grows downward)
    };
    // 10^((n - 1) / (5/12)) of the linear n: 0.00398 for 0 (X only), 0.0238 for 3.3, 1 for 10.
    const Case cases[] = {{0.1f, 0.004f, 1.0f}, {3.3f, 0.024f, 0.976f}, {10.0f, 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        hostSets(kLog, c.value);
        EXPECT_NEAR(padX(logX), c.x, 5e-4f);
        EXPECT_NEAR(padScreenY(logY), c.screenY, 5e-4f);
    }
}

// A pad whose axis tag has no record ends the walk over the pads for that change: a joystick pad
// after it does not follow the joystick until that pad is bound.
TEST_F(FromHost, APadWithoutARecordStopsThePadsAfterIt)
{
    std::string sections = kTaperSections;
    const std::string beyond = R"(<control-tag name="Eight" tag="8"/>)";
    sections.insert(sections.find("</control-tags>"), beyond); // a tag beyond the control map
    ASSERT_TRUE(openViews(R"(
        <view class="CXYPad" origin="10, 10" size="100, 100" control-tag="Pair"
              control-tagX="Eight" control-tagY="Lin"/>
        <view class="CXYPad" origin="120, 10" size="100, 100" control-tag="JOYSTICK"/>)",
                          sections));
    bind();
    auto* unbound = dynamic_cast<CXYPadZQ*>(editor->m_ppXYPads[0]);
    CControl* joystick = editor->m_ppXYPads[1];
    ASSERT_NE(unbound, nullptr);
    ASSERT_EQ(unbound->getTagX(), kTaperControlCount); // the joystick X parameter
    ASSERT_NEAR(padX(joystick), 0.5f, 1e-3f);

    hostSets(kTaperControlCount, 0.5f);
    EXPECT_NEAR(padX(joystick), 0.5f, 1e-3f);

    unbound->setTagX(kLin);
    hostSets(kTaperControlCount, -0.5f);
    EXPECT_NEAR(padX(joystick), 0.25f, 1e-3f);
}

// The last control's parameter makes the plug-in's checkUpdateGUI run once per control, in list
// order, with the values the host holds and the flag set; other parameters do not.
TEST_F(FromHost, LastControlReRunsTheDisplayRequests)
{
    ASSERT_TRUE(openBound(kEveryKind));
    store->set(kLin, 1.5f);
    struct Case
    {
        const char* name;
        int parameter;
        size_t requests;
    };
    const Case cases[] = {{"first control", kLin, 0},
                          {"joystick X", kTaperControlCount, 0},
                          {"joystick Y", kTaperControlCount + 1, 0},
                          {"last control", kVoEnum, kTaperControlCount}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        taper.requests.clear();
        hostSets(c.parameter, c.parameter == kLin ? 1.5f : 1.0f);
        ASSERT_EQ(taper.requests.size(), c.requests);
        for (size_t i = 0; i < c.requests; ++i)
        {
            EXPECT_EQ(taper.requests[i].nControlID, static_cast<int>(10 + i));
            EXPECT_TRUE(taper.requests[i].bFlag);
        }
    }
    EXPECT_FLOAT_EQ(taper.requests[kLin].fValue, 1.5f);
}

// A plug-in that asks for the last control on every round hears one round per host change, not
// a round every 50 ms for ever.
TEST_F(FromHost, OwnDisplayRequestsStartNoNewRound)
{
    ASSERT_TRUE(openBound(kEveryKind));
    taper.answer = [](int nControlID, float, bool, CLinkedList<GUI_PARAMETER>& rows)
    {
        if (nControlID == 17)
            TaperPlugIn::ask(rows, 17, 1.0f);
    };
    hostSets(kVoEnum, 0.0f);
    tick(20);
    EXPECT_EQ(taper.requests.size(), static_cast<size_t>(kTaperControlCount));
    EXPECT_EQ(store->get(kVoEnum), 1.0f);

    // The host setting that same value itself is a change like any other.
    hostSets(kVoEnum, 0.0f);
    tick(1);
    hostSets(kVoEnum, 1.0f);
    tick(20);
    EXPECT_EQ(taper.requests.size(), static_cast<size_t>(3 * kTaperControlCount));
}

// Host values that are not finite, or beyond every item, leave the controls as they are and
// convert nothing out of range.
TEST_F(FromHost, ValuesThatAreNotFiniteMoveNothing)
{
    ASSERT_TRUE(openBound(kEveryKind));
    hostSets(kLin, 1.0f);
    hostSets(kThree, 1.0f);
    hostSets(kBoost, 1.0f);
    const float knob = editor->m_ppKnobs[0]->getValue();
    const float slider = editor->m_ppSliders[0]->getValue();
    const float pair = editor->m_ppXYPads[0]->getValue();
    const float segments = editor->m_ppSegmentButtons[0]->getValue();
    auto* menu = dynamic_cast<COptionMenu*>(editor->m_ppOptionMenus[0]);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {nan, inf, -inf, 1e30f, -1e30f})
    {
        SCOPED_TRACE(bad);
        editor->dispatchControlChange(kLin, bad, true);
        editor->dispatchControlChange(kThree, bad, true);
        editor->dispatchControlChange(kBoost, bad, true);
        editor->dispatchControlChange(kTaperControlCount, bad, true);
        if (!std::isfinite(bad))
        {
            EXPECT_EQ(editor->m_ppKnobs[0]->getValue(), knob);
            EXPECT_EQ(editor->m_ppSliders[0]->getValue(), slider);
            EXPECT_EQ(editor->m_ppXYPads[0]->getValue(), pair);
            EXPECT_EQ(editor->m_ppSegmentButtons[0]->getValue(), segments);
        }
        EXPECT_EQ(menu->getCurrentIndex(), 1);
        EXPECT_STREQ(editor->m_ppTaggedTextLabels[0]->getText().data(), "ON x");
    }
}

// On Orvanel's own window, drawn: the corner pixel of a knob or switch tells the frame or state it
// shows (red 0x20 + frame or state, green 0x20 + kind: 1 knob, 2 switch).
TEST(ShippedWindowDrawn, HostChangesTurnKnobFramesAndTheSwitch)
{
    ShippedWindowOnStore window;
    ASSERT_TRUE(window.opened);

    auto patch = [](int state, int kind)
    { return 0xFF000000u | uint32_t(0x20 + state) << 16 | uint32_t(0x20 + kind) << 8 | 0x30u; };
    struct Case
    {
        const char* name;
        AudioUnitParameterID parameter;
        float value;
        int x, y; // the control's corner pixel
        uint32_t shown;
    };
    const Case cases[] = {
        {"Length at its top", 0, 150.0f, 655, 101, patch(60, 1)},
        {"Distance at a quarter", 1, 150.0f, 755, 101, patch(15, 1)},
        {"Wet half way", 2, 1.0f, 655, 263, patch(30, 1)},
        {"Dry at its bottom", 3, 0.0f, 755, 263, patch(0, 1)},
        {"Boost on", 4, 1.0f, 713, 415, patch(1, 2)},
        {"Boost off", 4, 0.0f, 713, 415, patch(0, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.store.setAnnounced(c.parameter, c.value);
        tickView(window.view, 2);
        EXPECT_EQ(window.view.pixel(c.x, c.y), c.shown);
    }
}

} // namespace
} // namespace editor_test
