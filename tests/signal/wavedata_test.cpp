/*
 * Checks how CWaveData reads WAV files: which encodings it accepts and how it scales them to
 * float, how it walks the chunks around the data, how a sampler loop becomes buffer positions, and
 * what survives a second or failed read. Each test builds bytes with WavBuilder, writes them under
 * a fresh name through the fixture's file(), then constructs CWaveData from the path or calls
 * readWaveFile. expectConsistent states what every read must leave behind, and the hostile and
 * truncation tests run it over malformed files so a sanitizer build can catch reads outside the
 * buffer.
 */
#include "wavedata.h"

#include "wav_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "temp_folder.h"

using namespace wavfixture;

namespace
{
class WaveDataTest : public ::testing::Test
{
protected:
    // A new file in the test's folder.
    std::string file(const Bytes& bytes)
    {
        // Names count up from 0.wav, so each call in a test gets its own file. EXPECT_TRUE is used
        // because gtest's fatal assertions only work in functions returning void.
        const std::string path = m_folder.file(std::to_string(m_files++) + ".wav");
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    const TempFolder m_folder{"tvx_wav_"};
    int m_files = 0;
};

// What must hold after any read: a refused file leaves nothing behind; a loaded one has a
// buffer of its count, loop points inside it, and no more samples than the file has bytes.
void expectConsistent(const CWaveData& w, bool loaded, size_t fileSize)
{
    ASSERT_EQ(w.m_bWaveLoaded, loaded);
    if (!loaded)
    {
        EXPECT_EQ(w.m_pWaveBuffer, nullptr);
        EXPECT_EQ(w.m_uNumChannels, 0u);
        EXPECT_EQ(w.m_uSampleRate, 0u);
        EXPECT_EQ(w.m_uSampleCount, 0u);
        EXPECT_EQ(w.m_uLoopCount + w.m_uLoopStart + w.m_uLoopEnd + w.m_uLoopType +
                      w.m_uMIDIUnityNote,
                  0u);
        return;
    }
    ASSERT_NE(w.m_pWaveBuffer, nullptr);
    EXPECT_NE(w.m_uNumChannels, 0u);
    // Every accepted encoding uses at least 16 bits, so each sample costs at least 2 bytes; a
    // count above half the file size could not have come from the file's bytes.
    EXPECT_LE(uint64_t(w.m_uSampleCount) * 2, fileSize);
    EXPECT_LE(w.m_uLoopStart, w.m_uLoopEnd);
    EXPECT_LE(w.m_uLoopEnd, w.m_uSampleCount);
    // volatile keeps the loop from being dropped, so every element up to the count is really read
    // and a sanitizer build reports a buffer shorter than m_uSampleCount.
    volatile float sink = 0;
    for (uint32_t i = 0; i < w.m_uSampleCount; ++i) // every sample is readable
        sink = sink + w.m_pWaveBuffer[i];
}

struct FormatCase
{
    const char* name;
    Format format;
    Bytes payload;
    std::vector<float> expected;
};

TEST_F(WaveDataTest, ConvertsEveryAcceptedEncoding)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Expected values equal the integer placed in the top bits and divided by 2^31: 16-bit -32768
    // gives -1.0 and 16384 gives 0.5; 24-bit 4194304 shifted by 8 is 2^30, so 0.5, and -1 gives
    // -256 / 2^31. INT32_MAX / 2^31 rounds to exactly 1.0f, and 1e300 overflows float to infinity.
    const FormatCase cases[] = {
        {"16-bit PCM",
         {1, 2, 44100, 16},
         pcm16({-32768, 16384, 32767, 0}),
         {-1.0f, 0.5f, 32767 / 32768.0f, 0.0f}},
        {"16-bit with float tag reads integers",
         {3, 1, 22050, 16},
         pcm16({-16384, 8192}),
         {-0.5f, 0.25f}},
        {"24-bit in 3 bytes",
         {1, 2, 48000, 24, 6},
         pcm24({8388607, -8388608, 4194304, -1}),
         {8388607 * 256 / 2147483648.0f, -1.0f, 0.5f, -256 / 2147483648.0f}},
        {"24-bit in 4 bytes is a whole 32-bit integer",
         {1, 1, 48000, 24, 4},
         pcm32({0x7fffff00, 0x40000000, 0x00000100}),
         {8388607 * 256 / 2147483648.0f, 0.5f, 256 / 2147483648.0f}},
        {"24-bit with float tag reads integers", {3, 1, 48000, 24, 3}, pcm24({-4194304}), {-0.5f}},
        {"32-bit PCM",
         {1, 1, 96000, 32},
         pcm32({INT32_MIN, 0x40000000, INT32_MAX}),
         {-1.0f, 0.5f, 1.0f}},
        {"32-bit float kept as stored",
         {3, 2, 44100, 32},
         float32({1.5f, -3.0f, inf, nan}),
         {1.5f, -3.0f, inf, nan}},
        {"64-bit float rounded to float",
         {3, 1, 44100, 64},
         float64({0.1, -2.5, 1e300}),
         {float(0.1), -2.5f, inf}},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes bytes = WavBuilder().fmt(c.format).data(c.payload).bytes();
        CWaveData w(file(bytes).c_str());
        expectConsistent(w, true, bytes.size());
        EXPECT_EQ(w.m_uNumChannels, c.format.channels);
        EXPECT_EQ(w.m_uSampleRate, c.format.sampleRate);
        ASSERT_EQ(w.m_uSampleCount, c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            // NaN never compares equal to itself, so it is checked with isnan.
            if (std::isnan(c.expected[i]))
                EXPECT_TRUE(std::isnan(w.m_pWaveBuffer[i])) << i;
            else
                EXPECT_EQ(w.m_pWaveBuffer[i], c.expected[i]) << i;
        }
    }
}

TEST_F(WaveDataTest, StereoFileOfThousandFrames)
{
    Bytes payload;
    // 2000 interleaved samples make 1000 stereo frames, rising by 32 from -32768 to 31200, all
    // within [-1, 1) after dividing by 32768.
    for (int i = 0; i < 2000; ++i)
        put16(payload, uint32_t(i * 32 - 32768));
    CWaveData w(file(WavBuilder().fmt({}).data(payload).bytes()).c_str());
    ASSERT_TRUE(w.m_bWaveLoaded);
    EXPECT_EQ(w.m_uNumChannels, 2u);
    EXPECT_EQ(w.m_uSampleCount, 2000u);
    EXPECT_EQ(w.m_pWaveBuffer[0], -1.0f);
    for (uint32_t i = 0; i < w.m_uSampleCount; ++i)
        ASSERT_TRUE(w.m_pWaveBuffer[i] >= -1.0f && w.m_pWaveBuffer[i] < 1.0f) << i;
}

TEST_F(WaveDataTest, RefusesUnsupportedFormats)
{
    // Each format gets the same 64-byte payload, so only the fmt fields decide the refusal; 12
    // bits are refused even with a 4-byte block align.
    const Format cases[] = {
        {1, 1, 44100, 8},       // 8-bit
        {1, 1, 44100, 64},      // 64-bit integer
        {3, 1, 44100, 8},       // 8-bit float tag
        {1, 2, 44100, 12, 4},   // odd depth
        {2, 1, 44100, 16},      // ADPCM tag
        {0xFFFE, 2, 44100, 16}, // extensible tag
        {0, 1, 44100, 16},
    };
    for (const Format& f : cases)
    {
        SCOPED_TRACE(testing::Message() << "tag " << f.tag << " bits " << f.bits);
        const Bytes bytes = WavBuilder().fmt(f).data(Bytes(64, 0x11)).bytes();
        CWaveData w(file(bytes).c_str());
        expectConsistent(w, false, bytes.size());
    }
}

TEST_F(WaveDataTest, WalksChunksAroundTheData)
{
    Format ext;
    // With extraBytes left at -1, fmt() writes chunkSize - 16 zero bytes after the fields, here 2
    // and for bigExt 24; the data chunk is found only if they are skipped.
    ext.chunkSize = 18; // extension size field
    Format bigExt;
    bigExt.chunkSize = 40;
    const Bytes samples = pcm16({100, 200, 300, 400});
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"18-byte format chunk", WavBuilder().fmt(ext).data(samples).bytes()},
        {"40-byte format chunk", WavBuilder().fmt(bigExt).data(samples).bytes()},
        {"LIST before data",
         WavBuilder().fmt({}).chunk("LIST", Bytes(26, 'x')).data(samples).bytes()},
        {"fact and LIST before data", WavBuilder()
                                          .fmt(ext)
                                          .chunk("fact", pcm32({4}))
                                          .chunk("LIST", Bytes(4, 'y'))
                                          .data(samples)
                                          .bytes()},
        // No pad byte is skipped after an odd-sized chunk: writers that omit it stay readable.
        {"odd LIST without pad",
         WavBuilder().fmt({}).chunk("LIST", Bytes(5, 'z')).data(samples).bytes()},
        // The RIFF and form ids and the first chunk's id are not checked.
        {"unchecked ids", WavBuilder("RIFX", "AVI ").fmt({}, "junk").data(samples).bytes()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWaveData w(file(c.bytes).c_str());
        expectConsistent(w, true, c.bytes.size());
        ASSERT_EQ(w.m_uSampleCount, 4u);
        // 400 / 32768 shows the last sample came from the data payload rather than from a skipped
        // chunk's bytes.
        EXPECT_EQ(w.m_pWaveBuffer[3], 400 / 32768.0f);
    }

    // A writer that pads an odd chunk is read misaligned, as the format's own size says.
    Bytes padded = WavBuilder()
                       .fmt({})
                       .chunk("LIST", Bytes{'a', 'b', 'c', 'd', 'e', 0}, 5)
                       .data(samples)
                       .bytes();
    CWaveData w(file(padded).c_str());
    expectConsistent(w, false, padded.size());
}

TEST_F(WaveDataTest, SamplerLoopBecomesBufferPositions)
{
    Bytes frames;
    for (int i = 0; i < 600; ++i)
        put16(frames, uint32_t(i));
    // Unity note 61, pitch fraction, SMPTE format 25 and offset, then 2 loops of type 1 from frame
    // 100 to frame 200; the 3-byte LIST before it is odd-sized and unpadded.
    Sampler s{61, 0x80000000u, 25, 0x01020304, 2, 1, 100, 200};
    CWaveData w(file(WavBuilder().fmt({}).data(frames).chunk("LIST", Bytes(3, 'q')).smpl(s).bytes())
                    .c_str());
    ASSERT_TRUE(w.m_bWaveLoaded);
    // Loop points are in interleaved samples: frames 100 and 200 times 2 channels give 200 and
    // 400.
    EXPECT_EQ(w.m_uLoopStart, 200u);
    EXPECT_EQ(w.m_uLoopEnd, 400u);
    EXPECT_EQ(w.m_uLoopCount, 2u);
    EXPECT_EQ(w.m_uLoopType, 1u);
    EXPECT_EQ(w.m_uMIDIUnityNote, 61u);
    EXPECT_EQ(w.m_uMIDIPitchFraction, 0x80000000u);
    EXPECT_EQ(w.m_uSMPTEFormat, 25u);
    EXPECT_EQ(w.m_uSMPTEOffset, 0x01020304u);

    // Reading a file without a sampler chunk into the same object clears every loop field.
    ASSERT_TRUE(w.readWaveFile(file(WavBuilder().fmt({}).data(frames).bytes()).c_str()));
    EXPECT_EQ(w.m_uLoopStart + w.m_uLoopEnd + w.m_uLoopCount + w.m_uLoopType, 0u);
    EXPECT_EQ(w.m_uMIDIUnityNote + w.m_uMIDIPitchFraction + w.m_uSMPTEFormat + w.m_uSMPTEOffset,
              0u);
}

TEST_F(WaveDataTest, SecondReadReplacesAndFailedReadReleases)
{
    CWaveData w(file(WavBuilder().fmt({}).data(pcm16({1, 2, 3, 4, 5, 6})).bytes()).c_str());
    ASSERT_TRUE(w.m_bWaveLoaded);
    ASSERT_EQ(w.m_uSampleCount, 6u);

    // A mono 32-bit file replaces the stereo 6-sample one: 0x40000000 / 2^31 is 0.5, and channels,
    // rate and count all follow the new file.
    ASSERT_TRUE(w.readWaveFile(
        file(WavBuilder().fmt({1, 1, 8000, 32}).data(pcm32({0x40000000})).bytes()).c_str()));
    EXPECT_TRUE(w.m_bWaveLoaded);
    EXPECT_EQ(w.m_uNumChannels, 1u);
    EXPECT_EQ(w.m_uSampleRate, 8000u);
    ASSERT_EQ(w.m_uSampleCount, 1u);
    EXPECT_EQ(w.m_pWaveBuffer[0], 0.5f);

    // A failed read leaves nothing of the previous file (the sanitizer build checks that each
    // buffer is released exactly once).
    const Bytes eightBit = WavBuilder().fmt({1, 1, 8000, 8}).data(Bytes(4, 0x80)).bytes();
    EXPECT_FALSE(w.readWaveFile(file(eightBit).c_str()));
    expectConsistent(w, false, eightBit.size());
    // Each of these returns false and leaves the unloaded state; /dev/zero never ends, so the test
    // finishes only if reading it stops on its own.
    EXPECT_FALSE(w.readWaveFile("/nonexistent/tvx/file.wav"));
    EXPECT_FALSE(w.readWaveFile(nullptr));
    expectConsistent(w, false, 0);
    EXPECT_FALSE(w.readWaveFile(m_folder.path.c_str())); // a folder opens but reads nothing
    EXPECT_FALSE(w.readWaveFile("/dev/zero"));
    expectConsistent(w, false, 0);

    // A default-constructed object and one built from a missing path start in the same state a
    // failed read leaves.
    CWaveData none;
    expectConsistent(none, false, 0);
    CWaveData missing("/nonexistent/tvx/file.wav");
    expectConsistent(missing, false, 0);
}

// Hostile files: each gives false, or a load bounded by what the file holds.
struct HostileCase
{
    const char* name;
    Bytes bytes;
    bool loaded;
    uint32_t sampleCount;
    uint32_t loopStart;
    uint32_t loopEnd;
};

// n must not exceed the size; the by-value copy is shortened and returned.
Bytes dropLast(Bytes b, size_t n)
{
    b.resize(b.size() - n);
    return b;
}

std::vector<HostileCase> hostileCases()
{
    Format mono16{1, 1, 44100, 16};
    Format stereo16;
    Format short8 = mono16;
    short8.chunkSize = 8;
    Format fmtHuge = mono16;
    fmtHuge.chunkSize = 0xFFFFFFFF;
    fmtHuge.extraBytes = 0;
    Format zeroChannels24{1, 0, 44100, 24, 3};
    Format zeroChannels16{1, 0, 44100, 16, 2};
    Format align5{1, 1, 44100, 24, 5};
    Format align6Mono{1, 1, 44100, 24, 6};
    Format align2{1, 1, 44100, 24, 2};
    const Bytes ten = pcm16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

    Bytes zeroAlignBytes = WavBuilder().fmt(mono16).data(ten).bytes();
    // Offsets 32 and 33 hold block align: 12 bytes of RIFF header, 8 of fmt header, then tag,
    // channels, rate and byte rate take 2, 2, 4 and 4.
    zeroAlignBytes[32] = zeroAlignBytes[33] = 0; // block align field

    // With the stereo format each frame point doubles into samples and is held within the 10
    // samples: 3 and 1000 give 6 and 10; 4 and 2 give 8 and 4, the start lowered to 4; 0x80000001
    // and 0x80000002 would wrap to 2 and 4 in 32 bits, yet both give 10; 1 and 4 give 2 and 8.
    Sampler beyond{60, 0, 0, 0, 1, 0, 3, 1000};
    Sampler startAfterEnd{60, 0, 0, 0, 1, 0, 4, 2};
    Sampler wraps{60, 0, 0, 0, 1, 0, 0x80000001u, 0x80000002u}; // times 2 channels wraps in 32 bits
    Sampler loop{60, 0, 0, 0, 1, 0, 1, 4};

    // Faults in the header, fmt chunk or chunk walk before the data refuse the file; a data size
    // that disagrees with the bytes present loads only the whole samples present, so 7 bytes give
    // 3. A cut smpl drops the loop: 50 and 46 bytes stop inside loop end (payload offset 48) and
    // loop start (44), and dropping 14 leaves 46 of 60.
    return {
        {"empty file", {}, false, 0, 0, 0},
        {"RIFF header only", Bytes(WavBuilder().bytes()), false, 0, 0, 0},
        {"format fields cut short", dropLast(WavBuilder().fmt(mono16).bytes(), 3), false, 0, 0, 0},
        {"format chunk of size 8", WavBuilder().fmt(short8).data(ten).bytes(), false, 0, 0, 0},
        {"format chunk size 4 GiB", WavBuilder().fmt(fmtHuge).data(ten).bytes(), false, 0, 0, 0},
        {"zero channels, 24-bit", WavBuilder().fmt(zeroChannels24).data(ten).bytes(), false, 0, 0,
         0},
        {"zero channels, 16-bit", WavBuilder().fmt(zeroChannels16).data(ten).bytes(), false, 0, 0,
         0},
        {"zero block align", zeroAlignBytes, false, 0, 0, 0},
        {"24-bit with block align 5", WavBuilder().fmt(align5).data(ten).bytes(), false, 0, 0, 0},
        {"24-bit with 6-byte container", WavBuilder().fmt(align6Mono).data(ten).bytes(), false, 0,
         0, 0},
        {"24-bit with 2-byte container", WavBuilder().fmt(align2).data(ten).bytes(), false, 0, 0,
         0},
        {"no data chunk", WavBuilder().fmt(mono16).chunk("LIST", ten).bytes(), false, 0, 0, 0},
        {"chunk size 4 GiB before data",
         WavBuilder().fmt(mono16).chunk("LIST", ten, 0xFFFFFFFF).data(ten).bytes(), false, 0, 0, 0},
        {"data header cut short", WavBuilder().fmt(mono16).raw({'d', 'a', 't', 'a', 10}).bytes(),
         false, 0, 0, 0},
        {"data size 4 GiB in a small file", WavBuilder().fmt(mono16).data(ten, 0xFFFFFFFF).bytes(),
         true, 10, 0, 0},
        {"data shorter than declared", WavBuilder().fmt(mono16).data(ten, 1000).bytes(), true, 10,
         0, 0},
        {"data size not a multiple of the sample",
         WavBuilder().fmt(mono16).data(Bytes(7, 1)).bytes(), true, 3, 0, 0},
        {"empty data chunk", WavBuilder().fmt(mono16).data({}).bytes(), true, 0, 0, 0},
        {"loop end beyond the data", WavBuilder().fmt(stereo16).data(ten).smpl(beyond).bytes(),
         true, 10, 6, 10},
        {"loop start after its end",
         WavBuilder().fmt(stereo16).data(ten).smpl(startAfterEnd).bytes(), true, 10, 4, 4},
        {"loop points wrap in 32 bits", WavBuilder().fmt(stereo16).data(ten).smpl(wraps).bytes(),
         true, 10, 10, 10},
        {"smpl cut inside the loop end",
         WavBuilder().fmt(stereo16).data(ten).smpl(loop, 50).bytes(), true, 10, 0, 0},
        {"smpl cut inside the loop start",
         WavBuilder().fmt(stereo16).data(ten).smpl(loop, 46).bytes(), true, 10, 0, 0},
        {"smpl past the end of the file",
         dropLast(WavBuilder().fmt(stereo16).data(ten).smpl(loop).bytes(), 14), true, 10, 0, 0},
        {"smpl with loop", WavBuilder().fmt(stereo16).data(ten).smpl(loop).bytes(), true, 10, 2, 8},
    };
}

TEST_F(WaveDataTest, HostileFilesAreRefusedOrBounded)
{
    for (const HostileCase& c : hostileCases())
    {
        SCOPED_TRACE(c.name);
        // A fresh object per case keeps one case's leftovers from hiding another's.
        CWaveData w;
        EXPECT_EQ(w.readWaveFile(file(c.bytes).c_str()), c.loaded);
        expectConsistent(w, c.loaded, c.bytes.size());
        EXPECT_EQ(w.m_uSampleCount, c.sampleCount);
        EXPECT_EQ(w.m_uLoopStart, c.loopStart);
        EXPECT_EQ(w.m_uLoopEnd, c.loopEnd);
    }
}

// Every prefix of a file with all chunk kinds: each cut lands in another field.
TEST_F(WaveDataTest, TruncatedAtEveryByte)
{
    Format ext;
    ext.chunkSize = 18;
    const Bytes whole = WavBuilder()
                            .fmt(ext)
                            .chunk("LIST", Bytes(5, 'l'))
                            .data(pcm16({1, 2, 3, 4, 5, 6, 7, 8}))
                            .smpl(Sampler{60, 0, 0, 0, 1, 0, 1, 3})
                            .bytes();
    const std::string path = file(whole);
    for (size_t n = 0; n <= whole.size(); ++n)
    {
        SCOPED_TRACE(n);
        // The same path is rewritten for each prefix; the RIFF size field still holds the whole
        // file's size, so it overstates every cut.
        ASSERT_TRUE(writeFile(path, Bytes(whole.begin(), whole.begin() + n)));
        CWaveData w(path.c_str());
        // Data samples start after 12 bytes of RIFF header, 8 + 18 of fmt, 8 + 5 of unpadded LIST
        // and 8 of data header, at byte 59. A prefix reaching it loads even with no sample bytes;
        // n = 64 holds 5 data bytes, so 2 samples, and a cut inside smpl still loads all 8.
        const size_t dataStart = 12 + 8 + 18 + 8 + 5 + 8;
        const bool expectLoaded = n >= dataStart;
        expectConsistent(w, expectLoaded, n);
        if (expectLoaded)
        {
            EXPECT_EQ(w.m_uSampleCount, std::min<size_t>(8, (n - dataStart) / 2));
        }
    }
}

// Above 2^24 samples a single-precision count rounds; the count must be exact.
TEST_F(WaveDataTest, LargeSampleCountIsExact)
{
    // 33554438 / 2 = 16777219 = 2^24 + 3 samples, a count single-precision float cannot hold and
    // would round to 2^24 + 4.
    const size_t dataBytes = 33554438; // 16 777 219 16-bit samples
    Bytes payload(dataBytes, 0);
    payload[dataBytes - 2] = 0x00;
    // 0x00, 0x40 little-endian is 16384, so index 16777218 reads 0.5 only if the count reaches it.
    payload[dataBytes - 1] = 0x40; // last sample 0.5
    CWaveData w(file(WavBuilder().fmt({1, 1, 44100, 16}).data(payload).bytes()).c_str());
    ASSERT_TRUE(w.m_bWaveLoaded);
    ASSERT_EQ(w.m_uSampleCount, 16777219u);
    EXPECT_EQ(w.m_pWaveBuffer[16777218], 0.5f);
}
} // namespace
