// CVerticalSliderZQ and CHorizontalSliderZQ with the Audio Unit build's keys (AAX flag clear),
// driven through a real frame.

#include "SliderZQ.h"
#include "control_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using namespace control_test;

// Tag given to every slider made here; gestureCount and the exact gesture lists count only entries
// that carry it.
constexpr int32 kTag = 3;
// Pushed past the setters through forceValue, forceZoomFactor and setDefaultValue to check that no
// drag, draw or default click turns it into a value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Vertical: 30 x 120 at (10, 10), handle 30 x 20, travel 100 pixels, minimum at the bottom.
// The handle's top is at 10 + floor((1 - value) * 100).
const CRect kVerticalRect(10, 10, 40, 130);
// Horizontal: 140 x 20 at (60, 10), handle 20 x 20, travel 100 pixels, minimum at the left.
const CRect kHorizontalRect(60, 10, 200, 30);

// The handle bitmaps are filled with this colour, so a pixel of this colour is inside the handle.
const CColor kHandleColour(250, 200, 0);
// The vertical track bitmap is filled with this colour and covers the whole 30 x 120 control, so
// every pixel the handle leaves shows it.
const CColor kTrackColour(0, 90, 200);
// Back and value colours matter only in ValueBarByDrawStyle, whose sliders have no bitmaps that
// could hide them.
const CColor kBackColour(0, 0, 255);
const CColor kValueColour(255, 0, 0);

// The slider as VSTGUI 4.5 would let it be: value and zoom set without the stand-in toolkit's
// refusal of numbers that are not finite.
template <class Slider>
class Raw : public Slider
{
public:
    using Slider::Slider;
    // Plain member writes that do not go through setValue or setZoomFactor, so a NaN or zero
    // reaches drawing and dragging unchanged.
    void forceValue(float v) { this->value = v; }
    void forceZoomFactor(float z) { this->zoomFactor = z; }
};
using RawVertical = Raw<CVerticalSliderZQ>;
using RawHorizontal = Raw<CHorizontalSliderZQ>;

// The 220 x 150 frame holds both sliders side by side: the vertical one at x 10 to 40 and the
// horizontal one at x 60 to 200. A test can make one of each without overlap.
class SliderTest : public ControlFrame
{
protected:
    void SetUp() override
    {
        openFrame(220, 150);
        // Each handle PNG matches its handle size: 30 x 20 for vertical and 20 x 20 for
        // horizontal. The track is exactly the size of kVerticalRect.
        resources.writePng("vhandle.png", 30, 20, [](int, int) { return kHandleColour; });
        resources.writePng("hhandle.png", 20, 20, [](int, int) { return kHandleColour; });
        resources.writePng("vtrack.png", 30, 120, [](int, int) { return kTrackColour; });
    }

    // Positions 10 and 110 give the 100 pixel travel that all the vertical numbers below assume.
    // Without bitmaps the slider has no handle, which the switch and value-bar tests depend on.
    RawVertical* makeVertical(bool withBitmaps = true, CSlider::Mode mode = CSlider::kFreeClickMode)
    {
        CBitmap* handle = withBitmaps ? resources.bitmap("vhandle.png") : nullptr;
        CBitmap* track = withBitmaps ? resources.bitmap("vtrack.png") : nullptr;
        auto* slider = add(new RawVertical(kVerticalRect, &listener, kTag, 10, 110, handle, track,
                                           CPoint(0, 0), kBottom));
        if (handle)
            handle->forget();
        if (track)
            track->forget();
        // Must come after add, so the value, dirty flag, listener log and gesture log reflect only
        // what the test itself does.
        prepare(*slider, mode);
        return slider;
    }

    // The 60 and 160 defaults give a 100 pixel travel. DragsNeverProduceNonFiniteValues passes 0
    // and 0, and 160 and 60, to get zero and negative travel.
    RawHorizontal* makeHorizontal(int32 style = kLeft, int32 minPos = 60, int32 maxPos = 160,
                                  bool withBitmaps = true)
    {
        // Only a handle is given; with no track bitmap the pixels beside a horizontal handle are
        // only checked for not being the handle colour.
        CBitmap* handle = withBitmaps ? resources.bitmap("hhandle.png") : nullptr;
        auto* slider = add(new RawHorizontal(kHorizontalRect, &listener, kTag, minPos, maxPos,
                                             handle, nullptr, CPoint(0, 0), style));
        if (handle)
            handle->forget();
        prepare(*slider, CSlider::kFreeClickMode);
        return slider;
    }

    // The default of 0.25 differs from the start value of 0.5, so a default click always shows up
    // as a change of value.
    void prepare(CSlider& slider, CSlider::Mode mode)
    {
        slider.setMode(mode);
        slider.setDefaultValue(0.25f);
        slider.setValue(0.5f);
        slider.setDirty(false);
        // The logs are cleared last, after setValue, so that anything setValue reports is not
        // counted as the test's own activity.
        listener.clear();
        editor.gestures.clear();
    }

    // Counts begin or end gestures for kTag without regard to order. Tests that need the exact
    // sequence compare gestures() as a whole.
    int gestureCount(bool begin) const
    {
        int n = 0;
        for (const auto& g : gestures())
            n += (g.tag == kTag && g.begin == begin) ? 1 : 0;
        return n;
    }

    // Folder the PNGs are written to in SetUp and loaded back from by name in the make helpers.
    ImageFolder resources;
};

TEST_F(SliderTest, PressByModeAndKeys)
{
    // Value 0.5: the handle covers y 60 to 80. Free click measures from the handle's middle:
    // a press at y 39 stands for 0.8.
    struct Case
    {
        const char* name;
        CSlider::Mode mode;
        int32 buttons;
        CCoord y;
        CMouseEventResult result;
        float value;       // after the press
        size_t valueCalls; // value changes told to the listener
        // True when isEditing is still set after the press, that is, a drag is in progress.
        bool dragging;     // an edit stays open after the press
    };
    const CSlider::Mode touch = CSlider::kTouchMode, relative = CSlider::kRelativeTouchMode,
                        free = CSlider::kFreeClickMode;
    const CMouseEventResult handled = kMouseEventHandled, notHandled = kMouseEventNotHandled,
                            noMore = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // At value 0.5 the handle covers y 60 to 80, so y 30 misses it and y 70 hits it. A press at y
    // 39 means a handle jump in free click mode and a miss in touch modes.
    const Case cases[] = {
        {"right button", free, kRButton, 39, notHandled, 0.5f, 0, false},
        {"control-click arrives as right click", free, kRButton | kApple, 39, notHandled, 0.5f, 0,
         false},
        {"touch: beside the handle", touch, kLButton, 30, notHandled, 0.5f, 0, false},
        {"touch: on the handle starts a drag", touch, kLButton, 70, handled, 0.5f, 0, true},
        {"touch: command on the handle sets the default", touch, kLButton | kControl, 70, noMore,
         0.25f, 1, false},
        {"free click: handle jumps under the pointer", free, kLButton, 39, handled, 0.8f, 1, true},
        {"free click with zoom: handle stays", free, kLButton | kShift, 39, handled, 0.5f, 0, true},
        {"free click: command sets the default", free, kLButton | kControl, 39, noMore, 0.25f, 1,
         false},
        {"command+shift is no default click", free, kLButton | kControl | kShift, 39, handled, 0.5f,
         0, true},
        {"relative: command beside the handle drags", relative, kLButton | kControl, 30, handled,
         0.5f, 0, true},
        {"relative: command on the handle sets the default", relative, kLButton | kControl, 70,
         noMore, 0.25f, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawVertical* slider = makeVertical(true, c.mode);
        EXPECT_EQ(down(25, c.y, c.buttons), c.result);
        EXPECT_NEAR(slider->getValue(), c.value, 1e-6);
        EXPECT_EQ(listener.values.size(), c.valueCalls);
        EXPECT_EQ(slider->isEditing(), c.dragging);
        // The release is sent in every case, so a drag left open by the press is closed before the
        // gestures are counted.
        up(25, c.y, c.buttons);
        // A pair is expected when a drag began or a default click was handled. A press that was
        // not handled, or a touch press beside the handle, must leave no gesture at all.
        const int pairs = (c.dragging || c.result == noMore) ? 1 : 0;
        EXPECT_EQ(gestureCount(true), pairs);
        EXPECT_EQ(gestureCount(false), pairs);
        frame->removeView(slider, true);
    }
}

TEST_F(SliderTest, ZoomedDragIsTenTimesFinerAndReleasingZoomJumpsBackUnderThePointer)
{
    RawVertical* slider = makeVertical(true, CSlider::kRelativeTouchMode);
    // Shift is the zoom key in this build, and it stops the press from moving the value.
    ASSERT_EQ(down(25, 70, kLButton | kShift), kMouseEventHandled);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    moved(25, 20, kLButton | kShift); // 50 pixels up of a 100 pixel travel
    // 50 of 100 pixels would be 0.5 of the range; a tenth of that added to 0.5 gives 0.55.
    EXPECT_NEAR(slider->getValue(), 0.55f, 1e-5);
    moved(25, 40); // zoom released: the pointer's own position, 30 pixels above the start
    // With the zoom gone, the 30 pixels above the start at y 70 count in full: 0.5 plus 0.3 gives
    // 0.8.
    EXPECT_NEAR(slider->getValue(), 0.8f, 1e-5);
    up(25, 40);
    EXPECT_EQ(gestureCount(true), 1);
    EXPECT_EQ(gestureCount(false), 1);
    EXPECT_FALSE(slider->isEditing());
}

// While the zoom modifier stays held, every move is measured from where the zoom began, not from
// the value the previous move left.
TEST_F(SliderTest, ZoomedDragOverSeveralMovesKeepsItsStart)
{
    // Only the factor changes between cases; the pointer path and the start of 0.5 stay the same.
    struct Case
    {
        float zoomFactor;
        // Factor 4 at y -30: the pointer stands for 1.5, so 0.5 plus (1.5 minus 0.5) divided by 4
        // gives 0.75. Pointer positions past 1 are not clamped before the division.
        std::vector<float> values; // after the moves to y 20, 0, 70 and -30
    };
    // The pointer stands for 1.0, 1.2, 0.5 and 1.5; the zoom began at 0.5.
    const Case cases[] = {
        {10.0f, {0.55f, 0.57f, 0.5f, 0.6f}},
        {4.0f, {0.625f, 0.675f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom factor " << c.zoomFactor);
        RawVertical* slider = makeVertical(true, CSlider::kRelativeTouchMode);
        // Set before the press, so the whole drag uses the new factor.
        slider->setZoomFactor(c.zoomFactor);
        ASSERT_EQ(down(25, 70, kLButton | kShift), kMouseEventHandled);
        const CCoord ys[] = {20, 0, 70, -30};
        for (size_t i = 0; i < c.values.size(); ++i)
        {
            moved(25, ys[i], kLButton | kShift);
            EXPECT_NEAR(slider->getValue(), c.values[i], 1e-5) << "move " << i;
        }
        up(25, -30, kLButton | kShift);
        frame->removeView(slider, true);
    }
}

TEST_F(SliderTest, DragDirectionFollowsTheStyle)
{
    // A press at x 119 lies on the handle, which at 0.5 covers x 110 to 130. Dragging 30 pixels
    // right moves the value by 0.3, either up or down.
    struct Case
    {
        const char* name;
        int32 style;
        float value; // after a press at x 119 and a drag to x 149
    };
    const Case cases[] = {
        {"minimum at the left", kLeft, 0.8f},
        {"minimum at the right: dragging right goes toward min", kRight, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawHorizontal* slider = makeHorizontal(c.style);
        ASSERT_EQ(down(119, 20), kMouseEventHandled);
        EXPECT_NEAR(slider->getValue(), 0.5f, 1e-5);
        moved(149, 25); // vertical movement does not count
        EXPECT_NEAR(slider->getValue(), c.value, 1e-5);
        // The listener's last value must match the slider's, so the drag was reported and not only
        // stored.
        EXPECT_NEAR(listener.values.back(), c.value, 1e-5);
        up(149, 25);
        frame->removeView(slider, true);
    }
}

TEST_F(SliderTest, MovesWithoutTheLeftButtonChangeNothing)
{
    RawVertical* slider = makeVertical();
    ASSERT_EQ(down(25, 69), kMouseEventHandled);
    // Clears what the press itself reported, so only the right-button move is checked.
    listener.clear();
    // The move is still handled, since the drag stays open, but without the left button it must
    // change nothing.
    EXPECT_EQ(moved(25, 39, kRButton), kMouseEventHandled);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
    up(25, 39);
}

TEST_F(SliderTest, HandleIsDrawnWhereTheValueIs)
{
    // The five rows checked are 25 pixels apart, so exactly one of them lies inside the 20 pixel
    // handle.
    struct Case
    {
        float value;
        CCoord handleY; // a pixel row inside the handle
    };
    // Value 0.25: the top is at 10 plus 75, which is 85, so the handle covers rows 85 to 104 and
    // row 95 is inside it. Value 0.0: rows 110 to 129, so row 120.
    const Case cases[] = {{1.0f, 20}, {0.5f, 70}, {0.0f, 120}, {0.25f, 95}};
    RawVertical* slider = makeVertical();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        slider->setValue(c.value);
        for (int y : {20, 45, 70, 95, 120})
        {
            const Rgb expected = (y == c.handleY) ? rgbOf(kHandleColour) : rgbOf(kTrackColour);
            EXPECT_EQ(at(25, y), expected) << "y " << y;
        }
    }
}

// The handle's offset along the track is floor(n x travel): a value whose offset has a fraction
// of .5 or more is not rounded up to the next pixel.
TEST_F(SliderTest, HandleOffsetIsFlooredToWholePixels)
{
    // Each case checks the handle's first and last rows, the row just past it, and, where it
    // exists, the row before it. An offset one pixel off in either direction fails.
    struct Case
    {
        float value;
        int first; // first pixel row (vertical) or column (horizontal) of the handle
    };
    // Vertical: n = 1 - value, top at 10 + floor(n x 100); horizontal: left at 60 + floor(n x 100).
    const Case vertical[] = {{0.503f, 59}, {0.507f, 59}, {0.994f, 10}};
    // 0.497 gives 49.7, which is floored to 49, so the left edge is at 109; rounding would put it
    // at 110.
    const Case horizontal[] = {{0.497f, 109}, {0.493f, 109}, {0.006f, 60}};
    RawVertical* v = makeVertical();
    for (const Case& c : vertical)
    {
        SCOPED_TRACE(testing::Message() << "vertical, value " << c.value);
        v->setValue(c.value);
        EXPECT_EQ(at(25, c.first), rgbOf(kHandleColour));
        EXPECT_EQ(at(25, c.first + 19), rgbOf(kHandleColour));
        EXPECT_EQ(at(25, c.first + 20), rgbOf(kTrackColour));
        // At the top of the track the row before, 9, is outside the control, so it is not checked.
        if (c.first > 10)
        {
            EXPECT_EQ(at(25, c.first - 1), rgbOf(kTrackColour));
        }
    }
    RawHorizontal* h = makeHorizontal();
    for (const Case& c : horizontal)
    {
        SCOPED_TRACE(testing::Message() << "horizontal, value " << c.value);
        h->setValue(c.value);
        EXPECT_EQ(at(c.first, 20), rgbOf(kHandleColour));
        EXPECT_EQ(at(c.first + 19, 20), rgbOf(kHandleColour));
        // With no horizontal track bitmap, the pixels beside the handle are only required not to
        // be the handle colour.
        EXPECT_NE(at(c.first + 20, 20), rgbOf(kHandleColour));
        if (c.first > 60)
        {
            EXPECT_NE(at(c.first - 1, 20), rgbOf(kHandleColour));
        }
    }
}

// The snap is floor(value x max) / max, so 0.99 with max 1 falls to 0. With max 3, 0.7 gives 2
// thirds, a top at 10 plus 33, which is 43, and row 50 in the handle. A max of zero or below snaps
// to 0.
TEST_F(SliderTest, SwitchModeSnapsTheHandleAndKeepsTheStep)
{
    struct Case
    {
        float switchMax;
        float value;
        float snapped;
        CCoord handleY;
    };
    const Case cases[] = {
        {1.f, 0.99f, 0.0f, 120}, {1.f, 1.0f, 1.0f, 20},  {3.f, 0.7f, 2.f / 3.f, 50},
        {2.f, 0.5f, 0.5f, 70},   {0.f, 0.7f, 0.0f, 120}, // a single item: its only step
        {-1.f, 0.7f, 0.0f, 120},                         // an empty list
    };
    RawVertical* slider = makeVertical();
    slider->setSwitchSlider(true);
    EXPECT_TRUE(slider->isSwitchSlider());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "max " << c.switchMax << " value " << c.value);
        slider->setSwitchMax(c.switchMax);
        slider->setValue(c.value);
        listener.clear();
        // Drawing comes first because the snap happens while drawing; reading the value before
        // at() would return the unsnapped value.
        EXPECT_EQ(at(25, static_cast<int>(c.handleY)), rgbOf(kHandleColour));
        EXPECT_NEAR(slider->getValue(), c.snapped, 1e-6);
        // The listener was cleared after setValue, so anything logged here came from the draw.
        EXPECT_TRUE(listener.values.empty()) << "the snap is not a value change";
    }
}

// Every step k / max, as a single-precision number, is its own snap.
TEST_F(SliderTest, SwitchModeKeepsTheValueOfEveryStep)
{
    RawVertical* slider = makeVertical();
    slider->setSwitchSlider(true);
    for (float switchMax : {6.f, 10.f, 11.f, 12.f})
    {
        slider->setSwitchMax(switchMax);
        for (int k = 0; k <= static_cast<int>(switchMax); ++k)
        {
            // A step computed in single precision, times max, can come out just below k, and
            // flooring would then drop a whole step. Exact equality checks that this never
            // happens.
            const float step = static_cast<float>(k) / switchMax;
            slider->setValue(step);
            at(0, 0); // draws, and with it snaps
            EXPECT_EQ(slider->getValue(), step) << k << " of " << switchMax;
        }
    }
}

TEST_F(SliderTest, SwitchSliderWithoutHandleIsNotSnapped)
{
    // Made without bitmaps, so it has no handle; the draw must then leave 0.99 as it is.
    RawVertical* slider = makeVertical(false);
    slider->setSwitchSlider(true);
    slider->setValue(0.99f);
    at(25, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.99f);
}

TEST_F(SliderTest, ValueBarByDrawStyle)
{
    struct Case
    {
        const char* name;
        bool vertical;
        int32 drawStyle; // besides back and value
        float value;
        std::vector<CPoint> valuePixels;
        std::vector<CPoint> backPixels;
    };
    const Case cases[] = {
        {"vertical from the bottom", true, 0, 0.25f, {{25, 115}}, {{25, 90}, {25, 20}}},
        {"vertical inverted, from the top",
         true,
         CSlider::kDrawInverted,
         0.25f,
         {{25, 25}},
         {{25, 60}, {25, 120}}},
        {"vertical from the centre",
         true,
         CSlider::kDrawValueFromCenter,
         0.25f,
         {{25, 55}},
         {{25, 30}, {25, 80}}},
        {"horizontal from the left", false, 0, 0.25f, {{70, 20}}, {{120, 20}}},
        {"horizontal inverted, from the right",
         false,
         CSlider::kDrawInverted,
         0.25f,
         {{180, 20}},
         {{120, 20}, {70, 20}}},
        {"horizontal from the centre",
         false,
         CSlider::kDrawValueFromCenter,
         0.75f,
         {{150, 20}},
         {{100, 20}, {180, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both sliders are made without bitmaps, so only the back and value colours are painted
        // and can be read back.
        CSlider* slider = c.vertical ? static_cast<CSlider*>(makeVertical(false))
                                     : static_cast<CSlider*>(makeHorizontal(kLeft, 60, 160, false));
        slider->setBackColor(kBackColour);
        slider->setValueColor(kValueColour);
        // Back and value drawing are always on; each case adds at most inverted or from-centre
        // drawing.
        slider->setDrawStyle(CSlider::kDrawBack | CSlider::kDrawValue | c.drawStyle);
        slider->setValue(c.value);
        for (const CPoint& p : c.valuePixels)
            EXPECT_EQ(at(int(p.x), int(p.y)), rgbOf(kValueColour)) << p.x << "," << p.y;
        for (const CPoint& p : c.backPixels)
            EXPECT_EQ(at(int(p.x), int(p.y)), rgbOf(kBackColour)) << p.x << "," << p.y;
        frame->removeView(slider, true);
    }
}

TEST_F(SliderTest, CopyKeepsClassAndSettings)
{
    RawVertical* vertical = makeVertical(true, CSlider::kRelativeTouchMode);
    RawHorizontal* horizontal = makeHorizontal(kRight);
    // Each slider gets a different switch max, 3 or 4, so a copy that swapped or lost settings
    // would be caught.
    for (CSlider* slider : {static_cast<CSlider*>(vertical), static_cast<CSlider*>(horizontal)})
    {
        if (auto* v = dynamic_cast<CVerticalSliderZQ*>(slider))
        {
            v->setSwitchSlider(true);
            v->setSwitchMax(3.f);
            v->setAAXSlider(true);
        }
        if (auto* h = dynamic_cast<CHorizontalSliderZQ*>(slider))
        {
            h->setSwitchSlider(true);
            h->setSwitchMax(4.f);
            h->setAAXSlider(true);
        }
        slider->setValue(0.3f);
    }

    // newCopy returns the base type; the dynamic_cast checks that the copy is still the ZQ class,
    // and forget releases it.
    CBaseObject* verticalCopy = vertical->newCopy();
    auto* v = dynamic_cast<CVerticalSliderZQ*>(verticalCopy);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isSwitchSlider());
    EXPECT_EQ(v->getSwitchMax(), 3.f);
    EXPECT_TRUE(v->isAAXSlider());
    EXPECT_EQ(v->getMode(), CSlider::kRelativeTouchMode);
    EXPECT_FLOAT_EQ(v->getValue(), 0.3f);
    EXPECT_EQ(v->getStyle(), vertical->getStyle());
    verticalCopy->forget();

    CBaseObject* horizontalCopy = horizontal->newCopy();
    auto* h = dynamic_cast<CHorizontalSliderZQ*>(horizontalCopy);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isSwitchSlider());
    EXPECT_EQ(h->getSwitchMax(), 4.f);
    EXPECT_TRUE(h->isAAXSlider());
    EXPECT_EQ(h->getStyle(), horizontal->getStyle());
    horizontalCopy->forget();
}

// Expected defaults: no switch mode, no AAX flag, and a switch max of 1.
TEST_F(SliderTest, NewSlidersStartPlain)
{
    RawVertical* vertical = makeVertical();
    RawHorizontal* horizontal = makeHorizontal();
    EXPECT_FALSE(vertical->isSwitchSlider());
    EXPECT_FALSE(vertical->isAAXSlider());
    EXPECT_EQ(vertical->getSwitchMax(), 1.f);
    EXPECT_FALSE(horizontal->isSwitchSlider());
    EXPECT_FALSE(horizontal->isAAXSlider());
    EXPECT_EQ(horizontal->getSwitchMax(), 1.f);
}

TEST_F(SliderTest, DragsNeverProduceNonFiniteValues)
{
    struct Case
    {
        const char* name;
        // A factory rather than a slider, so each case builds its slider inside the loop after the
        // previous one is removed.
        std::function<CSlider*()> make;
        std::vector<CPoint> path; // press, then moves
        int32 buttons;
        float value;
    };
    // Zero and negative travel must leave the value at 0.5. A zoom factor of 0 or NaN must give
    // 0.55, the same as the default factor of 10 over 50 pixels.
    const Case cases[] = {
        {"horizontal without travel (no min and max positions)",
         [this] { return makeHorizontal(kLeft, 0, 0); },
         {{119, 20}, {149, 20}},
         kLButton,
         0.5f},
        {"travel below zero",
         [this] { return makeHorizontal(kLeft, 160, 60); },
         {{119, 20}, {149, 20}},
         kLButton,
         0.5f},
        {"zoom factor of 0 keeps the default zoom",
         [this]
         {
             RawVertical* s = makeVertical(true, CSlider::kRelativeTouchMode);
             s->forceZoomFactor(0.f);
             return s;
         },
         {{25, 70}, {25, 20}},
         kLButton | kShift,
         0.55f},
        {"zoom factor not a number keeps the default zoom",
         [this]
         {
             RawVertical* s = makeVertical(true, CSlider::kRelativeTouchMode);
             s->forceZoomFactor(kNaN);
             return s;
         },
         {{25, 70}, {25, 20}},
         kLButton | kShift,
         0.55f},
        {"empty value range",
         [this]
         {
             RawVertical* s = makeVertical();
             // Min equals max, so the range has zero width; the press and drag must still leave
             // 0.5.
             s->setMin(0.5f);
             s->setMax(0.5f);
             return s;
         },
         {{25, 39}, {25, 20}},
         kLButton,
         0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSlider* slider = c.make();
        ASSERT_EQ(down(c.path[0].x, c.path[0].y, c.buttons), kMouseEventHandled);
        for (size_t i = 1; i < c.path.size(); ++i)
            moved(c.path[i].x, c.path[i].y, c.buttons);
        EXPECT_NEAR(slider->getValue(), c.value, 1e-5);
        // Every value reported during the drag is checked, not only the last one, since a NaN
        // could be reported and then overwritten.
        for (float v : listener.values)
            EXPECT_TRUE(std::isfinite(v));
        up(c.path.back().x, c.path.back().y, c.buttons);
        frame->removeView(slider, true);
    }
}

TEST_F(SliderTest, NonFiniteValueIsNotSnappedAndDrawsTheHandleAtItsStart)
{
    RawVertical* slider = makeVertical();
    slider->setSwitchSlider(true);
    slider->setSwitchMax(3.f);
    // The value is NaN but the switch mode is on, so the draw would snap it if non-finite values
    // were not skipped.
    slider->forceValue(kNaN);
    // Row 20 lies in the handle at the top of the track and row 120 shows track, so the handle is
    // drawn at offset 0.
    EXPECT_EQ(at(25, 20), rgbOf(kHandleColour));
    EXPECT_EQ(at(25, 120), rgbOf(kTrackColour));
}

TEST_F(SliderTest, NonFiniteDefaultIsNotApplied)
{
    RawVertical* slider = makeVertical();
    slider->setDefaultValue(kNaN);
    // The command-click is still taken as a default click, but the NaN default must not be applied
    // or reported.
    EXPECT_EQ(down(25, 39, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(SliderTest, LostReleaseDoesNotLeaveAnEditOpen)
{
    RawVertical* slider = makeVertical();
    ASSERT_EQ(down(25, 69), kMouseEventHandled);
    moved(25, 59);
    // The release never comes; the next press starts over.
    ASSERT_EQ(down(25, 69), kMouseEventHandled);
    up(25, 69);
    // After the single release no edit may be left open, or the host would keep waiting for an end
    // gesture.
    EXPECT_FALSE(slider->isEditing());
    EXPECT_EQ((std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}), gestures());
}

} // namespace
