/*
 * Implements a one-input, one-output effect unit on top of AUBase. Initialize checks the channel
 * counts against the unit's supported-channel table. Render pulls or prepares the input, then
 * either copies it straight through when bypassed or hands both buffer lists to
 * ProcessBufferLists, which a subclass overrides. Bypass and in-place processing are exposed as
 * global UInt32 properties, and the in-place flag also decides whether Render clears output that
 * is flagged as silent. Stream formats can be changed only before initialization.
 */
#include "AUEffectBase.h"

#include <cstring>

// Builds the unit with exactly one input and one output element; the in-place flag can later be
// changed through the InPlaceProcessing property.
AUEffectBase::AUEffectBase(AudioComponentInstance inInstance, bool inProcessesInPlace)
    : AUBase(inInstance, 1, 1),
      mProcessesInPlace(inProcessesInPlace)
{
}

OSStatus AUEffectBase::Initialize()
{
    const SInt32 in = static_cast<SInt32>(GetInput(0)->NumberChannels());
    const SInt32 out = static_cast<SInt32>(GetOutput(0)->NumberChannels());
    const AUChannelInfo* table = nullptr;
    const UInt32 rows = SupportedNumChannels(&table);
    // With no table, only matching nonzero counts pass: 2 in and 2 out succeed, while 1 in and 2
    // out, or 0 and 0, fail.
    if (rows == 0 || !table)
        return in == out && out != 0 ? OSStatus(noErr) : OSStatus(kAudioUnitErr_FormatNotSupported);
    for (UInt32 i = 0; i < rows; ++i)
    {
        // A table entry of -1 matches any count, so a row {-1, -1} accepts every pairing; the
        // first matching row wins.
        const bool inOk = table[i].inChannels == -1 || table[i].inChannels == in;
        const bool outOk = table[i].outChannels == -1 || table[i].outChannels == out;
        if (inOk && outOk)
            return noErr;
    }
    return kAudioUnitErr_FormatNotSupported;
}

OSStatus AUEffectBase::Render(AudioUnitRenderActionFlags& ioActionFlags,
                              const AudioTimeStamp& inTimeStamp, UInt32 inNumberFrames)
{
    auto* in = static_cast<AUInputElement*>(GetIOElement(kAudioUnitScope_Input, 0));
    auto* out = GetIOElement(kAudioUnitScope_Output, 0);
    if (!in || !out)
        return kAudioUnitErr_NoConnection;
    // An input without channels (a unit that makes sound without audio input) is not pulled.
    if (in->NumberChannels() == 0)
    {
        // With a zero-channel input, the buffer list is only reset to the requested frame count,
        // clamped to capacity, so the code below still reads a valid list.
        in->PrepareBuffer(inNumberFrames);
    }
    else
    {
        if (!in->IsActive())
            return kAudioUnitErr_NoConnection;
        // Fills the input element's buffers through the host's render callback for element 0,
        // forwarding the caller's flags and time stamp.
        OSStatus err = in->PullInput(ioActionFlags, inTimeStamp, 0, inNumberFrames);
        if (err != noErr)
            return err;
    }
    const AudioBufferList& inList = in->GetBufferList();
    AudioBufferList& outList = out->GetBufferList();
    OSStatus err = noErr;
    if (IsBypassEffect())
    {
        // Bypass copies input channel c to output channel c and zeroes output channels beyond the
        // input count; memmove tolerates the two buffers being the same memory.
        for (UInt32 c = 0; c < outList.mNumberBuffers; ++c)
        {
            float* dst = static_cast<float*>(outList.mBuffers[c].mData);
            const float* src = c < inList.mNumberBuffers
                                   ? static_cast<const float*>(inList.mBuffers[c].mData)
                                   : nullptr;
            if (src)
                std::memmove(dst, src, inNumberFrames * sizeof(float));
            else
                std::memset(dst, 0, inNumberFrames * sizeof(float));
        }
    }
    else
    {
        err = ProcessBufferLists(ioActionFlags, inList, outList, inNumberFrames);
    }
    // When the flags report silence and processing is not in place, each output buffer is zeroed
    // so that old samples do not reach the host.
    if (err == noErr && (ioActionFlags & kAudioUnitRenderAction_OutputIsSilence) &&
        !mProcessesInPlace)
        for (UInt32 c = 0; c < outList.mNumberBuffers; ++c)
            std::memset(outList.mBuffers[c].mData, 0, inNumberFrames * sizeof(float));
    return err;
}

OSStatus AUEffectBase::ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList&,
                                          AudioBufferList&, UInt32)
{
    // Default for subclasses that do not override it; Render returns this status unchanged.
    return kAudio_UnimplementedError;
}

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, UInt32& outDataSize,
                                       Boolean& outWritable)
{
    if (inScope == kAudioUnitScope_Global &&
        (inID == kAudioUnitProperty_BypassEffect || inID == kAudioUnitProperty_InPlaceProcessing))
    {
        // Both properties travel as a UInt32 holding 0 or 1 and are writable at any time.
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    }
    return AUBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, void* outData)
{
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_BypassEffect)
    {
        *static_cast<UInt32*>(outData) = IsBypassEffect() ? 1 : 0;
        return noErr;
    }
    if (inScope == kAudioUnitScope_Global && inID == kAudioUnitProperty_InPlaceProcessing)
    {
        *static_cast<UInt32*>(outData) = mProcessesInPlace ? 1 : 0;
        return noErr;
    }
    return AUBase::GetProperty(inID, inScope, inElement, outData);
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, const void* inData,
                                   UInt32 inDataSize)
{
    if (inScope == kAudioUnitScope_Global &&
        (inID == kAudioUnitProperty_BypassEffect || inID == kAudioUnitProperty_InPlaceProcessing))
    {
        if (inDataSize < sizeof(UInt32))
            return kAudio_ParamError;
        UInt32 v;
        // memcpy avoids assuming the host buffer is aligned; any nonzero value means on.
        std::memcpy(&v, inData, sizeof(v));
        if (inID == kAudioUnitProperty_BypassEffect)
            SetBypassEffect(v != 0);
        else
            mProcessesInPlace = v != 0;
        return noErr;
    }
    return AUBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
}

bool AUEffectBase::StreamFormatWritable(AudioUnitScope, AudioUnitElement)
{
    // The property dispatcher reads this for SampleRate and StreamFormat, so format changes are
    // refused once the unit is initialized.
    return !IsInitialized();
}
