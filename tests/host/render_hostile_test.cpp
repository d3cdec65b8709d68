// tvx-host render as a hostile but realistic user drives it: output paths that are links,
// FIFOs, devices or read-only files; inputs long enough that loading them whole would show in
// memory; values, rates and bundles the host must refuse in one accurate line. The editor
// command's set and its picture and audio outputs keep the same rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bundle_variant.h"
#include "host_run.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace
{

const std::string kAu = TVX_AU_BUNDLE, kAax = TVX_AAX_BUNDLE;

class RenderHostile : public ::testing::Test
{
protected:
    void SetUp() override { writeWav(path("in.wav"), 1, 1000, 48000); }

    std::string path(const std::string& name) const { return folder.file(name); }

    // Runs tvx-host with the arguments; keeps stdout, stderr and the peak memory in KiB. A run
    // that hangs is ended at runHost's time limit.
    int run(const std::vector<std::string>& args)
    {
        const HostRun result = runHost(args);
        peakKiB = result.peakKiB;
        stdoutText = result.out;
        stderrText = result.err;
        return result.code;
    }
    int render(const std::string& bundle, const std::string& out,
               std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"render", bundle, "--in", path("in.wav")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(out);
        return run(args);
    }
    static std::string slurp(const std::string& file)
    {
        std::ifstream f(file, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // One line on stderr holding the text.
    void expectOneLine(const std::string& text) const
    {
        EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
        EXPECT_EQ(stderrText.rfind("tvx-host: ", 0), 0u) << stderrText;
        EXPECT_NE(stderrText.find(text), std::string::npos) << stderrText;
    }
    static void writeWav(const std::string& file, int channels, sf_count_t frames, int rate)
    {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        std::vector<float> block(4096 * static_cast<size_t>(channels));
        for (sf_count_t done = 0; done < frames;)
        {
            const sf_count_t n = std::min<sf_count_t>(4096, frames - done);
            for (sf_count_t i = 0; i < n * channels; ++i)
                block[static_cast<size_t>(i)] =
                    static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(done + i)));
            sf_writef_float(f, block.data(), n);
            done += n;
        }
        sf_close(f);
    }
    static sf_count_t framesOf(const std::string& file)
    {
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        if (!f)
            return -1;
        sf_close(f);
        return info.frames;
    }

    // What a run writes into a new FIFO of the folder whose reader opened beforehand; the
    // output must fit the pipe's buffer, as the reader takes it only afterwards.
    std::string throughFifo(const std::string& name, const std::function<int()>& write)
    {
        std::string streamed;
        EXPECT_EQ(mkfifo(path(name).c_str(), 0644), 0);
        const int reader = open(path(name).c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader, 0);
        if (reader < 0)
            return streamed;
        EXPECT_EQ(write(), 0) << stderrText;
        char chunk[4096];
        for (ssize_t n; (n = read(reader, chunk, sizeof(chunk))) > 0;)
            streamed.append(chunk, static_cast<size_t>(n));
        close(reader);
        EXPECT_TRUE(fs::is_fifo(path(name)));
        return streamed;
    }

    // Nothing partial left anywhere in the folder.
    void expectNothingPartial() const
    {
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find("partial"), std::string::npos) << name;
    }

    const TempFolder folder{"tvx-host-hostile-"};
    std::string stdoutText, stderrText;
    long peakKiB = 0;
};

// A link is written through, a FIFO is streamed into; neither is replaced by a regular file.
TEST_F(RenderHostile, LinksAndFifosAreWrittenNotReplaced)
{
    ASSERT_EQ(render(kAu, path("plain.wav")), 0) << stderrText;
    const std::string expected = slurp(path("plain.wav"));
    ASSERT_EQ(framesOf(path("plain.wav")), 1000);

    std::ofstream(path("target.wav")) << "old";
    fs::create_symlink("target.wav", path("link.wav"));
    fs::create_symlink("absent.wav", path("dangling.wav"));
    for (const char* link : {"link.wav", "dangling.wav"})
    {
        SCOPED_TRACE(link);
        ASSERT_EQ(render(kAu, path(link)), 0) << stderrText;
        EXPECT_TRUE(fs::is_symlink(path(link)));
        EXPECT_EQ(slurp(path(link)), expected);
    }
    EXPECT_EQ(slurp(path("target.wav")), expected);
    EXPECT_EQ(slurp(path("absent.wav")), expected);

    // The output (4 KB) fits the pipe's buffer.
    EXPECT_EQ(throughFifo("fifo.wav", [&] { return render(kAu, path("fifo.wav")); }), expected);
}

// A device node is written straight into (so its failures show, a full device included) and a
// read-only file is refused; both stay as they were. Replacing a file keeps its permissions.
TEST_F(RenderHostile, DevicesAndReadOnlyFilesAreNeverReplaced)
{
    std::ofstream(path("locked.wav")) << "keep";
    fs::permissions(path("locked.wav"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_NE(render(kAu, path("locked.wav")), 0);
    expectOneLine("read-only");
    EXPECT_EQ(slurp(path("locked.wav")), "keep");

    std::ofstream(path("shared.wav")) << "old";
    fs::permissions(path("shared.wav"), fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::group_write);
    ASSERT_EQ(render(kAu, path("shared.wav")), 0) << stderrText;
    EXPECT_EQ(framesOf(path("shared.wav")), 1000);
    EXPECT_EQ(fs::status(path("shared.wav")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write);

    // Copies of the null and the full device, so that a host that replaced them harms nothing.
    if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes need root";
    EXPECT_EQ(render(kAu, path("null")), 0) << stderrText;
    EXPECT_TRUE(fs::is_character_file(path("null")));
    EXPECT_NE(render(kAax, path("full")), 0);
    expectOneLine("No space left on device");
    EXPECT_TRUE(fs::is_character_file(path("full")));
    expectNothingPartial();
}

// Read, rendered and written block by block: an input sixty times longer needs no more memory,
// and the output keeps the input's length.
TEST_F(RenderHostile, LongInputsStreamInBoundedMemory)
{
    writeWav(path("short.wav"), 2, 48000, 48000);
    writeWav(path("long.wav"), 2, 60 * 48000, 48000);
    ASSERT_EQ(run({"render", kAu, "--in", path("short.wav"), path("short-out.wav")}), 0)
        << stderrText;
    const long shortPeak = peakKiB;
    ASSERT_EQ(run({"render", kAu, "--in", path("long.wav"), path("long-out.wav")}), 0)
        << stderrText;
    // Whole-file rendering would hold four copies of 46 MB of samples.
    EXPECT_LT(peakKiB - shortPeak, 8 * 1024) << shortPeak << " KiB, then " << peakKiB << " KiB";
    EXPECT_EQ(framesOf(path("long-out.wav")), 60 * 48000);
}

// The same refusal, naming the range, whatever the format; the range's own ends are taken.
TEST_F(RenderHostile, ValuesOutsideTheRangeAreRefusedForBothFormats)
{
    for (const std::string& bundle : {kAu, kAax})
    {
        SCOPED_TRACE(bundle);
        for (const char* set : {"Wet=1e38", "Wet=1e40", "Wet=-0.001", "wet=2.001"})
        {
            SCOPED_TRACE(set);
            EXPECT_NE(render(bundle, path("never.wav"), {"--set", set}), 0);
            expectOneLine("outside its range 0 to 2");
            EXPECT_FALSE(fs::exists(path("never.wav")));
        }
        EXPECT_NE(render(bundle, path("never.wav"), {"--set", "Length=150.5"}), 0);
        expectOneLine("0 to 150");
        EXPECT_NE(render(bundle, path("never.wav"), {"--set", "Vector JS X=-1.01"}), 0);
        expectOneLine("-1 to 1");
        EXPECT_EQ(render(bundle, path("ends.wav"),
                         {"--set", "Wet=2", "--set", "Dry=0", "--set", "Length=0", "--set",
                          "Vector JS X=-1", "--set", "Distance=600"}),
                  0)
            << stderrText;
    }
}

TEST_F(RenderHostile, RatesGiveOneAccurateLine)
{
    EXPECT_NE(run({"render", kAu, "--rate", "44100.5", path("never.wav")}), 0);
    expectOneLine("whole sample rate");
    for (int rate : {1, 999, 768001})
    {
        writeWav(path("odd.wav"), 1, 100, rate);
        EXPECT_NE(run({"render", kAu, "--in", path("odd.wav"), path("never.wav")}), 0);
        expectOneLine("sample rate " + std::to_string(rate) + " Hz is outside");
    }
    EXPECT_FALSE(fs::exists(path("never.wav")));
}

// Damaged or hostile bundles: both loaders refuse them at once, in one line with the reason,
// and load nothing from outside the bundle.
TEST_F(RenderHostile, DamagedBundlesAreRefusedByBothLoaders)
{
    // The variant's library is a hard link to the built one: it is removed, never written.
    auto library = [](const fs::path& root)
    {
        for (const auto& entry : fs::directory_iterator(root / "Contents" / "MacOS"))
            if (entry.path().extension() == ".so")
                return entry.path();
        return fs::path();
    };
    auto addToInfo = [](const fs::path& root, const std::string& entry)
    {
        const fs::path info = root / "Contents" / "Info.plist";
        std::string text = slurp(info.string());
        text.insert(text.rfind("</dict>"), entry);
        std::ofstream(info, std::ios::trunc) << text;
    };
    // Moves a folder of the bundle elsewhere and leaves a link to it in its place.
    auto linkAway = [this](const fs::path& moved)
    {
        const fs::path away = fs::path(path("elsewhere")) / moved.filename();
        fs::create_directories(away.parent_path());
        fs::rename(moved, away);
        fs::create_symlink(away, moved);
    };
    struct Damage
    {
        const char* what;
        std::function<void(const fs::path& root)> apply;
        const char* message;
    };
    const Damage damages[] = {
        {"a Latin-1 byte in an Info.plist value",
         [&](const fs::path& root)
         { addToInfo(root, "<key>NSHumanReadableCopyright</key><string>\xA9 2024</string>\n"); },
         "Contents/Info.plist cannot be read"},
        {"a binary Info.plist",
         [](const fs::path& root)
         {
             const char binary[] = "bplist00\xD1\x01\x02_\x10\x12"
                                   "CFBundleIdentifier\x08\x0B\x00\x00\x00\x01\x01";
             std::ofstream(root / "Contents" / "Info.plist", std::ios::trunc)
                 << std::string(binary, sizeof binary - 1);
         },
         "Contents/Info.plist cannot be read"},
        {"an executable that is no library",
         [&](const fs::path& root)
         {
             const fs::path so = library(root);
             fs::remove(so);
             std::ofstream(so) << std::string(4096, 'j');
         },
         "invalid ELF header"},
        {"an executable that is a FIFO",
         [&](const fs::path& root)
         {
             const fs::path so = library(root);
             fs::remove(so);
             ASSERT_EQ(mkfifo(so.c_str(), 0644), 0);
         },
         "is not a regular file"},
        {"Contents/MacOS a link to a folder elsewhere",
         [&](const fs::path& root) { linkAway(root / "Contents" / "MacOS"); },
         "lies outside the bundle"},
        {"Contents a link to a folder elsewhere",
         [&](const fs::path& root) { linkAway(root / "Contents"); }, "lies outside the bundle"},
    };
    for (const std::string& built : {kAu, kAax})
        for (const Damage& d : damages)
        {
            SCOPED_TRACE(built + ": " + d.what);
            fs::remove_all(path("elsewhere"));
            BundleVariant variant(built);
            d.apply(variant.path);
            EXPECT_NE(run({"info", variant.path}), 0) << stdoutText;
            expectOneLine(d.message);
            EXPECT_NE(stderrText.find(variant.path), std::string::npos) << stderrText;
        }
}

// The editor's set refuses what render --set refuses, with the same line after the script's
// line number: values outside the range, and values between the items of an enumerated
// parameter. The range's ends and the items are taken, and so is a number too small for the
// floating point's normal range.
TEST_F(RenderHostile, EditorSetRefusesValuesOutsideTheRangeAsRenderDoes)
{
    for (const std::string& bundle : {kAu, kAax})
    {
        SCOPED_TRACE(bundle);
        struct Refused
        {
            const char* set;
            const char* message;
        } refused[] = {
            {"Wet=2.5", "outside its range 0 to 2"},
            {"wet=-0.001", "outside its range 0 to 2"},
            {"Length=1e40", "outside its range 0 to 150"},
            {"Boost=0.5", "value 0.5 for 'Boost' lies between its items 0 ("},
            {"boost=0.999", "value 0.999 for 'boost' lies between its items 0 ("},
        };
        for (const Refused& r : refused)
        {
            SCOPED_TRACE(r.set);
            EXPECT_NE(render(bundle, path("never.wav"), {"--set", r.set}), 0);
            expectOneLine(r.message);
            const std::string renderLine =
                stderrText.substr(std::min(stderrText.size(), std::string("tvx-host: ").size()));
            EXPECT_NE(run({"editor", bundle, "--do", std::string("set ") + r.set}), 0);
            EXPECT_EQ(stderrText, "tvx-host: line 1: " + renderLine);
        }
        EXPECT_FALSE(fs::exists(path("never.wav")));
        EXPECT_EQ(render(bundle, path("tiny.wav"), {"--set", "Wet=1e-320", "--set", "Boost=1"}), 0)
            << stderrText;
        ASSERT_EQ(run({"editor", bundle, "--do",
                       "set Wet=2; get Wet; set Dry=0; get Dry; set Boost=1; get Boost; "
                       "set Length=1e-320; get Length"}),
                  0)
            << stderrText;
        EXPECT_EQ(stdoutText, "value Wet 2\nvalue Dry 0\nvalue Boost 1\nvalue Length 0\n");
    }
}

// png PATH, --png PATH and render OUT.wav in an editor script write through links, stream into
// a FIFO and refuse read-only files, as render does.
TEST_F(RenderHostile, EditorOutputsFollowTheOutputRules)
{
    struct Output
    {
        const char* name;
        std::vector<std::string> args; // PATH stands for the output
        const char* magic;
    };
    const std::vector<Output> outputs = {
        {"png", {"--do", "open; png PATH"}, "\x89PNG"},
        {"--png", {"--png", "PATH"}, "\x89PNG"},
        {"render", {"--do", "render PATH 100"}, "RIFF"},
    };
    auto editor = [&](const Output& o, const std::string& out)
    {
        std::vector<std::string> args{"editor", kAax};
        for (const std::string& a : o.args)
        {
            const size_t at = a.find("PATH");
            args.push_back(at == std::string::npos ? a : a.substr(0, at) + out + a.substr(at + 4));
        }
        return run(args);
    };
    for (const Output& o : outputs)
    {
        SCOPED_TRACE(o.name);
        fs::remove_all(path("target"));
        fs::remove_all(path("link"));
        std::ofstream(path("target")) << "old";
        fs::create_symlink("target", path("link"));
        ASSERT_EQ(editor(o, path("link")), 0) << stderrText;
        EXPECT_TRUE(fs::is_symlink(path("link")));
        EXPECT_EQ(slurp(path("target")).rfind(o.magic, 0), 0u);

        fs::remove_all(path("locked"));
        std::ofstream(path("locked")) << "keep";
        fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::group_read);
        EXPECT_NE(editor(o, path("locked")), 0);
        // Only the first line: with the editor open, the leak checker's suppression summary
        // may follow in a sanitizer build.
        const std::string first = stderrText.substr(0, stderrText.find('\n'));
        EXPECT_EQ(first.rfind("tvx-host: ", 0), 0u) << stderrText;
        EXPECT_NE(first.find("the file is read-only"), std::string::npos) << stderrText;
        EXPECT_EQ(slurp(path("locked")), "keep");
    }
    expectNothingPartial();

    // 100 frames fit the pipe's buffer.
    const std::string streamed =
        throughFifo("fifo.wav", [&] { return editor(outputs[2], path("fifo.wav")); });
    EXPECT_EQ(streamed.rfind("RIFF", 0), 0u);
    EXPECT_EQ(streamed.size(), 56u + 100 * 2 * 4);
}

} // namespace
