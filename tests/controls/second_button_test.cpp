// A drag during which a second mouse button is held for a while, through a real frame: every
// kind of control that drags keeps the drag, hears its release and brackets it with exactly one
// begin and one end gesture.

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "SliderZQ.h"
#include "XYPadZQ.h"
#include "control_fixture.h"

#include <vector>

namespace
{

using namespace control_test;

constexpr int32 kTag = 5;
// Every control fills this square; the drag runs up its middle.
const CRect kRect(20, 20, 120, 120);

enum class Kind
{
    Knob,
    Slider,
    Kick,
    Pad,
    JoystickPad
};

struct Row
{
    const char* name;
    Kind kind;
    bool movesWithBothButtons; // the move with the second button held moves the control
};

class SecondButton : public ControlFrame
{
protected:
    void SetUp() override
    {
        openFrame(140, 140);
        editor.knobMode = kLinearMode;
    }

    CControl* make(Kind kind)
    {
        switch (kind)
        {
        case Kind::Knob:
            return add(new CKnobZQ(kRect, &listener, kTag, 1, 100, nullptr, CPoint(0, 0), false));
        case Kind::Slider:
            return add(new CVerticalSliderZQ(kRect, &listener, kTag, 0, 100, nullptr, nullptr,
                                             CPoint(0, 0), kBottom));
        case Kind::Kick:
            return add(new CKickButtonZQ(kRect, &listener, kTag, nullptr, CPoint(0, 0)));
        case Kind::Pad:
        case Kind::JoystickPad:
        {
            auto* pad = add(new CXYPadZQ(kRect));
            pad->m_bJoystickPad = kind == Kind::JoystickPad;
            pad->setRoundRectRadius(0);
            pad->setListener(&listener);
            pad->setTag(kTag);
            return pad;
        }
        }
        return nullptr;
    }
};

TEST_F(SecondButton, DragKeepsGoingAndEndsItsGestureOnce)
{
    const Row rows[] = {
        {"knob", Kind::Knob, true},
        {"slider", Kind::Slider, true},
        {"kick button", Kind::Kick, false},
        {"pad", Kind::Pad, true},
        {"joystick pad", Kind::JoystickPad, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editor.gestures.clear();
        CControl* control = make(r.kind);
        control->setValue(0.5f);

        ASSERT_EQ(down(70, 70), kMouseEventHandled);
        moved(70, 65);
        const float before = control->getValue();
        EXPECT_EQ(moved(70, 55, kLButton | kRButton), kMouseEventHandled);
        if (r.movesWithBothButtons)
        {
            EXPECT_NE(control->getValue(), before);
        }
        moved(70, 50);
        up(70, 50);

        EXPECT_FALSE(control->isEditing());
        EXPECT_EQ(gestures(), (std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}));
        if (auto* pad = dynamic_cast<CXYPadZQ*>(control))
        {
            // The drag is over: host values reach the pad again, y turned to the screen's.
            EXPECT_FALSE(pad->m_bMouseDown);
            pad->setValue(CXYPad::calculateValue(0.5f, 0.25f));
            float x = 0.0f, y = 0.0f;
            CXYPad::calculateXY(pad->getValue(), x, y);
            EXPECT_NEAR(y, 0.75f, 1e-4f);
        }
        frame->removeView(control);
    }
}

} // namespace
