#pragma once

// Pieces of the binding tests that open the framework editor: a plug-in bundle registered as a
// host registers it, whose Resources folder holds the GUI description and the images a test
// writes, the driven time of an open window (the editor's tests use it too), and the LED meters
// of such a window read back from the host's view.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "image_folder.h"
#include "temp_folder.h"

class DescriptionBundle
{
public:
    // A bundle folder named bundleName inside installFolder (any text the file system takes),
    // under a new temporary folder, with the given identifier and executable name.
    DescriptionBundle(const std::string& identifier, const std::string& installFolder,
                      const std::string& bundleName, const std::string& executable)
    {
        root = folder.file(installFolder + "/" + bundleName);
        std::filesystem::create_directories(resources());
        std::ofstream(root + "/Contents/Info.plist")
            << "<plist><dict><key>CFBundleIdentifier</key><string>" << identifier
            << "</string><key>CFBundleExecutable</key><string>" << executable
            << "</string></dict></plist>\n";
        bundle = TvxCFBundleRegister(root.c_str(), nullptr);
    }
    ~DescriptionBundle()
    {
        if (bundle)
            TvxCFBundleUnregister(bundle);
    }
    DescriptionBundle(const DescriptionBundle&) = delete;
    DescriptionBundle& operator=(const DescriptionBundle&) = delete;

    std::string resources() const { return root + "/Contents/Resources"; }
    void write(const std::string& text) const
    {
        std::ofstream(resources() + "/Tavrix.uidesc") << text;
    }
    // A w x h image of one opaque colour (0xRRGGBB) in the Resources folder.
    void writeSolidPng(const std::string& name, int w, int h, uint32_t rgb) const
    {
        const VSTGUI::CColor colour(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        writePngFile(resources() + "/" + name, w, h, [&](int, int) { return colour; });
    }

    const TempFolder folder{"tvx-editor-bundle-"}; // removed after the bundle is unregistered
    std::string root;
    CFBundleRef bundle = nullptr;
};

// Driven time: n timer periods of 50 ms on the run loop, the host view brought up to date after
// each.
inline void tickView(hostview::HostView& shown, int n = 1)
{
    for (int i = 0; i < n; ++i)
    {
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
        shown.update();
    }
}

// A vertical LED meter of kLeds LEDs of kLedPitch pixels, 20 wide, lit from the bottom, drawn from
// two images of one colour each that DescriptionBundle writes.
namespace ledmeter
{
constexpr int kLeds = 10;
constexpr int kLedPitch = 10;
constexpr uint32_t kLit = 0x00C800;
constexpr uint32_t kUnlit = 0x3C0000;

inline void writeImages(const DescriptionBundle& bundle)
{
    bundle.writeSolidPng("led_on.png", 20, kLeds * kLedPitch, kLit);
    bundle.writeSolidPng("led_off.png", 20, kLeds * kLedPitch, kUnlit);
}

// The description's bitmaps section for the two images.
inline std::string bitmaps()
{
    return R"(<bitmaps><bitmap name="led_on" path="led_on.png"/>
              <bitmap name="led_off" path="led_off.png"/></bitmaps>)";
}

// A meter view at (x, y) bound to the control-tag name.
inline std::string view(int x, int y, const std::string& tagName)
{
    return "<view class=\"CVuMeter\" origin=\"" + std::to_string(x) + ", " + std::to_string(y) +
           "\" size=\"20, " + std::to_string(kLeds * kLedPitch) + "\" control-tag=\"" + tagName +
           "\" bitmap=\"led_on\" off-bitmap=\"led_off\" num-led=\"" + std::to_string(kLeds) +
           "\" orientation=\"vertical\"/>";
}

// The template "Editor", 100 x 120, after the bitmaps section: two meters at (10, 10) and
// (40, 10), bound to the control-tag names left and right.
inline std::string window(const std::string& left, const std::string& right)
{
    return bitmaps() + R"(<template name="Editor" size="100, 120">)" + view(10, 10, left) +
           view(40, 10, right) + "</template>";
}

// The lit LEDs of the meter at (x, y) as the view shows it now, which must be a run from the
// bottom; -1 when an LED shows neither image or the lit ones are not such a run.
inline int litLeds(hostview::HostView& shown, int x, int y)
{
    shown.update();
    int count = 0;
    for (int i = 0; i < kLeds; ++i)
    {
        const uint32_t p = shown.pixel(x + 10, y + i * kLedPitch + kLedPitch / 2) & 0xFFFFFF;
        if (p == kLit)
            ++count;
        else if (p != kUnlit || count > 0)
            return -1;
    }
    return count;
}
} // namespace ledmeter
