#include "pngimages.h"

#include "vstgui/standin.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VSTGUI
{

namespace
{

// A PNG starts with its signature and its header chunk (13 bytes, width and height first).
constexpr size_t kHeaderBytes = 33;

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
    return width > 0 && height > 0 && width * height <= StandIn::kMaxImagePixels;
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

cairo_surface_t* loadPngImage(const std::string& path)
{
    // Not blocking on a FIFO put in the file's place.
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
    cairo_surface_t* surface = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        surface = decode(file);
    std::fclose(file);
    return surface;
}

} // namespace VSTGUI
