// Finding the folder of a bundle by its identifier, through CoreFoundation's bundle lookup.

#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "plugin.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace
{
// Takes ownership of a new[]-allocated string, frees it with delete[], and turns null into
// "<null>" so that a missing result compares as text.
std::string take(char* p)
{
    std::unique_ptr<char[]> owned(p);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// A bundle folder <parent>/<name>.bundle with a plain-text Info.plist, registered as a host
// registers what it loads; unregistered and removed with the fixture.
class BundleDirectoryTest : public testing::Test
{
protected:
    const TempFolder folder{"tvx_core_dir"};
    const fs::path temp{folder.path};
    // Room for two registered bundles; TearDown unregisters the first nRegistered of them.
    CFBundleRef registered[2] = {};
    int nRegistered = 0;

    void TearDown() override
    {
        for (int i = 0; i < nRegistered; ++i)
            TvxCFBundleUnregister(registered[i]);
    }
    void addBundle(const fs::path& parent, const std::string& name, const std::string& identifier)
    {
        const fs::path root = parent / (name + ".bundle");
        fs::create_directories(root / "Contents");
        // The Info.plist holds only the identifier, as one line of text.
        std::ofstream(root / "Contents" / "Info.plist") << identifier << "\n";
        int status = 0;
        CFBundleRef bundle = TvxCFBundleRegister(root.c_str(), &status);
        // A failed assertion returns from this helper alone, so a bundle that was never registered
        // is not recorded for TearDown.
        ASSERT_NE(bundle, nullptr) << TvxCFBundleStatusText(status);
        registered[nRegistered++] = bundle;
    }
};

std::string directoryOf(const char* pIdentifier)
{
    CFStringRef identifier =
        CFStringCreateWithCString(kCFAllocatorDefault, pIdentifier, kCFStringEncodingUTF8);
    // The retain count taken before the lookup shows whether getMyDLLDirectory keeps or releases
    // the caller's string.
    const CFIndex before = CFGetRetainCount(identifier);
    const std::string folder = take(CPlugIn::getMyDLLDirectory(identifier));
    // The identifier stays the caller's.
    EXPECT_EQ(CFGetRetainCount(identifier), before);
    CFRelease(identifier);
    return folder;
}
} // namespace

TEST_F(BundleDirectoryTest, FindsTheFolderThatHoldsTheBundle)
{
    addBundle(temp / "plug-ins", "Probe", "developer.test.coreprobe");
    EXPECT_EQ(directoryOf("developer.test.coreprobe"), (temp / "plug-ins").string());
    // The lookup matches case exactly: the same identifier with different capitals finds nothing.
    EXPECT_EQ(directoryOf("developer.test.CoreProbe"), "<null>");
}

TEST_F(BundleDirectoryTest, NullForMissingIdentifiersAndNonASCIIPaths)
{
    EXPECT_EQ(CPlugIn::getMyDLLDirectory(nullptr), nullptr);
    EXPECT_EQ(directoryOf(""), "<null>");
    EXPECT_EQ(directoryOf("developer.test.nothing"), "<null>");

    // The escaped bytes make the folder path non-ASCII, and the lookup answers null for such a
    // folder even though the bundle is registered.
    addBundle(temp / "B\xC3\xBChne", "Wide", "developer.test.wide");
    EXPECT_EQ(directoryOf("developer.test.wide"), "<null>");
}
