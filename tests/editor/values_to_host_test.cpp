// A control moved in the editor reaches the host: tapers from the control's position to the plain
// value, gestures around drags, typed text, the assignable buttons, the joystick pad, XY pads
// bound to two controls, and tab switches that stay inside the editor.

#include "values_fixture.h"

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "Nembril.h"
#include "XYPadZQ.h"
#include "raw_switch.h"

#include <limits>

namespace editor_test
{
namespace
{

// One 40 x 40 knob per control, 50 pixels apart, tagged by name.
std::string knobRow(std::initializer_list<const char*> names)
{
    std::string views;
    int x = 10;
    for (const char* name : names)
    {
        views += "<view class=\"CAnimKnob\" origin=\"" + std::to_string(x) +
                 ", 10\" size=\"40, 40\" control-tag=\"" + name + "\"/>\n";
        x += 50;
    }
    return views;
}

using ToHost = ValuesFixture;

// Three pages for the switch views of a window.
const std::string kThreePages = R"(
    <template name="PageA" class="CViewContainer" origin="0, 0" size="20, 20"/>
    <template name="PageB" class="CViewContainer" origin="0, 0" size="20, 20"/>
    <template name="PageC" class="CViewContainer" origin="0, 0" size="20, 20"/>)";

struct DragCase
{
    const char* name;
    int knob;     // index in the knob row
    int tag;      // the control's tag and list index
    float start;  // knob position before the drag
    int pixels;   // upwards; 200 pixels are the whole range
    float plain;  // the value the host receives
    float within; // tolerance
};

// Linear knob drags through the frame: each sets its parameter once, through the record's taper,
// between one begin and one end gesture on the parameter of the knob's tag.
TEST_F(ToHost, KnobDragSetsItsParameterThroughTheTaper)
{
    ASSERT_TRUE(openBound(knobRow({"Lin", "Log", "Volt", "Three", "VoEnum"})));
    taper.uValues[kVoEnum] = 1;
    const DragCase cases[] = {
        {"linear half", 0, kLin, 0.0f, 100, 1.0f, 1e-6f},
        {"linear to the top", 0, kLin, 0.5f, 150, 2.0f, 1e-6f},
        {"log at the top is its upper limit", 1, kLog, 0.5f, 120, 10.0f, 1e-5f},
        {"log at the bottom is its lower limit", 1, kLog, 0.5f, -120, 0.1f, 1e-6f},
        // 0.1 + 9.9 * (1 + 5/12 log10 0.5)
        {"log half", 1, kLog, 0.0f, 100, 8.75840f, 3e-4f},
        // 20 * 2^(0.5 * 10)
        {"volt/octave half", 2, kVolt, 0.0f, 100, 640.0f, 1.0f},
        {"volt/octave at the top is its upper limit", 2, kVolt, 0.5f, 120, 20480.0f, 1.0f},
        {"enumerated rounds to an item", 3, kThree, 0.0f, 70, 1.0f, 0.0f},
        {"enumerated at the top", 3, kThree, 0.0f, 200, 2.0f, 0.0f},
        {"enumerated volt/octave takes the bound item", 4, kVoEnum, 0.0f, 20, 1.0f, 0.0f},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CControl* knob = editor->m_ppKnobs[c.knob];
        knob->setValue(c.start);
        knob->setDirty(false); // as drawn
        host->events.clear();
        const double x = 30 + 50 * c.knob;
        press(x, 30);
        drag(x, 30 - c.pixels / 2.0);
        drag(x, 30 - c.pixels);
        release(x, 30 - c.pixels);
        EXPECT_NEAR(store->get(static_cast<AudioUnitParameterID>(c.tag)), c.plain, c.within);
        EXPECT_EQ(host->count(kAudioUnitEvent_BeginParameterChangeGesture, c.tag), 1);
        EXPECT_EQ(host->count(kAudioUnitEvent_EndParameterChangeGesture, c.tag), 1);
        // Nothing reaches another parameter.
        for (const HostEvent& e : host->events)
            EXPECT_EQ(e.parameter, static_cast<AudioUnitParameterID>(c.tag));
    }
}

struct TypingCase
{
    const char* name;
    int edit; // index in the text-edit list
    int tag;
    const char* typed;
    const char* shown;
    float sent;
};

// Typed text becomes the control's value and text; the host gets the clamped plain value.
TEST_F(ToHost, TypedTextIsClampedShownWithUnitsAndSent)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CTextEdit" origin="10, 10" size="80, 20" control-tag="Int"/>
        <view class="CTextEdit" origin="10, 40" size="80, 20" control-tag="Lin"/>
        <view class="CTextEdit" origin="10, 70" size="80, 20" control-tag="Boost"/>
        <view class="CTextEdit" origin="10, 100" size="80, 20" control-tag="Log"/>
        <view class="CTextEdit" origin="10, 130" size="80, 20" control-tag="Volt"/>)"));
    const TypingCase cases[] = {
        {"int above the limit", 0, kInt, "25", "20 ", 20.0f},
        {"int that is no number", 0, kInt, "abc", "10 ", 10.0f},
        {"int inside, trailing unit ignored", 0, kInt, "12kg", "12 ", 12.0f},
        {"int beyond the int range", 0, kInt, "99999999999", "20 ", 20.0f},
        {"int below the int range", 0, kInt, "-99999999999", "10 ", 10.0f},
        {"float with precision and trimmed units", 1, kLin, "1.234", "1.23 Hz", 1.234f},
        {"float below the limit", 1, kLin, "-4", "0.00 Hz", 0.0f},
        {"float nan reads as 0", 1, kLin, "nan", "0.00 Hz", 0.0f},
        {"float beyond the float range reads as 0", 1, kLin, "1e39", "0.00 Hz", 0.0f},
        {"item by name", 2, kBoost, "SWITCH_ON", "SWITCH_ON x", 1.0f},
        {"inside the list but no item shows item 0", 2, kBoost, "SWITCH", "OFF x", 1.0f},
        // The typed value goes through the inverse taper to a position and back through the
        // forward taper to the host.
        {"log", 3, kLog, "3.3", "3.30 ", 3.3f},
        {"log at its lower limit", 3, kLog, "0.1", "0.10 ", 0.1f},
        {"volt/octave", 4, kVolt, "640", "640.00 ", 640.0f},
    };
    for (const TypingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTextEdit* edit = editor->m_ppTextEdits[c.edit];
        StandIn::commitText(edit, c.typed);
        EXPECT_STREQ(edit->getText().data(), c.shown);
        EXPECT_NEAR(store->get(static_cast<AudioUnitParameterID>(c.tag)), c.sent,
                    c.tag == kVolt ? 0.5f : 1e-5f);
    }

    // Text that names nothing shows the current item and sends the current value.
    taper.uValues[kBoost] = 0;
    StandIn::commitText(editor->m_ppTextEdits[2], "loud");
    EXPECT_STREQ(editor->m_ppTextEdits[2]->getText().data(), "OFF x");
    EXPECT_EQ(store->get(kBoost), 0.0f);
}

// Menus, segment buttons and switches hold item indices: the host receives the item, whatever the
// record's limits, and switch views that follow the record show it. Their position for a taper
// is the item over the last item (entries - 1 for a menu, the maximum otherwise).
TEST_F(ToHost, ItemControlsSendTheItemTheyShow)
{
    ASSERT_TRUE(openBound(R"(
        <view class="COptionMenu" origin="10, 10" size="60, 20" control-tag="Three"/>
        <view class="CSegmentButton" origin="80, 10" size="90, 20" control-tag="Three"
              segment-names="A,B,C" min-value="0" max-value="2"/>
        <view class="CVerticalSwitch" origin="180, 10" size="20, 60" control-tag="Int"
              sub-pixmaps="3" height-of-one-image="60" min-value="0" max-value="2"/>
        <view class="COptionMenu" origin="10, 40" size="60, 20" control-tag="Lin"/>
        <view class="UIViewSwitchContainer" origin="220, 10" size="20, 20" animation-time="0"
              template-switch-control="Three" template-names="PageA,PageB,PageC"/>
        <view class="CSegmentButton" origin="80, 40" size="90, 20" control-tag="Int"
              segment-names="A,B,C" min-value="0" max-value="2"/>
        <view class="CHorizontalSwitch" origin="250, 40" size="60, 20" control-tag="Int"
              sub-pixmaps="3" min-value="0" max-value="2"/>)",
                          kThreePages));
    auto* pages3 = dynamic_cast<CTVXSwitchView*>(child({4}));
    ASSERT_NE(pages3, nullptr);
    ASSERT_EQ(editor->m_nOptionMenuCount, 2);
    ASSERT_EQ(editor->m_nSegmentButtonCount, 2);
    ASSERT_EQ(editor->m_nVertSwitchCount, 1);
    ASSERT_EQ(editor->m_nHorizSwitchCount, 1);
    CControl* menu = editor->m_ppOptionMenus[0];
    CControl* floatMenu = editor->m_ppOptionMenus[1];
    CControl* segments = editor->m_ppSegmentButtons[0];
    CControl* intSegments = editor->m_ppSegmentButtons[1];
    CControl* vswitch = editor->m_ppVertSwitches[0];
    CControl* hswitch = editor->m_ppHorizSwitches[0];

    int32 chosen = -1;
    StandIn::setOptionMenuResponder([&](COptionMenu*) { return chosen; });
    struct Case
    {
        const char* name;
        CControl* control;
        int32 entry;    // for a menu: the entry chosen
        CPoint click;   // where the control is clicked
        int tag;        // the parameter that changes
        float position; // the item over the last item
        float sent;
        int page; // shown by the switch view following Three; -1: not checked
    };
    const Case cases[] = {
        {"menu entry 2 of 3", menu, 2, CPoint(40, 20), kThree, 1.0f, 2.0f, 2},
        {"menu entry 1 of 3", menu, 1, CPoint(40, 20), kThree, 0.5f, 1.0f, 1},
        {"segment 2 of 3", segments, -1, CPoint(160, 20), kThree, 1.0f, 2.0f, 2},
        {"segment 0 of 3", segments, -1, CPoint(90, 20), kThree, 0.0f, 0.0f, 0},
        // Records whose limits are not those of the items: an int record 10..20, and a float
        // record 0..2, whose menu's entries are "min" and "max".
        {"vertical switch 1 of 3", vswitch, -1, CPoint(190, 40), kInt, 0.5f, 1.0f, -1},
        {"vertical switch 2 of 3", vswitch, -1, CPoint(190, 65), kInt, 1.0f, 2.0f, -1},
        {"max of a float record's menu", floatMenu, 1, CPoint(40, 50), kLin, 1.0f, 1.0f, -1},
        {"min of a float record's menu", floatMenu, 0, CPoint(40, 50), kLin, 0.0f, 0.0f, -1},
        {"segment 1 of 3", intSegments, -1, CPoint(125, 50), kInt, 0.5f, 1.0f, -1},
        {"horizontal switch 2 of 3", hswitch, -1, CPoint(300, 50), kInt, 1.0f, 2.0f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host->events.clear();
        chosen = c.entry;
        press(c.click.x, c.click.y);
        release(c.click.x, c.click.y);
        tick(2); // the editor hears its own change and moves the other views of the record
        EXPECT_FLOAT_EQ(editor->getPluginParameterValue(0.0f, c.control), c.position);
        EXPECT_EQ(host->count(kAudioUnitEvent_ParameterValueChange, c.tag), 1);
        EXPECT_EQ(store->get(static_cast<AudioUnitParameterID>(c.tag)), c.sent);
        if (c.page >= 0)
        {
            EXPECT_EQ(pages3->getCurrentViewIndex(), c.page);
        }
    }
    StandIn::setOptionMenuResponder(nullptr);
}

// The log taper takes log10 of the position as a single-precision number: at 0.25 that gives
// 0.749141634, where the double logarithm would give 0.749141693.
TEST_F(ToHost, LogTaperTakesTheLogarithmInSinglePrecision)
{
    EXPECT_EQ(editor->calcLogPluginValue(0.25f), 0.749141634f);
    EXPECT_EQ(editor->calcLogPluginValue(0.2f), 0.708762467f);
}

// Each notification of an assignable button is one userInterfaceChange, whatever its value;
// nothing reaches the host.
TEST_F(ToHost, AssignableButtonsCallThePlugInPerNotification)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CKickButton" origin="10, 10" size="40, 20" control-tag="Faster"/>
        <view class="CKickButton" origin="60, 10" size="40, 20" control-tag="Slower"
              custom-view-name="TvxKickButtonD"/>
        <view class="CKickButton" origin="110, 10" size="40, 20" control-tag="Third"
              custom-view-name="TvxKickButtonDU"/>)"));
    struct Case
    {
        double x;
        std::vector<int> heard;
    };
    const Case cases[] = {{30, {50}}, {80, {51}}, {130, {52, 52}}};
    for (const Case& c : cases)
    {
        taper.interfaceChanges.clear();
        host->events.clear();
        press(c.x, 20);
        release(c.x, 20);
        EXPECT_EQ(taper.interfaceChanges, c.heard);
        EXPECT_EQ(host->values(), 0);
    }
}

// On Orvanel's own window, one click on "Faster" or "Slower" changes the swing's speed once.
TEST(ShippedWindowButtons, FasterAndSlowerReachTheEffectOncePerClick)
{
    ShippedWindowOnStore window;
    ASSERT_TRUE(window.opened);

    struct Case
    {
        const char* name;
        CPoint where;
        double factor;
    };
    const Case cases[] = {{"Faster", CPoint(786, 514), 1.618}, {"Slower", CPoint(694, 514), 0.618}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.nembril.m_fVelocity1 = 1.0f;
        CPoint p = c.where;
        window.editor.getFrame()->onMouseDown(p, CButtonState(kLButton));
        p = c.where;
        window.editor.getFrame()->onMouseUp(p, CButtonState(kLButton));
        EXPECT_NEAR(window.nembril.m_fVelocity1, c.factor, 1e-5);
    }
}

struct PadCase
{
    const char* name;
    float x, y; // puck on screen, y down
    float joystickX, joystickY;
};

// The joystick pad sets the two joystick parameters (control count and count + 1), top = +1,
// with no gesture and no display request.
TEST_F(ToHost, JoystickPadCornersSetTheJoystickAxes)
{
    ASSERT_TRUE(openBound(
        R"(<view class="CXYPad" origin="10, 10" size="100, 100" control-tag="Vector"/>)"));
    auto* pad = listed<CXYPadZQ>(editor->m_ppXYPads, editor->m_nXYPadCount);
    ASSERT_NE(pad, nullptr);
    const PadCase cases[] = {
        {"top", 0.5f, 0.0f, 0.0f, 1.0f},    {"left", 0.0f, 0.5f, -1.0f, 0.0f},
        {"centre", 0.5f, 0.5f, 0.0f, 0.0f}, {"bottom", 0.5f, 1.0f, 0.0f, -1.0f},
        {"right", 1.0f, 0.5f, 1.0f, 0.0f},
    };
    const auto n = static_cast<AudioUnitParameterID>(kTaperControlCount);
    for (const PadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        host->events.clear();
        taper.requests.clear();
        pad->m_bMouseDown = true; // a drag: the value is the pad's own, in screen orientation
        pad->setValue(CXYPad::calculateValue(c.x, c.y));
        editor->valueChanged(pad);
        pad->m_bMouseDown = false;
        // The pad packs each axis in steps of 0.001.
        EXPECT_NEAR(store->get(n), c.joystickX, 0.005f);
        EXPECT_NEAR(store->get(n + 1), c.joystickY, 0.005f);
        EXPECT_EQ(host->values(), 2);
        EXPECT_EQ(host->events.size(), 2u);
        EXPECT_TRUE(taper.requests.empty());
    }
}

// A pad bound to two controls sets both through their tapers, y pointing up; an axis whose tag
// has no place in the control map sends nothing.
TEST_F(ToHost, PairPadSetsBothBoundControls)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CXYPad" origin="10, 10" size="80, 80" control-tag="Pair"
              control-tagX="Lin" control-tagY="Log"/>
        <view class="CXYPad" origin="100, 10" size="80, 80" control-tag="Pair"
              control-tagX="Extra" control-tagY="Int"/>)"));
    auto* pair = listed<CXYPadZQ>(editor->m_ppXYPads, editor->m_nXYPadCount, 0);
    auto* halfBound = listed<CXYPadZQ>(editor->m_ppXYPads, editor->m_nXYPadCount, 1);
    ASSERT_TRUE(pair && halfBound);

    struct Row
    {
        const char* name;
        float x, y; // on screen, y down
        float lin, log;
    };
    const Row rows[] = {
        {"top: y is 1 for the host", 0.25f, 0.0f, 0.5f, 10.0f},
        // 0.1 + 9.9 * (1 + 5/12 log10 0.25)
        {"a quarter up: the log taper of 0.25", 0.75f, 0.75f, 1.5f, 7.5165f},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        pair->m_bMouseDown = true;
        pair->setValue(CXYPad::calculateValue(r.x, r.y));
        editor->valueChanged(pair);
        pair->m_bMouseDown = false;
        EXPECT_NEAR(store->get(kLin), r.lin, 1e-5f);
        EXPECT_NEAR(store->get(kLog), r.log, 1e-3f);
    }

    host->events.clear();
    halfBound->m_bMouseDown = true;
    halfBound->setValue(CXYPad::calculateValue(0.75f, 0.5f));
    editor->valueChanged(halfBound);
    EXPECT_EQ(host->values(), 1);
    EXPECT_EQ(host->count(kAudioUnitEvent_ParameterValueChange, kInt), 1);
    EXPECT_NEAR(store->get(kInt), 15.0f, 1e-5f);
}

// A tab switch shows the page of its value in every switch view it controls, moves the other
// tab controls of its tag, and sets no host parameter.
TEST_F(ToHost, TabSwitchesStayInsideTheEditor)
{
    ASSERT_TRUE(openBound(R"(
        <view class="UIViewSwitchContainer" origin="10, 10" size="20, 20" animation-time="0"
              template-switch-control="Tab" template-names="PageA,PageB,PageC"/>
        <view class="CHorizontalSwitch" origin="40, 10" size="60, 20" control-tag="Tab"
              sub-pixmaps="3" min-value="0" max-value="2"/>
        <view class="CHorizontalSwitch" origin="40, 40" size="60, 20" control-tag="Tab"
              sub-pixmaps="3" min-value="0" max-value="2"/>
        <view class="CHorizontalSwitch" origin="40, 70" size="60, 20" control-tag="Lin"
              sub-pixmaps="3" min-value="0" max-value="2"/>)",
                          kThreePages));
    auto* pages3 = dynamic_cast<CTVXSwitchView*>(child({0}));
    ASSERT_NE(pages3, nullptr);
    ASSERT_EQ(editor->m_nHorizSwitchCount, 3);
    CControl* sender = editor->m_ppHorizSwitches[0];
    CControl* other = editor->m_ppHorizSwitches[1];
    CControl* bound = editor->m_ppHorizSwitches[2];
    bound->setValue(1.0f);
    host->events.clear();

    sender->setValue(2.0f);
    editor->valueChanged(sender);
    tick(2);
    EXPECT_EQ(pages3->getCurrentViewIndex(), 2);
    EXPECT_EQ(other->getValue(), 2.0f);
    EXPECT_EQ(bound->getValue(), 1.0f);
    EXPECT_TRUE(host->events.empty());

    // A tab control whose value names no item moves neither the pages nor the others.
    RawSwitch lost(kFirstTabSwitchTag);
    lost.forceValue(std::numeric_limits<float>::quiet_NaN());
    editor->valueChanged(&lost);
    EXPECT_EQ(pages3->getCurrentViewIndex(), 2);
    EXPECT_EQ(sender->getValue(), 2.0f);
    EXPECT_EQ(other->getValue(), 2.0f);
}

// Switch views controlled by an enumerated control follow its item, whether the user or the
// host moves it.
TEST_F(ToHost, SwitchViewsFollowTheirEnumeratedControl)
{
    ASSERT_TRUE(openBound(R"(
        <view class="UIViewSwitchContainer" origin="10, 10" size="20, 20" animation-time="0"
              template-switch-control="Boost" template-names="PageA,PageB"/>
        <view class="UIViewSwitchContainer" origin="40, 10" size="20, 20" animation-time="0"
              template-switch-control="Three" template-names="PageA,PageB,PageC"/>
        <view class="COnOffButton" origin="70, 10" size="20, 20" control-tag="Boost"/>
        <view class="CVerticalSwitch" origin="100, 10" size="20, 60" control-tag="Three"
              sub-pixmaps="3" min-value="0" max-value="2"/>)",
                          kThreePages));
    auto* byBoost = dynamic_cast<CTVXSwitchView*>(child({0}));
    auto* byThree = dynamic_cast<CTVXSwitchView*>(child({1}));
    ASSERT_TRUE(byBoost && byThree);

    press(80, 20); // the on/off button turns on
    release(80, 20);
    EXPECT_EQ(store->get(kBoost), 1.0f);
    EXPECT_EQ(byBoost->getCurrentViewIndex(), 1);

    hostSets(kThree, 2.0f);
    EXPECT_EQ(byThree->getCurrentViewIndex(), 2);
    hostSets(kThree, -1.0f); // below the range: the switch rests at 0, and the page with it
    EXPECT_EQ(byThree->getCurrentViewIndex(), 0);
}

// A drag cut short by closing the editor, or by a lost release and a second press, still ends
// with exactly one end gesture per begin.
TEST_F(ToHost, GesturesLeftOpenAreClosed)
{
    ASSERT_TRUE(openBound(knobRow({"Lin", "Log"})));
    press(30, 30);
    drag(30, 20);
    press(30, 30); // the release of the first press was lost
    drag(30, 25);
    press(80, 30); // and another knob is pressed before any release
    EXPECT_EQ(host->count(kAudioUnitEvent_BeginParameterChangeGesture, kLin), 1);
    EXPECT_EQ(host->count(kAudioUnitEvent_BeginParameterChangeGesture, kLog), 1);
    EXPECT_EQ(host->count(kAudioUnitEvent_EndParameterChangeGesture, kLin), 0);

    editor->close();
    EXPECT_EQ(host->count(kAudioUnitEvent_EndParameterChangeGesture, kLin), 1);
    EXPECT_EQ(host->count(kAudioUnitEvent_EndParameterChangeGesture, kLog), 1);
}

// Gestures go only to the parameter of a bound control. A control whose tag names none (no
// control tag, a tag beyond the control map, an assignable button) announces nothing: as a
// parameter ID its tag -1 would stand for every parameter of the unit.
TEST_F(ToHost, GesturesOnlyForControlsBoundToAParameter)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CAnimKnob" origin="10, 10" size="40, 40"/>
        <view class="CAnimKnob" origin="60, 10" size="40, 40" control-tag="Extra"/>
        <view class="CKickButton" origin="110, 10" size="40, 40" control-tag="Faster"/>
        <view class="CAnimKnob" origin="160, 10" size="40, 40" control-tag="Lin"/>)"));
    const struct
    {
        const char* name;
        double x;
        int gestures; // begin and end, on the bound control's parameter
    } cases[] = {
        {"no control tag", 30, 0},
        {"tag beyond the control map", 80, 0},
        {"assignable button", 130, 0},
        {"bound knob", 180, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host->events.clear();
        press(c.x, 30);
        drag(c.x, 20);
        release(c.x, 20);
        int gestures = 0;
        for (const HostEvent& e : host->events)
        {
            if (e.type == kAudioUnitEvent_ParameterValueChange)
                continue;
            ++gestures;
            EXPECT_EQ(e.parameter, static_cast<AudioUnitParameterID>(kLin));
        }
        EXPECT_EQ(gestures, c.gestures);
    }
}

// The plug-in's display requests after a user change go to the host as plain values.
TEST_F(ToHost, DisplayRequestsOfTheUserChangeReachTheHost)
{
    ASSERT_TRUE(openBound(knobRow({"Lin"})));
    taper.answer = [](int nControlID, float fValue, bool, CLinkedList<GUI_PARAMETER>& rows)
    {
        if (nControlID == 10)
            TaperPlugIn::ask(rows, 14, 10.0f + fValue); // Int follows Lin
    };
    editor->m_ppKnobs[0]->setValue(0.0f);
    press(30, 30);
    drag(30, -170); // the whole range up
    release(30, -170);
    ASSERT_FALSE(taper.requests.empty());
    EXPECT_EQ(taper.requests.back().nControlID, 10);
    EXPECT_FLOAT_EQ(taper.requests.back().fValue, 2.0f);
    EXPECT_FALSE(taper.requests.back().bFlag);
    EXPECT_FLOAT_EQ(store->get(kInt), 12.0f);
    EXPECT_EQ(taper.clears, static_cast<int>(taper.requests.size()));
}

} // namespace
} // namespace editor_test
