/*
 * Wraps AudioStreamBasicDescription with constructors, a setter that fills it as 32-bit float
 * linear PCM, a test for the audio-unit canonical form, and a field-by-field comparison. The
 * three-argument constructor sets mSampleRate first because SetAUCanonical reads it back.
 */
#include "CAStreamBasicDescription.h"

#include <cmath>

CAStreamBasicDescription::CAStreamBasicDescription()
    : AudioStreamBasicDescription()
{
}

CAStreamBasicDescription::CAStreamBasicDescription(const AudioStreamBasicDescription& desc)
    : AudioStreamBasicDescription(desc)
{
}

CAStreamBasicDescription::CAStreamBasicDescription(double sampleRate, UInt32 channels,
                                                   bool interleaved)
    : AudioStreamBasicDescription()
{
    mSampleRate = sampleRate;
    SetAUCanonical(channels, interleaved);
}

void CAStreamBasicDescription::SetAUCanonical(UInt32 channels, bool interleaved)
{
    // The arguments are 32 valid bits in 32-bit samples, float, not big-endian, and
    // non-interleaved when interleaved is false.
    FillOutASBDForLPCM(*this, mSampleRate, channels, 32, 32, true, false, !interleaved);
}

bool CAStreamBasicDescription::IsAUCanonical() const
{
    // Each frame must hold one 4-byte sample. Interleaved stereo, with 8 bytes per frame, fails,
    // and so does a NaN, infinite or zero rate.
    return mFormatID == kAudioFormatLinearPCM &&
           mFormatFlags == kAudioFormatFlagsAudioUnitCanonical && mBitsPerChannel == 32 &&
           mBytesPerFrame == 4 && mBytesPerPacket == 4 && mFramesPerPacket == 1 &&
           std::isfinite(mSampleRate) && mSampleRate > 0;
}

bool CAStreamBasicDescription::IsEqual(const AudioStreamBasicDescription& o, bool wild) const
{
    // With wild set, a zero on either side matches anything: a rate of 0 matches 44100, but 44100
    // never matches 48000.
    auto same = [wild](auto a, auto b) { return a == b || (wild && (a == 0 || b == 0)); };
    return same(mSampleRate, o.mSampleRate) && same(mFormatID, o.mFormatID) &&
           same(mFormatFlags, o.mFormatFlags) && same(mBytesPerPacket, o.mBytesPerPacket) &&
           same(mFramesPerPacket, o.mFramesPerPacket) && same(mBytesPerFrame, o.mBytesPerFrame) &&
           same(mChannelsPerFrame, o.mChannelsPerFrame) && same(mBitsPerChannel, o.mBitsPerChannel);
}
