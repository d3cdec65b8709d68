// Renders a small window with one of each kind of view and writes it as a PNG that a person
// can open: a titled panel with a knob, a slider, a segment button, an XY pad and a meter.

#include "toolkit_fixture.h"

#include <cmath>
#include <filesystem>

namespace toolkit_test
{
namespace
{

// Returns the colour of one pixel in frame `frame` of a knob filmstrip cell that is 32 by 32.
// Pixels past radius 14 are transparent, a dark rim runs from 12.5 to 14, the body sits inside
// that, and a yellow pointer is drawn over the body. The centre 15.5 lies midway between pixels 15
// and 16, so the disc is symmetric across the 0..31 cell.
CColor knobPixel(int x, int y, int frame, int frames)
{
    const double cx = 15.5, cy = 15.5;
    double dx = x - cx, dy = y - cy;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r > 14)
        return CColor(0, 0, 0, 0);
    // The pointer sweeps 3π/2 radians, starting at 3π/4 in frame 0 and ending at 9π/4 in the last
    // frame. For example, with 31 frames, frame 15 gives 3π/4 + 3π/2·15/30 = 3π/2. Because the
    // sweep divides by frames - 1, `frames` must be at least 2.
    double angle = 3 * M_PI / 4 + (3 * M_PI / 2) * frame / (frames - 1);
    // Rotates the offset into the pointer's axes: `along` is the distance in the pointer's
    // direction and `across` is the sideways distance from its centre line.
    double along = dx * std::cos(angle) + dy * std::sin(angle);
    double across = -dx * std::sin(angle) + dy * std::cos(angle);
    // The pointer is a bar from radius 2 to radius 13 and 3.2 pixels wide, so it never reaches the
    // rim or the centre.
    if (along > 2 && along < 13 && std::fabs(across) < 1.6)
        return CColor(255, 200, 40);
    return r > 12.5 ? CColor(30, 30, 36) : CColor(90, 90, 104);
}

TEST(PictureTest, WritesAViewTreeAsPng)
{
    ImageFolder resources;
    // The 31 frames are stacked top to bottom, making a strip 32 wide and 992 tall. The lambda
    // splits y into a row inside the cell (y % 32) and a frame index (y / 32); for example, y = 70
    // is row 6 of frame 2.
    const int frames = 31;
    resources.writePng("knob.png", 32, 32 * frames,
                       [&](int x, int y) { return knobPixel(x, y % 32, y / 32, frames); });
    // The slider handle is light with one dark line along its top and bottom rows.
    resources.writePng("handle.png", 16, 8,
                       [](int, int y)
                       { return y == 0 || y == 7 ? CColor(20, 20, 20) : CColor(220, 220, 230); });
    // The lit meter image has red rows 0..13, yellow rows 14..31 and green rows 32..69. The unlit
    // image below is one flat dark colour, so the landmark checks can tell a lit row from an unlit
    // one.
    resources.writePng("meter-on.png", 10, 70,
                       [](int, int y) {
                           return y < 14 ? CColor(230, 40, 40)
                                         : (y < 32 ? CColor(240, 210, 40) : CColor(40, 200, 70));
                       });
    resources.writePng("meter-off.png", 10, 70, [](int, int) { return CColor(40, 44, 40); });

    hostview::HostView hostView(260, 170);
    auto* frame = new CFrame(CRect(0, 0, 260, 170), nullptr);
    frame->setBackgroundColor(CColor(28, 30, 36));
    // ASSERT ends the test here if the frame cannot open on the host view's native handle.
    ASSERT_TRUE(frame->open(hostView.nativeHandle(), kNSView));

    auto* panel = new CViewContainer(CRect(10, 10, 250, 160));
    panel->setBackgroundColor(CColor(52, 56, 66));
    frame->addView(panel);

    auto* title = new CTextLabel(CRect(0, 0, 240, 24), "Toolkit");
    title->setFont(kNormalFontBig);
    title->setBackColor(CColor(70, 90, 140));
    title->setFrameColor(CColor(70, 90, 140));
    panel->addView(title);

    auto* knobStrip = new CBitmap(CResourceDescription("knob.png"));
    auto* knob = new CAnimKnob(CRect(14, 40, 46, 72), nullptr, 1, frames, 32, knobStrip);
    // Each bitmap's local reference is released once the view that uses it has been built.
    knobStrip->forget();
    knob->setValue(0.7f);
    panel->addView(knob);
    auto* knobLabel = new CTextLabel(CRect(4, 74, 56, 90), "Drive");
    knobLabel->setTransparency(true);
    knobLabel->setFont(kNormalFontSmall);
    panel->addView(knobLabel);

    auto* handle = new CBitmap(CResourceDescription("handle.png"));
    auto* slider =
        new CVerticalSlider(CRect(70, 36, 86, 136), nullptr, 2, 36, 128, handle, nullptr);
    handle->forget();
    slider->setViewSize(CRect(70, 36, 86, 136));
    slider->setDrawStyle(CSlider::kDrawBack | CSlider::kDrawFrame | CSlider::kDrawValue);
    slider->setBackColor(CColor(30, 30, 36));
    slider->setFrameColor(CColor(120, 120, 130));
    slider->setValueColor(CColor(70, 130, 200));
    slider->setValue(0.4f);
    panel->addView(slider);

    auto* segments = new CSegmentButton(CRect(100, 36, 220, 58));
    for (const char* name : {"A", "B", "C"})
        segments->addSegment({name});
    // Three segments map to the values 0, 1 and 2, so the maximum is 2 and segment 1 is the middle
    // one, "B".
    segments->setMax(2.f);
    segments->setSelectedSegment(1);
    auto* gradient = CGradient::create(0.0, 1.0, CColor(220, 220, 226), CColor(160, 160, 170));
    auto* highlighted = CGradient::create(0.0, 1.0, CColor(90, 130, 210), CColor(50, 80, 160));
    segments->setGradient(gradient);
    segments->setGradientHighlighted(highlighted);
    gradient->forget();
    highlighted->forget();
    panel->addView(segments);

    auto* pad = new CXYPad(CRect(100, 66, 170, 136));
    pad->setBackColor(CColor(30, 30, 36));
    pad->setFrameColor(CColor(120, 120, 130));
    pad->setFontColor(CColor(240, 200, 60));
    pad->setRoundRectRadius(10);
    // calculateValue packs the pad's x and y into the single float that the control stores.
    pad->setValue(CXYPad::calculateValue(0.7f, 0.3f));
    panel->addView(pad);

    auto* on = new CBitmap(CResourceDescription("meter-on.png"));
    auto* off = new CBitmap(CResourceDescription("meter-off.png"));
    auto* meter = new CVuMeter(CRect(190, 66, 200, 136), on, off, 20, kVertical);
    on->forget();
    off->forget();
    meter->setValue(0.65f);
    meter->setOldValue(0.65f); // shown at once, not falling from the top
    panel->addView(meter);

    // TVX_TEST_OUTPUT_DIR comes from the build, so the PNG lands where a person can open it after
    // the run.
    const std::string path = std::string(TVX_TEST_OUTPUT_DIR) + "/vstgui_view_tree.png";
    ASSERT_TRUE(hostView.writePng(path.c_str()));
    // More than 1000 bytes shows that a real image was written rather than an empty or header-only
    // file.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // A few landmarks: title bar, knob body, slider value bar, pad puck, lit meter.
    EXPECT_EQ(rgbOf(hostView.pixel(12, 12)), (Rgb{70, 90, 140}));
    // Each check adds the panel's offset of 10 to the child's own position. This point is (16, 24)
    // inside the knob cell, 8.5 pixels from its centre, so it is inside the 12.5 radius and the
    // body colour is expected.
    EXPECT_EQ(rgbOf(hostView.pixel(10 + 14 + 16, 10 + 40 + 24)), (Rgb{90, 90, 104}));
    // x = 78 lies inside the slider's 70..86 columns. Row 130 is near the bottom of the track,
    // where the 0.4 value bar is expected to be drawn.
    EXPECT_EQ(rgbOf(hostView.pixel(10 + 78, 10 + 130)), (Rgb{70, 130, 200}));
    // The meter spans rows 66..136, the same 70 rows as its images. Row 64 of the meter falls in
    // the green band of the lit image.
    EXPECT_EQ(rgbOf(hostView.pixel(10 + 195, 10 + 130)), (Rgb{40, 200, 70}));
    // A value of 0.65 lights about the lower 45 of the 70 rows. Row 20 from the top therefore
    // shows the unlit image, while row 30 falls in the yellow band of the lit one.
    EXPECT_EQ(rgbOf(hostView.pixel(10 + 195, 10 + 66 + 20)), (Rgb{40, 44, 40}));
    EXPECT_EQ(rgbOf(hostView.pixel(10 + 195, 10 + 66 + 30)), (Rgb{240, 210, 40}));
    // Releasing the frame releases the view tree built on it.
    frame->forget();
}

} // namespace
} // namespace toolkit_test
