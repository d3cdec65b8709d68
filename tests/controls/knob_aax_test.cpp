// CKnobZQ as the AAX build's editor makes it: AAX flag set, fixed modifier keys (Command zooms,
// Option sets the default, Option also switches the drag mode).

#include "KnobZQ.h"
#include "control_fixture.h"

namespace
{

using namespace control_test;

constexpr int32 kTag = 11;
const CRect kKnobRect(20, 20, 84, 84);

class AAXKnobTest : public ControlFrame
{
protected:
    void SetUp() override { openFrame(200, 200); }

    // Builds a bitmapless plain knob with the AAX flag on, value 0.2 and default 0.5, then clears
    // the records so that each case sees only its own press.
    CKnobZQ* makeKnob()
    {
        auto* knob =
            add(new CKnobZQ(kKnobRect, &listener, kTag, 5, 64, nullptr, CPoint(0, 0), false));
        knob->setAAXKnob(true);
        knob->setDefaultValue(0.5f);
        knob->setValue(0.2f);
        knob->setDirty(false);
        listener.clear();
        editor.gestures.clear();
        return knob;
    }
};

TEST_F(AAXKnobTest, KeysOfTheAAXBuild)
{
    struct Case
    {
        const char* name;
        int32 knobMode;
        int32 buttons;
        CMouseEventResult result;
        float value; // after the press and, when it drags, 100 pixels up
    };
    // Each drag runs from y 80 to y -20, 100 pixels up: 0.2 + 100/200 = 0.7 at the plain rate, 0.2
    // + 100/300 with Command; Shift adds nothing in this build.
    const Case cases[] = {
        {"option-click sets the default", kCircularMode, kLButton | kAlt,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0.5f},
        {"command-click is no default click: a zoomed linear drag", kLinearMode,
         kLButton | kControl, kMouseEventHandled, 0.2f + 100.f / 300.f},
        {"option+command in a circular mode: linear and zoomed", kCircularMode,
         kLButton | kAlt | kControl, kMouseEventHandled, 0.2f + 100.f / 300.f},
        {"shift does not zoom", kLinearMode, kLButton | kShift, kMouseEventHandled, 0.7f},
        {"plain linear drag", kLinearMode, kLButton, kMouseEventHandled, 0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before makeKnob, so the knob mode is in place when the knob is pressed.
        editor.knobMode = c.knobMode;
        CKnobZQ* knob = makeKnob();
        EXPECT_TRUE(knob->isAAXKnob());
        ASSERT_EQ(down(40, 80, c.buttons), c.result);
        // A default click asks for no moves or release, so only the cases that start a drag are
        // sent them.
        if (c.result == kMouseEventHandled)
        {
            moved(40, 30, c.buttons);
            moved(40, -20, c.buttons);
            up(40, -20, c.buttons);
        }
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5);
        EXPECT_FALSE(knob->isEditing());
        // Default click or drag, each case opens one gesture for kTag and closes it.
        EXPECT_EQ((std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}), gestures());
        // Removed and released, so the next case presses a fresh knob at the same place.
        frame->removeView(knob, true);
    }
}

TEST_F(AAXKnobTest, CommandPressedMidDragMakesTheRestFiner)
{
    editor.knobMode = kLinearMode;
    CKnobZQ* knob = makeKnob();
    ASSERT_EQ(down(40, 80), kMouseEventHandled);
    moved(40, 40); // up 40 at 1/200
    EXPECT_NEAR(knob->getValue(), 0.4f, 1e-5);
    moved(40, 39, kLButton | kControl); // this pixel still at 1/200
    moved(40, 9, kLButton | kControl);  // 30 more at 1/300
    // 0.4, plus 1/200 for the pixel that brought Command, plus 30/300 = 0.1 for the rest.
    EXPECT_NEAR(knob->getValue(), 0.405f + 0.1f, 1e-5);
    up(40, 9);
}

TEST_F(AAXKnobTest, CommandZoomsByTheKnobsOwnFactor)
{
    editor.knobMode = kLinearMode;
    CKnobZQ* knob = makeKnob();
    knob->setZoomFactor(4.0f);
    // Command is held from the press, so the 200-pixel span is stretched by the knob's factor of
    // 4, to 800.
    ASSERT_EQ(down(40, 80, kLButton | kControl), kMouseEventHandled);
    moved(40, -20, kLButton | kControl); // 100 pixels of 800
    EXPECT_NEAR(knob->getValue(), 0.2f + 100.f / 800.f, 1e-5);
    up(40, -20, kLButton | kControl);
}

} // namespace
