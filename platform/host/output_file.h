#pragma once
// The host's output files: 32-bit float WAV (RF64 past 4 GB) written block by block, or any
// other bytes (the editor's pictures), all by the same rules:
//  - a new or regular file is written beside its target and moved over it only when complete,
//    so a failure leaves the old file as it was and nothing partial behind;
//  - a symbolic link is followed: its target is written, the link stays;
//  - a device or FIFO is written straight into, and every failed write is reported;
//  - a read-only file is refused.
#include <cstdint>
#include <string>
#include <vector>

namespace tvxhost
{

class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // an unfinished regular file is discarded

    // A WAV file; frames: the whole length, known before the first block (it goes into the
    // header).
    bool open(const std::string& path, int channels, int sampleRate, int64_t frames,
              std::string& error);
    bool write(const float* const* channels, int frames, std::string& error);
    // A file of any other content, written with writeBytes.
    bool open(const std::string& path, std::string& error);
    bool writeBytes(const void* data, size_t size, std::string& error);
    // Checks the length, closes and (for a regular file) moves the file into place.
    bool finish(std::string& error);

private:
    std::string failure(int code) const;

    std::string mPath;      // as given, for messages
    std::string mTarget;    // the file that is replaced when done; empty when writing in place
    std::string mTemporary; // the file written, beside mTarget
    int mFd = -1;
    int mChannels = 0;
    int64_t mFrames = 0, mWritten = 0;
    std::vector<float> mInterleaved;
};

} // namespace tvxhost
