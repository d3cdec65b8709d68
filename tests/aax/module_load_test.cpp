// The AAX loader on hostile packages: metadata that is no small regular file, an empty
// executable name, and executables that lie outside the package.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "AAXHost.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace
{

// Every package that must load copies this built library in, so a refusal can come only from the
// metadata or the layout under test.
const fs::path kAaxLibrary = fs::path(TVX_AAX_BUNDLE) / "Contents" / "MacOS" / "Orvanel.so";

// Each test builds its packages in a fresh temporary folder.
class AaxPackages : public ::testing::Test
{
protected:
    // Writes only the directories and Info.plist. The caller copies or links an executable into
    // Contents/MacOS when the case needs one.
    fs::path makePackage(const std::string& name, const std::string& plistBody)
    {
        const fs::path root = base_ / name;
        fs::create_directories(root / "Contents" / "MacOS");
        std::ofstream(root / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict>\n"
                                                        << plistBody << "</dict></plist>\n";
        return root;
    }
    // Gives the identifier first and the executable second, the order the loader is shown to
    // accept.
    static std::string entries(const std::string& identifier, const std::string& executable)
    {
        return "<key>CFBundleIdentifier</key>\n<string>" + identifier +
               "</string>\n<key>CFBundleExecutable</key>\n<string>" + executable + "</string>\n";
    }
    // Loads the package; the error when refused.
    std::string refusal(const fs::path& root)
    {
        std::string error;
        std::unique_ptr<aaxhost::Module> module = aaxhost::Module::load(root.string(), error);
        // A loaded module goes out of scope right here, so a test that expects a refusal but gets
        // a load sees an empty string and fails its find.
        return module ? "" : error;
    }

    // folder_ is declared before base_, so it is constructed first and base_ can copy its path.
    const TempFolder folder_{"aax packages "};
    const fs::path base_{folder_.path};
};

// The plist names the executable "Orvanel" while the file is Orvanel.so, and the load still
// succeeds.
TEST_F(AaxPackages, ACopyOfTheDeliverableLoads)
{
    const fs::path root = makePackage("Copy.aaxplugin", entries("test.aax.copy", "Orvanel"));
    fs::copy_file(kAaxLibrary, root / "Contents" / "MacOS" / "Orvanel.so");
    std::string error;
    auto module = aaxhost::Module::load(root.string(), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->bundleIdentifier(), "test.aax.copy");
}

// An empty <string/> is an empty value, not the next key's.
TEST_F(AaxPackages, EmptyStringIsAnEmptyValue)
{
    const fs::path root =
        makePackage("Empty.aaxplugin", "<key>CFBundleExecutable</key>\n<string/>\n"
                                       "<key>CFBundleIdentifier</key>\n<string>Orvanel</string>\n");
    fs::copy_file(kAaxLibrary, root / "Contents" / "MacOS" / "Orvanel.so");
    // The library is present, so only the empty value can cause the refusal. Because the
    // identifier string follows, a parser that skipped ahead to the next <string> would take
    // "Orvanel" instead.
    EXPECT_NE(refusal(root).find("names no executable"), std::string::npos) << refusal(root);

    // Nor does a value that is no string borrow the next one.
    const fs::path other =
        makePackage("Other.aaxplugin", "<key>CFBundleExecutable</key>\n<true/>\n"
                                       "<key>CFBundleIdentifier</key>\n<string>Orvanel</string>\n");
    fs::copy_file(kAaxLibrary, other / "Contents" / "MacOS" / "Orvanel.so");
    EXPECT_NE(refusal(other).find("names no executable"), std::string::npos) << refusal(other);
}

TEST_F(AaxPackages, ExecutableOutsideThePackageIsRefused)
{
    fs::create_directories(base_ / "outside");
    fs::copy_file(kAaxLibrary, base_ / "outside" / "Orvanel.so");

    // The relative path climbs out of Contents/MacOS to a real library, so only the containment
    // check stops the load.
    const fs::path climbing =
        makePackage("Climbing.aaxplugin", entries("test.aax.climbing", "../../../outside/Orvanel"));
    EXPECT_NE(refusal(climbing).find("outside Contents/MacOS"), std::string::npos)
        << refusal(climbing);

    // A bare ".." names the MacOS folder's parent, which is not an executable inside it.
    const fs::path dots = makePackage("Dots.aaxplugin", entries("test.aax.dots", ".."));
    EXPECT_NE(refusal(dots).find("outside Contents/MacOS"), std::string::npos) << refusal(dots);

    // Here the name itself is plain, but the file is a symlink to a library outside. The different
    // message shows that the check applies to the resolved target.
    const fs::path linked = makePackage("Linked.aaxplugin", entries("test.aax.linked", "Orvanel"));
    fs::create_symlink(base_ / "outside" / "Orvanel.so",
                       linked / "Contents" / "MacOS" / "Orvanel.so");
    EXPECT_NE(refusal(linked).find("outside the bundle"), std::string::npos) << refusal(linked);
}

TEST_F(AaxPackages, InfoPlistMustBeASmallRegularFile)
{
    // Opening a FIFO for reading blocks until a writer appears, so the loader has to check the
    // file type before it reads.
    const fs::path fifo = makePackage("Fifo.aaxplugin", "");
    fs::remove(fifo / "Contents" / "Info.plist");
    ASSERT_EQ(mkfifo((fifo / "Contents" / "Info.plist").c_str(), 0600), 0);
    // Should the loader block on the FIFO, a writer comes along and lets it go on.
    std::thread unblock(
        [&]
        {
            // If a reader is blocked, this nonblocking write open succeeds and closing it ends the
            // reader's wait. With no reader, POSIX makes the open fail, and fd stays negative.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const int fd = open((fifo / "Contents" / "Info.plist").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        });
    EXPECT_NE(refusal(fifo).find("no readable Contents/Info.plist"), std::string::npos)
        << refusal(fifo);
    // The join keeps the lambda's reference to fifo valid until the thread ends.
    unblock.join();

    const fs::path big = makePackage("Big.aaxplugin", entries("test.aax.big", "Orvanel"));
    fs::copy_file(kAaxLibrary, big / "Contents" / "MacOS" / "Orvanel.so");
    // A plist that would otherwise be valid gets 1 << 20 = 1048576 spaces appended, so the refusal
    // comes from its size alone.
    std::ofstream(big / "Contents" / "Info.plist", std::ios::app) << std::string(1 << 20, ' ');
    EXPECT_NE(refusal(big).find("no readable Contents/Info.plist"), std::string::npos)
        << refusal(big);

    const fs::path zero = makePackage("Zero.aaxplugin", "");
    fs::remove(zero / "Contents" / "Info.plist");
    // /dev/zero gives endless bytes, so it must be refused before the loader reads to the end.
    fs::create_symlink("/dev/zero", zero / "Contents" / "Info.plist");
    EXPECT_NE(refusal(zero).find("no readable Contents/Info.plist"), std::string::npos)
        << refusal(zero);
}

} // namespace
