// Shared helper functions: fast approximations, texts, range mappings and the saturating
// integer conversion.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "pluginconstants.h"
#include "synthfunctions.h"

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string take(char* p)
{
    std::unique_ptr<char[]> owned(p);
    return owned ? std::string(owned.get()) : std::string("<null>");
}
} // namespace

TEST(FastApproximations, DocumentedValues)
{
    // The expected values pin the approximation's exact output: log2 of 1 comes out slightly below
    // zero, and log2 of 8 slightly below 3.
    EXPECT_NEAR(fastlog2(1.0f), -0.0000024f, 1e-6f);
    EXPECT_NEAR(fastlog2(8.0f), 2.9999974f, 1e-6f);
    EXPECT_NE(fastlog2(8.0f), 3.0f); // not exact

    EXPECT_EQ(fastpow2(0.0f), 1.0f);
    EXPECT_EQ(fastpow2(1.0f), 2.0f);
    EXPECT_EQ(fastpow2(3.0f), 8.0f);
    EXPECT_NEAR(fastpow2(-1.0f), 0.500011f, 1e-6f);
    EXPECT_NEAR(fastpow2(0.5f), 1.414223f, 1e-6f);
    // Exponents below -126 give the same result as -126, about 1.1755e-38, the smallest normal
    // float.
    EXPECT_EQ(fastpow2(-200.0f), fastpow2(-126.0f));
    EXPECT_NEAR(fastpow2(-126.0f), 1.1755e-38f, 1e-41f);
}

TEST(FastApproximations, AccuracyOverTheirRanges)
{
    // Steps of 0.37 sweep from -125 up to just below 127.9. The exact value comes from the
    // float-rounded p, so both sides see the same input, and the ratio must stay within 1.5e-4.
    for (double p = -125.0; p < 127.9; p += 0.37)
    {
        const double approx = fastpow2(static_cast<float>(p));
        const double exact = std::exp2(static_cast<double>(static_cast<float>(p)));
        EXPECT_NEAR(approx / exact, 1.0, 1.5e-4) << p;
    }
    // Multiplying by 3.7 at each step samples about 106 points from 1e-30 to 1e30, each with an
    // absolute error below 2e-4.
    for (double x = 1e-30; x < 1e30; x *= 3.7)
        EXPECT_NEAR(fastlog2(static_cast<float>(x)), std::log2(static_cast<float>(x)), 2e-4) << x;
}

TEST(FastApproximations, Pow2AboveItsRangeAndNaN)
{
    // Above 128 the result stays finite at the top of the float range instead of wrapping.
    const float top = fastpow2(128.0f);
    EXPECT_TRUE(std::isfinite(top));
    EXPECT_GT(top, 3.0e38f);
    for (float p : {128.5f, 200.0f, 1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(fastpow2(p), top) << p;
    EXPECT_TRUE(std::isnan(fastpow2(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(fastpow2(-std::numeric_limits<float>::infinity()), fastpow2(-126.0f));
    // What the volt/octave taper meets for a negative minimum.
    EXPECT_TRUE(std::isfinite(fastpow2(fastlog2(-3.0f))));
}

TEST(Texts, FloatToStringMeasuresWhatItPrints)
{
    struct Case
    {
        float value;
        int precision;
    };
    // The expected text caps precision at 32, so precision 40 prints 32 digits. A negative
    // precision makes snprintf use its default of six digits, and floatToString must match that.
    const Case cases[] = {{2.5f, 2},     {2.5f, 40}, {-1e29f, 32}, {FLT_MAX, 32}, {-FLT_MAX, 40},
                          {3.14159f, 0}, {1.0f, -1}, {NAN, 2},     {-INFINITY, 3}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.value << " precision " << k.precision);
        char expected[512];
        std::snprintf(expected, sizeof(expected), "%.*f", k.precision < 32 ? k.precision : 32,
                      static_cast<double>(k.value));
        EXPECT_EQ(take(floatToString(k.value, k.precision)), expected);
    }
    EXPECT_EQ(take(floatToString(2.5f, 2)), "2.50");
    EXPECT_EQ(take(floatToString(2.5f, 40)), "2." + std::string("5") + std::string(31, '0'));
    // FLT_MAX has 39 integer digits, so with the point and 32 decimals the text is 72 characters
    // long.
    EXPECT_EQ(take(floatToString(FLT_MAX, 32)).size(), 72u);
}

TEST(Texts, IntToStringTakes32Bits)
{
    // Only the low 32 bits are used (with a 64-bit long): 2^32 + 1 gives 1, 2^31 wraps to
    // -2147483648, and LONG_MIN has zero low bits, so it gives "0".
    EXPECT_EQ(take(intToString(4294967297L)), "1");
    EXPECT_EQ(take(intToString(2147483648L)), "-2147483648");
    EXPECT_EQ(take(intToString(-1L)), "-1");
    EXPECT_EQ(take(intToString(LONG_MIN)), "0");
    EXPECT_EQ(take(intToString(123456L)), "123456");
}

TEST(Texts, AddStrings)
{
    EXPECT_EQ(take(addStrings("knob_big", ".png")), "knob_big.png");
    EXPECT_EQ(take(addStrings("", "")), "");
    // A null argument counts as an empty string on either side.
    EXPECT_EQ(take(addStrings(nullptr, ".png")), ".png");
    EXPECT_EQ(take(addStrings("a", nullptr)), "a");
    EXPECT_EQ(take(addStrings(std::string(3000, 'x').c_str(), "y")).size(), 3001u);
}

TEST(RangeMappings, Table)
{
    EXPECT_EQ(bipolarToUnipolar(-1.0), 0.0);
    EXPECT_EQ(bipolarToUnipolar(0.0), 0.5);
    EXPECT_EQ(bipolarToUnipolar(1.0), 1.0);

    // The display value is min + (max - min) * slider, so 0 + 150 / 3 = 50. The slider value is
    // the inverse, and neither of them clamps: -10 + 20 * 1.5 = 20.
    EXPECT_FLOAT_EQ(calcDisplayVariable(0.0f, 150.0f, 1.0f / 3.0f), 50.0f);
    EXPECT_FLOAT_EQ(calcSliderVariable(0.0f, 150.0f, 50.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(calcDisplayVariable(-10.0f, 10.0f, 1.5f), 20.0f); // no clamping
    EXPECT_FLOAT_EQ(calcSliderVariable(0.0f, 150.0f, 200.0f), 4.0f / 3.0f);
    // A control with no range (the meters) reads as 0, never NaN.
    for (float v : {0.0f, 0.7f, -3.0f})
        EXPECT_EQ(calcSliderVariable(0.0f, 0.0f, v), 0.0f);
    EXPECT_EQ(calcSliderVariable(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(SaturatingConversion, Table)
{
    struct Case
    {
        double v;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
    };
    // Values truncate toward zero, NaN gives 0, out-of-range values saturate at the type's limits,
    // and negatives give 0 for the unsigned type. 4294967295.5 truncates to UINT32_MAX, and 2^63,
    // one past INT64_MAX, saturates to it.
    const Case cases[] = {
        {kNaN, 0, 0, 0},
        {kInf, INT32_MAX, UINT32_MAX, INT64_MAX},
        {-kInf, INT32_MIN, 0, INT64_MIN},
        {2.9, 2, 2, 2},
        {-2.9, -2, 0, -2},
        {2147483647.0, INT32_MAX, 2147483647u, 2147483647},
        {2147483648.0, INT32_MAX, 2147483648u, 2147483648LL},
        {-2147483648.0, INT32_MIN, 0, -2147483648LL},
        {-2147483649.0, INT32_MIN, 0, -2147483649LL},
        {4294967295.5, INT32_MAX, UINT32_MAX, 4294967295LL},
        {4294967296.0, INT32_MAX, UINT32_MAX, 4294967296LL},
        {9.3e18, INT32_MAX, UINT32_MAX, INT64_MAX},
        {9223372036854775808.0, INT32_MAX, UINT32_MAX, INT64_MAX},
        {-9.3e18, INT32_MIN, 0, INT64_MIN},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.v);
        EXPECT_EQ(tvxSaturateToInt<int32_t>(k.v), k.i32);
        EXPECT_EQ(tvxSaturateToInt<uint32_t>(k.v), k.u32);
        EXPECT_EQ(tvxSaturateToInt<int64_t>(k.v), k.i64);
    }
}
