#pragma once

// Shared pieces of the toolkit tests: a frame opened on an offscreen host view, PNG fixtures
// written into a temporary resource folder, and pixel helpers.

#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <hostview/HostView.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace toolkit_test
{

using namespace VSTGUI;

struct Rgb
{
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

inline Rgb rgbOf(uint32_t argb)
{
    return Rgb{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

// A view filling its rect with one colour, counting its draws.
class FillView : public CView
{
public:
    FillView(const CRect& r, const CColor& c)
        : CView(r),
          color(c)
    {
    }
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color);
        context->drawRect(getViewSize(), kDrawFilled);
        ++draws;
        setDirty(false);
    }
    CColor color;
    int draws = 0;
};

// A folder of PNG images made on the fly, used as the bitmaps' resource folder.
class ResourceFolder
{
public:
    ResourceFolder()
    {
        char templ[] = "/tmp/toolkit-test-XXXXXX";
        const char* made = ::mkdtemp(templ);
        path = made ? made : "/tmp";
        StandIn::setResourceDirectory(path);
    }
    ~ResourceFolder()
    {
        StandIn::setResourceDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Writes `name`: w x h pixels, each from paint(x, y).
    void writePng(const std::string& name, int w, int h,
                  const std::function<CColor(int, int)>& paint) const
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(s);
        auto* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                CColor c = paint(x, y);
                auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
                // premultiplied ARGB
                *px = (uint32_t(c.alpha) << 24) | (uint32_t(c.red * c.alpha / 255) << 16) |
                      (uint32_t(c.green * c.alpha / 255) << 8) | uint32_t(c.blue * c.alpha / 255);
            }
        cairo_surface_mark_dirty(s);
        cairo_surface_write_to_png(s, (path + "/" + name).c_str());
        cairo_surface_destroy(s);
    }
    // A vertical filmstrip of `frames` images of w x h, frame i filled with colours[i].
    void writeFilmstrip(const std::string& name, int w, int h, const std::vector<CColor>& colours)
    {
        writePng(name, w, h * static_cast<int>(colours.size()),
                 [&](int, int y) { return colours[static_cast<size_t>(y / h)]; });
    }
    std::string path;
};

// A frame of w x h opened on a host view; the frame is released at the end.
class FrameFixture : public ::testing::Test
{
protected:
    void openFrame(int w, int h, VSTGUIEditorInterface* editor = nullptr)
    {
        view = std::make_unique<hostview::HostView>(w, h);
        frame = new CFrame(CRect(0, 0, w, h), editor);
        ASSERT_TRUE(frame->open(view->nativeHandle(), kNSView));
    }
    void TearDown() override
    {
        if (frame)
            frame->forget();
        frame = nullptr;
        view.reset();
    }
    Rgb at(int x, int y)
    {
        view->update();
        return rgbOf(view->pixel(x, y));
    }
    CMouseEventResult down(CCoord x, CCoord y, int32 buttons = kLButton)
    {
        CPoint p(x, y);
        return frame->onMouseDown(p, CButtonState(buttons));
    }
    CMouseEventResult moved(CCoord x, CCoord y, int32 buttons = kLButton)
    {
        CPoint p(x, y);
        return frame->onMouseMoved(p, CButtonState(buttons));
    }
    CMouseEventResult up(CCoord x, CCoord y, int32 buttons = kLButton)
    {
        CPoint p(x, y);
        return frame->onMouseUp(p, CButtonState(buttons));
    }

    std::unique_ptr<hostview::HostView> view;
    CFrame* frame = nullptr;
};

} // namespace toolkit_test
