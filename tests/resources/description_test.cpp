// The GUI description and the images as the deliverables ship them: what the editor, the
// plug-in and the host tests rely on (the window, the control tags in list order, flat bitmap
// files that load, one swing view, buttons that fire once) and that every image fits its view
// and carries its state in its corner patch.

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Resources folders of the two built bundles, whose locations come from build macros. The
// description is read from the AU bundle, and the AAX copy is compared against it.
const std::string kAuResources = TVX_AU_BUNDLE "/Contents/Resources";
const std::string kAaxResources = TVX_AAX_BUNDLE "/Contents/Resources";
const std::string kShippedDescription = kAuResources + "/Tavrix.uidesc";

// Corner patch encoding of the image generator: red 0x20 + state, green 0x20 + kind, blue 0x30.
enum PatchKind
{
    // The kind goes into the green channel as 0x20 + kind, so a knob patch has green 0x21, a
    // switch 0x22 and a kick button 0x23.
    kPatchKnob = 1,
    kPatchSwitch = 2,
    kPatchKick = 3
};

// Edges are half-open: a view at left 0 with width 10 covers x 0 to 9, and right is 10.
struct Rect
{
    long left = 0, top = 0, right = 0, bottom = 0;
    long width() const { return right - left; }
    long height() const { return bottom - top; }
    // Strict comparisons mean two rectangles that only share an edge do not overlap: if one has
    // right 10 and the other left 10, then 10 < 10 fails.
    bool overlaps(const Rect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// "a, b" with two decimal integers and nothing else; false for anything that is not.
bool parsePair(const char* text, long& a, long& b)
{
    // errno is cleared first so that only an out-of-range value from these calls fails the parse.
    // strtol skips leading white space itself, so "12, 34" and " 12 ,34" pass, while "12,34px" or
    // a lone "12" fail.
    char* end = nullptr;
    errno = 0;
    a = std::strtol(text, &end, 10);
    if (end == text || errno)
        return false;
    // Only spaces are skipped before the comma and at the end; a tab in either place makes the
    // text invalid.
    while (*end == ' ')
        ++end;
    if (*end != ',')
        return false;
    const char* second = end + 1;
    b = std::strtol(second, &end, 10);
    if (end == second || errno)
        return false;
    while (*end == ' ')
        ++end;
    return *end == 0;
}

// Both rectangles are kept because some tests check placement in the window and others the
// position inside the container.
struct View
{
    pugi::xml_node node;
    Rect rect;      // in window coordinates
    Rect localRect; // in its container
    // True only for direct children of the editor template.
    bool topLevel;
};

// A file that can't be opened gives an empty string, since streaming an unopened buffer inserts
// nothing.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A missing or unreadable file still gives a surface, but in an error state, so callers check
// cairo_surface_status before trusting its size.
Surface loadPng(const std::string& path)
{
    return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// Pending drawing is flushed before the raw data is read. The row starts stride bytes per line
// into the data, and each pixel is one native 32-bit word with alpha in the top byte, as in
// cairo's ARGB32 layout.
uint32_t pixel(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// The state a corner patch at (x, y) encodes for that kind, or -1 when it is no such patch.
int patchState(cairo_surface_t* s, int x, int y, PatchKind kind)
{
    // The centre of the 3x3 patch is the reference, and all nine pixels must match it. A fully
    // opaque centre with red 0x23, green 0x21 and blue 0x30 is knob state 3; the same pixel gives
    // -1 when asked for a switch.
    const uint32_t p = pixel(s, x + 1, y + 1);
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            if (pixel(s, x + dx, y + dy) != p)
                return -1; // not flat
    const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a != 0xFF || g != 0x20u + kind || b != 0x30 || r < 0x20)
        return -1;
    return static_cast<int>(r - 0x20);
}

// The description is parsed once for the whole suite and shared by all its tests through the
// static document; each helper walks it afresh on every call.
class ShippedDescription : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A failed parse is recorded in parsed and reported by the first test; on failure the
        // document holds nothing, so the helpers find no roots and return empty nodes.
        document = new pugi::xml_document;
        // The reader's options: pugixml's defaults (116) with the encoding detected.
        parsed = document->load_file(kShippedDescription.c_str(), pugi::parse_default,
                                     pugi::encoding_auto);
    }
    static void TearDownTestSuite()
    {
        delete document;
        document = nullptr;
    }

    // Every top-level element of that name, so the helpers below search all of them in document
    // order.
    static std::vector<pugi::xml_node> roots()
    {
        std::vector<pugi::xml_node> result;
        for (pugi::xml_node r : document->children("vstgui-ui-description"))
            result.push_back(r);
        return result;
    }

    // All elements of a resource section kind, over all roots, in document order.
    static std::vector<pugi::xml_node> entries(const char* section, const char* element)
    {
        std::vector<pugi::xml_node> result;
        for (pugi::xml_node r : roots())
            for (pugi::xml_node s : r.children(section))
                for (pugi::xml_node e : s.children(element))
                    result.push_back(e);
        return result;
    }

    // Returns an empty node when nothing matches. pugixml's empty nodes return empty attribute
    // values, so chains such as attribute("path").value() give an empty string instead of failing.
    static pugi::xml_node firstNamed(const char* section, const char* element, const char* name)
    {
        for (pugi::xml_node e : entries(section, element))
            if (std::strcmp(e.attribute("name").value(), name) == 0)
                return e;
        return {};
    }

    // The first template named Editor across all roots, or an empty node.
    static pugi::xml_node editorTemplate()
    {
        for (pugi::xml_node r : roots())
            for (pugi::xml_node t : r.children("template"))
                if (std::strcmp(t.attribute("name").value(), "Editor") == 0)
                    return t;
        return {};
    }

    // Left and top stay 0, and right and bottom take the template size, so a size of 600, 400
    // gives a rectangle 600 wide and 400 high.
    static Rect windowRect()
    {
        Rect w;
        parsePair(editorTemplate().attribute("size").value(), w.right, w.bottom);
        return w;
    }

    // Every view of the window, containers' children in window coordinates.
    static std::vector<View> views()
    {
        std::vector<View> result;
        collect(editorTemplate(), 0, 0, true, result);
        return result;
    }

    // Walks depth first, listing each view before its children; a child is offset by its parent's
    // window position. A container at origin 10, 20 with a child at 5, 5 of size 30, 40 puts the
    // child at 15, 25 to 45, 65 in the window. A bad origin or size is reported, but the view is
    // still listed with whatever was parsed.
    static void collect(pugi::xml_node parent, long x, long y, bool top, std::vector<View>& out)
    {
        for (pugi::xml_node v : parent.children("view"))
        {
            View view{v, {}, {}, top};
            long w = 0, h = 0;
            EXPECT_TRUE(
                parsePair(v.attribute("origin").value(), view.localRect.left, view.localRect.top))
                << v.attribute("class").value() << " origin";
            EXPECT_TRUE(parsePair(v.attribute("size").value(), w, h))
                << v.attribute("class").value() << " size";
            view.localRect.right = view.localRect.left + w;
            view.localRect.bottom = view.localRect.top + h;
            view.rect = view.localRect;
            view.rect.left += x;
            view.rect.right += x;
            view.rect.top += y;
            view.rect.bottom += y;
            out.push_back(view);
            // Only the outermost call passes top as true, so nested views are never top-level.
            collect(v, view.rect.left, view.rect.top, false, out);
        }
    }

    // Keeps the document order of views(), so indexes into the result follow the description's
    // order.
    static std::vector<View> viewsOfClass(const char* cls)
    {
        std::vector<View> result;
        for (const View& v : views())
            if (std::strcmp(v.node.attribute("class").value(), cls) == 0)
                result.push_back(v);
        return result;
    }

    // The tag number a view's control-tag resolves to, as the editor resolves it; -1 for none.
    static long tagOf(pugi::xml_node view)
    {
        // An empty name, or a name with no entry, yields -1. Otherwise the entry's text goes
        // through atol, so "32768" gives 32768.
        const char* name = view.attribute("control-tag").value();
        pugi::xml_node entry = firstNamed("control-tags", "control-tag", name);
        const char* tag = entry.attribute("tag").value();
        return *name && *tag ? std::atol(tag) : -1;
    }

    static std::string bitmapPath(const char* bitmapName)
    {
        return firstNamed("bitmaps", "bitmap", bitmapName).attribute("path").value();
    }

    // Bitmaps are always loaded from the AU bundle; loading from both bundles is checked in a
    // separate test.
    static Surface bitmapOf(pugi::xml_node view, const char* attribute)
    {
        return loadPng(kAuResources + "/" + bitmapPath(view.attribute(attribute).value()));
    }

    static pugi::xml_document* document;
    static pugi::xml_parse_result parsed;
};

pugi::xml_document* ShippedDescription::document = nullptr;
pugi::xml_parse_result ShippedDescription::parsed;

TEST_F(ShippedDescription, ParsesAndIsTheSameInBothBundles)
{
    // The later tests rely on this parse having succeeded.
    ASSERT_TRUE(parsed) << kShippedDescription << ": " << parsed.description();
    ASSERT_FALSE(roots().empty());
    const std::string source = readFile(TVX_UIDESC_SOURCE);
    // The source must be non-empty, because readFile returns an empty string for an unreadable
    // file and two missing files would otherwise compare equal.
    ASSERT_FALSE(source.empty());
    // A byte-for-byte comparison, so even a whitespace change in a shipped copy fails.
    EXPECT_EQ(readFile(kShippedDescription), source);
    EXPECT_EQ(readFile(kAaxResources + "/Tavrix.uidesc"), source);
}

TEST_F(ShippedDescription, EditorTemplateHasAWindowSize)
{
    ASSERT_TRUE(editorTemplate());
    long w = 0, h = 0;
    ASSERT_TRUE(parsePair(editorTemplate().attribute("size").value(), w, h));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_LE(w, 16384);
    EXPECT_LE(h, 16384);
}

TEST_F(ShippedDescription, ControlTagsComeInListOrderThenTheAssignableButtons)
{
    struct Expected
    {
        const char* name;
        const char* tag;
    };
    // The first seven tags carry their list index as their tag, from Length 0 to R 6.
    const Expected expected[] = {{"Length", "0"}, {"Distance", "1"}, {"Wet", "2"}, {"Dry", "3"},
                                 {"Boost", "4"},  {"L", "5"},        {"R", "6"}};
    const std::vector<pugi::xml_node> tags = entries("control-tags", "control-tag");
    ASSERT_GE(tags.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(tags[i].attribute("name").value(), expected[i].name);
        // Texts, not numbers: the editor finds a position by the plain decimal text.
        EXPECT_STREQ(tags[i].attribute("tag").value(), expected[i].tag);
    }
    // The two kick buttons may sit anywhere in the list, but they need these fixed tags.
    EXPECT_STREQ(firstNamed("control-tags", "control-tag", "Faster").attribute("tag").value(),
                 "32768");
    EXPECT_STREQ(firstNamed("control-tags", "control-tag", "Slower").attribute("tag").value(),
                 "32769");
}

TEST_F(ShippedDescription, EachControlHasItsViewsAndEveryTagResolves)
{
    // class, control-tag name -> number of such views
    std::map<std::pair<std::string, std::string>, int> found;
    for (const View& v : views())
    {
        const std::string name = v.node.attribute("control-tag").value();
        if (name.empty())
            continue;
        // Checked per view before counting, so the message names the unresolved tag.
        EXPECT_GE(tagOf(v.node), 0) << "control-tag \"" << name << "\" names no entry";
        ++found[{v.node.attribute("class").value(), name}];
    }
    // Counting pairs means a duplicated view shows up as 2 and a missing one is absent, so the map
    // comparison catches both, as well as any unexpected pair. Labels share their tag names with
    // the controls they describe.
    const std::map<std::pair<std::string, std::string>, int> expected = {
        {{"CAnimKnob", "Length"}, 1},    {{"CAnimKnob", "Distance"}, 1},
        {{"CAnimKnob", "Wet"}, 1},       {{"CAnimKnob", "Dry"}, 1},
        {{"COnOffButton", "Boost"}, 1},  {{"CVuMeter", "L"}, 1},
        {{"CVuMeter", "R"}, 1},          {{"CKickButton", "Faster"}, 1},
        {{"CKickButton", "Slower"}, 1},  {{"CTextLabel", "Length"}, 1},
        {{"CTextLabel", "Distance"}, 1}, {{"CTextLabel", "Wet"}, 1},
        {{"CTextLabel", "Dry"}, 1},      {{"CTextLabel", "Boost"}, 1}};
    EXPECT_EQ(found, expected);

    // A meter is fed from the meter parameter whose list index is its tag.
    const std::vector<View> meters = viewsOfClass("CVuMeter");
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(tagOf(meters[0].node), 5);
    EXPECT_EQ(tagOf(meters[1].node), 6);
}

TEST_F(ShippedDescription, EveryBitmapIsAFlatPngInBothBundles)
{
    std::vector<std::string> names;
    // The template's background counts unless it is empty or "none". Views add each bitmap
    // attribute they set, so a name may appear more than once and is then checked again.
    const char* background = editorTemplate().attribute("bitmap").value();
    if (*background && std::strcmp(background, "none") != 0)
        names.push_back(background);
    for (const View& v : views())
        for (const char* attribute : {"bitmap", "off-bitmap", "handle-bitmap"})
            if (*v.node.attribute(attribute).value())
                names.push_back(v.node.attribute(attribute).value());
    ASSERT_FALSE(names.empty());

    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        pugi::xml_node entry = firstNamed("bitmaps", "bitmap", name.c_str());
        ASSERT_TRUE(entry) << "no bitmap entry";
        const std::string path = entry.attribute("path").value();
        ASSERT_FALSE(path.empty());
        // The resource lookup takes plain file names only.
        EXPECT_EQ(path.find('/'), std::string::npos);
        EXPECT_EQ(path.find('\\'), std::string::npos);
        EXPECT_EQ(path.find(".."), std::string::npos);
        EXPECT_LT(path.size() + 4, 1024u);
        // Each file must load from both bundles, not only from the one the other tests read.
        for (const std::string& folder : {kAuResources, kAaxResources})
        {
            Surface image = loadPng(folder + "/" + path);
            ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS) << folder;
            EXPECT_GT(cairo_image_surface_get_width(image.get()), 0);
            EXPECT_GT(cairo_image_surface_get_height(image.get()), 0);
        }
    }
}

TEST_F(ShippedDescription, BitmapsFitTheirViews)
{
    Surface background =
        loadPng(kAuResources + "/" + bitmapPath(editorTemplate().attribute("bitmap").value()));
    // The background must match the window size exactly in both directions.
    EXPECT_EQ(cairo_image_surface_get_width(background.get()), windowRect().width());
    EXPECT_EQ(cairo_image_surface_get_height(background.get()), windowRect().height());

    for (const View& v : viewsOfClass("CAnimKnob"))
    {
        Surface strip = bitmapOf(v.node, "bitmap");
        // Knob frames are stacked vertically. With 31 frames of 40 px, for example, the strip must
        // be as wide as the view and 1240 px tall.
        const long frames = std::atol(v.node.attribute("sub-pixmaps").value());
        const long frameHeight = std::atol(v.node.attribute("height-of-one-image").value());
        EXPECT_GT(frames, 1);
        EXPECT_EQ(frameHeight, v.rect.height());
        EXPECT_EQ(cairo_image_surface_get_width(strip.get()), v.rect.width());
        EXPECT_EQ(cairo_image_surface_get_height(strip.get()), frames * frameHeight);
    }
    // Two states stacked: the button shows the lower half when on or pressed.
    for (const char* cls : {"COnOffButton", "CKickButton"})
        for (const View& v : viewsOfClass(cls))
        {
            Surface states = bitmapOf(v.node, "bitmap");
            EXPECT_EQ(cairo_image_surface_get_width(states.get()), v.rect.width()) << cls;
            EXPECT_EQ(cairo_image_surface_get_height(states.get()), 2 * v.rect.height()) << cls;
        }
    for (const View& v : viewsOfClass("CVuMeter"))
    {
        // A meter 120 px high with 12 LEDs gives 10 px per LED; a height of 125 px would fail the
        // check below.
        const long leds = std::atol(v.node.attribute("num-led").value());
        EXPECT_GT(leds, 0);
        EXPECT_EQ(v.rect.height() % leds, 0) << "the LEDs split at whole pixels";
        // Both the lit and the unlit bar must match the view exactly.
        for (const char* attribute : {"bitmap", "off-bitmap"})
        {
            Surface bar = bitmapOf(v.node, attribute);
            EXPECT_EQ(cairo_image_surface_get_width(bar.get()), v.rect.width()) << attribute;
            EXPECT_EQ(cairo_image_surface_get_height(bar.get()), v.rect.height()) << attribute;
        }
    }
}

TEST_F(ShippedDescription, OneSwingViewAtTheOriginOfItsContainer)
{
    // count must end at exactly 1: zero views or two views with that custom name both fail.
    int count = 0;
    for (const View& v : views())
        if (std::strcmp(v.node.attribute("custom-view-name").value(), "ZQWaveView") == 0)
        {
            ++count;
            // Not a container: the plug-in's view takes no children.
            EXPECT_STREQ(v.node.attribute("class").value(), "CView");
            // The swing draws its pivot in its container's coordinates.
            EXPECT_FALSE(v.topLevel);
            EXPECT_EQ(v.localRect.left, 0);
            EXPECT_EQ(v.localRect.top, 0);
            // Room for the pivot at (width / 2, 300) and the default swing below it.
            EXPECT_GE(v.rect.width(), 600);
            EXPECT_GE(v.rect.height(), 600);
        }
    EXPECT_EQ(count, 1);
}

TEST_F(ShippedDescription, AssignableButtonsFireOncePerClick)
{
    const std::vector<View> buttons = viewsOfClass("CKickButton");
    // There must be exactly two kick buttons, and neither may use that custom view name.
    ASSERT_EQ(buttons.size(), 2u);
    for (const View& v : buttons)
        EXPECT_STRNE(v.node.attribute("custom-view-name").value(), "TvxKickButtonDU");
}

TEST_F(ShippedDescription, ViewsLieInTheWindowAndControlsDoNotOverlap)
{
    const Rect window = windowRect();
    std::vector<View> all = views();
    // Every view, nested ones included, must have a positive size and lie inside the window.
    for (const View& v : all)
    {
        SCOPED_TRACE(std::string(v.node.attribute("class").value()) + " " +
                     v.node.attribute("control-tag").value() + v.node.attribute("title").value());
        EXPECT_GT(v.rect.width(), 0);
        EXPECT_GT(v.rect.height(), 0);
        EXPECT_GE(v.rect.left, window.left);
        EXPECT_GE(v.rect.top, window.top);
        EXPECT_LE(v.rect.right, window.right);
        EXPECT_LE(v.rect.bottom, window.bottom);
    }
    // A click lands on exactly one view: no top-level view covers another.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            // Only pairs of top-level views are compared, each pair once. A nested view lies
            // inside its container and would always overlap it.
            if (!all[i].topLevel || !all[j].topLevel)
                continue;
            EXPECT_FALSE(all[i].rect.overlaps(all[j].rect))
                << all[i].node.attribute("class").value() << " at " << all[i].rect.left << ","
                << all[i].rect.top << " and " << all[j].node.attribute("class").value() << " at "
                << all[j].rect.left << "," << all[j].rect.top;
        }
}

TEST_F(ShippedDescription, KnobFramesCarryTheirIndex)
{
    for (const View& v : viewsOfClass("CAnimKnob"))
    {
        Surface strip = bitmapOf(v.node, "bitmap");
        const int frames = std::atoi(v.node.attribute("sub-pixmaps").value());
        const int height = std::atoi(v.node.attribute("height-of-one-image").value());
        // Frame i starts at row i * height, and its corner patch must encode i, so a strip with
        // frames out of order fails at the first misplaced one.
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ(patchState(strip.get(), 0, i * height, kPatchKnob), i) << "frame " << i;
    }
}

TEST_F(ShippedDescription, ButtonStatesCarryTheirState)
{
    struct Case
    {
        const char* cls;
        PatchKind kind;
    };
    for (const Case& c : {Case{"COnOffButton", kPatchSwitch}, Case{"CKickButton", kPatchKick}})
        for (const View& v : viewsOfClass(c.cls))
        {
            Surface states = bitmapOf(v.node, "bitmap");
            // The upper half is the off or released image, and its patch encodes 0. The lower half
            // starts at the view height and encodes 1.
            const int h = static_cast<int>(v.rect.height());
            EXPECT_EQ(patchState(states.get(), 0, 0, c.kind), 0) << c.cls << " off/released";
            EXPECT_EQ(patchState(states.get(), 0, h, c.kind), 1) << c.cls << " on/pressed";
        }
}

} // namespace
