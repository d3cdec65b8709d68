// tvx-host editor end to end on the Audio Unit deliverable: the default run and its picture,
// script errors, pointers far outside the window, renders against the swing while the window is
// open and after it closed, and what drags, clicks and host changes do to the values, the
// audio and the pixels.

#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bundle_variant.h"
#include "host_run.h"
#include "temp_folder.h"

namespace
{

// The parts of Orvanel's window the checks look at (window pixels: x, y, width, height).
struct Area
{
    int x, y, w, h;
};
constexpr Area kWetKnob{654, 262, 72, 72};
constexpr Area kWetLabel{646, 336, 88, 18};
constexpr Area kDryKnob{754, 262, 72, 72};
constexpr Area kSwing{20, 60, 600, 600};
constexpr int kWetKnobX = 690, kWetKnobY = 298; // centre of the "Wet" knob
constexpr int kFasterX = 786, kFasterY = 514;   // centre of the "Faster" button

// The pixels of an area of a picture tvx-host wrote; empty when it cannot be read.
std::vector<uint32_t> area(const std::string& png, Area a)
{
    std::vector<uint32_t> pixels;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        a.x + a.w <= cairo_image_surface_get_width(s) &&
        a.y + a.h <= cairo_image_surface_get_height(s))
    {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
            {
                uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                pixels.push_back(argb);
            }
    }
    cairo_surface_destroy(s);
    return pixels;
}

// Writes a text into a FIFO once a reader opens it, from a thread of its own, until the object
// goes.
class FifoWriter
{
public:
    FifoWriter(const std::string& fifo, const std::string& text)
        : m_thread([this, fifo, text] { write(fifo, text); })
    {
    }
    ~FifoWriter()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void write(const std::string& fifo, const std::string& text)
    {
        // Opening for writing without a reader fails at once (ENXIO) instead of waiting.
        int fd = -1;
        while (!m_stop && (fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class HostEditorCli : public ::testing::Test
{
protected:
    // Runs tvx-host editor; a run that hangs is ended within a minute, and outside the address
    // sanitizer (which reserves far more) one that reads without bound stops at 2 GB.
    int run(const std::vector<std::string>& args, std::optional<std::string> input = {})
    {
        std::vector<std::string> editorArgs{"editor"};
        editorArgs.insert(editorArgs.end(), args.begin(), args.end());
        HostRunOptions options;
        options.input = std::move(input);
        options.boundMemory = true;
        const HostRun result = runHost(editorArgs, options);
        out = result.out;
        err = result.err;
        return result.code;
    }
    // Runs the script from a file on the built bundle (or another).
    int script(const std::string& text, const std::string& bundle = TVX_AU_BUNDLE)
    {
        return run({bundle, "--script", folder.write("script.txt", text)});
    }
    int commands(const std::string& text, const std::string& bundle = TVX_AU_BUNDLE)
    {
        return run({bundle, "--do", text});
    }

    std::string path(const std::string& name) const { return folder.file(name); }

    // Output lines that start with prefix.
    std::vector<std::string> lines(const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::istringstream s(out);
        for (std::string line; std::getline(s, line);)
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
        return found;
    }

    static std::vector<float> samples(const std::string& file)
    {
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        if (!f)
            return {};
        std::vector<float> v(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(f, v.data(), info.frames);
        sf_close(f);
        return v;
    }

    const TempFolder folder{"tvx-editor-cli-"};
    std::string out, err;
};

TEST_F(HostEditorCli, DefaultRunOpensTicksAndWritesTheWholeWindow)
{
    ASSERT_EQ(run({TVX_AU_BUNDLE, "--png", path("w.png")}), 0) << err;
    EXPECT_EQ(out, "size 960 680\n");
    EXPECT_EQ(err.find("tvx-host:"), std::string::npos) << err;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path("w.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 960);
    EXPECT_EQ(cairo_image_surface_get_height(png), 680);
    // The background image covers the window: corners and middle are opaque.
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 679}, {959, 679}, {480, 340}})
    {
        uint32_t argb;
        std::memcpy(&argb, data + y * stride + x * 4, 4);
        EXPECT_EQ(argb >> 24, 0xFFu) << x << "," << y;
    }
    cairo_surface_destroy(png);
}

TEST_F(HostEditorCli, ScriptErrorsNameTheLineAndStop)
{
    struct Row
    {
        const char* script;
        const char* message;
    } rows[] = {
        {"open\njump 3", "line 2: unknown command 'jump'"},
        {"open\ntick many", "line 2: bad tick count 'many'"},
        {"open\ntick 0", "line 2: bad tick count '0'"},
        {"click 10 10", "line 1: 'click' needs an open editor"},
        {"open; close\npixel 1 1", "line 2: 'pixel' needs an open editor"},
        {"open\n\n# comment\ndrag 1 2 x 4", "line 4: bad coordinates 'x 4'"},
        {"open\ndown 5 nan", "line 2: bad coordinates '5 nan'"},
        {"open\nclick 5 5 hyper", "line 2: unknown modifier 'hyper'"},
        {"set Wet", "line 1: 'set' needs ID=VALUE"},
        {"set Wet=inf", "line 1: 'set' needs ID=VALUE with a finite number"},
        {"get Nothing", "line 1: unknown parameter 'Nothing'"},
        {"open\nrender", "line 2: 'render' takes 1 to 2 arguments, not 0"},
        {"open\nmenu first", "line 2: bad menu index 'first'"},
        {"open\ndrag 1 2 3 4 -5", "line 2: bad step count '-5' (1 to 100000)"},
        {"open\ndrag 1 2 3 4 0 shift", "line 2: bad step count '0' (1 to 100000)"},
        {"open\ndrag 1 2 3 4 +7x", "line 2: bad step count '+7x' (1 to 100000)"},
        {"open\ndrag 1 2 3 4 5 hyper", "line 2: unknown modifier 'hyper'"},
        {"set Wet=1e400", "line 1: 'set' needs ID=VALUE with a finite number, not 'Wet=1e400'"},
        {"set Boost=0.5",
         "line 1: value 0.5 for 'Boost' lies between its items 0 (SWITCH_OFF) and 1 (SWITCH_ON)"},
        // Bytes that do not show as text are escaped, visible UTF-8 is kept, and the error stays
        // one line.
        {"\xEF\xBB\xBFopen", "line 1: unknown command '\\xEF\\xBB\\xBFopen'"},
        {"get W\x01t\x7F\xFF\xFE", "line 1: unknown parameter 'W\\x01t\\x7F\\xFF\\xFE'"},
        {"set \x1B[2J=1", "line 1: unknown parameter '\\x1B[2J'"},
        {"get \xC2\x85W\xC3\xA9t\xE2\x80\xA8\xC0\xAF\xED\xA0\x80",
         "line 1: unknown parameter "
         "'\\xC2\\x85W\xC3\xA9t\\xE2\\x80\\xA8\\xC0\\xAF\\xED\\xA0\\x80'"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.script);
        EXPECT_EQ(script(r.script), 1);
        EXPECT_EQ(
            err.compare(0, 10 + std::strlen(r.message), std::string("tvx-host: ") + r.message), 0)
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }
    // Commands after the failing one do not run.
    EXPECT_EQ(script("get Wet\nfly\nget Wet"), 1);
    EXPECT_EQ(out, "value Wet 1\n");
    EXPECT_EQ(run({TVX_AU_BUNDLE, "--do", "open", "--script", "x"}), 2);
}

// A script comes from a file, a pipe or a FIFO, read as it runs; a folder is refused before
// anything runs, and a line longer than 1 MiB (an endless one from a device included) is
// refused with its number.
TEST_F(HostEditorCli, ScriptsAreReadLineByLineWithinALimit)
{
    const std::string bundle = TVX_AU_BUNDLE;
    std::ofstream(path("long.txt")) << "get Wet\n#" << std::string((1 << 20) - 1, 'x')
                                    << "\nget Dry\n#" << std::string(1 << 20, 'x') << "\nget Wet\n";
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    struct Row
    {
        const char* what;
        std::vector<std::string> args;
        std::optional<std::string> input; // through a pipe
        const char* intoFifo;             // written into the FIFO once it is opened
        int code;
        const char* out;
        const char* message;
    } rows[] = {
        {"a pipe",
         {bundle, "--script", "/dev/stdin"},
         "get Wet\nget Dry",
         nullptr,
         0,
         "value Wet 1\nvalue Dry 0\n",
         nullptr},
        {"a FIFO",
         {bundle, "--script", path("fifo")},
         {},
         "get Dry\n",
         0,
         "value Dry 0\n",
         nullptr},
        {"a folder", {bundle, "--script", folder.path}, {}, nullptr, 2, "", ": it is a folder"},
        {"lines at and past the limit",
         {bundle, "--script", path("long.txt")},
         {},
         nullptr,
         1,
         "value Wet 1\nvalue Dry 0\n",
         "line 4: longer than 1048576 bytes"},
        {"a device without end",
         {bundle, "--script", "/dev/zero"},
         {},
         nullptr,
         1,
         "",
         "line 1: longer than 1048576 bytes"},
        {"an endless pipe",
         {bundle, "--script", "/dev/stdin"},
         std::string(5000000, '\0'),
         nullptr,
         1,
         "",
         "line 1: longer than 1048576 bytes"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::optional<FifoWriter> writer;
        if (r.intoFifo)
            writer.emplace(path("fifo"), r.intoFifo);
        EXPECT_EQ(run(r.args, r.input), r.code) << err;
        writer.reset();
        EXPECT_EQ(out, r.out);
        if (!r.message)
        {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err.substr(0, 200);
        EXPECT_NE(err.find(r.message), std::string::npos) << err.substr(0, 200);
    }
}

// drag X0 Y0 X1 Y1 [STEPS] [MODS]: either optional part may be left out.
TEST_F(HostEditorCli, DragTakesItsOptionalArgumentsAsWritten)
{
    struct Row
    {
        const char* arguments;
        long moves;
    } rows[] = {
        {"", 10}, {" 4", 4}, {" shift", 10}, {" 4 shift", 4}, {" 1 shift", 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.arguments);
        ASSERT_EQ(commands(std::string("open; drag 690 298 690 258") + r.arguments), 0) << err;
        const auto sets = lines("set Wet ");
        EXPECT_EQ(static_cast<long>(sets.size()), r.moves) << out;
        EXPECT_EQ(lines("begin Wet").size(), 1u);
        EXPECT_EQ(lines("end Wet").size(), 1u);
    }
}

TEST_F(HostEditorCli, PointersFarOutsideTheWindowAreHarmless)
{
    ASSERT_EQ(commands("open; tick 1; click -50 -50; click 5000 5000; "
                       "drag 900 600 -4000 99999 4; down 1e300 5; up 1e300 5; move -1e9 3; "
                       "drag 690 298 690 -100000 3 shift; click 786 514 ctrl right double; "
                       "tick 2; pixel -1 -1; pixel 960 680; close"),
              0)
        << err;
    EXPECT_EQ(lines("size"), std::vector<std::string>{"size 960 680"});
    EXPECT_EQ(lines("pixel"),
              (std::vector<std::string>{"pixel -1 -1 #00000000", "pixel 960 680 #00000000"}));
}

TEST_F(HostEditorCli, RendersFollowTheSwingWhileOpenAndRepeatAfterClose)
{
    ASSERT_EQ(commands("open; tick 2; render " + path("a.wav") + " 4096; tick 3; render " +
                       path("b.wav") + " 4096; close; render " + path("c.wav") +
                       " 4096; tick 4; render " + path("d.wav") + " 4096"),
              0)
        << err;
    const auto a = samples(path("a.wav")), b = samples(path("b.wav")), c = samples(path("c.wav")),
               d = samples(path("d.wav"));
    ASSERT_EQ(a.size(), 4096u * 2);
    EXPECT_NE(a, b) << "the open window's ticks move the swing";
    EXPECT_EQ(b, c);
    EXPECT_EQ(c, d) << "no swing step after close";
    EXPECT_EQ(out, "size 960 680\n");
}

// The steps below need the editor's value paths and controls (editor to host and back).

TEST_F(HostEditorCli, HostSetMovesTheKnobAndItsLabelAndIsNotEchoed)
{
    ASSERT_EQ(commands("open; tick 2; png " + path("before.png") + "; set Wet=2; tick 2; png " +
                       path("after.png") + "; get Wet"),
              0)
        << err;
    const std::string before = path("before.png"), after = path("after.png");
    ASSERT_FALSE(area(before, kWetKnob).empty());
    EXPECT_NE(area(before, kWetKnob), area(after, kWetKnob)) << "the knob shows the host's value";
    EXPECT_NE(area(before, kWetLabel), area(after, kWetLabel))
        << "the label shows the host's value";
    EXPECT_EQ(area(before, kDryKnob), area(after, kDryKnob));
    EXPECT_EQ(lines("value"), std::vector<std::string>{"value Wet 2"});
    // The host does not hear its own change back.
    EXPECT_TRUE(lines("begin").empty());
    EXPECT_TRUE(lines("set").empty());
}

TEST_F(HostEditorCli, DragOnTheWetKnobIsOneGestureAndChangesTheSound)
{
    const std::string knob = std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY);
    const std::string up = std::to_string(kWetKnobX) + " " + std::to_string(kWetKnobY - 100);
    ASSERT_EQ(commands("open; tick 2; tick 2; render " + path("still.wav") + " 4096"), 0) << err;
    ASSERT_EQ(commands("open; tick 2; drag " + knob + " " + up + " 10; tick 2; get Wet; render " +
                       path("turned.wav") + " 4096"),
              0)
        << err;
    std::vector<std::string> events;
    std::istringstream s(out);
    for (std::string line; std::getline(s, line);)
        if (line.rfind("begin ", 0) == 0 || line.rfind("set ", 0) == 0 ||
            line.rfind("end ", 0) == 0)
            events.push_back(line);
    ASSERT_GE(events.size(), 3u) << out;
    EXPECT_EQ(events.front(), "begin Wet");
    EXPECT_EQ(events.back(), "end Wet");
    EXPECT_EQ(std::count(events.begin(), events.end(), "begin Wet"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end Wet"), 1);
    for (size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i].rfind("set Wet ", 0), 0u) << events[i];
    const auto value = lines("value Wet ");
    ASSERT_EQ(value.size(), 1u);
    EXPECT_GT(std::stod(value[0].substr(10)), 1.0);
    EXPECT_NE(samples(path("still.wav")), samples(path("turned.wav")));
}

TEST_F(HostEditorCli, FasterMovesTheSwingAndChangesTheAudio)
{
    const std::string faster = "click " + std::to_string(kFasterX) + " " + std::to_string(kFasterY);
    ASSERT_EQ(commands("open; tick 1; tick 1; tick 1; tick 3; png " + path("steady.png") +
                       "; render " + path("steady.wav") + " 4096"),
              0)
        << err;
    ASSERT_EQ(commands("open; tick 1; " + faster + "; tick 1; " + faster + "; tick 1; " + faster +
                       "; tick 3; png " + path("faster.png") + "; render " + path("faster.wav") +
                       " 4096"),
              0)
        << err;
    ASSERT_FALSE(area(path("steady.png"), kSwing).empty());
    EXPECT_NE(area(path("steady.png"), kSwing), area(path("faster.png"), kSwing))
        << "the swing is drawn elsewhere";
    EXPECT_NE(samples(path("steady.wav")), samples(path("faster.wav")));
}

// Orvanel's window has no popup menu and no text field: a copy of the bundle gets one of each.
TEST_F(HostEditorCli, MenuAnswerAndTypedTextReachTheParameters)
{
    BundleVariant variant(TVX_AU_BUNDLE);
    std::string text = variant.read("Tavrix.uidesc");
    const size_t end = text.find("</template>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "<view class=\"COptionMenu\" origin=\"300, 10\" size=\"80, 20\" "
                     "control-tag=\"Boost\"/>\n"
                     "<view class=\"CTextEdit\" origin=\"400, 10\" size=\"80, 20\" "
                     "control-tag=\"Wet\"/>\n");
    variant.write("Tavrix.uidesc", text);
    ASSERT_EQ(commands("open; tick 2; menu 1; click 340 20; tick 2; get Boost; click 440 20; "
                       "type 0.5; tick 2; get Wet; menu 0; click 340 20; tick 2; get Boost",
                       variant.path),
              0)
        << err;
    EXPECT_EQ(out, "size 960 680\n"
                   "begin Boost\nset Boost 1\nend Boost\nvalue Boost 1\n"
                   "begin Wet\nset Wet 0.5\nend Wet\nvalue Wet 0.5\n"
                   "begin Boost\nset Boost 0\nend Boost\nvalue Boost 0\n");
    // Without an answer the popup is cancelled: a gesture without a value.
    ASSERT_EQ(commands("open; tick 1; click 340 20; tick 2; get Boost", variant.path), 0) << err;
    EXPECT_EQ(out, "size 960 680\nbegin Boost\nend Boost\nvalue Boost 0\n");
}

// --png writes the window the script leaves open: after a script that closed it, or never
// opened it, it is refused as png after close is, and writes nothing.
TEST_F(HostEditorCli, PictureNeedsTheWindowOpenAtTheEnd)
{
    struct Row
    {
        const char* script;
        bool written;
    } rows[] = {
        {"open; close", false},
        {"tick 1", false},
        {"open; close; open", true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.script);
        std::remove(path("w.png").c_str());
        const int code = run({TVX_AU_BUNDLE, "--do", r.script, "--png", path("w.png")});
        EXPECT_EQ(std::ifstream(path("w.png")).good(), r.written);
        if (r.written)
        {
            EXPECT_EQ(code, 0) << err;
            continue;
        }
        EXPECT_EQ(code, 1);
        EXPECT_EQ(err, "tvx-host: --png needs an open editor at the end of the script\n");
    }
}

} // namespace
