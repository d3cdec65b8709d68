#pragma once

// Reading the bitmaps' PNG files.

#include <cairo.h>

#include <string>

namespace VSTGUI
{

// The pixels of the PNG file at `path`, or null when it is not a regular file that decodes as a
// PNG of at most StandIn::kMaxImagePixels.
cairo_surface_t* loadPngImage(const std::string& path);

} // namespace VSTGUI
