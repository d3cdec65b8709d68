// The kick button: which edges of a click reach the listener in each mouse mode, the edit
// bracket around a click, and the two images it draws.

#include "KickButtonZQ.h"

#include <vstgui/vstgui.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_folder.h"
#include "window_fixture.h"

using namespace VSTGUI;

namespace
{

// One line per thing the listener or the editor hears, in order.
using Log = std::vector<std::string>;

class LoggingListener : public IControlListener
{
public:
    explicit LoggingListener(Log* l)
        : log(l)
    {
    }
    void valueChanged(CControl* control) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "value %g", static_cast<double>(control->getValue()));
        log->push_back(text);
    }
    void controlBeginEdit(CControl*) override { log->push_back("begin"); }
    void controlEndEdit(CControl*) override { log->push_back("end"); }
    Log* log;
};

// The frame passes edit brackets on to its editor with the control's tag.
class LoggingEditor : public VSTGUIEditorInterface
{
public:
    explicit LoggingEditor(Log* l)
        : log(l)
    {
    }
    void beginEdit(int32 index) override
    {
        log->push_back("gesture begin " + std::to_string(index));
    }
    void endEdit(int32 index) override { log->push_back("gesture end " + std::to_string(index)); }
    Log* log;
};

constexpr int32 kTag = 32768;
const CRect kButtonRect(10, 10, 50, 30); // 40 x 20

class KickButtonTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        openFrame(60, 40, &editor);
        button = new CKickButtonZQ(kButtonRect, &listener, kTag, bitmap, CPoint(0, 0));
        frame->addView(button);
    }

    Log log;
    LoggingListener listener{&log};
    LoggingEditor editor{&log};
    CBitmap* bitmap = nullptr;
    CKickButtonZQ* button = nullptr;
};

// What one click tells the listener and the editor, per mouse mode.
Log clickLog(uint32_t mode)
{
    Log expected{"begin", "gesture begin 32768"};
    if (mode == 0 || mode == 2)
        expected.push_back("value 1");
    if (mode == 0 || mode == 1)
        expected.push_back("value 0");
    expected.push_back("gesture end 32768");
    expected.push_back("end");
    return expected;
}

} // namespace

TEST_F(KickButtonTest, StartsInModeZero)
{
    EXPECT_EQ(button->getMouseMode(), 0u);
    EXPECT_EQ(button->getValue(), 0.f);
}

// Modes 0 both edges, 1 release only, 2 press only; any other mode neither, but still brackets
// the click with one edit.
TEST_F(KickButtonTest, EachMouseModeNotifiesOnItsEdgesWithinOneEditPerClick)
{
    for (uint32_t mode : {0u, 1u, 2u, 3u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        button->setMouseMode(mode);
        log.clear();
        EXPECT_EQ(down(20, 20), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 1.f); // max while held over the button
        EXPECT_EQ(up(20, 20), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(log, clickLog(mode));
        EXPECT_FALSE(button->isEditing());
    }
}

// The press sends 1.0 whatever the range, then shows the maximum while held; the release sends
// the minimum.
TEST_F(KickButtonTest, ThePressSendsOneAndTheReleaseTheMinimum)
{
    struct Case
    {
        float min, max;
        const char* released;
    };
    const Case cases[] = {{-2.f, 1.f, "value -2"}, {0.f, 4.f, "value 0"}, {0.5f, 3.f, "value 0.5"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "range " << c.min << " to " << c.max);
        button->setMin(c.min);
        button->setMax(c.max);
        button->setMouseMode(0);
        log.clear();
        down(20, 20);
        EXPECT_EQ(button->getValue(), c.max);
        up(20, 20);
        EXPECT_EQ(log, (Log{"begin", "gesture begin 32768", "value 1", c.released,
                            "gesture end 32768", "end"}));
    }
}

// Dragging off shows the released image (value min) but sends nothing; the release outside still
// sends the release notification in modes 0 and 1.
TEST_F(KickButtonTest, DraggingOffAndReleasingOutsideStillEndsTheClick)
{
    for (uint32_t mode : {0u, 1u, 2u})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        button->setMouseMode(mode);
        log.clear();
        down(20, 20);
        const size_t afterPress = log.size();
        EXPECT_EQ(moved(55, 35), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(moved(50, 30), kMouseEventHandled); // the edges count as inside
        EXPECT_EQ(button->getValue(), 1.f);
        EXPECT_EQ(moved(5, 5), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(log.size(), afterPress); // moves notify nobody
        up(5, 5);
        EXPECT_EQ(log, clickLog(mode));
    }
}

TEST_F(KickButtonTest, OtherButtonsAreNotHandledAndSendNothing)
{
    for (int32 buttons : {int32(kRButton), int32(kMButton), int32(0)})
    {
        SCOPED_TRACE(buttons);
        button->setMouseMode(0);
        CPoint where(20, 20);
        EXPECT_EQ(button->onMouseDown(where, CButtonState(buttons)), kMouseEventNotHandled);
        down(20, 20, buttons);
        up(20, 20, buttons);
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(button->getValue(), 0.f);
    }
}

// The press looks only at the left button: another button held beside it changes nothing.
TEST_F(KickButtonTest, ALeftPressWithAnotherButtonHeldIsAClick)
{
    for (int32 other : {int32(kRButton), int32(kMButton), int32(kShift)})
    {
        SCOPED_TRACE(other);
        button->setMouseMode(0);
        log.clear();
        EXPECT_EQ(down(20, 20, kLButton | other), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 1.f);
        EXPECT_EQ(up(20, 20, kLButton | other), kMouseEventHandled);
        EXPECT_EQ(log, clickLog(0));
    }
}

// A press whose release was lost (the frame starts a new press chain) must not open a second
// edit: the next release closes the only one, and the host's gesture ends.
TEST_F(KickButtonTest, APressAfterALostReleaseKeepsTheEditsBalanced)
{
    button->setMouseMode(1);
    down(20, 20);
    down(20, 20); // no release in between
    EXPECT_TRUE(button->isEditing());
    up(20, 20);
    EXPECT_FALSE(button->isEditing());
    EXPECT_EQ(log, clickLog(1));
}

// The bitmap holds the released image above the pressed one, each the button's height.
TEST_F(KickButtonTest, DrawsTheReleasedImageAndWhileHeldOverItThePressedOne)
{
    ImageFolder images;
    images.writePng("kick.png", 40, 40,
                    [](int, int y) { return y < 20 ? kRedCColor : kGreenCColor; });

    auto* pictured = images.bitmap("kick.png");
    ASSERT_TRUE(pictured->isLoaded());
    frame->removeView(button);
    button = new CKickButtonZQ(kButtonRect, &listener, kTag, pictured, CPoint(0, 0));
    pictured->forget(); // the button keeps its own reference
    frame->addView(button);

    auto colourAt = [this](int x, int y)
    {
        view->update();
        return view->pixel(x, y) & 0xFFFFFFu;
    };
    const uint32_t red = 0xFF0000u, green = 0x00FF00u;
    EXPECT_EQ(colourAt(11, 11), red);
    EXPECT_EQ(colourAt(48, 28), red);
    down(20, 20);
    EXPECT_EQ(colourAt(11, 11), green);
    EXPECT_EQ(colourAt(48, 28), green);
    moved(5, 5); // off the button: released image while still held
    EXPECT_EQ(colourAt(30, 20), red);
    moved(30, 20);
    EXPECT_EQ(colourAt(30, 20), green);
    up(30, 20);
    EXPECT_EQ(colourAt(30, 20), red);
    EXPECT_EQ(colourAt(5, 5), 0u); // the frame's black around it
}
