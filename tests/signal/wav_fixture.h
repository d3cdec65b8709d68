#pragma once

// Builds WAV files byte by byte, including malformed ones: every size and field is whatever
// the test says. Shared by the WAV reader tests and the fuzz seed generator.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace wavfixture
{
using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

inline void putId(Bytes& b, const char* id)
{
    b.insert(b.end(), id, id + 4);
}

// Sample payloads, low byte first.
inline Bytes pcm16(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        put16(b, uint32_t(v));
    return b;
}

inline Bytes pcm24(std::initializer_list<int32_t> values)
{
    Bytes b;
    for (int32_t v : values)
        for (int i = 0; i < 3; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return b;
}

inline Bytes pcm32(std::initializer_list<int64_t> values)
{
    Bytes b;
    for (int64_t v : values)
        put32(b, uint32_t(v));
    return b;
}

inline Bytes float32(std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        put32(b, u);
    }
    return b;
}

inline Bytes float64(std::initializer_list<double> values)
{
    Bytes b;
    for (double v : values)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        put32(b, uint32_t(u));
        put32(b, uint32_t(u >> 32));
    }
    return b;
}

struct Format
{
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint16_t bits = 16;
    uint16_t blockAlign = 0; // 0: channels * bits / 8
    uint32_t chunkSize = 16; // declared size
    int64_t extraBytes = -1; // zeros written after the 16 bytes of fields; -1: chunkSize - 16
};

struct Sampler
{
    uint32_t unityNote = 60;
    uint32_t pitchFraction = 0;
    uint32_t smpteFormat = 0;
    uint32_t smpteOffset = 0;
    uint32_t loopCount = 1;
    uint32_t loopType = 0;
    uint32_t loopStart = 0; // frames
    uint32_t loopEnd = 0;   // frames
};

// A RIFF/WAVE file assembled chunk by chunk in the order of the calls.
class WavBuilder
{
public:
    explicit WavBuilder(const char* riffId = "RIFF", const char* formId = "WAVE")
    {
        putId(m_bytes, riffId);
        put32(m_bytes, 0); // patched by bytes()
        putId(m_bytes, formId);
    }

    WavBuilder& fmt(const Format& f, const char* id = "fmt ")
    {
        putId(m_bytes, id);
        put32(m_bytes, f.chunkSize);
        put16(m_bytes, f.tag);
        put16(m_bytes, f.channels);
        put32(m_bytes, f.sampleRate);
        const uint32_t align = f.blockAlign ? f.blockAlign : uint32_t(f.channels * f.bits / 8);
        put32(m_bytes, f.sampleRate * align);
        put16(m_bytes, align);
        put16(m_bytes, f.bits);
        const int64_t extra = f.extraBytes >= 0 ? f.extraBytes : int64_t(f.chunkSize) - 16;
        if (extra > 0)
            m_bytes.insert(m_bytes.end(), size_t(extra), 0);
        return *this;
    }

    // A chunk with the payload; declaredSize overrides the size written in its header.
    WavBuilder& chunk(const char* id, const Bytes& payload, int64_t declaredSize = -1)
    {
        putId(m_bytes, id);
        put32(m_bytes, declaredSize < 0 ? uint32_t(payload.size()) : uint32_t(declaredSize));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
        return *this;
    }

    WavBuilder& data(const Bytes& payload, int64_t declaredSize = -1)
    {
        return chunk("data", payload, declaredSize);
    }

    // A "smpl" chunk with one loop; keepBytes < 52 cuts its data short (and its declared size).
    WavBuilder& smpl(const Sampler& s, size_t keepBytes = 60)
    {
        Bytes p;
        put32(p, 0x01020304); // manufacturer
        put32(p, 0x05060708); // product
        put32(p, 22675);      // sample period
        put32(p, s.unityNote);
        put32(p, s.pitchFraction);
        put32(p, s.smpteFormat);
        put32(p, s.smpteOffset);
        put32(p, s.loopCount);
        put32(p, 0); // sampler data size
        put32(p, 7); // cue point id
        put32(p, s.loopType);
        put32(p, s.loopStart);
        put32(p, s.loopEnd);
        put32(p, 0); // fraction
        put32(p, 0); // play count
        if (keepBytes < p.size())
            p.resize(keepBytes);
        return chunk("smpl", p);
    }

    WavBuilder& raw(const Bytes& b)
    {
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
        return *this;
    }

    Bytes bytes() const
    {
        Bytes b = m_bytes;
        const uint32_t riffSize = uint32_t(b.size() - 8);
        for (int i = 0; i < 4; ++i)
            b[4 + i] = uint8_t(riffSize >> (8 * i));
        return b;
    }

private:
    Bytes m_bytes;
};

inline bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A set of small valid and near-valid files covering the reader's paths: every accepted
// encoding, extended format chunks, chunks before and after the data, sampler loops.
struct NamedFile
{
    std::string name;
    Bytes bytes;
};

inline std::vector<NamedFile> seedFiles()
{
    Format stereo16;
    Format mono24{1, 1, 48000, 24, 3};
    Format stereo24in4{1, 2, 48000, 24, 8};
    Format mono32{1, 1, 96000, 32};
    Format float32f{3, 2, 44100, 32};
    Format float64f{3, 1, 44100, 64};
    Format ext16 = stereo16;
    ext16.chunkSize = 18;
    Sampler loop{60, 0, 0, 0, 1, 0, 1, 3};
    return {
        {"pcm16_stereo.wav",
         WavBuilder().fmt(stereo16).data(pcm16({-32768, 16384, 0, 32767, 1, -1})).bytes()},
        {"pcm24_mono.wav",
         WavBuilder().fmt(mono24).data(pcm24({8388607, -8388608, 0, 42})).bytes()},
        {"pcm24_in4.wav",
         WavBuilder().fmt(stereo24in4).data(pcm32({0x7fffff00, -256, 0, 1})).bytes()},
        {"pcm32_mono.wav",
         WavBuilder().fmt(mono32).data(pcm32({INT32_MIN, 0x40000000, 0})).bytes()},
        {"float32.wav",
         WavBuilder().fmt(float32f).data(float32({1.5f, -0.25f, 0.0f, 1e30f})).bytes()},
        {"float64.wav", WavBuilder().fmt(float64f).data(float64({0.1, -1e300, 2.0})).bytes()},
        {"ext_fmt_list.wav", WavBuilder()
                                 .fmt(ext16)
                                 .chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'})
                                 .data(pcm16({1, 2, 3, 4}))
                                 .bytes()},
        {"smpl_loop.wav",
         WavBuilder().fmt(stereo16).data(pcm16({1, 2, 3, 4, 5, 6, 7, 8})).smpl(loop).bytes()},
        {"list_smpl.wav", WavBuilder()
                              .fmt(mono24)
                              .data(pcm24({1, 2, 3}))
                              .chunk("LIST", Bytes(6, 'a'))
                              .smpl(loop, 36)
                              .bytes()},
    };
}
} // namespace wavfixture
