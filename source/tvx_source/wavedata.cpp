#include "wavedata.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Float data is copied as stored, which relies on IEEE formats (a double beyond the float
// range becomes an infinity).
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "IEEE floating point expected");

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t le64(const uint8_t* p)
{
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

// A file opened for reading, addressed by 64-bit positions, that never reads past its end.
class InputFile
{
public:
    explicit InputFile(const char* pPath)
        : m_pFile(pPath ? std::fopen(pPath, "rb") : nullptr)
    {
        if (m_pFile && fseeko(m_pFile, 0, SEEK_END) == 0)
        {
            const off_t end = ftello(m_pFile);
            m_bOpen = end >= 0;
            m_uSize = m_bOpen ? uint64_t(end) : 0;
        }
    }
    ~InputFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return m_bOpen; }
    uint64_t size() const { return m_uSize; }

    // Reads up to uCount bytes at uPos; returns how many the file held there.
    size_t readSome(uint64_t uPos, void* pDest, size_t uCount)
    {
        if (!m_bOpen || uPos >= m_uSize)
            return 0;
        uCount = size_t(std::min<uint64_t>(uCount, m_uSize - uPos));
        if (uPos > uint64_t(std::numeric_limits<off_t>::max()) ||
            fseeko(m_pFile, off_t(uPos), SEEK_SET) != 0)
            return 0;
        return std::fread(pDest, 1, uCount, m_pFile);
    }

    // Reads exactly uCount bytes at uPos; false when the file does not hold them.
    bool read(uint64_t uPos, void* pDest, size_t uCount)
    {
        return readSome(uPos, pDest, uCount) == uCount;
    }

private:
    std::FILE* m_pFile;
    bool m_bOpen = false;
    uint64_t m_uSize = 0;
};

struct Chunk
{
    uint64_t uDataPos = 0; // first byte after the chunk's 8-byte header
    uint32_t uSize = 0;    // size as declared
};

// Walks the chunks from uPos until one with the id is found. Chunks are skipped by their
// declared size with no pad byte after an odd size, as some writers omit it. The walk ends
// at the first header the file does not hold; positions are 64-bit, so it always ends.
bool findChunk(InputFile& file, uint64_t uPos, const char* pId, Chunk& chunk)
{
    uint8_t header[8];
    while (file.read(uPos, header, sizeof header))
    {
        const uint32_t uSize = le32(header + 4);
        if (std::memcmp(header, pId, 4) == 0)
        {
            chunk.uDataPos = uPos + 8;
            chunk.uSize = uSize;
            return true;
        }
        uPos += 8 + uint64_t(uSize);
    }
    return false;
}

enum class Encoding
{
    Int16,
    Int24In3,
    Int32, // also 24-bit data in 4-byte containers, read as a whole 32-bit integer
    Float32,
    Float64,
};

// The accepted combinations of format tag (1 integer PCM, 3 IEEE float), bits per sample and
// container size. 16- and 24-bit data is integer whatever the tag says.
bool encodingOf(uint16_t uTag, uint16_t uBits, uint32_t uContainerBytes, Encoding& encoding,
                unsigned& uBytes)
{
    switch (uBits)
    {
    case 16:
        encoding = Encoding::Int16;
        uBytes = 2;
        return true;
    case 24:
        // Any other container would be read as silence; refuse it instead.
        if (uContainerBytes != 3 && uContainerBytes != 4)
            return false;
        encoding = uContainerBytes == 3 ? Encoding::Int24In3 : Encoding::Int32;
        uBytes = uContainerBytes;
        return true;
    case 32:
        encoding = uTag == 3 ? Encoding::Float32 : Encoding::Int32;
        uBytes = 4;
        return true;
    case 64:
        if (uTag != 3)
            return false;
        encoding = Encoding::Float64;
        uBytes = 8;
        return true;
    default:
        return false;
    }
}

template <Encoding E>
void convert(const uint8_t* pIn, float* pOut, size_t uCount)
{
    for (size_t i = 0; i < uCount; ++i)
    {
        if constexpr (E == Encoding::Int16)
        {
            pOut[i] = float(int16_t(le16(pIn))) / 32768.0f;
            pIn += 2;
        }
        else if constexpr (E == Encoding::Int24In3)
        {
            // The three bytes are the top 24 bits of a 32-bit integer.
            const uint32_t u =
                uint32_t(pIn[0]) << 8 | uint32_t(pIn[1]) << 16 | uint32_t(pIn[2]) << 24;
            pOut[i] = float(int32_t(u)) / 2147483648.0f;
            pIn += 3;
        }
        else if constexpr (E == Encoding::Int32)
        {
            pOut[i] = float(int32_t(le32(pIn))) / 2147483648.0f;
            pIn += 4;
        }
        else if constexpr (E == Encoding::Float32)
        {
            const uint32_t u = le32(pIn);
            std::memcpy(&pOut[i], &u, sizeof u);
            pIn += 4;
        }
        else
        {
            const uint64_t u = le64(pIn);
            double d;
            std::memcpy(&d, &u, sizeof d);
            pOut[i] = float(d);
            pIn += 8;
        }
    }
}

void convertBlock(Encoding encoding, const uint8_t* pIn, float* pOut, size_t uCount)
{
    switch (encoding)
    {
    case Encoding::Int16:
        convert<Encoding::Int16>(pIn, pOut, uCount);
        break;
    case Encoding::Int24In3:
        convert<Encoding::Int24In3>(pIn, pOut, uCount);
        break;
    case Encoding::Int32:
        convert<Encoding::Int32>(pIn, pOut, uCount);
        break;
    case Encoding::Float32:
        convert<Encoding::Float32>(pIn, pOut, uCount);
        break;
    case Encoding::Float64:
        convert<Encoding::Float64>(pIn, pOut, uCount);
        break;
    }
}

// Layout of the fields read from a "smpl" chunk (byte offsets into its data).
enum : size_t
{
    kSmplUnityNote = 12,
    kSmplPitchFraction = 16,
    kSmplSMPTEFormat = 20,
    kSmplSMPTEOffset = 24,
    kSmplLoopCount = 28,
    kSmplFirstLoopType = 40,
    kSmplFirstLoopStart = 44,
    kSmplFirstLoopEnd = 48,
    kSmplBytesRead = 52,
};
} // namespace

CWaveData::CWaveData(const char* pFilePath)
{
    if (pFilePath)
        m_bWaveLoaded = readWaveFile(pFilePath);
}

CWaveData::~CWaveData()
{
    releaseSamples();
}

void CWaveData::clearLoopFields()
{
    m_uLoopCount = 0;
    m_uLoopStart = 0;
    m_uLoopEnd = 0;
    m_uLoopType = 0;
    m_uMIDIUnityNote = 0;
    m_uMIDIPitchFraction = 0;
    m_uSMPTEFormat = 0;
    m_uSMPTEOffset = 0;
}

void CWaveData::releaseSamples()
{
    delete[] m_pWaveBuffer;
    m_pWaveBuffer = nullptr;
}

bool CWaveData::readWaveFile(const char* pFilePath)
{
    // Whatever happens next, the previous samples are gone.
    releaseSamples();
    m_bWaveLoaded = false;
    m_uNumChannels = 0;
    m_uSampleRate = 0;
    m_uSampleCount = 0;
    clearLoopFields();

    InputFile file(pFilePath);
    if (!file.isOpen())
        return false;

    // The RIFF header (12 bytes) is not checked; the first chunk is taken as the format chunk.
    uint8_t fmt[24];
    if (!file.read(12, fmt, sizeof fmt))
        return false;
    const uint32_t uFmtSize = le32(fmt + 4);
    const uint16_t uFormatTag = le16(fmt + 8);
    const uint16_t uChannels = le16(fmt + 10);
    const uint32_t uSampleRate = le32(fmt + 12);
    const uint16_t uBlockAlign = le16(fmt + 20);
    const uint16_t uBitsPerSample = le16(fmt + 22);
    if (uFormatTag != 1 && uFormatTag != 3)
        return false;
    if (uFmtSize < 16 || uChannels == 0 || uBlockAlign == 0)
        return false;

    Encoding encoding;
    unsigned uBytesPerSample = 0;
    if (!encodingOf(uFormatTag, uBitsPerSample, uBlockAlign / uChannels, encoding, uBytesPerSample))
        return false;

    Chunk data;
    if (!findChunk(file, 20 + uint64_t(uFmtSize), "data", data))
        return false;

    // The declared size is capped at what the file holds, so no sample is made up.
    const uint64_t uDataBytes = std::min<uint64_t>(data.uSize, file.size() - data.uDataPos);
    const uint64_t uSampleCount = uDataBytes / uBytesPerSample;
    float* pSamples = new (std::nothrow) float[std::max<uint64_t>(uSampleCount, 1)];
    if (!pSamples)
        return false;

    constexpr size_t kBlockSamples = 4096;
    uint8_t block[kBlockSamples * 8];
    uint64_t uPos = data.uDataPos;
    for (uint64_t uDone = 0; uDone < uSampleCount;)
    {
        const size_t uCount = size_t(std::min<uint64_t>(kBlockSamples, uSampleCount - uDone));
        if (!file.read(uPos, block, uCount * uBytesPerSample))
        {
            delete[] pSamples;
            return false;
        }
        convertBlock(encoding, block, pSamples + uDone, uCount);
        uPos += uCount * uBytesPerSample;
        uDone += uCount;
    }

    // The sampler chunk is looked for after the data chunk as declared. Fields that the chunk
    // (or the file) does not hold read as 0.
    Chunk smpl;
    if (findChunk(file, data.uDataPos + data.uSize, "smpl", smpl))
    {
        uint8_t fields[kSmplBytesRead] = {};
        const size_t uHeld =
            file.readSome(smpl.uDataPos, fields, std::min<size_t>(smpl.uSize, kSmplBytesRead));
        auto field = [&](size_t uOffset)
        { return uOffset + 4 <= uHeld ? le32(fields + uOffset) : 0u; };
        m_uMIDIUnityNote = field(kSmplUnityNote);
        m_uMIDIPitchFraction = field(kSmplPitchFraction);
        m_uSMPTEFormat = field(kSmplSMPTEFormat);
        m_uSMPTEOffset = field(kSmplSMPTEOffset);
        m_uLoopCount = field(kSmplLoopCount);
        m_uLoopType = field(kSmplFirstLoopType);
        // Frames to buffer positions, in 64 bits, kept inside the samples.
        const uint64_t uEnd =
            std::min<uint64_t>(uint64_t(field(kSmplFirstLoopEnd)) * uChannels, uSampleCount);
        const uint64_t uStart =
            std::min<uint64_t>(uint64_t(field(kSmplFirstLoopStart)) * uChannels, uEnd);
        m_uLoopStart = uint32_t(uStart);
        m_uLoopEnd = uint32_t(uEnd);
    }

    m_pWaveBuffer = pSamples;
    m_uNumChannels = uChannels;
    m_uSampleRate = uSampleRate;
    m_uSampleCount = uint32_t(uSampleCount);
    m_bWaveLoaded = true;
    return true;
}
