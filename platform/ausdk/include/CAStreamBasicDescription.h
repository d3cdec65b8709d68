#pragma once
// A stream description with the helpers the base classes use. The base classes take one kind
// of stream: 32-bit float, non-interleaved (one buffer per channel).
#include <CoreAudio/CoreAudioTypes.h>

#include "nonblocking.h"

class CAStreamBasicDescription : public AudioStreamBasicDescription
{
public:
    CAStreamBasicDescription();
    CAStreamBasicDescription(const AudioStreamBasicDescription& desc);
    // 32-bit float linear PCM with that rate and channel count.
    CAStreamBasicDescription(double sampleRate, UInt32 channels, bool interleaved = false);

    void SetAUCanonical(UInt32 channels, bool interleaved);
    UInt32 NumberChannels() const TVX_NONBLOCKING { return mChannelsPerFrame; }
    bool IsInterleaved() const { return !(mFormatFlags & kAudioFormatFlagIsNonInterleaved); }
    // The float, non-interleaved layout the base classes render in (any rate and channel count).
    bool IsAUCanonical() const;
    // Zero fields of either side count as wildcards when interpretWildcards is set.
    bool IsEqual(const AudioStreamBasicDescription& other, bool interpretWildcards = true) const;
};
