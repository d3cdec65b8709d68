// Cost per stereo frame of CNembril::processAudioFrame against the floors for its formula (the
// distortion alone on the same data: its defining form with two pow calls, and the fast form the
// effect uses), for ordinary audio and for a decaying tail in the denormal range.
// EffectOverFloor runs all three in one process run and reports the ratios.
//
// Arguments: signal (0 music, 1 denormal tail), dry gain (0 or 1; wet is 1), flush-to-zero
// (1: denormal inputs and results read as 0 while the benchmark runs, as a render call that sets
// the processor's FTZ and DAZ modes would have them).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "../common/nembril_floor.h"
#include "Nembril.h"

namespace
{

constexpr size_t kFrames = 512;

// Sets FTZ and DAZ for its scope when asked (x86 only; elsewhere it does nothing).
class FlushDenormals
{
public:
    explicit FlushDenormals(bool bOn)
    {
#if defined(__SSE__)
        m_uSaved = _mm_getcsr();
        if (bOn)
            _mm_setcsr(m_uSaved | 0x8040u); // FTZ (bit 15) and DAZ (bit 6)
#else
        (void)bOn;
#endif
    }
    ~FlushDenormals()
    {
#if defined(__SSE__)
        _mm_setcsr(m_uSaved);
#endif
    }

private:
    unsigned m_uSaved = 0;
};

struct Setup
{
    explicit Setup(const benchmark::State& state)
        : flush(state.range(2) != 0),
          kind(state.range(0) == 0 ? tvxbench::Signal::kMusic : tvxbench::Signal::kDenormalTail),
          input(tvxbench::makeStereoSignal(kind, kFrames)),
          output(2 * kFrames)
    {
        effect.reset(new CNembril());
        effect->initialize();
        effect->m_nSampleRateHz = 48000;
        effect->prepareForPlay();
        effect->setParameterValue(3u, static_cast<float>(state.range(1))); // "Dry"
        plugIn = effect.get();
    }

    void runPowFloor()
    {
        tvxbench::nembrilPowFloorStereo(input.data(), output.data(), kFrames, effect->m_fDistance1,
                                        effect->m_fDistance2, effect->wet, effect->dry);
        benchmark::ClobberMemory();
    }

    void runFastFloor()
    {
        tvxbench::nembrilFastFloorStereo(input.data(), output.data(), kFrames, effect->m_fDistance1,
                                         effect->m_fDistance2, effect->wet, effect->dry);
        benchmark::ClobberMemory();
    }

    void runEffect()
    {
        // Called through the base with a type the compiler cannot see, as the bindings do.
        CPlugIn* p = plugIn;
        benchmark::DoNotOptimize(p);
        for (size_t i = 0; i < kFrames; ++i)
            p->processAudioFrame(&input[2 * i], &output[2 * i], 2, 2);
        benchmark::ClobberMemory();
    }

    void label(benchmark::State& state) const
    {
        state.SetLabel(std::string(tvxbench::signalName(kind)) +
                       (state.range(1) ? ", dry 1" : ", dry 0") +
                       (state.range(2) ? ", FTZ+DAZ" : ""));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
    }

    FlushDenormals flush;
    tvxbench::Signal kind;
    std::vector<float> input;
    std::vector<float> output;
    std::unique_ptr<CNembril> effect;
    CPlugIn* plugIn = nullptr;
};

void perFrame(benchmark::State& state, const char* name, double seconds)
{
    state.counters[name] =
        benchmark::Counter(seconds * 1e9 / (static_cast<double>(state.iterations()) * kFrames));
}

void PowFloor(benchmark::State& state)
{
    Setup s(state);
    for (auto _ : state)
        s.runPowFloor();
    s.label(state);
}

void FastFloor(benchmark::State& state)
{
    Setup s(state);
    for (auto _ : state)
        s.runFastFloor();
    s.label(state);
}

void ProcessAudioFrame(benchmark::State& state)
{
    Setup s(state);
    for (auto _ : state)
        s.runEffect();
    s.label(state);
}

// The three loops on the same data in the same run, interleaved buffer by buffer so that clock
// and cache conditions are shared; ratio = effect time / pow floor time, ratio_fast = effect
// time / fast floor time, fast_over_pow = fast floor time / pow floor time.
void EffectOverFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Setup s(state);
    double powSeconds = 0.0;
    double fastSeconds = 0.0;
    double effectSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        s.runPowFloor();
        const auto t1 = Clock::now();
        s.runFastFloor();
        const auto t2 = Clock::now();
        s.runEffect();
        const auto t3 = Clock::now();
        powSeconds += std::chrono::duration<double>(t1 - t0).count();
        fastSeconds += std::chrono::duration<double>(t2 - t1).count();
        effectSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    s.label(state);
    perFrame(state, "pow_floor_ns_per_frame", powSeconds);
    perFrame(state, "fast_floor_ns_per_frame", fastSeconds);
    perFrame(state, "effect_ns_per_frame", effectSeconds);
    state.counters["ratio"] = powSeconds > 0.0 ? effectSeconds / powSeconds : 0.0;
    state.counters["ratio_fast"] = fastSeconds > 0.0 ? effectSeconds / fastSeconds : 0.0;
    state.counters["fast_over_pow"] = powSeconds > 0.0 ? fastSeconds / powSeconds : 0.0;
}

void signals(benchmark::internal::Benchmark* b)
{
    b->Args({0, 0, 0})->Args({1, 0, 0})->Args({1, 1, 0})->Args({0, 0, 1})->Args({1, 0, 1})->Args(
        {1, 1, 1});
}

BENCHMARK(PowFloor)->Apply(signals);
BENCHMARK(FastFloor)->Apply(signals);
BENCHMARK(ProcessAudioFrame)->Apply(signals);
BENCHMARK(EffectOverFloor)->Apply(signals)->UseManualTime();

} // namespace
