// The view tree: each kind of view built with its attributes, switch containers and their pages,
// templates, custom views from the plug-in, the effect's swing view moving on the driven clock,
// and a picture of a window with every kind.

#include "editor_fixture.h"

#include "Nembril.h"
#include "WaveFormView.h"

#include <cstring>

namespace editor_test
{
namespace
{

const std::string kTags = R"(<control-tags><control-tag name="Twelve" tag="12"/>
    <control-tag name="Empty" tag=""/><control-tag name="Page" tag="3"/></control-tags>
    <colors><color name="panel" rgba="#102030FF"/></colors>
    <bitmaps><bitmap name="red" path="red.png"/></bitmaps>)";

// Fixture for the view-tree tests: each test opens a window from a description built out of
// element strings, and reaches the built views through child paths.
class Views : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Backs the "red" bitmap entry in kTags with an 8 x 8 image, so views naming bitmap="red"
        // get a background whose width the tests can check as 8.
        folder.writePng("red.png", 8, 8, kRedCColor);
    }

    // Opens a window holding one view of the class with the attributes; the view built.
    template <class T>
    T* build(const std::string& cls, const std::string& attributes,
             const std::string& templates = "")
    {
        // A fresh editor for every call means the per-kind counters such as m_nTextLabelCount see
        // only the one view built here, which is why the label loop can expect a count of 1 on
        // each pass.
        renewEditor();
        // Emptied so that a test reads back only the custom-view requests made while building this
        // view.
        probe.requests.clear();
        // Origin 10, 20 and size 30, 40 are fixed, so every built view is expected at CRect(10,
        // 20, 40, 60): right is 10 + 30 and bottom is 20 + 40.
        if (!openViews("<view class=\"" + cls + R"(" origin="10, 20" size="30, 40" )" + attributes +
                           "/>",
                       kTags, templates))
            return nullptr;
        // dynamic_cast gives null when the view built is of another class, and so does a failed
        // open; callers stop on that with ASSERT_NE.
        return dynamic_cast<T*>(child({0}));
    }
};

// One label case: the attribute text spliced into the element, and a predicate the built label
// must satisfy.
struct LabelCase
{
    std::string attributes;
    std::function<bool(CTextLabel*)> check;
};

TEST_F(Views, TextLabelAttributes)
{
    // The first case pins the defaults: empty text, tag -1 and style 0. The later cases each
    // change one group of attributes. "panel" is a named colour from kTags, while "~ " names refer
    // to library constants. "no", "false" and an omitted style flag all leave a feature off, so
    // the 3D case expects only k3DIn | kNoFrame. Alignment "middle" maps to kCenterText.
    const LabelCase cases[] = {
        {"", [](CTextLabel* l)
         { return l->getText().empty() && l->getTag() == -1 && l->getStyle() == 0; }},
        {R"(title="Hello")", [](CTextLabel* l) { return l->getText() == "Hello"; }},
        {R"(control-tag="Twelve")", [](CTextLabel* l) { return l->getTag() == 12; }},
        {R"(control-tag="Empty")", [](CTextLabel* l) { return l->getTag() == -1; }},
        {R"(back-color="panel")",
         [](CTextLabel* l) { return l->getBackColor() == CColor(16, 32, 48, 255); }},
        {R"(font-color="~ BlueCColor")",
         [](CTextLabel* l) { return l->getFontColor() == kBlueCColor; }},
        {R"(frame-color="~ GreenCColor")",
         [](CTextLabel* l) { return l->getFrameColor() == kGreenCColor; }},
        {R"(shadow-color="~ CyanCColor")",
         [](CTextLabel* l) { return l->getShadowColor() == kCyanCColor; }},
        {R"(font="~ NormalFontBig")", [](CTextLabel* l) { return l->getFont() == kNormalFontBig; }},
        {R"(font-antialias="no")", [](CTextLabel* l) { return !l->getAntialias(); }},
        {R"(frame-width="2.5" round-rect-radius="3")",
         [](CTextLabel* l) { return l->getFrameWidth() == 2.5 && l->getRoundRectRadius() == 3.0; }},
        {R"(text-alignment="left")", [](CTextLabel* l) { return l->getHoriAlign() == kLeftText; }},
        {R"(text-alignment="right")",
         [](CTextLabel* l) { return l->getHoriAlign() == kRightText; }},
        {R"(text-alignment="middle")",
         [](CTextLabel* l) { return l->getHoriAlign() == kCenterText; }},
        {R"(text-inset="3, 4" background-offset="5, 6")", [](CTextLabel* l)
         { return l->getTextInset() == CPoint(3, 4) && l->getBackOffset() == CPoint(5, 6); }},
        {R"(min-value="-2" max-value="8" wheel-inc-value="0.25")", [](CTextLabel* l)
         { return l->getMin() == -2.0f && l->getMax() == 8.0f && l->getWheelInc() == 0.25f; }},
        {R"(style-3D-in="true" style-3D-out="false" style-no-frame="true")",
         [](CTextLabel* l) { return l->getStyle() == (k3DIn | kNoFrame); }},
        {R"(style-round-rect="true" style-shadow-text="true" style-no-draw="true"
            style-no-text="true")",
         [](CTextLabel* l) {
             // All four style flags together are expected as the bitwise or of their constants,
             // with no other bits set.
             return l->getStyle() == (kRoundRectStyle | kShadowText | kNoDrawStyle | kNoTextStyle);
         }},
        {R"(transparent="true" mouse-enabled="false")",
         [](CTextLabel* l) { return l->getTransparency() && !l->getMouseEnabled(); }},
        {R"(transparent="false")", [](CTextLabel* l) { return !l->getTransparency(); }},
    };
    for (const LabelCase& c : cases)
    {
        // Puts the attribute text into any failure message, so a failing case can be told apart
        // inside the loop.
        SCOPED_TRACE(c.attributes);
        CTextLabel* label = build<CTextLabel>("CTextLabel", c.attributes);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getViewSize(), CRect(10, 20, 40, 60));
        EXPECT_TRUE(c.check(label));
        // Each label is also recorded in the editor's label array, and the test checks it is the
        // same pointer as the view found in the tree.
        ASSERT_EQ(editor->m_nTextLabelCount, 1);
        EXPECT_EQ(editor->m_ppTextLabels[0], label);
        // Only labels with a tag of zero or more count as tagged. The default case and the "Empty"
        // control tag both leave the tag at -1, so they expect 0.
        EXPECT_EQ(editor->m_nTaggedTextLabelCount, label->getTag() >= 0 ? 1 : 0);
    }
}

TEST_F(Views, TextEditAttributes)
{
    // The control tag "Twelve" resolves through kTags to 12. The tooltip is read back below
    // through the view attribute.
    CTextEdit* edit = build<CTextEdit>(
        "CTextEdit", R"(control-tag="Twelve" min-value="1" max-value="9" default-value="4"
                        tooltip="Type here" immediate-text-change="true" title="t")");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getTag(), 12);
    // Text edits report to the editor itself as their control listener.
    EXPECT_EQ(edit->getListener(), static_cast<IControlListener*>(editor.get()));
    EXPECT_EQ(edit->getMin(), 1.0f);
    EXPECT_EQ(edit->getMax(), 9.0f);
    EXPECT_EQ(edit->getDefaultValue(), 4.0f);
    EXPECT_TRUE(edit->getImmediateTextChange());
    // A view with a tooltip is expected to have turned on tooltips for the whole frame.
    EXPECT_TRUE(frame()->tooltipsAreEnabled());
    uint32_t size = 0;
    char text[32] = {};
    ASSERT_TRUE(edit->getAttribute(kCViewTooltipAttribute, sizeof(text), text, size));
    // The reported size is 10 bytes: the 9 characters of "Type here" plus the terminating null.
    EXPECT_EQ(size, 10u);
    EXPECT_STREQ(text, "Type here");
    ASSERT_EQ(editor->m_nTextEditCount, 1);

    // "yes" is not taken as true here, so immediate text change stays off. With no control tag the
    // tag is -1.
    edit = build<CTextEdit>("CTextEdit", R"(immediate-text-change="yes")");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getTag(), -1);
    EXPECT_FALSE(edit->getImmediateTextChange());
}

TEST_F(Views, ContainersAndPlainViews)
{
    auto* c = build<CViewContainer>("CViewContainer",
                                    R"(background-color="panel" background-color-draw-style="filled"
                             transparent="true" mouse-enabled="false" bitmap="red")");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getBackgroundColor(), CColor(16, 32, 48, 255));
    // "filled" maps to kDrawFilled.
    EXPECT_EQ(c->getBackgroundColorDrawStyle(), kDrawFilled);
    EXPECT_TRUE(c->getTransparency());
    EXPECT_FALSE(c->getMouseEnabled());
    ASSERT_NE(c->getBackground(), nullptr);
    // 8 is the width of the red.png written in SetUp, showing that the bitmap entry was resolved
    // to the file.
    EXPECT_EQ(c->getBackground()->getWidth(), 8.0);
    EXPECT_EQ(editor->m_nViewContainerCount, 1);

    // A draw style the editor does not recognise, "dotted", is expected to fall back to
    // kDrawFilledAndStroked.
    c = build<CViewContainer>("CViewContainer", R"(background-color-draw-style="dotted")");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getBackgroundColorDrawStyle(), kDrawFilledAndStroked);

    CView* v = build<CView>("CView", R"(bitmap="red")");
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->getBackground(), nullptr);
    EXPECT_EQ(editor->m_nPlainViewCount, 1);
    // The view carries the element it was built from.
    pugi::xml_node node;
    uint32_t size = 0;
    ASSERT_TRUE(v->getAttribute(kTvxXMLNodeAttribute, sizeof(node), &node, size));
    // The attribute holds a pugi::xml_node handle by value. Its 8 bytes are the size of that
    // single-pointer handle on a 64-bit build.
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(node.attribute("class").value(), "CView");
}

TEST_F(Views, ContainerTemplateReplacesItsOwnViews)
{
    const std::string templates = R"(<template name="Row" class="CViewContainer" size="10, 10">
        <view class="CTextLabel" origin="0, 0" size="5, 5" title="from row"/>
        <view class="CView" origin="5, 0" size="5, 5"/></template>)";
    // Five elements: a container using template "Row", a container naming an unknown template, a
    // CButton, an element with no class, and a plain CView. Each of the first two has one child of
    // its own.
    ASSERT_TRUE(openViews(R"(
      <view class="CViewContainer" origin="0, 0" size="50, 50" template="Row">
        <view class="CTextLabel" origin="0, 0" size="5, 5" title="own"/>
      </view>
      <view class="CViewContainer" origin="0, 0" size="50, 50" template="Nothing">
        <view class="CTextLabel" origin="0, 0" size="5, 5" title="own"/>
      </view>
      <view class="CButton" origin="0, 0" size="5, 5"/>
      <view origin="0, 0" size="5, 5"/>
      <view class="CView" origin="0, 0" size="5, 5"/>)",
                          "", templates));
    auto* row = dynamic_cast<CViewContainer*>(child({0}));
    ASSERT_NE(row, nullptr);
    // Row's two views take the place of the container's own label, so the count is 2, not 3.
    ASSERT_EQ(row->getNbViews(), 2u);
    EXPECT_EQ(dynamic_cast<CTextLabel*>(row->getView(0))->getText(), "from row");
    // With an unknown template the container is still built, but its own label is dropped as well.
    EXPECT_EQ(dynamic_cast<CViewContainer*>(child({1}))->getNbViews(), 0u);
    // Unknown and missing classes build nothing; their siblings are built.
    EXPECT_EQ(frame()->getNbViews(), 3u);
    // Two plain views: the CView inside Row and the top-level CView.
    EXPECT_EQ(editor->m_nPlainViewCount, 2);
}

TEST_F(Views, SwitchContainerPages)
{
    const std::string pages = R"(
        <template name="PageA" class="CViewContainer" origin="0, 0" size="20, 20" background-color="panel">
          <view class="CTextLabel" origin="0, 0" size="5, 5"/></template>
        <template name="PageB" class="CViewContainer" origin="0, 0" size="20, 20"/>
        <template name="ON" class="CViewContainer" origin="0, 0" size="20, 20"/>
        <template name="Plain" class="CView" origin="0, 0" size="20, 20"/>)";
    struct Case
    {
        const char* names;
        uint32_t pages;
    };
    // The names are split on commas only. " PageB", with its leading space, matches no template
    // and is skipped. A template whose class is not a container ("Plain") is not made a page, an
    // unknown name ("Nothing") is skipped, and an empty list gives no pages.
    const Case cases[] = {{"PageA,PageB", 2},
                          {"PageA, PageB", 1},
                          {"SWITCH_OFF,SWITCH_ON", 1},
                          {"Plain,PageB", 1},
                          {"", 0},
                          {"Nothing,PageA", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names);
        // template-switch-control="Page" resolves through kTags to controller tag 3.
        auto* sw = build<CTVXSwitchView>("UIViewSwitchContainer",
                                         std::string(R"(template-switch-control="Page"
                                             template-names=")") +
                                             c.names + "\"",
                                         pages);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->getNbViews(), c.pages);
        EXPECT_EQ(sw->getControllerTag(), 3);
        // With at least one page the first is shown. With none, the current index is -1.
        EXPECT_EQ(sw->getCurrentViewIndex(), c.pages ? 0 : -1);
        if (c.pages)
        {
            // Pages sit at the switch view's origin, keeping their own size.
            EXPECT_EQ(sw->getView(0)->getViewSize(), CRect(0, 0, 20, 20));
            EXPECT_TRUE(sw->getView(0)->isVisible());
        }
    }
    // Without template-switch-control the switch has no controller, so its tag is -1. Since build
    // renews the editor, the counts below cover only this switch.
    auto* sw = build<CTVXSwitchView>("UIViewSwitchContainer", R"(template-names="PageA")", pages);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->getControllerTag(), -1);
    // The switch view and its page are listed; the page's label too.
    EXPECT_EQ(editor->m_nViewContainerCount, 2);
    EXPECT_EQ(editor->m_nTextLabelCount, 1);
}

// A switch container inside a page is built with its pages but shows none of them until its
// controller tag moves it; the switch container that holds the page shows its first page.
TEST_F(Views, SwitchInsideAPageShowsNoPageUntilItsControlMoves)
{
    // Holder places an inner switch bound to tag 3 ("Page") inside the page of an outer switch.
    // The outer switch itself has no switch control.
    const std::string templates = R"(
        <template name="Holder" class="CViewContainer" origin="0, 0" size="40, 40">
          <view class="UIViewSwitchContainer" origin="5, 5" size="20, 20" animation-time="0"
                template-switch-control="Page" template-names="PageA,PageB"/></template>
        <template name="PageA" class="CViewContainer" origin="0, 0" size="20, 20"/>
        <template name="PageB" class="CViewContainer" origin="0, 0" size="20, 20"/>)";
    ASSERT_TRUE(openViews(R"(<view class="UIViewSwitchContainer" origin="10, 10" size="40, 40"
                                   template-names="Holder"/>)",
                          kTags, templates));
    auto* outer = dynamic_cast<CTVXSwitchView*>(child({0}));
    // The path runs from the outer switch to its page Holder, and then to the inner switch inside
    // Holder.
    auto* inner = dynamic_cast<CTVXSwitchView*>(child({0, 0, 0}));
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->getCurrentViewIndex(), 0);
    EXPECT_TRUE(outer->getView(0)->isVisible());
    ASSERT_EQ(inner->getNbViews(), 2u);
    EXPECT_EQ(inner->getCurrentViewIndex(), -1);
    EXPECT_FALSE(inner->getView(0)->isVisible());
    EXPECT_FALSE(inner->getView(1)->isVisible());

    // Tag 3 with value 1.0 is expected to select the second of the inner switch's two pages. The
    // outer switch, which is bound to no tag, keeps page 0.
    editor->doTabControlSwitch(3, 1.0f);
    EXPECT_EQ(inner->getCurrentViewIndex(), 1);
    EXPECT_TRUE(inner->getView(1)->isVisible());
    EXPECT_EQ(outer->getCurrentViewIndex(), 0);
}

// A bitmap entry with "nineparttiled-offsets" is a nine-part tiled bitmap with the left, top,
// right and bottom edges in that order, for views and for the window: corners are copied at their
// size at the corners of the view, and the rest is tiled between them.
TEST_F(Views, NinePartTiledBitmaps)
{
    // 10 x 10: column part 0 for x < 1, 2 for x >= 7 (right edge 3); row part 0 for y < 2, 2 for
    // y >= 6 (bottom edge 4); each of the nine parts its own colour.
    auto part = [](int column, int row) {
        // Packs the colour of a part as alpha 0xFF, red 40 + 80 * column, green 40 + 80 * row and
        // blue 200. For example, column 2 and row 1 give red 200, green 120 and blue 200, that is
        // 0xFFC878C8.
        return 0xFF000000u | uint32_t(40 + 80 * column) << 16 | uint32_t(40 + 80 * row) << 8 | 200u;
    };
    // The part of a coordinate: 0 before `first`, 2 from `last` on.
    auto partAt = [](int v, int first, int last) { return v < first ? 0 : v >= last ? 2 : 1; };
    folder.writePng("nine.png", 10, 10,
                    [&](int x, int y)
                    {
                        // With the offsets 1, 2, 3, 4, the right part starts at column 10 - 3 = 7
                        // and the bottom part at row 10 - 4 = 6, so partAt gets (1, 7) for x and
                        // (2, 6) for y.
                        const uint32_t p = part(partAt(x, 1, 7), partAt(y, 2, 6));
                        // Unpacks the red, green and blue bytes of the packed value into the pixel
                        // written to the PNG.
                        return CColor(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255);
                    });
    // "short" gives only three offsets, so they do not parse as four edges. "plain" has no offsets
    // attribute at all.
    const std::string sections = R"(<bitmaps>
        <bitmap name="nine" path="nine.png" nineparttiled-offsets="1, 2, 3, 4"/>
        <bitmap name="short" path="nine.png" nineparttiled-offsets="10, 4, 10"/>
        <bitmap name="plain" path="nine.png"/></bitmaps>)";
    // The window's own bitmap attribute names "nine" too, so the frame background is checked
    // against the same offsets.
    ASSERT_TRUE(open(description(R"(
        <view class="CView" origin="10, 20" size="30, 30" bitmap="nine"/>
        <view class="CViewContainer" origin="50, 20" size="30, 30" bitmap="short"/>
        <view class="CView" origin="90, 20" size="30, 30" bitmap="plain"/>)",
                                 R"(size="400, 300" bitmap="nine")", sections)));
    // A bitmap that is not nine-part tiled yields -1 for every edge, which tells it apart from a
    // tiled bitmap with zero edges.
    auto offsetsOf = [](CBitmap* b)
    {
        auto* tiled = dynamic_cast<CNinePartTiledBitmap*>(b);
        const CNinePartTiledDescription d =
            tiled ? tiled->getPartOffsets() : CNinePartTiledDescription(-1, -1, -1, -1);
        return std::vector<CCoord>{d.left, d.top, d.right, d.bottom};
    };
    EXPECT_EQ(offsetsOf(child({0})->getBackground()), (std::vector<CCoord>{1, 2, 3, 4}));
    EXPECT_EQ(offsetsOf(frame()->getBackground()), (std::vector<CCoord>{1, 2, 3, 4}));
    // Offsets that do not parse still make a tiled bitmap, with no edges.
    EXPECT_EQ(offsetsOf(child({1})->getBackground()), (std::vector<CCoord>{0, 0, 0, 0}));
    ASSERT_NE(child({2})->getBackground(), nullptr);
    // Without the offsets attribute, the bitmap is an ordinary one and not a nine-part tiled
    // bitmap.
    EXPECT_EQ(dynamic_cast<CNinePartTiledBitmap*>(child({2})->getBackground()), nullptr);

    // In the 30 x 30 view: column part 0 for x < 1, 2 for x >= 27; row part 0 for y < 2, 2 for
    // y >= 26.
    tick();
    struct Probe
    {
        int x, y, column, row;
    };
    // Worked edges for the 30 x 30 view: x = 26 is still the middle column and x = 27 (30 - 3) the
    // right one. y = 25 is still the middle row and y = 26 (30 - 4) the bottom one. The probes sit
    // on both sides of every boundary.
    const Probe probes[] = {{0, 0, 0, 0},   {1, 0, 1, 0},   {26, 1, 1, 0},  {27, 1, 2, 0},
                            {29, 2, 2, 1},  {0, 25, 0, 1},  {0, 26, 0, 2},  {28, 29, 2, 2},
                            {26, 29, 1, 2}, {15, 15, 1, 1}, {27, 25, 2, 1}, {1, 26, 1, 2}};
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(::testing::Message() << "(" << p.x << ", " << p.y << ")");
        // The view's origin is 10, 20, hence the offset. The exact colour match shows each pixel
        // is copied from its part without scaling.
        EXPECT_EQ(view->pixel(10 + p.x, 20 + p.y), part(p.column, p.row));
    }
}

TEST_F(Views, CustomViewRequestCarriesTheElement)
{
    // Any request for the custom view name "Probe" is answered with a LiveView covering the
    // requested rectangle.
    probe.makers["Probe"] = [](const CRect& r) { return new LiveView(r); };
    // The attributes are chosen to fill every field of the request, so each field can be checked
    // against its source attribute.
    CView* v =
        build<LiveView>("CView", R"(custom-view-name="Probe" control-tag="Twelve" bitmap="knob"
                    background-offset="3, 4" orientation="vertical" back-color="panel"
                    frame-width="2" height-of-one-image="64" sub-pixmaps="61"
                    style-round-rect="true" style-no-frame="false" transparent="true")");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(probe.requests.size(), 1u);
    const Request& r = probe.requests[0];
    EXPECT_EQ(r.name, "Probe");
    EXPECT_EQ(r.tag, 12);
    EXPECT_EQ(r.rect.left, 10);
    EXPECT_EQ(r.rect.top, 20);
    EXPECT_EQ(r.rect.right, 40);
    EXPECT_EQ(r.rect.bottom, 60);
    EXPECT_EQ(r.offsetX, 3);
    EXPECT_EQ(r.offsetY, 4);
    // No "knob" bitmap is declared, yet the request is expected to carry "knob.png". Handle and
    // off bitmaps, not given, come back empty.
    EXPECT_EQ(r.bitmap, "knob.png");
    EXPECT_EQ(r.handleBitmap, "");
    EXPECT_EQ(r.offBitmap, "");
    EXPECT_EQ(r.orientation, "vertical");
    EXPECT_TRUE(r.hasBackColor);
    EXPECT_EQ(r.backColor, CColor(16, 32, 48, 255));
    EXPECT_EQ(r.frameWidth, 2);
    EXPECT_EQ(r.heightOfOneImage, 64);
    EXPECT_EQ(r.subPixmaps, 61);
    EXPECT_TRUE(r.roundRect);
    EXPECT_FALSE(r.noFrame);
    // The request names the editor both as editor and as parent, because the view sits directly in
    // the window.
    EXPECT_EQ(r.editor, static_cast<void*>(editor.get()));
    EXPECT_EQ(r.parent, static_cast<void*>(editor.get()));
    // The plug-in's view is used as it is: no attributes, no element attribute.
    EXPECT_FALSE(v->getTransparency());
    uint32_t size = 0;
    EXPECT_FALSE(v->getAttributeSize(kTvxXMLNodeAttribute, size));
    // The plug-in's view is still counted, as a plain view.
    EXPECT_EQ(editor->m_nPlainViewCount, 1);

    // A label element answered with a view that is no label goes to the plain views.
    CView* l = build<LiveView>("CTextLabel", R"(custom-view-name="Probe")");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(editor->m_nTextLabelCount, 0);
    EXPECT_EQ(editor->m_nPlainViewCount, 1);

    // Without an answer, or without a plug-in, the editor builds the view itself.
    EXPECT_NE(build<CTextLabel>("CTextLabel", R"(custom-view-name="Unknown")"), nullptr);
    renewEditor();
    const std::string path = folder.write(
        "n.uidesc", description(R"(<view class="CView" custom-view-name="Probe" origin="0, 0"
                                      size="5, 5"/>)"));
    // Opens directly with nullptr as the second argument, instead of through the fixture's open.
    // The view must still be built, but not as a LiveView.
    ASSERT_TRUE(editor->open(view->nativeHandle(), nullptr, path.c_str(), store->unit()));
    EXPECT_EQ(dynamic_cast<LiveView*>(child({0})), nullptr);
    EXPECT_NE(child({0}), nullptr);
}

// The effect's swing view, supplied on request and stepped by the editor's timer.
class SwingView : public EditorFixture
{
protected:
    // Points the fixture at the CNembril effect, which answers the custom view request for the
    // swing view.
    CPlugIn& plugIn() override { return nembril; }

    // Redraws, then samples every third pixel of the 600 x 600 window: 200 x 200 = 40000 values,
    // compared as whole vectors between ticks.
    std::vector<uint32_t> pixels()
    {
        view->update();
        std::vector<uint32_t> p;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 600; x += 3)
                p.push_back(view->pixel(x, y));
        return p;
    }

    CNembril nembril;
};

TEST_F(SwingView, MovesWithTheTimerAndStandsStillWithoutIt)
{
    // The effect is initialised and prepared for play before the editor opens.
    ASSERT_TRUE(nembril.initialize());
    nembril.prepareForPlay();
    ASSERT_TRUE(open(description(R"(
        <view class="CViewContainer" origin="0, 0" size="600, 600" background-color="panel">
          <view class="CView" custom-view-name="ZQWaveView" origin="0, 0" size="600, 600"/>
        </view>)",
                                 R"(size="600, 600")", kTags)));
    // The effect keeps a pointer to the swing view it supplied, and that view sits inside the
    // container at child path {0, 0}.
    ASSERT_NE(nembril.m_pSwingView, nullptr);
    EXPECT_EQ(child({0, 0}), static_cast<CView*>(nembril.m_pSwingView));
    uint32_t size = 0;
    // Like any view supplied by the plug-in, the swing view carries no element attribute.
    EXPECT_FALSE(nembril.m_pSwingView->getAttributeSize(kTvxXMLNodeAttribute, size));

    const std::vector<uint32_t> start = pixels();
    tick(4);
    const std::vector<uint32_t> moved = pixels();
    // Four timer ticks change the picture, and four more change it again.
    EXPECT_NE(start, moved);
    tick(4);
    EXPECT_NE(pixels(), moved);

    editor->close();
    // Closing the editor clears the effect's pointer to the swing view.
    EXPECT_EQ(nembril.m_pSwingView, nullptr);
    const float d1 = nembril.m_fDistance1;
    tick(4);
    // Once the editor is closed, ticks no longer advance the effect's distance.
    EXPECT_EQ(nembril.m_fDistance1, d1);
}

// A window with every kind of view the view tree builds itself, written to the build folder.
TEST_F(Views, PictureOfEveryKind)
{
    folder.writePng("blue.png", 40, 40, kBlueCColor);
    // The plug-in answers "Probe" with a magenta container, so its area is easy to find in the
    // picture.
    probe.makers["Probe"] = [](const CRect& r)
    {
        auto* c = new CViewContainer(r);
        c->setBackgroundColor(kMagentaCColor);
        return c;
    };
    // kTags supplies "panel" and "red". The added entries give the window background and the two
    // page colours.
    const std::string sections = kTags + R"(<bitmaps><bitmap name="blue" path="blue.png"/>
        </bitmaps><colors><color name="bg" rgba="#202428FF"/><color name="green" rgba="#30A040FF"/>
        <color name="yellow" rgba="#E0C020FF"/></colors>)";
    const std::string templates = R"(
        <template name="First" class="CViewContainer" origin="0, 0" size="120, 80" background-color="green"/>
        <template name="Second" class="CViewContainer" origin="0, 0" size="120, 80" background-color="yellow"/>)";
    // The container spans x 10 to 150 and y 10 to 110, and its children are offset from its
    // origin. The switch spans x 170 to 290 and y 10 to 90. The custom view spans x 10 to 70 and y
    // 130 to 190.
    const std::string views = R"(
      <view class="CViewContainer" origin="10, 10" size="140, 100" background-color="panel">
        <view class="CView" origin="10, 10" size="40, 40" bitmap="blue"/>
        <view class="CTextLabel" origin="60, 10" size="70, 20" title="Label"
              font="~ NormalFont" font-color="~ WhiteCColor" back-color="~ RedCColor"/>
        <view class="CTextEdit" origin="60, 40" size="70, 20" title="Edit"
              font="~ NormalFontSmall" font-color="~ BlackCColor" back-color="~ WhiteCColor"/>
      </view>
      <view class="UIViewSwitchContainer" origin="170, 10" size="120, 80"
            template-names="First,Second" animation-time="0"/>
      <view class="CViewContainer" origin="10, 130" size="60, 60" custom-view-name="Probe"/>)";
    ASSERT_TRUE(
        open(description(views, R"(size="300, 200" background-color="bg")", sections, templates)));
    // Two ticks before the picture is taken, so the window is drawn.
    tick(2);
    const std::string png = std::string(TVX_TEST_OUTPUT_DIR) + "/editor_view_kinds.png";
    ASSERT_TRUE(view->writePng(png.c_str()));
    // Pixels are packed with alpha, red, green and blue from the high byte down. The point (295,
    // 195) lies outside every view, so it shows the "bg" colour.
    EXPECT_EQ(view->pixel(295, 195), 0xFF202428u); // window background
    // (15, 105) is inside the container but below its children, so it shows the "panel" colour.
    EXPECT_EQ(view->pixel(15, 105), 0xFF102030u);  // container
    // The plain view sits at 20 to 60 in the window (10 + 10 to 10 + 50), so (35, 35) falls on its
    // blue bitmap.
    EXPECT_EQ(view->pixel(35, 35), 0xFF0000FFu);   // plain view's bitmap
    // The label starts at window point (70, 20). (72, 22) is near its corner, away from the text,
    // so only the red background shows there.
    EXPECT_EQ(view->pixel(72, 22), 0xFFFF0000u);   // label background
    EXPECT_EQ(view->pixel(180, 20), 0xFF30A040u);  // first page shown
    // The element's class is CViewContainer, yet the plug-in's magenta container is what gets
    // drawn.
    EXPECT_EQ(view->pixel(20, 140), 0xFFFF00FFu);  // the plug-in's view
}

// Texts of a description need not be UTF-8: such a title draws nothing, a font named so draws in
// the default family, and everything drawn after them in the same update still draws.
TEST_F(Views, TextsThatAreNotUtf8LeaveTheRestOfTheWindowDrawn)
{
    // Two views drawn after the label: a "panel" container at 100, 100 and an 8 x 8 view showing
    // the red bitmap at 200, 100.
    const std::string later = R"(
      <view class="CViewContainer" origin="100, 100" size="40, 40" background-color="panel"/>
      <view class="CView" origin="200, 100" size="8, 8" bitmap="red"/>)";
    const char* const labels[] = {
        "title=\"A\xff\"",             // not UTF-8
        "title=\"\xc0\x80\"",          // overlong
        "title=\"\xed\xa0\x80\"",      // a surrogate
        "title=\"A\" font=\"broken\"", // a font whose family is not UTF-8
    };
    for (const char* label : labels)
    {
        SCOPED_TRACE(label);
        // Each text gets a fresh editor and window, so one case cannot affect the next.
        renewEditor();
        // Every case opens with the "broken" font declared, though only the last case's label uses
        // it.
        ASSERT_TRUE(openViews(
            "<view class=\"CTextLabel\" origin=\"10, 10\" size=\"60, 20\" " + std::string(label) +
                "/>" + later,
            kTags + "<fonts><font name=\"broken\" font-name=\"\xff\" size=\"11\"/></fonts>"));
        tick();
        // Both probes lie inside views that come after the label, so they show that drawing went
        // on past it: (120, 120) is in the container and (204, 104) is in the red bitmap.
        EXPECT_EQ(view->pixel(120, 120), 0xFF102030u); // container
        EXPECT_EQ(view->pixel(204, 104), 0xFFFF0000u); // plain view's bitmap
    }
}

} // namespace
} // namespace editor_test
