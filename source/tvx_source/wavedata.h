#pragma once

// WAV file (RIFF/WAVE) loader: the samples as floats, the file's format and the first loop of
// its sampler chunk. Files come from anywhere, so every size, count and loop point read from
// a file is checked before it is used; a file that cannot be read faithfully is refused.

#include <cstdint>

class CWaveData
{
public:
    // Reads the file at pFilePath when one is given; m_bWaveLoaded tells whether it loaded.
    explicit CWaveData(const char* pFilePath = nullptr);
    ~CWaveData();

    // The object owns its sample buffer.
    CWaveData(const CWaveData&) = delete;
    CWaveData& operator=(const CWaveData&) = delete;

    // Replaces the samples with those of the file. The previous samples are released first,
    // whatever the outcome. True when the samples were loaded; on false the object holds no
    // samples, every count and loop field is 0 and m_bWaveLoaded is false.
    bool readWaveFile(const char* pFilePath);

    // Lets the user choose one existing file and reads it. A cancelled dialog gives false and
    // leaves the previous samples in place (m_bWaveLoaded is false either way). The argument
    // is not used. Defined in the tvx_wavedata_dialog library, which needs the toolkit.
    bool initWithUserWAVFile(char* pInitDir = nullptr);

    uint32_t m_uNumChannels = 0;
    uint32_t m_uSampleRate = 0;
    // Samples in the buffer, all channels together.
    uint32_t m_uSampleCount = 0;
    // Loops the sampler chunk declares, and the first loop as positions in the interleaved
    // buffer: 0 <= m_uLoopStart <= m_uLoopEnd <= m_uSampleCount.
    uint32_t m_uLoopCount = 0;
    uint32_t m_uLoopStart = 0;
    uint32_t m_uLoopEnd = 0;
    uint32_t m_uLoopType = 0;
    uint32_t m_uMIDIUnityNote = 0;
    uint32_t m_uMIDIPitchFraction = 0;
    uint32_t m_uSMPTEFormat = 0;
    uint32_t m_uSMPTEOffset = 0;
    // The last read succeeded; the buffer may be read only while this is true.
    bool m_bWaveLoaded = false;
    // Channels interleaved as in the file; integer data in -1..1, float data as stored
    // (which may be beyond 1, or not finite).
    float* m_pWaveBuffer = nullptr;

private:
    void clearLoopFields();
    void releaseSamples();
};
