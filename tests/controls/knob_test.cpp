// CKnobZQ with the Audio Unit build's keys (AAX flag clear), driven through a real frame.

#include "KnobZQ.h"
#include "control_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using namespace control_test;

constexpr int32 kTag = 7;
constexpr int kImage = 64; // width and height of one filmstrip image
constexpr int kImages = 5; // images in the filmstrip: span 4 * 64 = 256 pixels
// One filmstrip image in size, 64 by 64 at (20,20), so kCentre is 20 + 32 in both directions.
const CRect kKnobRect(20, 20, 20 + kImage, 20 + kImage);
const CPoint kCentre(52, 52);
// Pushed past the setters through RawKnob, and into setDefaultValue, to reach the paths that must
// cope with it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The knob as VSTGUI 4.5 would let it be: its value, zoom and angles set without the stand-in
// toolkit's refusal of numbers that are not finite.
class RawKnob : public CKnobZQ
{
public:
    using CKnobZQ::CKnobZQ;
    // Writes the protected value directly, without going through setValue.
    void forceValue(float v) { value = v; }
    // Writes the protected zoom factor directly, without going through setZoomFactor.
    void forceZoomFactor(float z) { zoomFactor = z; }
};

class KnobTest : public ControlFrame
{
protected:
    void SetUp() override
    {
        openFrame(200, 200);
        // Five flat colours written as a filmstrip of 64-pixel images, so that imageShown can tell
        // the images apart by one pixel.
        colours = distinctColours(kImages);
        resources.writeFilmstrip("knob.png", kImage, kImage, colours);
    }

    // Every knob starts at value 0.2 with default 0.5, the base of the numbers below;
    // heightOfOneImage can be given sizes with which no filmstrip image can be placed.
    RawKnob* makeKnob(bool withBitmap = false, bool switchKnob = false,
                      CCoord heightOfOneImage = kImage)
    {
        CBitmap* bitmap = withBitmap ? resources.bitmap("knob.png") : nullptr;
        auto* knob = add(new RawKnob(kKnobRect, &listener, kTag, kImages, heightOfOneImage, bitmap,
                                     CPoint(0, 0), switchKnob));
        // Releases the reference that bitmap() returned, once the knob has been built with it.
        if (bitmap)
            bitmap->forget();
        knob->setDefaultValue(0.5f);
        knob->setValue(0.2f);
        knob->setDirty(false);
        return knob;
    }

    // Index of the filmstrip image shown at the knob's centre, -1 for none of them.
    int imageShown()
    {
        // at() has the whole frame drawn again first, so the pixel reflects the current value.
        const Rgb shown = at(static_cast<int>(kCentre.x), static_cast<int>(kCentre.y));
        for (int i = 0; i < kImages; ++i)
            if (shown == rgbOf(colours[static_cast<size_t>(i)]))
                return i;
        return -1;
    }

    // Counts only the begins or only the ends for kTag; equal counts mean every opened gesture was
    // closed.
    int gestureCount(bool begin) const
    {
        int n = 0;
        for (const auto& g : gestures())
            n += (g.tag == kTag && g.begin == begin) ? 1 : 0;
        return n;
    }

    ImageFolder resources;
    std::vector<CColor> colours;
};

TEST_F(KnobTest, PressTakesOnlyTheLeftButtonAndTheDefaultModifier)
{
    struct Case
    {
        const char* name;
        int32 buttons;
        CMouseEventResult result;
        float value;       // after the press
        size_t valueCalls; // value changes told to the listener
        bool dragging;     // an edit stays open after the press
        int gesturePairs;  // begin/end pairs after the release
    };
    // Command (kControl) makes the default click, but not together with Shift; Option alone is an
    // ordinary press; a press without the left button is refused and opens no gesture.
    const Case cases[] = {
        {"right button", kRButton, kMouseEventNotHandled, 0.2f, 0, false, 0},
        {"control-click arrives as right click", kRButton | kApple, kMouseEventNotHandled, 0.2f, 0,
         false, 0},
        {"command-click sets the default", kLButton | kControl,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0.5f, 1, false, 1},
        {"command+shift starts a drag", kLButton | kControl | kShift, kMouseEventHandled, 0.2f, 0,
         true, 1},
        {"option alone is no default click", kLButton | kAlt, kMouseEventHandled, 0.2f, 0, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawKnob* knob = makeKnob();
        // The fixture's listener and editor outlive earlier cases' knobs, so each case starts with
        // empty records.
        listener.clear();
        editor.gestures.clear();
        // 20 pixels above the centre, inside the knob.
        EXPECT_EQ(down(kCentre.x, kCentre.y - 20, c.buttons), c.result);
        EXPECT_FLOAT_EQ(knob->getValue(), c.value);
        EXPECT_EQ(listener.values.size(), c.valueCalls);
        EXPECT_EQ(knob->isEditing(), c.dragging);
        // Released even after a refused press, so the gesture counts also cover what the release
        // does.
        up(kCentre.x, kCentre.y - 20, c.buttons);
        EXPECT_EQ(gestureCount(true), c.gesturePairs);
        EXPECT_EQ(gestureCount(false), c.gesturePairs);
        // Removed and released, so the next case presses a fresh knob.
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, DefaultClickOnTheDefaultValueSendsNoValueButClosesItsEdit)
{
    RawKnob* knob = makeKnob();
    // Already at the default, so the default click has no value to send.
    knob->setValue(0.5f);
    EXPECT_EQ(down(kCentre.x, kCentre.y, kLButton | kControl),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_FALSE(knob->isEditing());
    // The default click still brackets itself with a gesture pair even when it sends no value.
    EXPECT_EQ(gestureCount(true), gestureCount(false));
}

TEST_F(KnobTest, NonFiniteDefaultIsNotApplied)
{
    RawKnob* knob = makeKnob();
    // With a NaN default the default click is still handled, but must leave 0.2 and send nothing.
    knob->setDefaultValue(kNaN);
    EXPECT_EQ(down(kCentre.x, kCentre.y, kLButton | kControl),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(KnobTest, LinearDragFollowsUpAndRightAtTwoHundredPixelsForTheRange)
{
    struct Case
    {
        const char* name;
        int32 knobMode;
        int32 buttons; // held from the press on
        CCoord dx, dy;
        float value;
    };
    // The value is 0.2 + (right - up) / 200, clamped to 0..1, or / 300 with Shift: up 50 and right
    // 50 give 0.2 + 100/200 = 0.7, left 20 gives 0.2 - 20/200 = 0.1, down 100 would give -0.3 and
    // stops at 0.
    const Case cases[] = {
        {"up 100", kLinearMode, kLButton, 0, -100, 0.7f},
        {"right 100", kLinearMode, kLButton, 100, 0, 0.7f},
        {"up 50 and right 50", kLinearMode, kLButton, 50, -50, 0.7f},
        {"left 20", kLinearMode, kLButton, -20, 0, 0.1f},
        {"down past min stops at min", kLinearMode, kLButton, 0, 100, 0.0f},
        {"up past max stops at max", kLinearMode, kLButton, 0, -500, 1.0f},
        {"zoom from the start: 300 pixels", kLinearMode, kLButton | kShift, 0, -100,
         0.2f + 100.f / 300.f},
        {"option makes a circular mode linear", kCircularMode, kLButton | kAlt, 0, -100, 0.7f},
        {"option makes relative circular linear", kRelativCircularMode, kLButton | kAlt, 100, 0,
         0.7f},
        {"option and zoom in a circular mode", kCircularMode, kLButton | kAlt | kShift, 100, 0,
         0.2f + 100.f / 300.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Option (kAlt) turns the circular modes linear, so those cases expect the linear numbers.
        editor.knobMode = c.knobMode;
        RawKnob* knob = makeKnob();
        listener.clear();
        editor.gestures.clear();
        // Press off-centre so that a circular drag would give a clearly different value.
        const CPoint start(kKnobRect.left + 5, kKnobRect.top + 5);
        ASSERT_EQ(down(start.x, start.y, c.buttons), kMouseEventHandled);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.2f) << "a press alone moves nothing";
        // Two moves, halfway and then the full distance, so the result must come out the same when
        // the drag arrives in steps.
        moved(start.x + c.dx / 2, start.y + c.dy / 2, c.buttons);
        moved(start.x + c.dx, start.y + c.dy, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5);
        // The last value sent must match the value held, so the drag was reported as well as
        // applied.
        ASSERT_FALSE(listener.values.empty());
        EXPECT_NEAR(listener.values.back(), c.value, 1e-5);
        up(start.x + c.dx, start.y + c.dy, c.buttons);
        EXPECT_FALSE(knob->isEditing());
        // One drag is one gesture pair for the knob's tag, nothing more.
        EXPECT_EQ((std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}), gestures());
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, ZoomModifierChangedMidDragKeepsTheValueAndChangesTheRate)
{
    editor.knobMode = kLinearMode;
    RawKnob* knob = makeKnob();
    // Pressed at (50,80) with no modifier, so the drag starts at 1/200.
    ASSERT_EQ(down(50, 80), kMouseEventHandled);
    moved(50, 20); // up 60: 0.2 + 60/200
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    // The move that brings the modifier still counts at the old rate; the value stays
    // continuous, and only the pixels after it count at the new one.
    moved(50, 19, kLButton | kShift);
    const float atChange = 0.5f + 1.f / 200.f;
    EXPECT_NEAR(knob->getValue(), atChange, 1e-5);
    moved(50, -11, kLButton | kShift); // 30 more pixels at 1/300
    EXPECT_NEAR(knob->getValue(), atChange + 30.f / 300.f, 1e-5);
    moved(50, -12); // shift released: this pixel still at 1/300, then 1/200
    moved(50, -22);
    // 0.505 + 31/300 + 10/200, about 0.658: the value never jumps when the rate changes.
    EXPECT_NEAR(knob->getValue(), atChange + 31.f / 300.f + 10.f / 200.f, 1e-5);
    up(50, -22);
}

// The zoom stretches the 200 pixels by the knob's own factor (the description's "zoom-factor"),
// whether the modifier is held from the press or pressed during the drag.
TEST_F(KnobTest, ZoomStretchesTheRangeByTheKnobsOwnFactor)
{
    struct Case
    {
        const char* name;
        float zoomFactor;
        bool zoomFromThePress;
        float value; // after 140 pixels up, the first 61 unzoomed unless zoomed from the press
    };
    // From the press, y 80 to -60 is 140 pixels at 200 times the factor; mid-drag, 80 to 19 is 61
    // pixels at 1/200, then 19 to -60 is 79 at the zoomed rate, such as 79/800 for factor 4 or
    // 79/500 for 2.5.
    const Case cases[] = {
        {"factor 4 from the press", 4.0f, true, 0.2f + 140.f / 800.f},
        {"factor 4 pressed mid-drag", 4.0f, false, 0.2f + 61.f / 200.f + 79.f / 800.f},
        {"factor 2.5 pressed mid-drag", 2.5f, false, 0.2f + 61.f / 200.f + 79.f / 500.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.knobMode = kLinearMode;
        RawKnob* knob = makeKnob();
        // Only the zoomed span depends on this factor; the plain 200 pixels stay.
        knob->setZoomFactor(c.zoomFactor);
        const int32 zoomed = kLButton | kShift;
        ASSERT_EQ(down(50, 80, c.zoomFromThePress ? zoomed : kLButton), kMouseEventHandled);
        moved(50, 20, c.zoomFromThePress ? zoomed : kLButton);
        moved(50, 19, zoomed); // a modifier brought by this move counts from the next one
        moved(50, -60, zoomed);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5);
        up(50, -60, zoomed);
        frame->removeView(knob, true);
    }
}

// The listener hears a move only when it changes the value: not for a move along a line of equal
// drag distance, not past the end of the range, not for a radial move in a circular drag.
TEST_F(KnobTest, OnlyMovesThatChangeTheValueAreSent)
{
    struct Case
    {
        const char* name;
        int32 knobMode;
        std::vector<CPoint> path; // press, then moves (frame coordinates)
        std::vector<float> sent;
    };
    const CCoord cx = kCentre.x, t = kKnobRect.top;
    // Linear: right minus up from the press is 20 at (50,60), (40,50) and (30,40), so only the
    // first sends 0.3; y -500 clamps to 1.0, y -600 stays there unsent, and back at y 60 it is 20
    // again and sends 0.3. Circular: straight up sends 0.5, and the moves down that same line keep
    // the angle and send nothing.
    const Case cases[] = {
        {"linear",
         kLinearMode,
         {{50, 80}, {50, 60}, {40, 50}, {30, 40}, {50, -500}, {50, -600}, {50, 60}},
         {0.3f, 1.0f, 0.3f}},
        {"circular",
         kCircularMode,
         {{cx + 10, t + 2}, {cx, t + 2}, {cx, t + 12}, {cx, t + 22}},
         {0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.knobMode = c.knobMode;
        RawKnob* knob = makeKnob();
        listener.clear();
        ASSERT_EQ(down(c.path[0].x, c.path[0].y), kMouseEventHandled);
        for (size_t i = 1; i < c.path.size(); ++i)
            moved(c.path[i].x, c.path[i].y);
        // The count is checked first, so a missing or extra send fails before the values are
        // compared.
        ASSERT_EQ(listener.values.size(), c.sent.size());
        for (size_t i = 0; i < c.sent.size(); ++i)
            EXPECT_NEAR(listener.values[i], c.sent[i], 1e-4) << "change " << i;
        up(c.path.back().x, c.path.back().y);
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, CircularDragTakesTheAngleAndSticksAtTheEndItCameFrom)
{
    // Start angle 135 degrees and range 270 (y downwards): the gap is at the bottom, straight
    // up is the middle, straight left 1/6 and straight right 5/6.
    struct Case
    {
        const char* name;
        int32 knobMode;
        std::vector<CPoint> path; // press, then moves (frame coordinates)
        float value;
    };
    const CCoord l = kKnobRect.left, t = kKnobRect.top, r = kKnobRect.right, b = kKnobRect.bottom;
    const CCoord cx = kCentre.x, cy = kCentre.y;
    // Straight left is 180 degrees, (180 - 135) / 270 = 1/6; straight right is 360, 225 / 270 =
    // 5/6. The gap cases walk along the bottom from one end to the far side, and the value must
    // stay at the end it left instead of jumping across.
    const Case cases[] = {
        {"straight up is the middle", kCircularMode, {{cx + 10, t + 2}, {cx, t + 2}}, 0.5f},
        {"straight right", kCircularMode, {{cx, t + 2}, {r - 2, cy}}, 5.f / 6.f},
        {"straight left", kCircularMode, {{cx, t + 2}, {l + 2, cy}}, 1.f / 6.f},
        {"past the gap from max sticks at max",
         kCircularMode,
         {{r - 2, cy}, {r - 4, b - 10}, {cx + 1, b - 2}, {cx - 8, b - 2}, {l + 4, b - 10}},
         1.0f},
        {"past the gap from min sticks at min",
         kCircularMode,
         {{l + 2, cy}, {l + 4, b - 10}, {cx - 1, b - 2}, {cx + 8, b - 2}, {r - 4, b - 10}},
         0.0f},
        {"relative circular acts as circular",
         kRelativCircularMode,
         {{cx, t + 2}, {r - 2, cy}},
         5.f / 6.f},
        {"option makes linear mode circular", kLinearMode, {{cx, t + 2}, {r - 2, cy}}, 5.f / 6.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.knobMode = c.knobMode;
        // In linear mode Option switches to the circular drag, the reverse of what it does in the
        // circular modes.
        const int32 buttons = c.knobMode == kLinearMode ? (kLButton | kAlt) : kLButton;
        RawKnob* knob = makeKnob();
        listener.clear();
        ASSERT_EQ(down(c.path[0].x, c.path[0].y, buttons), kMouseEventHandled);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.2f) << "a press alone moves nothing";
        for (size_t i = 1; i < c.path.size(); ++i)
            moved(c.path[i].x, c.path[i].y, buttons);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-4);
        up(c.path.back().x, c.path.back().y, buttons);
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, FilmstripImageFollowsTheValue)
{
    struct Case
    {
        float value;
        bool inverse;
        int image;
    };
    // The image is the value times 4, rounded down: 0.24 gives 0.96 and image 0, 0.25 gives image
    // 1, 0.99 gives 3.96 and image 3; inverse runs the strip backwards, 1.0 to image 0 and 0.0 to
    // image 4.
    const Case cases[] = {
        {0.0f, false, 0},  {0.24f, false, 0}, {0.25f, false, 1}, {0.5f, false, 2},
        {0.99f, false, 3}, {1.0f, false, 4},  {1.0f, true, 0},   {0.0f, true, 4},
    };
    RawKnob* knob = makeKnob(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " inverse " << c.inverse);
        knob->setInverseBitmap(c.inverse);
        knob->setValue(c.value);
        EXPECT_EQ(imageShown(), c.image);
        // Drawing leaves a plain knob's value as set.
        EXPECT_FLOAT_EQ(knob->getValue(), c.value);
    }
}

TEST_F(KnobTest, SwitchModeSnapsDownToEnumeratedStepsAndKeepsTheStep)
{
    struct Case
    {
        float switchMax;
        float value;
        float snapped;
        int image;
    };
    // The value snaps down to k / max with k = floor(value * max): max 3 and 0.7 give 2.1, so step
    // 2/3 and image floor(2/3 * 4) = 2; max 2 and 0.49 give 0.98, so step 0.
    const Case cases[] = {
        {3.f, 0.7f, 2.f / 3.f, 2}, {2.f, 0.49f, 0.0f, 0}, {2.f, 0.5f, 0.5f, 2},
        {2.f, 0.99f, 0.5f, 2},     {2.f, 1.0f, 1.0f, 4},  {1.f, 0.99f, 0.0f, 0},
        {0.f, 0.7f, 0.0f, 0},   // a single item: its only step
        {-1.f, 0.7f, 0.0f, 0},  // an empty list
        {1e30f, 0.7f, 0.0f, 0}, // a count beyond int: the value stays finite
    };
    RawKnob* knob = makeKnob(true, true);
    EXPECT_TRUE(knob->isSwitchKnob());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "max " << c.switchMax << " value " << c.value);
        knob->setSwitchMax(c.switchMax);
        knob->setValue(c.value);
        listener.clear();
        // The snap happens when the knob is drawn, so the image is read before the value is
        // checked.
        const int image = imageShown();
        EXPECT_TRUE(std::isfinite(knob->getValue()));
        // For a count beyond int only a finite value is required, not a particular image or step.
        if (c.switchMax < 1e9f)
        {
            EXPECT_EQ(image, c.image);
            EXPECT_NEAR(knob->getValue(), c.snapped, 1e-6);
        }
        EXPECT_TRUE(listener.values.empty()) << "the snap is not a value change";
    }
}

// Every step k / max, as a single-precision number, is its own snap: 7 / 10 stays 0.7 and does
// not drop to the step below.
TEST_F(KnobTest, SwitchModeKeepsTheValueOfEveryStep)
{
    RawKnob* knob = makeKnob(true, true);
    for (float switchMax : {6.f, 10.f, 11.f, 12.f})
    {
        knob->setSwitchMax(switchMax);
        for (int k = 0; k <= static_cast<int>(switchMax); ++k)
        {
            // Computed in single precision, so the snapped value must equal it exactly.
            const float step = static_cast<float>(k) / switchMax;
            knob->setValue(step);
            // Any pixel will do; the point is that the frame is drawn.
            at(0, 0); // draws, and with it snaps
            EXPECT_EQ(knob->getValue(), step) << k << " of " << switchMax;
        }
    }
}

TEST_F(KnobTest, PlainKnobIsNotSnapped)
{
    RawKnob* knob = makeKnob(true, false);
    EXPECT_FALSE(knob->isSwitchKnob());
    // A switch max is set but has no effect without switch mode: 0.7 * 4 = 2.8 shows image 2 and
    // the value stays 0.7.
    knob->setSwitchMax(1.f);
    knob->setValue(0.7f);
    EXPECT_EQ(imageShown(), 2);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
}

TEST_F(KnobTest, FilmstripThatCannotBePlacedShowsTheFirstImage)
{
    struct Case
    {
        const char* name;
        CCoord heightOfOneImage;
    };
    // With any of these heights the knob falls back to the first image rather than placing one
    // from the strip.
    const Case cases[] = {
        {"height below one pixel", 0.5},
        {"height beyond int", 1e30},
        {"height of 2^31", 2147483648.0},
        {"height not a number", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawKnob* knob = makeKnob(true, false, c.heightOfOneImage);
        // With a usable height 0.6 would show image 2 (0.6 * 4 = 2.4), so image 0 marks the
        // fallback.
        knob->setValue(0.6f);
        EXPECT_EQ(imageShown(), 0);
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, NonFiniteValueIsNotSnappedAndShowsTheFirstImage)
{
    RawKnob* knob = makeKnob(true, true);
    knob->setSwitchMax(3.f);
    // forceValue skips setValue, so the draw itself meets the NaN and then the infinity.
    knob->forceValue(kNaN);
    EXPECT_EQ(imageShown(), 0);
    knob->forceValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(imageShown(), 0);
}

TEST_F(KnobTest, DragsNeverProduceNonFiniteValues)
{
    struct Case
    {
        const char* name;
        int32 knobMode;
        std::function<void(RawKnob&)> setUp;
        std::vector<CPoint> path;
        int32 buttons;
        float value;
    };
    const CCoord cx = kCentre.x, cy = kCentre.y;
    // Each case sets the knob up badly, then drags; 0.2 means the drag changed nothing, and the
    // zoom cases with factor 0 or NaN expect the default zoom of 300 pixels.
    const Case cases[] = {
        // An inset of half the size leaves no radius: no point has an angle.
        {"circular drag on a knob without radius",
         kCircularMode,
         [](RawKnob& k) { k.setInsetValue(kImage / 2); },
         {{cx - 10, cy - 10}, {cx + 10, cy}, {cx, cy}, {cx, cy - 20}},
         kLButton,
         0.2f},
        {"zoom factor of 0 keeps the default zoom",
         kLinearMode,
         [](RawKnob& k) { k.forceZoomFactor(0.f); },
         {{cx, cy}, {cx, cy - 100}},
         kLButton | kShift,
         0.2f + 100.f / 300.f},
        {"zoom factor not a number keeps the default zoom",
         kLinearMode,
         [](RawKnob& k) { k.forceZoomFactor(kNaN); },
         {{cx, cy}, {cx, cy - 100}},
         kLButton | kShift,
         0.2f + 100.f / 300.f},
        {"empty range stays put",
         kLinearMode,
         [](RawKnob& k)
         {
             k.setMin(0.2f);
             k.setMax(0.2f);
         },
         {{cx, cy}, {cx, cy - 100}},
         kLButton,
         0.2f},
        {"empty range, circular",
         kCircularMode,
         [](RawKnob& k)
         {
             k.setMin(0.2f);
             k.setMax(0.2f);
         },
         {{cx, cy - 10}, {cx + 20, cy}},
         kLButton,
         0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.knobMode = c.knobMode;
        RawKnob* knob = makeKnob();
        // The bad setting goes in after makeKnob's value and default, before the press.
        c.setUp(*knob);
        knob->setDirty(false);
        listener.clear();
        ASSERT_EQ(down(c.path[0].x, c.path[0].y, c.buttons), kMouseEventHandled);
        for (size_t i = 1; i < c.path.size(); ++i)
            moved(c.path[i].x, c.path[i].y, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5);
        // Every value sent, not just the last one, must be finite.
        for (float v : listener.values)
            EXPECT_TRUE(std::isfinite(v));
        up(c.path.back().x, c.path.back().y, c.buttons);
        frame->removeView(knob, true);
    }
}

TEST_F(KnobTest, LostReleaseDoesNotLeaveAnEditOpen)
{
    editor.knobMode = kLinearMode;
    RawKnob* knob = makeKnob();
    ASSERT_EQ(down(50, 50), kMouseEventHandled);
    moved(50, 40);
    // The release never comes; the next press starts over.
    ASSERT_EQ(down(50, 50), kMouseEventHandled);
    moved(50, 30);
    up(50, 30);
    EXPECT_FALSE(knob->isEditing());
    // Two presses but one gesture pair: the second press did not open another edit, and the
    // release closed the only one.
    EXPECT_EQ((std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}), gestures());
}

TEST_F(KnobTest, AAXFlagStartsClear)
{
    // A knob built without setAAXKnob uses the Audio Unit keys the other tests rely on.
    RawKnob* knob = makeKnob();
    EXPECT_FALSE(knob->isAAXKnob());
    knob->setAAXKnob(true);
    EXPECT_TRUE(knob->isAAXKnob());
}

TEST_F(KnobTest, CopyIsTheToolkitsFilmstripKnob)
{
    RawKnob* knob = makeKnob(true, true);
    knob->setSwitchMax(3.f);
    // newCopy hands back an object the caller owns, hence the forget at the end.
    CBaseObject* copy = knob->newCopy();
    auto* animKnob = dynamic_cast<CAnimKnob*>(copy);
    ASSERT_NE(animKnob, nullptr);
    // The copy is a plain CAnimKnob, not a CKnobZQ, yet it keeps the image height and the value.
    EXPECT_EQ(dynamic_cast<CKnobZQ*>(copy), nullptr);
    EXPECT_EQ(animKnob->getHeightOfOneImage(), kImage);
    EXPECT_FLOAT_EQ(animKnob->getValue(), knob->getValue());
    copy->forget();
}

} // namespace
