// Feeds arbitrary bytes to the WAV reader as a file and checks what a player would trust.

#include "wavedata.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// One scratch file per fuzzing process, in memory when the system offers it; removed at exit.
struct ScratchFile
{
    ScratchFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
        path = std::string(dir) + "/tvx_wavedata_fuzz_" + std::to_string(getpid()) + ".wav";
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

const std::string& scratchPath()
{
    static const ScratchFile file;
    return file.path;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratchPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;

    CWaveData wave;
    const bool loaded = wave.readWaveFile(path.c_str());
    check(loaded == wave.m_bWaveLoaded);
    if (!loaded)
    {
        check(wave.m_pWaveBuffer == nullptr && wave.m_uSampleCount == 0 && wave.m_uLoopEnd == 0);
        return 0;
    }
    // No sample is made up: every one came from at least two bytes of the file.
    check(wave.m_pWaveBuffer != nullptr && wave.m_uNumChannels != 0);
    check(uint64_t(wave.m_uSampleCount) * 2 <= size);
    check(wave.m_uLoopStart <= wave.m_uLoopEnd && wave.m_uLoopEnd <= wave.m_uSampleCount);
    volatile float sink = 0.0f;
    for (uint32_t i = 0; i < wave.m_uSampleCount; ++i)
        sink = sink + wave.m_pWaveBuffer[i];
    // A second read into the same object replaces the buffer.
    check(wave.readWaveFile(path.c_str()));
    return 0;
}
