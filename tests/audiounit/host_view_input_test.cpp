// What a host delivers through its view to a plug-in's frame beyond plain clicks: the Control
// key and double clicks in the button state, its answer to a popup menu, and keys typed into a
// focused text field.

#include <gtest/gtest.h>
#include <hostview/HostView.h>
#include <vstgui/vstgui.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace VSTGUI;

// Records the button state of every press and move it sees.
class ButtonProbe : public CView
{
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override
    {
        seen.push_back(buttons());
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint&, const CButtonState& buttons) override
    {
        seen.push_back(buttons());
        return kMouseEventHandled;
    }
    void draw(CDrawContext*) override { setDirty(false); }
    std::vector<int32> seen;
};

class Recorder : public IControlListener
{
public:
    void valueChanged(CControl* c) override
    {
        log.push_back("changed " + std::to_string(static_cast<int>(c->getValue())));
    }
    void controlBeginEdit(CControl*) override { log.push_back("begin"); }
    void controlEndEdit(CControl*) override { log.push_back("end"); }
    std::vector<std::string> log;
};

class HostViewInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 300, 100), nullptr);
        ASSERT_TRUE(frame->open(view.nativeHandle(), kNSView));
    }
    void TearDown() override { frame->forget(); }

    void mouse(hostview::MouseEvent::Type type, double x, double y, int buttons, int mods,
               bool doubleClick = false)
    {
        view.injectMouse({type, x, y, buttons, mods, 0.0, doubleClick});
    }
    void click(double x, double y)
    {
        mouse(hostview::MouseEvent::Type::Down, x, y, hostview::kButtonLeft, 0);
        mouse(hostview::MouseEvent::Type::Up, x, y, hostview::kButtonLeft, 0);
    }
    void key(int character)
    {
        hostview::KeyEvent e;
        e.character = character;
        view.injectKey(e);
    }
    void typeText(const std::string& text)
    {
        for (unsigned char c : text)
            key(c);
    }

    hostview::HostView view{300, 100};
    CFrame* frame = nullptr;
    Recorder listener;
};

TEST_F(HostViewInput, ModifiersAndDoubleClicksReachTheButtonState)
{
    auto* probe = new ButtonProbe(CRect(0, 0, 100, 100));
    frame->addView(probe);
    using Type = hostview::MouseEvent::Type;
    struct Row
    {
        Type type;
        int buttons, mods;
        bool doubleClick;
        int32 expected;
    } rows[] = {
        {Type::Down, hostview::kButtonLeft, hostview::kModifierControl, false, kLButton | kApple},
        {Type::Down, hostview::kButtonLeft, hostview::kModifierShift | hostview::kModifierAlt,
         false, kLButton | kShift | kAlt},
        {Type::Down, hostview::kButtonLeft, hostview::kModifierCommand, false, kLButton | kControl},
        {Type::Down, hostview::kButtonLeft, 0, true, kLButton | kDoubleClick},
        {Type::Down, hostview::kButtonRight, hostview::kModifierControl, true,
         kRButton | kApple | kDoubleClick},
        // A double click is a press's: a move never carries it.
        {Type::Moved, hostview::kButtonLeft, 0, true, kLButton},
    };
    for (const Row& r : rows)
    {
        probe->seen.clear();
        mouse(r.type, 10, 10, r.buttons, r.mods, r.doubleClick);
        ASSERT_EQ(probe->seen.size(), 1u);
        EXPECT_EQ(probe->seen[0], r.expected);
    }
}

TEST_F(HostViewInput, PopupTakesTheHostsAnswerOnce)
{
    auto* menu = new COptionMenu(CRect(0, 0, 100, 20), &listener, 7);
    for (const char* title : {"a", "b", "c"})
        menu->addEntry(title);
    frame->addView(menu);

    view.answerNextMenu(2);
    click(50, 10);
    EXPECT_EQ(menu->getValue(), 2.0f);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "changed 2", "end"}));

    // The answer was used up: the next popup is cancelled, as is one answered out of range.
    listener.log.clear();
    click(50, 10);
    view.answerNextMenu(99);
    click(50, 10);
    EXPECT_EQ(menu->getValue(), 2.0f);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
    int unused = 0;
    EXPECT_FALSE(view.takeMenuAnswer(unused));
}

TEST_F(HostViewInput, TypedKeysEditAFocusedFieldAndReturnCommits)
{
    auto* edit = new CTextEdit(CRect(100, 0, 200, 20), &listener, 3, "old");
    frame->addView(edit);

    // Not focused: keys go nowhere.
    typeText("x\r");
    EXPECT_EQ(edit->getText(), "old");

    click(150, 10);
    ASSERT_TRUE(edit->hasFocus());
    typeText("12");
    key(8);
    typeText("5\r");
    EXPECT_EQ(edit->getText(), "15");
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(listener.log.front(), "begin");
    EXPECT_EQ(listener.log.back(), "end");

    // Escape drops what was typed; Return then commits the text as it stands, unchanged.
    listener.log.clear();
    click(150, 10);
    typeText("99");
    key(27);
    key('\r');
    EXPECT_EQ(edit->getText(), "15");
    EXPECT_TRUE(listener.log.empty());

    // Backspace works on the shown text when nothing was typed yet.
    click(150, 10);
    key(8);
    key('\r');
    EXPECT_EQ(edit->getText(), "1");
}

} // namespace
