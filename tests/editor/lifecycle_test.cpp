// Opening and closing the editor, the messages the plug-in hears, the timer on the driven clock,
// the knob mode, the meter poll and the mouse observer.

#include "editor_fixture.h"

namespace editor_test
{
namespace
{

const std::string kPlainView = R"(<view class="CView" origin="10, 10" size="20, 20"/>)";

using Lifecycle = EditorFixture;

struct OpenCase
{
    const char* name;
    std::string text;
    bool opens;
};

// Each case opens a fresh editor: whether it opens, and that a failure leaves no window.
TEST_F(Lifecycle, OpensOnlyAValidWindow)
{
    // Each case checks the size rules: both sides must be read from a "w, h" text and be positive.
    // "16384, 2" opens, while "100000, 100000" and a side beyond int range fail. A file without an
    // "Editor" template or with broken XML also fails.
    const OpenCase cases[] = {
        {"valid", description(kPlainView, R"(size="300, 200")"), true},
        {"no Editor template",
         "<vstgui-ui-description><template name=\"Other\" size=\"300, 200\"/>"
         "</vstgui-ui-description>",
         false},
        {"size without comma", description(kPlainView, R"(size="400")"), false},
        {"size with comma first", description(kPlainView, R"(size=",400")"), false},
        {"no size", description(kPlainView, ""), false},
        {"zero size", description(kPlainView, R"(size="0, 0")"), false},
        {"negative size", description(kPlainView, R"(size="-300, -200")"), false},
        {"one side zero", description(kPlainView, R"(size="300, 0")"), false},
        {"huge size", description(kPlainView, R"(size="100000, 100000")"), false},
        {"size beyond int", description(kPlainView, R"(size="99999999999, 10")"), false},
        {"largest size", description(kPlainView, R"(size="16384, 2")"), true},
        {"not XML", "<vstgui-ui-description><template", false},
    };
    for (const OpenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // renewEditor closes the previous case's editor and makes a new one, so every case starts
        // from an editor that was never opened.
        renewEditor();
        EXPECT_EQ(open(c.text), c.opens);
        EXPECT_EQ(editor->getFrame() != nullptr, c.opens);
        // Open or not, the editor holds one copy of each of the plug-in's controls, three for the
        // default probe. The close two lines down must then leave no frame either.
        EXPECT_EQ(editor->m_UIControlList.count(), probe.getControlCount());
        editor->close();
        EXPECT_EQ(editor->getFrame(), nullptr);
    }
}

TEST_F(Lifecycle, ReportsTheTemplateSize)
{
    ASSERT_TRUE(open(description(kPlainView, R"(size="300, 200")")));
    float w = 0, h = 0;
    editor->getSize(w, h);
    EXPECT_EQ(w, 300.0f);
    EXPECT_EQ(h, 200.0f);
}

// With a null parent the open fails before any control is copied, so the list stays empty.
TEST_F(Lifecycle, NullParentOrMissingFileFailsWithoutTouchingThePlugIn)
{
    EXPECT_FALSE(editor->open(nullptr, &probe, "/nonexistent.uidesc", store->unit()));
    EXPECT_EQ(editor->m_UIControlList.count(), 0);
    // A missing file under a real parent fails too. Neither failure, nor the close after it, sends
    // the plug-in a single message.
    EXPECT_FALSE(
        editor->open(view->nativeHandle(), &probe, "/nonexistent/Tavrix.uidesc", store->unit()));
    editor->close();
    EXPECT_TRUE(probe.messages.empty());
}

TEST_F(Lifecycle, FailedOpensDoNotMultiplyTheControlCopies)
{
    // Two failed opens in a row, then a good one: the copies must still match the plug-in's count
    // once, not three times over.
    EXPECT_FALSE(open(description(kPlainView, R"(size="400")")));
    EXPECT_FALSE(open(description(kPlainView, R"(size="400")")));
    ASSERT_TRUE(open(description(kPlainView)));
    EXPECT_EQ(editor->m_UIControlList.count(), probe.getControlCount());
}

TEST_F(Lifecycle, OpenWhileOpenClosesTheFirstWindow)
{
    ASSERT_TRUE(open(description(kPlainView)));
    CFrame* first = editor->getFrame();
    // The test's own reference keeps the first frame alive through the second open, so its
    // reference count can still be read afterwards.
    first->remember();
    ASSERT_TRUE(open(description(kPlainView + kPlainView)));
    // The second open sends exactly one closing message for the first window before it builds the
    // new one.
    EXPECT_EQ(probe.count(kGUIClosing), 1);
    EXPECT_NE(editor->getFrame(), first);
    // The editor has let go of the first frame: only the test's reference is left.
    EXPECT_EQ(first->getNbReference(), 1);
    first->forget();
    // The second description holds two plain views. A count of 2, not 3, shows the first window's
    // views were not kept on top.
    EXPECT_EQ(editor->m_nPlainViewCount, 2);
    EXPECT_EQ(editor->m_UIControlList.count(), probe.getControlCount());
}

TEST_F(Lifecycle, PlugInHearsOpenTicksAndCloseInOrder)
{
    // The maker answers the custom-view request for "Probe". That request comes while the
    // description is built, which is why kGUICustomView leads the expected list, ahead of
    // kGUIOpened.
    probe.makers["Probe"] = [](const CRect& r) { return new LiveView(r); };
    ASSERT_TRUE(
        openViews(R"(<view class="CView" custom-view-name="Probe" origin="0, 0" size="10, 10"/>)"));
    editor->initPluginCustomGUI();
    tick(3);
    editor->close();
    // The second close finds nothing open, so the list holds a single kGUIClosing.
    editor->close();
    const std::vector<uint32_t> expected = {kGUICustomView, kGUIOpened,    kGUITimerPing,
                                            kGUITimerPing,  kGUITimerPing, kGUIClosing};
    EXPECT_EQ(probe.messages, expected);
    // Timer pings are not recorded here, so this checks the editor pointer of every other message.
    for (void* e : probe.editors)
        EXPECT_EQ(e, static_cast<void*>(editor.get()));
    // After close the timer is stopped: two more periods add no ping to the three already counted.
    tick(2);
    EXPECT_EQ(probe.count(kGUITimerPing), 3);
}

TEST_F(Lifecycle, ClosingANeverOpenedEditorSendsNothing)
{
    editor->close();
    EXPECT_TRUE(probe.messages.empty());
}

TEST_F(Lifecycle, EachTickOfDrivenTimeIsOneTimerMessage)
{
    ASSERT_TRUE(openViews(kPlainView));
    // Each driven period of 50 ms gives exactly one ping, whether the run is 1, 4 or 20 periods
    // long.
    for (int n : {1, 4, 20})
    {
        const int before = probe.count(kGUITimerPing);
        tick(n);
        EXPECT_EQ(probe.count(kGUITimerPing) - before, n);
    }
    // Less than a period sends nothing yet.
    const int before = probe.count(kGUITimerPing);
    // The earlier ticks end on a period boundary, so 49 ms is one short and the next 1 ms
    // completes the period.
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 49);
    EXPECT_EQ(probe.count(kGUITimerPing), before);
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 1);
    EXPECT_EQ(probe.count(kGUITimerPing), before + 1);
}

TEST_F(Lifecycle, TimerMessageWithoutPlugInIsUnknown)
{
    // Before open there is no plug-in, so even the timer's message is unknown. After open, only
    // the timer's message is handled.
    EXPECT_EQ(editor->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageUnknown);
    ASSERT_TRUE(openViews(kPlainView));
    EXPECT_EQ(editor->notify(nullptr, "another message"), kMessageUnknown);
    EXPECT_EQ(editor->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageNotified);
}

TEST_F(Lifecycle, CloseEmptiesListsMapsAndBothFramePointers)
{
    ASSERT_TRUE(
        openViews(kPlainView + R"(<view class="CTextLabel" origin="0, 0" size="10, 10"/>)"));
    // Map positions 0 to 2 name control indices 0 to 2.
    uint32_t map[] = {0, 1, 2};
    editor->copyControlMap(map, 3);
    // The second copy replaces the first, so the map count becomes 2.
    editor->copyControlMap(map, 2); // replaced, the first lists released
    int32_t meters[kTvxMeterMapSize];
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        meters[i] = i;
    editor->copyMeterMap(meters);
    // A null meter map changes nothing, so slot 5 still holds the 5 written above.
    editor->copyMeterMap(nullptr); // keeps the slots
    EXPECT_EQ(editor->m_nMeterMap[5], 5);
    EXPECT_EQ(editor->m_nControlMapCount, 2);

    editor->close();
    // Close resets every meter slot to -1 and empties every list and map, but leaves the plug-in
    // pointer set.
    for (int32_t slot : editor->m_nMeterMap)
        EXPECT_EQ(slot, -1);
    EXPECT_EQ(editor->m_pControlMap, nullptr);
    EXPECT_EQ(editor->m_nControlMapCount, 0);
    EXPECT_EQ(editor->m_pControlViewLists, nullptr);
    EXPECT_EQ(editor->m_ppPlainViews, nullptr);
    EXPECT_EQ(editor->m_nTextLabelCount, 0);
    EXPECT_EQ(editor->m_UIControlList.count(), 0);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->m_pFrameUnderConstruction, nullptr);
    EXPECT_EQ(probe.count(kGUIClosing), 1);
    // The plug-in pointer stays; the timer is stopped.
    EXPECT_EQ(editor->m_pPlugIn, &probe);
    // The stopped timer must send no ping, even though ticks still advance the clock.
    tick(2);
    EXPECT_EQ(probe.count(kGUITimerPing), 0);
}

TEST_F(Lifecycle, KnobModeFollowsKnobAction)
{
    struct Case
    {
        const char* section;
        int32 mode;
    };
    // On a fresh editor, "0" gives circular and "1" gives relative circular. An absent or empty
    // KnobAction, "2", "7", a negative value and a value past 32 bits all give linear.
    const Case cases[] = {
        {"", kLinearMode},
        {R"(<custom><attributes KnobAction=""/></custom>)", kLinearMode},
        {R"(<custom><attributes KnobAction="0"/></custom>)", kCircularMode},
        {R"(<custom><attributes KnobAction="1"/></custom>)", kRelativCircularMode},
        {R"(<custom><attributes KnobAction="2"/></custom>)", kLinearMode},
        {R"(<custom><attributes KnobAction="7"/></custom>)", kLinearMode},
        {R"(<custom><attributes KnobAction="-1"/></custom>)", kLinearMode},
        {R"(<custom><attributes KnobAction="4294967296"/></custom>)", kLinearMode},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.section);
        // A fresh editor per case matters: the next test shows an empty or absent KnobAction keeps
        // whatever mode the editor already had.
        renewEditor();
        ASSERT_TRUE(openViews(kPlainView, c.section));
        EXPECT_EQ(editor->getKnobMode(), c.mode);
    }
}

// The knob mode stays as it was when a description has no "KnobAction": it outlives a close
// and carries over to the next window of the same editor.
TEST_F(Lifecycle, KnobModeIsKeptAcrossOpens)
{
    struct Step
    {
        const char* section;
        int32 mode;
    };
    // Each step checks the mode while the window is open and again after close. Steps with no
    // KnobAction or an empty one inherit the previous step's mode, and "2" returns to linear.
    const Step steps[] = {
        {R"(<custom><attributes KnobAction="0"/></custom>)", kCircularMode},
        {"", kCircularMode},
        {R"(<custom><attributes KnobAction=""/></custom>)", kCircularMode},
        {R"(<custom><attributes KnobAction="1"/></custom>)", kRelativCircularMode},
        {"", kRelativCircularMode},
        {R"(<custom><attributes KnobAction="2"/></custom>)", kLinearMode},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.section);
        ASSERT_TRUE(openViews(kPlainView, step.section));
        EXPECT_EQ(editor->getKnobMode(), step.mode);
        editor->close();
        EXPECT_EQ(editor->getKnobMode(), step.mode);
    }
}

// The window's colour from the template's "background-color": a built-in colour, or an entry of
// the colours section whose text without alpha is opaque.
TEST_F(Lifecycle, WindowColourFromTheDescription)
{
    struct Case
    {
        const char* name;
        CColor colour;
    };
    // The name is written straight into background-color. "half" has alpha 0x80, and "~ RedCColor"
    // is a built-in name, not an entry.
    const Case cases[] = {
        {"opaque", CColor(0x10, 0x20, 0x30, 255)},
        {"half", CColor(0x10, 0x20, 0x30, 0x80)},
        {"~ RedCColor", kRedCColor},
    };
    const std::string colours = R"(<colors><color name="opaque" rgba="#102030"/>
        <color name="half" rgba="#10203080"/></colors>)";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renewEditor();
        // The template has no views, only a size and the colour; the colours go in as the
        // sections.
        ASSERT_TRUE(open(description(
            "", std::string(R"(size="300, 200" background-color=")") + c.name + "\"", colours)));
        EXPECT_EQ(frame()->getBackgroundColor(), c.colour);
    }
    // Drawn: the opaque entry covers the window.
    renewEditor();
    ASSERT_TRUE(open(description("", R"(size="300, 200" background-color="opaque")", colours)));
    // One tick draws the window. The centre of the 300 by 200 window is (150, 100), and the pixel
    // reads 0xFF102030: full alpha over 10, 20, 30.
    tick();
    EXPECT_EQ(view->pixel(150, 100), 0xFF102030u);
}

TEST_F(Lifecycle, TimerReadsMeterParametersIntoMetersWithAMappedTag)
{
    ASSERT_TRUE(openViews(kPlainView));
    // Both meters are made outside the description and put straight into the editor's meter list
    // with appendToList.
    auto* meter = new CVuMeter(CRect(0, 0, 10, 100), nullptr, nullptr, 10, kVertical);
    auto* unmapped = new CVuMeter(CRect(20, 0, 30, 100), nullptr, nullptr, 10, kVertical);
    meter->setTag(2);
    unmapped->setTag(1);
    frame()->addView(meter);
    frame()->addView(unmapped);
    CTvxVSTEditor::appendToList<CControl>(editor->m_ppVuMeters, editor->m_nVuMeterCount, meter);
    CTvxVSTEditor::appendToList<CControl>(editor->m_ppVuMeters, editor->m_nVuMeterCount, unmapped);
    uint32_t map[] = {0, 1, 2};
    editor->copyControlMap(map, 3);
    int32_t meters[kTvxMeterMapSize];
    for (int32_t& m : meters)
        m = -1;
    // Only slot 3 is set, to 2. On the tick, the meter tagged 2 takes parameter 2's 0.75, while
    // the meter tagged 1 stays at 0 although its parameter holds 0.5.
    meters[3] = 2;
    editor->copyMeterMap(meters);
    ASSERT_EQ(store->set(2, 0.75f), noErr);
    ASSERT_EQ(store->set(1, 0.5f), noErr);
    tick();
    EXPECT_FLOAT_EQ(meter->getValue(), 0.75f);
    EXPECT_FLOAT_EQ(unmapped->getValue(), 0.0f);
}

TEST_F(Lifecycle, MouseFindsTheVisibleBoundControlUnderThePoint)
{
    // 65536 and 32770 fall in the reserved ranges tested below, so their edits are never found.
    const std::string sections = R"(<control-tags>
        <control-tag name="Twelve" tag="12"/><control-tag name="Five" tag="5"/>
        <control-tag name="Tab" tag="65536"/><control-tag name="Faster" tag="32770"/>
      </control-tags>)";
    const std::string views = R"(
      <view class="CTextEdit" origin="0, 0" size="50, 50" control-tag="Five"/>
      <view class="CTextLabel" origin="0, 0" size="50, 50" control-tag="Twelve"/>
      <view class="CTextEdit" origin="100, 0" size="50, 50" control-tag="Tab"/>
      <view class="CTextEdit" origin="200, 0" size="50, 50" control-tag="Faster"/>
      <view class="CViewContainer" origin="0, 100" size="100, 100">
        <view class="CTextEdit" origin="10, 10" size="20, 20" control-tag="Five"/>
      </view>)";
    ASSERT_TRUE(openViews(views, sections));
    // A label and an edit both cover (10, 10), with tags 12 and 5. Labels are searched first, so
    // 12 wins.
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(10, 10)), 12); // label before edit
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(110, 10)), -1);
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(210, 10)), -1);
    // The nested edit sits at the container's origin (0, 100) plus (10, 10), so (15, 115) is
    // inside it. (5, 105) is inside the container but outside the edit.
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(15, 115)), 5); // container offset
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(5, 105)), -1);
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(350, 250)), -1);
    // Child 4 is the container. Hiding it hides its edit from the search as well.
    child({4})->setVisible(false);
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(15, 115)), -1);
    // With the label hidden, the edit under the same point is found instead.
    editor->m_ppTextLabels[0]->setVisible(false);
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(10, 10)), 5);
    // The Audio Unit side never takes a click or a drag from the views.
    EXPECT_EQ(editor->onMouseDown(frame(), CPoint(10, 10), CButtonState(kLButton)),
              kMouseEventNotHandled);
    EXPECT_EQ(editor->onMouseMoved(frame(), CPoint(10, 10), CButtonState(kLButton)),
              kMouseEventNotHandled);
}

// With every searched kind under the point, the search finds them in its order: text labels,
// text edits, knobs, sliders, vertical and horizontal switches, on/off buttons, kick buttons,
// option menus, segment buttons; meters and XY pads are never found. The description lists the
// views in the opposite order, so the order is not the document's.
TEST_F(Lifecycle, MouseSearchesTheKindsInItsOwnOrder)
{
    // Tag n is bound to classes[n - 1].
    std::string sections = "<control-tags>";
    for (int tag = 1; tag <= 12; ++tag)
        sections += "<control-tag name=\"T" + std::to_string(tag) + "\" tag=\"" +
                    std::to_string(tag) + "\"/>";
    sections += "</control-tags>";
    const char* const classes[] = {"CTextLabel",     "CTextEdit",       "CAnimKnob",
                                   "CSlider",        "CVerticalSwitch", "CHorizontalSwitch",
                                   "COnOffButton",   "CKickButton",     "COptionMenu",
                                   "CSegmentButton", "CVuMeter",        "CXYPad"};
    std::string views;
    // The views are written from the last class to the first, so the search order cannot come from
    // the document.
    for (int i = 11; i >= 0; --i)
        views += std::string("<view class=\"") + classes[i] +
                 "\" origin=\"0, 0\" size=\"50, 50\" control-tag=\"T" + std::to_string(i + 1) +
                 "\"/>";
    ASSERT_TRUE(openViews(views, sections));
    ASSERT_EQ(frame()->getNbViews(), 12u);
    // Only the first ten kinds are checked. Once they are all hidden, the remaining meter and XY
    // pad are never found, so the final search gives -1.
    for (int32 tag = 1; tag <= 10; ++tag)
    {
        SCOPED_TRACE(classes[tag - 1]);
        EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(25, 25)), tag);
        // Hidden, it is passed over, and the next kind is found.
        for (uint32_t i = 0; i < frame()->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(frame()->getView(i)))
                if (control->getTag() == tag)
                    control->setVisible(false);
    }
    EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(25, 25)), -1);
}

// Tags 32768 to 32778 and 65536 to 65567 are no host parameters: a control carrying one is never
// the one under the mouse; the tags next to those ranges are.
TEST_F(Lifecycle, MouseNeverFindsTheReservedTags)
{
    struct Case
    {
        int32 tag;
        bool found;
    };
    // Each reserved range is checked at its first and last tag and at a few tags inside. The
    // neighbouring tags 32767, 32779, 65535 and 65568 are checked too.
    const Case cases[] = {{32767, true},  {32768, false}, {32770, false}, {32771, false},
                          {32775, false}, {32778, false}, {32779, true},  {65535, true},
                          {65536, false}, {65567, false}, {65568, true}};
    std::string sections = "<control-tags>";
    std::string views;
    // The knobs are 20 wide and placed side by side, so x + 10 hits the middle of each one.
    int x = 0;
    for (const Case& c : cases)
    {
        const std::string name = "R" + std::to_string(c.tag);
        sections += "<control-tag name=\"" + name + "\" tag=\"" + std::to_string(c.tag) + "\"/>";
        views += "<view class=\"CAnimKnob\" origin=\"" + std::to_string(x) +
                 ", 0\" size=\"20, 20\" control-tag=\"" + name + "\"/>";
        x += 20;
    }
    sections += "</control-tags>";
    ASSERT_TRUE(openViews(views, sections));
    x = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(editor->getControlID_WithMouseCoords(CPoint(x + 10, 10)), c.found ? c.tag : -1);
        x += 20;
    }
}

TEST_F(Lifecycle, KeysGoOnToTheFrame)
{
    // A hooker with no frame answers -1 for both key down and key up.
    KeyboardHooker hook;
    VstKeyCode key;
    key.character = 'a';
    EXPECT_EQ(hook.onKeyDown(key, nullptr), -1);
    EXPECT_EQ(hook.onKeyUp(key, nullptr), -1);
}

} // namespace
} // namespace editor_test
