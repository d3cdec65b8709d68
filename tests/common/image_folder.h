#pragma once

// A temporary folder of PNG images made on the fly, the bitmaps' resource folder while it lives:
// the toolkit's, the controls' and the editor's tests draw from it.

#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "temp_folder.h"

// Writes a PNG file of w x h pixels, each from paint(x, y), stored premultiplied as cairo keeps
// them.
inline void writePngFile(const std::string& path, int w, int h,
                         const std::function<VSTGUI::CColor(int, int)>& paint)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const VSTGUI::CColor c = paint(x, y);
            auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *px = (uint32_t(c.alpha) << 24) | (uint32_t(c.red * c.alpha / 255) << 16) |
                  (uint32_t(c.green * c.alpha / 255) << 8) | uint32_t(c.blue * c.alpha / 255);
        }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

class ImageFolder : public TempFolder
{
public:
    explicit ImageFolder(const std::string& prefix = "tvx-images-")
        : TempFolder(prefix)
    {
        VSTGUI::StandIn::setResourceDirectory(path);
    }
    ~ImageFolder() { VSTGUI::StandIn::setResourceDirectory(""); }

    // Writes `name`: w x h pixels, each from paint(x, y).
    void writePng(const std::string& name, int w, int h,
                  const std::function<VSTGUI::CColor(int, int)>& paint) const
    {
        writePngFile(file(name), w, h, paint);
    }
    // A w x h image of one colour.
    void writePng(const std::string& name, int w, int h, const VSTGUI::CColor& colour) const
    {
        writePng(name, w, h, [&](int, int) { return colour; });
    }
    // A vertical filmstrip of colours.size() images of w x h, image i filled with colours[i].
    void writeFilmstrip(const std::string& name, int w, int h,
                        const std::vector<VSTGUI::CColor>& colours) const
    {
        writePng(name, w, h * static_cast<int>(colours.size()),
                 [&](int, int y) { return colours[static_cast<size_t>(y / h)]; });
    }
    // A bitmap of a file in this folder; the caller owns the reference.
    VSTGUI::CBitmap* bitmap(const std::string& name) const
    {
        return new VSTGUI::CBitmap(VSTGUI::CResourceDescription(name.c_str()));
    }
};
