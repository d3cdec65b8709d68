/*
 * Writes the host's output files through a file descriptor: either a float WAV whose header is
 * sized up front and followed by interleaved blocks, or raw bytes. open decides where the bytes
 * go: a temporary beside a regular or new target, or straight into a device, FIFO or dangling
 * link. write and writeBytes append, and finish checks the announced length, closes and renames
 * the temporary over the target. The destructor removes any temporary that finish never moved.
 */
#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tvxhost
{
namespace
{

// Little-endian, as RIFF fields are: 0x1234 is written as 0x34, then 0x12.
void put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put64(std::vector<unsigned char>& out, uint64_t v)
{
    put32(out, static_cast<uint32_t>(v));
    put32(out, static_cast<uint32_t>(v >> 32));
}
void tag(std::vector<unsigned char>& out, const char* fourCC)
{
    out.insert(out.end(), fourCC, fourCC + 4);
}

// The header of a float WAV of that size: RIFF, or RF64 (with its ds64 sizes) when the sizes do
// not fit in 32 bits.
std::vector<unsigned char> wavHeader(int channels, int rate, int64_t frames)
{
    // Example: 2 channels and 96000 frames give 768000 data bytes and a RIFF size of 4 + 24 + 12 +
    // 8 + 768000 = 768048.
    const uint64_t dataSize = static_cast<uint64_t>(frames) * channels * 4;
    const uint64_t riffSize = 4 + (8 + 16) + (8 + 4) + (8 + dataSize);
    // The 36 bytes are the ds64 chunk (8-byte head plus 28). When the file with it would pass 32
    // bits, RF64 is used: the 32-bit fields hold 0xFFFFFFFF and the true sizes go into ds64.
    const bool large = riffSize + 8 + 36 > 0xFFFFFFFFull;
    std::vector<unsigned char> h;
    tag(h, large ? "RF64" : "RIFF");
    put32(h, large ? 0xFFFFFFFFu : static_cast<uint32_t>(riffSize));
    tag(h, "WAVE");
    if (large)
    {
        tag(h, "ds64");
        put32(h, 28);
        put64(h, riffSize + 36);
        put64(h, dataSize);
        put64(h, static_cast<uint64_t>(frames));
        // The ds64 table that may follow holds no entries.
        put32(h, 0);
    }
    tag(h, "fmt ");
    put32(h, 16);
    put16(h, 3); // IEEE float
    put16(h, static_cast<uint32_t>(channels));
    put32(h, static_cast<uint32_t>(rate));
    put32(h, static_cast<uint32_t>(rate * channels * 4));
    put16(h, static_cast<uint32_t>(channels * 4));
    put16(h, 32);
    tag(h, "fact");
    put32(h, 4);
    put32(h, large ? 0xFFFFFFFFu : static_cast<uint32_t>(frames));
    tag(h, "data");
    put32(h, large ? 0xFFFFFFFFu : static_cast<uint32_t>(dataSize));
    return h;
}

std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    // An empty string means the path could not be resolved, which open treats as a dangling link.
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // namespace

OutputFile::~OutputFile()
{
    if (mFd >= 0)
        close(mFd);
    // mTemporary is non-empty only while a temporary this object created has not been moved into
    // place.
    if (!mTemporary.empty())
        unlink(mTemporary.c_str());
}

std::string OutputFile::failure(int code) const
{
    return "cannot write " + mPath + ": " + std::strerror(code);
}

bool OutputFile::open(const std::string& path, int channels, int sampleRate, int64_t frames,
                      std::string& error)
{
    if (!open(path, error))
        return false;
    mChannels = channels;
    mFrames = frames;
    const std::vector<unsigned char> header = wavHeader(channels, sampleRate, frames);
    return writeBytes(header.data(), header.size(), error);
}

bool OutputFile::open(const std::string& path, std::string& error)
{
    mPath = path;
    // A link is followed to what it names; a dangling one is written through (creating it).
    std::string target = path;
    struct stat st;
    bool exists = lstat(path.c_str(), &st) == 0;
    bool dangling = false;
    if (exists && S_ISLNK(st.st_mode))
    {
        const std::string resolved = realPath(path);
        // A link whose target cannot be resolved or stat'ed is dangling. Otherwise the resolved
        // target is what gets checked and replaced, and the link itself stays.
        exists = !resolved.empty() && stat(resolved.c_str(), &st) == 0;
        dangling = !exists;
        if (exists)
            target = resolved;
    }
    if (exists && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode) &&
        !S_ISFIFO(st.st_mode))
    {
        error = "cannot write " + path + ": not a file, device or FIFO";
        return false;
    }
    // A regular file with no write bit, or one this process may not write, is refused before any
    // temporary is made.
    if (exists && S_ISREG(st.st_mode) &&
        ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target.c_str(), W_OK) != 0))
    {
        error = "cannot write " + path + ": the file is read-only";
        return false;
    }
    if (dangling || (exists && !S_ISREG(st.st_mode)))
    {
        // A device or FIFO takes the stream as it comes; it is never replaced. A dangling link
        // creates its target.
        mFd =
            ::open(target.c_str(), O_WRONLY | O_CLOEXEC | (dangling ? O_CREAT | O_TRUNC : 0), 0666);
        if (mFd < 0)
        {
            error = failure(errno);
            return false;
        }
    }
    else
    {
        mTarget = target;
        mTemporary = target + ".partial-" + std::to_string(getpid());
        // O_EXCL makes the open fail when a file of the temporary's name already exists, instead
        // of writing over it.
        mFd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFd < 0)
        {
            const int code = errno;
            // Cleared so the destructor does not unlink a file this object did not create.
            mTemporary.clear();
            error = failure(code);
            return false;
        }
        // The replacement keeps the permissions of the file it replaces.
        if (exists)
            fchmod(mFd, st.st_mode & 07777);
    }
    return true;
}

bool OutputFile::writeBytes(const void* data, size_t size, std::string& error)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::write(mFd, p, size);
        // An interrupted write is retried and a short write continues from where it stopped. A
        // zero return is reported as EIO so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = failure(n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::write(const float* const* channels, int frames, std::string& error)
{
    // frames may not exceed the announced length minus what was written: with 1000 announced and
    // 900 written, at most 100 more pass.
    if (frames < 0 || frames > mFrames - mWritten)
    {
        error = "cannot write " + mPath + ": more frames than announced";
        return false;
    }
    mInterleaved.resize(static_cast<size_t>(frames) * mChannels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < mChannels; ++c)
            mInterleaved[static_cast<size_t>(i) * mChannels + c] = channels[c][i];
    mWritten += frames;
    return writeBytes(mInterleaved.data(), mInterleaved.size() * sizeof(float), error);
}

bool OutputFile::finish(std::string& error)
{
    // The two-argument open announces no frames, so for such files both counts stay 0 and this
    // check passes.
    if (mWritten != mFrames)
    {
        error = "cannot write " + mPath + ": fewer frames than announced";
        return false;
    }
    const int fd = mFd;
    // mFd is cleared before close so the destructor never closes it again, even when close fails;
    // the temporary is kept for the destructor to remove.
    mFd = -1;
    if (close(fd) != 0)
    {
        error = failure(errno);
        return false;
    }
    if (!mTemporary.empty())
    {
        if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        {
            error = failure(errno);
            return false;
        }
        // Cleared so the destructor does not unlink the path after a successful move.
        mTemporary.clear();
    }
    return true;
}

} // namespace tvxhost
