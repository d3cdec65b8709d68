// Stereo rendering through the whole AAX path of the deliverable (the host's render call, the
// snapshot hand-over, transport, the per-frame loop, meters and meter write-back) against the
// bare distortion loop on the same data. Each size reports both per-frame costs and their
// ratio, measured in the same run. That the path allocates nothing is checked by the render
// tests under the real-time sanitizer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../common/nembril_floor.h"
#include "AAXHost.h"

namespace
{

constexpr double kRate = 48000.0;
constexpr size_t kSignalFrames = 8192;

struct Deliverable
{
    Deliverable()
    {
        std::string error;
        module = aaxhost::Module::load(TVX_AAX_BUNDLE, error);
        if (module && module->describe(collection) == AAX_SUCCESS)
            effect = collection.findEffect("tavrix.Orvanel");
    }
    std::unique_ptr<aaxhost::Module> module;
    aaxhost::Collection collection;
    const aaxhost::EffectDescriptor* effect = nullptr;
};

Deliverable& deliverable()
{
    static Deliverable d;
    return d;
}

void BM_AaxStereo(benchmark::State& state)
{
    const int32_t block = static_cast<int32_t>(state.range(0));
    const std::vector<float> interleaved =
        tvxbench::makeStereoSignal(tvxbench::Signal::kMusic, kSignalFrames);
    std::vector<float> left(kSignalFrames), right(kSignalFrames);
    for (size_t i = 0; i < kSignalFrames; ++i)
    {
        left[i] = interleaved[2 * i];
        right[i] = interleaved[2 * i + 1];
    }
    if (deliverable().effect == nullptr)
    {
        state.SkipWithError("cannot open the deliverable");
        return;
    }
    std::string error;
    aaxhost::InstanceOptions options;
    options.sampleRate = static_cast<float>(kRate);
    std::unique_ptr<aaxhost::Instance> instance =
        aaxhost::Instance::create(*deliverable().effect, 1, options, error);
    if (!instance)
    {
        state.SkipWithError(error.c_str());
        return;
    }

    // The distances the effect distorts with while the editor is closed.
    CNembril effect;
    effect.initialize();
    effect.m_nSampleRateHz = static_cast<int>(kRate);
    effect.prepareForPlay();
    const float d1 = effect.m_fDistance1, d2 = effect.m_fDistance2;

    std::vector<float> outLeft((size_t)block), outRight((size_t)block), floorOut(2 * (size_t)block);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    aaxhost::Instance* list[] = {instance.get()};
    size_t offset = 0;
    const auto aaxStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const float* inputs[2] = {left.data() + offset, right.data() + offset};
        instance->setAudio(inputs, outputs, block);
        aaxhost::renderInstances(list, 1);
        benchmark::DoNotOptimize(outRight.data());
        offset = (offset + (size_t)block) % (kSignalFrames - (size_t)block);
    }
    const double aaxSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - aaxStart).count();

    // The bare loops over the same blocks, as many times: the pow floor and the fast floor.
    const auto timeFloor =
        [&](void (*floorLoop)(const float*, float*, size_t, float, float, float, float))
    {
        size_t uOffset = 0;
        const auto floorStart = std::chrono::steady_clock::now();
        for (benchmark::IterationCount k = 0; k < state.iterations(); ++k)
        {
            floorLoop(interleaved.data() + 2 * uOffset, floorOut.data(), (size_t)block, d1, d2,
                      1.0f, 0.0f);
            benchmark::DoNotOptimize(floorOut.data());
            benchmark::ClobberMemory();
            uOffset = (uOffset + (size_t)block) % (kSignalFrames - (size_t)block);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStart).count();
    };
    const double powSeconds = timeFloor(tvxbench::nembrilPowFloorStereo);
    const double fastSeconds = timeFloor(tvxbench::nembrilFastFloorStereo);

    const double frames = static_cast<double>(state.iterations()) * block;
    state.counters["ns_per_frame"] = 1e9 * aaxSeconds / frames;
    state.counters["pow_floor_ns_per_frame"] = 1e9 * powSeconds / frames;
    state.counters["fast_floor_ns_per_frame"] = 1e9 * fastSeconds / frames;
    state.counters["ratio"] = powSeconds > 0 ? aaxSeconds / powSeconds : 0.0;
    state.counters["ratio_fast"] = fastSeconds > 0 ? aaxSeconds / fastSeconds : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(frames));

    // The host's main-thread duties once the run is over: answer the meter write-backs, free
    // the handed-back values.
    instance->applyPendingRequests();
    instance->dataModel()->TimerWakeup();
}
BENCHMARK(BM_AaxStereo)->Arg(32)->Arg(128)->Arg(512);

} // namespace
