// One deliverable opened more than once in a process: closing one instance leaves the others
// (their bundle, their library) working. A long editor session holds nothing already taken.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <hostview/HostView.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugin_driver.h"

namespace
{

std::unique_ptr<tvxhost::PluginDriver> open(const std::string& bundle)
{
    std::string error;
    auto driver = bundle.find(".component") != std::string::npos
                      ? tvxhost::openAudioUnitBundle(bundle, error)
                      : tvxhost::openAaxBundle(bundle, error);
    EXPECT_NE(driver, nullptr) << error;
    if (driver)
    {
        EXPECT_TRUE(driver->prepare(48000, 256, 2, 2, error)) << error;
    }
    return driver;
}

std::vector<float> render(tvxhost::PluginDriver& driver)
{
    std::vector<float> in(256), left(256), right(256);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(0.8 * std::sin(0.05 * static_cast<double>(i)));
    const float* inPtr[2] = {in.data(), in.data()};
    float* outPtr[2] = {left.data(), right.data()};
    std::string error;
    EXPECT_TRUE(driver.render(inPtr, outPtr, 256, error)) << error;
    return left;
}

TEST(DriverLifetime, ClosingTheFirstOfTwoInstancesLeavesTheSecondWorking)
{
    for (const std::string bundle : {TVX_AU_BUNDLE, TVX_AAX_BUNDLE})
    {
        SCOPED_TRACE(bundle);
        auto first = open(bundle);
        auto second = open(bundle);
        ASSERT_TRUE(first && second);
        const std::vector<float> expected = render(*first);
        first.reset();
        EXPECT_EQ(render(*second), expected);
        // The plug-in still finds its bundle (its resources) by identifier.
        if (bundle == TVX_AU_BUNDLE)
        {
            EXPECT_NE(CFBundleGetBundleWithIdentifier(CFSTR("developer.audiounit.orvanel")),
                      nullptr);
        }
        // Its bundle is still registered: a third opens beside it, and the second closes last.
        auto third = open(bundle);
        ASSERT_TRUE(third);
        EXPECT_EQ(render(*third), expected);
        second.reset();
        for (float v : render(*third))
            ASSERT_TRUE(std::isfinite(v));
        third.reset();
        if (bundle == TVX_AU_BUNDLE)
        {
            EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("developer.audiounit.orvanel")),
                      nullptr);
        }
    }
}

// What the editor sends the host (offered clicks and drags, touches, values, releases) is held
// only until the host takes it, however long the session.
TEST(DriverLifetime, EditorEventsAreHeldOnlyUntilTaken)
{
    for (const std::string bundle : {TVX_AU_BUNDLE, TVX_AAX_BUNDLE})
    {
        SCOPED_TRACE(bundle);
        hostview::HostView view(1, 1); // outlives the driver, as a host's window does
        auto driver = open(bundle);
        ASSERT_TRUE(driver);
        int width = 0, height = 0;
        std::string error;
        ASSERT_TRUE(driver->openEditor(view, width, height, error)) << error;
        size_t taken = 0;
        auto send = [&](hostview::MouseEvent::Type type, double y)
        {
            view.injectMouse({type, 690, y, hostview::kButtonLeft}); // 690: the "Wet" knob
            taken += driver->takeEditorEvents().size();
            ASSERT_EQ(driver->heldEditorEvents(), 0u);
        };
        send(hostview::MouseEvent::Type::Down, 298);
        for (int i = 0; i < 2000; ++i)
            send(hostview::MouseEvent::Type::Moved, 298 - (i % 80));
        send(hostview::MouseEvent::Type::Up, 298);
        EXPECT_GE(taken, 100u); // begin, the values (and offers), end
        driver->closeEditor();
    }
}

} // namespace
