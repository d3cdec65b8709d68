#pragma once
// Scopes and elements: the parameter store of each element, the stream format and buffers of
// the input and output buses, and pulling input through a host's render callback.
//
// Parameter values are relaxed atomics: the host or the editor stores them on one thread and the
// render thread reads them. Render callbacks and formats are set before rendering starts.
#include <AudioUnit/AudioUnit.h>

#include <atomic>
#include <memory>
#include <vector>

#include "CAStreamBasicDescription.h"
#include "nonblocking.h"

class AUBase;

class AUElement
{
public:
    explicit AUElement(AUBase* audioUnit);
    virtual ~AUElement();
    AUElement(const AUElement&) = delete;
    AUElement& operator=(const AUElement&) = delete;

    AUBase* GetAudioUnit() const { return mAudioUnit; }

    // Parameters 0 to count - 1, each 0.
    void UseIndexedParameters(int numberOfParameters);
    UInt32 GetNumberOfParameters() const { return mParameterCount; }
    bool HasParameterID(AudioUnitParameterID id) const TVX_NONBLOCKING
    {
        return id < mParameterCount;
    }
    // Neither notifies anybody. An unknown ID reads 0 and stores nothing.
    AudioUnitParameterValue GetParameter(AudioUnitParameterID id) const TVX_NONBLOCKING;
    void SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value,
                      bool okWhenInitialized = false) TVX_NONBLOCKING;

    // The element keeps its own reference to the name.
    void SetName(CFStringRef name);
    CFStringRef GetName() const { return mElementName; }
    bool HasName() const { return mElementName != nullptr; }

private:
    AUBase* mAudioUnit;
    std::unique_ptr<std::atomic<AudioUnitParameterValue>[]> mParameters;
    UInt32 mParameterCount = 0;
    CFStringRef mElementName = nullptr;
};

class AUIOElement : public AUElement
{
public:
    explicit AUIOElement(AUBase* audioUnit);

    const CAStreamBasicDescription& GetStreamFormat() const TVX_NONBLOCKING
    {
        return mStreamFormat;
    }
    virtual OSStatus SetStreamFormat(const CAStreamBasicDescription& format);
    UInt32 NumberChannels() const TVX_NONBLOCKING { return mStreamFormat.NumberChannels(); }

    // Makes room for maxFrames frames per channel (not on the render thread).
    void AllocateBuffer(UInt32 maxFrames);
    // The element's own buffers, sized for frames.
    AudioBufferList& PrepareBuffer(UInt32 frames) TVX_NONBLOCKING;
    // The caller's buffers (as many as the element has channels).
    AudioBufferList& SetBufferList(const AudioBufferList& buffers) TVX_NONBLOCKING;
    AudioBufferList& GetBufferList() TVX_NONBLOCKING { return *mBufferList; }

private:
    void LayOutBufferList();

    CAStreamBasicDescription mStreamFormat;
    std::vector<float> mSamples;
    UInt32 mCapacityFrames = 0;
    std::vector<unsigned char> mBufferListMemory;
    AudioBufferList* mBufferList = nullptr;
};

class AUInputElement : public AUIOElement
{
public:
    explicit AUInputElement(AUBase* audioUnit)
        : AUIOElement(audioUnit)
    {
    }

    void SetInputCallback(AURenderCallback proc, void* refCon);
    // A render callback is set.
    bool IsActive() const TVX_NONBLOCKING { return mCallback.inputProc != nullptr; }
    // Prepares the element's buffers and calls the host's render callback for them: the
    // callback's error, -10876 without a callback, -50 when the callback leaves a buffer without
    // data or too small for the frames.
    OSStatus PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                       AudioUnitElement inElement, UInt32 inNumberFrames) TVX_NONBLOCKING;

private:
    AURenderCallbackStruct mCallback{};
};

class AUOutputElement : public AUIOElement
{
public:
    explicit AUOutputElement(AUBase* audioUnit)
        : AUIOElement(audioUnit)
    {
    }
};

class AUScope
{
public:
    AUScope() = default;
    AUScope(const AUScope&) = delete;
    AUScope& operator=(const AUScope&) = delete;

    void Initialize(AUBase* audioUnit, AudioUnitScope scope, UInt32 numElements);
    AudioUnitScope GetScope() const { return mScope; }
    UInt32 GetNumberOfElements() const { return static_cast<UInt32>(mElements.size()); }
    // Null for a missing element.
    AUElement* GetElement(UInt32 index) const TVX_NONBLOCKING
    {
        return index < mElements.size() ? mElements[index].get() : nullptr;
    }
    AUIOElement* GetIOElement(UInt32 index) const TVX_NONBLOCKING;
    // Adds or removes elements at the end.
    void SetNumberOfElements(UInt32 numElements);

private:
    std::unique_ptr<AUElement> CreateElement();

    AUBase* mAudioUnit = nullptr;
    AudioUnitScope mScope = kAudioUnitScope_Global;
    std::vector<std::unique_ptr<AUElement>> mElements;
};
