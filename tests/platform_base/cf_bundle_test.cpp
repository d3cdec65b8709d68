// Bundle registration, lookup by identifier, resources, and the refusals.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace
{

// Reads the string only through its direct UTF-8 pointer, so a null string, or one that offers no
// such pointer, comes back as "<null>"; a check then fails on text rather than crashing.
std::string str(CFStringRef s)
{
    const char* p = s ? CFStringGetCStringPtr(s, kCFStringEncodingUTF8) : nullptr;
    return p ? p : "<null>";
}

// A null URL gives "<null>". Otherwise the copied POSIX path is released here, so the caller owns
// nothing.
std::string pathOf(CFURLRef url)
{
    if (!url)
        return "<null>";
    CFStringRef s = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    std::string p = str(s);
    CFRelease(s);
    return p;
}

// Unlike CFSTR constants, the result is created, so every caller must CFRelease it.
CFStringRef text(const std::string& s)
{
    return CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8);
}

// The identifier is pasted in verbatim, so an empty one still gives well-formed XML; the empty
// identifier refusal relies on that. An entity such as &amp; is passed through for the parser to
// decode.
std::string plist(const std::string& identifier)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>" +
           identifier +
           "</string>\n"
           "\t<key>CFBundleExecutable</key>\n\t<string>Nothing</string>\n</dict>\n</plist>\n";
}

// Each test makes its bundles in a fresh folder (whose path holds a space) and unregisters
// what it registered.
class CFBundles : public ::testing::Test
{
protected:
    // Unregisters every bundle that reg recorded. A test that unregisters a bundle itself must
    // first drop it from registered_, or it is unregistered twice.
    void TearDown() override
    {
        for (CFBundleRef b : registered_)
            TvxCFBundleUnregister(b);
    }
    // A bundle folder; plistText empty = no Info.plist.
    std::string makeBundle(const std::string& name, const std::string& plistText)
    {
        fs::path root = base_ / name;
        fs::create_directories(root / "Contents" / "Resources");
        // Empty text leaves Contents with no Info.plist, which registration answers with
        // kTvxCFBundleNoInfoPlist.
        if (!plistText.empty())
            std::ofstream(root / "Contents" / "Info.plist") << plistText;
        return root.string();
    }
    // Only a fresh registration is recorded for TearDown. A refusal or an already-registered
    // answer is not, so no bundle is queued twice. status is dereferenced, so it must not be null.
    CFBundleRef reg(const std::string& folder, int* status)
    {
        CFBundleRef b = TvxCFBundleRegister(folder.c_str(), status);
        if (b && *status == kTvxCFBundleRegistered)
            registered_.push_back(b);
        return b;
    }
    // Writes a one-byte file, creating missing parent folders first, so a lookup has a real file
    // to find.
    void touch(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    // The prefix holds a space; ResourceLookup later checks that it appears as %20 in an escaped
    // URL path.
    const TempFolder folder_{"platform base "};
    const fs::path base_{folder_.path};
    std::vector<CFBundleRef> registered_;
};

TEST_F(CFBundles, RegisteredBundleIsFoundByIdentifier)
{
    std::string root = makeBundle("Orvanel_AU.component", plist("test.bundle.found"));
    // Starts at a value other than the expected status, so the check below shows that registration
    // wrote it.
    int status = 99;
    CFBundleRef b = reg(root, &status);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(status, kTvxCFBundleRegistered);
    CFStringRef id = text("test.bundle.found");
    // A created string that equals the identifier by content finds the same bundle pointer as the
    // one registration returned.
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(id), b);
    CFRelease(id);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("test.bundle.unknown")), nullptr);
    EXPECT_EQ(str(CFBundleGetIdentifier(b)), "test.bundle.found");
    EXPECT_EQ(str(static_cast<CFStringRef>(
                  CFBundleGetValueForInfoDictionaryKey(b, CFSTR("CFBundleExecutable")))),
              "Nothing");

    CFURLRef url = CFBundleCopyBundleURL(b);
    // Compared with the canonical path, because the bundle URL is expected to be the resolved
    // folder rather than the spelling that was passed in.
    EXPECT_EQ(pathOf(url), fs::canonical(root).string());
    CFURLRef parent = CFURLCreateCopyDeletingLastPathComponent(nullptr, url);
    EXPECT_EQ(pathOf(parent), fs::canonical(base_).string());
    CFRelease(parent);
    CFRelease(url);

    ASSERT_TRUE(TvxCFBundleUnregister(b));
    // After a successful unregister the list is emptied, so TearDown does not unregister the
    // bundle a second time.
    registered_.clear();
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("test.bundle.found")), nullptr);
}

TEST_F(CFBundles, RegistrationRefusals)
{
    // Claims the identifier that the first case then tries again from another folder.
    std::string first = makeBundle("First.component", plist("test.bundle.twice"));
    int status = 0;
    CFBundleRef b = reg(first, &status);
    ASSERT_NE(b, nullptr);

    struct Case
    {
        const char* what;
        std::string folder;
        int status;
    };
    const Case cases[] = {
        {"same identifier, other folder",
         makeBundle("Second.component", plist("test.bundle.twice")),
         kTvxCFBundleDuplicateIdentifier},
        {"no Info.plist", makeBundle("Bare.component", ""), kTvxCFBundleNoInfoPlist},
        {"no identifier",
         makeBundle("Anon.component",
                    "<plist><dict><key>CFBundleExecutable</key><string>X</string></dict></plist>"),
         kTvxCFBundleNoIdentifier},
        {"empty identifier", makeBundle("Empty.component", plist("")), kTvxCFBundleNoIdentifier},
        {"missing folder", (base_ / "Nowhere.component").string(), kTvxCFBundleNoFolder},
        {"empty path", "", kTvxCFBundleBadArgument},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        status = 0;
        EXPECT_EQ(TvxCFBundleRegister(c.folder.c_str(), &status), nullptr);
        EXPECT_EQ(status, c.status);
        // Every refusal status must have its own text rather than the fallback for unknown values.
        EXPECT_STRNE(TvxCFBundleStatusText(status), "unknown bundle status");
    }
    // A null path together with a null status pointer must come back null without crashing.
    EXPECT_EQ(TvxCFBundleRegister(nullptr, nullptr), nullptr);
    // A file is not a bundle folder.
    touch(base_ / "file.component");
    // A regular file at a .component path reports the same status as a folder that does not exist.
    EXPECT_EQ(TvxCFBundleRegister((base_ / "file.component").c_str(), &status), nullptr);
    EXPECT_EQ(status, kTvxCFBundleNoFolder);

    // The same folder again (by another spelling of its path) answers the existing bundle.
    EXPECT_EQ(TvxCFBundleRegister((first + "/Contents/..").c_str(), &status), b);
    // The folder is matched after its path is resolved, so first/Contents/.. finds the existing
    // bundle. reg would not record that answer, and it is not recorded here either.
    EXPECT_EQ(status, kTvxCFBundleAlreadyRegistered);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("test.bundle.twice")), b);
    // A constant string cast to a bundle is no registered bundle, so unregistering it must answer
    // false.
    EXPECT_FALSE(
        TvxCFBundleUnregister(reinterpret_cast<CFBundleRef>(const_cast<__CFString*>(CFSTR("x")))));
}

TEST_F(CFBundles, InfoPlistForms)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* identifier;
    };
    // Covers an XML plist whose &amp; entity is decoded, a compact plist whose value has its
    // surrounding spaces trimmed, key = value lines with a # comment, and a file holding only the
    // identifier.
    const Case cases[] = {
        {"Xml.component", plist("test.form.xml"), "test.form.xml"},
        {"Escaped.component", plist("test.form.a&amp;b"), "test.form.a&b"},
        {"Compact.component",
         "<plist><dict><key>CFBundleIdentifier</key><string> test.form.compact "
         "</string></dict></plist>",
         "test.form.compact"},
        {"Lines.component",
         "# comment\nCFBundleExecutable = Foo\nCFBundleIdentifier = test.form.lines\n",
         "test.form.lines"},
        {"Plain.component", "test.form.plain\n", "test.form.plain"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int status = 0;
        CFBundleRef b = reg(makeBundle(c.name, c.text), &status);
        ASSERT_NE(b, nullptr) << TvxCFBundleStatusText(status);
        EXPECT_EQ(str(CFBundleGetIdentifier(b)), c.identifier);
    }
}

TEST_F(CFBundles, ResourceLookup)
{
    std::string root = makeBundle("Res.component", plist("test.bundle.resources"));
    touch(fs::path(root) / "Contents/Resources/Tavrix.uidesc");
    touch(fs::path(root) / "Contents/Resources/knob.png");
    touch(fs::path(root) / "Contents/Resources/images/big.png");
    touch(fs::path(root) / "Contents/Info.txt");
    touch(base_ / "outside.png");
    fs::create_directories(fs::path(root) / "Contents/Resources/Orvanel_AU.bundle");
    // The link lies inside Resources but leads to a file outside the bundle; the "escape" case
    // below expects no URL for it.
    fs::create_symlink(base_ / "outside.png", fs::path(root) / "Contents/Resources/escape.png");
    int status = 0;
    CFBundleRef b = reg(root, &status);
    ASSERT_NE(b, nullptr);
    // Expected paths are built from the canonical root, to match the resolved bundle URL.
    std::string resources = fs::canonical(root).string() + "/Contents/Resources/";

    struct Case
    {
        const char* name;
        const char* type;     // nullptr: none
        const char* sub;      // nullptr: none
        std::string expected; // "" = no URL
    };
    // With no type, the name is taken as the whole file name. A sub folder joins the name. A
    // folder resource is found like a file. Any name, type or sub that holds "/" or "..", or that
    // reaches a link leading outside, gives no URL, and so does an empty name.
    const Case cases[] = {
        {"Tavrix", "uidesc", nullptr, resources + "Tavrix.uidesc"},
        {"knob.png", nullptr, nullptr, resources + "knob.png"},
        {"big", "png", "images", resources + "images/big.png"},
        {"Orvanel_AU", "bundle", nullptr, resources + "Orvanel_AU.bundle"},
        {"Missing", "uidesc", nullptr, ""},
        {"Tavrix", "png", nullptr, ""},
        // Nothing outside the Resources folder is reachable.
        {"../Info", "txt", nullptr, ""},
        {"..", nullptr, nullptr, ""},
        {"images/big", "png", nullptr, ""},
        {"Info", "txt", "..", ""},
        {"Info", "../Info.txt", nullptr, ""},
        {"outside", "png", "../../..", ""},
        {"escape", "png", nullptr, ""},
        {"", "png", nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + (c.type ? c.type : "-") + " " +
                     (c.sub ? c.sub : "-"));
        CFStringRef name = text(c.name);
        CFStringRef type = c.type ? text(c.type) : nullptr;
        CFStringRef sub = c.sub ? text(c.sub) : nullptr;
        CFURLRef url = CFBundleCopyResourceURL(b, name, type, sub);
        // No URL is compared as "", the marker for an expected refusal.
        EXPECT_EQ(url ? pathOf(url) : "", c.expected);
        if (url)
            CFRelease(url);
        // type and sub may be null; only the strings created above are released.
        for (CFStringRef s : {name, type, sub})
            if (s)
                CFRelease(s);
    }
    CFURLRef folder = CFBundleCopyResourceURL(b, CFSTR("Orvanel_AU"), CFSTR("bundle"), nullptr);
    ASSERT_NE(folder, nullptr);
    // A folder resource comes back as a directory URL. Its escaped path ends in "/" and shows the
    // fixture's space as %20.
    EXPECT_TRUE(CFURLHasDirectoryPath(folder));
    CFStringRef escaped = CFURLCopyPath(folder);
    EXPECT_EQ(str(escaped).back(), '/');
    EXPECT_NE(str(escaped).find("platform%20base"), std::string::npos);
    CFRelease(escaped);
    CFRelease(folder);
}

TEST_F(CFBundles, CreateRegistersAndReturnsARetainedBundle)
{
    std::string root = makeBundle("Created.component", plist("test.bundle.created"));
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(root.c_str()), static_cast<CFIndex>(root.size()),
        true);
    // Creating a bundle from a URL also registers it, which the identifier lookup below confirms.
    CFBundleRef b = CFBundleCreate(nullptr, url);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("test.bundle.created")), b);
    EXPECT_EQ(CFGetRetainCount(b), 2); // registry + caller
    // Creating it again returns the same bundle with one more retain, which the release of again
    // balances.
    CFBundleRef again = CFBundleCreate(nullptr, url);
    EXPECT_EQ(again, b);
    CFRelease(again);
    CFRelease(b);
    // The registry still holds the bundle after the caller's reference is released, so queuing it
    // lets TearDown unregister it.
    registered_.push_back(b);
    CFRelease(url);
}

// The bundle built by the bundle helper, exactly as deliverables are built.
TEST(CFSampleBundle, BuiltBundleRegistersLoadsAndFindsItsResources)
{
    int status = 0;
    // A plain test rather than the fixture, so nothing unregisters the bundle except the call at
    // the end.
    CFBundleRef b = TvxCFBundleRegister(SAMPLE_BUNDLE_DIR, &status);
    ASSERT_NE(b, nullptr) << TvxCFBundleStatusText(status);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("test.platformbase.sample")), b);
    CFURLRef greeting = CFBundleCopyResourceURL(b, CFSTR("Greeting"), CFSTR("txt"), nullptr);
    ASSERT_NE(greeting, nullptr);
    std::ifstream in(pathOf(greeting));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "hello from the sample bundle");
    CFRelease(greeting);

    // Registration alone does not load the executable. The first function lookup loads it, as the
    // check after the call shows.
    EXPECT_FALSE(CFBundleIsExecutableLoaded(b));
    auto answer =
        reinterpret_cast<int (*)()>(CFBundleGetFunctionPointerForName(b, CFSTR("tvxSampleAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(CFBundleIsExecutableLoaded(b));
    // An unknown symbol gives null and leaves the loaded executable in place.
    EXPECT_EQ(CFBundleGetFunctionPointerForName(b, CFSTR("noSuchFunction")), nullptr);
    EXPECT_TRUE(TvxCFBundleUnregister(b));
}

} // namespace
