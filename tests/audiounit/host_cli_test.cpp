// tvx-host end to end: info, renders of small WAV files checked against the effect's own
// frames, and one-line errors that leave no output file behind.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Nembril.h"
#include "host_run.h"
#include "temp_folder.h"

namespace
{

using Channels = std::vector<std::vector<float>>;

// Joins with single spaces and no leading space; an empty list gives an empty string. Used for
// trace labels.
std::string joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const std::string& a : args)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

// Each test gets its own temporary folder; every run overwrites out and err with that call's
// output.
class HostCli : public ::testing::Test
{
protected:
    // Runs tvx-host with the arguments; keeps stdout and stderr.
    int run(const std::vector<std::string>& args)
    {
        const HostRun result = runHost(args);
        out = result.out;
        err = result.err;
        return result.code;
    }
    std::string path(const std::string& name) const { return folder.file(name); }

    // Takes one vector per channel and writes 24-bit PCM WAV unless another format is given.
    void writeWav(const std::string& file, const Channels& signal, int rate,
                  int format = SF_FORMAT_WAV | SF_FORMAT_PCM_24)
    {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = static_cast<int>(signal.size());
        info.format = format;
        SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
        // An ASSERT inside a void helper returns from writeWav only, not from the calling test.
        ASSERT_NE(f, nullptr);
        // Interleaves frame i, channel c at index i * channels + c, e.g. frame 3 of a stereo
        // signal has its right sample at index 7.
        std::vector<float> inter(signal[0].size() * signal.size());
        for (size_t i = 0; i < signal[0].size(); ++i)
            for (size_t c = 0; c < signal.size(); ++c)
                inter[i * signal.size() + c] = signal[c][i];
        sf_writef_float(f, inter.data(), static_cast<sf_count_t>(signal[0].size()));
        sf_close(f);
    }
    // Reads a file back; info gets its format.
    static Channels readWav(const std::string& file, SF_INFO& info)
    {
        // Reset first, so a file that fails to open leaves info zeroed and the caller sees 0
        // frames.
        info = SF_INFO{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        if (!f)
            return {};
        std::vector<float> inter(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(f, inter.data(), info.frames);
        sf_close(f);
        // Splits the interleaved samples back into one vector per channel.
        Channels v(info.channels, std::vector<float>(static_cast<size_t>(info.frames)));
        for (sf_count_t i = 0; i < info.frames; ++i)
            for (int c = 0; c < info.channels; ++c)
                v[c][i] = inter[static_cast<size_t>(i * info.channels + c)];
        return v;
    }

    const TempFolder folder{"tvx-host-test-"};
    std::string out, err;
};

// Every channel shares the 0.3 component but has its own low frequency; the peak is at most 0.9.
Channels signal(int channels, size_t frames)
{
    Channels v(channels, std::vector<float>(frames));
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i)
            v[c][i] =
                static_cast<float>(0.7 * std::sin(0.02 * i * (c + 1)) - 0.2 * std::sin(0.3 * i));
    return v;
}

// The effect's frames at that rate with Wet and Dry set.
Channels reference(const Channels& in, int outChannels, int rate, float wet, float dry)
{
    // The same frame-by-frame reference as the unit test, but with the file's rate.
    CNembril effect;
    effect.initialize();
    effect.m_nSampleRateHz = rate;
    effect.prepareForPlay();
    effect.setParameterValue(2u, wet);
    effect.setParameterValue(3u, dry);
    Channels result(outChannels, std::vector<float>(in[0].size()));
    const uint32_t inChannels = static_cast<uint32_t>(in.size());
    for (size_t i = 0; i < in[0].size(); ++i)
    {
        // Mono input feeds 0 to the second slot, as the unit's reference does.
        float x[2] = {in[0][i], inChannels == 2 ? in[1][i] : 0.0f};
        float y[2] = {0.0f, 0.0f};
        effect.processAudioFrame(x, y, inChannels, static_cast<uint32_t>(outChannels));
        for (int c = 0; c < outChannels; ++c)
            result[c][i] = y[c];
    }
    return result;
}

TEST_F(HostCli, InfoListsConfigurationsParametersAndPresets)
{
    ASSERT_EQ(run({"info", TVX_AU_BUNDLE}), 0) << err;
    // "350" is the default Distance.
    for (const char* text : {"1->1 1->2 2->2", "Length", "Distance", "Vector JS Y",
                             "SWITCH_OFF, SWITCH_ON", "Factory Preset", "MFX DUB", "350"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
    EXPECT_TRUE(err.empty());
    // --help succeeds and prints its usage on stdout.
    ASSERT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.find("usage: tvx-host"), std::string::npos);
}

TEST_F(HostCli, RendersAFileAsTheEffectDoes)
{
    // Each row gives the extra arguments and the Wet and Dry the reference must use. Wet is set by
    // name, Dry by ID 3, and "wet=0.5" in lower case is applied after preset 0, giving 0.5. 1001
    // frames with --block 1000 leave a last block of one frame.
    struct Row
    {
        int inChannels;
        std::vector<std::string> extra;
        int outChannels;
        float wet, dry;
    } rows[] = {
        {2, {}, 2, 1.0f, 0.0f},
        {1, {"--channels", "2", "--block", "7"}, 2, 1.0f, 0.0f},
        {1, {"--set", "Wet=0", "--set", "3=1", "--block", "1000"}, 1, 0.0f, 1.0f},
        {2, {"--preset", "0", "--set", "wet=0.5"}, 2, 0.5f, 0.0f},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(joined(r.extra));
        const Channels input = signal(r.inChannels, 1001);
        // Float input; the output file is expected to keep that format.
        writeWav(path("in.wav"), input, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        std::vector<std::string> args{"render", TVX_AU_BUNDLE};
        args.insert(args.end(), r.extra.begin(), r.extra.end());
        args.insert(args.end(), {"--in", path("in.wav"), path("out.wav")});
        ASSERT_EQ(run(args), 0) << err;
        // Meter L is reported as 0 after the render.
        EXPECT_NE(out.find("meter L: 0"), std::string::npos);
        SF_INFO info;
        const Channels result = readWav(path("out.wav"), info);
        ASSERT_EQ(info.frames, 1001);
        ASSERT_EQ(info.channels, r.outChannels);
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        const Channels expected = reference(input, r.outChannels, 44100, r.wet, r.dry);
        for (int c = 0; c < r.outChannels; ++c)
            for (size_t i = 0; i < 1001; ++i)
                ASSERT_EQ(result[c][i], expected[c][i]) << c << " " << i;
    }
}

TEST_F(HostCli, RendersTheTestSignalWithoutInput)
{
    // Without --in a test signal is rendered: 44100 frames at 22050 Hz, in two channels.
    ASSERT_EQ(run({"render", TVX_AU_BUNDLE, "--rate", "22050", path("t.wav")}), 0) << err;
    SF_INFO info;
    const Channels result = readWav(path("t.wav"), info);
    EXPECT_EQ(info.frames, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 22050);
    // The second channel must be audible but stay below full scale.
    float peak = 0;
    for (float x : result[1])
        peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 1.0f);

    // A preset that sets every level to 0 renders silence.
    ASSERT_EQ(run({"render", TVX_AU_BUNDLE, "--preset", "3", "--channels", "1", path("s.wav")}), 0)
        << err;
    const Channels silent = readWav(path("s.wav"), info);
    // Without --rate the render has 96000 frames.
    EXPECT_EQ(info.frames, 96000);
    for (float x : silent[0])
        ASSERT_EQ(x, 0.0f);
}

TEST_F(HostCli, BadInputGivesOneLineAndNoFile)
{
    writeWav(path("stereo.wav"), signal(2, 100), 48000);
    writeWav(path("three.wav"), signal(3, 100), 48000);
    {
        // The temporary stream closes at the end of the statement, so the junk text is on disk
        // before it is read.
        std::ofstream(path("junk.wav")) << "not a wav file";
    }
    const std::string bundle = TVX_AU_BUNDLE;
    const std::string outFile = path("never.wav");
    // Every case must fail. Preset 12 is one past the last preset, three.wav has no matching
    // channel configuration, --channels 1 on stereo input asks for 2->1, and --rate 44100 differs
    // from the file's 48000.
    const std::vector<std::string> cases[] = {
        {"render", bundle, "--set", "Nope=1", outFile},
        {"render", bundle, "--set", "Wet=abc", outFile},
        {"render", bundle, "--set", "Wet=nan", outFile},
        {"render", bundle, "--preset", "12", outFile},
        {"render", bundle, "--block", "0", outFile},
        {"render", bundle, "--bypass", outFile}, // the binding takes no bypass
        {"render", bundle, "--channels", "3", outFile},
        {"render", bundle, "--in", path("missing.wav"), outFile},
        {"render", bundle, "--in", path("junk.wav"), outFile},
        {"render", bundle, "--in", path("three.wav"), outFile},
        {"render", bundle, "--in", path("stereo.wav"), "--channels", "1", outFile},
        {"render", bundle, "--in", path("stereo.wav"), "--rate", "44100", outFile},
        {"render", path("x.vst3"), outFile},
        {"render", path("nothing.component"), outFile},
        {"render", bundle, path("no/such/folder/out.wav")},
        {"render", bundle},
        {"frobnicate"},
        {},
    };
    for (const std::vector<std::string>& c : cases)
    {
        SCOPED_TRACE(joined(c));
        EXPECT_NE(run(c), 0);
        // Exactly one newline in stderr, i.e. one error line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // rfind starting at position 0 tests that stderr starts with the prefix.
        EXPECT_EQ(err.rfind("tvx-host: ", 0), 0u) << err;
        // No output file may exist after a failed run.
        EXPECT_NE(access(outFile.c_str(), F_OK), 0);
    }
    // Nothing partial left anywhere in the folder.
    for (const std::string& name : folder.names())
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

} // namespace
