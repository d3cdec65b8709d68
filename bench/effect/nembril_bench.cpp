// Cost per stereo frame of CNembril::processAudioFrame against the floor for its formula (the
// distortion alone, same two pow calls, same data), for ordinary audio and for a decaying tail
// in the denormal range. EffectOverFloor runs both in one process run and reports their ratio.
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

    void runFloor()
    {
        tvxbench::nembrilFloorStereo(input.data(), output.data(), kFrames, effect->m_fDistance1,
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

void Floor(benchmark::State& state)
{
    Setup s(state);
    for (auto _ : state)
        s.runFloor();
    s.label(state);
}

void ProcessAudioFrame(benchmark::State& state)
{
    Setup s(state);
    for (auto _ : state)
        s.runEffect();
    s.label(state);
}

// Both loops on the same data in the same run, interleaved buffer by buffer so that clock and
// cache conditions are shared; ratio = effect time / floor time.
void EffectOverFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Setup s(state);
    double floorSeconds = 0.0;
    double effectSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        s.runFloor();
        const auto t1 = Clock::now();
        s.runEffect();
        const auto t2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        effectSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    s.label(state);
    perFrame(state, "floor_ns_per_frame", floorSeconds);
    perFrame(state, "effect_ns_per_frame", effectSeconds);
    state.counters["ratio"] = floorSeconds > 0.0 ? effectSeconds / floorSeconds : 0.0;
}

void signals(benchmark::internal::Benchmark* b)
{
    b->Args({0, 0, 0})->Args({1, 0, 0})->Args({1, 1, 0})->Args({0, 0, 1})->Args({1, 0, 1})->Args(
        {1, 1, 1});
}

BENCHMARK(Floor)->Apply(signals);
BENCHMARK(ProcessAudioFrame)->Apply(signals);
BENCHMARK(EffectOverFloor)->Apply(signals)->UseManualTime();

} // namespace
