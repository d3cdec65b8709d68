// Drawing through the view tree into the host view: coordinates, clipping, alpha, shapes,
// text and bitmaps, checked on the pixels of the host view's image.

#include "toolkit_fixture.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace toolkit_test
{
namespace
{

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

class DrawingTest : public WindowFixture
{
};

// A 60 x 60 white container at (20,10) holds a 10 x 10 red child at (5,5), so the child covers
// frame pixels x 25..34 and y 15..24. Right and bottom edges are exclusive, which is why (35,24)
// and (25,25) already show the container's white.
TEST_F(DrawingTest, ContainerAtOffsetDrawsChildInItsOwnCoordinates)
{
    openFrame(100, 80);
    auto* box = new CViewContainer(CRect(20, 10, 80, 70));
    box->setBackgroundColor(kWhiteCColor);
    auto* child = new FillView(CRect(5, 5, 15, 15), kRedCColor);
    box->addView(child);
    frame->addView(box);

    EXPECT_EQ(at(25, 15), kRed); // child's top-left: container (20,10) + (5,5)
    EXPECT_EQ(at(34, 24), kRed); // child's bottom-right pixel
    EXPECT_EQ(at(35, 24), kWhite);
    EXPECT_EQ(at(24, 15), kWhite);
    EXPECT_EQ(at(25, 25), kWhite);
    EXPECT_EQ(at(10, 5), kBlack); // the frame's default background
    // The container spans x 20..79 and y 10..69, so (80,70) lies just past both of its exclusive
    // edges.
    EXPECT_EQ(at(79, 69), kWhite);
    EXPECT_EQ(at(80, 70), kBlack);
}

// Offsets add through both levels of nesting. The 5 x 5 green child starts at (18,31) and ends at
// (22,35); the pixels just before its start and just past its end show the blue of the inner
// container.
TEST_F(DrawingTest, NestedContainersAddUpAndConvertPoints)
{
    openFrame(100, 100);
    auto* outer = new CViewContainer(CRect(10, 20, 90, 90));
    auto* inner = new CViewContainer(CRect(5, 7, 60, 60));
    inner->setBackgroundColor(kBlueCColor);
    auto* child = new FillView(CRect(3, 4, 8, 9), kGreenCColor);
    inner->addView(child);
    outer->addView(inner);
    frame->addView(outer);

    EXPECT_EQ(at(18, 31), kGreen); // 10+5+3, 20+7+4
    EXPECT_EQ(at(17, 31), kBlue);
    EXPECT_EQ(at(22, 35), kGreen);
    EXPECT_EQ(at(23, 36), kBlue);

    // The child's frameToLocal subtracts both container offsets: 18-10-5 = 3 and 31-20-7 = 4.
    // localToFrame then adds them back, so the round trip returns the original point.
    CPoint p(18, 31);
    child->frameToLocal(p); // into the child's parent (inner) space
    EXPECT_EQ(p, CPoint(3, 4));
    child->localToFrame(p);
    EXPECT_EQ(p, CPoint(18, 31));
    CPoint q(18, 31);
    // Converting through inner itself gives the same (3,4) as converting through its child,
    // because both conversions end in the inner container's coordinate space.
    inner->frameToLocal(q); // a container's own space
    EXPECT_EQ(q, CPoint(3, 4));
}

// A view whose drawing spills outside its rect.
class SpillView : public CView
{
public:
    using CView::CView;
    // Fills the view rect grown by 10 on every side. For (20,20,30,30) that would be 10..39, so
    // any red seen outside 20..29 would mean the clip was not applied.
    void draw(CDrawContext* context) override
    {
        context->setFillColor(kRedCColor);
        CRect big = getViewSize();
        big.extend(10, 10);
        context->drawRect(big, kDrawFilled);
    }
};

TEST_F(DrawingTest, ViewsAreClippedToTheirRect)
{
    openFrame(60, 60);
    frame->addView(new SpillView(CRect(20, 20, 30, 30)));
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(29, 29), kRed);
    EXPECT_EQ(at(19, 25), kBlack);
    EXPECT_EQ(at(30, 25), kBlack);
}

// A hidden view and a view with alpha 0 both count as not visible. Their FillView draw counters
// stay 0, so they are skipped before drawing rather than drawn and then covered.
TEST_F(DrawingTest, InvisibleAndFullyTransparentViewsAreNotDrawn)
{
    openFrame(40, 20);
    auto* hidden = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    auto* faded = new FillView(CRect(10, 0, 20, 10), kRedCColor);
    auto* half = new FillView(CRect(20, 0, 30, 10), kRedCColor);
    frame->addView(hidden);
    frame->addView(faded);
    frame->addView(half);
    hidden->setVisible(false);
    faded->setAlphaValue(0.f);
    half->setAlphaValue(0.5f);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(faded->isVisible());
    EXPECT_EQ(at(5, 5), kBlack);
    EXPECT_EQ(at(15, 5), kBlack);
    // Half-alpha red over the black frame gives 255 * 0.5 = 127.5 in red. The tolerance of 2
    // accepts either rounding, while green must stay exactly 0.
    Rgb blended = at(25, 5);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_EQ(blended.g, 0);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(faded->draws, 0);
}

// Draws one shape chosen by the test, in frame colour red / fill colour green.
class ShapeView : public CView
{
public:
    // Every shape test shares this view: draw sets a red frame colour, a green fill colour and a
    // line width of 1, then hands the view rect to the test's callback. Each callback therefore
    // starts from the same context state.
    ShapeView(const CRect& r, std::function<void(CDrawContext*, const CRect&)> f)
        : CView(r),
          paint(std::move(f))
    {
    }
    void draw(CDrawContext* context) override
    {
        context->setFrameColor(kRedCColor);
        context->setFillColor(kGreenCColor);
        context->setLineWidth(1);
        paint(context, getViewSize());
        setDirty(false);
    }
    // Called once per draw with the context and the view's own rect. The callbacks here ignore the
    // rect and use absolute coordinates, which match because each ShapeView sits at the frame
    // origin.
    std::function<void(CDrawContext*, const CRect&)> paint;
};

// Every check compares colours exactly, so a partly covered pixel would fail. A one-pixel line on
// row 5 must light rows 4 and 6 not at all and row 5 fully, from x 2 through x 11.
TEST_F(DrawingTest, OnePixelLinesAndRectanglesCoverWholePixels)
{
    openFrame(40, 40);
    frame->addView(new ShapeView(CRect(0, 0, 40, 40),
                                 [](CDrawContext* c, const CRect&)
                                 {
                                     c->drawLine(CPoint(2, 5), CPoint(12, 5));
                                     // The one-pixel stroke lands on the rect's first and last
                                     // columns and rows (20 and 29), leaves the middle black, and
                                     // never reaches x 30.
                                     c->drawRect(CRect(20, 20, 30, 30), kDrawStroked);
                                     // A filled (2,20,6,24) covers x 2..5 and y 20..23, so (6,23)
                                     // stays black.
                                     c->drawRect(CRect(2, 20, 6, 24), kDrawFilled);
                                 }));
    EXPECT_EQ(at(2, 5), kRed);
    EXPECT_EQ(at(11, 5), kRed);
    EXPECT_EQ(at(7, 4), kBlack);
    EXPECT_EQ(at(7, 6), kBlack);
    // A stroked rect stays inside its bounds.
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(29, 29), kRed);
    EXPECT_EQ(at(25, 25), kBlack);
    EXPECT_EQ(at(30, 25), kBlack);
    EXPECT_EQ(at(2, 20), kGreen);
    EXPECT_EQ(at(5, 23), kGreen);
    EXPECT_EQ(at(6, 23), kBlack);
}

// The ellipse in (0,0,20,20) is a circle of radius 10 about (10,10). Pixel (1,1) has its centre
// about 12 away, so it stays black. The triangle (30,0), (50,10), (30,20) is closed by repeating
// its first point; at x = 48 it spans only y 9..11, so (48,2) is outside.
TEST_F(DrawingTest, EllipsesAndPolygonsFillTheirShape)
{
    openFrame(60, 30);
    frame->addView(new ShapeView(
        CRect(0, 0, 60, 30),
        [](CDrawContext* c, const CRect&)
        {
            c->drawEllipse(CRect(0, 0, 20, 20), kDrawFilled);
            c->drawPolygon({CPoint(30, 0), CPoint(50, 10), CPoint(30, 20), CPoint(30, 0)},
                           kDrawFilled);
            c->drawEllipse(CRect(50, 0, 50, 10), kDrawFilled); // empty: nothing, no error
        }));
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(1, 1), kBlack); // outside the circle, inside its bounds
    EXPECT_EQ(at(32, 10), kGreen);
    EXPECT_EQ(at(48, 2), kBlack);
}

// NaN or infinite coordinates, and a NaN line width, make those calls draw nothing. The final
// green fill still covers x 0..9 and y 0..9, which shows that the context keeps drawing
// afterwards.
TEST_F(DrawingTest, NonFiniteGeometryDrawsNothing)
{
    openFrame(20, 20);
    const double nan = std::nan("");
    frame->addView(new ShapeView(CRect(0, 0, 20, 20),
                                 [nan](CDrawContext* c, const CRect&)
                                 {
                                     c->drawRect(CRect(nan, 0, 10, 10), kDrawFilled);
                                     c->drawLine(CPoint(0, nan), CPoint(10, 10));
                                     c->drawEllipse(CRect(0, 0, INFINITY, 10), kDrawFilled);
                                     c->setLineWidth(nan);
                                     c->drawRect(CRect(0, 0, 10, 10),
                                                 kDrawFilled); // still works afterwards
                                 }));
    EXPECT_EQ(at(5, 5), kGreen);
    EXPECT_EQ(at(15, 15), kBlack);
}

// A line width beyond any integer (a description's "frame-width") strokes without an undefined
// conversion, and what is drawn after it still draws.
TEST_F(DrawingTest, HugeLineWidthsLeaveTheContextDrawing)
{
    openFrame(20, 20);
    frame->addView(
        new ShapeView(CRect(0, 0, 20, 20),
                      [](CDrawContext* c, const CRect&)
                      {
                          // A width of 1e300 is far beyond any integer. The stroked rect, line and
                          // open polygon all use it before the width is set back to 1.
                          c->setLineWidth(1e300);
                          c->drawRect(CRect(0, 0, 10, 10), kDrawStroked);
                          c->drawLine(CPoint(0, 0), CPoint(10, 10));
                          c->drawPolygon({CPoint(0, 0), CPoint(5, 0), CPoint(5, 5)}, kDrawStroked);
                          c->setLineWidth(1);
                          c->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
                      }));
    // The blue view is added after the ShapeView, so blue at (2,17) shows that views drawn later
    // still draw.
    frame->addView(new FillView(CRect(0, 15, 5, 20), kBlueCColor));
    EXPECT_EQ(at(15, 15), kGreen);
    EXPECT_EQ(at(2, 17), kBlue);
}

// Text drawn in white, aligned as asked.
class TextView : public CView
{
public:
    TextView(const CRect& r, CHoriTxtAlign a)
        : CView(r),
          align(a)
    {
    }
    // Draws "Il" in white with the big normal font, inside the view rect, using the alignment
    // given at construction.
    void draw(CDrawContext* context) override
    {
        context->setFont(kNormalFontBig);
        context->setFontColor(kWhiteCColor);
        context->drawString("Il", getViewSize(), align);
        setDirty(false);
    }
    CHoriTxtAlign align;
};

// Counts the columns in [x0,x1) that have at least one pixel in rows [y0,y1) whose red channel
// exceeds 128. The break stops at a column's first inked pixel, so a column counts once however
// many of its pixels are lit. Black, green and blue all have red 0, so only white text ink counts.
int inkColumns(hostview::HostView& v, int x0, int x1, int y0, int y1)
{
    int columns = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (rgbOf(v.pixel(x, y)).r > 128)
            {
                ++columns;
                break;
            }
    return columns;
}

// inkColumns reads view->pixel directly, so update() runs first. Left text must ink only x 0..19,
// right text only x 180..199, and centred text must ink x 90..109 while leaving x 0..79 bare.
TEST_F(DrawingTest, TextIsDrawnWithTheAlignmentAsked)
{
    openFrame(200, 60);
    frame->addView(new TextView(CRect(0, 0, 200, 20), kLeftText));
    frame->addView(new TextView(CRect(0, 20, 200, 40), kRightText));
    frame->addView(new TextView(CRect(0, 40, 200, 60), kCenterText));
    view->update();
    EXPECT_GT(inkColumns(*view, 0, 20, 0, 20), 0);
    EXPECT_EQ(inkColumns(*view, 20, 200, 0, 20), 0);
    EXPECT_GT(inkColumns(*view, 180, 200, 20, 40), 0);
    EXPECT_EQ(inkColumns(*view, 0, 180, 20, 40), 0);
    EXPECT_GT(inkColumns(*view, 90, 110, 40, 60), 0);
    EXPECT_EQ(inkColumns(*view, 0, 80, 40, 60), 0);
}

TEST(FontTest, BuiltInFontsAndSizes)
{
    EXPECT_STREQ(kSystemFont->getName(), "Lucida Grande");
    EXPECT_EQ(kSystemFont->getSize(), 12);
    EXPECT_STREQ(kNormalFontVeryBig->getName(), "Arial");
    EXPECT_EQ(kNormalFontVeryBig->getSize(), 18);
    EXPECT_EQ(kNormalFontVerySmall->getSize(), 9);
    EXPECT_STREQ(kSymbolFont->getName(), "Symbol");
    EXPECT_STREQ(CFontDesc::familyFor("Arial"), "DejaVu Sans");
    EXPECT_NE(kNormalFont->getPlatformFont(), nullptr);
    // The count is saved before five forget calls, and it must stop at 1 instead of reaching 0.
    // The loop below then calls remember references - 1 times to restore it; for example, a saved
    // count of 3 goes to 1 and then back to 3.
    const int32 references = kNormalFont->getNbReference();
    for (int i = 0; i < 5; ++i)
        kNormalFont->forget(); // a careless release never deletes a shared font
    EXPECT_EQ(kNormalFont->getNbReference(), 1);
    for (int i = 1; i < references; ++i)
        kNormalFont->remember();

    // Both a size of 0 and a NaN size set later report an effective size of 12. Setting bold and
    // italic together still yields a platform font.
    auto* font = new CFontDesc("Arial", 0, 0);
    EXPECT_EQ(font->getEffectiveSize(), 12); // size 0 draws at the platform default
    font->setSize(std::nan(""));
    EXPECT_EQ(font->getEffectiveSize(), 12);
    font->setStyle(kBoldFace | kItalicFace);
    EXPECT_NE(font->getPlatformFont(), nullptr);
    font->forget();
}

// FreeType takes no size from 65536 on, and cairo answers such a size by putting the whole
// context into its error state, where nothing more draws: text above StandIn::kMaxFontSize
// draws and measures nothing, whether the size comes from the font or from the context.
TEST_F(DrawingTest, TextAboveTheLargestFontSizeDrawsNothingAndTheRestStillDraws)
{
    // Each case pairs a font size with a context size. The four font-size cases pass a context
    // size of 0, and the last case keeps a font of 12 but passes 70000 to setFont. draws tells
    // whether "W" should measure wider than 0 and leave ink.
    struct Case
    {
        const char* what;
        CCoord fontSize;
        CCoord contextSize;
        bool draws;
    } cases[] = {
        {"font at the largest size", StandIn::kMaxFontSize, 0, true},
        {"font just above it", StandIn::kMaxFontSize + 1, 0, false},
        {"font of 65536", 65536, 0, false},
        {"font of 1e300", 1e300, 0, false},
        {"context size of 70000", 12, 70000, false},
    };
    openFrame(40, 20);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // removeAll clears the previous case's views and width is reset to -1, so each case's
        // measurement and pixels come only from its own draw.
        frame->removeAll();
        CCoord width = -1;
        frame->addView(new ShapeView(CRect(0, 0, 40, 20),
                                     [&c, &width](CDrawContext* context, const CRect&)
                                     {
                                         auto* font = new CFontDesc("Arial", c.fontSize);
                                         context->setFont(font, c.contextSize);
                                         font->forget();
                                         context->setFontColor(kWhiteCColor);
                                         // width is captured by reference, so the measurement
                                         // taken inside draw reaches the test body. A value of -1
                                         // would mean the callback never ran.
                                         width = context->getStringWidth("W");
                                         context->drawString("W", CRect(0, 0, 20, 20));
                                         context->drawString("W", CPoint(0, 15));
                                         // A green rect drawn after both drawString calls, plus a
                                         // blue FillView beside it, must appear in every case.
                                         // This shows that text which fails to draw leaves the
                                         // rest of the drawing working.
                                         context->drawRect(CRect(30, 0, 40, 20), kDrawFilled);
                                     }));
        frame->addView(new FillView(CRect(20, 0, 30, 20), kBlueCColor));
        EXPECT_EQ(at(35, 10), kGreen);
        EXPECT_EQ(at(25, 10), kBlue);
        EXPECT_EQ(width > 0, c.draws);
        if (!c.draws)
        {
            // Only the left 20 columns can hold text ink here, since green and blue have a red
            // channel of 0.
            EXPECT_EQ(inkColumns(*view, 0, 20, 0, 20), 0);
        }
    }
}

TEST_F(DrawingTest, StringWidthGrowsWithTheText)
{
    openFrame(10, 10);
    // The test builds its own cairo image surface and context to measure strings without a view.
    // The CDrawContext is released before the cairo context and surface it was built on.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(s);
    auto* context = new CDrawContext(cr, CRect(0, 0, 10, 10));
    context->setFont(kNormalFont);
    CCoord one = context->getStringWidth("W");
    CCoord two = context->getStringWidth("WW");
    EXPECT_GT(one, 0);
    // Two W's must measure within half a pixel of twice one W. An empty string and a null pointer
    // both measure 0.
    EXPECT_NEAR(two, 2 * one, 0.5);
    EXPECT_EQ(context->getStringWidth(""), 0);
    EXPECT_EQ(context->getStringWidth(nullptr), 0);
    context->forget();
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// ---- bitmaps --------------------------------------------------------------------------

class BitmapTest : public WindowFixture
{
protected:
    // Files written here by writePng or write are what CResourceDescription names load in the
    // bitmap tests. Its path also serves to build absolute names and to make a subfolder.
    ImageFolder resources;
};

// Draws its bitmap at its rect from a source offset.
class BitmapView : public CView
{
public:
    // Takes the bitmap as the view background and keeps offset, the source point where drawing
    // into the view rect begins.
    BitmapView(const CRect& r, CBitmap* b, CPoint o)
        : CView(r),
          offset(o)
    {
        setBackground(b);
    }
    void draw(CDrawContext* context) override
    {
        getBackground()->draw(context, getViewSize(), offset);
        setDirty(false);
    }
    CPoint offset;
};

// Of the 4 x 8 bitmap, rows 0..3 are red and 4..7 are blue. A 4 x 4 view from offset (0,0) shows
// only red, while offset (0,4) shows only blue.
TEST_F(BitmapTest, BitmapDrawsFromItsOffsetIntoTheDestination)
{
    // 4 x 8: top half red, bottom half blue.
    resources.writePng("halves.png", 4, 8,
                       [](int, int y) { return y < 4 ? kRedCColor : kBlueCColor; });
    openFrame(20, 20);
    auto* bitmap = new CBitmap(CResourceDescription("halves.png"));
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 4);
    EXPECT_EQ(bitmap->getHeight(), 8);
    frame->addView(new BitmapView(CRect(0, 0, 4, 4), bitmap, CPoint(0, 0)));
    frame->addView(new BitmapView(CRect(10, 0, 14, 4), bitmap, CPoint(0, 4)));
    // The views hold their own references after setBackground, so the creator's reference can go
    // here while they still draw.
    bitmap->forget();
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(3, 3), kRed);
    EXPECT_EQ(at(0, 4), kBlack); // clipped to the destination
    EXPECT_EQ(at(10, 0), kBlue);
    EXPECT_EQ(at(13, 3), kBlue);
}

// White at alpha 0.5 over black gives red 128. Inside a page of alpha 0.5 the effective alpha is
// 0.25, which gives about 64. A NaN alpha leaves the pixels black.
TEST_F(BitmapTest, BitmapAlphaMultipliesWithTheContainersAlpha)
{
    resources.writePng("white.png", 10, 10, [](int, int) { return kWhiteCColor; });
    openFrame(40, 10);
    auto* bitmap = new CBitmap(CResourceDescription("white.png"));
    struct AlphaView : CView
    {
        AlphaView(const CRect& r, CBitmap* b, float a)
            : CView(r),
              alpha(a)
        {
            setBackground(b);
        }
        void draw(CDrawContext* context) override
        {
            getBackground()->draw(context, getViewSize(), CPoint(0, 0), alpha);
            setDirty(false);
        }
        float alpha;
    };
    frame->addView(new AlphaView(CRect(0, 0, 10, 10), bitmap, 0.5f));
    auto* page = new CViewContainer(CRect(10, 0, 20, 10)); // a page fading in
    page->addView(new AlphaView(CRect(0, 0, 10, 10), bitmap, 0.5f));
    page->setAlphaValue(0.5f);
    frame->addView(page);
    frame->addView(new AlphaView(CRect(20, 0, 30, 10), bitmap, std::nanf("")));
    bitmap->forget();
    EXPECT_NEAR(at(5, 5).r, 128, 2);
    EXPECT_NEAR(at(15, 5).r, 64, 2); // page background (black at half alpha) under a quarter
    EXPECT_EQ(at(25, 5), kBlack);    // a non-finite alpha draws nothing
}

TEST_F(BitmapTest, BackgroundOfAPlainViewFillsItsRect)
{
    resources.writePng("green.png", 6, 6, [](int, int) { return kGreenCColor; });
    openFrame(20, 20);
    auto* plain = new CView(CRect(5, 5, 11, 11));
    auto* bitmap = new CBitmap(CResourceDescription("green.png"));
    plain->setBackground(bitmap);
    // setBackground took a second reference, so forget leaves the view's alone. The 6 x 6 bitmap
    // then fills pixels 5..10 of the 6 x 6 view.
    EXPECT_EQ(bitmap->getNbReference(), 2);
    bitmap->forget();
    frame->addView(plain);
    EXPECT_EQ(at(5, 5), kGreen);
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(11, 11), kBlack);
}

TEST_F(BitmapTest, UnloadableNamesGiveAnEmptyBitmapThatDrawsNothing)
{
    resources.writePng("ok.png", 2, 2, [](int, int) { return kRedCColor; });
    ::mkdir((resources.path + "/sub").c_str(), 0700);
    resources.writePng("sub/inner.png", 2, 2, [](int, int) { return kRedCColor; });
    const std::string absolute = resources.path + "/ok.png";      // exists, but absolute
    // 1020 a's plus ".png" make 1024 bytes.
    const std::string longName = std::string(1020, 'a') + ".png"; // 1024 bytes
    // Relative names inside the folder, including its subfolder, load. Absolute names, any ".."
    // component (even one that stays inside), an over-long name and the empty name do not. Each
    // rejected case reports 0 by 0.
    struct Case
    {
        std::string name;
        bool loads;
    } cases[] = {
        {"ok.png", true},  {"sub/inner.png", true}, {"missing.png", false},
        {absolute, false}, {"../ok.png", false},    {"sub/../ok.png", false},
        {"..", false},     {longName, false},       {"", false},
    };
    openFrame(10, 10);
    for (const auto& c : cases)
    {
        // Only the first 40 characters are traced, so the 1024-byte name stays readable in a
        // failure message.
        SCOPED_TRACE(c.name.substr(0, 40));
        auto* bitmap = new CBitmap(CResourceDescription(c.name.c_str()));
        EXPECT_EQ(bitmap->isLoaded(), c.loads);
        if (!c.loads)
        {
            EXPECT_EQ(bitmap->getWidth(), 0);
            EXPECT_EQ(bitmap->getHeight(), 0);
        }
        bitmap->forget();
    }
    // 1019 b's plus ".png" make 1023 bytes, and the name check accepts that length. It rejects a
    // null name.
    EXPECT_TRUE(StandIn::isAcceptableResourceName(std::string(1019, 'b').append(".png").c_str()));
    EXPECT_FALSE(StandIn::isAcceptableResourceName(nullptr));

    // An empty bitmap as a view background draws nothing.
    auto* empty = new CBitmap(CResourceDescription("missing.png"));
    auto* plain = new CView(CRect(0, 0, 10, 10));
    plain->setBackground(empty);
    empty->forget();
    frame->addView(plain);
    EXPECT_EQ(at(5, 5), kBlack);
}

// A black PNG of one bit a pixel declaring width x height: its rows of zeros compress so well
// that even 16000 x 16000 pixels take about 31 kB.
std::string blackPng(uint32_t width, uint32_t height)
{
    // Appends v as four bytes, most significant first; for example, 20 becomes 00 00 00 14.
    auto bigEndian = [](std::string& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(v >> shift);
    };
    // Appends one PNG chunk in the standard layout: the data length, the type followed by the
    // data, and a CRC-32 computed over the type and data together.
    auto chunk = [&bigEndian](std::string& out, const char* type, const std::string& data)
    {
        const std::string body = type + data;
        bigEndian(out, static_cast<uint32_t>(data.size()));
        out += body;
        bigEndian(out, static_cast<uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string header;
    bigEndian(header, width);
    bigEndian(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, no interlace
    // Each row: filter byte 0 and (width + 7) / 8 bytes of pixels, all zero.
    uint64_t left = uint64_t(height) * (1 + (uint64_t(width) + 7) / 8);
    // One 64 KiB block of zeros is fed to deflate again and again, so even huge images never need
    // their raw rows in memory.
    std::vector<unsigned char> zeros(1 << 16), out(1 << 16);
    std::string pixels;
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    int flush = Z_NO_FLUSH;
    // Each pass feeds at most 65536 zeros, and the pass that uses up the last of them asks for
    // Z_FINISH. When the height is 0, the first pass feeds nothing and finishes at once, still
    // producing a complete stream.
    while (flush != Z_FINISH)
    {
        const auto n = static_cast<uInt>(std::min<uint64_t>(left, zeros.size()));
        left -= n;
        flush = left > 0 ? Z_NO_FLUSH : Z_FINISH;
        z.next_in = zeros.data();
        z.avail_in = n;
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            pixels.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // The signature comes first, followed by the IHDR, IDAT and IEND chunks, in that order.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", pixels);
    chunk(png, "IEND", "");
    return png;
}

// An image too large to decode or not readable as a PNG gives an empty bitmap, as a missing one.
TEST_F(BitmapTest, ImagesTooLargeOrBrokenGiveAnEmptyBitmap)
{
    // Every case is written over the same image.png, and only the 20 x 10 one may load. The header
    // chunk is 4 + 4 + 13 + 4 bytes, so after the 8-byte signature it ends at byte 33. Cutting at
    // 33 + 10 therefore stops inside the pixel chunk, and cutting at 20 stops inside the header.
    const std::string small = blackPng(20, 10);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"20 x 10, made the same way", small, true},
        {"16000 x 16000 in 31 kB", blackPng(16000, 16000), false},
        {"one row above the largest", blackPng(8192, StandIn::kMaxImagePixels / 8192 + 1), false},
        {"wider than cairo takes", blackPng(32768, 2), false},
        {"width 0", blackPng(0, 10), false},
        {"height 0", blackPng(20, 0), false},
        {"cut inside its pixels", small.substr(0, 33 + 10), false},
        {"cut inside its header", small.substr(0, 20), false},
        {"not a PNG", std::string("GIF89a\x14\x00\x0a\x00", 10), false},
        {"empty", "", false},
    };
    openFrame(30, 20);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        resources.write("image.png", c.bytes);
        auto* bitmap = new CBitmap(CResourceDescription("image.png"));
        EXPECT_EQ(bitmap->isLoaded(), c.loads);
        EXPECT_EQ(bitmap->getWidth(), c.loads ? 20 : 0);
        EXPECT_EQ(bitmap->getHeight(), c.loads ? 10 : 0);
        frame->removeAll();
        // Each bitmap, empty or not, is also drawn through a view, so drawing an empty bitmap must
        // run without error.
        frame->addView(new BitmapView(CRect(0, 0, 30, 20), bitmap, CPoint(0, 0)));
        bitmap->forget();
        view->update();
    }
}

// Bitmaps stay objects of their own, but those of one file share its decoded pixels while any
// of them lives; a changed file is decoded anew.
TEST_F(BitmapTest, BitmapsOfOneFileShareItsPixelsUntilTheLastGoes)
{
    resources.writePng("shared.png", 2, 2, [](int, int) { return kRedCColor; });
    auto* first = new CBitmap(CResourceDescription("shared.png"));
    auto* second = new CBitmap(CResourceDescription("shared.png"));
    auto* tiled = new CNinePartTiledBitmap(CResourceDescription("shared.png"),
                                           CNinePartTiledDescription(1, 1, 1, 1));
    ASSERT_TRUE(first->isLoaded());
    // Three separate objects, one of them nine-part tiled, report the same platform bitmap, yet
    // each keeps its own reference count of 1.
    EXPECT_EQ(second->getPlatformBitmap(), first->getPlatformBitmap());
    EXPECT_EQ(tiled->getPlatformBitmap(), first->getPlatformBitmap());
    EXPECT_EQ(first->getNbReference(), 1);
    EXPECT_EQ(second->getNbReference(), 1);
    bool freed = false;
    // Cairo identifies user data by the key's address, so the key is static to keep that address
    // valid for the surface's whole life. Cairo calls the destroy function when the surface is
    // finally freed, which sets freed.
    static const cairo_user_data_key_t kFreed{};
    cairo_surface_set_user_data(first->getPlatformBitmap(), &kFreed, &freed,
                                [](void* flag) { *static_cast<bool*>(flag) = true; });

    // Rewriting the file as 3 x 3 blue makes a new load decode a new surface, while second still
    // has the old 2 x 2 red pixels.
    resources.writePng("shared.png", 3, 3, [](int, int) { return kBlueCColor; });
    auto* changed = new CBitmap(CResourceDescription("shared.png"));
    EXPECT_EQ(changed->getWidth(), 3);
    EXPECT_NE(changed->getPlatformBitmap(), first->getPlatformBitmap());
    EXPECT_EQ(second->getWidth(), 2); // keeps the pixels it was made with
    openFrame(10, 4);
    frame->addView(new BitmapView(CRect(0, 0, 2, 2), second, CPoint(0, 0)));
    frame->addView(new BitmapView(CRect(4, 0, 7, 3), changed, CPoint(0, 0)));
    EXPECT_EQ(at(1, 1), kRed);
    EXPECT_EQ(at(6, 2), kBlue);

    first->forget();
    tiled->forget();
    second->forget();
    // After first, tiled and second are forgotten, the view's reference to second keeps the shared
    // surface alive. Removing the views releases it and fires the callback.
    EXPECT_FALSE(freed); // the view still holds the second
    frame->removeAll();
    EXPECT_TRUE(freed);
    changed->forget();
}

TEST_F(BitmapTest, NinePartBitmapCopiesCornersAndTilesTheRest)
{
    // 5 x 5 source: 1-pixel border parts, each column/row a distinct colour pattern.
    //   corners red, edges green, centre blue; the centre is 3 x 3 with its middle white.
    resources.writePng("nine.png", 5, 5,
                       [](int x, int y)
                       {
                           // Pixels on both borders are the red corners, pixels on one border are
                           // the green edges, and the inner 3 x 3 is blue with a white middle.
                           bool edgeX = x == 0 || x == 4, edgeY = y == 0 || y == 4;
                           if (edgeX && edgeY)
                               return kRedCColor;
                           if (edgeX || edgeY)
                               return kGreenCColor;
                           return (x == 2 && y == 2) ? kWhiteCColor : kBlueCColor;
                       });
    openFrame(20, 20);
    auto* bitmap = new CNinePartTiledBitmap(CResourceDescription("nine.png"),
                                            CNinePartTiledDescription(1, 1, 1, 1));
    // With 1-pixel borders, the corners land at 2 and 13 and the centre fills 3..12. The centre is
    // tiled from source columns 1..3, whose middle sits at index 1, so white repeats every 3
    // pixels.
    auto* plain = new CView(CRect(2, 2, 14, 14)); // 12 x 12
    plain->setBackground(bitmap);
    bitmap->forget();
    frame->addView(plain);
    EXPECT_EQ(at(2, 2), kRed);
    EXPECT_EQ(at(13, 2), kRed);
    EXPECT_EQ(at(13, 13), kRed);
    EXPECT_EQ(at(2, 13), kRed);
    EXPECT_EQ(at(7, 2), kGreen);
    EXPECT_EQ(at(2, 7), kGreen);
    // Centre tiled with period 3: white at 1, 4, 7, 10 past the border.
    EXPECT_EQ(at(3 + 1, 3 + 1), kWhite);
    EXPECT_EQ(at(3 + 4, 3 + 4), kWhite);
    EXPECT_EQ(at(3 + 7, 3 + 1), kWhite);
    EXPECT_EQ(at(3 + 2, 3 + 1), kBlue);
}

TEST(BundleRefTest, CountsOpenReferences)
{
    // The count is expected to start at 0. Each create adds one, and each release takes one away
    // but never goes below 0, so the third release still leaves 0.
    EXPECT_EQ(StandIn::getBundleRefCount(), 0);
    CreateVSTGUIBundleRef();
    CreateVSTGUIBundleRef();
    EXPECT_EQ(StandIn::getBundleRefCount(), 2);
    // A test program is not inside a bundle: no bundle, and names resolve to nothing.
    EXPECT_EQ(StandIn::getResourceBundle(), nullptr);
    ReleaseVSTGUIBundleRef();
    ReleaseVSTGUIBundleRef();
    ReleaseVSTGUIBundleRef(); // one too many is ignored
    EXPECT_EQ(StandIn::getBundleRefCount(), 0);
}

} // namespace
} // namespace toolkit_test
