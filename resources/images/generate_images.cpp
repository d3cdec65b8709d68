// Draws the bitmaps of Orvanel's window with cairo and writes them as PNG files into the folder
// given as the only argument. Run at build time, so the images need no download and follow the
// layout of Tavrix.uidesc, whose sizes and coordinates are repeated in the constants below.
//
// State patches: every knob frame and every button state carries a flat, opaque 3 x 3 pixel patch
// in its top-left corner, so that one pixel read at (1, 1) of a drawn control tells its state:
//   red   = 0x20 + state  (knob: the frame index 0..60; switch: 0 off, 1 on;
//                          kick button: 0 released, 1 pressed)
//   green = 0x20 + kind   (1 knob, 2 on/off switch, 3 kick button)
//   blue  = 0x30          (marks a patch)
// The colours stay close to the panel's, so the patch is hardly visible.

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Sizes shared with Tavrix.uidesc.
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 680;
// Each knob frame is a square of this side. knob.png stacks kKnobFrames of them vertically, giving
// 72 x 4392 pixels.
constexpr int kKnobSize = 72;
// 61 frames give 60 steps, so adjacent frames differ by 1/60 of the value range.
constexpr int kKnobFrames = 61;
constexpr int kSwitchWidth = 60;
constexpr int kSwitchHeight = 24;
constexpr int kKickWidth = 84;
constexpr int kKickHeight = 28;
constexpr int kMeterWidth = 20;
// The meter images are kMeterLeds x kMeterPitch = 540 pixels tall, one LED per 20-pixel row.
constexpr int kMeterLeds = 27;
constexpr int kMeterPitch = 20;

// The knob's pointer sweeps 270 degrees, from down-left (value 0) to down-right (value 1).
constexpr double kKnobStartAngle = 0.75 * kPi;
constexpr double kKnobSweep = 1.5 * kPi;

// These values go into the green channel of each state patch, so whatever reads the patches
// depends on them.
enum PatchKind
{
    kPatchKnob = 1,
    kPatchSwitch = 2,
    kPatchKick = 3
};

struct Rgb
{
    double r, g, b;
};

// Splits a 0xRRGGBB value into cairo's 0..1 components. 0x8000FF gives r = 128/255 ≈ 0.502, g = 0,
// b = 1.
constexpr Rgb hex(unsigned v)
{
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

const Rgb kAccent = hex(0xF2A33A);
const Rgb kText = hex(0xD9DDE2);
const Rgb kTextDim = hex(0x8C96A0);

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Adds a closed rounded rectangle as a new sub-path, going clockwise from the top-right corner. r
// must not exceed half of w or h, or the corner arcs overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// Cairo keeps its own reference to a pattern once it is the source. Destroying it here leaves the
// source valid until the next one is set.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Sums the per-letter advances, with spacing only between letters: "AB" with spacing 2 measures
// advance(A) + advance(B) + 2. The font must already be selected, as text() and drawKickState do.
double textWidth(cairo_t* cr, const char* s, double spacing)
{
    double width = 0;
    for (const char* p = s; *p; ++p)
    {
        const char one[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        width += e.x_advance + (p[1] ? spacing : 0);
    }
    return width;
}

void selectFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Draws s letter by letter, so that small capitals can be spaced out.
void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb c,
          double alpha = 1.0, bool centred = false, double spacing = 0)
{
    selectFont(cr, size, bold);
    // For centring, the pen starts half the measured width left of x. The spacing is included in
    // the measurement, so a spaced-out string is centred too.
    double pen = centred ? x - textWidth(cr, s, spacing) / 2 : x;
    setSource(cr, c, alpha);
    for (const char* p = s; *p; ++p)
    {
        const char one[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        cairo_move_to(cr, pen, y);
        cairo_show_text(cr, one);
        // Spacing is added after every letter, but it only moves the next pen position, so after
        // the last letter it has no visible effect.
        pen += e.x_advance + spacing;
    }
}

// Engraved text: a dark line above and a light line below the face.
void engraved(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb c,
              bool centred = false, double spacing = 0)
{
    // Drawn highlight, then shadow, then face. The face covers both, so only their one-pixel edges
    // show.
    text(cr, s, x, y + 1, size, bold, hex(0xFFFFFF), 0.06, centred, spacing);
    text(cr, s, x, y - 1, size, bold, hex(0x000000), 0.5, centred, spacing);
    text(cr, s, x, y, size, bold, c, 1.0, centred, spacing);
}

// Writes the patch straight into the pixels, so that no blending or rounding touches it.
void statePatch(cairo_surface_t* s, int x0, int y0, PatchKind kind, int state)
{
    // Flushing first makes cairo finish pending drawing before the bytes are touched. mark_dirty
    // afterwards tells cairo the bytes changed outside its drawing calls.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // One ARGB32 pixel as cairo stores it: a native-endian 32-bit word with alpha in the top byte.
    // Alpha is 0xFF, so premultiplication leaves the colour unchanged. Knob frame 60 gives red
    // 0x5C, green 0x21, blue 0x30.
    const uint32_t argb =
        0xFF000000u | uint32_t(0x20 + state) << 16 | uint32_t(0x20 + kind) << 8 | 0x30u;
    // The patch covers x0..x0+2 and y0..y0+2, so (x0 + 1, y0 + 1) is its centre pixel.
    for (int y = y0; y < y0 + 3; ++y)
        for (int x = x0; x < x0 + 3; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = argb;
    cairo_surface_mark_dirty(s);
}

// A fine deterministic grain, so that large flat areas do not look like plastic.
void grain(cairo_t* cr, int w, int h, double alpha)
{
    // The fixed seed makes every run produce the same grain, so repeated builds draw identical
    // images.
    uint32_t seed = 0x2545F491u;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
        {
            // One linear congruential step per 2 x 2 block. The top 8 bits of the state become a
            // grey level from 0 to 255/255, drawn at a low alpha.
            seed = seed * 1664525u + 1013904223u;
            const double v = (seed >> 24) / 255.0;
            cairo_set_source_rgba(cr, v, v, v, alpha);
            cairo_rectangle(cr, x, y, 2, 2);
            cairo_fill(cr);
        }
}

void screw(cairo_t* cr, double cx, double cy)
{
    // The shadow disc is drawn first, shifted 0.8 pixel down and larger than the head, so it shows
    // as a dark rim below it.
    cairo_arc(cr, cx, cy + 0.8, 5, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 1.5, cy - 1.5, 0.5, cx, cy, 5);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.72, 0.74, 0.77);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.32, 0.35);
    cairo_arc(cr, cx, cy, 4.5, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.8);
    cairo_move_to(cr, cx - 3, cy + 1.5);
    cairo_line_to(cr, cx + 3, cy - 1.5);
    cairo_stroke(cr);
}

// A recessed group box with its title; the coordinates are those of the uidesc's groups.
void groupBox(cairo_t* cr, double x, double y, double w, double h, const char* title)
{
    // The first shape is shifted one pixel down and filled with faint white, so a light edge shows
    // under the box. The 0.5 offsets put the 1-pixel stroke on whole pixels.
    roundedRect(cr, x + 0.5, y + 1.5, w - 1, h - 1, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 6);
    verticalGradient(cr, y, y + h, hex(0x262A30), hex(0x2D3239));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
    // An empty or null title skips both the text and the groove, which the badge box relies on.
    if (title && *title)
    {
        engraved(cr, title, x + 12, y + 18, 10, true, kTextDim, false, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
        // The dark line at y + 22 sits just above the light one at y + 23, which gives a groove
        // under the title.
        cairo_rectangle(cr, x + 12, y + 23, w - 24, 1);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_rectangle(cr, x + 12, y + 22, w - 24, 1);
        cairo_fill(cr);
    }
}

// The little swing drawn on the badge: two arms and two masses.
void swingIcon(cairo_t* cr, double cx, double cy, Rgb c)
{
    // The arm runs from the pivot (cx, cy) to a mass 14 right and 18 down, then to a second mass
    // 12 right and 10 further down. The radii grow from 2.5 at the pivot to 5.
    const double x1 = cx + 14, y1 = cy + 18, x2 = x1 + 12, y2 = y1 + 10;
    setSource(cr, c, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, x1, y1, 4, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, x2, y2, 5, 0, 2 * kPi);
    cairo_fill(cr);
}

void drawBackground(cairo_t* cr)
{
    const int w = kWindowWidth, h = kWindowHeight;
    // cairo_paint fills the whole surface with the gradient before the grain and details go over
    // it.
    verticalGradient(cr, 0, h, hex(0x30353C), hex(0x1C1F23));
    cairo_paint(cr);
    grain(cr, w, h, 0.025);

    // Header strip with the product name.
    verticalGradient(cr, 0, 44, hex(0x23272C), hex(0x181B1E));
    cairo_rectangle(cr, 0, 0, w, 44);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_rectangle(cr, 0, 44, w, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_rectangle(cr, 0, 45, w, 1);
    cairo_fill(cr);
    text(cr, "ORVANEL", 24, 31, 22, true, kText, 1.0, false, 4);
    text(cr, "SWING  DISTORTION", 186, 30, 11, false, kAccent, 0.9, false, 2);
    text(cr, "TAVRIX", w - 24 - 62, 29, 11, true, kTextDim, 1.0, false, 3);

    // Bezel around the swing view (view at 20, 60, 600 x 600).
    roundedRect(cr, 10.5, 50.5, 619, 619, 9);
    verticalGradient(cr, 50, 670, hex(0x121416), hex(0x2A2F35));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_stroke(cr);
    roundedRect(cr, 15.5, 55.5, 609, 609, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // Control groups (see the views of the template "Editor").
    groupBox(cr, 640, 56, 200, 150, "SWING");
    groupBox(cr, 640, 218, 200, 150, "MIX");
    groupBox(cr, 640, 380, 200, 72, "DRIVE");
    groupBox(cr, 640, 464, 200, 84, "SWING SPEED");
    groupBox(cr, 852, 56, 92, 612, "OUTPUT");

    // Badge under the groups.
    groupBox(cr, 640, 560, 200, 108, "");
    swingIcon(cr, 672, 586, kAccent);
    engraved(cr, "ORVANEL", 712, 606, 15, true, kText, false, 3);
    text(cr, "swing-driven distortion", 712, 624, 9, false, kTextDim);
    text(cr, "version 1.0", 712, 640, 9, false, kTextDim, 0.7);

    // Meter scale between the two meters (meters at x 872 and 904, top 90, 27 LEDs of 20 px).
    for (int i = 0; i <= kMeterLeds; i += 3)
    {
        const double y = 90 + i * kMeterPitch;
        cairo_set_source_rgba(cr, kTextDim.r, kTextDim.g, kTextDim.b, i % 9 == 0 ? 0.9 : 0.45);
        cairo_rectangle(cr, 894, y - 0.5, i % 9 == 0 ? 8 : 5, 1);
        cairo_fill(cr);
    }

    screw(cr, 11, 22);
    screw(cr, w - 11.0, 22);
}

void drawKnobFrame(cairo_t* cr, double top, int frame)
{
    // Frame i fills rows top..top+71 of the strip. Frame 30 gives value 0.5 and angle 1.5π, which
    // points straight up.
    const double c = kKnobSize / 2.0, cx = c, cy = top + c;
    const double value = double(frame) / (kKnobFrames - 1);
    const double angle = kKnobStartAngle + kKnobSweep * value;

    // Scale ticks and the value ring.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Eleven ticks split the sweep into tenths. Ticks 0, 5 and 10 start further in and are
    // brighter.
    for (int i = 0; i <= 10; ++i)
    {
        const double a = kKnobStartAngle + kKnobSweep * i / 10.0;
        const double r0 = i % 5 == 0 ? 31.5 : 32.5, r1 = 35;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        setSource(cr, kTextDim, i % 5 == 0 ? 0.9 : 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 3.5);
    cairo_arc(cr, cx, cy, 28.5, kKnobStartAngle, kKnobStartAngle + kKnobSweep);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
    // Frame 0 draws no value arc, leaving only the dark track.
    if (frame > 0)
    {
        // A wide faint stroke under a narrow solid one gives the lit arc a glow. stroke_preserve
        // keeps the path for the second stroke.
        cairo_arc(cr, cx, cy, 28.5, kKnobStartAngle, angle);
        setSource(cr, kAccent, 0.25);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setSource(cr, kAccent);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }

    // Shadow, body and cap.
    for (int i = 4; i >= 1; --i)
    {
        cairo_arc(cr, cx, cy + 2.5, 23 + i, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.09);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 23, 0, 2 * kPi);
    verticalGradient(cr, cy - 23, cy + 23, hex(0x6A717A), hex(0x23272C));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 19.5, 0, 2 * kPi);
    verticalGradient(cr, cy - 20, cy + 20, hex(0x2A2F35), hex(0x4C535C));
    cairo_fill(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_radial(cx - 6, cy - 9, 1, cx - 2, cy - 4, 18);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_arc(cr, cx, cy, 19.5, 0, 2 * kPi);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_arc(cr, cx, cy, 23, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // Pointer.
    const double ca = std::cos(angle), sa = std::sin(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 6 * ca, cy + 6 * sa + 1);
    cairo_line_to(cr, cx + 17 * ca, cy + 17 * sa + 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 6 * ca, cy + 6 * sa);
    cairo_line_to(cr, cx + 17 * ca, cy + 17 * sa);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_set_line_width(cr, 2.8);
    cairo_stroke(cr);
}

void drawSwitchState(cairo_t* cr, double top, bool on)
{
    // The track is inset 4 pixels at the sides and 3 at the top of the state's strip. Its ends are
    // fully round because r is half its height.
    const double x = 4, y = top + 3, w = kSwitchWidth - 8, h = kSwitchHeight - 6, r = h / 2;
    roundedRect(cr, x, y + 1, w, h, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    if (on)
        verticalGradient(cr, y, y + h, hex(0xB8741F), hex(0xF2A33A));
    else
        verticalGradient(cr, y, y + h, hex(0x111315), hex(0x24282D));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The thumb sits at the right end when on and the left end when off. Its radius is 2 pixels
    // smaller than the track's ends.
    const double tr = r - 2, tx = on ? x + w - r : x + r, ty = y + r;
    cairo_arc(cr, tx, ty + 1.5, tr, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    cairo_arc(cr, tx, ty, tr, 0, 2 * kPi);
    verticalGradient(cr, ty - tr, ty + tr, hex(0xE4E7EA), hex(0x8A9099));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
}

void chevrons(cairo_t* cr, double x, double y, bool right, Rgb c, double alpha)
{
    setSource(cr, c, alpha);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // d flips the drawing: with right set, both marks point right, at x and x + 5; otherwise they
    // point left, at x and x - 5. Each mark spans 2.5 either side.
    const double d = right ? 1 : -1;
    for (int i = 0; i < 2; ++i)
    {
        const double x0 = x + d * i * 5;
        cairo_move_to(cr, x0 - d * 2.5, y - 4);
        cairo_line_to(cr, x0 + d * 2.5, y);
        cairo_line_to(cr, x0 - d * 2.5, y + 4);
        cairo_stroke(cr);
    }
}

void drawKickState(cairo_t* cr, double top, bool pressed, const char* label, bool faster)
{
    const double x = 1.5, y = top + 1.5, w = kKickWidth - 3, h = kKickHeight - 4;
    roundedRect(cr, x, y + 1, w, h, 4);
    // Released, a dark shadow lies one pixel below the face. Pressed, the shadow becomes a faint
    // light edge.
    cairo_set_source_rgba(cr, pressed ? 1 : 0, pressed ? 1 : 0, pressed ? 1 : 0,
                          pressed ? 0.06 : 0.45);
    cairo_fill(cr);
    // Pressed shifts the face, label and chevrons one pixel down, so the button looks pushed in.
    roundedRect(cr, x, y + (pressed ? 1 : 0), w, h, 4);
    if (pressed)
        verticalGradient(cr, y, y + h, hex(0x1E2125), hex(0x2C3137));
    else
        verticalGradient(cr, y, y + h, hex(0x535A63), hex(0x353A41));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_stroke(cr);
    if (!pressed)
    {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_rectangle(cr, x + 4, y + 1, w - 8, 1);
        cairo_fill(cr);
    }
    // Label and chevrons centred as one group, the chevrons pointing away from the label.
    const double dy = pressed ? 1 : 0, mid = y + h / 2 + dy;
    const Rgb face = pressed ? kAccent : kText;
    selectFont(cr, 10, true);
    // Label and chevrons are centred as one group of width label + 5 + 10. For "FASTER" the label
    // comes first; for "SLOWER" the order is reversed.
    const double labelWidth = textWidth(cr, label, 1), arrowsWidth = 10, gap = 5;
    const double left = x + (w - labelWidth - gap - arrowsWidth) / 2;
    const double labelX = faster ? left : left + arrowsWidth + gap;
    // The first mark is centred on arrowsX and the second lies 5 further in the pointing
    // direction. The offsets 2.5 and 7.5 make the pair fill exactly its reserved 10 pixels in
    // either order.
    const double arrowsX = faster ? left + labelWidth + gap + 2.5 : left + 7.5;
    text(cr, label, labelX, mid + 4, 10, true, face, 1.0, false, 1);
    chevrons(cr, arrowsX, mid, faster, face, pressed ? 1.0 : 0.7);
}

void drawMeter(cairo_t* cr, bool lit)
{
    const int h = kMeterLeds * kMeterPitch;
    roundedRect(cr, 0, 0, kMeterWidth, h, 3);
    cairo_set_source_rgb(cr, 0.05, 0.055, 0.06);
    cairo_fill(cr);
    for (int i = 0; i < kMeterLeds; ++i)
    {
        // LED 0 at the top: the loudest.
        const Rgb hue = i < 3 ? hex(0xFF4A3D) : (i < 9 ? hex(0xF2C23A) : hex(0x4FD66A));
        // Each LED is inset 3 pixels at the sides and top of its 20-pixel row and is 15 pixels
        // tall, leaving a 5-pixel gap to the next.
        const double y = i * kMeterPitch + 3, x = 3, w = kMeterWidth - 6, lh = kMeterPitch - 5;
        roundedRect(cr, x, y, w, lh, 2);
        if (lit)
        {
            setSource(cr, hue);
            cairo_fill(cr);
            roundedRect(cr, x, y, w, lh / 2, 2);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
        }
        else
        {
            // An unlit LED keeps 18% of its hue over a small grey floor, so its colour still reads
            // on the dark background.
            cairo_set_source_rgb(cr, hue.r * 0.18 + 0.04, hue.g * 0.18 + 0.04, hue.b * 0.18 + 0.04);
            cairo_fill(cr);
        }
    }
}

bool writePng(cairo_surface_t* s, const std::string& dir, const char* name)
{
    const std::string path = dir + "/" + name;
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "generate_images: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Makes one image of w x h, lets paint draw into it, and writes it.
template <typename Paint>
bool image(const std::string& dir, const char* name, int w, int h, Paint paint)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    paint(cr, s);
    // The context is destroyed before the status check and the write, so all drawing has reached
    // the surface.
    cairo_destroy(cr);
    // A surface in an error state is not written, because && skips the write.
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && writePng(s, dir, name);
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 on a wrong argument count and 1 when any image fails.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: generate_images OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // ok && stops at the first failure, so later images are not attempted.
    ok = ok && image(dir, "background.png", kWindowWidth, kWindowHeight,
                     [](cairo_t* cr, cairo_surface_t*) { drawBackground(cr); });
    ok = ok && image(dir, "knob.png", kKnobSize, kKnobSize * kKnobFrames,
                     [](cairo_t* cr, cairo_surface_t* s)
                     {
                         for (int i = 0; i < kKnobFrames; ++i)
                         {
                             drawKnobFrame(cr, i * kKnobSize, i);
                             // The patch is written after the frame is drawn, so it overwrites the
                             // frame's pixels there.
                             statePatch(s, 0, i * kKnobSize, kPatchKnob, i);
                         }
                     });
    ok = ok && image(dir, "onoff.png", kSwitchWidth, 2 * kSwitchHeight,
                     [](cairo_t* cr, cairo_surface_t* s)
                     {
                         for (int on = 0; on < 2; ++on)
                         {
                             drawSwitchState(cr, on * kSwitchHeight, on);
                             statePatch(s, 0, on * kSwitchHeight, kPatchSwitch, on);
                         }
                     });
    // Two images, one per direction, each with its released state above its pressed state. faster
    // is captured by value into the lambda.
    for (int faster = 0; faster < 2; ++faster)
        ok = ok &&
             image(dir, faster ? "kick_faster.png" : "kick_slower.png", kKickWidth, 2 * kKickHeight,
                   [faster](cairo_t* cr, cairo_surface_t* s)
                   {
                       for (int pressed = 0; pressed < 2; ++pressed)
                       {
                           drawKickState(cr, pressed * kKickHeight, pressed,
                                         faster ? "FASTER" : "SLOWER", faster);
                           statePatch(s, 0, pressed * kKickHeight, kPatchKick, pressed);
                       }
                   });
    ok = ok && image(dir, "vu_on.png", kMeterWidth, kMeterLeds * kMeterPitch,
                     [](cairo_t* cr, cairo_surface_t*) { drawMeter(cr, true); });
    ok = ok && image(dir, "vu_off.png", kMeterWidth, kMeterLeds * kMeterPitch,
                     [](cairo_t* cr, cairo_surface_t*) { drawMeter(cr, false); });
    // Frees cairo's static caches before exit, so leak checkers do not report them.
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
