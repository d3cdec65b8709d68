// The ZQ sliders as the AAX build's editor makes them: AAX flag set, fixed modifier keys
// (Command zooms, Option sets the default).

#include "SliderZQ.h"
#include "control_fixture.h"

namespace
{

using namespace control_test;

constexpr int32 kTag = 12;
// 30 x 120 at (10, 10), no bitmaps, travel 100 pixels, minimum at the bottom. A free click at
// y stands for 1 - (y - 9) / 100.
const CRect kVerticalRect(10, 10, 40, 130);

class AAXSliderTest : public ControlFrame
{
protected:
    void SetUp() override { openFrame(100, 150); }

    CVerticalSliderZQ* makeSlider(CSlider::Mode mode)
    {
        auto* slider = add(new CVerticalSliderZQ(kVerticalRect, &listener, kTag, 10, 110, nullptr,
                                                 nullptr, CPoint(0, 0), kBottom));
        slider->setAAXSlider(true);
        slider->setMode(mode);
        slider->setDefaultValue(0.25f);
        slider->setValue(0.5f);
        slider->setDirty(false);
        listener.clear();
        editor.gestures.clear();
        return slider;
    }
};

TEST_F(AAXSliderTest, KeysOfTheAAXBuild)
{
    struct Case
    {
        const char* name;
        CSlider::Mode mode;
        int32 buttons;
        CMouseEventResult result;
        float afterPress;
        float afterDrag; // 50 pixels up from the press
    };
    const CSlider::Mode free = CSlider::kFreeClickMode, relative = CSlider::kRelativeTouchMode;
    const Case cases[] = {
        {"option-click sets the default", free, kLButton | kAlt,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0.25f, 0.25f},
        {"command-click is no default click but a zoomed press", free, kLButton | kControl,
         kMouseEventHandled, 0.5f, 0.57f}, // the pointer's 1.2, a tenth of the way from 0.5
        {"command zooms a relative drag", relative, kLButton | kControl, kMouseEventHandled, 0.5f,
         0.55f},
        {"shift neither zooms nor sets the default", free, kLButton | kShift, kMouseEventHandled,
         0.7f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVerticalSliderZQ* slider = makeSlider(c.mode);
        EXPECT_TRUE(slider->isAAXSlider());
        const CCoord y = c.mode == free ? 39 : 70;
        ASSERT_EQ(down(25, y, c.buttons), c.result);
        EXPECT_NEAR(slider->getValue(), c.afterPress, 1e-5);
        if (c.result == kMouseEventHandled)
        {
            moved(25, y - 50, c.buttons);
            up(25, y - 50, c.buttons);
        }
        EXPECT_NEAR(slider->getValue(), c.afterDrag, 1e-5);
        EXPECT_FALSE(slider->isEditing());
        EXPECT_EQ((std::vector<FakeEditor::Gesture>{{kTag, true}, {kTag, false}}), gestures());
        frame->removeView(slider, true);
    }
}

// Command held over several moves: each is measured from where the zoom began.
TEST_F(AAXSliderTest, CommandZoomKeepsItsStartOverSeveralMoves)
{
    CVerticalSliderZQ* slider = makeSlider(CSlider::kRelativeTouchMode);
    ASSERT_EQ(down(25, 70, kLButton | kControl), kMouseEventHandled);
    const struct
    {
        CCoord y;
        float value; // the pointer's 1.0, 1.2 and 0.5, a tenth of the way from 0.5
    } moves[] = {{20, 0.55f}, {0, 0.57f}, {70, 0.5f}};
    for (const auto& m : moves)
    {
        moved(25, m.y, kLButton | kControl);
        EXPECT_NEAR(slider->getValue(), m.value, 1e-5) << "y " << m.y;
    }
    up(25, 70, kLButton | kControl);
}

} // namespace
