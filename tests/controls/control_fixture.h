#pragma once

// Shared pieces of the control tests: a frame opened on an offscreen host view with a fake
// editor (knob mode, edit gestures), a listener that records what a control tells it, PNG
// fixtures in a temporary resource folder, and mouse and pixel helpers.

#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <hostview/HostView.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace control_test
{

using namespace VSTGUI;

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

inline Rgb rgbOf(const CColor& c)
{
    return Rgb{c.red, c.green, c.blue};
}

// The editor as the frame sees it: reports a knob mode and records edit gestures by tag.
class FakeEditor : public VSTGUIEditorInterface
{
public:
    int32 getKnobMode() const override { return knobMode; }
    void beginEdit(int32 index) override { gestures.push_back({index, true}); }
    void endEdit(int32 index) override { gestures.push_back({index, false}); }

    struct Gesture
    {
        int32 tag;
        bool begin;
        bool operator==(const Gesture& o) const { return tag == o.tag && begin == o.begin; }
    };
    int32 knobMode = -1; // -1: the frame's default (circular)
    std::vector<Gesture> gestures;
};

// Records every value a control reports, and its edit brackets.
class RecordingListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    void clear()
    {
        values.clear();
        begins = ends = 0;
    }

    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

// A folder of PNG images made on the fly, used as the bitmaps' resource folder.
class ResourceFolder
{
public:
    ResourceFolder()
    {
        char templ[] = "/tmp/control-test-XXXXXX";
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
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // Writes `name`: w x h opaque pixels, each from paint(x, y).
    void writePng(const std::string& name, int w, int h,
                  const std::function<CColor(int, int)>& paint) const
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const CColor c = paint(x, y);
                auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
                *px = 0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) |
                      uint32_t(c.blue);
            }
        cairo_surface_mark_dirty(s);
        cairo_surface_write_to_png(s, (path + "/" + name).c_str());
        cairo_surface_destroy(s);
    }
    // A vertical filmstrip of colours.size() images of w x h, image i filled with colours[i].
    void writeFilmstrip(const std::string& name, int w, int h,
                        const std::vector<CColor>& colours) const
    {
        writePng(name, w, h * static_cast<int>(colours.size()),
                 [&](int, int y) { return colours[static_cast<size_t>(y / h)]; });
    }
    // A bitmap of a file in this folder; the caller owns the reference.
    CBitmap* bitmap(const std::string& name) const
    {
        return new CBitmap(CResourceDescription(name.c_str()));
    }

    std::string path;
};

// Distinct flat colours, one per filmstrip image, so that one pixel names the image drawn.
inline std::vector<CColor> distinctColours(int count)
{
    std::vector<CColor> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(CColor(static_cast<uint8_t>(10 + 20 * i), static_cast<uint8_t>(200 - i),
                                 static_cast<uint8_t>(40 + 7 * i), 255));
    return colours;
}

// A frame of w x h with a fake editor, opened on a host view; released at the end.
class ControlFrame : public ::testing::Test
{
protected:
    void openFrame(int w, int h)
    {
        view = std::make_unique<hostview::HostView>(w, h);
        frame = new CFrame(CRect(0, 0, w, h), &editor);
        ASSERT_TRUE(frame->open(view->nativeHandle(), kNSView));
    }
    void TearDown() override
    {
        if (frame)
            frame->forget();
        frame = nullptr;
        view.reset();
    }
    // Adds a view to the frame, which takes the reference; returns the view.
    template <class V>
    V* add(V* v)
    {
        frame->addView(v);
        return v;
    }
    Rgb at(int x, int y)
    {
        frame->invalid();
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
    // Begin/end pairs the frame passed to the editor, as (tag, begin) in order.
    const std::vector<FakeEditor::Gesture>& gestures() const { return editor.gestures; }

    FakeEditor editor;
    RecordingListener listener;
    std::unique_ptr<hostview::HostView> view;
    CFrame* frame = nullptr;
};

} // namespace control_test
