#pragma once

// Reading the bitmaps' PNG files, each decoded once while its pixels are in use.

#include <cairo.h>

#include <memory>
#include <string>

namespace VSTGUI
{

// The pixels of the PNG file at `path`, or null when it is not a regular file that decodes as a
// PNG of at most StandIn::kMaxImagePixels and 32767 pixels a side. A file is decoded once while
// any of its results lives: the same file (device, inode, size and modification time) answers
// the same pixels, a changed one is decoded anew, and the pixels go with their last result. Any
// thread may call; two threads loading one file at the same moment may both decode it, and
// both get the pixels kept first.
std::shared_ptr<cairo_surface_t> loadPngImage(const std::string& path);

} // namespace VSTGUI
