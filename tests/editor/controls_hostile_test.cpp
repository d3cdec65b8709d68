// Control construction from numbers that are not finite, do not fit or make no sense: each
// control is built with its defaults kept where a number counts as absent, then drawn and ticked.
// And Orvanel's shipped window: its knobs, switch, kick buttons and meters as the framework's.

#include "editor_fixture.h"

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "Nembril.h"
#include "WaveFormView.h"
#include "SliderZQ.h"
#include "VuMeterZQ.h"
#include "XYPadZQ.h"

#include <climits>
#include <cmath>

namespace editor_test
{
namespace
{

// The shared sections define two control tags whose numbers lie outside the 32-bit int range, one
// in each direction, and two bitmaps. SetUp writes the files behind them: "strip" is 20 by 60 and
// "handle" is 20 by 10. Cases refer to these by name.
const std::string kSections = R"(
    <control-tags><control-tag name="Huge" tag="99999999999"/>
      <control-tag name="Low" tag="-99999999999"/></control-tags>
    <bitmaps><bitmap name="strip" path="strip.png"/><bitmap name="handle" path="handle.png"/>
    </bitmaps>)";

// Fixture for building a single control from attribute text. Each case then checks which values
// the built control kept, which fell back to a default and which were clamped.
class HostileNumbers : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, and only then are the two images written into its folder.
        // Without them, the "strip" and "handle" entries of kSections would find no file.
        EditorFixture::SetUp();
        // The strip's 60-pixel height is what the switch cases divide. Two sub-pixmaps give 60 / 2
        // = 30 per image; INT_MAX sub-pixmaps give 60 / INT_MAX.
        folder.writePng("strip.png", 20, 60, kGreenCColor);
        folder.writePng("handle.png", 20, 10, kWhiteCColor);
    }

public:
    // Builds one view, shows a middle value, draws the window and lets the timer run.
    template <class T>
    T* buildAndRun(const std::string& cls, const std::string& attributes)
    {
        // Each build starts from a renewed editor, so child({0}) below is this case's one view and
        // not one left over from an earlier case.
        renewEditor();
        // The class and a fixed origin and size come before the case's attributes. If openViews
        // fails, nullptr is returned, and runHostile's ASSERT_NE stops the remaining cases.
        if (!openViews("<view class=\"" + cls + R"(" origin="10, 20" size="30, 40" )" + attributes +
                           "/>",
                       kSections))
            return nullptr;
        // The dynamic_cast gives null when the built view is not a T, and runHostile counts that
        // as a failure.
        T* control = dynamic_cast<T*>(child({0}));
        if (control)
        {
            // A middle value plus invalid() makes the next draw depend on the value, so the
            // drawing code runs with the hostile numbers in place.
            control->setValueNormalized(0.5f);
            control->invalid();
        }
        // Three timer ticks and one window update run the timer and draw paths before the case's
        // check reads the control.
        tick(3);
        view->update();
        return control;
    }
};

// One case: the attribute text for a single view, and a predicate that reads the built control and
// says whether it became what was expected.
template <class T>
struct HostileCase
{
    std::string attributes;
    std::function<bool(T*)> check;
};

template <class T>
void runHostile(HostileNumbers& f, const std::string& cls, const std::vector<HostileCase<T>>& cases)
{
    for (const HostileCase<T>& c : cases)
    {
        // The trace tags any failure with the class and attributes, so a failing case in a long
        // list can be told apart.
        SCOPED_TRACE(cls + " " + c.attributes);
        // The template keyword is needed because f's member template is named through a dependent
        // call.
        T* control = f.template buildAndRun<T>(cls, c.attributes);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(c.check(control));
    }
}

// Value attributes that count as absent leave the toolkit's defaults.
template <class T>
bool valueDefaults(T* c)
{
    // Exact float comparisons hold here because a value read as absent leaves the stored default
    // untouched, with no arithmetic applied.
    return c->getMin() == 0.0f && c->getMax() == 1.0f && c->getDefaultValue() == 0.5f &&
           c->getWheelInc() == 0.1f;
}

// Four spellings that count as absent: NaN, negative infinity, 1e39 (beyond the float maximum of
// about 3.4e38) and a spelled-out "infinity".
const char* kAbsentValues =
    R"(min-value="nan" max-value="-inf" default-value="1e39" wheel-inc-value="infinity")";

TEST_F(HostileNumbers, Buttons)
{
    // For a tag, an out-of-range number is clamped rather than dropped. "Huge" (99999999999)
    // becomes INT_MAX and "Low" becomes INT_MIN.
    runHostile<COnOffButton>(
        *this, "COnOffButton",
        {
            {kAbsentValues, valueDefaults<COnOffButton>},
            {R"(control-tag="Huge")", [](COnOffButton* b) { return b->getTag() == INT_MAX; }},
            {R"(control-tag="Low" background-offset="nan, 99999999999")", [](COnOffButton* b)
             { return b->getTag() == INT_MIN && b->getBackOffset() == CPoint(0, INT_MAX); }},
        });
    // On a kick button a negative sub-pixmap count is kept as written. The check expects exactly
    // -7.
    runHostile<CKickButtonZQ>(*this, "CKickButton",
                              {
                                  {kAbsentValues, valueDefaults<CKickButtonZQ>},
                                  {R"(sub-pixmaps="-7" bitmap="strip")",
                                   [](CKickButtonZQ* b) { return b->getNumSubPixmaps() == -7; }},
                              });
}

TEST_F(HostileNumbers, Switches)
{
    // Both switch orientations run the same cases through their common base type.
    for (const char* cls : {"CVerticalSwitch", "CHorizontalSwitch"})
        runHostile<CSwitchBase>(
            *this, cls,
            {
                {std::string(kAbsentValues) + R"( bitmap="strip")",
                 [](CSwitchBase* s)
                 {
                     // These are the same absent values as for buttons, but a switch's default
                     // value stays 0 rather than 0.5.
                     return s->getMin() == 0.0f && s->getMax() == 1.0f &&
                            s->getDefaultValue() == 0.0f && s->getWheelInc() == 0.1f;
                 }},
                {R"(bitmap="strip" sub-pixmaps="-3" height-of-one-image="nan")", [](CSwitchBase* s)
                 { return s->getNumSubPixmaps() == 2 && s->getHeightOfOneImage() == 30.0; }},
                // A height beyond the float range is absent: the bitmap's height per image.
                {R"(bitmap="strip" sub-pixmaps="99999999999" height-of-one-image="1e300")",
                 [](CSwitchBase* s) {
                     // The count 99999999999 clamps to INT_MAX, and 1e300 counts as absent. The
                     // height per image is therefore 60 / INT_MAX.
                     return s->getNumSubPixmaps() == INT_MAX &&
                            s->getHeightOfOneImage() == 60.0 / INT_MAX;
                 }},
                {R"(sub-pixmaps="0" height-of-one-image="-inf")", [](CSwitchBase* s)
                 { return s->getNumSubPixmaps() == 2 && s->getHeightOfOneImage() == 1.0; }},
            });
}

TEST_F(HostileNumbers, SegmentButtonsAndDisplays)
{
    runHostile<CSegmentButton>(
        *this, "CSegmentButton",
        {
            // The items end the loop, not the huge maximum.
            {R"(segment-names="A,B,C" max-value="2147483647")",
             [](CSegmentButton* b) { return b->getSegments().size() == 3; }},
            {R"(segment-names="A,B,C" max-value="99999999999999999999")",
             [](CSegmentButton* b) { return b->getSegments().size() == 3; }},
            {R"(segment-names="A,B,C" max-value="nan" frame-width="inf" round-radius="nan")",
             [](CSegmentButton* b)
             {
                 // With max-value NaN only one segment is built from "A,B,C". Frame width and
                 // radius fall back to 1 and 5.
                 return b->getSegments().size() == 1 && b->getFrameWidth() == 1.0 &&
                        b->getRoundRadius() == 5.0;
             }},
            {R"(segment-names="A" frame-width="1e300" round-radius="-1e39")", [](CSegmentButton* b)
             { return b->getFrameWidth() == 1.0 && b->getRoundRadius() == 5.0; }},
        });
    runHostile<COptionMenu>(
        *this, "COptionMenu",
        {
            {R"(frame-width="-inf" round-rect-radius="nan" title="T")",
             [](COptionMenu* m) {
                 // An option menu's fallbacks are frame width 1 and radius 6. The title alone
                 // gives it one entry.
                 return m->getFrameWidth() == 1.0 && m->getRoundRectRadius() == 6.0 &&
                        m->getNbEntries() == 1;
             }},
            {R"(frame-width="1e300" round-rect-radius="1e39" title="T")", [](COptionMenu* m)
             { return m->getFrameWidth() == 1.0 && m->getRoundRectRadius() == 6.0; }},
        });
    // On an XY pad, NaN and infinite wheel and frame values, and radii past float range, leave the
    // defaults 0.1, 1 and 6.
    runHostile<CXYPadZQ>(
        *this, "CXYPad",
        {
            {R"(wheel-inc-value="nan" frame-width="inf")",
             [](CXYPadZQ* p) { return p->getWheelInc() == 0.1f && p->getFrameWidth() == 1.0; }},
            {R"(frame-width="1e300" round-rect-radius="-1e300")", [](CXYPadZQ* p)
             { return p->getFrameWidth() == 1.0 && p->getRoundRectRadius() == 6.0; }},
        });
}

TEST_F(HostileNumbers, Knobs)
{
    // A knob built directly from zero and null arguments supplies the reference values. Checks
    // compare against it instead of writing the knob's defaults as literals.
    const CKnobZQ plain(CRect(), nullptr, 0, 0, 0, nullptr, CPoint(), false);
    runHostile<CKnobZQ>(
        *this, "CAnimKnob",
        {
            {R"(angle-range="nan" angle-start="1e300" zoom-factor="inf" value-inset="-inf")",
             [&](CKnobZQ* k)
             {
                 // NaN, 1e300, inf and -inf each leave the constructor's value for range, start
                 // angle, zoom and inset.
                 return k->getRangeAngle() == plain.getRangeAngle() &&
                        k->getStartAngle() == plain.getStartAngle() &&
                        k->getZoomFactor() == plain.getZoomFactor() &&
                        k->getInsetValue() == plain.getInsetValue();
             }},
            {R"(zoom-factor="0")",
             [&](CKnobZQ* k) { return k->getZoomFactor() == plain.getZoomFactor(); }},
            {R"(zoom-factor="-2")",
             [&](CKnobZQ* k) { return k->getZoomFactor() == plain.getZoomFactor(); }},
            {R"(default-value="nan" wheel-inc-value="1e39" handle-line-width="nan" corona-inset="inf")",
             [&](CKnobZQ* k)
             {
                 return k->getDefaultValue() == 0.5f && k->getWheelInc() == 0.1f &&
                        k->getHandleLineWidth() == plain.getHandleLineWidth() &&
                        k->getCoronaInset() == plain.getCoronaInset();
             }},
            // Image heights the filmstrip cannot use draw the first image.
            {R"(bitmap="strip" sub-pixmaps="6" height-of-one-image="0.5")",
             [](CKnobZQ* k) { return k->getBackground() != nullptr; }},
            {R"(bitmap="strip" sub-pixmaps="6" height-of-one-image="1e30")",
             [](CKnobZQ* k) { return k->getBackground() != nullptr; }},
            {R"(bitmap="strip" sub-pixmaps="-6" height-of-one-image="inf")",
             [](CKnobZQ* k) { return k->getHeightOfOneImage() == 0.0; }},
        });
}

TEST_F(HostileNumbers, Sliders)
{
    // A slider's zoom factor falls back to 10. The first case checks only the zoom; the
    // out-of-range minimum and maximum must just not stop the build.
    runHostile<CSlider>(
        *this, "CSlider",
        {
            {R"(min-value="-99999999999" max-value="99999999999" zoom-factor="nan")",
             [](CSlider* s) { return s->getZoomFactor() == 10.0f; }},
            {R"(zoom-factor="0" default-value="inf" wheel-inc-value="nan")",
             [](CSlider* s)
             {
                 return s->getZoomFactor() == 10.0f && s->getDefaultValue() == 0.5f &&
                        s->getWheelInc() == 0.1f;
             }},
            // The handle's travel (height + 2) saturates instead of overflowing.
            {R"(orientation="vertical" handle-bitmap="handle" size="30, 2147483647")",
             [](CSlider* s) { return dynamic_cast<CVerticalSliderZQ*>(s) != nullptr; }},
            {R"(orientation="vertical" size="30, -2147483648")",
             [](CSlider* s) { return dynamic_cast<CVerticalSliderZQ*>(s) != nullptr; }},
        });
}

TEST_F(HostileNumbers, Meters)
{
    // Both the on and the off bitmap name the same strip, so both meter draw paths have an image.
    const std::string bitmaps = R"(bitmap="strip" off-bitmap="strip" )";
    runHostile<CVuMeterZQ>(
        *this, "CVuMeter",
        {
            {bitmaps + kAbsentValues + R"( decrease-step-value="nan")",
             [](CVuMeterZQ* m) { return valueDefaults(m) && m->getDecreaseStepValue() == 0.1f; }},
            {bitmaps + R"(num-led="0" orientation="vertical")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 0; }},
            {bitmaps + R"(num-led="-5")", [](CVuMeterZQ* m) { return m->getNbLed() == -5; }},
            {bitmaps + R"(num-led="99999999999" orientation="vertical")",
             [](CVuMeterZQ* m) { return m->getNbLed() == INT_MAX; }},
            {bitmaps + R"(num-led="80" custom-view-name="AnalogMeterView_Hnan_Zinf")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 80; }},
            {bitmaps + R"(num-led="80" custom-view-name="AnalogMeterView_H1e30_Z1e30")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 80; }},
            {bitmaps + R"(num-led="80" custom-view-name="InvertedAnalogMeterView_H1e300_Z-1e300")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 80; }},
            {bitmaps + R"(num-led="80" custom-view-name="InvertedAnalogMeterView_H0.5_Z52")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 80; }},
            {bitmaps + R"(num-led="nan" custom-view-name="InvertedAnalogMeterView_H10_Z3")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 0; }},
            {bitmaps + R"(custom-view-name="AnalogMeterView_H10_Z3")",
             [](CVuMeterZQ* m) { return m->getNbLed() == -1; }},
            {bitmaps + R"(num-led="1e40" custom-view-name="AnalogMeterView_Z_H")",
             [](CVuMeterZQ* m) { return m->getNbLed() == 1; }},
        });
}

// ---------------------------------------------------------------------------------------------
// Orvanel's window

class ShippedWindow : public EditorFixture
{
protected:
    // The fixture's editor opens with this CNembril instead of its default plug-in.
    CPlugIn& plugIn() override { return nembril; }
    CNembril nembril;
};

TEST_F(ShippedWindow, BuildsTheFrameworksControls)
{
    // The resource directory is set before initialize and open, so the shipped description's
    // bitmaps are looked up there.
    StandIn::setResourceDirectory(TVX_IMAGE_DIR);
    ASSERT_TRUE(nembril.initialize());
    ASSERT_TRUE(editor->open(view->nativeHandle(), &nembril, TVX_UIDESC_SOURCE, store->unit()));

    // Four knobs come with tags 0 to 3 in order. Each is a 61-image filmstrip of 72 pixels per
    // image, so the background is 61 × 72 = 4392 high.
    ASSERT_EQ(editor->m_nKnobCount, 4);
    const char* tooltips[] = {"Length of the upper arm", "Distance between the listeners",
                              "Level of the distorted signal", "Level of the clean signal"};
    for (int32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        auto* knob = dynamic_cast<CKnobZQ*>(editor->m_ppKnobs[i]);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->getTag(), i);
        EXPECT_EQ(knob->getNumSubPixmaps(), 61);
        EXPECT_EQ(knob->getHeightOfOneImage(), 72.0);
        ASSERT_NE(knob->getBackground(), nullptr);
        EXPECT_EQ(knob->getBackground()->getHeight(), 61.0 * 72.0);
        EXPECT_FALSE(knob->isSwitchKnob());
        // The tooltip is read into a zeroed 64-byte buffer, and size receives the length written.
        char text[64] = {};
        uint32_t size = 0;
        ASSERT_TRUE(knob->getAttribute(kCViewTooltipAttribute, sizeof(text), text, size));
        EXPECT_STREQ(text, tooltips[i]);
    }

    ASSERT_EQ(editor->m_nOnOffButtonCount, 1);
    EXPECT_EQ(editor->m_ppOnOffButtons[0]->getTag(), 4);
    EXPECT_NE(editor->m_ppOnOffButtons[0]->getBackground(), nullptr);

    // Slower, then Faster, each firing once on release.
    ASSERT_EQ(editor->m_nKickButtonCount, 2);
    // The kick buttons are listed Slower first, whose tag is one above Faster's.
    const int32 kickTags[] = {32769, 32768};
    for (int32 i = 0; i < 2; ++i)
    {
        auto* kick = dynamic_cast<CKickButtonZQ*>(editor->m_ppKickButtons[i]);
        ASSERT_NE(kick, nullptr);
        EXPECT_EQ(kick->getTag(), kickTags[i]);
        EXPECT_EQ(kick->getMouseMode(), CKickButtonZQ::kNotifyOnRelease);
        EXPECT_NE(kick->getBackground(), nullptr);
    }

    ASSERT_EQ(editor->m_nVuMeterCount, 2);
    for (int32 i = 0; i < 2; ++i)
    {
        auto* meter = dynamic_cast<CVuMeterZQ*>(editor->m_ppVuMeters[i]);
        ASSERT_NE(meter, nullptr);
        // The two meters take tags 5 and 6, right after the on/off button's 4. Each has 27
        // vertical LEDs and no listener.
        EXPECT_EQ(meter->getTag(), 5 + i);
        EXPECT_EQ(meter->getNbLed(), 27);
        EXPECT_EQ(meter->getStyle(), kVertical);
        EXPECT_NE(meter->getOnBitmap(), nullptr);
        EXPECT_NE(meter->getOffBitmap(), nullptr);
        EXPECT_EQ(meter->getListener(), nullptr);
    }

    // This sum being zero shows no other kind of control was built from the shipped description.
    EXPECT_EQ(editor->m_nSliderCount + editor->m_nVertSwitchCount + editor->m_nHorizSwitchCount +
                  editor->m_nSegmentButtonCount + editor->m_nOptionMenuCount +
                  editor->m_nXYPadCount,
              0);
    // The window must also survive ticking and an update once built.
    tick(3);
    view->update();
}

// The effect's swing view asked for on control elements: it takes their place but is never
// listed as a control, so no control path drives it.
TEST_F(ShippedWindow, SwingViewOnAControlElementIsAPlainView)
{
    // The plug-in is initialized once. Each class then gets a renewed editor and a single 60×60
    // element.
    ASSERT_TRUE(nembril.initialize());
    const char* classes[] = {"CAnimKnob", "CSlider", "CKickButton", "CVuMeter", "CXYPad"};
    for (const char* cls : classes)
    {
        SCOPED_TRACE(cls);
        renewEditor();
        ASSERT_TRUE(openViews(std::string("<view class=\"") + cls +
                              R"(" custom-view-name="ZQWaveView" origin="0, 0" size="60, 60"/>)"));
        ASSERT_NE(nembril.m_pSwingView, nullptr);
        // The plug-in's own swing view object is the tree's first child, not a control built by
        // the editor.
        EXPECT_EQ(child({0}), static_cast<CView*>(nembril.m_pSwingView));
        // It is counted only as a plain view, and the control counts below stay at zero for every
        // class tried.
        EXPECT_EQ(editor->m_nPlainViewCount, 1);
        EXPECT_EQ(editor->m_nKnobCount + editor->m_nSliderCount + editor->m_nKickButtonCount +
                      editor->m_nVuMeterCount + editor->m_nXYPadCount,
                  0);
        tick(2);
    }
}

} // namespace
} // namespace editor_test
