/*
 * Builds a deterministic test signal and writes channel buffers to a 32-bit float WAV through
 * libsndfile. writeOutput writes into a temporary named after the target and the process id. It
 * renames that file over the target only after every frame is written and the file closes without
 * error, and removes the temporary otherwise.
 */
#include "host_audio.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace tvxhost
{

std::vector<std::vector<float>> testSignal(double rate, int channels, size_t frames)
{
    // With no length given the signal lasts two seconds: at 48000 Hz that is 96000 frames.
    if (frames == 0)
        frames = static_cast<size_t>(2.0 * rate);
    std::vector<std::vector<float>> signal(channels, std::vector<float>(frames));
    const double twoPi = 2.0 * M_PI;
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // A raised cosine with a two-second period: 0 at t=0, 1 at one second and 0 again at two
        // seconds, so the default signal fades in and out.
        const double swell = 0.5 - 0.5 * std::cos(twoPi * 0.5 * t);
        signal[0][i] = static_cast<float>(
            swell * (0.5 * std::sin(twoPi * 220.0 * t) + 0.25 * std::sin(twoPi * 1375.0 * t)));
        // Channels past the second are never written and stay at the zeros the vectors were built
        // with.
        if (channels > 1)
            signal[1][i] = static_cast<float>(swell * (0.5 * std::sin(twoPi * 330.0 * t + 1.0) +
                                                       0.2 * std::sin(twoPi * 990.0 * t)));
    }
    return signal;
}

bool writeOutput(const std::string& path, const std::vector<std::vector<float>>& out, double rate,
                 std::string& error)
{
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    SF_INFO info{};
    info.samplerate = static_cast<int>(std::lround(rate));
    info.channels = static_cast<int>(out.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!file)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // The frame count comes from the first channel, and every channel is read for that many
    // frames.
    const size_t frames = out.empty() ? 0 : out[0].size();
    std::vector<float> interleaved(frames * out.size());
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < out.size(); ++c)
            interleaved[i * out.size() + c] = out[c][i];
    const sf_count_t written =
        sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(frames) || closed != 0 ||
        std::rename(partial.c_str(), path.c_str()) != 0)
    {
        std::remove(partial.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tvxhost
