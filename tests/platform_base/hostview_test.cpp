// The host view: drawing by an attached client, dirty areas, events, PNG snapshots.
#include <gtest/gtest.h>
#include <hostview/HostView.h>

#include <cmath>
#include <string>
#include <vector>

#include "temp_folder.h"

using hostview::HostView;
using hostview::HostViewClient;
using hostview::KeyEvent;
using hostview::MouseEvent;

namespace
{

// Top byte alpha, then red, green and blue, the same order hostViewDraw shifts out; pixel and
// pngPixel read whole 32-bit words in that layout, so they compare directly.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Fills the whole view blue with a red square at (10, 10, 20, 20), whatever area it is asked
// for: the view's clip must keep the rest untouched.
struct Painter : HostViewClient
{
    struct Area
    {
        double x, y, w, h;
    };
    std::vector<Area> draws;
    std::vector<MouseEvent> mice;
    std::vector<KeyEvent> keys;
    int detached = 0;
    // Returned by both event handlers, so a test can make the client decline events.
    bool handles = true;
    // Read on every draw, so changing it between updates shows which pixels were redrawn.
    uint32_t background = kBlue;

    // Logs the requested area but paints the whole surface; only the view's clip keeps pixels
    // outside that area unchanged.
    void hostViewDraw(cairo_t* cr, double x, double y, double w, double h) override
    {
        draws.push_back({x, y, w, h});
        cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0,
                             ((background >> 8) & 0xFF) / 255.0, (background & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 10, 10, 20, 20);
        cairo_fill(cr);
    }
    bool hostViewMouse(const MouseEvent& e) override
    {
        mice.push_back(e);
        return handles;
    }
    bool hostViewKey(const KeyEvent& e) override
    {
        keys.push_back(e);
        return handles;
    }
    void hostViewDetached() override { ++detached; }
};

// Reads the 32-bit word at row offset y × stride plus x × 4 of an ARGB32 image; callers keep x and
// y inside it.
uint32_t pngPixel(cairo_surface_t* png, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(png);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(png) +
                                              x * 4);
}

TEST(HostView, WritesAPngThatReadsBackAsDrawn)
{
    Painter painter; // outlives the view it is attached to
    HostView view(64, 48);
    view.attach(&painter);
    const TempFolder folder("hostview_");
    const std::string path = folder.file("roundtrip.png");
    ASSERT_TRUE(view.writePng(path.c_str())); // draws first
    ASSERT_EQ(painter.draws.size(), 1u);

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 64);
    EXPECT_EQ(cairo_image_surface_get_height(png), 48);
    struct Probe
    {
        int x, y;
        uint32_t colour;
    };
    // The square covers 10 to 29 on both axes, so 30,30 lies just outside it; the corners check
    // the background.
    for (const Probe& p : {Probe{0, 0, kBlue}, Probe{10, 10, kRed}, Probe{29, 29, kRed},
                           Probe{30, 30, kBlue}, Probe{63, 47, kBlue}})
    {
        EXPECT_EQ(pngPixel(png, p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(view.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    cairo_surface_destroy(png);
    // Pixel reads outside the view return 0.
    EXPECT_EQ(view.pixel(-1, 0), 0u);
    EXPECT_EQ(view.pixel(64, 0), 0u);
    EXPECT_FALSE(view.writePng("/nonexistent-folder/x.png"));
    EXPECT_FALSE(view.writePng(nullptr));
}

TEST(HostView, RedrawsOnlyTheDirtyArea)
{
    Painter painter; // outlives the view it is attached to
    HostView view(64, 48);
    view.attach(&painter);
    // The first update after attaching draws the whole view once.
    view.update();
    EXPECT_FALSE(view.hasDirtyArea());
    view.update(); // nothing dirty: no draw
    EXPECT_EQ(view.drawCount(), 1);

    painter.background = 0xFF00FF00u;     // green from now on
    // Traced: the first rectangle widens to x 40–51, y 5–15; the second is cut to x 60–64, y
    // 40–48; their extents are x 40–64 (w 24) and y 5–48 (h 43).
    view.requestRedraw(40.5, 5, 10, 10);  // widened to whole pixels
    view.requestRedraw(60, 40, 100, 100); // clipped to the view
    view.requestRedraw(-20, -20, 5, 5);   // outside: ignored
    view.requestRedraw(1, 1, 0, 5);       // empty: ignored
    ASSERT_TRUE(view.hasDirtyArea());
    view.update();
    ASSERT_EQ(painter.draws.size(), 2u);
    const auto& area = painter.draws.back(); // the extents of both dirty rectangles
    EXPECT_EQ(area.x, 40);
    EXPECT_EQ(area.y, 5);
    EXPECT_EQ(area.w, 24);
    EXPECT_EQ(area.h, 43);
    EXPECT_EQ(view.pixel(45, 10), 0xFF00FF00u);
    EXPECT_EQ(view.pixel(62, 45), 0xFF00FF00u);
    // The client is asked to draw the extents, but only the two dirty rectangles take its paint.
    EXPECT_EQ(view.pixel(45, 30), kBlue); // inside the extents, outside the dirty rectangles
    EXPECT_EQ(view.pixel(5, 5), kBlue);
}

TEST(HostView, EventsReachTheAttachedClient)
{
    Painter painter;
    HostView view(100, 100);
    MouseEvent down{MouseEvent::Type::Down,   12.5, 30, hostview::kButtonLeft,
                    hostview::kModifierShift, 0};
    // With no client attached, the event goes nowhere and the call returns false.
    EXPECT_FALSE(view.injectMouse(down)); // no client
    view.attach(&painter);
    EXPECT_TRUE(view.injectMouse(down));
    EXPECT_TRUE(view.injectMouse({MouseEvent::Type::Moved, 20, 31, hostview::kButtonLeft, 0, 0}));
    EXPECT_TRUE(view.injectMouse({MouseEvent::Type::Up, 20, 31, hostview::kButtonLeft, 0, 0}));
    EXPECT_TRUE(
        view.injectMouse({MouseEvent::Type::Wheel, 20, 31, 0, hostview::kModifierCommand, -1.5}));
    // A NaN coordinate is refused and never reaches the client, which leaves four mouse events
    // logged.
    EXPECT_FALSE(view.injectMouse({MouseEvent::Type::Moved, std::nan(""), 0, 0, 0, 0}));
    ASSERT_EQ(painter.mice.size(), 4u);
    EXPECT_EQ(painter.mice[0].type, MouseEvent::Type::Down);
    EXPECT_EQ(painter.mice[0].x, 12.5);
    EXPECT_EQ(painter.mice[0].buttons, hostview::kButtonLeft);
    EXPECT_EQ(painter.mice[0].modifiers, hostview::kModifierShift);
    EXPECT_EQ(painter.mice[3].wheelDelta, -1.5);

    // The result is whatever the client's handler returns.
    EXPECT_TRUE(view.injectKey({true, 'a', 0, hostview::kModifierAlt}));
    painter.handles = false;
    EXPECT_FALSE(view.injectKey({false, 'a', 0, 0}));
    ASSERT_EQ(painter.keys.size(), 2u);
    EXPECT_EQ(painter.keys[0].character, 'a');
    EXPECT_FALSE(painter.keys[1].down);
}

TEST(HostView, AttachDetachAndTheNativeHandle)
{
    Painter first, second;
    void* handle = nullptr;
    {
        HostView view(10, 10);
        handle = view.nativeHandle();
        // A handle maps back to its live view; any other pointer, or null, gives null.
        EXPECT_EQ(HostView::fromNative(handle), &view);
        int local = 0;
        EXPECT_EQ(HostView::fromNative(&local), nullptr);
        EXPECT_EQ(HostView::fromNative(nullptr), nullptr);

        view.attach(&first);
        // Attaching a new client detaches the old one, telling it once.
        view.attach(&second); // replaces the first
        EXPECT_EQ(first.detached, 1);
        EXPECT_EQ(view.client(), &second);
        view.detach(&first); // not attached: nothing
        EXPECT_EQ(view.client(), &second);
        view.update();
        EXPECT_EQ(first.draws.size(), 0u);
        EXPECT_EQ(second.draws.size(), 1u);
    }
    EXPECT_EQ(second.detached, 1); // the view's end lets go of its client
    // Once the view is gone, its handle no longer resolves.
    EXPECT_EQ(HostView::fromNative(handle), nullptr);
}

TEST(HostView, SizesAreClampedAndResizingRedrawsEverything)
{
    Painter painter;
    // A width or height below 1 is raised to 1.
    HostView view(0, -5);
    EXPECT_EQ(view.width(), 1);
    EXPECT_EQ(view.height(), 1);
    view.attach(&painter);
    view.update();
    // Resizing marks the whole new surface dirty, so the next draw covers 40 × 32.
    view.setSize(40, 32);
    EXPECT_EQ(cairo_image_surface_get_width(view.surface()), 40);
    EXPECT_EQ(cairo_image_surface_get_height(view.surface()), 32);
    ASSERT_TRUE(view.hasDirtyArea());
    view.update();
    EXPECT_EQ(painter.draws.back().w, 40);
    EXPECT_EQ(painter.draws.back().h, 32);
    EXPECT_EQ(view.pixel(39, 31), kBlue);
}

} // namespace
