// The XY pad: host values turned to screen orientation, drags through a frame, the joystick
// diamond that holds the puck, the mouse-down flag and edit brackets, and what it draws.

#include "control_fixture.h"

#include "XYPadZQ.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace control_test;

// A pad position as two floats, both in 0..1 as the tests use them, unpacked from the single float
// the pad stores as its value.
struct XY
{
    float x, y;
};

// Splits a packed control value into its two axes through CXYPad::calculateXY; the
// zero-initialised result keeps the fields defined before the call fills them.
XY unpack(float value)
{
    XY p{};
    CXYPad::calculateXY(value, p.x, p.y);
    return p;
}

// Packs two axes into the one float that setValue takes, the inverse of unpack.
float pack(float x, float y)
{
    return CXYPad::calculateValue(x, y);
}

// Compares both unpacked axes within 1e-4; the do/while(0) wrapper lets the macro stand as one
// statement, even after an unbraced if.
#define EXPECT_XY(value, ex, ey)                                                                   \
    do                                                                                             \
    {                                                                                              \
        const XY got_ = unpack(value);                                                             \
        EXPECT_NEAR(got_.x, (ex), 1e-4f);                                                          \
        EXPECT_NEAR(got_.y, (ey), 1e-4f);                                                          \
    } while (0)

// Records value reports and edit brackets in the order they arrive.
class OrderListener : public IControlListener
{
public:
    // Logs each value report together with its unpacked point, so tests can check both the order
    // against the edit brackets and the first point reported.
    void valueChanged(CControl* control) override
    {
        const XY p = unpack(control->getValue());
        events.push_back("value");
        points.push_back(p);
    }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }

    std::vector<std::string> events;
    std::vector<XY> points;
};

// The diamond's corners sit at the midpoints of the unit square's edges, so its lower-right edge
// is x + y = 1.5: (0.75, 0.74) sums to 1.49 and is inside, while (0.75, 0.76) sums to 1.51 and is
// outside.
TEST(XYPadPolygon, DiamondContainsItsCentreButNotThePadCorners)
{
    const float xs[] = {0.0f, 0.5f, 1.0f, 0.5f};
    const float ys[] = {0.5f, 0.0f, 0.5f, 1.0f};
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {
        {0.5f, 0.5f, true},    {0.0f, 0.0f, false}, {1.0f, 1.0f, false},  {1.0f, 0.0f, false},
        {0.0f, 1.0f, false},   {0.3f, 0.3f, true},  {0.2f, 0.2f, false},  {0.5f, 0.02f, true},
        {0.98f, 0.5f, true},   {0.5f, 1.2f, false}, {-0.1f, 0.5f, false}, {0.75f, 0.74f, true},
        {0.75f, 0.76f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXYPadZQ::pointInPolygon(4, xs, ys, c.x, c.y), c.inside)
            << "(" << c.x << ", " << c.y << ")";
}

// One setValue scenario: joystick selects diamond mode, dragging is the m_bMouseDown state at the
// call, and ex, ey are the axes expected after it.
struct HostValueCase
{
    const char* name;
    bool joystick;
    bool dragging;
    float x, y;   // given
    float ex, ey; // stored
};

TEST(XYPadValues, HostValuesAreFlippedAndTheDiamondHoldsTheJoystick)
{
    // Without a drag the stored y is 1 - y, so host (0.25, 0.25) becomes (0.25, 0.75). A joystick
    // value whose flipped point falls outside the diamond is dropped: host (0.9, 0.9) flips to
    // (0.9, 0.1), and 0.4 + 0.4 > 0.5 from the centre, so the start value (0.3, 0.4) stays.
    const HostValueCase cases[] = {
        {"host y points up", false, false, 0.25f, 0.25f, 0.25f, 0.75f},
        {"host origin is the bottom left", false, false, 0.0f, 0.0f, 0.0f, 1.0f},
        {"host top right", false, false, 1.0f, 1.0f, 1.0f, 0.0f},
        {"the pad's own drag value is kept", false, true, 0.25f, 0.25f, 0.25f, 0.25f},
        {"joystick from the host", true, false, 0.5f, 0.9f, 0.5f, 0.1f},
        {"joystick centre", true, false, 0.5f, 0.5f, 0.5f, 0.5f},
        {"joystick outside after the flip is refused", true, false, 0.9f, 0.9f, 0.3f, 0.4f},
        {"joystick host corner is refused", true, false, 0.0f, 0.0f, 0.3f, 0.4f},
        {"joystick drag value is not flipped", true, true, 0.5f, 0.1f, 0.5f, 0.1f},
        {"joystick drag outside is refused", true, true, 0.9f, 0.9f, 0.3f, 0.4f},
    };
    for (const HostValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXYPadZQ pad(CRect(0, 0, 100, 100));
        pad.m_bJoystickPad = c.joystick;
        // Store the start value with the drag flag set so it is kept unflipped; (0.3, 0.4) lies
        // 0.2 + 0.1 = 0.3 from the centre, inside the diamond, so joystick pads accept it too.
        pad.m_bMouseDown = true;
        pad.setValue(pack(0.3f, 0.4f)); // inside the diamond; not flipped while dragging
        // Only now take the case's drag state, so it governs just the value under test.
        pad.m_bMouseDown = c.dragging;
        pad.setValue(pack(c.x, c.y));
        EXPECT_XY(pad.getValue(), c.ex, c.ey);
    }
}

// NaN and the infinities must leave the previous value untouched in every mode; ±1e30 only has to
// end finite, because the test does not fix which value results.
TEST(XYPadValues, NonFiniteAndHugeValuesLeaveAFiniteValue)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (bool joystick : {false, true})
        for (bool dragging : {false, true})
        {
            CXYPadZQ pad(CRect(0, 0, 100, 100));
            pad.m_bJoystickPad = joystick;
            pad.m_bMouseDown = true;
            pad.setValue(pack(0.3f, 0.4f));
            pad.m_bMouseDown = dragging;
            for (float v : bad)
            {
                pad.setValue(v);
                EXPECT_XY(pad.getValue(), 0.3f, 0.4f);
            }
            pad.setValue(1e30f);
            pad.setValue(-1e30f);
            const XY p = unpack(pad.getValue());
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
}

// A new pad has both axis tags at -1 and both flags cleared; the setters then store any tag as
// given.
TEST(XYPadValues, StartsWithoutTagsOrDrag)
{
    CXYPadZQ pad(CRect(0, 0, 10, 10));
    EXPECT_EQ(pad.getTagX(), -1);
    EXPECT_EQ(pad.getTagY(), -1);
    EXPECT_FALSE(pad.m_bMouseDown);
    EXPECT_FALSE(pad.m_bJoystickPad);
    pad.setTagX(32773);
    pad.setTagY(32774);
    EXPECT_EQ(pad.getTagX(), 32773);
    EXPECT_EQ(pad.getTagY(), 32774);
}

// Each test opens a 220 x 220 frame, which is large enough for a 200 x 200 pad at (10, 10) with a
// margin around it.
class PadTest : public ControlFrame
{
protected:
    void SetUp() override { openFrame(220, 220); }
    // A pad in the frame at `rect` with the corner radius r.
    CXYPadZQ* makePad(const CRect& rect, bool joystick, CCoord r)
    {
        // Tag 7 is the tag that the gesture lists in these tests expect for the begin and end of
        // an edit.
        CXYPadZQ* pad = add(new CXYPadZQ(rect));
        pad->m_bJoystickPad = joystick;
        pad->setRoundRectRadius(r);
        pad->setListener(&order);
        pad->setTag(7);
        return pad;
    }
    // Invalidates the whole frame before the update, so the pixel read comes from a complete
    // redraw and not from an earlier one.
    Rgb pixelAfterDraw(int x, int y)
    {
        frame->invalid();
        view->update();
        return rgbOf(view->pixel(x, y));
    }

    // One listener serves every pad in a test, so loops that make several pads clear its logs
    // between pads.
    OrderListener order;
};

// Joystick pad 200 x 200 at (10, 10) with r = 0: pixel (10 + 200x, 10 + 200y) is (x, y).
TEST_F(PadTest, JoystickDragIsHeldInsideTheDiamond)
{
    // The press at (110, 110) maps to (0.5, 0.5). The move to (20, 20) maps to (0.05, 0.05), which
    // lies 0.9 from the centre and outside the diamond, so the value holds; (110, 30) maps to
    // (0.5, 0.1) and is accepted.
    CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), true, 0);
    EXPECT_EQ(down(110, 110), kMouseEventHandled);
    EXPECT_TRUE(pad->m_bMouseDown);
    EXPECT_XY(pad->getValue(), 0.5f, 0.5f);
    EXPECT_EQ(moved(20, 20), kMouseEventHandled);
    EXPECT_XY(pad->getValue(), 0.5f, 0.5f);
    moved(110, 30);
    EXPECT_XY(pad->getValue(), 0.5f, 0.1f);
    moved(20, 20);
    EXPECT_XY(pad->getValue(), 0.5f, 0.1f); // the last point inside, not the centre
    EXPECT_EQ(up(20, 20), kMouseEventHandled);
    EXPECT_FALSE(pad->m_bMouseDown);
    EXPECT_FALSE(pad->isEditing());

    // The first value reaches the listener before the edit begins.
    ASSERT_GE(order.events.size(), 3u);
    // The press reports the centre value before controlBeginEdit; a listener that expects "begin"
    // first would misread that first point.
    EXPECT_EQ(order.events.front(), "value");
    EXPECT_EQ(order.events[1], "begin");
    EXPECT_EQ(order.events.back(), "end");
    EXPECT_EQ(gestures(), (std::vector<FakeEditor::Gesture>{{7, true}, {7, false}}));
}

struct DragCase
{
    const char* name;
    CCoord px, py;
    float ex, ey;
};

TEST_F(PadTest, JoystickCornersAndBeyondKeepTheLastPoint)
{
    // Every move starts from a press at the centre, so points that are refused keep (0.5, 0.5).
    // (60, 55) maps to (0.25, 0.225), with 0.25 + 0.275 = 0.525 from the centre, outside; (60, 65)
    // maps to (0.25, 0.275), with 0.475, inside.
    const DragCase cases[] = {
        {"top left corner", 10, 10, 0.5f, 0.5f},
        {"top right corner", 210, 10, 0.5f, 0.5f},
        {"bottom left corner", 10, 210, 0.5f, 0.5f},
        {"bottom right corner", 210, 210, 0.5f, 0.5f},
        {"left of the view", -40, 110, 0.5f, 0.5f},
        {"far below right", 400, 400, 0.5f, 0.5f},
        {"just outside an edge", 60, 55, 0.5f, 0.5f},
        {"just inside an edge", 60, 65, 0.25f, 0.275f},
        {"near the right corner", 205, 110, 0.975f, 0.5f},
        {"near the top corner", 110, 15, 0.5f, 0.025f},
    };
    CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), true, 0);
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        down(110, 110);
        moved(c.px, c.py);
        EXPECT_XY(pad->getValue(), c.ex, c.ey);
        up(c.px, c.py);
        // Each cycle must close its edit so the next press opens a fresh one on the same pad.
        EXPECT_FALSE(pad->isEditing());
    }
}

// Default corner radius 6: the usable area is the view shrunk by 3 on every side.
TEST_F(PadTest, PlainPadDragStoresScreenOrientation)
{
    // Radius 6 leaves 100 - 6 = 94 pixels of travel that start 3 pixels in, so the press lands at
    // x 0.25, y 0.75 in screen orientation, and the move far outside clamps to (1, 0).
    CXYPadZQ* pad = makePad(CRect(20, 30, 120, 130), false, 6);
    down(20 + 3 + 0.25 * 94, 30 + 3 + 0.75 * 94);
    EXPECT_TRUE(pad->m_bMouseDown);
    EXPECT_XY(pad->getValue(), 0.25f, 0.75f);
    moved(500, -100);
    EXPECT_XY(pad->getValue(), 1.0f, 0.0f);
    up(500, -100);
    EXPECT_FALSE(pad->m_bMouseDown);
    ASSERT_FALSE(order.points.empty());
    // The first reported point carries the screen y of the press, 0.75, and not a host-flipped
    // value.
    EXPECT_NEAR(order.points.front().y, 0.75f, 1e-4f);
    EXPECT_EQ(gestures(), (std::vector<FakeEditor::Gesture>{{7, true}, {7, false}}));

    // Once the drag is over, a host value is flipped again.
    pad->setValue(pack(0.25f, 0.25f));
    EXPECT_XY(pad->getValue(), 0.25f, 0.75f);
}

TEST_F(PadTest, ReleaseAlwaysClearsTheFlagAndClosesTheEdit)
{
    for (bool joystick : {false, true})
    {
        SCOPED_TRACE(joystick ? "joystick" : "plain");
        CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), joystick, 0);
        // The point is set back to the centre before every handler call, so each event lands there
        // whatever the previous call did with it.
        CPoint p(110, 110);

        // A right-button press is not handled and starts nothing.
        EXPECT_EQ(pad->onMouseDown(p, CButtonState(kRButton)), kMouseEventNotHandled);
        EXPECT_FALSE(pad->m_bMouseDown);
        EXPECT_FALSE(pad->isEditing());

        // A second press without a release opens the edit once.
        p = CPoint(110, 110);
        pad->onMouseDown(p, CButtonState(kLButton));
        p = CPoint(110, 110);
        pad->onMouseDown(p, CButtonState(kLButton));
        EXPECT_TRUE(pad->isEditing());

        // A release reported without the left button still ends the drag and the gesture.
        p = CPoint(110, 110);
        // A release with no buttons in its state still clears the flag and closes the single edit
        // that the two presses opened.
        EXPECT_EQ(pad->onMouseUp(p, CButtonState(0)), kMouseEventHandled);
        EXPECT_FALSE(pad->m_bMouseDown);
        EXPECT_FALSE(pad->isEditing());
        EXPECT_EQ(std::count(order.events.begin(), order.events.end(), "begin"), 1);
        EXPECT_EQ(std::count(order.events.begin(), order.events.end(), "end"), 1);

        // Moves without the left button are not handled.
        p = CPoint(110, 110);
        EXPECT_EQ(pad->onMouseMoved(p, CButtonState(kRButton)), kMouseEventNotHandled);

        // Removing the pad and clearing the log lets the second pass count its own begin and end
        // events from zero.
        frame->removeView(pad);
        order.events.clear();
    }
}

TEST_F(PadTest, JoystickStopsTrackingWhenThePointerLeaves)
{
    CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), true, 0);
    pad->setStopTrackingOnMouseExit(true);
    down(110, 110);
    EXPECT_TRUE(pad->isEditing());
    // (300, 110) is beyond the pad's right edge; with stop-tracking enabled, the move ends the
    // edit at once, asks for no more moves and keeps the centre value.
    CPoint outside(300, 110);
    EXPECT_EQ(pad->onMouseMoved(outside, CButtonState(kLButton)),
              kMouseMoveEventHandledButDontNeedMoreEvents);
    EXPECT_FALSE(pad->isEditing());
    EXPECT_XY(pad->getValue(), 0.5f, 0.5f);
    up(300, 110);
    EXPECT_FALSE(pad->m_bMouseDown);
}

TEST_F(PadTest, PadsWithoutTravelReportOnlyFiniteValues)
{
    for (bool joystick : {false, true})
    {
        SCOPED_TRACE(joystick ? "joystick" : "plain");
        // A 6 x 6 pad with radius 6 loses 3 pixels on each side and has zero travel left, so
        // mapping a point must not divide by that width into NaN.
        CXYPadZQ* pad = makePad(CRect(50, 50, 56, 56), joystick, 6);
        down(53, 53);
        moved(55, 51);
        moved(0, 0);
        up(0, 0);
        const XY p = unpack(pad->getValue());
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        for (const XY& q : order.points)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        frame->removeView(pad);
        order.points.clear();
    }
}

// Three clearly different colours, so that each pixel check can tell the background, the frame
// lines and the puck apart.
const CColor kBack(0, 160, 0, 255);
const CColor kFrameLine(200, 200, 0, 255);
const CColor kPuck(230, 20, 20, 255);

TEST_F(PadTest, JoystickDrawsDiamondCrossHairAndPuck)
{
    // With radius 20 the travel is 200 - 20 = 180 pixels starting at 20. The press at (140, 120)
    // maps to (0.667, 0.556), only 0.22 from the centre, so the puck is drawn right there.
    CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), true, 20);
    pad->setBackColor(kBack);
    pad->setFrameColor(kFrameLine);
    pad->setFontColor(kPuck);
    // r = 20: x = (px - 20) / 180.
    down(140, 120);
    up(140, 120);
    EXPECT_EQ(pixelAfterDraw(140, 120), rgbOf(kPuck));
    // (80, 90) maps to (0.333, 0.389), which is 0.167 + 0.111 from the centre, so it lies inside
    // the diamond and shows the background.
    EXPECT_EQ(pixelAfterDraw(80, 90), rgbOf(kBack)); // inside the diamond
    EXPECT_NE(pixelAfterDraw(20, 20), rgbOf(kBack)); // outside: nothing drawn
    EXPECT_NE(pixelAfterDraw(200, 200), rgbOf(kBack));
    // The cross-hair runs through the pad centre at 110 in both directions and is drawn in the
    // frame colour.
    EXPECT_EQ(pixelAfterDraw(110, 50), rgbOf(kFrameLine)); // vertical cross-hair
    EXPECT_EQ(pixelAfterDraw(50, 110), rgbOf(kFrameLine)); // horizontal cross-hair
    // A completed draw clears the dirty flag.
    EXPECT_FALSE(pad->isDirty());

    // A host value near the top is drawn near the top.
    pad->setValue(pack(0.5f, 0.9f));
    // Host y 0.9 is stored as 0.1, which puts the puck at 20 + 18 = 38 pixels down.
    EXPECT_EQ(pixelAfterDraw(110, 20 + int(0.1f * 180)), rgbOf(kPuck));
}

TEST_F(PadTest, PlainPadDrawsThePuckWhereTheHostsYPointsUp)
{
    CXYPadZQ* pad = makePad(CRect(10, 10, 210, 210), false, 20);
    pad->setBackColor(kBack);
    pad->setFontColor(kPuck);
    // Host (0.25, 0.25) is stored as (0.25, 0.75) and drawn at 20 + 0.25 * 180 = 65 across and 20
    // + 0.75 * 180 = 155 down.
    pad->setValue(pack(0.25f, 0.25f));
    EXPECT_EQ(pixelAfterDraw(65, 155), rgbOf(kPuck));
    EXPECT_NE(pixelAfterDraw(65, 65), rgbOf(kPuck));
    // Unlike the joystick diamond, the plain pad fills its background out to the corner pixel (20,
    // 20).
    EXPECT_EQ(pixelAfterDraw(20, 20), rgbOf(kBack)); // the whole pad is drawn
}

} // namespace
