/*
 * Defines the plain records that Core Audio calls share: SMPTE and sample/host time stamps, single
 * buffers and variable-length buffer lists, and the basic stream description with its format
 * flags. For C++ it adds a helper that fills a stream description for linear PCM from the sample
 * rate, channel count, sample size, number kind, byte order and layout. Time stamps use mFlags to
 * say which of their fields hold data. Stream descriptions carry sizes and flags that must agree
 * with each other.
 */
#pragma once
// Core Audio's shared records: time stamps, buffer lists and stream descriptions.
#include <MacTypes.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct SMPTETime
    {
        SInt16 mSubframes;
        SInt16 mSubframeDivisor;
        UInt32 mCounter;
        UInt32 mType;
        UInt32 mFlags;
        SInt16 mHours;
        SInt16 mMinutes;
        SInt16 mSeconds;
        SInt16 mFrames;
    } SMPTETime;

    // Bits for AudioTimeStamp::mFlags; a reader uses only the fields whose bit is set.
    enum
    {
        kAudioTimeStampSampleTimeValid = 1u << 0,
        kAudioTimeStampHostTimeValid = 1u << 1,
        kAudioTimeStampRateScalarValid = 1u << 2,
        kAudioTimeStampWordClockTimeValid = 1u << 3,
        kAudioTimeStampSMPTETimeValid = 1u << 4
    };

    typedef struct AudioTimeStamp
    {
        Float64 mSampleTime;
        UInt64 mHostTime;
        // Valid only when kAudioTimeStampRateScalarValid is set in mFlags.
        Float64 mRateScalar;
        UInt64 mWordClockTime;
        SMPTETime mSMPTETime;
        UInt32 mFlags;
        UInt32 mReserved;
    } AudioTimeStamp;

    // mDataByteSize counts the bytes at mData; mNumberChannels tells how many interleaved channels
    // those bytes hold.
    typedef struct AudioBuffer
    {
        UInt32 mNumberChannels;
        UInt32 mDataByteSize;
        void* mData;
    } AudioBuffer;

    // Variable length: mNumberBuffers buffers follow (declared as one).
    typedef struct AudioBufferList
    {
        // The number of AudioBuffer entries actually present after this count.
        UInt32 mNumberBuffers;
        AudioBuffer mBuffers[1];
    } AudioBufferList;

    // All size fields describe one format, so bytes per frame, channel count and bits per channel
    // must agree with mFormatFlags.
    typedef struct AudioStreamBasicDescription
    {
        Float64 mSampleRate;
        UInt32 mFormatID;
        UInt32 mFormatFlags;
        UInt32 mBytesPerPacket;
        UInt32 mFramesPerPacket;
        UInt32 mBytesPerFrame;
        UInt32 mChannelsPerFrame;
        UInt32 mBitsPerChannel;
        UInt32 mReserved;
    } AudioStreamBasicDescription;

    enum
    {
        kAudioFormatLinearPCM = 0x6C70636D /* 'lpcm' */
    };

    // Bits for mFormatFlags; float and signed integer are separate bits.
    enum
    {
        kAudioFormatFlagIsFloat = 1u << 0,
        kAudioFormatFlagIsBigEndian = 1u << 1,
        kAudioFormatFlagIsSignedInteger = 1u << 2,
        // Packed means the sample fills its whole container; otherwise AlignedHigh says the valid
        // bits sit at the top of it.
        kAudioFormatFlagIsPacked = 1u << 3,
        kAudioFormatFlagIsAlignedHigh = 1u << 4,
        kAudioFormatFlagIsNonInterleaved = 1u << 5,
        kAudioFormatFlagIsNonMixable = 1u << 6,
        // The one format the Audio Unit base classes take: 32-bit float, one buffer per channel.
        kAudioFormatFlagsCanonical = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked,
        // Differs from the plain canonical flags only by the non-interleaved bit.
        kAudioFormatFlagsAudioUnitCanonical =
            kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved
    };

#ifdef __cplusplus
}

// Linear PCM of that rate, channel count and sample size; one buffer per channel when
// non-interleaved.
inline void FillOutASBDForLPCM(AudioStreamBasicDescription& outASBD, Float64 inSampleRate,
                               UInt32 inChannelsPerFrame, UInt32 inValidBitsPerChannel,
                               UInt32 inTotalBitsPerChannel, bool inIsFloat, bool inIsBigEndian,
                               bool inIsNonInterleaved = false)
{
    // Value-initialises every field first, so mReserved and anything not set below ends up zero.
    outASBD = AudioStreamBasicDescription();
    outASBD.mSampleRate = inSampleRate;
    outASBD.mFormatID = kAudioFormatLinearPCM;
    // Example: integer samples, little-endian, 24 valid of 32 total bits and interleaved give
    // SignedInteger | AlignedHigh; 32 valid of 32 would give Packed instead.
    outASBD.mFormatFlags =
        (inIsFloat ? kAudioFormatFlagIsFloat : kAudioFormatFlagIsSignedInteger) |
        (inIsBigEndian ? kAudioFormatFlagIsBigEndian : 0) |
        (inValidBitsPerChannel == inTotalBitsPerChannel ? kAudioFormatFlagIsPacked
                                                        : kAudioFormatFlagIsAlignedHigh) |
        (inIsNonInterleaved ? kAudioFormatFlagIsNonInterleaved : 0);
    // Integer division, so a total that is not a multiple of 8 loses its remainder bits.
    const UInt32 bytes = inTotalBitsPerChannel / 8;
    // An interleaved frame holds every channel, so 32-bit stereo gives 8 bytes per frame; a
    // non-interleaved buffer holds one channel, giving 4.
    outASBD.mBytesPerPacket = outASBD.mBytesPerFrame =
        inIsNonInterleaved ? bytes : bytes * inChannelsPerFrame;
    // Linear PCM has one frame per packet, so packet and frame sizes match.
    outASBD.mFramesPerPacket = 1;
    outASBD.mChannelsPerFrame = inChannelsPerFrame;
    // Records the valid bits; the container size shows only in the byte counts.
    outASBD.mBitsPerChannel = inValidBitsPerChannel;
}
#endif
