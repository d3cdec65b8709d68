// Stereo rendering through the whole Audio Unit path of the deliverable (host render call, input
// pull, parameter check, host information, per-frame loop, meters) against the bare distortion
// loop on the same data. Each size reports both per-frame costs and their ratio, measured in the
// same run, and the allocations made while rendering.

#include <AudioToolbox/AudioToolbox.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "../common/nembril_floor.h"

namespace
{

// Bumped by every call of the replacement operator new at the end of the file, from any thread;
// relaxed ordering is enough because only totals are read, before and after the timed loop.
std::atomic<long> g_allocations{0};

constexpr double kRate = 48000.0;
// Block offsets wrap modulo kSignalFrames - block, so each block read stays inside the signal;
// with block 512 the offset runs 0, 512, ..., 7168 and then (7168 + 512) % 7680 wraps to 0.
constexpr size_t kSignalFrames = 8192;

// Deinterleaved copy of the test signal that provide reads from; the benchmark loop, not the
// callback, advances offset after each render.
struct Source
{
    std::vector<float> left, right;
    size_t offset = 0;
};

// Input callback the unit calls inside AudioUnitRender to pull its input: copies frames samples
// per channel from the current offset into buffers 0 and 1, matching the two non-interleaved
// channels the stream format below declares.
OSStatus provide(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                 UInt32 frames, AudioBufferList* io)
{
    auto* s = static_cast<Source*>(refCon);
    std::memcpy(io->mBuffers[0].mData, s->left.data() + s->offset, frames * sizeof(float));
    std::memcpy(io->mBuffers[1].mData, s->right.data() + s->offset, frames * sizeof(float));
    return noErr;
}

// Registers and loads the bundle's component on the first call only, through a function-local
// static; a null result, when the bundle cannot be registered or loaded, makes the benchmark skip.
AudioComponent deliverable()
{
    static AudioComponent comp = []
    {
        CFBundleRef bundle = TvxCFBundleRegister(TVX_AU_BUNDLE, nullptr);
        if (!bundle || !CFBundleLoadExecutable(bundle))
            return AudioComponent(nullptr);
        const AudioComponentDescription desc = {kAudioUnitType_MusicEffect, 0x4F72766C, 0x54767855,
                                                0, 0};
        return TvxAudioComponentRegister(
            &desc, CFSTR("Orvanel"), 0x10000,
            reinterpret_cast<AudioComponentFactoryFunction>(
                CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterFactory"))),
            nullptr);
    }();
    return comp;
}

void BM_AudioUnitStereo(benchmark::State& state)
{
    const UInt32 block = static_cast<UInt32>(state.range(0));
    const std::vector<float> interleaved =
        tvxbench::makeStereoSignal(tvxbench::Signal::kMusic, kSignalFrames);
    Source source;
    source.left.resize(kSignalFrames);
    source.right.resize(kSignalFrames);
    // Split into channels for the callback; the floor loops read the interleaved original, so both
    // paths see the same samples.
    for (size_t i = 0; i < kSignalFrames; ++i)
    {
        source.left[i] = interleaved[2 * i];
        source.right[i] = interleaved[2 * i + 1];
    }

    AudioUnit unit = nullptr;
    if (!deliverable() || AudioComponentInstanceNew(deliverable(), &unit) != noErr)
    {
        state.SkipWithError("cannot open the deliverable");
        return;
    }
    AudioStreamBasicDescription f;
    // 32-bit float, native-endian, non-interleaved stereo at kRate, set on both input and output
    // so the callback and the output list each use one buffer per channel.
    FillOutASBDForLPCM(f, kRate, 2, 32, 32, true, false, true);
    AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f,
                         sizeof(f));
    AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &f,
                         sizeof(f));
    // The unit pulls its input through provide with &source, which stays alive until the unit is
    // disposed at the end of this function.
    AURenderCallbackStruct cb{provide, &source};
    AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                         sizeof(cb));
    AudioUnitInitialize(unit);

    // The distances the effect distorts with while the editor is closed.
    CNembril effect;
    effect.initialize();
    effect.m_nSampleRateHz = static_cast<int>(kRate);
    effect.prepareForPlay();
    const float d1 = effect.m_fDistance1, d2 = effect.m_fDistance2;

    // floorOut holds 2 * block floats because the floor loops write interleaved stereo.
    std::vector<float> outLeft(block), outRight(block), floorOut(2 * block);
    // A buffer list laid out by hand with two buffers, each one channel of block * 4 bytes (4
    // bytes per float), cast to AudioBufferList at the render call.
    struct
    {
        UInt32 count;
        AudioBuffer buffers[2];
    } list{2, {{1, block * 4, outLeft.data()}, {1, block * 4, outRight.data()}}};
    // Only the sample time is marked valid; it starts at 0 and grows by block after each render,
    // so the unit sees continuous time.
    AudioTimeStamp ts{};
    ts.mFlags = kAudioTimeStampSampleTimeValid;

    // Read right before the timed loop, so setup allocations such as the vectors and the unit
    // itself are left out of the count.
    const long allocationsBefore = g_allocations.load();
    const auto auStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        AudioUnitRenderActionFlags flags = 0;
        const OSStatus err =
            AudioUnitRender(unit, &flags, &ts, 0, block, reinterpret_cast<AudioBufferList*>(&list));
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(outRight.data());
        ts.mSampleTime += block;
        // Same wrap as uOffset in timeFloor, so the floor loops replay exactly the sequence of
        // blocks the unit rendered.
        source.offset = (source.offset + block) % (kSignalFrames - block);
    }
    const double auSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - auStart).count();
    const long allocations = g_allocations.load() - allocationsBefore;

    // The bare loops over the same blocks, as many times: the pow floor and the fast floor.
    const auto timeFloor =
        [&](void (*floorLoop)(const float*, float*, size_t, float, float, float, float))
    {
        size_t uOffset = 0;
        const auto floorStart = std::chrono::steady_clock::now();
        // Runs as many blocks as the timed render loop ran, with wet 1 and dry 0, timed by its own
        // clock; ClobberMemory keeps each block's writes from being merged or dropped.
        for (benchmark::IterationCount k = 0; k < state.iterations(); ++k)
        {
            floorLoop(interleaved.data() + 2 * uOffset, floorOut.data(), block, d1, d2, 1.0f, 0.0f);
            benchmark::DoNotOptimize(floorOut.data());
            benchmark::ClobberMemory();
            uOffset = (uOffset + block) % (kSignalFrames - block);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStart).count();
    };
    const double powSeconds = timeFloor(tvxbench::nembrilPowFloorStereo);
    const double fastSeconds = timeFloor(tvxbench::nembrilFastFloorStereo);

    // Per-frame costs divide by iterations times block; 1000 iterations at block 128 give 128000
    // frames, so 0.0128 s reads as 100 ns per frame.
    const double frames = static_cast<double>(state.iterations()) * block;
    state.counters["ns_per_frame"] = 1e9 * auSeconds / frames;
    state.counters["pow_floor_ns_per_frame"] = 1e9 * powSeconds / frames;
    state.counters["fast_floor_ns_per_frame"] = 1e9 * fastSeconds / frames;
    // A zero floor time reports a ratio of 0 instead of dividing by zero.
    state.counters["ratio"] = powSeconds > 0 ? auSeconds / powSeconds : 0.0;
    state.counters["ratio_fast"] = fastSeconds > 0 ? auSeconds / fastSeconds : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(static_cast<int64_t>(frames));

    AudioUnitUninitialize(unit);
    AudioComponentInstanceDispose(unit);
}
BENCHMARK(BM_AudioUnitStereo)->Arg(32)->Arg(128)->Arg(512);

} // namespace

// Counts allocations, so a render that allocates shows up in the report. The pair is malloc and
// free on purpose. ThreadSanitizer brings its own operator new, so there the count stays 0.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TVX_BENCH_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TVX_BENCH_TSAN 1
#endif
#ifndef TVX_BENCH_TSAN
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Counts each call, then allocates with malloc; a zero-byte request asks malloc for 1 byte so a
// distinct pointer comes back, and a failed malloc throws bad_alloc.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Frees with free to match the malloc in operator new above; the sized form below ignores the
// size.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif
