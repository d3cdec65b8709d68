// The reader's document: what it answers when empty, loading from a file or a buffer, what the
// parser accepts and refuses, saving, the editing operations, and hostile descriptions.

#include "reader_fixture.h"
#include "temp_folder.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace uidesc_test
{
namespace
{

// Reads the whole file byte for byte through stream-buffer iterators, so blanks and line ends are
// kept as written; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes unchanged in binary mode, replacing whatever the file held before.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Saves the document and returns the saved text. EXPECT rather than ASSERT lets the calling test
// go on after a failed save and compare whatever the file then holds.
std::string serialized(const CZQXMLParser& reader, const std::string& path)
{
    EXPECT_TRUE(reader.saveXMLFile(path.c_str()));
    return readFile(path);
}

// A folder of its own for the files a test writes.
class ReaderFilesTest : public ::testing::Test
{
protected:
    // Builds a path inside this test's own folder, so tests never share or clash on file names.
    std::string file(const std::string& name) const { return folder.file(name); }

    const TempFolder folder{"uidesc_reader_"};
};

// One small description with a bitmap, a colour, two control tags, a custom attribute and an
// "Editor" template holding two views. The expected strings in the tests below are built from
// these values.
const char* const kSmall = R"(<vstgui-ui-description>
  <bitmaps><bitmap name="knob" path="knob.png"/></bitmaps>
  <colors><color name="red" rgba="#ff0000ff"/></colors>
  <control-tags><control-tag name="Length" tag="0"/><control-tag name="Wet" tag="1"/></control-tags>
  <custom><attributes KnobAction="1"/></custom>
  <template name="Editor" size="300, 200"><view class="CView"/><view class="CAnimKnob"/></template>
</vstgui-ui-description>)";

// Every question the editor asks, in one line, to compare two loads.
std::string answers(const CZQXMLParser& r)
{
    // Starts at -1 so that a lookup which never wrote the count would show up in the result.
    int count = -1;
    pugi::xml_node custom;
    const bool editor = static_cast<bool>(r.getTemplateInfo("Editor", count));
    std::ostringstream out;
    // Bools print as 1 or 0 here. For kSmall this gives "1" and "2" (template found, two views),
    // then the size, the path and the colour, then "1" for the position of tag 1, "2" for the tag
    // count, and "1" for the custom value, which is the expected "12|300,
    // 200|knob.png|#ff0000ff|12|1".
    out << editor << count << "|" << r.getTemplateAttribute("Editor", "size") << "|"
        << r.getBitmapAttribute("knob", "path") << "|" << r.getColorAttribute("red", "rgba") << "|"
        << r.getTagIndex(1) << r.getTagCount() << "|"
        << show(r.getCustomAttribute("KnobAction", custom));
    return out.str();
}

// Two kinds of empty reader: one that never loaded anything, and one whose root holds none of the
// known sections. Both must give the same not-found answers.
TEST(ReaderEmpty, EveryQueryGivesItsNotFoundValue)
{
    CZQXMLParser neverLoaded;
    CZQXMLParser noSections;
    ASSERT_TRUE(loadText(noSections, "<vstgui-ui-description><other/></vstgui-ui-description>"));
    for (const CZQXMLParser* r : {&neverLoaded, &noSections})
    {
        // Both start at values the reader must overwrite or keep: a failed template lookup sets
        // the count to 0, and a failed typed-bitmap search leaves the index where it was.
        int count = 7;
        int index = 0;
        // A real, non-empty node taken from the loaded document, so the check after
        // getCustomAttribute shows that a miss clears the node passed in.
        pugi::xml_node node = noSections.getVSTGUIDescNode().child("other");
        EXPECT_FALSE(r->getTemplateInfo("Editor", count));
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(r->getTemplateNode("Editor"));
        EXPECT_EQ(r->getTemplateSubViewDesc("Editor", 0), nullptr);
        EXPECT_STREQ(r->getTemplateAttribute("Editor", "size"), "");
        EXPECT_FALSE(r->hasTvxTemplate("Editor"));
        EXPECT_STREQ(r->getBitmapAttribute("knob", "path"), "");
        EXPECT_FALSE(r->hasBitmap(""));
        EXPECT_FALSE(r->isBitmapTiled("knob"));
        // The not-found answer for a bitmap's type is the text "n/a", not an empty string.
        EXPECT_STREQ(r->getTVXBitmapType("knob"), "n/a");
        EXPECT_EQ(r->getBitmapNameWithFileName("knob.png"), nullptr);
        EXPECT_STREQ(r->getFontAttribute("big", "size"), "");
        EXPECT_FALSE(r->hasFont("big"));
        EXPECT_STREQ(r->getColorAttribute("red", "rgba"), "");
        EXPECT_FALSE(r->hasColor("red"));
        EXPECT_STREQ(r->getGradientStartRGBA("g"), "");
        EXPECT_STREQ(r->getGradientStopRGBA("g"), "");
        EXPECT_STREQ(r->getControlTagAttribute("Length", "tag"), "");
        EXPECT_FALSE(r->hasTag(""));
        EXPECT_EQ(r->getTagIndex(0), -1);
        EXPECT_EQ(r->getTagIndex("Length"), -1);
        EXPECT_EQ(r->getTagCount(), 0);
        EXPECT_EQ(r->getNextControlTagName(0), nullptr);
        EXPECT_EQ(r->getBitmapName(0), nullptr);
        EXPECT_EQ(r->getNextColorName(0), nullptr);
        EXPECT_EQ(r->getNextFontName(0), nullptr);
        EXPECT_EQ(r->getNextBitmapNameWithType(index, "A"), nullptr);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(r->getControlTypeCount("CView"), 0);
        EXPECT_EQ(r->getCustomAttribute("KnobAction", node), nullptr);
        EXPECT_FALSE(node);
        EXPECT_FALSE(r->getCustomNode());
    }
    // Kept out of the loop because the reader with no sections still has a root element, while the
    // one never loaded has none.
    EXPECT_FALSE(neverLoaded.getVSTGUIDescNode());
}

// Without the sections in the root, adding fails instead of creating them. The tag addition still
// reports success, but no tag can be found afterwards.
TEST(ReaderEmpty, EditingWithoutSectionsAddsNothing)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, "<vstgui-ui-description/>"));
    EXPECT_FALSE(reader.addBitmap("a", "a.png"));
    EXPECT_FALSE(reader.addColor("a", "#000000ff"));
    EXPECT_FALSE(reader.addFont("a", "12", "true", "false"));
    EXPECT_TRUE(reader.addTag("a", "1")) << "always true";
    EXPECT_FALSE(reader.hasTag("a"));
    EXPECT_FALSE(reader.setBitmapTiled("a", true, "1, 1, 1, 1"));
    EXPECT_FALSE(reader.setTVXBitmapType("a", "A"));
    EXPECT_FALSE(reader.setCustomAttribute("KnobAction", "1"));
}

TEST_F(ReaderFilesTest, FileAndBufferGiveTheSameDocument)
{
    const std::string path = file("small.uidesc");
    writeFile(path, kSmall);
    CZQXMLParser fromFile, fromBuffer;
    ASSERT_TRUE(fromFile.loadXMLFile(path.c_str()));
    ASSERT_TRUE(loadText(fromBuffer, kSmall));
    // Both loads must give every answer of kSmall; see answers() for how this string is made up.
    EXPECT_EQ(answers(fromFile), "12|300, 200|knob.png|#ff0000ff|12|1");
    EXPECT_EQ(answers(fromBuffer), answers(fromFile));
}

// Overwriting the caller's text after a load must leave the answers unchanged, so the reader keeps
// its own copy of the bytes rather than pointing into the buffer.
TEST(ReaderLoad, TheBufferIsCopied)
{
    std::string text = kSmall;
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, text));
    std::fill(text.begin(), text.end(), 'x');
    EXPECT_STREQ(reader.getBitmapAttribute("knob", "path"), "knob.png");
}

TEST(ReaderLoad, ParserOptionsAndEncodings)
{
    // Each case puts its input in the "title" of a view named "v" and names the decoded text the
    // reader must return.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* title; // the "title" of the view named "v"
    } cases[] = {
        {"entities and character references",
         "<vstgui-ui-description><template name='T'><view name='v' "
         "title='a&amp;b&lt;&#65;&#x42;&quot;'/></template></vstgui-ui-description>",
         "a&b<AB\""},
        {"tab, line feed and carriage return in a value become blanks",
         "<vstgui-ui-description><template name='T'><view name='v' title='a\tb\nc\r\nd'/>"
         "</template></vstgui-ui-description>",
         "a b c d"},
        {"declaration, doctype, comment and processing instruction are skipped",
         "<?xml version='1.0'?><!DOCTYPE x><!-- c --><?pi x?><vstgui-ui-description>"
         "<!-- c --><template name='T'><view name='v' title='t'/></template>"
         "</vstgui-ui-description>",
         "t"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF<vstgui-ui-description><template name='T'><view name='v' "
         "title='\xC3\xA9'/></template></vstgui-ui-description>",
         "\xC3\xA9"},
    };
    for (const auto& c : cases)
    {
        CZQXMLParser reader;
        ASSERT_TRUE(loadText(reader, c.bytes)) << c.what;
        // View "v" is the first and only view of template "T", so position 0 reaches it.
        pugi::xml_node view = reader.getViewSubViewNode(reader.getTemplateNode("T"), 0);
        EXPECT_STREQ(reader.getAttribute(view, "title"), c.title) << c.what;
    }
}

// The two leading bytes are the little-endian UTF-16 byte-order mark. Each ASCII character is then
// followed by a zero byte, so the text is UTF-16 while every answer must come back as plain 8-bit
// text.
TEST(ReaderLoad, Utf16IsDetected)
{
    const std::string text = "<vstgui-ui-description><colors><color name='r' rgba='#1'/>"
                             "</colors></vstgui-ui-description>";
    std::string le = "\xFF\xFE";
    // The brace-initialised string holds two characters, so the zero byte is kept and not taken as
    // an end of string.
    for (char ch : text)
        le += std::string{ch, '\0'};
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, le));
    EXPECT_STREQ(reader.getColorAttribute("r", "rgba"), "#1") << "answers come in UTF-8";
}

// Each bad text is loaded over a good document, so a failure must also throw away what was loaded
// before.
TEST(ReaderLoad, MalformedDescriptionsFailAndLeaveNothing)
{
    // Covered here: no bytes, blanks only, a comment with no root, an unclosed root, an unclosed
    // template, a missing root end tag, an unterminated attribute, plain text, and crossed end
    // tags.
    const char* const cases[] = {
        "",
        "   ",
        "<!-- only a comment -->",
        "<vstgui-ui-description>",
        "<vstgui-ui-description><template name='Editor'></vstgui-ui-description>",
        "<vstgui-ui-description><template name='Editor' size='1, 1'/>",
        "<vstgui-ui-description attr='unterminated/>",
        "not xml at all",
        "<a><b></a></b>",
    };
    for (const char* xml : cases)
    {
        CZQXMLParser reader;
        ASSERT_TRUE(loadText(reader, kSmall));
        EXPECT_FALSE(loadText(reader, xml)) << xml;
        EXPECT_FALSE(reader.hasTvxTemplate("Editor")) << "a failed load leaves an empty document";
        EXPECT_FALSE(reader.getVSTGUIDescNode()) << xml;
    }
    CZQXMLParser reader;
    // A null buffer with a non-zero size, and a null path, must be refused rather than read.
    EXPECT_FALSE(reader.loadXMLResource(nullptr, 10));
    EXPECT_FALSE(reader.loadXMLFile(nullptr));
}

TEST_F(ReaderFilesTest, OnlyARegularFileIsRead)
{
    const std::string fifo = file("pipe.uidesc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = file("link.uidesc");
    // The link points at "small.uidesc" relative to its own folder and is made before that file
    // exists; the file is written on the next line, so only the loading step follows the link.
    ASSERT_EQ(symlink("small.uidesc", link.c_str()), 0);
    writeFile(file("small.uidesc"), kSmall);

    CZQXMLParser reader;
    EXPECT_FALSE(reader.loadXMLFile(file("missing.uidesc").c_str()));
    EXPECT_FALSE(reader.loadXMLFile(folder.path.c_str())) << "a folder";
    EXPECT_FALSE(reader.loadXMLFile(fifo.c_str())) << "a FIFO without writer must not block";
    // A device file that never ends: it must be refused instead of being read without end.
    EXPECT_FALSE(reader.loadXMLFile("/dev/zero"));
    EXPECT_TRUE(reader.loadXMLFile(link.c_str())) << "a link to a regular file is followed";
    EXPECT_TRUE(reader.hasTvxTemplate("Editor"));
}

// A description larger than the limit is refused, from a file or a buffer; the size a file tells
// is checked before reading, and a file that holds more than it tells is read no further than
// the limit. What follows a valid description here is a hole or blanks, which parse.
TEST_F(ReaderFilesTest, DescriptionsBeyondTheSizeLimitAreRefused)
{
    const size_t limit = CZQXMLParser::kMaxDescriptionSize;
    // File sizes set with truncate. kSmall is shorter than each size, so the rest is filled with
    // zero bytes; off_t(4) << 30 is 4294967296 bytes.
    const struct
    {
        const char* what;
        off_t size;
        bool loads;
    } files[] = {
        {"at the limit", static_cast<off_t>(limit), true},
        {"one byte more", static_cast<off_t>(limit) + 1, false},
        {"4 GiB", off_t(4) << 30, false},
    };
    for (const auto& f : files)
    {
        const std::string path = file(std::string(f.what) + ".uidesc");
        writeFile(path, kSmall);
        // Grows the file to the size of the case without writing the padding bytes.
        ASSERT_EQ(truncate(path.c_str(), f.size), 0);
        CZQXMLParser reader;
        EXPECT_EQ(reader.loadXMLFile(path.c_str()), f.loads) << f.what;
        // The template lookup must agree with the load result, so a refused file leaves no
        // document behind.
        EXPECT_EQ(reader.hasTvxTemplate("Editor"), f.loads) << f.what;
    }

    std::string text = kSmall;
    // Pads with blanks to exactly the limit, which is accepted; one more blank makes limit + 1
    // bytes, which is refused and also clears the document loaded before.
    text.resize(limit, ' ');
    CZQXMLParser reader;
    EXPECT_TRUE(loadText(reader, text));
    text += ' ';
    EXPECT_FALSE(loadText(reader, text));
    EXPECT_FALSE(reader.hasTvxTemplate("Editor"));

    // A regular file that tells the size 0 and holds far more than the limit.
    EXPECT_FALSE(reader.loadXMLFile("/proc/self/pagemap"));
}

// The second document has no control-tags, so a tag count of 0 shows that nothing of the first
// document is kept next to it.
TEST(ReaderLoad, ASecondLoadReplacesTheFirstDocument)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kSmall));
    pugi::xml_node old = reader.getTemplateNode("Editor");
    ASSERT_TRUE(old);
    ASSERT_TRUE(loadText(reader, "<vstgui-ui-description><template name='Other'/>"
                                 "</vstgui-ui-description>"));
    EXPECT_FALSE(reader.hasTvxTemplate("Editor"));
    EXPECT_TRUE(reader.hasTvxTemplate("Other"));
    EXPECT_EQ(reader.getTagCount(), 0);
}

TEST_F(ReaderFilesTest, SaveIndentsWithTabsAndReloadsToTheSameAnswers)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kSmall));
    // Adds a tag before saving, so the reload also checks that an added element survives the round
    // trip.
    ASSERT_TRUE(reader.addTag("Dry", "2"));
    const std::string path = file("saved.uidesc");
    ASSERT_TRUE(reader.saveXMLFile(path.c_str()));

    const std::string text = readFile(path);
    // The sections sit one tab deep and their elements two tabs deep.
    EXPECT_NE(text.find("\n\t<bitmaps>"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t\t<bitmap name=\"knob\""), std::string::npos) << text;
    // kSmall is indented with two blanks, so this also shows that the layout of the loaded text is
    // not kept when saving.
    EXPECT_EQ(text.find("  <"), std::string::npos) << "no blanks as indent";

    CZQXMLParser again;
    ASSERT_TRUE(again.loadXMLFile(path.c_str()));
    EXPECT_EQ(answers(again), answers(reader));
    // "Dry" is the third control tag, so number 2 is found at position 2.
    EXPECT_EQ(again.getTagIndex(2), 2);
    // Saving the reloaded document must give the very same bytes as the first save.
    EXPECT_EQ(serialized(again, file("saved-again.uidesc")), text) << "saving is stable";

    // A path in a folder that does not exist, and a null path, both make saving fail.
    EXPECT_FALSE(reader.saveXMLFile(file("no/such/folder/x.uidesc").c_str()));
    EXPECT_FALSE(reader.saveXMLFile(nullptr));
}

// Two roots: the first has bitmaps, fonts, colors and control-tags; the second has only
// control-tags and bitmaps, in a different order.
TEST_F(ReaderFilesTest, AddingElementsWritesTheirAttributesInOrder)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, R"(<vstgui-ui-description><bitmaps/><fonts/><colors/>
        <control-tags/></vstgui-ui-description>
        <vstgui-ui-description><control-tags/><bitmaps/></vstgui-ui-description>)"));
    EXPECT_TRUE(reader.addBitmap("knob", "knob.png"));
    // Adding does not check for a name already present, so two "knob" bitmaps now exist.
    EXPECT_TRUE(reader.addBitmap("knob", "other.png")) << "a known name is added again";
    EXPECT_TRUE(reader.addColor("red", "#ff0000ff"));
    pugi::xml_node font = reader.addFont("Arial", "12", "true", "false");
    ASSERT_TRUE(font);
    EXPECT_TRUE(reader.addTag("Wet", "2"));

    const std::string text = serialized(reader, file("added.uidesc"));
    // The font element takes its name and its font-name both from the first argument. The
    // attributes come out in the order shown: bold, font-name, italic, name, size.
    EXPECT_NE(text.find(R"(<bitmap name="knob" path="knob.png" />)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<color name="red" rgba="#ff0000ff" />)"), std::string::npos);
    EXPECT_NE(
        text.find(
            R"(<font bold="true" font-name="Arial" italic="false" name="Arial" size="12" />)"),
        std::string::npos);
    EXPECT_STREQ(reader.getBitmapAttribute("knob", "path"), "knob.png") << "the first still wins";
    // The two "knob" entries take positions 0 and 1 of the bitmap listing.
    EXPECT_EQ(reader.getBitmapName(1), std::string("knob"));
    EXPECT_EQ(reader.getTagCount(), 2) << "one control-tag in each root";
    // By name and by number, "Wet" is found at position 0, the copy in the first root.
    EXPECT_EQ(reader.getTagIndex("Wet"), 0);
    EXPECT_EQ(reader.getTagIndex(2), 0);
}

// Adding a name that is already present, even with another number, leaves the saved text
// byte-identical.
TEST_F(ReaderFilesTest, AddingAKnownTagChangesNothing)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, kSmall));
    const std::string before = serialized(reader, file("before.uidesc"));
    EXPECT_TRUE(reader.addTag("Wet", "9"));
    EXPECT_EQ(serialized(reader, file("after.uidesc")), before);
}

// The second "knob" has no path. The control tags are spread over two sections and include a tag
// that is not a number and one that is too large for an int.
TEST(ReaderEditing, BitmapFlagsAndClearingTags)
{
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, R"(<vstgui-ui-description>
        <bitmaps><bitmap name="knob" path="knob.png"/><bitmap name="knob"/></bitmaps>
        <control-tags><control-tag name="a" tag="0"/><control-tag name="b" tag="x"/></control-tags>
        <control-tags><control-tag name="c" tag="99999999999999999999"/></control-tags>
        </vstgui-ui-description>)"));
    // Turning tiling on writes the offsets text, and the first "knob" then reads as tiled.
    EXPECT_TRUE(reader.setBitmapTiled("knob", true, "1, 2, 3, 4"));
    EXPECT_TRUE(reader.isBitmapTiled("knob"));
    EXPECT_STREQ(reader.getBitmapAttribute("knob", "nineparttiled-offsets"), "1, 2, 3, 4");
    // Turning tiling off with null offsets must delete the offsets attribute altogether.
    EXPECT_TRUE(reader.setBitmapTiled("knob", false, nullptr));
    EXPECT_FALSE(reader.isBitmapTiled("knob"));
    // The first bitmap is back to its name and path only.
    EXPECT_EQ(reader.getAttributeCount(reader.getVSTGUIDescNode().child("bitmaps").first_child()),
              2)
        << "the attribute is removed, not emptied";
    EXPECT_TRUE(reader.setTVXBitmapType("knob", "A"));
    EXPECT_STREQ(reader.getTVXBitmapType("knob"), "A");
    // Setting the type of an unknown bitmap fails and adds nothing.
    EXPECT_FALSE(reader.setTVXBitmapType("dial", "A"));

    // Must empty every control-tags section in the document, not only the first, while the section
    // elements themselves remain.
    reader.clearBaseTags();
    EXPECT_EQ(reader.getTagCount(), 0) << "neighbours and every section included";
    EXPECT_TRUE(reader.getVSTGUIDescNode().child("control-tags")) << "the sections stay";
}

// Every change to the document is seen by the next lookup, even when the same lookup was answered
// before the change.
TEST(ReaderEditing, LookupsFollowEveryChange)
{
    const char* const text = R"(<vstgui-ui-description>
        <bitmaps><bitmap name="knob" path="knob.png"/></bitmaps><fonts/><colors/>
        <gradients><gradient name="fade"><color-stop start="0.0" rgba="#111111ff"/></gradient>
        </gradients>
        <control-tags><control-tag name="Length" tag="0"/><control-tag name="Wet" tag="1"/>
        </control-tags>
        <template name="Editor"><view name="a"/><view name="b"/></template>
        </vstgui-ui-description>)";
    // The first element of a section in the first root, used by the changes that edit the document
    // directly.
    auto firstChild = [](const CZQXMLParser& r, const char* section)
    { return r.getVSTGUIDescNode().child(section).first_child(); };
    // Each case makes one change and then checks a lookup that depends on it. For example, "stop
    // marked" rewrites the only stop's start from "0.0" to "0", and the gradient's start colour,
    // empty before, must then be found.
    const struct
    {
        const char* what;
        std::function<void(CZQXMLParser&)> change;
        std::function<bool(const CZQXMLParser&)> seen;
    } cases[] = {
        {"bitmap renamed",
         [&](CZQXMLParser& r) { r.setAttribute(firstChild(r, "bitmaps"), "name", "dial"); },
         [](const CZQXMLParser& r)
         {
             // The path moves with the new name, so the name is read afresh and not taken from an
             // earlier answer.
             return !r.hasBitmap("knob") &&
                    std::string(r.getBitmapAttribute("dial", "path")) == "knob.png";
         }},
        {"tag renumbered",
         [&](CZQXMLParser& r) { r.setAttribute(firstChild(r, "control-tags"), "tag", "7"); },
         [](const CZQXMLParser& r) { return r.getTagIndex(7) == 0 && r.getTagIndex(0) == -1; }},
        {"template renamed",
         [](CZQXMLParser& r) { r.setAttribute(r.getTemplateNode("Editor"), "name", "Main"); },
         [](const CZQXMLParser& r)
         { return !r.hasTvxTemplate("Editor") && r.hasTvxTemplate("Main"); }},
        {"stop marked",
         [&](CZQXMLParser& r)
         { r.setAttribute(firstChild(r, "gradients").first_child(), "start", "0"); },
         [](const CZQXMLParser& r)
         { return std::string(r.getGradientStartRGBA("fade")) == "#111111ff"; }},
        {"bitmap added", [](CZQXMLParser& r) { r.addBitmap("slider", "slider.png"); },
         [](const CZQXMLParser& r) { return r.hasBitmap("slider"); }},
        {"colour added", [](CZQXMLParser& r) { r.addColor("red", "#ff0000ff"); },
         [](const CZQXMLParser& r) { return r.hasColor("red"); }},
        {"font added", [](CZQXMLParser& r) { r.addFont("Arial", "12", "", ""); },
         [](const CZQXMLParser& r)
         { return std::string(r.getFontAttribute("Arial", "size")) == "12"; }},
        {"tag added", [](CZQXMLParser& r) { r.addTag("Dry", "2"); },
         [](const CZQXMLParser& r) { return r.getTagIndex("Dry") == 2 && r.getTagIndex(2) == 2; }},
        {"tags cleared", [](CZQXMLParser& r) { r.clearBaseTags(); },
         [](const CZQXMLParser& r)
         { return r.getTagIndex("Wet") == -1 && r.getTagIndex(1) == -1; }},
        {"another document",
         [](CZQXMLParser& r)
         {
             // The new document has an "Editor" with views "c" and "d", and no bitmaps or tags.
             loadText(r, "<vstgui-ui-description><template name='Editor'><view name='c'/>"
                         "<view name='d'/></template></vstgui-ui-description>");
         },
         [](const CZQXMLParser& r)
         {
             // The description is freed through unique_ptr. Position 1 is also the place asked for
             // before the change, so the new view "d" must be returned instead of the old "b".
             std::unique_ptr<VIEW_DESC> desc(r.getTemplateSubViewDesc("Editor", 1));
             return desc && desc->viewName == "d" &&
                    std::string(r.getViewSubViewNode(r.getTemplateNode("Editor"), 1)
                                    .attribute("name")
                                    .value()) == "d" &&
                    !r.hasBitmap("knob") && r.getTagIndex(1) == -1;
         }},
    };
    // Each case starts from a fresh reader, so changes never carry over from one case to the next.
    for (const auto& c : cases)
    {
        CZQXMLParser reader;
        ASSERT_TRUE(loadText(reader, text));
        // Every lookup answered once before the change.
        EXPECT_TRUE(reader.hasBitmap("knob") && reader.hasTvxTemplate("Editor") &&
                    reader.getTagIndex(1) == 1 && reader.getTagIndex("Wet") == 1 &&
                    !reader.hasColor("red") && !reader.hasFont("Arial") &&
                    *reader.getGradientStartRGBA("fade") == '\0')
            << c.what;
        // Asks for view 1 both as a description and as a node before the change, so the "another
        // document" case asks the same questions again after it.
        std::unique_ptr<VIEW_DESC> desc(reader.getTemplateSubViewDesc("Editor", 1));
        EXPECT_TRUE(reader.getViewSubViewNode(reader.getTemplateNode("Editor"), 1)) << c.what;
        c.change(reader);
        // The lookups were already answered once; each must now reflect the change.
        EXPECT_TRUE(c.seen(reader)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Hostile descriptions

std::string nestedContainers(int depth, const char* innermost)
{
    // Wraps the inner text in depth nested CViewContainer views inside an "Editor" template. With
    // depth 0 the inner text sits directly in the template.
    std::string xml = "<vstgui-ui-description><template name='Editor' size='10, 10'>";
    for (int i = 0; i < depth; ++i)
        xml += "<view class='CViewContainer'>";
    xml += innermost;
    for (int i = 0; i < depth; ++i)
        xml += "</view>";
    return xml + "</template></vstgui-ui-description>";
}

// With depth containers, the knob sits at nesting level depth + 1. It is counted only up to the
// cap, and containers are counted up to the cap as well: for 200000 levels the count is cap.
TEST(ReaderHostile, ClassCountStopsAtTheNestingCap)
{
    const int cap = CZQXMLParser::kMaxViewNesting;
    const struct
    {
        int depth;
        int containers;
        int knobs;
    } cases[] = {
        {cap - 1, cap - 1, 1}, // the knob sits at the cap: counted
        {cap, cap, 0},         // the knob is one level too deep
        {200000, cap, 0},      // far too deep for a recursive walk
    };
    for (const auto& c : cases)
    {
        CZQXMLParser reader;
        // Even the deepest case must load; only counting stops at the cap.
        ASSERT_TRUE(loadText(reader, nestedContainers(c.depth, "<view class='CAnimKnob'/>")));
        pugi::xml_node editor = reader.getTemplateNode("Editor");
        // Counted from the template node. The knob count below passes no node and so covers every
        // template.
        EXPECT_EQ(reader.getControlTypeCount("CViewContainer", editor), c.containers) << c.depth;
        EXPECT_EQ(reader.getControlTypeCount("CAnimKnob"), c.knobs) << c.depth;
    }
}

// Loads 3000 levels, saves them, and reloads the saved file into the same reader.
TEST_F(ReaderFilesTest, DeepNestingLoadsSavesAndReloads)
{
    CZQXMLParser reader;
    // Each level is indented by one more tab, so the saved text grows with the square of the
    // depth; a few thousand levels keep it small.
    ASSERT_TRUE(loadText(reader, nestedContainers(3000, "")));
    const std::string path = file("deep.uidesc");
    ASSERT_TRUE(reader.saveXMLFile(path.c_str()));
    ASSERT_TRUE(reader.loadXMLFile(path.c_str()));
    // However deep the nesting, the template has one direct child view.
    EXPECT_EQ(reader.getSubViewCount(reader.getTemplateNode("Editor")), 1);
}

// A name of 1048576 characters and an origin of "1, " followed by 100000 digits. Every field of
// the description must hold the whole text.
TEST(ReaderHostile, LongTextsAreCopiedWhole)
{
    const std::string longName(1 << 20, 'n');
    const std::string longOrigin = "1, " + std::string(100000, '2');
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, "<vstgui-ui-description><template name='" + longName +
                                     "'><view class='" + longName + "' name='" + longName +
                                     "' template='" + longName + "' origin='" + longOrigin +
                                     "' size='" + longOrigin +
                                     "'/></template></vstgui-ui-description>"));
    std::unique_ptr<VIEW_DESC> desc(reader.getTemplateSubViewDesc(longName.c_str(), 0));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->viewName, longName);
    EXPECT_EQ(desc->viewClass, longName);
    EXPECT_EQ(desc->viewTemplate, longName);
    EXPECT_EQ(desc->viewOrigin, longOrigin);
    EXPECT_EQ(desc->viewSize, longOrigin);
    // True because the view's template attribute is not empty.
    EXPECT_TRUE(desc->hasTemplate);
    // The name without its first character must not match, so a partial name finds nothing.
    EXPECT_FALSE(reader.hasTvxTemplate(longName.substr(1).c_str()));
}

TEST(ReaderHostile, NumberTextsAreOnlyComparedAsText)
{
    // Out-of-range and non-finite texts are never converted by the reader; the tag lookup by
    // number matches only the exact decimal form.
    CZQXMLParser reader;
    ASSERT_TRUE(loadText(reader, R"(<vstgui-ui-description><control-tags>
        <control-tag name="huge" tag="99999999999999999999"/>
        <control-tag name="wrapped" tag="4294967297"/>
        <control-tag name="nan" tag="nan"/>
        <control-tag name="inf" tag="-inf"/>
        <control-tag name="hex" tag="0x10"/>
        <control-tag name="exp" tag="1e1"/>
        <control-tag name="max" tag="2147483647"/>
        </control-tags></vstgui-ui-description>)"));
    // INT_MAX matches "2147483647" at position 6. Nothing else matches: not -1, nor 1 for
    // "4294967297" even though that number wraps to 1 in 32 bits, nor 0, nor 16 for "0x10", nor 10
    // for "1e1".
    const struct
    {
        int tag;
        int position;
    } cases[] = {{INT_MAX, 6}, {-1, -1}, {1, -1}, {0, -1}, {16, -1}, {10, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(reader.getTagIndex(c.tag), c.position) << c.tag;
    // Number texts are returned exactly as written, even when they do not fit an int.
    EXPECT_STREQ(reader.getControlTagAttribute("huge", "tag"), "99999999999999999999");
    EXPECT_STREQ(reader.getControlTagAttribute("nan", "tag"), "nan");
}

} // namespace
} // namespace uidesc_test
