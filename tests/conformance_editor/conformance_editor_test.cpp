// The editor of each deliverable as a conformance suite drives it: opened and closed many times,
// then used at random (mouse anywhere, with any modifiers, and host changes of any parameter)
// while audio renders in blocks of random sizes. Nothing may be reported: every open succeeds at
// the same size, every block is finite and within [-1, 1], and every line the editor sends the
// host has a known form. TVX_CONFORMANCE_LIGHT (set for the sanitizer builds) cuts the counts.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <hostview/HostView.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plugin_driver.h"

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr int kMaxFrames = 2048;
constexpr int kChannels = 2;
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 680;
// Mouse events land this far around the window too, as a host reports a pointer that left it.
constexpr double kOutside = 80.0;
// Where the shipped window has controls (the "Wet" and "Dry" knobs, "Faster", the "Boost" menu,
// a text field): half the random presses land near one, so that gestures reach the host.
constexpr double kHotSpots[][2] = {{690, 298}, {790, 298}, {786, 514}, {340, 20}, {440, 20}};

bool lightRun()
{
    const char* light = std::getenv("TVX_CONFORMANCE_LIGHT");
    return light != nullptr && *light != '\0' && std::strcmp(light, "0") != 0;
}

// Each with its format's driver (the host program picks one by the bundle's extension).
struct Deliverable
{
    const char* label;
    const char* bundle;
    std::unique_ptr<tvxhost::PluginDriver> (*openDriver)(const std::string&, std::string&);
};

const Deliverable kDeliverables[] = {{"AudioUnit", TVX_AU_BUNDLE, &tvxhost::openAudioUnitBundle},
                                     {"Aax", TVX_AAX_BUNDLE, &tvxhost::openAaxBundle}};

bool parsesAsNumber(const std::string& text, bool hex)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = hex ? static_cast<double>(std::strtoul(text.c_str(), &end, 16))
                         : std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(v);
}

class EditorConformance : public ::testing::TestWithParam<Deliverable>
{
protected:
    void SetUp() override
    {
        std::string error;
        driver = GetParam().openDriver(GetParam().bundle, error);
        ASSERT_NE(nullptr, driver) << error;
        ASSERT_TRUE(driver->prepare(kSampleRate, kMaxFrames, kChannels, kChannels, error)) << error;
        parameters = driver->parameters();
        ASSERT_FALSE(parameters.empty());
        for (int c = 0; c < kChannels; ++c)
        {
            input[c].resize(kMaxFrames);
            for (int i = 0; i < kMaxFrames; ++i)
                input[c][(size_t)i] = static_cast<float>(0.7 * std::sin(0.013 * i * (c + 1)) +
                                                         0.3 * std::sin(0.41 * i));
        }
    }

    void TearDown() override
    {
        if (driver)
            driver->closeEditor();
    }

    void open()
    {
        int width = 0, height = 0;
        std::string error;
        ASSERT_TRUE(driver->openEditor(view, width, height, error)) << error;
        ASSERT_TRUE(driver->editorOpen());
        EXPECT_EQ(kWindowWidth, width);
        EXPECT_EQ(kWindowHeight, height);
        EXPECT_EQ(width, view.width());
        EXPECT_EQ(height, view.height());
        EXPECT_NE(nullptr, view.client());
    }

    void close()
    {
        driver->closeEditor();
        EXPECT_FALSE(driver->editorOpen());
        EXPECT_EQ(nullptr, view.client());
    }

    // One tick of the host's run loop: timers, the host's idle work, the view's redraw.
    void tick(double milliseconds = 50.0)
    {
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), milliseconds);
        driver->hostIdle();
        view.update();
    }

    // Renders one block of the test input; the output starts as NaN so that a sample left
    // unwritten is caught.
    std::vector<float> render(int frames)
    {
        for (auto& channel : output)
            channel.assign(kMaxFrames, std::numeric_limits<float>::quiet_NaN());
        const float* in[kChannels] = {input[0].data(), input[1].data()};
        float* out[kChannels] = {output[0].data(), output[1].data()};
        std::string error;
        EXPECT_TRUE(driver->render(in, out, frames, error)) << error;
        std::vector<float> all;
        for (const auto& channel : output)
            for (int i = 0; i < frames; ++i)
            {
                const float v = channel[(size_t)i];
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f)
                    << "frame " << i << " of " << frames << ": " << v;
                if (!(std::isfinite(v) && std::fabs(v) <= 1.0f))
                    return all;
                all.push_back(v);
            }
        return all;
    }

    bool knownName(const std::string& name) const
    {
        for (const auto& p : parameters)
            if (p.name == name)
                return true;
        return false;
    }

    // "begin NAME", "end NAME", "set NAME PLAIN", "offer down NAME 0xBITS", "offer drag NAME
    // 0xBITS", NAME one of the published parameters (names may hold spaces).
    bool knownForm(const std::string& line) const
    {
        auto after = [&](const char* prefix, std::string& rest)
        {
            const size_t n = std::strlen(prefix);
            if (line.compare(0, n, prefix) != 0)
                return false;
            rest = line.substr(n);
            return true;
        };
        auto nameThenNumber = [&](const std::string& rest, bool hex)
        {
            const size_t space = rest.rfind(' ');
            if (space == std::string::npos)
                return false;
            const std::string number = rest.substr(space + 1);
            if (hex && number.compare(0, 2, "0x") != 0)
                return false;
            return knownName(rest.substr(0, space)) &&
                   parsesAsNumber(hex ? number.substr(2) : number, hex);
        };
        std::string rest;
        if (after("begin ", rest) || after("end ", rest))
            return knownName(rest);
        if (after("set ", rest))
            return nameThenNumber(rest, false);
        if (after("offer down ", rest) || after("offer drag ", rest))
            return nameThenNumber(rest, true);
        return false;
    }

    void checkEvents()
    {
        for (const std::string& line : driver->takeEditorEvents())
        {
            EXPECT_TRUE(knownForm(line)) << "editor event '" << line << "'";
            ++eventCount;
        }
    }

    hostview::HostView view{1, 1}; // outlives the driver
    std::unique_ptr<tvxhost::PluginDriver> driver;
    std::vector<tvxhost::ParameterInfo> parameters;
    std::vector<float> input[kChannels];
    std::vector<float> output[kChannels];
    int eventCount = 0;
};

// Open and close again and again: each time the window has its size, takes a tick, and the audio
// around it stays sound.
TEST_P(EditorConformance, OpensAndClosesRepeatedly)
{
    const int cycles = lightRun() ? 20 : 100;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NO_FATAL_FAILURE(open());
        tick();
        render(512);
        close();
        render(64);
        checkEvents();
        if (HasFailure())
            return;
    }
    // Closing twice and ticking without a window is harmless.
    driver->closeEditor();
    tick();
    EXPECT_EQ(0, eventCount);
}

// A drag on the "Wet" knob reaches the host as one gesture, each line of a known form (the
// random walk below leans on the same check).
TEST_P(EditorConformance, DragOnAKnobReachesTheHostInKnownForms)
{
    ASSERT_NO_FATAL_FAILURE(open());
    tick();
    hostview::MouseEvent e;
    e.type = hostview::MouseEvent::Type::Down;
    e.x = kHotSpots[0][0];
    e.y = kHotSpots[0][1];
    e.buttons = hostview::kButtonLeft;
    // Taken before the next tick or block, as the host program does: the AAX driver reports a
    // set request only while it still waits (an idle or a block applies it unreported).
    view.injectMouse(e);
    e.type = hostview::MouseEvent::Type::Moved;
    for (int i = 1; i <= 10; ++i)
    {
        e.y = kHotSpots[0][1] - 10 * i;
        view.injectMouse(e);
    }
    e.type = hostview::MouseEvent::Type::Up;
    view.injectMouse(e);
    std::vector<std::string> lines;
    for (const std::string& line : driver->takeEditorEvents())
    {
        EXPECT_TRUE(knownForm(line)) << "editor event '" << line << "'";
        if (line.compare(0, 6, "offer ") != 0)
            lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("begin Wet", lines.front());
    EXPECT_EQ("end Wet", lines.back());
}

// A seeded walk of random mouse use (inside and around the window, any buttons and modifiers),
// host changes of random parameters over their whole ranges, ticks and blocks of random sizes.
TEST_P(EditorConformance, SurvivesRandomUseWhileAudioRenders)
{
    const int steps = lightRun() ? 100 : 400;
    std::mt19937 random(20261214u);
    auto uniform = [&](double lo, double hi)
    { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto randomPoint = [&](double& x, double& y)
    {
        if (below(2) == 0)
        {
            const auto& spot = kHotSpots[below(static_cast<int>(std::size(kHotSpots)))];
            x = spot[0] + uniform(-40, 40);
            y = spot[1] + uniform(-40, 40);
            return;
        }
        x = uniform(-kOutside, kWindowWidth + kOutside);
        y = uniform(-kOutside, kWindowHeight + kOutside);
    };

    ASSERT_NO_FATAL_FAILURE(open());
    int held = 0;
    auto inject = [&](hostview::MouseEvent::Type type, double x, double y, int button)
    {
        hostview::MouseEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.modifiers = below(2) == 0 ? 0 : below(16);
        if (type == hostview::MouseEvent::Type::Down)
        {
            held |= button;
            e.buttons = held;
            e.doubleClick = below(6) == 0;
        }
        else if (type == hostview::MouseEvent::Type::Up)
        {
            held &= ~button;
            e.buttons = button;
        }
        else
            e.buttons = held;
        view.injectMouse(e);
    };
    const int buttons[] = {hostview::kButtonLeft, hostview::kButtonLeft, hostview::kButtonRight,
                           hostview::kButtonMiddle};
    using Type = hostview::MouseEvent::Type;
    int hostChanges = 0, blocks = 0;
    for (int step = 0; step < steps; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        double x = 0, y = 0;
        randomPoint(x, y);
        switch (below(8))
        {
        case 0:
            inject(Type::Down, x, y, buttons[below(4)]);
            break;
        case 1:
            inject(Type::Moved, x, y, 0);
            break;
        case 2:
            inject(Type::Up, x, y, held != 0 ? held & -held : buttons[below(4)]);
            break;
        case 3: // a drag from the point to another, in a few moves
        {
            const int button = buttons[below(4)];
            double x1 = 0, y1 = 0;
            randomPoint(x1, y1);
            inject(Type::Down, x, y, button);
            const int moves = 1 + below(12);
            for (int m = 1; m <= moves; ++m)
                inject(Type::Moved, x + (x1 - x) * m / moves, y + (y1 - y) * m / moves, 0);
            inject(Type::Up, x1, y1, button);
            break;
        }
        case 4:
        case 5:
        {
            const tvxhost::ParameterInfo& p = parameters[(size_t)below((int)parameters.size())];
            const int end = below(4);
            const double value = end == 0   ? p.minValue
                                 : end == 1 ? p.maxValue
                                            : uniform(p.minValue, p.maxValue);
            std::string error;
            EXPECT_TRUE(driver->hostSetParameter(p.id, value, error))
                << p.name << " = " << value << ": " << error;
            ++hostChanges;
            break;
        }
        case 6:
            tick();
            break;
        default:
            render(1 + below(kMaxFrames));
            ++blocks;
            break;
        }
        checkEvents();
        if (HasFailure())
            return;
    }
    for (const int button : buttons)
        if ((held & button) != 0)
            inject(Type::Up, 0, 0, button);
    tick();
    checkEvents();
    close();
    checkEvents();
    EXPECT_GT(hostChanges, 0);
    EXPECT_GT(blocks, 0);

    // With the window closed the swing stands still: once the smoothing has settled, the same
    // block renders the same.
    for (int i = 0; i < 8; ++i)
        render(kMaxFrames);
    const std::vector<float> before = render(kMaxFrames);
    tick(200);
    EXPECT_EQ(before, render(kMaxFrames));
    checkEvents();
    std::printf("[ %s ] %d steps, %d host changes, %d blocks, %d editor events\n", GetParam().label,
                steps, hostChanges, blocks, eventCount);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, EditorConformance, ::testing::ValuesIn(kDeliverables),
                         [](const ::testing::TestParamInfo<Deliverable>& param)
                         { return std::string(param.param.label); });

} // namespace
