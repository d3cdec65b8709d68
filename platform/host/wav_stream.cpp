/*
 * Implements the two audio sources. FileSource pulls interleaved float frames through libsndfile
 * into a fixed buffer and splits them into per-channel arrays; it relies on a successful open
 * having set up the handle. TestSignalSource computes sines on demand from a running frame
 * counter. Each read moves its source forward, and a request that runs past the end fails with a
 * message.
 */
#include "wav_stream.h"

#include <algorithm>
#include <cmath>

namespace tvxhost
{

FileSource::~FileSource()
{
    if (mFile)
        sf_close(mFile);
}

bool FileSource::open(const std::string& path, std::string& error)
{
    mPath = path;
    mFile = sf_open(path.c_str(), SFM_READ, &mInfo);
    if (!mFile)
    {
        // There is no handle to ask, so sf_strerror(nullptr) reports the error libsndfile recorded
        // for the failed open.
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Capping at two channels keeps the 2048-float buffer at 1024 frames or more per call. A
    // negative frame count is rejected along with the channel counts.
    if (mInfo.channels < 1 || mInfo.channels > 2 || mInfo.frames < 0)
    {
        error = path + ": only mono and stereo files can be rendered";
        return false;
    }
    if (mInfo.samplerate < kMinSampleRate || mInfo.samplerate > kMaxSampleRate)
    {
        error = path + ": its sample rate " + std::to_string(mInfo.samplerate) +
                " Hz is outside the host's 1000 to 768000";
        return false;
    }
    return true;
}

bool FileSource::read(float* const* out, int frames, std::string& error)
{
    const int channels = mInfo.channels;
    // Frames per libsndfile call: 2048 floats hold 2048 mono or 1024 stereo frames.
    const int perRead = static_cast<int>(sizeof(mBuffer) / sizeof(float)) / channels;
    for (int done = 0; done < frames;)
    {
        const int n = std::min(perRead, frames - done);
        const sf_count_t got = sf_readf_float(mFile, mBuffer, n);
        // sf_error tells a libsndfile error apart from a short read with no error, which is
        // reported as the file ending early.
        if (got != n)
        {
            const int code = sf_error(mFile);
            error = "cannot read " + mPath + ": " +
                    (code != SF_ERR_NO_ERROR ? sf_error_number(code) : "the file ends early");
            return false;
        }
        // This deinterleaves the buffer, where channel c of frame i sits at i*channels+c. For
        // example, stereo frame 3, right channel, is mBuffer[7].
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                out[c][done + i] = mBuffer[i * channels + c];
        done += n;
    }
    return true;
}

TestSignalSource::TestSignalSource(double rate, int channels, int64_t frames)
    : mRate(rate),
      mChannels(channels),
      mFrames(frames > 0 ? frames : static_cast<int64_t>(2.0 * rate))
{
}

bool TestSignalSource::read(float* const* out, int frames, std::string& error)
{
    // mFrames - mDone is the number of frames left, and it is checked first so a read never fills
    // only part of a block.
    if (frames > mFrames - mDone)
    {
        error = "the test signal ends early";
        return false;
    }
    const double twoPi = 2.0 * M_PI;
    for (int k = 0; k < frames; ++k)
    {
        // Time comes from the absolute frame index, so the signal runs on unbroken across reads of
        // any size.
        const double t = static_cast<double>(mDone + k) / mRate;
        // The swell is a raised cosine with a 2 s period: 0 at t=0, 1 at t=1 and 0 again at t=2.
        // The default length is therefore one full swell.
        const double swell = 0.5 - 0.5 * std::cos(twoPi * 0.5 * t);
        out[0][k] = static_cast<float>(
            swell * (0.5 * std::sin(twoPi * 220.0 * t) + 0.25 * std::sin(twoPi * 1375.0 * t)));
        if (mChannels > 1)
            out[1][k] = static_cast<float>(swell * (0.5 * std::sin(twoPi * 330.0 * t + 1.0) +
                                                    0.2 * std::sin(twoPi * 990.0 * t)));
    }
    mDone += frames;
    return true;
}

} // namespace tvxhost
