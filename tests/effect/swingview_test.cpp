// The swing view drawn through the toolkit into a host view, and the bitmap helper. Pictures
// are left in the build folder (swing_*.png) for a look.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GUIViewAttributes.h"
#include "Nembril.h"
#include "WaveFormView.h"
#include "hostview/HostView.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/standin.h"

using namespace VSTGUI;

namespace
{

struct Rgb
{
    int r, g, b;
};

// Blue at alpha 200 over the light grey box.
bool isSwingBlue(const Rgb& c)
{
    return c.b > 200 && c.r < 120 && c.g < 120;
}

bool isBoxGrey(const Rgb& c)
{
    return c.r == 200 && c.g == 200 && c.b == 200;
}

std::string outputPath(const char* name)
{
    return std::string(TVX_TEST_OUTPUT_DIR) + "/" + name;
}

class SwingViewTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 700;

    void SetUp() override
    {
        host.reset(new hostview::HostView(kSize, kSize));
        frame = new CFrame(CRect(0, 0, kSize, kSize), nullptr);
        ASSERT_TRUE(frame->open(host->nativeHandle(), kNSView));
    }

    void TearDown() override
    {
        frame->close(); // releases the views
        StandIn::setResourceDirectory("");
    }

    CWaveFormView* addView(const CRect& rect)
    {
        auto* view = new CWaveFormView(rect);
        frame->addView(view);
        return view;
    }

    Rgb at(int x, int y)
    {
        const uint32_t p = host->pixel(x, y); // opaque here, so premultiplication changes nothing
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                   static_cast<int>(p & 255)};
    }

    // First and last blue pixel along a row or a column, -1 when none.
    std::pair<int, int> blueSpan(int fixed, int from, int to, bool alongRow)
    {
        int first = -1, last = -1;
        for (int i = from; i <= to; ++i)
            if (isSwingBlue(alongRow ? at(i, fixed) : at(fixed, i)))
            {
                if (first < 0)
                    first = i;
                last = i;
            }
        return {first, last};
    }

    std::unique_ptr<hostview::HostView> host;
    CFrame* frame = nullptr;
};

// The effect's view at its start state, straight after the request: the effect hands the view
// its coordinates at once, so the arms show before the first timer tick.
TEST_F(SwingViewTest, EffectsViewAtTheDefaultState)
{
    CNembril effect;
    effect.initialize();
    effect.prepareForPlay();
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUICustomView;
    info.pCustomViewName = "ZQWaveView";
    info.rect = VSTGUIRECT{0, 0, 600, 600}; // left, top, bottom, right
    int editor = 0;
    info.pEditor = &editor;
    auto* view = static_cast<CView*>(effect.showGUI(&info));
    ASSERT_NE(view, nullptr);
    frame->addView(view);
    ASSERT_TRUE(host->writePng(outputPath("swing_default.png").c_str()));

    EXPECT_TRUE(isBoxGrey(at(50, 50)));
    EXPECT_TRUE(isSwingBlue(at(303, 303))) << "the upper arm starts at the pivot (300, 300)";
    EXPECT_TRUE(isBoxGrey(at(296, 296)));
    EXPECT_TRUE(isSwingBlue(at(342, 342))) << "upper arm, pivot to (384.9, 384.9)";
    EXPECT_TRUE(isSwingBlue(at(402, 432))) << "lower arm, to (419.1, 478.8)";
    EXPECT_TRUE(isBoxGrey(at(250, 400))) << "left of the arms";
    // Listener 2 at (125, 500): a circle of 29.48 * 2.67 = 78.7 px hanging below it.
    const auto row = blueSpan(539, 60, 190, true);
    EXPECT_NEAR((row.first + row.second) / 2.0, 125.0, 1.5);
    EXPECT_NEAR(row.second - row.first + 1 - 5, 78.7, 1.5);
    EXPECT_TRUE(isBoxGrey(at(125, 539))) << "stroked, not filled";
    // Listener 1 at (475, 500): a circle of 5.98 * 2.67 = 16 px.
    EXPECT_TRUE(isSwingBlue(at(475, 500)));

    // A timer tick steps the swing and redraws the view.
    const uint32 draws = view->getStandInDrawCount();
    VSTGUI_VIEW_INFO tick{};
    tick.uMessage = kGUITimerPing;
    effect.showGUI(&tick);
    host->update();
    EXPECT_GT(view->getStandInDrawCount(), draws);

    VSTGUI_VIEW_INFO closing{};
    closing.uMessage = kGUIClosing;
    closing.pEditor = &editor;
    effect.showGUI(&closing);
    EXPECT_EQ(effect.m_pSwingView, nullptr);
}

// The pivot sits at half the width and y = 300 of the parent's coordinates, whatever the left
// and top of the view.
TEST_F(SwingViewTest, PivotAtHalfTheWidthIgnoringTheOrigin)
{
    const struct
    {
        CRect rect;
        int pivotX;
    } cases[] = {
        {CRect(0, 0, 600, 600), 300},
        {CRect(50, 40, 650, 690), 300},
        {CRect(0, 0, 400, 600), 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pivotX);
        frame->removeAll(true);
        CWaveFormView* view = addView(c.rect);
        // Upper arm straight down 100 px; no circles.
        view->setCoordinates(0, 100, 0, 100, 0, 0, 0, 0, 0, 0);
        host->update();
        EXPECT_TRUE(isSwingBlue(at(c.pivotX, 350)));
        EXPECT_TRUE(isBoxGrey(at(c.pivotX + 10, 350)));
        EXPECT_TRUE(isBoxGrey(at(c.pivotX, 420))) << "the arm ends at y = 400";
        EXPECT_TRUE(isBoxGrey(at(c.pivotX, 270))) << "the arm starts at y = 300";
    }
}

// A distance of 30 gives a circle 80.1 px across whose top touches its listener point.
TEST_F(SwingViewTest, CircleDiameterFollowsTheDistance)
{
    CWaveFormView* view = addView(CRect(0, 0, 600, 600));
    // Listener 1 at (0, -200) in swing coordinates, i.e. (300, 100); listener 2 out of sight.
    view->setCoordinates(0, 0, 0, 0, 0, -200, -2000, 0, 30, 0);
    ASSERT_TRUE(host->writePng(outputPath("swing_circle.png").c_str()));

    const auto row = blueSpan(140, 200, 400, true);
    ASSERT_GE(row.first, 0);
    EXPECT_NEAR((row.first + row.second) / 2.0, 300.0, 1.0);
    EXPECT_NEAR(row.second - row.first + 1 - 5, 80.1, 1.5) << "outer edge minus the line width";

    const auto column = blueSpan(300, 50, 250, false);
    ASSERT_GE(column.first, 0);
    EXPECT_NEAR(column.first + 2.5, 100.0, 1.5) << "the top touches the listener point";
    EXPECT_NEAR((column.first + column.second) / 2.0, 140.05, 1.5);
}

// What the view asks of the context, exactly: the shapes, their bounds, style, colours and width.
class RecordingContext : public CDrawContext
{
public:
    struct Shape
    {
        bool ellipse;
        CRect bounds;
        CDrawStyle style;
        CColor frame, fill;
        CCoord width;
    };

    explicit RecordingContext(cairo_t* context)
        : CDrawContext(context, CRect(0, 0, 700, 700))
    {
    }

    void drawRect(const CRect& rect, CDrawStyle style) override { record(false, rect, style); }
    void drawEllipse(const CRect& bounds, CDrawStyle style) override
    {
        record(true, bounds, style);
    }

    std::vector<Shape> shapes;

private:
    void record(bool ellipse, const CRect& r, CDrawStyle style)
    {
        shapes.push_back(Shape{ellipse, r, style, getFrameColor(), getFillColor(), getLineWidth()});
    }
};

bool sameColor(const CColor& a, const CColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// The box, then each circle: a distance d gives a circle d * 2.67 across (30 gives 80.1), centred
// horizontally on its listener point and hanging below it, in the parent's coordinates with the
// pivot at (width / 2, 300).
TEST(SwingViewShapes, BoxAndCirclesAsDrawn)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    const struct
    {
        CRect rect;
        float listenerX, listenerY, distance;
        CRect circle; // of listener 1
    } cases[] = {
        {CRect(0, 0, 600, 600), 0, -200, 30, CRect(259.95, 100, 340.05, 180.1)},
        {CRect(50, 40, 650, 690), 20, 10, 30, CRect(279.95, 310, 360.05, 390.1)},
        {CRect(0, 0, 400, 600), -175, 200, 5.98194647f, CRect(17.0141, 500, 32.9859, 515.9718)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.circle.left);
        auto* view = new CWaveFormView(c.rect);
        view->setCoordinates(0, 100, 0, 100, c.listenerX, c.listenerY, 0, 0, c.distance, 10);
        auto* context = new RecordingContext(cr);
        view->setDirty(true);
        view->draw(context);
        EXPECT_FALSE(view->isDirty()) << "drawing leaves the view clean";

        ASSERT_EQ(context->shapes.size(), 3u);
        const RecordingContext::Shape& box = context->shapes[0];
        EXPECT_FALSE(box.ellipse);
        EXPECT_EQ(box.bounds, c.rect);
        EXPECT_EQ(box.style, kDrawFilledAndStroked);
        EXPECT_TRUE(sameColor(box.fill, CColor(200, 200, 200, 255)));
        EXPECT_TRUE(sameColor(box.frame, CColor(0, 0, 0, 255)));
        EXPECT_EQ(box.width, 5);

        const double pivotX = c.rect.getWidth() / 2;
        const CRect circle2(pivotX - 13.35, 300, pivotX + 13.35, 326.7); // listener 2 at (0, 0)
        const CRect* expected[] = {&c.circle, &circle2};
        for (int i = 0; i < 2; ++i)
        {
            const RecordingContext::Shape& circle = context->shapes[1 + i];
            EXPECT_TRUE(circle.ellipse);
            EXPECT_NEAR(circle.bounds.left, expected[i]->left, 1e-3) << i;
            EXPECT_NEAR(circle.bounds.top, expected[i]->top, 1e-3) << i;
            EXPECT_NEAR(circle.bounds.right, expected[i]->right, 1e-3) << i;
            EXPECT_NEAR(circle.bounds.bottom, expected[i]->bottom, 1e-3) << i;
            EXPECT_EQ(circle.style, kDrawStroked);
            EXPECT_TRUE(sameColor(circle.frame, CColor(0, 0, 255, 200)));
            EXPECT_EQ(circle.width, 5);
        }
        context->forget();
        view->forget();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_F(SwingViewTest, FreshViewDrawsAPlainBox)
{
    addView(CRect(0, 0, 600, 600)); // nothing set: every coordinate is 0
    host->update();
    EXPECT_TRUE(isBoxGrey(at(300, 300)));
    EXPECT_TRUE(isBoxGrey(at(100, 500)));
    EXPECT_EQ(at(1, 300).r, 0) << "black frame";
}

TEST_F(SwingViewTest, NonFiniteCoordinatesDrawOnlyTheBox)
{
    CWaveFormView* view = addView(CRect(0, 0, 600, 600));
    view->setCoordinates(NAN, 100, 0, 100, 0, 0, 0, 0, INFINITY, 0);
    host->update();
    EXPECT_TRUE(isBoxGrey(at(300, 350)));
}

TEST_F(SwingViewTest, BackgroundBitmapReplacesTheWholeDrawing)
{
    // A red image as the view's background.
    const std::string folder = TVX_TEST_OUTPUT_DIR;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(image, (folder + "/swing_background.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(image);
    StandIn::setResourceDirectory(folder);

    CWaveFormView* view = addView(CRect(0, 0, 600, 600));
    CVSTGUIHelper helper;
    CBitmap* bitmap = helper.loadBitmap(CResourceDescription("swing_background.png"));
    ASSERT_NE(bitmap, nullptr);
    view->setBackground(bitmap);
    bitmap->forget();
    view->setCoordinates(0, 100, 0, 100, 0, -200, 0, 0, 30, 0);
    host->update();
    // Drawing the bitmap alone also leaves the view clean.
    view->setDirty(true);
    cairo_surface_t* scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* scratch = cairo_create(scratchSurface);
    auto* context = new RecordingContext(scratch);
    view->draw(context);
    EXPECT_FALSE(view->isDirty());
    context->forget();
    cairo_destroy(scratch);
    cairo_surface_destroy(scratchSurface);
    for (const auto& p :
         {std::make_pair(300, 350), std::make_pair(2, 300), std::make_pair(300, 100)})
    {
        const Rgb c = at(p.first, p.second);
        EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 0) << p.first << "," << p.second;
    }
}

// ---------------------------------------------------------------------------------------------
// Bitmap helper

TEST(GUIViewAttributes, RectangleFieldsSwapIntoTheToolkitsOrder)
{
    CVSTGUIHelper helper;
    const CRect r = helper.getRectWithVSTGUIRECT(VSTGUIRECT{10, 20, 120, 110});
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 120);
}

TEST(GUIViewAttributes, BitmapsNamedByARequest)
{
    CVSTGUIHelper helper;
    VSTGUI_VIEW_INFO info{};
    info.pBitmapFileName = "knob.png";
    info.pHandleBitmapFileName = "";
    info.pOffBitmapFileName = nullptr;

    CBitmap* bitmap = helper.loadBitmap(&info);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_STREQ(bitmap->getResourceDescription().getName(), "knob.png");
    EXPECT_EQ(dynamic_cast<CNinePartTiledBitmap*>(bitmap), nullptr);
    bitmap->forget();
    EXPECT_EQ(helper.loadHandleBitmap(&info), nullptr) << "empty name";
    EXPECT_EQ(helper.loadOffBitmap(&info), nullptr) << "no name";
    EXPECT_EQ(helper.loadBitmap(static_cast<const VSTGUI_VIEW_INFO*>(nullptr)), nullptr);

    // Nine-part tiled: the same offsets for all three; unusable offsets read as 0.
    info.bNinePartTiled = true;
    info.pOffBitmapFileName = "frame.png";
    info.dNinePartTiledOffsets[0] = 4;
    info.dNinePartTiledOffsets[1] = -3;
    info.dNinePartTiledOffsets[2] = NAN;
    info.dNinePartTiledOffsets[3] = 6.5;
    for (CBitmap* b : {helper.loadBitmap(&info), helper.loadOffBitmap(&info)})
    {
        auto* tiled = dynamic_cast<CNinePartTiledBitmap*>(b);
        ASSERT_NE(tiled, nullptr);
        EXPECT_EQ(tiled->getPartOffsets().left, 4);
        EXPECT_EQ(tiled->getPartOffsets().top, 0);
        EXPECT_EQ(tiled->getPartOffsets().right, 0);
        EXPECT_EQ(tiled->getPartOffsets().bottom, 6.5);
        b->forget();
    }

    // Each offset goes to its own side.
    const double distinct[4] = {1, 2, 3, 4};
    std::memcpy(info.dNinePartTiledOffsets, distinct, sizeof(distinct));
    auto* tiled = dynamic_cast<CNinePartTiledBitmap*>(helper.loadBitmap(&info));
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->getPartOffsets().left, 1);
    EXPECT_EQ(tiled->getPartOffsets().top, 2);
    EXPECT_EQ(tiled->getPartOffsets().right, 3);
    EXPECT_EQ(tiled->getPartOffsets().bottom, 4);
    tiled->forget();
}

// Names from a description may only name bundle resources.
TEST(GUIViewAttributes, UnacceptableBitmapNamesGiveNoBitmap)
{
    const std::string longName = std::string(2000, 'a') + ".png";
    const std::string limitName = std::string(1019, 'b') + ".png"; // 1023 bytes
    const struct
    {
        std::string name;
        bool accepted;
    } cases[] = {
        {"knob.png", true},
        {"images/knob.png", true},
        {"..knob.png", true},
        {limitName, true},
        {limitName + "x", false},
        {longName, false},
        {"/etc/passwd.png", false},
        {"../x.png", false},
        {"images/../../x.png", false},
        {"images/..", false},
        {"", false},
    };
    CVSTGUIHelper helper;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(isAcceptableBitmapName(c.name.c_str()), c.accepted);
        VSTGUI_VIEW_INFO info{};
        info.pHandleBitmapFileName = c.name.c_str();
        CBitmap* bitmap = helper.loadHandleBitmap(&info);
        EXPECT_EQ(bitmap != nullptr, c.accepted);
        if (bitmap)
            bitmap->forget();
    }
}

} // namespace
