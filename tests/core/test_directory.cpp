// Finding the folder of a loaded bundle by its identifier.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "plugin.h"

namespace fs = std::filesystem;

namespace
{
// Takes ownership of the returned text and frees it as an array. A null result becomes "<null>",
// so a failed comparison shows it as text instead of building a string from a null pointer.
std::string take(char* p)
{
    std::unique_ptr<char[]> owned(p);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// Copies the probe bundle's library into <folder>/<name>.bundle with a plain-text Info.plist.
fs::path makeBundle(const fs::path& folder, const std::string& name, const std::string& identifier)
{
    // The library goes under Contents/MacOS of the bundle. The returned path is the copy to pass
    // to dlopen.
    const fs::path macos = folder / (name + ".bundle") / "Contents" / "MacOS";
    fs::create_directories(macos);
    fs::copy_file(fs::path(TVX_PROBE_BUNDLE) / "Contents" / "MacOS" / "CoreProbe.so",
                  macos / (name + ".so"), fs::copy_options::overwrite_existing);
    // The Info.plist holds only the identifier and a newline, not XML.
    std::ofstream(folder / (name + ".bundle") / "Contents" / "Info.plist") << identifier << "\n";
    return macos / (name + ".so");
}

// Each test gets a fresh folder made by mkdtemp, which replaces the XXXXXX. Teardown removes it
// and ignores any error through the error_code.
class BundleDirectoryTest : public testing::Test
{
protected:
    fs::path temp;
    void SetUp() override
    {
        char pattern[] = "/tmp/tvx_core_dirXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
};
} // namespace

// The result is the folder that holds the .bundle, not the bundle itself, so
// temp/plain/Plain.bundle yields temp/plain. The library is loaded before each lookup and closed
// after.
TEST_F(BundleDirectoryTest, FindsTheFolderThatHoldsALoadedBundle)
{
    const std::string so = std::string(TVX_PROBE_BUNDLE) + "/Contents/MacOS/CoreProbe.so";
    void* handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(take(CPlugIn::getMyDLLDirectory("developer.test.coreprobe")),
              fs::path(TVX_PROBE_BUNDLE).parent_path().string());
    dlclose(handle);

    // A plain-text Info.plist that holds just the identifier.
    const fs::path plain = makeBundle(temp / "plain", "Plain", "developer.test.plain");
    handle = dlopen(plain.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(take(CPlugIn::getMyDLLDirectory("developer.test.plain")), (temp / "plain").string());
    dlclose(handle);
}

// Null, empty or unknown identifiers give null. So does a loaded bundle whose folder name holds
// non-ASCII bytes.
TEST_F(BundleDirectoryTest, NullForMissingIdentifiersAndNonASCIIPaths)
{
    EXPECT_EQ(CPlugIn::getMyDLLDirectory(nullptr), nullptr);
    EXPECT_EQ(CPlugIn::getMyDLLDirectory(""), nullptr);
    EXPECT_EQ(CPlugIn::getMyDLLDirectory("developer.test.nothing"), nullptr);

    const fs::path wide = makeBundle(temp / "B\xC3\xBChne", "Wide", "developer.test.wide");
    void* handle = dlopen(wide.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(CPlugIn::getMyDLLDirectory("developer.test.wide"), nullptr);
    dlclose(handle);
}
