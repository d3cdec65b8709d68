// Bundles a hostile user might hand the host: metadata that is no regular file, executables
// that are no library or lie outside the bundle, and resource names that only look like paths.
#include <CoreFoundation/CoreFoundation.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "returns_within.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace
{

std::string plist(const std::string& identifier, const std::string& executable)
{
    return "<plist version=\"1.0\"><dict>\n<key>CFBundleIdentifier</key><string>" + identifier +
           "</string>\n<key>CFBundleExecutable</key><string>" + executable +
           "</string>\n</dict></plist>\n";
}

// All the bytes of a literal, NULs included.
template <size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

class HostileBundles : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (CFBundleRef b : registered_)
            TvxCFBundleUnregister(b);
    }
    fs::path makeBundle(const std::string& name, const std::string& plistText)
    {
        const fs::path root = base_ / name;
        fs::create_directories(root / "Contents" / "MacOS");
        fs::create_directories(root / "Contents" / "Resources");
        std::ofstream(root / "Contents" / "Info.plist") << plistText;
        return root;
    }
    CFBundleRef reg(const fs::path& folder, int& status)
    {
        CFBundleRef b = TvxCFBundleRegister(folder.c_str(), &status);
        if (b && status == kTvxCFBundleRegistered)
            registered_.push_back(b);
        return b;
    }
    // Moves a folder of a bundle into a fresh folder outside it and leaves a link to it in its
    // place.
    void linkAway(const fs::path& folder) const
    {
        const fs::path outside = base_ / "outside";
        fs::remove_all(outside);
        fs::create_directories(outside);
        fs::rename(folder, outside / folder.filename());
        fs::create_symlink(outside / folder.filename(), folder);
    }

    const TempFolder folder_{"hostile bundles "};
    const fs::path base_{folder_.path};
    std::vector<CFBundleRef> registered_;
};

// An Info.plist that is a FIFO, a device or bigger than bundle metadata ever is: refused at once.
TEST_F(HostileBundles, InfoPlistMustBeASmallRegularFile)
{
    const fs::path fifo = makeBundle("Fifo.component", "");
    fs::remove(fifo / "Contents" / "Info.plist");
    ASSERT_EQ(mkfifo((fifo / "Contents" / "Info.plist").c_str(), 0600), 0);
    // Should the reader block on the FIFO, a writer comes along and lets it go on.
    std::thread unblock(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const int fd = open((fifo / "Contents" / "Info.plist").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                const std::string text = plist("test.hostile.fifo", "X");
                EXPECT_GT(write(fd, text.data(), text.size()), 0);
                close(fd);
            }
        });
    int status = 0;
    EXPECT_EQ(reg(fifo, status), nullptr);
    EXPECT_EQ(status, kTvxCFBundleNoInfoPlist);
    unblock.join();

    // A valid property list padded past 1 MB.
    const fs::path big = makeBundle("Big.component", plist("test.hostile.big", "X"));
    std::ofstream(big / "Contents" / "Info.plist", std::ios::app) << std::string(1 << 20, ' ');
    EXPECT_EQ(reg(big, status), nullptr);
    EXPECT_EQ(status, kTvxCFBundleNoInfoPlist);

    // Exactly at the limit is still metadata.
    const fs::path edge = makeBundle("Edge.component", plist("test.hostile.edge", "X"));
    fs::resize_file(edge / "Contents" / "Info.plist", 1 << 20);
    EXPECT_NE(reg(edge, status), nullptr);

    const fs::path zero = makeBundle("Zero.component", "");
    fs::remove(zero / "Contents" / "Info.plist");
    fs::create_symlink("/dev/zero", zero / "Contents" / "Info.plist");
    EXPECT_EQ(reg(zero, status), nullptr);
    EXPECT_EQ(status, kTvxCFBundleNoInfoPlist);
}

// Metadata this host cannot read (text that is not UTF-8, a binary property list) is refused
// as a whole, at once; the same text in UTF-8 registers.
TEST_F(HostileBundles, InfoPlistThatCannotBeReadIsRefused)
{
    const std::string head = "<plist version=\"1.0\"><dict>\n<key>CFBundleIdentifier</key>"
                             "<string>test.hostile.text</string>\n";
    struct Case
    {
        const char* name;
        std::string text;
        bool readable;
    } cases[] = {
        {"Latin1Value",
         head + "<key>NSHumanReadableCopyright</key><string>\xA9 2024</string></dict></plist>",
         false},
        {"Latin1Key", head + "<key>Caf\xE9</key><string>x</string></dict></plist>", false},
        {"CutSequence", head + "<key>Name</key><string>Orvanel \xE2\x82</string></dict></plist>",
         false},
        {"PlainLatin1", "CFBundleIdentifier = test.hostile.plain\nCopyright = \xA9\n", false},
        {"Binary",
         bytes("bplist00\xD1\x01\x02_\x10\x12"
               "CFBundleIdentifier_\x10\x11"
               "test.hostile.bin\x08\x0B\x20\x00\x00\x00\x00\x00\x00\x01\x01"),
         false},
        {"Utf8Copyright",
         head + "<key>NSHumanReadableCopyright</key><string>\xC2\xA9 2024</string></dict></plist>",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path root = makeBundle(std::string(c.name) + ".component", c.text);
        ASSERT_TRUE(returnsWithin(5,
                                  [&]
                                  {
                                      int ignored = 0;
                                      TvxCFBundleRegister(root.c_str(), &ignored);
                                  }))
            << "registration does not return";
        int status = 0;
        CFBundleRef b = reg(root, status);
        if (c.readable)
        {
            ASSERT_NE(b, nullptr) << TvxCFBundleStatusText(status);
            TvxCFBundleUnregister(b);
            registered_.pop_back();
            continue;
        }
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(status, kTvxCFBundleUnreadableInfoPlist);
        EXPECT_NE(std::string(TvxCFBundleStatusText(status)).find("Contents/Info.plist"),
                  std::string::npos);
    }
}

// The executable must be a library inside Contents/MacOS; the failure says why in one text.
TEST_F(HostileBundles, ExecutableOutsideTheBundleOrNoLibraryIsRefusedWithTheReason)
{
    const fs::path sample =
        fs::path(SAMPLE_BUNDLE_DIR) / "Contents" / "MacOS" / "PlatformBaseSample.so";
    struct Case
    {
        const char* executable;
        std::function<void(const fs::path& contents)> setUp;
        const char* reason;
    } cases[] = {
        {"Linked",
         [&](const fs::path& c) { fs::create_symlink(sample, c / "MacOS" / "Linked.so"); },
         "outside the bundle"},
        {"Junk",
         [](const fs::path& c)
         { std::ofstream(c / "MacOS" / "Junk.so") << std::string(4096, 'j'); },
         "invalid ELF header"},
        {"Empty", [](const fs::path& c) { std::ofstream(c / "MacOS" / "Empty.so"); },
         "file too short"},
        {"Missing", [](const fs::path&) {}, "is missing"},
        {"..", [](const fs::path&) {}, "outside Contents/MacOS"},
        {"Fifo",
         [](const fs::path& c) { ASSERT_EQ(mkfifo((c / "MacOS" / "Fifo.so").c_str(), 0600), 0); },
         "is not a regular file"},
        {"Folder", [](const fs::path& c) { fs::create_directories(c / "MacOS" / "Folder.so"); },
         "is not a regular file"},
        {"LinkedMacOS",
         [&](const fs::path& c)
         {
             fs::copy_file(sample, c / "MacOS" / "LinkedMacOS.so");
             linkAway(c / "MacOS");
         },
         "outside the bundle"},
        {"LinkedContents",
         [&](const fs::path& c)
         {
             fs::copy_file(sample, c / "MacOS" / "LinkedContents.so");
             linkAway(c);
         },
         "outside the bundle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.executable);
        const fs::path root =
            makeBundle(std::string(c.executable) + ".component",
                       plist(std::string("test.hostile.") + c.executable, c.executable));
        c.setUp(root / "Contents");
        int status = 0;
        CFBundleRef b = reg(root, status);
        ASSERT_NE(b, nullptr) << TvxCFBundleStatusText(status);
        ASSERT_TRUE(returnsWithin(5, [&] { TvxCFBundleLoadExecutableOrExplain(b); }))
            << "the load does not return";
        const char* why = TvxCFBundleLoadExecutableOrExplain(b);
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        EXPECT_FALSE(CFBundleIsExecutableLoaded(b));
    }

    // A link that stays inside the bundle is the bundle's own.
    const fs::path inside = makeBundle("Inside.component", plist("test.hostile.inside", "Alias"));
    fs::copy_file(sample, inside / "Contents" / "MacOS" / "Real.so");
    fs::create_symlink("Real.so", inside / "Contents" / "MacOS" / "Alias.so");
    int status = 0;
    CFBundleRef b = reg(inside, status);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(TvxCFBundleLoadExecutableOrExplain(b), nullptr);
}

// A loaded library outlives its bundle's registration: a second registration of the folder (and
// anything still running its code) finds the same code, set up once.
TEST_F(HostileBundles, LoadedLibraryStaysAfterTheBundleIsUnregistered)
{
    const fs::path root = makeBundle("Stay.component", plist("test.hostile.stay", "Stay"));
    fs::copy_file(fs::path(SAMPLE_BUNDLE_DIR) / "Contents" / "MacOS" / "PlatformBaseSample.so",
                  root / "Contents" / "MacOS" / "Stay.so");
    int status = 0;
    CFBundleRef b = TvxCFBundleRegister(root.c_str(), &status);
    ASSERT_NE(b, nullptr);
    void* first = CFBundleGetFunctionPointerForName(b, CFSTR("tvxSampleAnswer"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(TvxCFBundleUnregister(b));
    const std::string library = fs::canonical(root / "Contents" / "MacOS" / "Stay.so").string();
    void* still = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(still, nullptr);
    dlclose(still);
    EXPECT_EQ(reinterpret_cast<int (*)()>(first)(), 42);

    b = reg(root, status);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CFBundleGetFunctionPointerForName(b, CFSTR("tvxSampleAnswer")), first);
}

// A resource is the bundle's own only when its real file lies in the bundle's own
// Contents/Resources: a linked Resources or Contents folder leads elsewhere.
TEST_F(HostileBundles, ResourcesBehindALinkedFolderLieOutside)
{
    struct Case
    {
        const char* name;
        const char* linked; // the folder moved outside and linked, relative to the root
        bool found;
    } cases[] = {
        {"Plain.component", nullptr, true},
        {"LinkedResources.component", "Contents/Resources", false},
        {"LinkedContents.component", "Contents", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path root = makeBundle(c.name, plist(std::string("test.hostile.") + c.name, "X"));
        std::ofstream(root / "Contents" / "Resources" / "Tavrix.uidesc")
            << "<vstgui-ui-description/>";
        if (c.linked)
            linkAway(root / c.linked);
        int status = 0;
        CFBundleRef b = reg(root, status);
        ASSERT_NE(b, nullptr) << TvxCFBundleStatusText(status);
        CFURLRef url = CFBundleCopyResourceURL(b, CFSTR("Tavrix"), CFSTR("uidesc"), nullptr);
        EXPECT_EQ(url != nullptr, c.found);
        if (url)
            CFRelease(url);
    }
}

// Only "." and ".." components are refused; dots inside a name are just dots.
TEST_F(HostileBundles, DotsInsideANameAreNoPathComponent)
{
    const fs::path root = makeBundle("Dotted.component", plist("test.hostile.dotted", "X"));
    const fs::path resources = root / "Contents" / "Resources";
    std::ofstream(resources / "a..b.png") << "x";
    std::ofstream(resources / "..c.png") << "x";
    fs::create_directories(resources / "sub..dir");
    std::ofstream(resources / "sub..dir" / "knob.png") << "x";
    int status = 0;
    CFBundleRef b = reg(root, status);
    ASSERT_NE(b, nullptr);
    struct Case
    {
        CFStringRef name, type, sub;
        bool found;
    } cases[] = {
        {CFSTR("a..b"), CFSTR("png"), nullptr, true},
        {CFSTR("a..b.png"), nullptr, nullptr, true},
        {CFSTR("..c"), CFSTR("png"), nullptr, true},
        {CFSTR("knob"), CFSTR("png"), CFSTR("sub..dir"), true},
        {CFSTR(".."), nullptr, nullptr, false},
        {CFSTR("knob"), CFSTR("png"), CFSTR("sub..dir/.."), false},
        {CFSTR("Info"), CFSTR("plist"), CFSTR(".."), false},
        {CFSTR("x"), CFSTR("png"), CFSTR("./../.."), false},
    };
    for (const Case& c : cases)
    {
        CFURLRef url = CFBundleCopyResourceURL(b, c.name, c.type, c.sub);
        EXPECT_EQ(url != nullptr, c.found) << CFStringGetCStringPtr(c.name, kCFStringEncodingUTF8);
        if (url)
            CFRelease(url);
    }
}

} // namespace
