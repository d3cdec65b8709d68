#pragma once

// A frame opened on an offscreen host view, with the mouse and pixel helpers the toolkit's and
// the controls' tests share.

#include <vstgui/vstgui.h>

#include <hostview/HostView.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

struct Rgb
{
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

inline Rgb rgbOf(uint32_t argb)
{
    return Rgb{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

inline Rgb rgbOf(const VSTGUI::CColor& c)
{
    return Rgb{c.red, c.green, c.blue};
}

// A frame of w x h, with an editor or none, opened on a host view; released at the end.
class WindowFixture : public ::testing::Test
{
protected:
    void openFrame(int w, int h, VSTGUI::VSTGUIEditorInterface* editor = nullptr)
    {
        view = std::make_unique<hostview::HostView>(w, h);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, w, h), editor);
        ASSERT_TRUE(frame->open(view->nativeHandle(), VSTGUI::kNSView));
    }
    void TearDown() override
    {
        if (frame)
            frame->forget();
        frame = nullptr;
        view.reset();
    }
    // The pixel as the view shows it once brought up to date (only what was invalidated is
    // drawn again).
    Rgb at(int x, int y)
    {
        view->update();
        return rgbOf(view->pixel(x, y));
    }
    VSTGUI::CMouseEventResult down(VSTGUI::CCoord x, VSTGUI::CCoord y,
                                   VSTGUI::int32 buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseDown(p, VSTGUI::CButtonState(buttons));
    }
    VSTGUI::CMouseEventResult moved(VSTGUI::CCoord x, VSTGUI::CCoord y,
                                    VSTGUI::int32 buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseMoved(p, VSTGUI::CButtonState(buttons));
    }
    VSTGUI::CMouseEventResult up(VSTGUI::CCoord x, VSTGUI::CCoord y,
                                 VSTGUI::int32 buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseUp(p, VSTGUI::CButtonState(buttons));
    }

    std::unique_ptr<hostview::HostView> view;
    VSTGUI::CFrame* frame = nullptr;
};
