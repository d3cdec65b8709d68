// Controls: values, edit gestures, the standard controls' mouse behaviour and drawing.

#include "toolkit_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace toolkit_test
{
namespace
{

// Expected colours for at(x, y); kBlack is what tests expect where no view paints, as in the empty
// slider travel and behind the transparent label.
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kBlack{0, 0, 0};

// Logs each listener callback as a string so tests compare whole sequences; a value change carries
// the value printed with %g, so 0.75 gives "changed 0.75" and 1 gives "changed 1".
class Recorder : public IControlListener
{
public:
    void valueChanged(CControl* c) override { log.push_back("changed " + fmt(c->getValue())); }
    void controlBeginEdit(CControl*) override { log.push_back("begin"); }
    void controlEndEdit(CControl*) override { log.push_back("end"); }
    static std::string fmt(float v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    std::vector<std::string> log;
};

// Stands in for the host editor: the knob mode comes from mode, -1 unless a test sets it, and
// begin and end edits are logged with the control's tag, e.g. "editor begin 42". log is a pointer
// so a test can aim it at the listener's log and get one interleaved sequence.
struct Editor : VSTGUIEditorInterface
{
    Editor(std::vector<std::string>* l)
        : log(l)
    {
    }
    int32 getKnobMode() const override { return mode; }
    void beginEdit(int32 index) override
    {
        log->push_back("editor begin " + std::to_string(index));
    }
    void endEdit(int32 index) override { log->push_back("editor end " + std::to_string(index)); }
    std::vector<std::string>* log;
    int32 mode = -1;
};

// A concrete control whose draw only clears the dirty flag, so CControl's value and edit logic is
// tested without any painting.
class PlainControl : public CControl
{
public:
    using CControl::CControl;
    void draw(CDrawContext*) override { setDirty(false); }
};

// Adds a recording listener and an ImageFolder; PNGs written there are what CResourceDescription
// names resolve to.
class ControlsTest : public WindowFixture
{
protected:
    Recorder listener;
    ImageFolder resources;
};

TEST(ControlValueTest, DefaultsAndClamping)
{
    PlainControl c(CRect(0, 0, 10, 10));
    EXPECT_EQ(c.getValue(), 0.f);
    EXPECT_EQ(c.getMin(), 0.f);
    EXPECT_EQ(c.getMax(), 1.f);
    EXPECT_EQ(c.getDefaultValue(), 0.5f);
    EXPECT_EQ(c.getOldValue(), 1.f);
    EXPECT_FLOAT_EQ(c.getWheelInc(), 0.1f);
    EXPECT_EQ(c.getTag(), 0);
    EXPECT_FALSE(c.isEditing());

    // Raising the max to 10 lets 12 clamp to 10 and -3 to the min 0; normalized 0.25 maps to 0 +
    // 0.25 × (10 − 0) = 2.5.
    c.setMax(10.f);
    c.setValue(12.f);
    EXPECT_EQ(c.getValue(), 10.f);
    c.setValue(-3.f);
    EXPECT_EQ(c.getValue(), 0.f);
    c.setValueNormalized(0.25f);
    EXPECT_EQ(c.getValue(), 2.5f);
    EXPECT_EQ(c.getValueNormalized(), 0.25f);
    // Lowering the max below the current 2.5 pulls the value down to the new max, 2.
    c.setMax(2.f); // re-clamps
    EXPECT_EQ(c.getValue(), 2.f);
}

TEST(ControlValueTest, NonFiniteValuesAreRefusedAndEmptyRangeNormalizesToZero)
{
    PlainControl c(CRect(0, 0, 10, 10));
    c.setValue(0.5f);
    // NaN and both infinities are each ignored by setValue, setValueNormalized, setMin and setMax,
    // so the value stays 0.5 and the range stays 0 to 1.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad)
    {
        c.setValue(v);
        EXPECT_EQ(c.getValue(), 0.5f);
        c.setValueNormalized(v);
        EXPECT_EQ(c.getValue(), 0.5f);
        c.setMin(v);
        c.setMax(v);
        EXPECT_EQ(c.getMin(), 0.f);
        EXPECT_EQ(c.getMax(), 1.f);
    }
    // Min and max both 3 give an empty range: the value clamps to 3 and normalizing yields 0
    // rather than dividing by a zero span.
    c.setMin(3.f);
    c.setMax(3.f);
    EXPECT_EQ(c.getValue(), 3.f);
    EXPECT_EQ(c.getValueNormalized(), 0.f);
}

TEST(ControlValueTest, DirtyStateFollowsTheOldValue)
{
    PlainControl c(CRect(0, 0, 10, 10));
    // setDirty(false) takes the current value as the old value, so a later different value makes
    // the control dirty again.
    c.setValue(0.3f);
    c.setDirty(false);
    EXPECT_FALSE(c.isDirty());
    EXPECT_EQ(c.getOldValue(), 0.3f);
    c.setValue(0.4f);
    EXPECT_TRUE(c.isDirty());
    c.setDirty(false);
    // setDirty(true) moves the old value off the current one: -1 while the value is 0.4, and 0
    // once the value itself is -1.
    c.setDirty(true);
    EXPECT_EQ(c.getOldValue(), -1.f);
    c.setMin(-1.f);
    c.setValue(-1.f);
    c.setDirty(true);
    EXPECT_EQ(c.getOldValue(), 0.f);
}

TEST_F(ControlsTest, BeginAndEndEditReachListenerAndEditorInOrder)
{
    std::vector<std::string> editorLog;
    Editor editor(&editorLog);
    // The editor is passed to openFrame so the control's edits reach it as well as the listener.
    openFrame(20, 20, &editor);
    auto* c = new PlainControl(CRect(0, 0, 10, 10), &listener, 42);
    frame->addView(c);
    // Both logs in one sequence.
    listener.log.clear();
    // Pointing the editor's log at the listener's log merges both, so the order listener begin,
    // editor begin, editor end, listener end can be checked in one vector.
    editor.log = &listener.log;
    c->beginEdit();
    // Nested beginEdit calls are counted: only the first reaches listener and editor, only the
    // matching last endEdit sends end, and an extra endEdit at zero changes nothing.
    c->beginEdit(); // nested: counted, not repeated
    EXPECT_TRUE(c->isEditing());
    c->endEdit();
    EXPECT_TRUE(c->isEditing());
    c->endEdit();
    c->endEdit(); // one too many: ignored
    EXPECT_FALSE(c->isEditing());
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"begin", "editor begin 42", "editor end 42", "end"}));
}

TEST_F(ControlsTest, CheckDefaultValueNeedsTheLeftButtonAndTheDefaultModifier)
{
    openFrame(20, 20);
    auto* c = new PlainControl(CRect(0, 0, 10, 10), &listener, 1);
    frame->addView(c);
    c->setDefaultValue(0.75f);
    // Only the left button together with kControl resets to the default; the left button alone,
    // with Shift, or the right button with Control return false and send nothing.
    EXPECT_FALSE(c->checkDefaultValue(kLButton));
    EXPECT_FALSE(c->checkDefaultValue(kLButton | kShift));
    EXPECT_FALSE(c->checkDefaultValue(kRButton | kControl));
    EXPECT_TRUE(c->checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(c->getValue(), 0.75f);
    // The reset is wrapped in begin and end, like a gesture by the user.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "changed 0.75", "end"}));
    listener.log.clear();
    // When the value already equals the default the call still returns true but sends no messages.
    EXPECT_TRUE(c->checkDefaultValue(kLButton | kControl)); // already there: nothing sent
    EXPECT_TRUE(listener.log.empty());
}

TEST(ControlTagTest, TagChangesAreAnnouncedAround)
{
    // Both callbacks record the tag, so 3 then 9 shows the will-change call comes before the new
    // tag is set and the did-change call after.
    struct TagLog : IControlListener
    {
        void valueChanged(CControl*) override {}
        void controlTagWillChange(CControl* c) override { seen.push_back(c->getTag()); }
        void controlTagDidChange(CControl* c) override { seen.push_back(c->getTag()); }
        std::vector<int32> seen;
    } l;
    PlainControl c(CRect(0, 0, 1, 1), &l, 3);
    c.setTag(9);
    EXPECT_EQ(l.seen, (std::vector<int32>{3, 9}));
}

TEST(ButtonStateTest, ButtonsAndModifiers)
{
    // One mask carries buttons, modifiers and the double-click flag; each getter reads its own
    // part.
    CButtonState b(kLButton | kShift | kDoubleClick);
    EXPECT_TRUE(b.isLeftButton());
    EXPECT_FALSE(b.isRightButton());
    EXPECT_TRUE(b.isDoubleClick());
    EXPECT_EQ(b.getModifierState(), kShift);
    EXPECT_EQ(b.getButtonState(), kLButton);
    // Left and right pressed together do not count as a left-button press.
    EXPECT_FALSE(CButtonState(kLButton | kRButton).isLeftButton());
    b |= kApple;
    EXPECT_EQ(b.getModifierState(), kShift | kApple);
    EXPECT_EQ(CControl::kZoomModifier, 16);
    EXPECT_EQ(CControl::kDefaultValueModifier, 32);
}

// ---- knobs ------------------------------------------------------------------------------

TEST_F(ControlsTest, FilmstripKnobShowsTheFrameItsValueSelects)
{
    // One image holding three 10-pixel frames, red, green and blue in that order.
    resources.writeFilmstrip("strip.png", 10, 10, {kRedCColor, kGreenCColor, kBlueCColor});
    openFrame(30, 20);
    auto* strip = new CBitmap(CResourceDescription("strip.png"));
    auto* knob = new CAnimKnob(CRect(5, 5, 15, 15), &listener, 1, 3, 10, strip);
    // This knob is given 0 sub-pixmaps, so its count is worked out from the bitmap height: 30 / 10
    // = 3.
    auto* inverse = new CAnimKnob(CRect(15, 5, 25, 15), &listener, 2, 0, 10, strip);
    strip->forget();
    EXPECT_EQ(knob->getNumSubPixmaps(), 3);
    EXPECT_EQ(inverse->getNumSubPixmaps(), 3); // from the bitmap height
    EXPECT_FLOAT_EQ(knob->getZoomFactor(), 1.5f);
    inverse->setInverseBitmap(true);
    frame->addView(knob);
    frame->addView(inverse);
    struct Case
    {
        float value;
        Rgb shown, inverseShown;
    } cases[] = {
        {0.f, kRed, kBlue}, {0.5f, kGreen, kGreen}, {0.74f, kGreen, kRed}, {1.f, kBlue, kRed}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        knob->setValue(c.value);
        inverse->setValue(c.value);
        // invalid() is needed after each setValue so the next pixel read shows the newly selected
        // frame.
        knob->invalid();
        inverse->invalid();
        EXPECT_EQ(at(10, 10), c.shown);
        EXPECT_EQ(at(20, 10), c.inverseShown);
    }
}

TEST(KnobTest, ValueFromPointFollowsTheAngle)
{
    // 100 x 100 knob, no inset: start 135 degrees, range 270 (screen angles, y down).
    CKnob knob(CRect(0, 0, 100, 100), nullptr, 0, nullptr, nullptr);
    // With no inset the whole 100 by 100 rect is the knob, centred at 50,50, and every case point
    // lies on its edge.
    knob.setInsetValue(0);
    struct Case
    {
        CPoint p;
        float value;
    } cases[] = {
        {CPoint(50, 0), 0.5f},      // top
        {CPoint(0, 50), 1.f / 6.f}, // left: 45 of 270 degrees past the start
        {CPoint(100, 50), 5.f / 6.f},
        {CPoint(50, 100), 1.f}, // straight down lies in the gap: beyond the end
        {CPoint(60, 100), 1.f},
        {CPoint(40, 100), 0.f},
    };
    // Screen angles run clockwise from the 135-degree start: left (180) is 45 past it, 45 / 270 =
    // 1/6, the top 135 past, 0.5. The gap runs from 45 to 135 degrees; points in it go to the
    // nearer end, and straight down, exactly between, goes to 1.
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_NEAR(knob.valueFromPoint(c.p), c.value, 1e-5);
    }
    CPoint p;
    knob.setValue(0.5f);
    // valueToPoint maps back: 0.5 lands at the top of the circle, (50, 0).
    knob.valueToPoint(p);
    EXPECT_NEAR(p.x, 50, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(ControlsTest, LinearKnobDragCovers200PixelsAndZooms)
{
    std::vector<std::string> editorLog;
    Editor editor(&editorLog);
    // kLinearMode from the editor makes the knob follow straight pointer distance instead of the
    // angle.
    editor.mode = kLinearMode;
    openFrame(100, 100, &editor);
    auto* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 3, nullptr, nullptr);
    frame->addView(knob);
    EXPECT_EQ(down(20, 20), kMouseEventHandled);
    // The full range spans 200 pixels: 50 up gives 50 / 200 = 0.25, and 50 more to the right adds
    // another 0.25.
    moved(20, 20 - 50); // up by 50 of 200 pixels
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-6);
    moved(20 + 50, 20 - 50); // right counts as up
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    up(70, -30);
    EXPECT_EQ(listener.log.front(), "begin");
    EXPECT_EQ(listener.log.back(), "end");

    knob->setValue(0.f);
    // Shift zooms: the range then needs 1.5 times the distance, so 150 up gives 150 / (200 × 1.5)
    // = 0.5.
    down(20, 20, kLButton | kShift); // zoom: 1.5 times the distance
    moved(20, 20 - 150, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    up(20, -130, kLButton | kShift);

    // A zero or NaN zoom factor is refused and the earlier 1.5 stays.
    knob->setZoomFactor(0.f); // refused
    knob->setZoomFactor(std::nanf(""));
    EXPECT_FLOAT_EQ(knob->getZoomFactor(), 1.5f);
}

TEST_F(ControlsTest, AnimKnobCopyKeepsItsBitmap)
{
    resources.writeFilmstrip("strip.png", 10, 10, {kRedCColor, kGreenCColor});
    auto* strip = new CBitmap(CResourceDescription("strip.png"));
    auto* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 2, 10, strip);
    strip->forget();
    // newCopy shares the background bitmap: the copy points at the same one and holds its own
    // reference, two in all.
    auto* copy = dynamic_cast<CAnimKnob*>(knob->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getBackground(), knob->getBackground());
    EXPECT_EQ(knob->getBackground()->getNbReference(), 2);
    EXPECT_EQ(copy->getNumSubPixmaps(), 2);
    copy->forget();
    knob->forget();
}

// ---- sliders ----------------------------------------------------------------------------

TEST_F(ControlsTest, SliderTravelFollowsTheViewSizeAndDragsTheValue)
{
    resources.writePng("handle.png", 10, 6, [](int, int) { return kGreenCColor; });
    openFrame(100, 200);
    auto* handle = new CBitmap(CResourceDescription("handle.png"));
    auto* slider = new CVerticalSlider(CRect(10, 20, 20, 120), &listener, 5, 26, 114, handle,
                                       nullptr, CPoint(0, 0), kBottom);
    handle->forget();
    frame->addView(slider);
    // kBottom puts the minimum at the bottom; the vertical slider adds kVertical to the style
    // itself.
    EXPECT_EQ(slider->getStyle(), kBottom | kVertical);
    EXPECT_EQ(slider->getMode(), CSlider::kFreeClickMode);
    EXPECT_FLOAT_EQ(slider->getZoomFactor(), 10.f);
    slider->setViewSize(CRect(10, 20, 20, 120)); // as the builder does: travel = 100 - 6
    // Free click: the handle's centre goes to the pointer; the minimum is at the bottom.
    EXPECT_EQ(down(15, 20 + 2), kMouseEventHandled); // delta = 20 + 3 - 1 = 22
    // Clicking 22 below the top puts the handle's centre at the top of the travel, value 1 with
    // the minimum at the bottom; 47 more, half the 94-pixel travel, gives 0.5, and 94 gives 0.
    EXPECT_NEAR(slider->getValue(), 1.f, 1e-6);
    moved(15, 22 + 47);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6);
    moved(15, 22 + 94);
    EXPECT_NEAR(slider->getValue(), 0.f, 1e-6);
    up(15, 200);
    EXPECT_EQ(listener.log.front(), "begin");
    EXPECT_EQ(listener.log.back(), "end");
    // Drawn: value 0 puts the handle at the bottom of the travel.
    slider->invalid();
    // At value 0 the 6-high handle sits at the bottom of the travel, so a point 3 into it is green
    // while the top of the travel stays black.
    EXPECT_EQ(at(15, 20 + 94 + 3), kGreen);
    EXPECT_EQ(at(15, 20 + 3), kBlack);
}

TEST_F(ControlsTest, SliderWithoutHandleOrTravelNeverCrashesNorChangesOnDrag)
{
    openFrame(100, 100);
    auto* noHandle =
        new CVerticalSlider(CRect(0, 0, 10, 50), &listener, 1, 0, 50, nullptr, nullptr);
    auto* noTravel = new CHorizontalSlider(CRect(20, 0, 60, 10), &listener, 2, 0, 0, nullptr,
                                           nullptr, CPoint(0, 0), kLeft);
    frame->addView(noHandle);
    frame->addView(noTravel);
    noTravel->setValue(0.3f);
    EXPECT_EQ(down(30, 5), kMouseEventHandled);
    moved(50, 5);
    up(50, 5);
    EXPECT_EQ(noTravel->getValue(), 0.3f); // handle range 0: the drag changes nothing
    // A slider with no handle bitmap, clicked after setViewSize, must still hold a finite value.
    noHandle->setViewSize(CRect(0, 0, 10, 50));
    down(5, 25);
    EXPECT_TRUE(std::isfinite(noHandle->getValue()));
    up(5, 25);
    // Drawing both sliders after the drags must go through.
    view->update();
}

TEST_F(ControlsTest, SliderCopyKeepsItsHandle)
{
    resources.writePng("handle.png", 4, 4, [](int, int) { return kGreenCColor; });
    auto* handle = new CBitmap(CResourceDescription("handle.png"));
    auto* slider = new CHorizontalSlider(CRect(0, 0, 50, 4), nullptr, 1, 0, 46, handle, nullptr);
    handle->forget();
    // Like the knob, the copied slider shares the handle bitmap and holds a second reference.
    auto* copy = dynamic_cast<CHorizontalSlider*>(slider->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getHandle(), slider->getHandle());
    EXPECT_EQ(slider->getHandle()->getNbReference(), 2);
    copy->forget();
    slider->forget();
}

// ---- buttons and switches ---------------------------------------------------------------

TEST_F(ControlsTest, KickButtonIsAtMaxWhilePressedOverIt)
{
    // Two frames: red while released, green while pressed.
    resources.writeFilmstrip("kick.png", 10, 10, {kRedCColor, kGreenCColor});
    openFrame(40, 40);
    auto* bitmap = new CBitmap(CResourceDescription("kick.png"));
    auto* kick = new CKickButton(CRect(0, 0, 10, 10), &listener, 4, bitmap);
    bitmap->forget();
    frame->addView(kick);
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(down(5, 5), kMouseEventHandled);
    EXPECT_EQ(kick->getValue(), 1.f);
    EXPECT_EQ(at(5, 5), kGreen);
    // The value follows whether the pointer is over the button, 1 inside with its edges included
    // and 0 outside.
    moved(10, 10); // edges count as inside
    EXPECT_EQ(kick->getValue(), 1.f);
    moved(30, 30);
    EXPECT_EQ(kick->getValue(), 0.f);
    moved(5, 5);
    up(5, 5);
    EXPECT_EQ(kick->getValue(), 0.f);
    // Over the whole gesture the listener sees one rise and one fall between begin and end.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "changed 1", "changed 0", "end"}));
    // After release the unpressed red frame is drawn again.
    EXPECT_EQ(at(5, 5), kRed);
}

TEST_F(ControlsTest, OnOffButtonTogglesOnReleaseInside)
{
    resources.writeFilmstrip("onoff.png", 10, 10, {kRedCColor, kGreenCColor});
    openFrame(40, 40);
    auto* bitmap = new CBitmap(CResourceDescription("onoff.png"));
    auto* button = new COnOffButton(CRect(0, 0, 10, 10), &listener, 2, bitmap);
    bitmap->forget();
    frame->addView(button);
    EXPECT_EQ(button->getTag(), 2);
    // A press and release inside toggles 0 to 1; a press released outside logs only begin and end.
    down(5, 5);
    up(5, 5);
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(at(5, 5), kGreen);
    down(5, 5);
    up(30, 30); // released outside: no change
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"begin", "changed 1", "end", "begin", "end"}));
}

TEST_F(ControlsTest, SwitchesPickThePositionUnderThePointerEvenWithoutBitmap)
{
    openFrame(100, 100);
    // Four positions, each 10 high in a 40-high view, with max raised to 3 so positions map to
    // 0..3; the horizontal switch keeps max 1, so its four positions step by 1/3, and x 49 lands
    // in position 2, 2/3.
    auto* vertical = new CVerticalSwitch(CRect(0, 0, 10, 40), &listener, 1, 4, 40, 1, nullptr);
    auto* horizontal = new CHorizontalSwitch(CRect(20, 0, 60, 10), &listener, 2, 4, 10, 1, nullptr);
    // One switch has a single position and one has none; a click sets each to 0.
    auto* single = new CVerticalSwitch(CRect(70, 0, 80, 10), &listener, 3, 1, 0, 1, nullptr);
    auto* none = new CHorizontalSwitch(CRect(80, 0, 90, 10), &listener, 4, 0, 0, 1, nullptr);
    vertical->setMax(3.f);
    for (CView* v : std::vector<CView*>{vertical, horizontal, single, none})
        frame->addView(v);
    EXPECT_EQ(vertical->getDefaultValue(), 0.f);
    struct Case
    {
        CControl* control;
        CPoint where;
        float value;
    } cases[] = {
        {vertical, CPoint(5, 1), 0.f},
        {vertical, CPoint(5, 15), 1.f},
        {vertical, CPoint(5, 39), 3.f},
        {horizontal, CPoint(21, 5), 0.f},
        {horizontal, CPoint(49, 5), 2.f / 3.f},
        {single, CPoint(75, 5), 0.f},
        {none, CPoint(85, 5), 0.f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.where.x << "," << c.where.y);
        // Each case starts at 0.5 so a result of 0 shows the click set it, and no edit may be left
        // open after the release.
        c.control->setValue(0.5f);
        down(c.where.x, c.where.y);
        up(c.where.x, c.where.y);
        EXPECT_NEAR(c.control->getValue(), c.value, 1e-6);
        EXPECT_FALSE(c.control->isEditing());
    }
    // Dragged past the end it stays at the last position.
    down(5, 1);
    moved(5, 400);
    EXPECT_EQ(vertical->getValue(), 3.f);
    up(5, 400);
    view->update(); // drawing without bitmaps is harmless
}

TEST_F(ControlsTest, SwitchDrawsTheImageOfItsPosition)
{
    resources.writeFilmstrip("switch.png", 10, 10, {kRedCColor, kGreenCColor, kBlueCColor});
    openFrame(20, 20);
    auto* bitmap = new CBitmap(CResourceDescription("switch.png"));
    // Three 10-pixel frames; value 0.5 of max 1 selects the middle one and 1 the last.
    auto* sw = new CHorizontalSwitch(CRect(0, 0, 10, 10), &listener, 1, 3, 10, 1, bitmap);
    bitmap->forget();
    frame->addView(sw);
    sw->setValue(0.5f);
    EXPECT_EQ(at(5, 5), kGreen);
    sw->setValue(1.f);
    sw->invalid();
    EXPECT_EQ(at(5, 5), kBlue);
}

// ---- text, menus, segments ----------------------------------------------------------------

TEST_F(ControlsTest, ParamDisplayDefaultsAndBackground)
{
    openFrame(40, 20);
    auto* label = new CTextLabel(CRect(0, 0, 20, 20), "x");
    EXPECT_EQ(label->getTag(), -1);
    EXPECT_EQ(label->getListener(), nullptr);
    EXPECT_EQ(label->getFont(), kNormalFont);
    EXPECT_EQ(label->getFontColor(), kWhiteCColor);
    EXPECT_EQ(label->getBackColor(), kBlackCColor);
    EXPECT_EQ(label->getHoriAlign(), kCenterText);
    EXPECT_EQ(label->getPrecision(), 2);
    EXPECT_EQ(label->getRoundRectRadius(), 6);
    // Blue back and red frame on a label with empty text: the outer column shows the frame, the
    // inside the background.
    label->setBackColor(kBlueCColor);
    label->setFrameColor(kRedCColor);
    label->setText("");
    frame->addView(label);
    auto* seeThrough = new CTextLabel(CRect(20, 0, 40, 20), "");
    // A transparent label paints no background, so black shows through despite its blue back
    // colour.
    seeThrough->setTransparency(true);
    seeThrough->setBackColor(kBlueCColor);
    frame->addView(seeThrough);
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(0, 10), kRed); // the frame
    EXPECT_EQ(at(30, 10), kBlack);
}

TEST_F(ControlsTest, TextEditTakesFocusAndCommitsTypedText)
{
    openFrame(60, 20);
    auto* edit = new CTextEdit(CRect(0, 0, 60, 20), &listener, 8, "abc");
    frame->addView(edit);
    // A click gives the edit focus and asks for no further mouse events.
    EXPECT_EQ(down(5, 5), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_TRUE(edit->hasFocus());
    // Committing the same text sends nothing; new text is kept and the change is wrapped in begin
    // and end, logging value 0 rather than anything read from the text.
    StandIn::commitText(edit, "abc"); // unchanged: nothing sent
    EXPECT_TRUE(listener.log.empty());
    StandIn::commitText(edit, "0.5");
    EXPECT_EQ(edit->getText(), "0.5");
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "changed 0", "end"}));
    // setValue rewrites the text from the value at the set precision: 0.25 with 3 digits gives
    // "0.250".
    edit->setPrecision(3);
    edit->setValue(0.25f);
    EXPECT_EQ(edit->getText(), "0.250");
    edit->setText("kept"); // text after value survives
    EXPECT_EQ(edit->getText(), "kept");
    // A click outside the edit is not handled and takes its focus away.
    EXPECT_EQ(down(100, 100), kMouseEventNotHandled); // elsewhere: focus let go
    EXPECT_FALSE(edit->hasFocus());
}

TEST_F(ControlsTest, OptionMenuValueIsTheEntryIndex)
{
    openFrame(60, 20);
    auto* menu = new COptionMenu(CRect(0, 0, 60, 20), &listener, 6, nullptr, nullptr, 0);
    frame->addView(menu);
    EXPECT_EQ(menu->getNbEntries(), 0);
    menu->addEntry("one");
    menu->addEntry("three");
    // An index inserts there, so "two" goes between "one" and "three"; an index past the end, 99,
    // appends. Five entries result, the "-" separator at 3, and the max tracks entries less one,
    // 4, which setMax cannot change.
    menu->addEntry("two", 1);
    menu->addEntry("-");
    menu->addEntry("four", 99);
    ASSERT_EQ(menu->getNbEntries(), 5);
    EXPECT_STREQ(menu->getEntry(1)->getTitle(), "two");
    EXPECT_TRUE(menu->getEntry(3)->isSeparator());
    EXPECT_EQ(menu->getMax(), 4.f);
    menu->setMax(0.f); // no effect
    EXPECT_EQ(menu->getMax(), 4.f);

    // Values round to the nearest entry index, 1.6 to 2; 7, past the last index 4, is ignored.
    menu->setValue(1.6f); // rounds
    EXPECT_EQ(menu->getValue(), 2.f);
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    menu->setValue(7.f); // out of range: ignored
    EXPECT_EQ(menu->getValue(), 2.f);
    EXPECT_FALSE(menu->setCurrent(3)); // separator
    EXPECT_TRUE(menu->setCurrent(4));
    EXPECT_EQ(menu->getCurrentIndex(true), 4);
    EXPECT_EQ(menu->getCurrentIndex(), 3); // without the separator
    EXPECT_EQ(menu->getValue(), 2.f);      // setCurrent leaves the value

    // The responder stands in for the user's pick: returning 1 sets value and last result to 1;
    // returning -1 leaves the value, logs only begin and end and sets the last result to -1. It is
    // cleared to null afterwards so later tests meet no responder.
    StandIn::setOptionMenuResponder([](COptionMenu*) { return 1; });
    EXPECT_EQ(down(5, 5), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(menu->getValue(), 1.f);
    EXPECT_EQ(menu->getLastResult(), 1);
    StandIn::setOptionMenuResponder([](COptionMenu*) { return -1; });
    down(5, 5);
    StandIn::setOptionMenuResponder(nullptr);
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"begin", "changed 1", "end", "begin", "end"}));
    EXPECT_EQ(menu->getLastResult(), -1);
    menu->removeAllEntry();
    EXPECT_EQ(menu->getNbEntries(), 0);
    EXPECT_EQ(menu->getCurrent(), nullptr);
    view->update();
}

TEST_F(ControlsTest, SegmentButtonSelectsTheClickedSegment)
{
    openFrame(90, 20);
    auto* segments = new CSegmentButton(CRect(0, 0, 90, 20), &listener, 9);
    for (const char* name : {"a", "b", "c"})
        segments->addSegment({name});
    // Max 2 makes each segment's index its value.
    segments->setMax(2.f);
    // One gradient serves both normal and highlighted drawing and is released here once both are
    // set.
    auto* gradient = CGradient::create(0.0, 1.0, kWhiteCColor, kGreyCColor);
    segments->setGradient(gradient);
    segments->setGradientHighlighted(gradient);
    gradient->forget();
    frame->addView(segments);
    // The width is shared equally, 90 / 3 = 30, so the second segment spans 30 to 60.
    EXPECT_EQ(segments->getSegments()[1].rect, CRect(30, 0, 60, 20));
    EXPECT_EQ(down(45, 10), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(segments->getSelectedSegment(), 1u);
    EXPECT_EQ(segments->getValue(), 1.f);
    down(45, 10); // same segment: nothing sent
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "changed 1", "end"}));
    segments->setSelectedSegment(2);
    EXPECT_EQ(segments->getValue(), 2.f);
    segments->setSelectedSegment(5); // ignored
    EXPECT_EQ(segments->getSelectedSegment(), 2u);
    view->update();

    // A button with no segments reports kPushBack as its selection.
    CSegmentButton empty(CRect(0, 0, 10, 10));
    EXPECT_EQ(empty.getSelectedSegment(), CSegmentButton::kPushBack);
}

// ---- meter and pad -----------------------------------------------------------------------

TEST_F(ControlsTest, VuMeterFallsByAtMostOneStepPerDraw)
{
    resources.writePng("on.png", 10, 10, [](int, int) { return kRedCColor; });
    resources.writePng("off.png", 10, 10, [](int, int) { return kBlueCColor; });
    openFrame(20, 20);
    auto* on = new CBitmap(CResourceDescription("on.png"));
    auto* off = new CBitmap(CResourceDescription("off.png"));
    // Ten LEDs stacked vertically, red when lit and blue when off, each 1 pixel high in the
    // 10-high view.
    auto* meter = new CVuMeter(CRect(0, 0, 10, 10), on, off, 10, kVertical);
    on->forget();
    off->forget();
    EXPECT_EQ(meter->getTag(), 0);
    EXPECT_FLOAT_EQ(meter->getDecreaseStepValue(), 0.1f);
    frame->addView(meter);
    meter->setValue(1.f);
    meter->invalid();
    EXPECT_EQ(at(5, 0), kRed); // full
    meter->setValue(0.f);
    // Each forced redraw lowers the shown level, read back as the old value, by at most the 0.1
    // step.
    for (int draw = 1; draw <= 3; ++draw)
    {
        meter->invalid();
        view->update();
    }
    // 1 - 3 x 0.1 = 0.7: seven LEDs lit from the bottom.
    EXPECT_NEAR(meter->getOldValue(), 0.7f, 1e-5);
    // Lit LEDs count from the bottom: with 7 of 10 lit, rows 0 to 2 show the off image and row 3
    // down the on image.
    EXPECT_EQ(rgbOf(view->pixel(5, 2)), kBlue);
    EXPECT_EQ(rgbOf(view->pixel(5, 3)), kRed);
    // No redraw without invalidation.
    view->update();
    EXPECT_NEAR(meter->getOldValue(), 0.7f, 1e-5);

    // Without LEDs the level is not quantised: 0.45 lights 4.5 of 10 pixels, floored to 4.
    auto* on2 = new CBitmap(CResourceDescription("on.png"));
    auto* noLeds = new CVuMeter(CRect(10, 0, 20, 10), on2, nullptr, 0, kHorizontal);
    on2->forget();
    frame->addView(noLeds);
    noLeds->setValue(0.45f);
    // The shown level is the old value, so it is set to 0.45 as well to draw that level at once.
    noLeds->setOldValue(0.45f);
    noLeds->invalid();
    // Four pixels lit: x 10 to 13 red, x 14 black.
    EXPECT_EQ(at(13, 5), kRed);
    EXPECT_EQ(at(14, 5), kBlack);

    // Without any bitmap the meter draws nothing, and the update must not fail.
    auto* bare = new CVuMeter(CRect(0, 10, 10, 20), nullptr, nullptr, 10);
    frame->addView(bare);
    bare->setValue(0.5f);
    bare->invalid();
    view->update(); // no bitmap: nothing to draw, nothing breaks
}

TEST(XYPadTest, PackedValueRoundTrips)
{
    struct Case
    {
        float x, y;
    } cases[] = {{0.f, 0.f}, {1.f, 1.f}, {0.25f, 0.75f}, {0.123f, 0.987f}, {0.5f, 0.001f}};
    for (const auto& c : cases)
    {
        float x = -1, y = -1;
        // calculateValue packs x and y into one float and calculateXY unpacks it; y loses a little
        // more precision, hence 1.5e-3 against 1e-3.
        CXYPad::calculateXY(CXYPad::calculateValue(c.x, c.y), x, y);
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1.5e-3);
    }
}

TEST_F(ControlsTest, XYPadDragSetsBothAxesAndStaysFinite)
{
    openFrame(120, 120);
    auto* pad = new CXYPad(CRect(10, 10, 116, 116)); // 106 wide, radius 6: 100 of travel
    pad->setListener(&listener);
    frame->addView(pad);
    // The pad's max stays 2; setMax through CControl does not change it.
    EXPECT_EQ(pad->getMax(), 2.f);
    static_cast<CControl*>(pad)->setMax(1.f); // no effect
    EXPECT_EQ(pad->getMax(), 2.f);
    // The travel starts at 13 on each axis, so 25 and 75 pixels in give 0.25 and 0.75.
    EXPECT_EQ(down(13 + 25, 13 + 75), kMouseEventHandled);
    float x, y;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.25f, 1e-3);
    EXPECT_NEAR(y, 0.75f, 1e-3);
    // Dragging far outside clamps x to 1 and y to 0.
    moved(500, -500);
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 1.f, 1e-3);
    EXPECT_NEAR(y, 0.f, 1e-3);
    up(500, -500);
    EXPECT_FALSE(pad->isEditing());

    auto* tiny = new CXYPad(CRect(0, 0, 4, 4)); // smaller than its puck
    tiny->setListener(&listener);
    frame->addView(tiny);
    down(1, 1);
    // A pad smaller than its puck must still yield a finite value after a click.
    EXPECT_TRUE(std::isfinite(tiny->getValue()));
    up(1, 1);
    view->update();
}

TEST_F(ControlsTest, XYPadStopsTrackingOnExitWhenAsked)
{
    openFrame(50, 50);
    auto* pad = new CXYPad(CRect(0, 0, 30, 30));
    pad->setListener(&listener);
    frame->addView(pad);
    // With stop tracking on exit, leaving the pad ends the gesture: the move is not handled,
    // editing stops and end is logged.
    pad->setStopTrackingOnMouseExit(true);
    down(10, 10);
    EXPECT_EQ(moved(40, 40), kMouseEventNotHandled); // the pad answered 4: chain ends
    EXPECT_FALSE(pad->isEditing());
    EXPECT_EQ(listener.log.back(), "end");
}

// Widths and coordinates beyond any integer (a description's "frame-width", a knob's image
// height, a slider's size) reach no undefined float-to-integer conversion, and the window still
// draws around them.
TEST_F(ControlsTest, NumbersBeyondAnyIntegerLeaveTheWindowDrawing)
{
    resources.writeFilmstrip("strip.png", 4, 4, {kRedCColor, kGreenCColor});
    openFrame(60, 20);
    auto* label = new CTextLabel(CRect(0, 0, 10, 10), "x");
    auto* pad = new CXYPad(CRect(10, 0, 20, 10));
    auto* menu = new COptionMenu(CRect(20, 0, 30, 10), nullptr, 1);
    for (CParamDisplay* display :
         {static_cast<CParamDisplay*>(label), static_cast<CParamDisplay*>(pad),
          static_cast<CParamDisplay*>(menu)})
    {
        // A frame width of 1e300 on a label, a pad and a menu must still let them draw.
        display->setFrameWidth(1e300);
        frame->addView(display);
    }
    auto* strip = new CBitmap(CResourceDescription("strip.png"));
    // A frame height of 1e-300 makes the image-to-frame division huge.
    frame->addView(new CAnimKnob(CRect(30, 0, 34, 4), nullptr, 2, 2, 1e-300, strip));
    strip->forget();
    auto* slider = new CVerticalSlider(CRect(40, 0, 50, 10), &listener, 3, 0, 10, nullptr, nullptr);
    slider->setMode(CSlider::kTouchMode);
    // Touch mode on a slider whose view is 1e300 high; the click on it must pass without failing.
    slider->setViewSize(CRect(40, 0, 50, 1e300));
    frame->addView(slider);
    // A plain blue view next to the others proves the window still draws: its colour must show at
    // (55, 15).
    frame->addView(new FillView(CRect(50, 10, 60, 20), kBlueCColor));
    down(45, 5);
    up(45, 5);
    EXPECT_EQ(at(55, 15), kBlue);
}

TEST(TypeTest, KindsAreTellApartByDynamicCast)
{
    // dynamic_cast sorts kinds: a text edit is a text label and a param display but no menu; a
    // vertical switch is a control and a multi-bitmap control but no horizontal switch.
    auto* edit = new CTextEdit(CRect(), nullptr, 0);
    auto* vswitch = new CVerticalSwitch(CRect(), nullptr, 0, 2, 1, 1, nullptr);
    CView* v = edit;
    EXPECT_NE(dynamic_cast<CTextLabel*>(v), nullptr);
    EXPECT_NE(dynamic_cast<CParamDisplay*>(v), nullptr);
    EXPECT_EQ(dynamic_cast<COptionMenu*>(v), nullptr);
    v = vswitch;
    EXPECT_NE(dynamic_cast<CControl*>(v), nullptr);
    EXPECT_NE(dynamic_cast<IMultiBitmapControl*>(v), nullptr);
    EXPECT_EQ(dynamic_cast<CHorizontalSwitch*>(v), nullptr);
    edit->forget();
    vswitch->forget();
}

} // namespace
} // namespace toolkit_test
