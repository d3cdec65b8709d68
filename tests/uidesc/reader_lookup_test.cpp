// The reader's questions on a loaded description: lookups by name, positions and listings,
// templates and their views, attributes of one element and the custom section.

#include "reader_fixture.h"

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace uidesc_test
{
namespace
{

// Two roots with an ignored element between them; duplicates, empty keys and near-miss numbers
// on purpose.
const char* const kTwoRoots = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE vstgui-ui-description>
<vstgui-ui-description version="1">
  <bitmaps>
    <bitmap name="knob" path="knob.png" tvxtype="A" nineparttiled-offsets="1, 2, 3, 4"/>
    <bitmap name="knob" path="second-knob.png" tvxtype="B"/>
    <bitmap path="anonymous.png" tvxtype="A"/>
    <bitmap name="plain" path="plain.png" nineparttiled-offsets=""/>
  </bitmaps>
  <fonts>
    <font name="big" font-name="Arial" size="14" bold="true"/>
  </fonts>
  <colors>
    <color name="red" rgba="#ff0000ff"/>
    <color name="Red" rgba="#800000ff"/>
  </colors>
  <gradients>
    <gradient name="fade">
      <color-stop start="0.0" rgba="#000000ff"/>
      <color-stop start="1.0" rgba="#ffffffff"/>
    </gradient>
    <gradient name="fade">
      <color-stop start="0" rgba="#111111ff"/>
    </gradient>
    <gradient name="fade">
      <color-stop start="1" rgba="#eeeeeeff"/>
    </gradient>
    <gradient name="decimal">
      <color-stop start="0.0" rgba="#000000ff"/>
      <color-stop start="1.0" rgba="#ffffffff"/>
    </gradient>
  </gradients>
  <control-tags>
    <control-tag name="Length" tag="3"/>
    <control-tag name="LeadingZero" tag="07"/>
    <control-tag name="LeadingBlank" tag=" 7"/>
    <control-tag name="Plus" tag="+7"/>
    <control-tag name="Seven" tag="7"/>
  </control-tags>
  <custom>
    <attributes KnobAction=""/>
  </custom>
  <template name="Editor" size="300, 200" background-color="red" bitmap="none">
    <view class="CView" name="first" origin="0, 0" size="10, 10" transparent="TRUE"/>
    <view class="CTextLabel" name="second" template="" transparent="True"/>
  </template>
</vstgui-ui-description>
<somethingElse>
  <template name="Hidden"/>
</somethingElse>
<vstgui-ui-description>
  <bitmaps>
    <bitmap name="late" path="late.png" tvxtype="A"/>
  </bitmaps>
  <colors>
    <color name="blue" rgba="#0000ffff"/>
  </colors>
  <control-tags>
    <control-tag name="Again" tag="7"/>
    <control-tag name="Minus" tag="-1"/>
    <control-tag name="Lowest" tag="-2147483648"/>
    <control-tag name="Highest" tag="2147483647"/>
    <control-tag name="Faster" tag="32768"/>
    <control-tag tag="99"/>
  </control-tags>
  <custom>
    <attributes KnobAction="1" Other="x"/>
  </custom>
  <template name="Editor" size="1, 1">
    <view class="CViewContainer" name="third" template="Row" transparent="true"/>
  </template>
  <template name="Row">
    <view class="CAnimKnob"/>
  </template>
</vstgui-ui-description>
)";

// Every test here starts from kTwoRoots. A fatal failure in SetUp stops the test before its body
// runs.
class ReaderLookupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(loadText(reader, kTwoRoots)); }
    CZQXMLParser reader;
};

struct TextCase
{
    const char* what;
    // May return null; show() turns that into "<null>" so one table can expect either result.
    std::function<const char*(const CZQXMLParser&)> query;
    const char* expected; // "<null>" for a null result
};

TEST_F(ReaderLookupTest, TextLookupsFindTheFirstMatchOverAllRoots)
{
    // Lookups take the first match over both roots in document order, skip the element between the
    // roots, and compare names exactly. The first "fade" has starts "0.0" and "1.0", which do not
    // match "0" and "1" as text, so the start is taken from the second "fade" and the stop from
    // the third.
    const std::vector<TextCase> cases = {
        {"bitmap path, first of two of that name",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute("knob", "path"); }, "knob.png"},
        {"bitmap only in the second root",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute("late", "path"); }, "late.png"},
        {"absent attribute of a known bitmap",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute("late", "nothing"); }, ""},
        {"unknown bitmap", [](const CZQXMLParser& r) { return r.getBitmapAttribute("x", "path"); },
         ""},
        {"empty key matches the bitmap without a name",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute("", "path"); }, "anonymous.png"},
        {"null key reads as empty",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute(nullptr, "path"); },
         "anonymous.png"},
        {"null attribute name reads as empty",
         [](const CZQXMLParser& r) { return r.getBitmapAttribute("knob", nullptr); }, ""},
        {"framework type", [](const CZQXMLParser& r) { return r.getTVXBitmapType("knob"); }, "A"},
        {"framework type absent", [](const CZQXMLParser& r) { return r.getTVXBitmapType("plain"); },
         "n/a"},
        {"framework type of no bitmap",
         [](const CZQXMLParser& r) { return r.getTVXBitmapType("x"); }, "n/a"},
        {"bitmap by file name",
         [](const CZQXMLParser& r) { return r.getBitmapNameWithFileName("second-knob.png"); },
         "knob"},
        {"bitmap by file name, no name attribute",
         [](const CZQXMLParser& r) { return r.getBitmapNameWithFileName("anonymous.png"); }, ""},
        {"bitmap by unknown file name",
         [](const CZQXMLParser& r) { return r.getBitmapNameWithFileName("x.png"); }, "<null>"},
        {"font attribute",
         [](const CZQXMLParser& r) { return r.getFontAttribute("big", "font-name"); }, "Arial"},
        {"unknown font", [](const CZQXMLParser& r) { return r.getFontAttribute("Big", "size"); },
         ""},
        {"colour, case matters",
         [](const CZQXMLParser& r) { return r.getColorAttribute("Red", "rgba"); }, "#800000ff"},
        {"colour in the second root",
         [](const CZQXMLParser& r) { return r.getColorAttribute("blue", "rgba"); }, "#0000ffff"},
        {"colour key is not trimmed",
         [](const CZQXMLParser& r) { return r.getColorAttribute(" red", "rgba"); }, ""},
        {"gradient start skips 0.0 and runs on to a later gradient",
         [](const CZQXMLParser& r) { return r.getGradientStartRGBA("fade"); }, "#111111ff"},
        {"gradient stop found two gradients on",
         [](const CZQXMLParser& r) { return r.getGradientStopRGBA("fade"); }, "#eeeeeeff"},
        {"gradient marked 0.0 and 1.0 has no start",
         [](const CZQXMLParser& r) { return r.getGradientStartRGBA("decimal"); }, ""},
        {"gradient marked 0.0 and 1.0 has no stop",
         [](const CZQXMLParser& r) { return r.getGradientStopRGBA("decimal"); }, ""},
        {"control tag's number text",
         [](const CZQXMLParser& r) { return r.getControlTagAttribute("LeadingZero", "tag"); },
         "07"},
        {"control tag in the second root",
         [](const CZQXMLParser& r) { return r.getControlTagAttribute("Faster", "tag"); }, "32768"},
        {"unknown control tag",
         [](const CZQXMLParser& r) { return r.getControlTagAttribute("faster", "tag"); }, ""},
        {"first template of a name is the window",
         [](const CZQXMLParser& r) { return r.getTemplateAttribute("Editor", "size"); },
         "300, 200"},
        {"template outside any root is not seen",
         [](const CZQXMLParser& r) { return r.getTemplateAttribute("Hidden", "name"); }, ""},
    };
    for (const TextCase& c : cases)
    {
        // Converted right away with show(), because the pointer refers to text held by the reader.
        const char* p = c.query(reader);
        EXPECT_EQ(show(p), c.expected) << c.what;
    }
}

// Names must match exactly and with case. An empty name matches an element that has no name
// attribute.
TEST_F(ReaderLookupTest, PresenceLookups)
{
    EXPECT_TRUE(reader.hasBitmap("late"));
    EXPECT_TRUE(reader.hasBitmap("")) << "a bitmap has no name";
    EXPECT_FALSE(reader.hasBitmap("Knob"));
    EXPECT_TRUE(reader.isBitmapTiled("knob"));
    EXPECT_FALSE(reader.isBitmapTiled("plain")) << "empty offsets";
    EXPECT_FALSE(reader.isBitmapTiled("late")) << "no offsets";
    EXPECT_FALSE(reader.isBitmapTiled("x"));
    EXPECT_TRUE(reader.hasColor("blue"));
    EXPECT_FALSE(reader.hasColor("#0000ffff")) << "a colour is never written inline";
    EXPECT_FALSE(reader.hasColor("")) << "every colour has a name";
    EXPECT_TRUE(reader.hasTag("Faster"));
    EXPECT_TRUE(reader.hasTag("")) << "the last control-tag has no name";
    EXPECT_FALSE(reader.hasTag("Slower"));
    EXPECT_TRUE(reader.hasTvxTemplate("Row"));
    EXPECT_FALSE(reader.hasTvxTemplate("Hidden"));

    // Returns the font's element itself, so its other attributes can be read from it.
    pugi::xml_node font = reader.hasFont("big");
    ASSERT_TRUE(font);
    EXPECT_STREQ(font.attribute("size").value(), "14");
    EXPECT_FALSE(reader.hasFont("small"));
}

TEST_F(ReaderLookupTest, TagPositionByNumberIsTextual)
{
    // Positions count every control-tag of both roots in order: 0 to 4 are Length, LeadingZero,
    // LeadingBlank, Plus and Seven; 5 to 10 are Again, Minus, Lowest, Highest, Faster and the
    // unnamed tag.
    const struct
    {
        int tag;
        int position;
    } cases[] = {
        {3, 0},            // the first control-tag
        {7, 4},            // "07", " 7" and "+7" are passed over; the first plain "7" wins
        {-1, 6},           // minus one found as text, in the second root
        {INT_MIN, 7},      // the longest decimal form
        {INT_MAX, 8},      //
        {32768, 9},        // positions run on over the second root
        {99, 10},          // a control-tag without a name still counts
        {0, -1},           // none
        {8, -1},           //
        {-2147483647, -1}, //
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader.getTagIndex(c.tag), c.position) << c.tag;
}

TEST_F(ReaderLookupTest, TagPositionByNameAndCount)
{
    EXPECT_EQ(reader.getTagIndex("Length"), 0);
    EXPECT_EQ(reader.getTagIndex("Faster"), 9);
    // An empty name finds the unnamed control-tag at position 10, the last one.
    EXPECT_EQ(reader.getTagIndex(""), 10);
    EXPECT_EQ(reader.getTagIndex("Slower"), -1);
    // Five control-tags in the first root plus six in the second.
    EXPECT_EQ(reader.getTagCount(), 11);
}

TEST_F(ReaderLookupTest, ListingsGiveNamesByPositionUntilNull)
{
    auto list = [](std::function<const char*(int)> next)
    {
        std::vector<std::string> names;
        // Stops at the first null only. An empty name is a non-null "" and is listed, which is how
        // the unnamed bitmap appears.
        for (int i = 0; const char* p = next(i); ++i)
            names.push_back(p);
        return names;
    };
    using Names = std::vector<std::string>;
    // Both roots are listed in order, duplicates included, with "" for the bitmap that has no
    // name.
    EXPECT_EQ(list([&](int i) { return reader.getBitmapName(i); }),
              (Names{"knob", "knob", "", "plain", "late"}));
    EXPECT_EQ(list([&](int i) { return reader.getNextColorName(i); }),
              (Names{"red", "Red", "blue"}));
    EXPECT_EQ(list([&](int i) { return reader.getNextFontName(i); }), (Names{"big"}));
    EXPECT_EQ(list([&](int i) { return reader.getNextControlTagName(i); }).size(), 11u);
    EXPECT_EQ(reader.getNextControlTagName(9), std::string("Faster"));
    // A negative position and a position far past the end both give null.
    EXPECT_EQ(reader.getBitmapName(-1), nullptr);
    EXPECT_EQ(reader.getNextControlTagName(INT_MAX), nullptr);
}

// Each call searches from the index, returns the name of the first bitmap of that type, and leaves
// the index one past it. Here "A" finds position 0 (index 1), then position 2 (index 3), then
// position 4 (index 5).
TEST_F(ReaderLookupTest, BitmapsWithATypeAreListedByMovingTheIndex)
{
    // Types in order: A, B, A (no name), none, A ("late").
    int index = 0;
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "A")), "knob");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "A")), "");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "A")), "late");
    EXPECT_EQ(index, 5);
    EXPECT_EQ(reader.getNextBitmapNameWithType(index, "A"), nullptr);
    EXPECT_EQ(index, 5) << "unchanged when none is left";

    index = 0;
    // The first "B" bitmap is the second "knob", at position 1, so the index becomes 2.
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "B")), "knob");
    EXPECT_EQ(index, 2);
}

// The "B" bitmap between the two "A" bitmaps is stepped over: "one" leaves the index at 1 and
// "three" leaves it at 3.
TEST(ReaderTypedBitmaps, ThePartsSequenceOfThreeBitmaps)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, R"(<vstgui-ui-description><bitmaps>
        <bitmap name="one" tvxtype="A"/><bitmap name="two" tvxtype="B"/>
        <bitmap name="three" tvxtype="A"/></bitmaps></vstgui-ui-description>)"));
    int index = 0;
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "A")), "one");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(show(reader.getNextBitmapNameWithType(index, "A")), "three");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(reader.getNextBitmapNameWithType(index, "A"), nullptr);
    EXPECT_EQ(index, 3);
}

// Starts at -5 so the test can see that the count is written on both success and failure.
TEST_F(ReaderLookupTest, TemplateInfoGivesTheFirstTemplateAndItsViewCount)
{
    int count = -5;
    pugi::xml_node editor = reader.getTemplateInfo("Editor", count);
    ASSERT_TRUE(editor);
    // Only the views of the first "Editor" are counted; the view of the second "Editor" is not.
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(editor.attribute("size").value(), "300, 200");
    EXPECT_EQ(reader.getTemplateNode("Editor"), editor);

    EXPECT_FALSE(reader.getTemplateInfo("None", count));
    // A missing template sets the count to 0.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(reader.getSubViewCount(reader.getTemplateNode("Row")), 1);
}

// Views are numbered on from the first template into later templates of the same name. Position 2
// is the only view of the second "Editor", in the second root.
TEST_F(ReaderLookupTest, ViewDescriptionsRunOnIntoTheNextTemplateOfTheSameName)
{
    struct Expected
    {
        std::string name, viewClass, viewTemplate, origin, size;
        bool transparent, hasTemplate;
    };
    // "TRUE" and "true" are read as transparent, "True" is not. An empty template attribute does
    // not count as having a template.
    const Expected expected[] = {
        {"first", "CView", "", "0, 0", "10, 10", true, false},  // "TRUE"
        {"second", "CTextLabel", "", "", "", false, false},     // "True", empty template
        {"third", "CViewContainer", "Row", "", "", true, true}, // second "Editor"
    };
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<VIEW_DESC> desc(reader.getTemplateSubViewDesc("Editor", i));
        ASSERT_TRUE(desc) << i;
        EXPECT_EQ(desc->viewName, expected[i].name);
        EXPECT_EQ(desc->viewClass, expected[i].viewClass);
        EXPECT_EQ(desc->viewTemplate, expected[i].viewTemplate);
        EXPECT_EQ(desc->viewOrigin, expected[i].origin);
        EXPECT_EQ(desc->viewSize, expected[i].size);
        EXPECT_EQ(desc->isTransparent, expected[i].transparent) << i;
        EXPECT_EQ(desc->hasTemplate, expected[i].hasTemplate) << i;
        EXPECT_STREQ(desc->viewNode.attribute("name").value(), expected[i].name.c_str());
    }
    // Past the last of the three views, a negative position, and a template outside any root all
    // give null.
    EXPECT_EQ(reader.getTemplateSubViewDesc("Editor", 3), nullptr);
    EXPECT_EQ(reader.getTemplateSubViewDesc("Editor", -1), nullptr);
    EXPECT_EQ(reader.getTemplateSubViewDesc("Hidden", 0), nullptr);
}

// The view at a place is the same whatever was asked before: in order, backwards, after another
// template's views, past the end.
TEST_F(ReaderLookupTest, ViewDescriptionsInAnyOrder)
{
    // The same place must give the same view in any order of asking. "Row" position 0 is a view
    // without a name, so its name reads as "".
    const struct
    {
        const char* templateName;
        int index;
        const char* name; // "<null>" for none
    } steps[] = {
        {"Editor", 0, "first"},   {"Editor", 1, "second"}, {"Editor", 2, "third"},
        {"Editor", 1, "second"},  {"Row", 0, ""},          {"Editor", 2, "third"},
        {"Editor", 3, "<null>"},  {"Editor", 0, "first"},  {"Editor", 2, "third"},
        {"Editor", -1, "<null>"}, {"Editor", 1, "second"},
    };
    for (const auto& step : steps)
    {
        std::unique_ptr<VIEW_DESC> desc(
            reader.getTemplateSubViewDesc(step.templateName, step.index));
        EXPECT_EQ(desc ? desc->viewName : std::string("<null>"), step.name)
            << step.templateName << " " << step.index;
    }
}

// A default description has empty texts, both flags false, and an empty node.
TEST(ReaderViewDesc, ConstructedEmpty)
{
    VIEW_DESC desc;
    EXPECT_TRUE(desc.viewName.empty() && desc.viewClass.empty() && desc.viewTemplate.empty() &&
                desc.viewOrigin.empty() && desc.viewSize.empty());
    EXPECT_FALSE(desc.isTransparent);
    EXPECT_FALSE(desc.hasTemplate);
    EXPECT_FALSE(desc.viewNode);
}

// Views of one container, for the child queries and the class count.
const char* const kNested = R"(<vstgui-ui-description>
  <template name="T">
    <view class="CAnimKnob" name="k1"/>
    <view class="CViewContainer" name="outer">
      <view class="CViewContainer" name="inner">
        <view class="CAnimKnob" name="k2"/>
      </view>
      <view class="CAnimKnob" name="k3"/>
    </view>
    <label class="CAnimKnob"/>
    <view class="CViewContainer" name="tail" template="T"/>
    <view class="CSlider" name="s1" custom-view-name="x" sub-controller="y"/>
  </template>
  <template name="U">
    <view class="CAnimKnob"/>
  </template>
</vstgui-ui-description>)";

// The children of T that are views are k1, outer, tail and s1, at positions 0 to 3. The element
// named "label" is not a view and is skipped.
TEST(ReaderViews, ChildQueriesCountOnlyViewElements)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kNested));
    pugi::xml_node t = reader.getTemplateNode("T");
    EXPECT_EQ(reader.getSubViewCount(t), 4);
    EXPECT_STREQ(reader.getViewSubViewNode(t, 3).attribute("name").value(), "s1");
    EXPECT_FALSE(reader.getViewSubViewNode(t, 4));
    EXPECT_FALSE(reader.getViewSubViewNode(t, -1));
    // For T, position 0 gives "outer", position 2 gives "tail", and position 3, the slider s1,
    // gives nothing.
    EXPECT_STREQ(reader.getViewSubViewControllerNode(t, 0).attribute("name").value(), "outer");
    EXPECT_STREQ(reader.getViewSubViewControllerNode(t, 2).attribute("name").value(), "tail");
    EXPECT_FALSE(reader.getViewSubViewControllerNode(t, 3));
    EXPECT_STREQ(
        reader.getTemplateSubViewNode(t, "CSlider", "other", "other").attribute("name").value(),
        "s1")
        << "chosen by class alone";
    // The view is chosen by class alone, so an unknown class finds nothing whatever names are
    // passed.
    EXPECT_FALSE(reader.getTemplateSubViewNode(t, "CKnob", "", ""));
    // An empty node has no children and nothing at any position.
    EXPECT_EQ(reader.getSubViewCount(pugi::xml_node()), 0);
    EXPECT_FALSE(reader.getViewSubViewNode(pugi::xml_node(), 0));
}

// Views of T and of its child "outer" are asked in mixed order. A missing view yields an empty
// node, whose name attribute reads as "".
TEST(ReaderViews, ChildAtAPlaceInAnyOrder)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kNested));
    pugi::xml_node t = reader.getTemplateNode("T");
    pugi::xml_node outer = reader.getViewSubViewNode(t, 1);
    const struct
    {
        pugi::xml_node node;
        int index;
        const char* name; // "" for none
    } steps[] = {
        {t, 0, "k1"},   {t, 1, "outer"}, {outer, 1, "k3"}, {outer, 0, "inner"},
        {t, 2, "tail"}, {t, 3, "s1"},    {t, 4, ""},       {t, 2, "tail"},
        {outer, 2, ""}, {t, 0, "k1"},    {t, 3, "s1"},     {outer, 1, "k3"},
    };
    for (const auto& step : steps)
        EXPECT_STREQ(reader.getViewSubViewNode(step.node, step.index).attribute("name").value(),
                     step.name)
            << step.node.attribute("name").value() << " " << step.index;
}

// Knobs in T are k1, plus k2 and k3 inside the containers. The non-view element is skipped, and
// "tail" names T as its template but the count does not follow it. Containers in T are outer,
// inner and tail; counting from outer finds only inner, so the starting node does not count
// itself.
TEST(ReaderViews, ClassCountDescendsIntoContainersButNotTemplates)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kNested));
    pugi::xml_node t = reader.getTemplateNode("T");
    EXPECT_EQ(reader.getControlTypeCount("CAnimKnob", t), 3);
    EXPECT_EQ(reader.getControlTypeCount("CViewContainer", t), 3);
    EXPECT_EQ(reader.getControlTypeCount("CViewContainer", reader.getViewSubViewNode(t, 1)), 1);
    // The 3 knobs of T plus the one in U.
    EXPECT_EQ(reader.getControlTypeCount("CAnimKnob"), 4) << "over every template";
    EXPECT_EQ(reader.getControlTypeCount("CVuMeter"), 0);
}

// The first "Editor" has name, size, background-color and bitmap, at positions 0 to 3.
TEST_F(ReaderLookupTest, AttributesOfOneElement)
{
    pugi::xml_node editor = reader.getTemplateNode("Editor");
    EXPECT_EQ(reader.getAttributeCount(editor), 4);
    EXPECT_STREQ(reader.getAttributeName(editor, 2), "background-color");
    EXPECT_STREQ(reader.getAttributeValue(editor, 2), "red");
    EXPECT_EQ(reader.getAttributeName(editor, 4), nullptr);
    EXPECT_EQ(reader.getAttributeValue(editor, -1), nullptr);
    EXPECT_STREQ(reader.getAttribute(editor, "bitmap"), "none");
    const char* absent = reader.getAttribute(editor, "nothing");
    // A missing attribute gives a non-null empty text, unlike a position past the end, which gives
    // null.
    ASSERT_NE(absent, nullptr);
    EXPECT_STREQ(absent, "");
    EXPECT_STREQ(reader.getAttribute(pugi::xml_node(), "size"), "");
    EXPECT_EQ(reader.getAttributeCount(pugi::xml_node()), 0);

    // Starts with stale text so the test can see that a failed read empties both strings.
    std::string name = "stale", value = "stale";
    EXPECT_TRUE(reader.getAttributeValueNamePair(editor, 1, name, value));
    EXPECT_EQ(name, "size");
    EXPECT_EQ(value, "300, 200");
    EXPECT_FALSE(reader.getAttributeValueNamePair(editor, 9, name, value));
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, "");
}

TEST_F(ReaderLookupTest, SetAttributeReplacesOrAppends)
{
    // The parent of the first "Editor" is the first root, whose bitmaps section holds "plain".
    pugi::xml_node plain = reader.getTemplateNode("Editor").parent().child("bitmaps");
    plain = plain.find_child_by_attribute("bitmap", "name", "plain");
    ASSERT_TRUE(plain);
    // Present but empty: replaced in place, still one attribute of that name.
    EXPECT_TRUE(reader.setAttribute(plain, "nineparttiled-offsets", "5, 5, 5, 5"));
    // "plain" keeps its three attributes: name, path and the offsets, now set to a value.
    EXPECT_EQ(reader.getAttributeCount(plain), 3);
    EXPECT_STREQ(reader.getAttributeName(plain, 2), "nineparttiled-offsets");
    EXPECT_TRUE(reader.isBitmapTiled("plain"));
    // Absent: appended after the others.
    EXPECT_TRUE(reader.setAttribute(plain, "tvxtype", "C"));
    EXPECT_EQ(reader.getAttributeCount(plain), 4);
    EXPECT_STREQ(reader.getAttributeName(plain, 3), "tvxtype");
    EXPECT_STREQ(reader.getTVXBitmapType("plain"), "C");
    // Nothing can be set on no element, or under no name.
    EXPECT_FALSE(reader.setAttribute(pugi::xml_node(), "size", "1"));
    EXPECT_FALSE(reader.setAttribute(plain, "", "1"));
    EXPECT_FALSE(reader.setAttribute(plain, nullptr, "1"));
    // A null value is accepted and reads back as an empty text.
    EXPECT_TRUE(reader.setAttribute(plain, "path", nullptr));
    EXPECT_STREQ(reader.getBitmapAttribute("plain", "path"), "");
}

// The first root's KnobAction is empty and so is skipped. The value comes from the second root,
// and the node returned is that root's attributes element.
TEST_F(ReaderLookupTest, CustomAttributeSkipsEmptyValues)
{
    pugi::xml_node node;
    EXPECT_STREQ(reader.getCustomAttribute("KnobAction", node), "1");
    ASSERT_TRUE(node);
    EXPECT_STREQ(node.attribute("Other").value(), "x") << "the second root's element";
    // The custom node is the first root's custom section, even though the value was found in the
    // second root.
    EXPECT_EQ(reader.getCustomNode(), reader.getVSTGUIDescNode().child("custom"));

    // Set to a real node beforehand, so the test can see that a miss empties it.
    node = reader.getTemplateNode("Editor");
    EXPECT_EQ(reader.getCustomAttribute("Missing", node), nullptr);
    EXPECT_FALSE(node) << "emptied when none is found";
}

// With the only KnobAction empty, the lookup gives null and empties the node.
TEST(ReaderCustom, OnlyAnEmptyValueCountsAsAbsent)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, R"(<vstgui-ui-description><custom>
        <attributes KnobAction=""/></custom></vstgui-ui-description>)"));
    pugi::xml_node node = reader.getVSTGUIDescNode();
    EXPECT_EQ(reader.getCustomAttribute("KnobAction", node), nullptr);
    EXPECT_FALSE(node);
}

TEST(ReaderCustom, SetCustomAttributeLandsWhereTheLookupFindsIt)
{
    // Each case checks that the value set can be found again by getCustomAttribute. Without a
    // custom section nothing is set.
    const struct
    {
        const char* what;
        const char* xml;
        bool result;
        const char* found; // what getCustomAttribute gives afterwards
    } cases[] = {
        {"no custom section", "<vstgui-ui-description/>", false, "<null>"},
        {"replaced where it has a value",
         "<vstgui-ui-description><custom><attributes/><attributes KnobAction='0'/>"
         "</custom></vstgui-ui-description>",
         true, "2"},
        {"added to the first attributes element, over an empty value",
         "<vstgui-ui-description><custom><attributes KnobAction=''/><attributes/>"
         "</custom></vstgui-ui-description>",
         true, "2"},
        {"an attributes element made when there is none",
         "<vstgui-ui-description><custom/></vstgui-ui-description>", true, "2"},
    };
    for (const auto& c : cases)
    {
        CZQXMLParser reader;
        ASSERT_TRUE(loadText(reader, c.xml)) << c.what;
        EXPECT_EQ(reader.setCustomAttribute("KnobAction", "2"), c.result) << c.what;
        pugi::xml_node node;
        EXPECT_EQ(show(reader.getCustomAttribute("KnobAction", node)), c.found) << c.what;
    }
}

} // namespace
} // namespace uidesc_test
