#pragma once
// The host's parent view: an offscreen ARGB canvas that a plug-in's frame attaches to.
// The host sizes it, injects mouse and key events, asks the frame to draw what it marked
// dirty, and snapshots the canvas as PNG. Single-threaded: use it on the thread that runs
// the editor (the run loop's thread).
//
// Handing it to a plug-in: the view travels as a void* parent (platform type 2, "an NSView")
// made by nativeHandle(); the receiving side turns it back with HostView::fromNative, which
// answers null for anything that is not a live host view.

#include <cairo.h>

#include <cstdint>
#include <vector>

#if defined(__GNUC__)
#define HOSTVIEW_API __attribute__((visibility("default")))
#else
#define HOSTVIEW_API
#endif

namespace hostview
{

// Mouse buttons, as bits of MouseEvent::buttons.
enum Button : int
{
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 4
};

// Modifier keys, as bits of MouseEvent::modifiers and KeyEvent::modifiers.
// kModifierCommand stands for control on this platform (command on the Mac);
// kModifierControl is the Mac's control key, which turns a click into a secondary click.
enum Modifier : int
{
    kModifierShift = 1,
    kModifierCommand = 2,
    kModifierAlt = 4,
    kModifierControl = 8
};

struct MouseEvent
{
    enum class Type
    {
        Down,
        Moved,
        Up,
        Wheel
    };
    Type type = Type::Moved;
    double x = 0, y = 0;      // in view pixels, origin top left
    int buttons = 0;          // Button bits held (for Up: the button released)
    int modifiers = 0;        // Modifier bits
    double wheelDelta = 0;    // Wheel only: positive = away from the user
    bool doubleClick = false; // Down only: the second click of a double click
};

struct KeyEvent
{
    bool down = true;
    int character = 0;  // Unicode code point, 0 for keys without one
    int virtualKey = 0; // the frame's own key code, 0 when character says it all
    int modifiers = 0;  // Modifier bits
};

// Implemented by the frame attached to the view. A client detaches itself before it goes
// away (the view calls hostViewDetached on the client it still holds when it ends).
class HOSTVIEW_API HostViewClient
{
public:
    virtual ~HostViewClient();
    // Draw the area (x, y, w, h) of the view into cr; cr is clipped to it, origin top left.
    virtual void hostViewDraw(cairo_t* cr, double x, double y, double w, double h) = 0;
    // True when the event was handled.
    virtual bool hostViewMouse(const MouseEvent& event) = 0;
    virtual bool hostViewKey(const KeyEvent& event) = 0;
    // The view let go of the client (detach, another attach, or the view's destruction).
    virtual void hostViewDetached() {}
};

class HOSTVIEW_API HostView
{
public:
    // Sizes below 1 are taken as 1; sizes above kMaxSize as kMaxSize.
    static constexpr int kMaxSize = 8192;
    HostView(int width, int height);
    ~HostView(); // detaches the client
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;

    int width() const;
    int height() const;
    // New canvas (cleared to transparent), all of it dirty. Clamped as in the constructor.
    void setSize(int width, int height);
    // The canvas, owned by the view (ARGB32, premultiplied). Valid until the next setSize.
    cairo_surface_t* surface() const;

    // Attaching another client first detaches the current one. Null detaches.
    void attach(HostViewClient* client);
    // Detaches when client is the attached one; otherwise nothing.
    void detach(HostViewClient* client);
    HostViewClient* client() const;

    // Frame side: the area needs drawing. Clipped to the view; empty areas are ignored.
    void requestRedraw(double x, double y, double w, double h);
    bool hasDirtyArea() const;
    // Host side: the client draws the dirty area now (cleared to transparent first).
    void update();
    // Times the client has been asked to draw.
    int drawCount() const;

    // Host side: deliver to the attached client; false without a client or when it declines.
    bool injectMouse(const MouseEvent& event);
    bool injectKey(const KeyEvent& event);

    // Updates first, then writes the canvas. False when the file cannot be written.
    bool writePng(const char* path);
    // Updates first, then encodes the canvas as PNG into png. False when it cannot be encoded.
    bool encodePng(std::vector<unsigned char>& png);
    // Pixel as 0xAARRGGBB (premultiplied, as stored); 0 outside the view. Does not update.
    uint32_t pixel(int x, int y) const;

    // Popup menus opened by the client: the host answers the next one with an item index
    // (negative: cancelled); without an answer a popup is cancelled. The client takes the
    // answer once.
    void answerNextMenu(int index);
    bool takeMenuAnswer(int& index);

    // The void* a plug-in receives as its parent view, and back.
    void* nativeHandle();
    static HostView* fromNative(void* parent);

private:
    struct Impl;
    Impl* impl_;
};

} // namespace hostview
