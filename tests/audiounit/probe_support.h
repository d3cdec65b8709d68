/*
 * Registers the binding over ProbeEffect as one Audio Unit component and passes both the factory
 * and the component entry, so a unit can be opened either way. Also has helpers that turn
 * CoreFoundation strings and arrays into std::string and build ramp inputs.
 */
#pragma once

// The test build of the binding over ProbeEffect, registered once as an Audio Unit component.

#include <AudioToolbox/AudioToolbox.h>

#include <string>
#include <vector>

#include "Tavrix2AUFilter.h"
#include "au_test_unit.h"
#include "au_probe_setup.h"

extern "C" OSStatus Tavrix2AUFilterEntry(ComponentParameters* params, Tavrix2AUFilter* obj);
extern "C" void* Tavrix2AUFilterFactory(const AudioComponentDescription* inDesc);

inline AudioComponent probeComponent()
{
    static const AudioComponentDescription desc = {
        kAudioUnitType_MusicEffect, 0x50726F62 /* 'Prob' */, 0x54767854 /* 'TvxT' */, 0, 0};
    // A static local, so registration runs once per process and later calls return the same
    // component.
    static AudioComponent comp = TvxAudioComponentRegister(
        &desc, CFSTR("Probe"), 1,
        reinterpret_cast<AudioComponentFactoryFunction>(&Tavrix2AUFilterFactory),
        reinterpret_cast<ComponentRoutine>(&Tavrix2AUFilterEntry));
    return comp;
}

inline std::string str(CFStringRef s)
{
    // A string that does not fit in 512 bytes of UTF-8 makes CFStringGetCString fail, and that
    // gives "<unencodable>".
    if (!s)
        return "<null>";
    char buffer[512];
    return CFStringGetCString(s, buffer, sizeof(buffer), kCFStringEncodingUTF8) ? buffer
                                                                                : "<unencodable>";
}

inline std::vector<std::string> strings(CFArrayRef array)
{
    std::vector<std::string> v;
    // A null array gives an empty vector.
    for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
        v.push_back(str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return v;
}

// Channels of frames: channel c, frame i = (i + 1) / 64 * (c ? -1 : 1) * (1 + c / 4).
inline TestUnit::Channels ramp(UInt32 channels, UInt32 frames)
{
    TestUnit::Channels v(channels, std::vector<float>(frames));
    // Channel 1, frame 0, for example, is 1 / 64 * -1 * 1.25 = -0.01953125.
    for (UInt32 c = 0; c < channels; ++c)
        for (UInt32 i = 0; i < frames; ++i)
            v[c][i] = static_cast<float>(i + 1) / 64.0f * (c ? -1.0f : 1.0f) * (1.0f + 0.25f * c);
    return v;
}
