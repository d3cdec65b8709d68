/*
 * Backs HostView with a cairo image surface and a cairo region of dirty pixels. requestRedraw
 * grows the region; update clears that region on the surface and hands it to the attached client
 * to draw; the PNG writers call update first. A process-wide set of live views, guarded by a
 * mutex, lets fromNative accept a void* only while that address is registered. Menu answers live
 * in one slot that the host fills and the client empties.
 */
#include <hostview/HostView.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace hostview
{

namespace
{

// Live views, so a void* parent can be checked before it is used.
std::mutex& registryMutex()
{
    // Allocated and never freed, so the mutex and set stay valid for views destroyed during static
    // teardown.
    static std::mutex* m = new std::mutex;
    return *m;
}
std::set<const void*>& registry()
{
    static auto* views = new std::set<const void*>;
    return *views;
}

int clampSize(int n)
{
    // Clamps to 1..kMaxSize: 0 gives 1 and 10000 gives 8192.
    return std::min(std::max(n, 1), HostView::kMaxSize);
}

} // namespace

HostViewClient::~HostViewClient() = default;

struct HostView::Impl
{
    int width = 1, height = 1;
    cairo_surface_t* surface = nullptr;
    cairo_region_t* dirty = nullptr;
    HostViewClient* client = nullptr;
    int drawCount = 0;
    bool hasMenuAnswer = false;
    int menuAnswer = -1;

    // Replaces the surface and the dirty region together. The old pixels are dropped and the new
    // region covers the whole view, so width and height always match the surface.
    void remake(int w, int h)
    {
        width = clampSize(w);
        height = clampSize(h);
        if (surface)
            cairo_surface_destroy(surface);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (dirty)
            cairo_region_destroy(dirty);
        cairo_rectangle_int_t all = {0, 0, width, height};
        dirty = cairo_region_create_rectangle(&all);
    }
    // Unions rather than replaces, so areas already pending stay included.
    void markAll()
    {
        cairo_rectangle_int_t all = {0, 0, width, height};
        cairo_region_union_rectangle(dirty, &all);
    }
};

HostView::HostView(int width, int height)
    : impl_(new Impl)
{
    impl_->remake(width, height);
    // Registered only after the canvas exists, so fromNative never answers with a view that has no
    // surface.
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(this);
}

HostView::~HostView()
{
    {
        // Unregistered first, so fromNative stops answering this address before teardown begins.
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().erase(this);
    }
    // Lets the current client know through hostViewDetached.
    attach(nullptr);
    cairo_region_destroy(impl_->dirty);
    cairo_surface_destroy(impl_->surface);
    delete impl_;
}

int HostView::width() const
{
    return impl_->width;
}
int HostView::height() const
{
    return impl_->height;
}

void HostView::setSize(int width, int height)
{
    impl_->remake(width, height);
}

cairo_surface_t* HostView::surface() const
{
    return impl_->surface;
}

void HostView::attach(HostViewClient* client)
{
    HostViewClient* old = impl_->client;
    // Attaching the client already held does nothing: no redraw and no detach callback.
    if (old == client)
        return;
    impl_->client = client;
    // A newly attached client has drawn nothing yet, so the whole canvas is marked dirty.
    impl_->markAll();
    // The old client is told last, after the view already holds the new one.
    if (old)
        old->hostViewDetached();
}

void HostView::detach(HostViewClient* client)
{
    // A null client, or one that is not attached, leaves the view unchanged.
    if (client && client == impl_->client)
        attach(nullptr);
}

HostViewClient* HostView::client() const
{
    return impl_->client;
}

void HostView::requestRedraw(double x, double y, double w, double h)
{
    // NaN or infinite values and non-positive sizes are dropped before any rounding or int
    // conversion.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) ||
        w <= 0 || h <= 0)
        return;
    // Whole pixels covering the area, clipped to the view.
    double left = std::max(0.0, std::floor(x)), top = std::max(0.0, std::floor(y));
    double right = std::min<double>(impl_->width, std::ceil(x + w));
    double bottom = std::min<double>(impl_->height, std::ceil(y + h));
    if (right <= left || bottom <= top)
        return;
    // Example: x=2.5 and w=3 on a view 4 wide give left 2 and right min(4, ceil(5.5)) = 4, so the
    // rectangle is 2 pixels wide.
    cairo_rectangle_int_t r = {int(left), int(top), int(right - left), int(bottom - top)};
    cairo_region_union_rectangle(impl_->dirty, &r);
}

bool HostView::hasDirtyArea() const
{
    return !cairo_region_is_empty(impl_->dirty);
}

void HostView::update()
{
    if (cairo_region_is_empty(impl_->dirty))
        return;
    // Take the area first: the client may ask for more while it draws (next update).
    cairo_region_t* area = impl_->dirty;
    impl_->dirty = cairo_region_create();
    cairo_rectangle_int_t extents;
    // The client is passed the bounding box, while the clip built below limits its drawing to the
    // region's actual rectangles.
    cairo_region_get_extents(area, &extents);
    cairo_t* cr = cairo_create(impl_->surface);
    for (int i = 0, n = cairo_region_num_rectangles(area); i < n; ++i)
    {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(area, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_save(cr);
    // CLEAR wipes the dirty pixels to transparent; save and restore put the operator back before
    // the client draws.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_region_destroy(area);
    // Without a client the area is still cleared, but drawCount stays the same.
    if (HostViewClient* c = impl_->client)
    {
        ++impl_->drawCount;
        c->hostViewDraw(cr, extents.x, extents.y, extents.width, extents.height);
    }
    cairo_destroy(cr);
    // Flushing makes cairo's drawing visible to direct reads of the pixel data.
    cairo_surface_flush(impl_->surface);
}

int HostView::drawCount() const
{
    return impl_->drawCount;
}

bool HostView::injectMouse(const MouseEvent& event)
{
    // Events with non-finite coordinates or wheel delta never reach the client.
    if (!impl_->client || !std::isfinite(event.x) || !std::isfinite(event.y) ||
        !std::isfinite(event.wheelDelta))
        return false;
    return impl_->client->hostViewMouse(event);
}

bool HostView::injectKey(const KeyEvent& event)
{
    return impl_->client && impl_->client->hostViewKey(event);
}

bool HostView::writePng(const char* path)
{
    // A null or empty path fails before any update.
    if (!path || !*path)
        return false;
    update();
    return cairo_surface_write_to_png(impl_->surface, path) == CAIRO_STATUS_SUCCESS;
}

bool HostView::encodePng(std::vector<unsigned char>& png)
{
    update();
    png.clear();
    auto append = [](void* closure, const unsigned char* data, unsigned int length)
    {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(impl_->surface, append, &png) == CAIRO_STATUS_SUCCESS;
}

uint32_t HostView::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height)
        return 0;
    // Reads whatever the last update drew, since this const method never calls update.
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    if (!data)
        return 0;
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    // ARGB32 stores each pixel as one native-endian 32-bit word, with row y starting y*stride
    // bytes in, so the word reads as 0xAARRGGBB.
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

void HostView::answerNextMenu(int index)
{
    // A second answer given before the client takes the first overwrites it.
    impl_->hasMenuAnswer = true;
    impl_->menuAnswer = index;
}

bool HostView::takeMenuAnswer(int& index)
{
    if (!impl_->hasMenuAnswer)
        return false;
    // Cleared on take, so each answer reaches the client once.
    impl_->hasMenuAnswer = false;
    index = impl_->menuAnswer;
    return true;
}

void* HostView::nativeHandle()
{
    return this;
}

HostView* HostView::fromNative(void* parent)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // Any address not currently in the set gives null.
    return registry().count(parent) ? static_cast<HostView*>(parent) : nullptr;
}

} // namespace hostview
