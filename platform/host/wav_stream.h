#pragma once
// The render command's audio sources, read block by block so that memory stays bounded
// whatever the length: an audio file, or the built-in test signal.
#include <sndfile.h>

#include <cstdint>
#include <string>

namespace tvxhost
{

// The lowest and highest sample rates the host renders at.
constexpr double kMinSampleRate = 1000, kMaxSampleRate = 768000;

class AudioSource
{
public:
    virtual ~AudioSource() = default;
    virtual int channels() const = 0;
    virtual double rate() const = 0;
    virtual int64_t frames() const = 0;
    // The next frames of each channel into out[0..channels-1]; false with a one-line message
    // when they cannot be had.
    virtual bool read(float* const* out, int frames, std::string& error) = 0;
};

// A mono or stereo file in any format libsndfile reads, at a rate the host renders at.
class FileSource : public AudioSource
{
public:
    ~FileSource() override;
    bool open(const std::string& path, std::string& error);
    int channels() const override { return mInfo.channels; }
    double rate() const override { return mInfo.samplerate; }
    int64_t frames() const override { return mInfo.frames; }
    bool read(float* const* out, int frames, std::string& error) override;

private:
    std::string mPath;
    SF_INFO mInfo{};
    SNDFILE* mFile = nullptr;
    float mBuffer[2 * 1024];
};

// Two sines per channel under a slow swell; deterministic. Two seconds unless frames is given.
class TestSignalSource : public AudioSource
{
public:
    TestSignalSource(double rate, int channels, int64_t frames = 0);
    int channels() const override { return mChannels; }
    double rate() const override { return mRate; }
    int64_t frames() const override { return mFrames; }
    bool read(float* const* out, int frames, std::string& error) override;

private:
    double mRate;
    int mChannels;
    int64_t mFrames, mDone = 0;
};

} // namespace tvxhost
