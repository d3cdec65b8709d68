// Control construction: each control class of the description built into its control, with its
// tag, bitmaps and attributes, listed by kind; the custom-view names that choose a behaviour; and
// the plug-in's own views taking a control's place.

#include "editor_fixture.h"

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "SliderZQ.h"
#include "VuMeterZQ.h"
#include "XYPadZQ.h"

#include <cmath>
#include <cstring>

namespace editor_test
{
namespace
{

// Shared resource sections for every case. "Gain" maps to tag 2; "Empty" has an empty tag and,
// like an unknown name, is expected to give -1. "JOYSTICK" is the joystick pad's tag. "half" has a
// single colour stop, so a gradient pair built with it is dropped. The three bitmaps are the files
// written in SetUp.
const std::string kSections = R"(
    <control-tags><control-tag name="Gain" tag="2"/><control-tag name="Empty" tag=""/>
      <control-tag name="JOYSTICK" tag="32775"/><control-tag name="X" tag="7"/>
      <control-tag name="Y" tag="8"/></control-tags>
    <colors><color name="red" rgba="#FF0000FF"/><color name="blue" rgba="#0000FFFF"/></colors>
    <fonts><font name="big" font-name="Arial" size="20"/></fonts>
    <gradients>
      <gradient name="warm"><color-stop start="0" rgba="#FF0000FF"/>
        <color-stop start="1" rgba="#00FF00FF"/></gradient>
      <gradient name="cold"><color-stop start="0" rgba="#0000FFFF"/>
        <color-stop start="1" rgba="#FFFFFFFF"/></gradient>
      <gradient name="half"><color-stop start="0" rgba="#0000FFFF"/></gradient>
    </gradients>
    <bitmaps><bitmap name="strip" path="strip.png"/><bitmap name="handle" path="handle.png"/>
      <bitmap name="off" path="off.png"/></bitmaps>)";

// Element 'TXML' handle present, as the view tree's own views carry it.
bool carriesElement(CView* v)
{
    // Only the attribute's size is read: the view carries the element when the attribute exists
    // and is exactly one pugi::xml_node in size.
    uint32_t size = 0;
    return v->getAttributeSize(kTvxXMLNodeAttribute, size) && size == sizeof(pugi::xml_node);
}

std::string tooltipOf(CView* v)
{
    // The text is built from the size the attribute reports, so a stored terminating zero stays in
    // the string. "Arm length" has 10 characters, so the knob test compares it with an
    // 11-character string, and "Mix" with 4.
    char text[64] = {};
    uint32_t size = 0;
    if (!v->getAttribute(kCViewTooltipAttribute, sizeof(text), text, size))
        return "<none>";
    return std::string(text, size);
}

// Fixture that opens an editor holding one control per call and keeps the bitmap files its
// descriptions point to.
class Controls : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // strip.png is 10 by 60, which the switch cases divide into images; handle.png gives the
        // vertical slider a 10-pixel handle.
        folder.writePng("strip.png", 10, 60, kGreenCColor); // six images of 10
        folder.writePng("handle.png", 20, 10, kWhiteCColor);
        folder.writePng("off.png", 10, 60, kRedCColor);
    }

public:
    // Opens a window holding one view of the class with the attributes; the view built.
    template <class T>
    T* build(const std::string& cls, const std::string& attributes)
    {
        // Each call starts on a fresh editor, and clearing the probe's requests lets a test count
        // only the custom-view names offered while building this one view.
        renewEditor();
        probe.requests.clear();
        // Origin 10,20 and size 30,40 give the view rectangle (10, 20, 40, 60), which the
        // attribute-free on/off case checks.
        if (!openViews("<view class=\"" + cls + R"(" origin="10, 20" size="30, 40" )" + attributes +
                           "/>",
                       kSections))
            return nullptr;
        // The cast gives nullptr when the built view is not of the asked class, and callers turn
        // that into a failed assertion.
        return dynamic_cast<T*>(child({0}));
    }

    // The one entry of a per-kind list, when it is the view.
    static bool listedAlone(CControl** list, int32 count, CView* v)
    {
        // True only when the list holds exactly this one view; the cast lets a CControl entry be
        // compared with the view through the same base.
        return count == 1 && list && static_cast<CView*>(list[0]) == v;
    }
};

// One description variant: the attributes added to the view element, and the predicate the built
// control must pass.
template <class T>
struct Case
{
    std::string attributes;
    std::function<bool(T*)> check;
};

// Runs each case on a freshly built view and reports the ones whose check fails.
template <class T, class Fixture>
void runCases(Fixture& f, const std::string& cls, const std::vector<Case<T>>& cases)
{
    // Each case builds its own control on a renewed editor, so no case sees state left by another;
    // the trace names the class and attributes in any failure.
    for (const Case<T>& c : cases)
    {
        SCOPED_TRACE(cls + " " + c.attributes);
        // The template keyword is needed because build is a member template reached through the
        // dependent type Fixture.
        T* control = f.template build<T>(cls, c.attributes);
        // An assertion failing here returns from runCases, so the remaining cases of that list are
        // not run.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(c.check(control));
    }
}

// Empty and unknown tag names both give -1. The last case shows that mouse-enabled "yes" is
// expected to leave the mouse disabled, just as "false" does.
TEST_F(Controls, OnOffButton)
{
    runCases<COnOffButton>(
        *this, "COnOffButton",
        {
            {R"(control-tag="Gain" bitmap="strip")",
             [&](COnOffButton* b)
             {
                 // The background is strip.png, 60 high; the style stays 0 and the button is the
                 // editor's only on/off button.
                 return b->getTag() == 2 && b->getListener() == editor.get() &&
                        b->getBackground() && b->getBackground()->getHeight() == 60 &&
                        b->getStyle() == 0 && carriesElement(b) &&
                        listedAlone(editor->m_ppOnOffButtons, editor->m_nOnOffButtonCount, b);
             }},
            {"",
             [](COnOffButton* b) {
                 // Without attributes there is no tag and no background, and the rectangle comes
                 // from origin and size alone.
                 return b->getTag() == -1 && !b->getBackground() &&
                        b->getViewSize() == CRect(10, 20, 40, 60);
             }},
            {R"(control-tag="Empty")", [](COnOffButton* b) { return b->getTag() == -1; }},
            {R"(control-tag="Nowhere")", [](COnOffButton* b) { return b->getTag() == -1; }},
            {R"(background-offset="3, 4")",
             [](COnOffButton* b) { return b->getBackOffset() == CPoint(3, 4); }},
            {R"(min-value="-1" max-value="3" default-value="2" wheel-inc-value="0.5")",
             [](COnOffButton* b)
             {
                 return b->getMin() == -1.0f && b->getMax() == 3.0f &&
                        b->getDefaultValue() == 2.0f && b->getWheelInc() == 0.5f;
             }},
            {R"(transparent="true" mouse-enabled="false")",
             [](COnOffButton* b) { return b->getTransparency() && !b->getMouseEnabled(); }},
            {R"(transparent="false" mouse-enabled="yes")",
             [](COnOffButton* b) { return !b->getTransparency() && !b->getMouseEnabled(); }},
        });
}

// Mouse modes by name: "D" selects press, "DU" press and release, and "U", an empty name or an
// unknown suffix such as "X" give release.
TEST_F(Controls, KickButtonMouseModesByCustomViewName)
{
    struct ModeCase
    {
        const char* name;
        uint32_t mode;
    };
    const ModeCase cases[] = {
        {"", CKickButtonZQ::kNotifyOnRelease},
        {"TvxKickButtonDU", CKickButtonZQ::kNotifyOnPressAndRelease},
        {"TvxKickButtonD", CKickButtonZQ::kNotifyOnPress},
        {"TvxKickButtonU", CKickButtonZQ::kNotifyOnRelease},
        {"TvxKickButtonX", CKickButtonZQ::kNotifyOnRelease},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tag, bitmap and listener are expected whatever the name, so only the mouse mode
        // varies.
        auto* b = build<CKickButtonZQ>(
            "CKickButton",
            std::string(R"(control-tag="Gain" bitmap="strip" custom-view-name=")") + c.name + "\"");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getMouseMode(), c.mode);
        EXPECT_EQ(b->getTag(), 2);
        EXPECT_EQ(b->getListener(), editor.get());
        EXPECT_TRUE(listedAlone(editor->m_ppKickButtons, editor->m_nKickButtonCount, b));
        // The name was offered to the plug-in first.
        EXPECT_EQ(probe.requests.size(), *c.name ? 1u : 0u);
    }
}

// sub-pixmaps on a kick button is taken as given, with no image-height check; the second case adds
// the element handle.
TEST_F(Controls, KickButtonAttributes)
{
    runCases<CKickButtonZQ>(
        *this, "CKickButton",
        {
            {R"(sub-pixmaps="3")", [](CKickButtonZQ* b) { return b->getNumSubPixmaps() == 3; }},
            {R"(min-value="1" max-value="4" wheel-inc-value="2" transparent="true")",
             [](CKickButtonZQ* b)
             {
                 return b->getMin() == 1.0f && b->getMax() == 4.0f && b->getWheelInc() == 2.0f &&
                        b->getTransparency() && carriesElement(b);
             }},
        });
}

// Worked from the 60-pixel strip: six images give 10 each. Without sub-pixmaps there are 2 of 30.
// Without a bitmap there are 2 of height 1. A count of 1 becomes 2 but keeps the given height of
// 10. Three images with no height give 60 / 3 = 20, and a height of -5 with four images gives 60 /
// 4 = 15.
TEST_F(Controls, Switches)
{
    // Without usable image numbers a switch gets two images, sized from its bitmap.
    struct SwitchCase
    {
        std::string attributes;
        int32 images;
        double height;
    };
    const SwitchCase cases[] = {
        {R"(bitmap="strip" sub-pixmaps="6" height-of-one-image="10")", 6, 10},
        {R"(bitmap="strip")", 2, 30},
        {"", 2, 1},
        {R"(bitmap="strip" sub-pixmaps="1" height-of-one-image="10")", 2, 10},
        {R"(bitmap="strip" sub-pixmaps="3")", 3, 20},
        {R"(bitmap="strip" sub-pixmaps="4" height-of-one-image="-5")", 4, 15},
    };
    // Both switch classes run the same table; only the class and the per-kind list they land in
    // differ.
    for (const char* cls : {"CVerticalSwitch", "CHorizontalSwitch"})
    {
        for (const SwitchCase& c : cases)
        {
            SCOPED_TRACE(std::string(cls) + " " + c.attributes);
            auto* s = build<CSwitchBase>(cls, R"(control-tag="Gain" )" + c.attributes);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getNumSubPixmaps(), c.images);
            EXPECT_DOUBLE_EQ(s->getHeightOfOneImage(), c.height);
            EXPECT_EQ(s->getTag(), 2);
            EXPECT_EQ(s->getListener(), editor.get());
            EXPECT_TRUE(carriesElement(s));
            const bool vertical = std::strcmp(cls, "CVerticalSwitch") == 0;
            // Only the vertical class may yield a CVerticalSwitch, so the horizontal switch must
            // not be built as one.
            EXPECT_EQ(dynamic_cast<CVerticalSwitch*>(s) != nullptr, vertical);
            EXPECT_TRUE(
                vertical ? listedAlone(editor->m_ppVertSwitches, editor->m_nVertSwitchCount, s)
                         : listedAlone(editor->m_ppHorizSwitches, editor->m_nHorizSwitchCount, s));
        }
    }
}

// A switch with a bitmap but no image numbers has two positions, and clicking in either half of
// the view selects that position's value.
TEST_F(Controls, SwitchWithoutImageNumbersTogglesOnAClick)
{
    auto* s =
        build<CVerticalSwitch>("CVerticalSwitch", R"(bitmap="strip" min-value="0" max-value="1")");
    ASSERT_NE(s, nullptr);
    // Without a listener the click is not reported to the editor; only the switch's own value
    // changes.
    s->setListener(nullptr);
    // The image height is 30 (the bitmap's half): its lower half selects the second position.
    CPoint lower(15, 20 + 20);
    // The point is 20 pixels below the view's top at y 20, and the upper click below is 5 pixels
    // down.
    s->onMouseDown(lower, CButtonState(kLButton));
    s->onMouseUp(lower, CButtonState(kLButton));
    EXPECT_EQ(s->getValue(), 1.0f);
    CPoint upper(15, 20 + 5);
    s->onMouseDown(upper, CButtonState(kLButton));
    s->onMouseUp(upper, CButtonState(kLButton));
    EXPECT_EQ(s->getValue(), 0.0f);
}

// Copies each segment's name into a std::string so whole name lists can be compared.
std::vector<std::string> segmentNames(CSegmentButton* b)
{
    std::vector<std::string> names;
    for (const auto& s : b->getSegments())
        names.push_back(s.name.getString());
    return names;
}

using Names = std::vector<std::string>;

// The segment counts fit a cap of max-value + 1: max 1 keeps A and B of A,B,C; no max-value keeps
// one; max -3 keeps none. An empty name between commas is skipped, and names are expected without
// their "SWITCH_" part. Style "columns" gives kVertical.
TEST_F(Controls, SegmentButton)
{
    runCases<CSegmentButton>(
        *this, "CSegmentButton",
        {
            {R"(control-tag="Gain" segment-names="SWITCH_OFF,SWITCH_ON" max-value="2")",
             [&](CSegmentButton* b)
             {
                 return segmentNames(b) == Names{"OFF", "ON"} && b->getTag() == 2 &&
                        b->getListener() == editor.get() && carriesElement(b) &&
                        listedAlone(editor->m_ppSegmentButtons, editor->m_nSegmentButtonCount, b);
             }},
            {R"(segment-names="SWITCH_OFF,SWITCH_ON")",
             [](CSegmentButton* b) { return segmentNames(b) == Names{"OFF"}; }},
            {R"(segment-names="A,,C" max-value="2")",
             [](CSegmentButton* b) {
                 return segmentNames(b) == Names{"A", "C"};
             }},
            {R"(segment-names="A,B,C" max-value="1")",
             [](CSegmentButton* b) {
                 return segmentNames(b) == Names{"A", "B"};
             }},
            {R"(segment-names="A,B" max-value="-3")",
             [](CSegmentButton* b) { return b->getSegments().empty(); }},
            {R"(style="horizontal")",
             [](CSegmentButton* b) { return b->getStyle() == CSegmentButton::kHorizontal; }},
            {R"(style="columns")",
             [](CSegmentButton* b) { return b->getStyle() == CSegmentButton::kVertical; }},
            {R"(text-color="red" text-color-highlighted="blue" frame-color="blue")",
             [](CSegmentButton* b)
             {
                 return b->getTextColor() == CColor(255, 0, 0, 255) &&
                        b->getTextColorHighlighted() == CColor(0, 0, 255, 255) &&
                        b->getFrameColor() == CColor(0, 0, 255, 255);
             }},
            {R"(frame-width="2.5" round-radius="7" text-alignment="left")",
             [](CSegmentButton* b)
             {
                 return b->getFrameWidth() == 2.5 && b->getRoundRadius() == 7.0 &&
                        b->getTextAlignment() == kLeftText;
             }},
            {R"(font="big")",
             [](CSegmentButton* b) { return b->getFont() && b->getFont()->getSize() == 20.0; }},
            {R"(gradient="warm" gradient-highlighted="cold")",
             [](CSegmentButton* b)
             {
                 // "warm" goes from red to green and "cold" starts with blue, so both gradients
                 // came from the named entries.
                 CGradient* g = b->getGradient();
                 CGradient* h = b->getGradientHighlighted();
                 return g && h && g->getColorStops().size() == 2 &&
                        g->getColorStops().begin()->second == CColor(255, 0, 0, 255) &&
                        g->getColorStops().rbegin()->second == CColor(0, 255, 0, 255) &&
                        h->getColorStops().begin()->second == CColor(0, 0, 255, 255);
             }},
            // Both gradients, each with both stops, or none.
            {R"(gradient="warm")", [](CSegmentButton* b) { return !b->getGradient(); }},
            {R"(gradient="warm" gradient-highlighted="half")",
             [](CSegmentButton* b) { return !b->getGradient() && !b->getGradientHighlighted(); }},
        });
}

// A title gives the menu one entry, which is selected. Each style attribute sets its own bit; the
// test also pins kCheckStyle and kPopupStyle to 1024 and 512, and "false" or "no" leaves a bit
// clear.
TEST_F(Controls, OptionMenu)
{
    runCases<COptionMenu>(
        *this, "COptionMenu",
        {
            {R"(control-tag="Gain" bitmap="strip" title="Pick")",
             [&](COptionMenu* m)
             {
                 return m->getTag() == 2 && m->getListener() == editor.get() &&
                        m->getBackground() && m->getNbEntries() == 1 &&
                        m->getEntry(0)->getTitle() == "Pick" && m->getCurrentIndex() == 0 &&
                        carriesElement(m) &&
                        listedAlone(editor->m_ppOptionMenus, editor->m_nOptionMenuCount, m);
             }},
            {"", [](COptionMenu* m) { return m->getNbEntries() == 0 && m->getStyle() == 0; }},
            {R"(menu-check-style="true" menu-popup-style="true" style-3D-in="true")",
             [](COptionMenu* m) { return m->getStyle() == (kCheckStyle | kPopupStyle | k3DIn); }},
            // Each menu style alone sets its own bit.
            {R"(menu-check-style="true")",
             [](COptionMenu* m) { return m->getStyle() == kCheckStyle && kCheckStyle == 1024; }},
            {R"(menu-popup-style="true")",
             [](COptionMenu* m) { return m->getStyle() == kPopupStyle && kPopupStyle == 512; }},
            {R"(menu-check-style="true" menu-popup-style="false")",
             [](COptionMenu* m) { return m->getStyle() == kCheckStyle; }},
            {R"(style-round-rect="true" style-no-frame="true" style-shadow-text="true")",
             [](COptionMenu* m)
             { return m->getStyle() == (kRoundRectStyle | kNoFrame | kShadowText); }},
            {R"(style-no-draw="true" style-no-text="true" style-3D-out="true" style-3D-in="no")",
             [](COptionMenu* m)
             { return m->getStyle() == (kNoDrawStyle | kNoTextStyle | k3DOut); }},
            {R"(back-color="red" font-color="blue" frame-color="red" shadow-color="blue")",
             [](COptionMenu* m)
             {
                 return m->getBackColor() == CColor(255, 0, 0, 255) &&
                        m->getFontColor() == CColor(0, 0, 255, 255) &&
                        m->getFrameColor() == CColor(255, 0, 0, 255) &&
                        m->getShadowColor() == CColor(0, 0, 255, 255);
             }},
            {R"(frame-width="3" round-rect-radius="4.5" text-alignment="right" font-antialias="no")",
             [](COptionMenu* m)
             {
                 return m->getFrameWidth() == 3.0 && m->getRoundRectRadius() == 4.5 &&
                        m->getHoriAlign() == kRightText && !m->getAntialias();
             }},
            {R"(text-inset="2, 3" background-offset="4, 5" font="big")",
             [](COptionMenu* m)
             {
                 return m->getTextInset() == CPoint(2, 3) && m->getBackOffset() == CPoint(4, 5) &&
                        m->getFont()->getSize() == 20.0;
             }},
            {R"(text-alignment="middle")",
             [](COptionMenu* m) { return m->getHoriAlign() == kCenterText; }},
        });
}

// A pad tagged JOYSTICK (32775) becomes a joystick pad whose X and Y tags are 32773 and 32774.
// Those same X and Y values are expected when the X name is unknown and the Y tag is empty, while
// named X and Y tags such as 7 and 8 are used as given.
TEST_F(Controls, XYPad)
{
    runCases<CXYPadZQ>(
        *this, "CXYPad",
        {
            {R"(control-tag="JOYSTICK" bitmap="strip")",
             [&](CXYPadZQ* p)
             {
                 return p->m_bJoystickPad && p->getTag() == 32775 && p->getTagX() == 32773 &&
                        p->getTagY() == 32774 && p->getListener() == editor.get() &&
                        p->getBackground() && carriesElement(p) &&
                        listedAlone(editor->m_ppXYPads, editor->m_nXYPadCount, p);
             }},
            {R"(control-tag="Gain" control-tagX="X" control-tagY="Y")",
             [](CXYPadZQ* p) {
                 return !p->m_bJoystickPad && p->getTag() == 2 && p->getTagX() == 7 &&
                        p->getTagY() == 8;
             }},
            {R"(control-tagX="Nowhere" control-tagY="Empty")", [](CXYPadZQ* p)
             { return p->getTag() == -1 && p->getTagX() == 32773 && p->getTagY() == 32774; }},
            {R"(back-color="red" frame-width="2" round-rect-radius="3" style-round-rect="true")",
             [](CXYPadZQ* p)
             {
                 return p->getBackColor() == CColor(255, 0, 0, 255) && p->getFrameWidth() == 2.0 &&
                        p->getRoundRectRadius() == 3.0 && p->getStyle() == kRoundRectStyle;
             }},
            {R"(text-inset="1, 2" background-offset="3, 4" wheel-inc-value="0.25" mouse-enabled="false")",
             [](CXYPadZQ* p)
             {
                 return p->getTextInset() == CPoint(1, 2) && p->getBackOffset() == CPoint(3, 4) &&
                        p->getWheelInc() == 0.25f && !p->getMouseEnabled();
             }},
        });
}

// Only the exact name KnobSwitchView makes a switch knob. Angles are given in degrees and read
// back as float radians: 270 becomes 3 pi / 2. Whatever min-value and max-value say, the knob's
// range stays 0 to 1.
TEST_F(Controls, AnimKnob)
{
    runCases<CKnobZQ>(
        *this, "CAnimKnob",
        {
            {R"(control-tag="Gain" bitmap="strip" sub-pixmaps="6" height-of-one-image="10")",
             [&](CKnobZQ* k)
             {
                 return k->getTag() == 2 && k->getListener() == editor.get() &&
                        k->getBackground() && k->getNumSubPixmaps() == 6 &&
                        k->getHeightOfOneImage() == 10.0 && !k->isSwitchKnob() && !k->isAAXKnob() &&
                        carriesElement(k) &&
                        listedAlone(editor->m_ppKnobs, editor->m_nKnobCount, k);
             }},
            {R"(custom-view-name="KnobSwitchView")", [](CKnobZQ* k) { return k->isSwitchKnob(); }},
            {R"(custom-view-name="KnobSwitchViewX")",
             [](CKnobZQ* k) { return !k->isSwitchKnob(); }},
            {R"(angle-range="270" angle-start="135")",
             [](CKnobZQ* k)
             {
                 return k->getRangeAngle() == static_cast<float>(270.0 * 2.0 * M_PI / 360.0) &&
                        k->getStartAngle() == static_cast<float>(135.0 * 2.0 * M_PI / 360.0);
             }},
            {R"(zoom-factor="3" value-inset="4" corona-inset="2" handle-line-width="1.5")",
             [](CKnobZQ* k)
             {
                 return k->getZoomFactor() == 3.0f && k->getInsetValue() == 4.0 &&
                        k->getCoronaInset() == 2.0 && k->getHandleLineWidth() == 1.5;
             }},
            {R"(corona-drawing="true" circle-drawing="true" corona-inverted="false")",
             [](CKnobZQ* k) {
                 // corona-inverted="false" leaves its bit clear, so only the two requested draw
                 // bits are set.
                 return k->getDrawStyle() == (CKnob::kCoronaDrawing | CKnob::kHandleCircleDrawing);
             }},
            {R"(corona-dash-dot="true" corona-from-center="true" corona-outline="true" corona-inverted="true")",
             [](CKnobZQ* k)
             {
                 return k->getDrawStyle() == (CKnob::kCoronaLineDashDot | CKnob::kCoronaFromCenter |
                                              CKnob::kCoronaOutline | CKnob::kCoronaInverted);
             }},
            {R"(corona-color="red" handle-color="blue" handle-shadow-color="red")",
             [](CKnobZQ* k)
             {
                 return k->getCoronaColor() == CColor(255, 0, 0, 255) &&
                        k->getColorHandle() == CColor(0, 0, 255, 255) &&
                        k->getColorShadowHandle() == CColor(255, 0, 0, 255);
             }},
            // The range stays 0 to 1.
            {R"(min-value="5" max-value="9" default-value="0.25" wheel-inc-value="0.05")",
             [](CKnobZQ* k)
             {
                 return k->getMin() == 0.0f && k->getMax() == 1.0f &&
                        k->getDefaultValue() == 0.25f && k->getWheelInc() == 0.05f;
             }},
            {R"(tooltip="Arm length")",
             [](CKnobZQ* k) { return tooltipOf(k) == std::string("Arm length", 11); }},
            {"", [](CKnobZQ* k) { return tooltipOf(k) == "<none>"; }},
        });
}

// Only lowercase "vertical" builds the vertical class, with the kBottom style; "Vertical" or no
// orientation builds a horizontal slider with kLeft. A slider with no bitmap stays at the range 0
// to 1. SliderSwitchView marks either orientation as a switch slider.
TEST_F(Controls, SliderOrientationAndAttributes)
{
    runCases<CSlider>(
        *this, "CSlider",
        {
            {R"(control-tag="Gain" orientation="vertical" bitmap="strip" handle-bitmap="handle")",
             [&](CSlider* s)
             {
                 auto* v = dynamic_cast<CVerticalSliderZQ*>(s);
                 return v && (s->getStyle() & kBottom) && s->getTag() == 2 &&
                        s->getListener() == editor.get() && s->getHandle() && s->getBackground() &&
                        !v->isAAXSlider() && !v->isSwitchSlider() && carriesElement(s) &&
                        listedAlone(editor->m_ppSliders, editor->m_nSliderCount, s);
             }},
            {R"(orientation="Vertical")", [](CSlider* s)
             { return dynamic_cast<CHorizontalSliderZQ*>(s) && (s->getStyle() & kLeft); }},
            {"",
             [](CSlider* s) {
                 return dynamic_cast<CHorizontalSliderZQ*>(s) && s->getMin() == 0.0f &&
                        s->getMax() == 1.0f;
             }},
            {R"(custom-view-name="SliderSwitchView")",
             [](CSlider* s)
             {
                 auto* h = dynamic_cast<CHorizontalSliderZQ*>(s);
                 return h && h->isSwitchSlider();
             }},
            {R"(custom-view-name="SliderSwitchView" orientation="vertical")",
             [](CSlider* s)
             {
                 auto* v = dynamic_cast<CVerticalSliderZQ*>(s);
                 return v && v->isSwitchSlider();
             }},
            {R"(bitmap-offset="1, 2" handle-offset="3, 4" transparent-handle="false" mode="touch")",
             [](CSlider* s)
             {
                 return s->getOffset() == CPoint(1, 2) && s->getOffsetHandle() == CPoint(3, 4) &&
                        !s->getDrawTransparentHandle() && s->getMode() == CSlider::kTouchMode;
             }},
            {R"(mode="relative touch")",
             [](CSlider* s) { return s->getMode() == CSlider::kRelativeTouchMode; }},
            {R"(mode="free click")",
             [](CSlider* s) { return s->getMode() == CSlider::kFreeClickMode; }},
            {R"(draw-frame-color="red" draw-back-color="blue" draw-value-color="red")",
             [](CSlider* s)
             {
                 return s->getFrameColor() == CColor(255, 0, 0, 255) &&
                        s->getBackColor() == CColor(0, 0, 255, 255) &&
                        s->getValueColor() == CColor(255, 0, 0, 255);
             }},
            {R"(draw-back="true" draw-frame="true" draw-value="true" draw-value-from-center="false")",
             [](CSlider* s) {
                 // draw-value-from-center "false" leaves that bit clear, so exactly the three
                 // requested bits remain.
                 return s->getDrawStyle() ==
                        (CSlider::kDrawBack | CSlider::kDrawFrame | CSlider::kDrawValue);
             }},
            {R"(draw-value-from-center="true" draw-value-inverted="true")",
             [](CSlider* s) {
                 return s->getDrawStyle() ==
                        (CSlider::kDrawValueFromCenter | CSlider::kDrawInverted);
             }},
            {R"(zoom-factor="4" wheel-inc-value="0.2" default-value="0.7" tooltip="Mix")",
             [](CSlider* s)
             {
                 return s->getZoomFactor() == 4.0f && s->getWheelInc() == 0.2f &&
                        s->getDefaultValue() == 0.7f && tooltipOf(s) == std::string("Mix", 4);
             }},
        });
}

// Where the handle travels, seen through a free click: the value under the pointer.
float clickAt(CSlider* s, const CPoint& where)
{
    // Detached so the click only moves the slider's value.
    s->setListener(nullptr);
    // A copy is taken because onMouseDown and onMouseUp take the point by non-const reference.
    CPoint p = where;
    s->onMouseDown(p, CButtonState(kLButton));
    s->onMouseUp(p, CButtonState(kLButton));
    return s->getValue();
}

// Each slider is built in free-click mode, so one click reports the value directly under the
// pointer, showing how many pixels the handle travels.
TEST_F(Controls, SliderHandleTravel)
{
    // The null return is cast so both returns of the lambda have the type CSlider*, which return
    // type deduction needs.
    auto slider = [&](const std::string& attributes)
    {
        renewEditor();
        if (!openViews(R"(<view class="CSlider" origin="10, 20" mode="free click" )" + attributes +
                           "/>",
                       kSections))
            return static_cast<CSlider*>(nullptr);
        return dynamic_cast<CSlider*>(child({0}));
    };
    // Without a "size" the view is empty and the handle travels between the pixel positions
    // "min-value" and "max-value"; a free click measures from the left edge less one pixel.
    CSlider* s = slider(R"(min-value="10" max-value="110")");
    ASSERT_NE(s, nullptr);
    // Min 10 and max 110 span 100 pixels, so a point 50 pixels past the measuring start is half
    // the travel.
    EXPECT_FLOAT_EQ(clickAt(s, CPoint(-1 + 50, 0)), 0.5f);
    // Without them the handle has no travel and a click changes nothing.
    s = slider("");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(clickAt(s, CPoint(25, 0)), 0.0f);

    // The "size" applied last gives the toolkit's travel: the view less the handle.
    s = slider(R"(size="30, 40" min-value="10" max-value="110")");
    ASSERT_NE(s, nullptr);
    // With no handle bitmap the horizontal travel is the full width of 30, so a point 15 pixels
    // past x 10 - 1 gives 0.5.
    EXPECT_FLOAT_EQ(clickAt(s, CPoint(10 - 1 + 15, 30)), 0.5f);
    // Vertical, minimum at the bottom: 40 - 10 pixels, measured from top + 5 - 1.
    s = slider(R"(size="30, 40" orientation="vertical" handle-bitmap="handle")");
    ASSERT_NE(s, nullptr);
    // The 10-pixel handle leaves 30 pixels of travel from y 24. Halfway down is 0.5; a quarter
    // down is 0.75, because the minimum is at the bottom.
    EXPECT_FLOAT_EQ(clickAt(s, CPoint(20, 20 + 4 + 15)), 0.5f);
    EXPECT_FLOAT_EQ(clickAt(s, CPoint(20, 20 + 4 + 7.5)), 0.75f);
    // A vertical slider without a handle bitmap has a handle of height 0.
    s = slider(R"(size="30, 40" orientation="vertical")");
    ASSERT_NE(s, nullptr);
    // With no handle the travel is all 40 pixels measured from y 19, so 20 pixels down is halfway.
    EXPECT_FLOAT_EQ(clickAt(s, CPoint(20, 20 - 1 + 20)), 0.5f);
}

// A filmstrip of images of 10 x 10, one colour each.
const CColor kBands[] = {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor, kCyanCColor};

// Draws five 10 by 10 bands from top to bottom in kBands order on a 10 by 50 surface, writes it as
// PNG and frees the cairo objects.
void writeBands(const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 50);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < 5; ++i)
    {
        const CColor& c = kBands[i];
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        cairo_rectangle(cr, 0, i * 10, 10, 10);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// Packs a colour as an opaque ARGB word for comparison with view pixels; red gives 0xFFFF0000.
// Alpha is always set, so the 0 that pixelAtLevel returns on failure never matches.
uint32_t argb(const CColor& c)
{
    return 0xFF000000u | (static_cast<uint32_t>(c.red) << 16) |
           (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

// Adds the meter bitmaps: the band filmstrip, vertical on and off images of 10 by 100, and
// horizontal ones of 100 by 10.
class Meters : public Controls
{
protected:
    void SetUp() override
    {
        Controls::SetUp();
        writeBands(folder.path + "/bands.png");
        folder.writePng("on.png", 10, 100, kGreenCColor);
        folder.writePng("dark.png", 10, 100, kRedCColor);
        folder.writePng("hon.png", 100, 10, kGreenCColor);
        folder.writePng("hdark.png", 100, 10, kRedCColor);
    }

    // Builds one meter at the window's origin, shows a level and reads a pixel of it.
    uint32_t pixelAtLevel(const std::string& attributes, float level, int x, int y)
    {
        // The text before "<bitmaps>" keeps the shared tags, colours, fonts and gradients, and the
        // bitmap section is replaced by the meter images.
        const std::string sections = kSections.substr(0, kSections.find("<bitmaps>")) +
                                     R"(<bitmaps><bitmap name="bands" path="bands.png"/>
            <bitmap name="on" path="on.png"/><bitmap name="dark" path="dark.png"/>
            <bitmap name="hon" path="hon.png"/><bitmap name="hdark" path="hdark.png"/></bitmaps>)";
        renewEditor();
        // With the meter at origin 0,0, pixel coordinates are view coordinates.
        if (!openViews(R"(<view class="CVuMeter" origin="0, 0" decrease-step-value="1" )" +
                           attributes + "/>",
                       sections))
            return 0;
        auto* meter = dynamic_cast<CVuMeterZQ*>(child({0}));
        if (!meter)
            return 0;
        // Value set, view invalidated and redrawn before reading, so the pixel shows the new
        // level.
        meter->setValue(level);
        meter->invalid();
        view->update();
        return view->pixel(x, y);
    }
};

// At level 0.5 on a 100-pixel bar, y 90 is in the lit half and y 10 in the dark half; an inverted
// meter swaps them. On horizontal rows, x 10 is lit and x 90 dark.
TEST_F(Meters, KindsFromTheCustomViewName)
{
    const std::string bar =
        R"(size="10, 100" bitmap="on" off-bitmap="dark" num-led="10" orientation="vertical" )";
    // A vertical bar lights from the bottom; an inverted one from the top.
    EXPECT_EQ(pixelAtLevel(bar, 0.5f, 5, 90), argb(kGreenCColor));
    EXPECT_EQ(pixelAtLevel(bar, 0.5f, 5, 10), argb(kRedCColor));
    EXPECT_EQ(pixelAtLevel(bar + R"(custom-view-name="MyInvertedMeterView")", 0.5f, 5, 10),
              argb(kGreenCColor));
    EXPECT_EQ(pixelAtLevel(bar + R"(custom-view-name="MyInvertedMeterView")", 0.5f, 5, 90),
              argb(kRedCColor));

    // Filmstrips of 5 images of 10: at 0.5 a plain analog meter shows image 2; an inverted one
    // counts down from its 0 dB image 3 and shows image 1.
    const std::string strip = R"(size="10, 10" bitmap="bands" num-led="5" )";
    // Five images at 0.5 give image 2, the blue band.
    EXPECT_EQ(pixelAtLevel(strip + R"(custom-view-name="AnalogMeterView_H10_Z3")", 0.5f, 5, 5),
              argb(kBands[2]));
    EXPECT_EQ(
        pixelAtLevel(strip + R"(custom-view-name="InvertedAnalogMeterView_H10_Z3")", 0.5f, 5, 5),
        argb(kBands[1]));
    // At level 0 the inverted meter shows its 0 dB image 3.
    EXPECT_EQ(
        pixelAtLevel(strip + R"(custom-view-name="InvertedAnalogMeterView_H10_Z3")", 0.0f, 5, 5),
        argb(kBands[2]));
    // Without "_H" the image height is 0: the first image whatever the level.
    EXPECT_EQ(pixelAtLevel(strip + R"(custom-view-name="AnalogMeterView")", 1.0f, 5, 5),
              argb(kBands[0]));
    // A horizontal bar (no "orientation") lights from the left.
    const std::string row = R"(size="100, 10" bitmap="hon" off-bitmap="hdark" num-led="10" )";
    EXPECT_EQ(pixelAtLevel(row, 0.5f, 10, 5), argb(kGreenCColor));
    EXPECT_EQ(pixelAtLevel(row, 0.5f, 90, 5), argb(kRedCColor));
}

// Meters take no listener and default to kHorizontal. isCVuMeterZQ is checked both ways: true for
// the built meter, false for a knob and for nullptr.
TEST_F(Controls, MeterAttributes)
{
    runCases<CVuMeterZQ>(
        *this, "CVuMeter",
        {
            {R"(control-tag="Gain" bitmap="strip" off-bitmap="off" num-led="27")",
             [&](CVuMeterZQ* m)
             {
                 return m->getTag() == 2 && !m->getListener() && m->getOnBitmap() &&
                        m->getOffBitmap() && m->getNbLed() == 27 && m->getStyle() == kHorizontal &&
                        carriesElement(m) && editor->isCVuMeterZQ(m) &&
                        listedAlone(editor->m_ppVuMeters, editor->m_nVuMeterCount, m);
             }},
            // No "num-led": LED count -1; no "control-tag": the toolkit meter's own tag.
            {R"(orientation="vertical")",
             [](CVuMeterZQ* m)
             {
                 // A plain toolkit meter gives the tag a meter has when no control-tag is given.
                 CVuMeter plain(CRect(), nullptr, nullptr, 1);
                 return m->getNbLed() == -1 && m->getStyle() == kVertical &&
                        m->getTag() == plain.getTag();
             }},
            {R"(control-tag="Nowhere")", [](CVuMeterZQ* m) { return m->getTag() == -1; }},
            {R"(min-value="-2" max-value="2" default-value="1" wheel-inc-value="0.5")",
             [](CVuMeterZQ* m)
             {
                 return m->getMin() == -2.0f && m->getMax() == 2.0f &&
                        m->getDefaultValue() == 1.0f && m->getWheelInc() == 0.5f;
             }},
            {R"(background-offset="2, 3" decrease-step-value="0.25" transparent="true")",
             [](CVuMeterZQ* m)
             {
                 return m->getBackOffset() == CPoint(2, 3) && m->getDecreaseStepValue() == 0.25f &&
                        m->getTransparency();
             }},
        });
    // Built directly rather than through the editor, only to give isCVuMeterZQ a control of
    // another kind.
    CKnobZQ knob(CRect(), nullptr, 0, 0, 0, nullptr, CPoint(), false);
    EXPECT_FALSE(editor->isCVuMeterZQ(&knob));
    EXPECT_FALSE(editor->isCVuMeterZQ(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Views the plug-in supplies in a control's place

class OwnKnob : public CAnimKnob
{
public:
    // Derives from CAnimKnob with tag 99, so it counts as a knob of its kind even though it is not
    // the editor's own knob class.
    explicit OwnKnob(const CRect& r)
        : CAnimKnob(r, nullptr, 99, 0, 0, nullptr)
    {
    }
};

// One plug-in view case: the class asked for, the factory the probe uses, which per-kind count to
// read, whether the view is expected in that list, and its expected rectangle.
struct OwnViewCase
{
    std::string cls;
    std::function<CView*(const CRect&)> make;
    std::function<int32(CTvxVSTEditor&)> kindCount;
    bool listedAsKind;
    CRect expectedSize; // "size" re-applied, or the plug-in's own rectangle
};

// Each case registers a maker under "Own" and builds a control with that custom-view name. A view
// of the control's kind goes into that kind's list; any other class is counted as a plain view.
TEST_F(Controls, PlugInViewTakesTheControlsPlace)
{
    auto knobs = [](CTvxVSTEditor& e) { return e.m_nKnobCount; };
    auto kicks = [](CTvxVSTEditor& e) { return e.m_nKickButtonCount; };
    auto sliders = [](CTvxVSTEditor& e) { return e.m_nSliderCount; };
    auto pads = [](CTvxVSTEditor& e) { return e.m_nXYPadCount; };
    auto meters = [](CTvxVSTEditor& e) { return e.m_nVuMeterCount; };
    // The rectangle from origin 10,20 and size 30,40, as handed to makers that build at the given
    // rectangle.
    const CRect asked(10, 20, 40, 60);
    const OwnViewCase cases[] = {
        {"CAnimKnob", [](const CRect& r) { return new OwnKnob(r); }, knobs, true, asked},
        // A view of another class is kept among the plain views, never driven as a knob.
        {"CAnimKnob", [](const CRect& r) { return new LiveView(r); }, knobs, false, asked},
        {"CKickButton", [](const CRect&) { return new LiveView(CRect(0, 0, 5, 5)); }, kicks, false,
         CRect(0, 0, 30, 40)},
        {"CSlider", [](const CRect&) { return new LiveView(CRect(0, 0, 5, 5)); }, sliders, false,
         CRect(0, 0, 30, 40)},
        {"CXYPad", [](const CRect& r) { return new CXYPad(r); }, pads, true, asked},
        {"CVuMeter", [](const CRect& r) { return new CVuMeter(r, nullptr, nullptr, 3); }, meters,
         true, asked},
    };
    for (const OwnViewCase& c : cases)
    {
        SCOPED_TRACE(c.cls + (c.listedAsKind ? " of its kind" : " of another class"));
        // Replacing the maker each time means every case builds through its own factory.
        probe.makers["Own"] = c.make;
        CView* v = build<CView>(c.cls, R"(custom-view-name="Own" control-tag="Gain" tooltip="t"
                                          transparent="true")");
        ASSERT_NE(v, nullptr);
        // Only of-its-kind views enter the kind's list; the plain-view count takes the others, so
        // the two counts always add up to one.
        EXPECT_EQ(c.kindCount(*editor), c.listedAsKind ? 1 : 0);
        EXPECT_EQ(editor->m_nPlainViewCount, c.listedAsKind ? 0 : 1);
        // Nothing of the element reaches the plug-in's view.
        EXPECT_FALSE(carriesElement(v));
        // transparent="true" and the tooltip in the description are not applied to the plug-in's
        // view.
        EXPECT_FALSE(v->getTransparency());
        EXPECT_EQ(tooltipOf(v), "<none>");
        EXPECT_EQ(v->getViewSize(), c.expectedSize);
    }
}

} // namespace
} // namespace editor_test
