/*
 * Holds per-element state for an audio unit: parameter values in AUElement, plus a stream format
 * and sample buffers for input and output elements. AUScope owns its elements and creates the kind
 * that matches its scope. Buffers are non-interleaved, with one contiguous block per channel. An
 * AudioBufferList sized for the channel count is pointed at those blocks by PrepareBuffer, or at
 * caller buffers by SetBufferList. AUInputElement fills its list from the host's render callback
 * and checks what comes back.
 */
#include "AUScopeElement.h"

#include <cstring>

#include "AUBase.h"

/* ---- AUElement ----------------------------------------------------------------------- */

AUElement::AUElement(AUBase* audioUnit)
    : mAudioUnit(audioUnit)
{
}

AUElement::~AUElement()
{
    if (mElementName)
        CFRelease(mElementName);
}

// Replaces all parameter storage with n zeroed values; a count of zero or less leaves no
// parameters.
void AUElement::UseIndexedParameters(int numberOfParameters)
{
    const UInt32 n = numberOfParameters > 0 ? static_cast<UInt32>(numberOfParameters) : 0;
    mParameters.reset(n ? new std::atomic<AudioUnitParameterValue>[n] : nullptr);
    for (UInt32 i = 0; i < n; ++i)
        mParameters[i].store(0.0f, std::memory_order_relaxed);
    mParameterCount = n;
}

AudioUnitParameterValue AUElement::GetParameter(AudioUnitParameterID id) const
{
    // Each value is read and written atomically with relaxed ordering; IDs past the count read 0,
    // and writes to them are ignored.
    return id < mParameterCount ? mParameters[id].load(std::memory_order_relaxed) : 0.0f;
}

void AUElement::SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value, bool)
{
    if (id < mParameterCount)
        mParameters[id].store(value, std::memory_order_relaxed);
}

void AUElement::SetName(CFStringRef name)
{
    // Retaining the new name before releasing the old one keeps it alive when the same string is
    // set again; null clears the name.
    if (name)
        CFRetain(name);
    if (mElementName)
        CFRelease(mElementName);
    mElementName = name;
}

/* ---- AUIOElement --------------------------------------------------------------------- */

AUIOElement::AUIOElement(AUBase* audioUnit)
    : AUElement(audioUnit),
      mStreamFormat(44100.0, 2, false)
{
    // Sizes the buffer list for the default format; no sample memory exists until AllocateBuffer
    // is called.
    LayOutBufferList();
}

OSStatus AUIOElement::SetStreamFormat(const CAStreamBasicDescription& format)
{
    const bool channelsChanged = format.NumberChannels() != mStreamFormat.NumberChannels();
    mStreamFormat = format;
    if (channelsChanged)
    {
        // A channel change re-lays the list and reallocates at the old capacity; zeroing
        // mCapacityFrames keeps AllocateBuffer from skipping the reallocation.
        const UInt32 frames = mCapacityFrames;
        mCapacityFrames = 0;
        LayOutBufferList();
        if (frames)
            AllocateBuffer(frames);
    }
    return noErr;
}

void AUIOElement::LayOutBufferList()
{
    const UInt32 channels = NumberChannels();
    // Leaves room for at least one AudioBuffer even with zero channels; 2 channels need the header
    // plus 2 AudioBuffer entries.
    const size_t bytes =
        offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * (channels ? channels : 1);
    mBufferListMemory.assign(bytes, 0);
    mBufferList = reinterpret_cast<AudioBufferList*>(mBufferListMemory.data());
    mBufferList->mNumberBuffers = channels;
}

void AUIOElement::AllocateBuffer(UInt32 maxFrames)
{
    // Skips the work when both the capacity and the sample count already match.
    if (maxFrames == mCapacityFrames && mSamples.size() == size_t(maxFrames) * NumberChannels())
        return;
    mSamples.assign(size_t(maxFrames) * NumberChannels(), 0.0f);
    mCapacityFrames = maxFrames;
    PrepareBuffer(0);
}

AudioBufferList& AUIOElement::PrepareBuffer(UInt32 frames)
{
    // Requests beyond the allocated capacity are clamped, so the byte sizes never exceed the
    // storage.
    if (frames > mCapacityFrames)
        frames = mCapacityFrames;
    const UInt32 channels = NumberChannels();
    mBufferList->mNumberBuffers = channels;
    for (UInt32 c = 0; c < channels; ++c)
    {
        AudioBuffer& b = mBufferList->mBuffers[c];
        b.mNumberChannels = 1;
        b.mDataByteSize = frames * sizeof(float);
        // Channel c starts at c times the capacity: with 512 frames, channel 1 begins at sample
        // 512. Without allocated samples, every pointer is null.
        b.mData = mSamples.empty() ? nullptr : mSamples.data() + size_t(c) * mCapacityFrames;
    }
    return *mBufferList;
}

AudioBufferList& AUIOElement::SetBufferList(const AudioBufferList& buffers)
{
    const UInt32 channels = NumberChannels();
    mBufferList->mNumberBuffers = channels;
    // Points at the caller's buffers without copying; any channel the caller lacks gets a null
    // buffer.
    for (UInt32 c = 0; c < channels; ++c)
        mBufferList->mBuffers[c] =
            c < buffers.mNumberBuffers ? buffers.mBuffers[c] : AudioBuffer{1, 0, nullptr};
    return *mBufferList;
}

/* ---- AUInputElement ------------------------------------------------------------------ */

void AUInputElement::SetInputCallback(AURenderCallback proc, void* refCon)
{
    mCallback.inputProc = proc;
    mCallback.inputProcRefCon = refCon;
}

OSStatus AUInputElement::PullInput(AudioUnitRenderActionFlags& ioActionFlags,
                                   const AudioTimeStamp& inTimeStamp, AudioUnitElement inElement,
                                   UInt32 inNumberFrames)
{
    if (!mCallback.inputProc)
        return kAudioUnitErr_NoConnection;
    // The callback receives the element's own buffers but may replace them with buffers of its
    // own.
    AudioBufferList& list = PrepareBuffer(inNumberFrames);
    const OSStatus err = mCallback.inputProc(mCallback.inputProcRefCon, &ioActionFlags,
                                             &inTimeStamp, inElement, inNumberFrames, &list);
    if (err != noErr)
        return err;
    // A callback may hand over buffers of its own; they must hold the frames asked for.
    if (list.mNumberBuffers != NumberChannels())
        return kAudio_ParamError;
    // Each buffer must be non-null and hold the requested frames: 256 frames need at least 1024
    // bytes.
    for (UInt32 c = 0; c < list.mNumberBuffers; ++c)
        if (!list.mBuffers[c].mData ||
            list.mBuffers[c].mDataByteSize < inNumberFrames * sizeof(float))
            return kAudio_ParamError;
    return noErr;
}

/* ---- AUScope ------------------------------------------------------------------------- */

void AUScope::Initialize(AUBase* audioUnit, AudioUnitScope scope, UInt32 numElements)
{
    mAudioUnit = audioUnit;
    mScope = scope;
    SetNumberOfElements(numElements);
}

std::unique_ptr<AUElement> AUScope::CreateElement()
{
    // Input and output scopes get IO elements, which the cast in GetIOElement relies on; other
    // scopes get plain elements.
    switch (mScope)
    {
    case kAudioUnitScope_Input:
        return std::make_unique<AUInputElement>(mAudioUnit);
    case kAudioUnitScope_Output:
        return std::make_unique<AUOutputElement>(mAudioUnit);
    default:
        return std::make_unique<AUElement>(mAudioUnit);
    }
}

void AUScope::SetNumberOfElements(UInt32 numElements)
{
    // Shrinking destroys elements from the end, and growing appends new ones.
    while (mElements.size() > numElements)
        mElements.pop_back();
    while (mElements.size() < numElements)
        mElements.push_back(CreateElement());
}

AUIOElement* AUScope::GetIOElement(UInt32 index) const
{
    // Scopes other than input and output return null.
    if (mScope != kAudioUnitScope_Input && mScope != kAudioUnitScope_Output)
        return nullptr;
    return static_cast<AUIOElement*>(GetElement(index));
}
