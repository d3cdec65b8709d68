// The framework's log and volt/octave taper delegates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AAX_CTvxLogTaperDelegate.h"
#include "AAX_CVoltOctaveTaperDelegate.h"
#include "synthfunctions.h"

// The float delegate spans 0 to 150 and the integer one 0 to 100. The expected values fit
// normalized = 10^((fraction - 1) * 2.4), where fraction = (real - min) / (max - min), so the
// bottom of the range maps to 10^-2.4 rather than to 0.
TEST(AaxLogTaper, EdgeCasesOfFloatAndIntegerDelegates)
{
    const AAX_CTvxLogTaperDelegate<float, 1000> log(0.0f, 150.0f);
    EXPECT_FLOAT_EQ(0.0f, log.NormalizedToReal(0.0));
    EXPECT_FLOAT_EQ(150.0f, log.NormalizedToReal(1.0));
    const double bottom = log.RealToNormalized(0.0f);
    // Real 0 gives fraction 0, so the exponent is -2.4 and the result is about 0.003981.
    EXPECT_NEAR(std::pow(10.0, -2.4), bottom, 1e-9);
    EXPECT_NEAR(0.003981, bottom, 1e-6);
    // Mapping that bottom value back lands exactly on the minimum, so the curve meets its lower
    // limit without a gap.
    EXPECT_FLOAT_EQ(0.0f, log.NormalizedToReal(bottom));
    // With 1000 as the template argument, real values are held to thousandths, so 12.34567 becomes
    // 12.346; a value beyond either limit is clamped to that limit.
    EXPECT_FLOAT_EQ(12.346f, log.ConstrainRealValue(12.34567f));
    EXPECT_FLOAT_EQ(150.0f, log.ConstrainRealValue(151.0f));
    EXPECT_FLOAT_EQ(0.0f, log.ConstrainRealValue(-3.0f));
    // A normalized value below 10^-2.4 would fall under the minimum on this curve, so it is
    // clamped to the minimum.
    EXPECT_FLOAT_EQ(0.0f, log.NormalizedToReal(-0.5));

    const AAX_CTvxLogTaperDelegate<int32_t, 1000> intLog(0, 100);
    // Real 50 of 0..100 is fraction 0.5, so the exponent is (0.5 - 1) / (5/12) = -1.2 and the
    // result is about 0.063.
    EXPECT_NEAR(std::pow(10.0, (0.5 - 1.0) / (5.0 / 12.0)), intLog.RealToNormalized(50), 1e-12);
    EXPECT_NEAR(0.063, intLog.RealToNormalized(50), 1e-3);
    EXPECT_EQ(100, intLog.NormalizedToReal(1.0));
    EXPECT_EQ(0, intLog.NormalizedToReal(0.0));
}

TEST(AaxLogTaper, RoundTripsAcrossTheRange)
{
    const AAX_CTvxLogTaperDelegate<float, 1000> log(20.0f, 20000.0f);
    // The tolerance grows with the value, because real values are rounded to thousandths and float
    // precision coarsens near the top; at 20000 it allows 0.002 + 0.2 = 0.202.
    for (float v : {20.0f, 100.0f, 440.0f, 1000.0f, 19999.0f, 20000.0f})
        EXPECT_NEAR(v, log.NormalizedToReal(log.RealToNormalized(v)), 0.002f + v * 1e-5f) << v;
    for (double n : {0.01, 0.25, 0.5, 0.75, 1.0})
        EXPECT_NEAR(n, log.RealToNormalized(log.NormalizedToReal(n)), 1e-4) << n;
}

// The curves to the bit, against values worked out apart from the delegates (from the stated
// formulas, with fastlog2 and fastpow2 taken bit by bit in single precision): the log taper takes
// log10 of the single-precision value and pow for the way back; the volt/octave taper goes
// through the shared fastlog2 and fastpow2. Real values are rounded to thousandths.
TEST(AaxTapers, ValuesMatchAnIndependentTable)
{
    // The volt/octave range 20 to 20480 spans ten octaves, so real = 20 * 2^(10 n): n 0.5 gives
    // 640 and n 0.1 gives 40. The trailing digits, as in 640.01 and 40.000999, come from the fast
    // approximations.
    const AAX_CTvxLogTaperDelegate<float, 1000> log(0.0f, 150.0f);
    const AAX_CVoltOctaveTaperDelegate<float, 1000> vo(20.0f, 20480.0f);
    const struct
    {
        double normalized;
        float logReal, voltOctaveReal;
    } toReal[] = {
        {0.0, 0.0f, 20.0f},         {0.01, 25.0f, 21.434f},   {0.1, 87.5f, 40.000999f},
        {0.25, 112.371f, 113.137f}, {0.5, 131.186f, 640.01f}, {0.75, 142.191f, 3620.391f},
        {0.9, 147.14f, 10240.156f}, {1.0, 150.0f, 20480.0f},
    };
    for (const auto& row : toReal)
    {
        SCOPED_TRACE(row.normalized);
        // These are exact comparisons, so any change to the rounding or to the single-precision
        // path shows up here.
        EXPECT_EQ(row.logReal, log.NormalizedToReal(row.normalized));
        EXPECT_EQ(row.voltOctaveReal, vo.NormalizedToReal(row.normalized));
    }

    // Before rounding: log10 in single precision, the rest in double.
    const struct
    {
        float position;
        double value;
    } logCurve[] = {{0.003f, -0.05119943618774414}, {0.3f, 0.7821338723103205}};
    // Before scaling, calcLogPluginValue gives 1 + log10(position) / 2.4. For 0.3 that is 1 -
    // 0.52288 / 2.4 = 0.78213; 0.003 lies below 10^-2.4, so its value is negative.
    for (const auto& row : logCurve)
        EXPECT_EQ(row.value, log.calcLogPluginValue(row.position)) << row.position;

    const struct
    {
        float real;
        double logNormalized;
    } logToNormalized[] = {
        {15.0f, 0.006918309709189363}, {75.0f, 0.06309573444801933}, {140.0f, 0.6918309709189365}};
    for (const auto& row : logToNormalized)
        EXPECT_EQ(row.logNormalized, log.RealToNormalized(row.real)) << row.real;

    const struct
    {
        float real;
        double voltOctaveNormalized;
    } voltOctaveToNormalized[] = {
        {40.0f, 0.09999977797269821}, {440.0f, 0.44594311714172363}, {5000.0f, 0.7965717315673828}};
    // The inverse is log2(real / 20) / 10, so 440 gives log2(22) / 10, about 0.4459.
    for (const auto& row : voltOctaveToNormalized)
        EXPECT_EQ(row.voltOctaveNormalized, vo.RealToNormalized(row.real)) << row.real;
}

TEST(AaxVoltOctaveTaper, RoundTripsAndEndpoints)
{
    const AAX_CVoltOctaveTaperDelegate<float, 1000> vo(20.0f, 20480.0f);
    // The tolerance is 0.2 percent of the value, because both directions pass through the fast
    // approximations.
    for (float v : {20.0f, 55.0f, 440.0f, 5000.0f, 20480.0f})
        EXPECT_NEAR(v, vo.NormalizedToReal(vo.RealToNormalized(v)), v * 2e-3f) << v;
    // The delegate's fastlog2 and fastpow2 must give the same bits as the shared functions from
    // synthfunctions.h.
    EXPECT_EQ(vo.fastlog2(3.0f), fastlog2(3.0f));
    EXPECT_EQ(vo.fastpow2(3.5f), fastpow2(3.5f));

    // 1 to 1024 is ten octaves, so n 0.5 gives 2^5 = 32; after rounding to an integer the result
    // may land one either side.
    const AAX_CVoltOctaveTaperDelegate<int32_t, 1000> intVo(1, 1024);
    EXPECT_NEAR(32, intVo.NormalizedToReal(0.5), 1);
    EXPECT_NEAR(0.5, intVo.RealToNormalized(32), 1e-3);
}

// Limits the volt/octave curve cannot serve fall back to a straight line; a log taper with an
// empty range gives 0; nothing gives NaN or a value outside the limits.
TEST(AaxTapers, DegenerateLimitsAndValues)
{
    const struct
    {
        float lo, hi;
    } linearCases[] = {{0.0f, 100.0f}, {-10.0f, 10.0f}, {5.0f, 5.0f}, {10.0f, 1.0f}};
    for (const auto& c : linearCases)
    {
        SCOPED_TRACE(c.lo);
        const AAX_CVoltOctaveTaperDelegate<float, 1000> vo(c.lo, c.hi);
        // Only ordered ranges are checked for a straight line; for -10..10, n 0.25 gives -10 +
        // 0.25 * 20 = -5.
        if (c.hi > c.lo)
        {
            EXPECT_NEAR(c.lo + 0.25 * (c.hi - c.lo), vo.NormalizedToReal(0.25), 1e-3);
            EXPECT_NEAR(0.25, vo.RealToNormalized(c.lo + 0.25f * (c.hi - c.lo)), 1e-6);
        }
        for (double n : {0.0, 0.5, 1.0, -1.0, 2.0})
            EXPECT_FALSE(std::isnan(vo.NormalizedToReal(n)));
        EXPECT_FALSE(std::isnan(vo.RealToNormalized(c.lo)));
    }
    // Equal limits leave no range to place a value in, and the expected answer is 0.
    const AAX_CTvxLogTaperDelegate<float, 1000> empty(3.0f, 3.0f);
    EXPECT_EQ(0.0, empty.RealToNormalized(3.0f));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const AAX_CTvxLogTaperDelegate<float, 1000> log(0.0f, 150.0f);
    const AAX_CVoltOctaveTaperDelegate<float, 1000> vo(20.0f, 20000.0f);
    const AAX_CTvxLogTaperDelegate<int32_t, 1000> intLog(0, 100);
    const AAX_CVoltOctaveTaperDelegate<int32_t, 1000> intVo(1, 1000);
    // Each of these inputs, NaN and both infinities included, must land inside the limits for both
    // delegates and for both value types.
    for (double n : {nan, inf, -inf, 1e300, -1e300})
    {
        EXPECT_GE(log.NormalizedToReal(n), 0.0f);
        EXPECT_LE(log.NormalizedToReal(n), 150.0f);
        EXPECT_GE(vo.NormalizedToReal(n), 20.0f);
        EXPECT_LE(vo.NormalizedToReal(n), 20000.0f);
        EXPECT_GE(intLog.NormalizedToReal(n), 0);
        EXPECT_LE(intLog.NormalizedToReal(n), 100);
        EXPECT_GE(intVo.NormalizedToReal(n), 1);
        EXPECT_LE(intVo.NormalizedToReal(n), 1000);
    }
    // A real value below the volt/octave minimum maps to 0.
    EXPECT_EQ(0.0, vo.RealToNormalized(-5.0f));
    // Round saturates at INT32_MAX for values past the int32 range and turns NaN into 0.
    EXPECT_EQ(INT32_MAX, intLog.Round(1e12));
    EXPECT_EQ(0, intLog.Round(nan));
}

TEST(AaxTapers, ClonesKeepTheirLimits)
{
    const AAX_CTvxLogTaperDelegate<float, 1000> log(2.0f, 8.0f);
    // Clone returns a heap object through the base interface, and unique_ptr takes ownership of
    // it; the clone must keep both limits and the same curve.
    std::unique_ptr<AAX_ITaperDelegate<float>> clone(log.Clone());
    EXPECT_EQ(2.0f, clone->GetMinimumValue());
    EXPECT_EQ(8.0f, clone->GetMaximumValue());
    EXPECT_EQ(log.NormalizedToReal(0.3), clone->NormalizedToReal(0.3));
    const AAX_CVoltOctaveTaperDelegate<int32_t, 1000> vo(2, 8);
    std::unique_ptr<AAX_ITaperDelegate<int32_t>> voClone(vo.Clone());
    EXPECT_EQ(2, voClone->GetMinimumValue());
    EXPECT_EQ(8, voClone->GetMaximumValue());
}
