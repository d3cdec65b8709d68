#pragma once
// The base of effects: one input and one output bus, a channel check at Initialize, and a render
// that pulls input bus 0 and hands both buffer lists to ProcessBufferLists. Properties 21
// (bypass: input copied to output) and 29 (processing in place) are answered here.
#include "AUBase.h"

class AUEffectBase : public AUBase
{
public:
    explicit AUEffectBase(AudioComponentInstance inInstance, bool inProcessesInPlace = true);

    // -10868 when input bus 0 and output bus 0 do not form a row of SupportedNumChannels (or,
    // without a table, differ or are 0).
    OSStatus Initialize() override;
    OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inNumberFrames) TVX_NONBLOCKING override;
    // The effect's processing; the base answers -4.
    virtual OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& ioActionFlags,
                                        const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                        UInt32 inFramesToProcess) TVX_NONBLOCKING;

    OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, UInt32& outDataSize,
                             Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, const void* inData,
                         UInt32 inDataSize) override;
    bool StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element) override;

    bool IsBypassEffect() const TVX_NONBLOCKING
    {
        return mBypassEffect.load(std::memory_order_relaxed);
    }
    void SetBypassEffect(bool inFlag) { mBypassEffect.store(inFlag, std::memory_order_relaxed); }
    bool ProcessesInPlace() const { return mProcessesInPlace; }

private:
    std::atomic<bool> mBypassEffect{false};
    bool mProcessesInPlace;
};
