#pragma once
// What a plug-in validator checks, through the stand-in host's drivers, on both deliverables.
// TVX_CONFORMANCE_LIGHT=1 (set by the sanitizer builds) shortens the signals and the counts of
// the heavy cases; the plain build runs them in full.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin_driver.h"

namespace conformance
{

using Channels = std::vector<std::vector<float>>;

struct Deliverable
{
    const char* name;
    const char* bundle;
};

inline const Deliverable kDeliverables[] = {{"AudioUnit", TVX_AU_BUNDLE}, {"AAX", TVX_AAX_BUNDLE}};

inline std::string deliverableName(const ::testing::TestParamInfo<Deliverable>& info)
{
    return info.param.name;
}

inline bool light()
{
    const char* v = std::getenv("TVX_CONFORMANCE_LIGHT");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The full count, or the light one under the sanitizers.
inline int scaled(int full, int lightCount)
{
    return light() ? lightCount : full;
}

inline std::unique_ptr<tvxhost::PluginDriver> openDriver(const Deliverable& d)
{
    std::string error;
    auto driver = std::string(d.bundle).find(".component") != std::string::npos
                      ? tvxhost::openAudioUnitBundle(d.bundle, error)
                      : tvxhost::openAaxBundle(d.bundle, error);
    EXPECT_NE(driver, nullptr) << error;
    return driver;
}

// Two sines and a little deterministic noise per channel, peaking near 0.9.
inline Channels testSignal(int channels, size_t frames)
{
    Channels signal(static_cast<size_t>(channels), std::vector<float>(frames));
    uint32_t noise = 12345;
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i)
        {
            noise = noise * 1664525u + 1013904223u;
            const double n = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
            signal[static_cast<size_t>(c)][i] =
                static_cast<float>(0.6 * std::sin(0.013 * static_cast<double>(i) * (c + 1)) +
                                   0.2 * std::sin(0.31 * static_cast<double>(i)) + 0.1 * n);
        }
    return signal;
}

// Renders the whole input in blocks of at most block frames; false on the first failed block.
inline bool renderAll(tvxhost::PluginDriver& driver, const Channels& in, int outChannels, int block,
                      Channels& out, std::string& error)
{
    const size_t frames = in[0].size();
    out.resize(static_cast<size_t>(outChannels));
    for (std::vector<float>& channel : out)
        channel.assign(frames, 7.0f); // a mark that shows what was not written
    for (size_t done = 0; done < frames;)
    {
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - done));
        const float* inPtr[2] = {in[0].data() + done,
                                 in.size() > 1 ? in[1].data() + done : nullptr};
        float* outPtr[2] = {out[0].data() + done, outChannels > 1 ? out[1].data() + done : nullptr};
        if (!driver.render(inPtr, outPtr, n, error))
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace conformance
