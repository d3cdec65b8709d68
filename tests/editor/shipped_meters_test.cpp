// Orvanel's two meters in its own window, bound as the Audio Unit binding binds them and fed by
// the timer from their host parameters: each LED read back against the lit and the unlit image.

#include "values_fixture.h"

#include "Nembril.h"

#include <cairo.h>

namespace editor_test
{
namespace
{

constexpr int kLeds = 27;
constexpr int kLedPitch = 20;
constexpr int kMeterTop = 90;
constexpr int kMeterLeft[2] = {872, 904}; // L, R
// Inside each LED, below its highlight.
constexpr int kProbeX = 10;
constexpr int kProbeY = 12;
// The detector's release (500 ms, on a 60 dB scale) takes the meter from full scale to dark in
// about 3.6 s; 4 s of ticks always reach rest.
constexpr int kTicksToRest = 80;

// The pixels of one image at the LED probes, as the window shows them (opaque ARGB).
std::vector<uint32_t> ledPixels(const std::string& file)
{
    std::vector<uint32_t> pixels;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_height(s) >= kLeds * kLedPitch)
    {
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int i = 0; i < kLeds; ++i)
        {
            const auto* row =
                reinterpret_cast<const uint32_t*>(data + (i * kLedPitch + kProbeY) * stride);
            pixels.push_back(row[kProbeX]);
        }
    }
    cairo_surface_destroy(s);
    return pixels;
}

class ShippedMeters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lit = ledPixels(std::string(TVX_IMAGE_DIR) + "/vu_on.png");
        unlit = ledPixels(std::string(TVX_IMAGE_DIR) + "/vu_off.png");
        ASSERT_EQ(lit.size(), size_t(kLeds));
        ASSERT_EQ(unlit.size(), size_t(kLeds));
        for (int i = 0; i < kLeds; ++i)
            ASSERT_NE(lit[i], unlit[i]) << "LED " << i;
        ASSERT_TRUE(window.opened);
    }

    void tick(int n) { tickView(window.view, n); }

    // The number of lit LEDs of a meter (0 L, 1 R), which must be a run from the bottom;
    // -1 when an LED shows neither image or the lit ones are not such a run.
    int litLeds(int meter) const
    {
        int count = 0;
        for (int i = 0; i < kLeds; ++i)
        {
            const uint32_t p =
                window.view.pixel(kMeterLeft[meter] + kProbeX, kMeterTop + i * kLedPitch + kProbeY);
            if (p == lit[i])
                ++count;
            else if (p != unlit[i] || count > 0)
                return -1;
        }
        return count;
    }

    // The host parameter that feeds a meter.
    AudioUnitParameterID parameterOf(int meter) const
    {
        return static_cast<AudioUnitParameterID>(window.meterMap[meter]);
    }

    std::vector<uint32_t> lit, unlit;
    ShippedWindowOnStore window;
};

// The meters start from the top of their scale and fall, never rising while their parameters
// stay 0, until no LED is lit. The fall limit starts at full scale and steps down by 0.1 per tick,
// the 10 ms attack takes the envelope up to it at once and the 500 ms release trails it down the
// 60 dB scale: every LED is lit for two ticks, 26 at the third, and the last one goes out at the
// 72nd tick.
TEST_F(ShippedMeters, ComeToRestDarkAfterOpening)
{
    ASSERT_EQ(window.store.get(parameterOf(0)), 0.0f);
    ASSERT_EQ(window.store.get(parameterOf(1)), 0.0f);
    int previous[2] = {kLeds, kLeds};
    int darkAt[2] = {0, 0};
    for (int t = 1; t <= kTicksToRest; ++t)
    {
        tick(1);
        for (int m = 0; m < 2; ++m)
        {
            SCOPED_TRACE(::testing::Message() << "meter " << m << " tick " << t);
            const int n = litLeds(m);
            ASSERT_GE(n, 0);
            EXPECT_LE(n, previous[m]);
            if (t <= 3)
            {
                EXPECT_EQ(n, t < 3 ? kLeds : kLeds - 1);
            }
            if (n == 0 && darkAt[m] == 0)
                darkAt[m] = t;
            previous[m] = n;
        }
    }
    EXPECT_EQ(darkAt[0], 72);
    EXPECT_EQ(darkAt[1], 72);
    // At rest they stay dark.
    tick(20);
    EXPECT_EQ(litLeds(0), 0);
    EXPECT_EQ(litLeds(1), 0);
}

// A host level lights its own meter on a 60 dB scale, 27 LEDs split at the nearest LED, and
// the meter goes dark again once the level is back at 0.
TEST_F(ShippedMeters, HostLevelLightsItsOwnMeterOnADecibelScale)
{
    struct Case
    {
        int meter;
        float level;
        int leds;
    };
    const Case cases[] = {
        {0, 1.0f, 27},    // 0 dB: full
        {1, 1.0f, 27},    //
        {0, 4.0f, 27},    // beyond the top: held at full
        {0, 0.5f, 24},    // -6 dB
        {0, 0.0278f, 13}, // -31.1 dB: about half way
        {1, 0.0278f, 13}, //
        {0, 0.00126f, 1}, // -58 dB: the bottom LED alone
        {0, 0.001f, 0},   // -60 dB and below show nothing
        {0, -0.0278f, 0}, // below the meter's minimum
    };
    tick(kTicksToRest);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "meter " << c.meter << " level " << c.level);
        ASSERT_EQ(window.store.set(parameterOf(c.meter), c.level), noErr);
        tick(3);
        EXPECT_EQ(litLeds(c.meter), c.leds);
        EXPECT_EQ(litLeds(1 - c.meter), 0);
        ASSERT_EQ(window.store.set(parameterOf(c.meter), 0.0f), noErr);
        tick(kTicksToRest);
        EXPECT_EQ(litLeds(0), 0);
        EXPECT_EQ(litLeds(1), 0);
    }
}

} // namespace
} // namespace editor_test
