// Loading speed of the WAV reader per encoding, and the per-sample cost of the signal helpers.

#include "pluginobjects.h"
#include "wavedata.h"

#include "temp_folder.h"
#include "wav_fixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using namespace wavfixture;

// Ten seconds of stereo at 44100 Hz in the given encoding, written once per run into the folder.
std::string tenSecondFile(const TempFolder& folder, uint16_t tag, uint16_t bits, uint16_t container)
{
    // Two channels of 441000 frames each: 882000 samples, ten seconds at 44100 Hz.
    const size_t samples = 2 * 441000;
    // One container of bytes per sample, e.g. 882000 × 3 = 2,646,000 bytes for 24-bit data in
    // 3-byte containers.
    Bytes payload(samples * container);
    // The fill depends only on the index, so every run writes the same bytes.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(i * 7919 >> 3);
    // In little-endian IEEE data the last byte of a sample holds the sign and top exponent bits,
    // so 0x3f there keeps the exponent off all ones for both 4- and 8-byte floats.
    if (tag == 3) // keep the float data finite
        for (size_t i = container - 1; i < payload.size(); i += container)
            payload[i] = 0x3f;
    // Block alignment is one stereo frame, e.g. 6 bytes for 24-bit data in 3-byte containers.
    Format f{tag, 2, 44100, bits, uint16_t(2 * container)};
    const std::string path = folder.file("ten_seconds.wav");
    writeFile(path, WavBuilder().fmt(f).data(payload).bytes());
    return path;
}

void BM_ReadWaveFile(benchmark::State& state)
{
    // The three arguments follow the order of ArgNames below.
    const auto tag = uint16_t(state.range(0));
    const auto bits = uint16_t(state.range(1));
    const auto container = uint16_t(state.range(2));
    const TempFolder folder("tvx_signal_bench_");
    const std::string path = tenSecondFile(folder, tag, bits, container);
    CWaveData wave;
    for (auto _ : state)
    {
        if (!wave.readWaveFile(path.c_str()))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(wave.m_pWaveBuffer);
    }
    // Only payload bytes are counted, not the header: 882000 × container per read.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 441000 * container);
}
BENCHMARK(BM_ReadWaveFile)
    ->ArgNames({"tag", "bits", "bytes"})
    ->Args({1, 16, 2})
    ->Args({1, 24, 3})
    ->Args({1, 24, 4})
    ->Args({1, 32, 4})
    ->Args({3, 32, 4})
    ->Args({3, 64, 8})
    ->Unit(benchmark::kMillisecond);

void BM_EnvelopeDetect(benchmark::State& state)
{
    CEnvelopeDetector detector;
    detector.init(44100.0f, 10.0f, 500.0f, true, uint32_t(state.range(0)), state.range(1) != 0);
    float x = 0.3f;
    for (auto _ : state)
    {
        // Flipping the sign gives a constant magnitude of 0.3 at half the sample rate.
        x = -x;
        benchmark::DoNotOptimize(detector.detect(x));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnvelopeDetect)->ArgNames({"mode", "log"})->Args({0, 0})->Args({2, 0})->Args({2, 1});

void BM_WaveTableOscillate(benchmark::State& state)
{
    // The table is shared across both waveform runs; each run sets waveform and frequency again
    // and calls prepareForPlay before oscillating.
    static CWaveTable table;
    table.m_uWaveform = uint32_t(state.range(0));
    table.m_fFrequency_Hz = 441.0f;
    table.prepareForPlay();
    float out = 0.0f, quad = 0.0f;
    for (auto _ : state)
    {
        table.doOscillate(&out, &quad);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(quad);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaveTableOscillate)->ArgName("waveform")->Arg(0)->Arg(1);
} // namespace
