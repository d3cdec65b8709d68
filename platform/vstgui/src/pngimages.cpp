#include "pngimages.h"

#include "vstgui/standin.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace VSTGUI
{

namespace
{

// What makes a file the same file.
using FileIdentity = std::tuple<dev_t, ino_t, off_t, time_t, long>;

// The pixels in use, by file. An entry does not keep its pixels alive: their last owner's
// release removes it. Windows are built on their host's main thread, but two hosts may build
// theirs on two threads at once.
class PixelCache
{
public:
    std::shared_ptr<cairo_surface_t> find(const FileIdentity& id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = entries.find(id);
        return it == entries.end() ? nullptr : it->second.pixels.lock();
    }

    // Keeps `fresh` as the pixels of `id`, unless another thread kept some meanwhile: answers
    // those kept.
    std::shared_ptr<cairo_surface_t> keep(const FileIdentity& id,
                                          const std::shared_ptr<cairo_surface_t>& fresh)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Entry& entry = entries[id];
        if (auto kept = entry.pixels.lock())
            return kept;
        entry.pixels = fresh;
        entry.surface = fresh.get();
        return fresh;
    }

    // The last owner of `surface` is gone: its entry goes too, unless newer pixels took it.
    void release(const FileIdentity& id, const cairo_surface_t* surface)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = entries.find(id);
        if (it != entries.end() && it->second.surface == surface)
            entries.erase(it);
    }

private:
    struct Entry
    {
        std::weak_ptr<cairo_surface_t> pixels;
        const cairo_surface_t* surface = nullptr;
    };
    std::mutex mutex;
    std::map<FileIdentity, Entry> entries;
};

PixelCache& cache()
{
    static PixelCache instance;
    return instance;
}

// A PNG starts with its signature and its header chunk (13 bytes, width and height first).
constexpr size_t kHeaderBytes = 33;
// The longest side of a cairo image: a longer one is refused, but only after it is decoded.
constexpr uint64_t kMaxImageSide = 32767;

uint64_t bigEndian32(const unsigned char* p)
{
    return (uint64_t(p[0]) << 24) | (uint64_t(p[1]) << 16) | (uint64_t(p[2]) << 8) | p[3];
}

bool acceptableHeader(const unsigned char* header)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || bigEndian32(header + 8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    const uint64_t width = bigEndian32(header + 16);
    const uint64_t height = bigEndian32(header + 20);
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= StandIn::kMaxImagePixels;
}

// Hands cairo the header already read, then the rest of the file.
struct PngReader
{
    FILE* file;
    unsigned char header[kHeaderBytes];
    size_t replayed;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    while (length > 0 && reader->replayed < kHeaderBytes)
    {
        *data++ = reader->header[reader->replayed++];
        --length;
    }
    if (length > 0 && std::fread(data, 1, length, reader->file) != length)
        return CAIRO_STATUS_READ_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

// The image, its size checked from the header before cairo decodes it.
cairo_surface_t* decode(FILE* file)
{
    PngReader reader{file, {}, 0};
    if (std::fread(reader.header, 1, kHeaderBytes, file) != kHeaderBytes ||
        !acceptableHeader(reader.header))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

std::shared_ptr<cairo_surface_t> loadPngImage(const std::string& path)
{
    // Not blocking on a FIFO put in the file's place; the identity and the pixels both come from
    // the one file opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
    {
        ::close(fd);
        return nullptr;
    }
    struct stat st;
    std::shared_ptr<cairo_surface_t> pixels;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    {
        const FileIdentity id(st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec,
                              st.st_mtim.tv_nsec);
        pixels = cache().find(id);
        if (!pixels)
        {
            if (cairo_surface_t* surface = decode(file))
            {
                std::shared_ptr<cairo_surface_t> fresh(surface,
                                                       [id](cairo_surface_t* s)
                                                       {
                                                           cache().release(id, s);
                                                           cairo_surface_destroy(s);
                                                       });
                pixels = cache().keep(id, fresh);
            } // `fresh` goes here when another thread's pixels were kept
        }
    }
    std::fclose(file);
    return pixels;
}

} // namespace VSTGUI
