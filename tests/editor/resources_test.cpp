// Colours and fonts by name, pair and offsets texts, and enumeration lists.

#include "editor_fixture.h"

#include <cstring>

namespace editor_test
{
namespace
{

class Resources : public EditorFixture
{
protected:
    // This parses the description into the editor's XML parser without opening a window, so the
    // template needs no size attribute.
    void load(const std::string& sections)
    {
        const std::string path = folder.write("r.uidesc", description("", "", sections));
        ASSERT_TRUE(editor->m_XMLParser.loadXMLFile(path.c_str()));
    }
};

TEST_F(Resources, ColoursByName)
{
    load(R"(<colors>
        <color name="half" rgba="#FF000080"/><color name="green" rgba="#00FF00"/>
        <color name="lower" rgba="#ff8000ff"/><color name="bad" rgba="#GG0000FF"/>
        <color name="long" rgba="x102030405060"/><color name="~ RedCColor" rgba="#0000FFFF"/>
        <color name="~ Mine" rgba="#010203FF"/><color name="trailingBlank" rgba="#FF0000 "/>
        <color name="blankFields" rgba="#  00FF  "/>
      </colors>)");
    struct Case
    {
        const char* name;
        CColor expected;
    };
    // A non-hex field reads 0, as in "bad". "long" reads four pairs after its first character. An
    // unknown "~" name and an inline colour text both give opaque white.
    const Case cases[] = {
        {"half", CColor(255, 0, 0, 128)},
        {"green", CColor(0, 255, 0, 255)},
        {"lower", CColor(255, 128, 0, 255)},
        {"bad", CColor(0, 0, 0, 255)},
        {"long", CColor(0x10, 0x20, 0x30, 0x40)},
        {"", CColor(0, 0, 0, 1)},
        {"~ RedCColor", CColor(255, 0, 0, 255)}, // built-in before the entry
        {"~ TransparentCColor", CColor(255, 255, 255, 0)},
        {"~ GreyCColor", CColor(127, 127, 127, 255)},
        {"~ Mine", CColor(1, 2, 3, 255)},
        {"~ Unknown", CColor(255, 255, 255, 255)},
        {"#FF0000FF", CColor(255, 255, 255, 255)}, // inline colour texts are not parsed
        // A field of blanks only reads no number and keeps the start value: alpha stays 255.
        {"trailingBlank", CColor(255, 0, 0, 255)},
        {"blankFields", CColor(0, 0, 255, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor->getCColor(c.name), c.expected);
    }
    EXPECT_EQ(editor->getCColorFromRGBA("#10203040"), CColor(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(editor->getCColorFromRGBA("#102030"), CColor(0x10, 0x20, 0x30, 255));
    // All four start at 7, a sum of 28. An empty text fails and writes nothing, and a text of
    // blanks succeeds yet still writes nothing.
    int r = 7, g = 7, b = 7, a = 7;
    EXPECT_FALSE(editor->getRGBAFromString("", r, g, b, a));
    EXPECT_EQ(r + g + b + a, 28);
    EXPECT_TRUE(editor->getRGBAFromString("#  \t   ", r, g, b, a));
    EXPECT_EQ(r + g + b + a, 28);
    EXPECT_TRUE(editor->getRGBAFromString("# -  g  g", r, g, b, a)); // a sign or a letter reads 0
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a, 0);
}

TEST_F(Resources, FontsByName)
{
    load(R"(<fonts>
        <font name="~ NormalFont" font-name="Georgia" size="15"/>
        <font name="styled" font-name="Arial" size="11" bold="true" italic="true"
              underline="true" strike-through="true"/>
        <font name="yes" font-name="Arial" bold="yes"/>
        <font name="~ SymbolFont" size="30"/>
      </fonts>)");
    struct Case
    {
        const char* font;
        const char* name;
        double size;
        int32 style;
        bool builtIn;
    };
    // An entry with a font-name replaces the built-in font, while one without it leaves the
    // built-in. Only "true" sets a style, so "yes" sets none, and a missing size reads 0.
    const Case cases[] = {
        {"", "", 0, 0, false},
        {"~ NormalFontSmall", "Arial", 11, 0, true},
        {"~ SystemFont", "Lucida Grande", 12, 0, true},
        {"~ NormalFont", "Georgia", 15, 0, false}, // the entry wins over the built-in
        {"~ SymbolFont", "Symbol", 12, 0, true},   // an entry without font-name does not
        {"styled", "Arial", 11, kBoldFace | kItalicFace | kUnderlineFace | kStrikethroughFace,
         false},
        {"yes", "Arial", 0, 0, false},
        {"unknown", "", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.font);
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("view");
        node.append_attribute("font") = c.font;
        // Built-in fonts come back as shared objects. Only a font that is not built in is released
        // by the test.
        CFontDesc* font = editor->createFontDesc(node);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getName(), std::string(c.name));
        EXPECT_EQ(font->getSize(), c.size);
        EXPECT_EQ(font->getStyle(), c.style);
        EXPECT_EQ(CTvxVSTEditor::isBuiltInFontObject(font), c.builtIn);
        if (!c.builtIn)
            font->forget();
    }
    EXPECT_EQ(editor->getBuiltInFont("~ NormalFontVerySmall"), kNormalFontVerySmall);
    // A built-in name needs its "~ " prefix; without it the lookup gives null.
    EXPECT_EQ(editor->getBuiltInFont("NormalFont"), nullptr);
}

TEST_F(Resources, PairAndOffsetsTexts)
{
    struct Pair
    {
        const char* text;
        bool ok;
        int x, y;
    };
    // A pair needs a comma with text before it; otherwise it fails and x and y are left alone.
    // "7.9" truncates to 7, letters read 0, and values beyond int are clamped to its range.
    const Pair pairs[] = {{"120, 40", true, 120, 40},
                          {"120,40", true, 120, 40},
                          {"120", false, -5, -5},
                          {",40", false, -5, -5},
                          {"7.9, 3", true, 7, 3},
                          {"abc, def", true, 0, 0},
                          {"", false, -5, -5},
                          {"99999999999, -99999999999", true, 2147483647, -2147483647 - 1}};
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(p.text);
        int x = -5, y = -5;
        EXPECT_EQ(editor->getXYFromString(p.text, x, y), p.ok);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
    EXPECT_EQ(editor->getCPointFromString("nonsense"), CPoint(0, 0));
    EXPECT_EQ(editor->getRectFromOriginSizeStrings("10, 20", "30, 40"), CRect(10, 20, 40, 60));
    // A size without a comma yields an empty rectangle at the origin.
    EXPECT_EQ(editor->getRectFromOriginSizeStrings("10, 20", "30"), CRect(0, 0, 0, 0));

    struct Offsets
    {
        const char* text;
        bool ok;
        double l, t, r, b;
    };
    // Four numbers are needed and any extra are ignored. nan and inf read as 0. A failed parse
    // writes 0 into all four, over their start value of 9.
    const Offsets offsets[] = {{"10, 4, 10, 4", true, 10, 4, 10, 4},
                               {"10, 4, 10", false, 0, 0, 0, 0},
                               {"1.5,2,3,4,5", true, 1.5, 2, 3, 4},
                               {"nan, -3, inf, 2", true, 0, 0, 0, 2},
                               {"", false, 0, 0, 0, 0}};
    for (const Offsets& o : offsets)
    {
        SCOPED_TRACE(o.text);
        double l = 9, t = 9, r = 9, b = 9;
        EXPECT_EQ(editor->getTiledOffsets(o.text, l, t, r, b), o.ok);
        EXPECT_EQ(l, o.l);
        EXPECT_EQ(t, o.t);
        EXPECT_EQ(r, o.r);
        EXPECT_EQ(b, o.b);
    }
}

TEST_F(Resources, ViewSizeKeepsTheCorner)
{
    CView v(CRect(10, 20, 30, 40));
    editor->updateViewSize(&v, "");
    EXPECT_EQ(v.getViewSize(), CRect(10, 20, 30, 40));
    // From the corner (10, 20), a size of "5, 6" gives right 15 and bottom 26, and the mouseable
    // area follows. An empty text leaves the view unchanged, while junk gives a size of zero.
    editor->updateViewSize(&v, "5, 6");
    EXPECT_EQ(v.getViewSize(), CRect(10, 20, 15, 26));
    EXPECT_EQ(v.getMouseableArea(), CRect(10, 20, 15, 26));
    editor->updateViewSize(&v, "junk");
    EXPECT_EQ(v.getViewSize(), CRect(10, 20, 10, 20));
}

TEST_F(Resources, EnumerationLists)
{
    struct Item
    {
        const char* list;
        int index;
        const char* expected; // null: no item
    };
    // An index past the end or a negative one gives null. "SWITCH_" items come back without that
    // prefix, empty items give "", and a null list gives "".
    const Item items[] = {
        {"SWITCH_OFF,SWITCH_ON", 0, "OFF"},
        {"SWITCH_OFF,SWITCH_ON", 1, "ON"},
        {"SWITCH_OFF,SWITCH_ON", 2, nullptr},
        {"SWITCH_OFF,SWITCH_ON", -1, nullptr},
        {"A,,B", 1, ""},
        {"A,,B", 2, "B"},
        {"A,B,", 2, ""},
        {"", 0, ""},
        {"Low", 0, "Low"},
        {nullptr, 0, ""},
    };
    for (const Item& i : items)
    {
        SCOPED_TRACE(std::string(i.list ? i.list : "(null)") + " " + std::to_string(i.index));
        char* text = editor->getEnumString(i.list, i.index);
        if (!i.expected)
        {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, i.expected);
        // The caller owns the returned text and frees it with delete[].
        delete[] text;
    }
    // A trailing comma counts as one more, empty, item, while an empty text counts none.
    EXPECT_EQ(editor->getNumEnums("SWITCH_OFF,SWITCH_ON"), 2);
    EXPECT_EQ(editor->getNumEnums("A,,B"), 3);
    EXPECT_EQ(editor->getNumEnums("A,B,"), 3);
    EXPECT_EQ(editor->getNumEnums(""), 0);
    // The search needs the item's full text: "ON" misses "SWITCH_ON", and "A" in "AB,A" is item 1.
    // "B" in "A,,B" gives -1, although index 2 reads "B".
    EXPECT_EQ(editor->getEnumStringIndex("SWITCH_OFF,SWITCH_ON", "SWITCH_ON"), 1);
    EXPECT_EQ(editor->getEnumStringIndex("SWITCH_OFF,SWITCH_ON", "ON"), -1);
    EXPECT_EQ(editor->getEnumStringIndex("A,,B", "A"), 0);
    EXPECT_EQ(editor->getEnumStringIndex("A,,B", "B"), -1);
    EXPECT_EQ(editor->getEnumStringIndex("Low", "Low"), 0);
    EXPECT_EQ(editor->getEnumStringIndex("AB,A", "A"), 1);

    // trim strips ASCII blanks, tabs and line breaks, but not the two bytes of a non-breaking
    // space.
    std::string s = "  OFF \t";
    EXPECT_EQ(CTvxVSTEditor::trim(s), "OFF");
    s = " \n\v\f\r ";
    EXPECT_EQ(CTvxVSTEditor::trim(s), "");
    s = "\xC2\xA0x";
    EXPECT_EQ(CTvxVSTEditor::trim(s), "\xC2\xA0x");
}

TEST_F(Resources, EnumerationOfABoundControlTag)
{
    // The list goes on control index 1, which the control map below sets at position 1, where tag
    // B points.
    probe.m_UIControlList.getAt(1)->pEnumList = "SEL1,SEL2";
    ASSERT_TRUE(openViews("", R"(<control-tags><control-tag name="A" tag="0"/>
        <control-tag name="B" tag="1"/><control-tag name="C" tag="9"/></control-tags>)"));
    // Before any control map is copied, a tag name finds no list.
    EXPECT_EQ(editor->getEnumString("B"), nullptr); // no control map yet
    uint32_t map[] = {0, 1};
    editor->copyControlMap(map, 2);
    ASSERT_NE(editor->getEnumString("B"), nullptr);
    EXPECT_STREQ(editor->getEnumString("B"), "SEL1,SEL2");
    // Tag 9 points past the end of the two-entry map.
    EXPECT_EQ(editor->getEnumString("C"), nullptr); // position beyond the map
    EXPECT_EQ(editor->getEnumString("none"), nullptr);
}

} // namespace
} // namespace editor_test
