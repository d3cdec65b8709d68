// Hostile GUI descriptions: recursion through templates and pages, deep nesting, bitmap paths
// that leave the bundle, and numbers that are not finite or do not fit. Each opens or fails
// cleanly, ticks and closes.

#include "editor_fixture.h"

#include <cmath>

namespace editor_test
{
namespace
{

using HostileDescription = EditorFixture;

// Builds a 100×100 container at the origin with the given attributes and child XML.
std::string container(const std::string& attributes, const std::string& inner = "")
{
    return R"(<view class="CViewContainer" origin="0, 0" size="100, 100" )" + attributes + ">" +
           inner + "</view>";
}

// Builds a named template. By default it is a 50×50 container, and callers may pass other
// attributes.
std::string templ(const std::string& name, const std::string& inner,
                  const std::string& attributes = R"(class="CViewContainer" size="50, 50")")
{
    return "<template name=\"" + name + "\" " + attributes + ">" + inner + "</template>";
}

// Writes all opening tags before all closing ones, so each container sits inside the previous one.
// A depth of 2 gives one container holding one container.
std::string nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"(<view class="CViewContainer" origin="1, 1" size="100, 100">)";
    for (int i = 0; i < depth; ++i)
        s += "</view>";
    return s;
}

struct RecursionCase
{
    const char* name;
    std::string views;
    std::string templates;
    // Counted after opening, so a cut recursion shows as a small fixed number of containers.
    int32 containers; // entries in the list of view containers
};

TEST_F(HostileDescription, RecursionEndsAtTheFirstRepeatedTemplate)
{
    // The mutual case expects one more container than the self case, because the chain passes
    // through B once before A repeats. Deep nesting of 5000 stops at kTvxMaxViewNesting.
    const RecursionCase cases[] = {
        {"self", container(R"(template="Row")"), templ("Row", container(R"(template="Row")")), 2},
        {"mutual", container(R"(template="A")"),
         templ("A", container(R"(template="B")")) + templ("B", container(R"(template="A")")), 3},
        {"back to Editor", container(R"(template="Editor")"), "", 1},
        {"switch naming its own page",
         R"(<view class="UIViewSwitchContainer" origin="0, 0" size="50, 50" template-names="Page"/>)",
         templ("Page", R"(<view class="UIViewSwitchContainer" origin="0, 0" size="50, 50"
                                template-names="Page,Page"/>)"),
         3},
        {"switch naming Editor",
         R"(<view class="UIViewSwitchContainer" origin="0, 0" size="50, 50" template-names="Editor"/>)",
         "", 1},
        {"deep nesting", nested(5000), "", kTvxMaxViewNesting},
    };
    for (const RecursionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renewEditor();
        // Every case must still open: repeated templates are cut off, not refused.
        ASSERT_TRUE(openViews(c.views, "", c.templates));
        EXPECT_EQ(editor->m_nViewContainerCount, c.containers);
        tick(2);
        // Closing after ticking checks that the cut tree tears down as well.
        editor->close();
    }
}

TEST_F(HostileDescription, BitmapPathsOutsideTheBundleGiveNoBitmap)
{
    folder.writePng("ok.png", 4, 4, kRedCColor);
    // A 2000-character file name.
    const std::string longName(2000, 'a');
    // Only "ok" is a plain relative path inside the folder. The others are too long, absolute,
    // climbing out, passing through "..", or have no path.
    const std::string sections = "<bitmaps><bitmap name=\"ok\" path=\"ok.png\"/>"
                                 "<bitmap name=\"long\" path=\"" +
                                 longName +
                                 ".png\"/>"
                                 "<bitmap name=\"abs\" path=\"" +
                                 folder.path +
                                 "/ok.png\"/>"
                                 "<bitmap name=\"up\" path=\"../ok.png\"/>"
                                 "<bitmap name=\"inner\" path=\"x/../ok.png\"/>"
                                 "<bitmap name=\"nopath\"/></bitmaps>";
    // The seven names become seven plain views in this order. "unknown" names no bitmap entry at
    // all.
    const char* names[] = {"ok", "long", "abs", "up", "inner", "nopath", "unknown"};
    std::string views;
    for (const char* n : names)
        views +=
            std::string(R"(<view class="CView" origin="0, 0" size="4, 4" bitmap=")") + n + "\"/>";
    ASSERT_TRUE(openViews(views, sections));
    ASSERT_EQ(editor->m_nPlainViewCount, 7);
    EXPECT_NE(editor->m_ppPlainViews[0]->getBackground(), nullptr);
    for (int i = 1; i < 7; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(editor->m_ppPlainViews[i]->getBackground(), nullptr);
    }
    // The window's own background follows the same rule.
    EXPECT_FALSE(editor->setCurrentBackBitmap("unknown", nullptr));
    // A name that exists is accepted even when its path is refused; the frame is then left with no
    // background.
    EXPECT_TRUE(editor->setCurrentBackBitmap("abs", nullptr));
    EXPECT_EQ(frame()->getBackground(), nullptr);
    EXPECT_TRUE(editor->setCurrentBackBitmap("ok", nullptr));
    EXPECT_NE(frame()->getBackground(), nullptr);
    // "none" is accepted and clears the background set just before.
    EXPECT_TRUE(editor->setCurrentBackBitmap("none", nullptr));
    EXPECT_EQ(frame()->getBackground(), nullptr);
}

// One text label (or edit) with one attribute; the check reads what it became.
struct NumberCase
{
    const char* name;
    const char* cls;
    std::string attribute;
    std::function<bool(CTextLabel*)> check;
};

TEST_F(HostileDescription, NumbersNotFiniteOrOutOfRangeCountAsAbsent)
{
    // Font sizes cover NaN, infinity, a negative size, a normal size, 65536 and exactly 10000.
    // Only the normal size and the limit survive.
    const std::string sections = R"(<fonts>
        <font name="nan" font-name="Arial" size="nan"/><font name="inf" font-name="Arial" size="inf"/>
        <font name="neg" font-name="Arial" size="-3"/><font name="ok" font-name="Arial" size="13.5"/>
        <font name="huge" font-name="Arial" size="65536"/>
        <font name="largest" font-name="Arial" size="10000"/>
      </fonts>)";
    const NumberCase cases[] = {
        {"frame width nan", "CTextLabel", R"(frame-width="nan")",
         [](CTextLabel* l) { return l->getFrameWidth() == 1.0; }},
        {"frame width beyond float", "CTextLabel", R"(frame-width="1e300")",
         [](CTextLabel* l) { return l->getFrameWidth() == 1.0; }},
        {"edit frame width beyond float", "CTextEdit", R"(frame-width="-1e39")",
         [](CTextLabel* l) { return l->getFrameWidth() == 1.0; }},
        {"radius inf", "CTextLabel", R"(round-rect-radius="inf")",
         [](CTextLabel* l) { return l->getRoundRectRadius() == 6.0; }},
        {"radius beyond float", "CTextLabel", R"(round-rect-radius="1e300")",
         [](CTextLabel* l) { return l->getRoundRectRadius() == 6.0; }},
        {"min nan", "CTextLabel", R"(min-value="nan")",
         [](CTextLabel* l) { return l->getMin() == 0.0f; }},
        {"max beyond float", "CTextLabel", R"(max-value="1e300")",
         [](CTextLabel* l) { return l->getMax() == 1.0f; }},
        {"wheel -inf", "CTextLabel", R"(wheel-inc-value="-inf")",
         [](CTextLabel* l) { return std::isfinite(l->getWheelInc()); }},
        {"edit default nan", "CTextEdit", R"(default-value="nan")",
         [](CTextLabel* l) { return l->getDefaultValue() == 0.5f; }},
        {"edit max inf", "CTextEdit", R"(max-value="inf" min-value="-1e39")",
         [](CTextLabel* l) { return l->getMax() == 1.0f && l->getMin() == 0.0f; }},
        {"font size nan", "CTextLabel", R"(font="nan")",
         [](CTextLabel* l) { return l->getFont()->getSize() == 0.0; }},
        {"font size inf", "CTextLabel", R"(font="inf")",
         [](CTextLabel* l) { return l->getFont()->getSize() == 0.0; }},
        {"font size negative", "CTextLabel", R"(font="neg")",
         [](CTextLabel* l) { return l->getFont()->getSize() == 0.0; }},
        {"font size valid", "CTextLabel", R"(font="ok")",
         [](CTextLabel* l) { return l->getFont()->getSize() == 13.5; }},
        {"font size above the limit", "CTextLabel", R"(font="huge")",
         [](CTextLabel* l) { return l->getFont()->getSize() == 0.0; }},
        {"font size at the limit", "CTextLabel", R"(font="largest")",
         [](CTextLabel* l) { return l->getFont()->getSize() == kTvxMaxFontSize; }},
        {"origin at the int limit", "CTextLabel", R"(origin="2147483647, -2147483648")",
         [](CTextLabel* l)
         {
             const CRect& r = l->getViewSize();
             // The x origin INT_MAX plus width 20 saturates, so right stays INT_MAX. The y origin
             // INT_MIN plus height 20 fits, so bottom is INT_MIN + 20.
             return r.right == 2147483647.0 && r.bottom == -2147483648.0 + 20;
         }},
        {"origin beyond int", "CTextLabel", R"(origin="99999999999999, 5")",
         [](CTextLabel* l) { return l->getViewSize().left == 2147483647.0; }},
    };
    for (const NumberCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renewEditor();
        // A case that sets its own origin gets no default origin, which avoids a second origin
        // attribute on the element.
        const bool bOwnOrigin = c.attribute.find("origin=") != std::string::npos;
        ASSERT_TRUE(openViews(std::string("<view class=\"") + c.cls + "\" " +
                                  (bOwnOrigin ? "" : R"(origin="0, 0" )") + R"(size="20, 20" )" +
                                  c.attribute + "/>",
                              sections));
        // The control is taken from the label list when it has an entry, and otherwise from the
        // edit list, so CTextEdit cases read the edit.
        CTextLabel* label =
            editor->m_nTextLabelCount ? editor->m_ppTextLabels[0] : editor->m_ppTextEdits[0];
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(c.check(label));
        tick();
        editor->close();
    }
}

TEST_F(HostileDescription, SwitchAnimationTimeIsNeverNegative)
{
    struct Case
    {
        const char* time;
        int32_t expected;
    };
    // An empty time keeps 120. Negative and NaN become 0, and 99999999999 clamps to INT_MAX.
    const Case cases[] = {{"", 120},    {"-5", 0},  {"0", 0},
                          {"250", 250}, {"nan", 0}, {"99999999999", 2147483647}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        renewEditor();
        // The switch names a single empty page, P.
        ASSERT_TRUE(openViews(std::string(R"(<view class="UIViewSwitchContainer" origin="0, 0"
            size="50, 50" template-names="P" animation-time=")") +
                                  c.time + "\"/>",
                              "", templ("P", "")));
        auto* sw = dynamic_cast<CTVXSwitchView*>(child({0}));
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->getAnimationTime(), c.expected);
        editor->close();
    }
}

TEST_F(HostileDescription, PlugInViewsThatCannotBeContainersTakeNoChildren)
{
    // Any view named "Wave" is made as a LiveView, whose live count the test reads.
    probe.makers["Wave"] = [](const CRect& r) { return new LiveView(r); };
    const std::string views =
        container(R"(custom-view-name="Wave")",
                  R"(<view class="CTextLabel" origin="0, 0" size="10, 10"/>)") +
        R"(<view class="UIViewSwitchContainer" origin="0, 0" size="50, 50" template-names="Page"/>)";
    ASSERT_TRUE(openViews(views, "", templ("Page", "", R"(class="CViewContainer" size="50, 50"
                                                          custom-view-name="Wave")")));
    // The container element's plug-in view is in the tree, without the label.
    EXPECT_NE(dynamic_cast<LiveView*>(child({0})), nullptr);
    // The label inside the Wave container is never built.
    EXPECT_EQ(editor->m_nTextLabelCount, 0);
    // The page's plug-in view has no place in the switch view, but lives on until the plug-in
    // has heard the editor close.
    auto* sw = dynamic_cast<CTVXSwitchView*>(child({1}));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->getNbViews(), 0u);
    // Two are alive: the one in the tree and the one made for the page.
    EXPECT_EQ(LiveView::alive, 2);
    tick(2);
    editor->close();
    // Both were still alive when the plug-in heard the close, and neither remains afterwards.
    EXPECT_EQ(probe.liveViewsAtClose, 2);
    EXPECT_EQ(LiveView::alive, 0);
}

TEST_F(HostileDescription, ShortAndOddColourTextsReadSafely)
{
    struct Case
    {
        const char* rgba;
        CColor expected;
    };
    // Digits are read in pairs after "#", and a lone last digit forms a component of its own.
    // "#12345" gives 0x12, 0x34 and 5, with alpha left at 255.
    const Case cases[] = {
        {"#1", CColor(1, 0, 0, 255)},
        {"#12", CColor(0x12, 0, 0, 255)},
        {"#12345", CColor(0x12, 0x34, 5, 255)},
        {"", CColor(0, 0, 0, 255)},
        {"#", CColor(0, 0, 0, 255)},
        {"#-1FFFFFF", CColor(0xFF, 0xFF, 0xFF, 0xFF)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rgba);
        renewEditor();
        ASSERT_TRUE(
            openViews(container(R"(background-color="c")"),
                      std::string("<colors><color name=\"c\" rgba=\"") + c.rgba + "\"/></colors>"));
        auto* v = dynamic_cast<CViewContainer*>(child({0}));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->getBackgroundColor(), c.expected);
        editor->close();
    }
}

// n plain views of one pixel.
std::string plainViews(int n)
{
    std::string views;
    for (int i = 0; i < n; ++i)
        views += R"(<view class="CView" origin="0, 0" size="1, 1"/>)";
    return views;
}

// Templates F0 ... F<levels - 1>, each holding `width` elements that build the next one (F<levels>
// is a plain view): a small text for width^levels views.
std::string fanOut(int levels, int width, bool bPages)
{
    std::string templates;
    for (int level = 0; level < levels; ++level)
    {
        const std::string next = "F" + std::to_string(level + 1);
        std::string inner;
        if (bPages)
        {
            std::string names = next;
            for (int i = 1; i < width; ++i)
                names += "," + next;
            inner = R"(<view class="UIViewSwitchContainer" origin="0, 0" size="1, 1")"
                    " template-names=\"" +
                    names + "\"/>";
        }
        else
        {
            for (int i = 0; i < width; ++i)
                inner += container("template=\"" + next + "\"");
        }
        templates += templ("F" + std::to_string(level), inner);
    }
    // The last template holds a single plain view, ending the chain.
    return templates + templ("F" + std::to_string(levels), plainViews(1));
}

struct LimitCase
{
    const char* name;
    std::string views;
    std::string templates;
    bool opens;
};

// A window built from more view elements than the limit does not open, however the elements are
// reached: it is refused before anything is built, so the plug-in is asked for nothing and the
// host's view gets no frame. Elements of no known class count too (building visits them); the
// cheap blocks of such elements put a window just at the limit, and it opens.
TEST_F(HostileDescription, WindowsOfMoreViewsThanTheLimitDoNotOpen)
{
    // The total is 100 containers plus 100 × 999 block elements, which is 100 + 99900 = 100000.
    static_assert(kTvxMaxEditorViews == 100000, "the blocks below add up to the limit");
    // 100 containers of a block of 999 elements: the plug-in's view and 998 of no class.
    std::string block =
        R"(<view class="CView" origin="0, 0" size="1, 1" custom-view-name="Wave"/>)";
    for (int i = 0; i < 998; ++i)
        block += "<view/>";
    const std::string blocks = templ("Block", block);
    std::string hundredBlocks;
    for (int i = 0; i < 100; ++i)
        hundredBlocks += container(R"(template="Block")");
    const LimitCase cases[] = {
        {"at the limit", hundredBlocks, blocks, true},
        {"one element more", hundredBlocks + "<view/>", blocks, false},
        {"containers fanning out", container(R"(template="F0")"), fanOut(9, 4, false), false},
        {"switch pages fanning out", container(R"(template="F0")"), fanOut(9, 4, true), false},
    };
    probe.makers["Wave"] = [](const CRect& r) { return new LiveView(r); };
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renewEditor();
        // Messages are cleared so the refusal check sees only what this case sent.
        probe.messages.clear();
        EXPECT_EQ(openViews(c.views, "", c.templates), c.opens);
        if (c.opens)
        {
            EXPECT_EQ(editor->m_nViewContainerCount, 100);
            EXPECT_EQ(LiveView::alive, 100);
            editor->close();
            EXPECT_EQ(LiveView::alive, 0);
            continue;
        }
        // A refused window leaves no frame, no client in the host's view, no plug-in message, no
        // containers and no live views.
        EXPECT_EQ(frame(), nullptr);
        EXPECT_EQ(view->client(), nullptr);
        EXPECT_TRUE(probe.messages.empty());
        EXPECT_EQ(editor->m_nViewContainerCount, 0);
        EXPECT_EQ(LiveView::alive, 0);
    }
    // The editor opens the next window as usual.
    EXPECT_TRUE(openViews(plainViews(3)));
    EXPECT_EQ(editor->m_nPlainViewCount, 3);
}

// A description file beyond the size limit does not open, even when all that follows a valid
// description is a hole of zero bytes (which would parse).
TEST_F(HostileDescription, DescriptionFilesBeyondTheSizeLimitDoNotOpen)
{
    const std::string path = folder.write(
        "Tavrix.uidesc", description(R"(<view class="CView" origin="0, 0" size="4, 4"/>)"));
    // truncate extends the file with zero bytes to one byte past kMaxDescriptionSize. The valid
    // description at its start is therefore not enough to open it.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(CZQXMLParser::kMaxDescriptionSize) + 1),
              0);
    EXPECT_FALSE(editor->open(view->nativeHandle(), &probe, path.c_str(), store->unit()));
    EXPECT_EQ(frame(), nullptr);
}

} // namespace
} // namespace editor_test
