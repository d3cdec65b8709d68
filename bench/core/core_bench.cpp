// Per-frame costs of the core: smoothing, parameter setting, the joystick mix and the fast
// approximations.

#include <benchmark/benchmark.h>

#include <vector>

#include "plugin.h"

namespace
{
// A plug-in with n smoothed float controls.
class SmoothedPlugIn : public CPlugIn
{
public:
    // Control i gets id i, list index i and a pointer to m_values[i]; m_values is sized in the
    // initializer and never resized, so those pointers stay valid.
    explicit SmoothedPlugIn(int n)
        : m_values(static_cast<size_t>(n), 0.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            CUICtrl c;
            c.uControlID = static_cast<uint32_t>(i);
            c.uDataType = kDataFloat;
            c.fDisplayMax = 1.0f;
            c.bSmoothing = true;
            c.pFloatVariable = &m_values[static_cast<size_t>(i)];
            c.nListIndex = i;
            m_UIControlList.append(c);
        }
        // Built only after every control is appended, then joystick X smoothing is enabled before
        // prepareForPlay.
        createControlTables();
        m_JoystickXCtrl.bSmoothing = true;
        prepareForPlay();
    }
    std::vector<float> m_values;
};
} // namespace

static void BM_SmoothParameterValues(benchmark::State& state)
{
    SmoothedPlugIn p(static_cast<int>(state.range(0)));
    float target = 1.0f;
    int frame = 0;
    for (auto _ : state)
    {
        // A new target every 4096 frames keeps the smoothers moving.
        if (++frame == 4096)
        {
            frame = 0;
            target = 1.0f - target;
            for (uint32_t i = 0; i < p.m_uControlTableCount; ++i)
                p.setParameterValue(i, target);
            p.setVectorJSXValue(target, true);
        }
        p.smoothParameterValues();
        benchmark::DoNotOptimize(p.m_values.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothParameterValues)->Arg(8)->Arg(64);

static void BM_SetParameterValue(benchmark::State& state)
{
    SmoothedPlugIn p(8);
    float v = 0.0f;
    for (auto _ : state)
    {
        // Exercises both the absolute and the normalized setters on two of the eight controls; v
        // grows by 1e-4 per iteration.
        p.setParameterValue(3u, v);
        p.setNormalizedParameter(5u, v, true);
        v += 1e-4f;
    }
}
BENCHMARK(BM_SetParameterValue);

static void BM_VectorMix(benchmark::State& state)
{
    double x = -1.0, a, b, c, d, ac, bd;
    for (auto _ : state)
    {
        calculateTVXVectorMixValues(x, 0.3, a, b, c, d, ac, bd, true);
        benchmark::DoNotOptimize(a + b + c + d + ac + bd);
        // Sweeps x from -1 to just past 1 in 1e-3 steps, then restarts.
        x = x > 1.0 ? -1.0 : x + 1e-3;
    }
}
BENCHMARK(BM_VectorMix);

static void BM_FastPow2Log2(benchmark::State& state)
{
    float x = 1.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fastpow2(fastlog2(x)));
        // Grows x by 0.1% per step from 1 to just past 1000, about 6900 steps, then restarts.
        x = x > 1000.0f ? 1.0f : x * 1.001f;
    }
}
BENCHMARK(BM_FastPow2Log2);
