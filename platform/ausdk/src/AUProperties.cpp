// The standard properties of AUBase, the host-facing get and set glue, and the saved state.
#include <cmath>
#include <cstring>
#include <vector>

#include "AUBase.h"

namespace
{

// True only for the input and output scopes, whose elements carry a stream format.
bool isIOScope(AudioUnitScope s)
{
    return s == kAudioUnitScope_Input || s == kAudioUnitScope_Output;
}

} // namespace

// Fallback reached from the dispatchers' default branches; subclasses override these to add their
// own properties, and the base reports every unknown property as invalid.
OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, UInt32&,
                                 Boolean&)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*,
                             UInt32)
{
    return kAudioUnitErr_InvalidProperty;
}

// Reached from SetPropertyGlue when the host passes null data with zero size; the base has nothing
// removable.
OSStatus AUBase::RemovePropertyValue(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement)
{
    return kAudioUnitErr_InvalidPropertyValue;
}

OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement, UInt32& outDataSize,
                                         Boolean& outWritable)
{
    const bool global = inScope == kAudioUnitScope_Global;
    // Cleared first so that every case which does not set it reports the property as read-only.
    outWritable = false;
    switch (inID)
    {
    case kAudioUnitProperty_ClassInfo:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        // The saved state is passed as a property-list reference, so the size is that of a
        // pointer, not of the state itself.
        outDataSize = sizeof(CFPropertyListRef);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
        if (!isIOScope(inScope))
            return kAudioUnitErr_InvalidScope;
        if (!GetIOElement(inScope, inElement))
            return kAudioUnitErr_InvalidElement;
        outDataSize = inID == kAudioUnitProperty_SampleRate ? sizeof(Float64)
                                                            : sizeof(AudioStreamBasicDescription);
        // Writability follows StreamFormatWritable, which a subclass may tie to the initialized
        // state.
        outWritable = StreamFormatWritable(inScope, inElement);
        return noErr;
    case kAudioUnitProperty_ParameterList:
    {
        AUElement* e = GetElement(inScope, inElement);
        // One ID per parameter: 5 parameters give 5 * sizeof(AudioUnitParameterID). A missing
        // element reports size 0 rather than an error.
        outDataSize = e ? e->GetNumberOfParameters() * sizeof(AudioUnitParameterID) : 0;
        return noErr;
    }
    case kAudioUnitProperty_ParameterInfo:
        outDataSize = sizeof(AudioUnitParameterInfo);
        return noErr;
    case kAudioUnitProperty_ElementCount:
        // Relies on the scope constants being ordered so that Group is the highest one accepted.
        if (inScope > kAudioUnitScope_Group)
            return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(UInt32);
        return noErr;
    case kAudioUnitProperty_Latency:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(Float64);
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels:
    {
        if (!global)
            return kAudioUnitErr_InvalidScope;
        // Called with null only to count rows; a unit with no table does not expose the property
        // at all.
        const UInt32 rows = SupportedNumChannels(nullptr);
        if (rows == 0)
            return kAudioUnitErr_InvalidProperty;
        outDataSize = rows * sizeof(AUChannelInfo);
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_ParameterValueStrings:
        outDataSize = sizeof(CFArrayRef);
        return noErr;
    case kAudioUnitProperty_TailTime:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        // Units without a tail do not advertise TailTime.
        if (!SupportsTail())
            return kAudioUnitErr_InvalidProperty;
        outDataSize = sizeof(Float64);
        return noErr;
    case kAudioUnitProperty_SetRenderCallback:
        if (inScope != kAudioUnitScope_Input)
            return kAudioUnitErr_InvalidScope;
        if (!GetIOElement(inScope, inElement))
            return kAudioUnitErr_InvalidElement;
        outDataSize = sizeof(AURenderCallbackStruct);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_FactoryPresets:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        // Presets are advertised only when GetPresets reports success for a null query.
        if (GetPresets(nullptr) != noErr)
            return kAudioUnitErr_InvalidProperty;
        outDataSize = sizeof(CFArrayRef);
        return noErr;
    case kAudioUnitProperty_HostCallbacks:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(HostCallbackInfo);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_ElementName:
        if (!GetElement(inScope, inElement))
            return kAudioUnitErr_InvalidElement;
        outDataSize = sizeof(CFStringRef);
        return noErr;
    case kAudioUnitProperty_PresentPreset:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(AUPreset);
        outWritable = true;
        return noErr;
    default:
        // Properties not handled here go to the virtual GetPropertyInfo, so a subclass sees only
        // its own IDs.
        return GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
    }
}

// Assumes DispatchGetPropertyInfo has already checked scope and element and that outData holds at
// least the reported size; GetPropertyGlue calls them in that order.
OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, void* outData)
{
    switch (inID)
    {
    case kAudioUnitProperty_ClassInfo:
        // SaveState builds a new dictionary and stores its reference in outData for the caller.
        return SaveState(static_cast<CFPropertyListRef*>(outData));
    case kAudioUnitProperty_SampleRate:
        *static_cast<Float64*>(outData) =
            GetIOElement(inScope, inElement)->GetStreamFormat().mSampleRate;
        return noErr;
    case kAudioUnitProperty_StreamFormat:
    {
        const AudioStreamBasicDescription& f = GetIOElement(inScope, inElement)->GetStreamFormat();
        std::memcpy(outData, &f, sizeof(f));
        return noErr;
    }
    case kAudioUnitProperty_ParameterList:
    {
        AUElement* e = GetElement(inScope, inElement);
        auto* ids = static_cast<AudioUnitParameterID*>(outData);
        // Parameter IDs are the indices 0 to count-1, matching the indexed storage in AUElement.
        for (UInt32 i = 0; e && i < e->GetNumberOfParameters(); ++i)
            ids[i] = i;
        return noErr;
    }
    case kAudioUnitProperty_ParameterInfo:
    {
        auto* info = static_cast<AudioUnitParameterInfo*>(outData);
        // Zeroed so that any field the subclass leaves unset reads as zero.
        std::memset(info, 0, sizeof(*info));
        return GetParameterInfo(inScope, inElement, *info);
    }
    case kAudioUnitProperty_ElementCount:
        *static_cast<UInt32*>(outData) = GetScope(inScope).GetNumberOfElements();
        return noErr;
    case kAudioUnitProperty_Latency:
        *static_cast<Float64*>(outData) = GetLatency();
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels:
    {
        const AUChannelInfo* table = nullptr;
        const UInt32 rows = SupportedNumChannels(&table);
        // Without a table nothing is written but success is returned; the info step already
        // rejects that case.
        if (table)
            std::memcpy(outData, table, rows * sizeof(AUChannelInfo));
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        *static_cast<UInt32*>(outData) = mMaxFramesPerSlice;
        return noErr;
    case kAudioUnitProperty_ParameterValueStrings:
        return GetParameterValueStrings(inScope, inElement, static_cast<CFArrayRef*>(outData));
    case kAudioUnitProperty_TailTime:
        *static_cast<Float64*>(outData) = GetTailTime();
        return noErr;
    case kAudioUnitProperty_SetRenderCallback:
        // The render callback can be set but not read back.
        return kAudioUnitErr_InvalidProperty;
    case kAudioUnitProperty_FactoryPresets:
        return GetPresets(static_cast<CFArrayRef*>(outData));
    case kAudioUnitProperty_HostCallbacks:
        std::memcpy(outData, &mHostCallbackInfo, sizeof(mHostCallbackInfo));
        return noErr;
    case kAudioUnitProperty_ElementName:
    {
        AUElement* e = GetElement(inScope, inElement);
        if (!e->HasName())
            return kAudioUnitErr_InvalidPropertyValue;
        *static_cast<CFStringRef*>(outData) = static_cast<CFStringRef>(CFRetain(e->GetName()));
        return noErr;
    }
    case kAudioUnitProperty_PresentPreset:
    {
        AUPreset p = CopyCurrentPreset();
        std::memcpy(outData, &p, sizeof(p));
        return noErr;
    }
    default:
        // Unknown IDs go to the subclass's GetProperty.
        return GetProperty(inID, inScope, inElement, outData);
    }
}

// Validates and applies a host write. PropertyChanged is sent on success, except where an
// unchanged value returns early.
OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, const void* inData,
                                     UInt32 inDataSize)
{
    const bool global = inScope == kAudioUnitScope_Global;
    OSStatus err = noErr;
    switch (inID)
    {
    case kAudioUnitProperty_ClassInfo:
        if (!global)
            return kAudioUnitErr_InvalidScope;
        if (inDataSize != sizeof(CFPropertyListRef))
            return kAudio_ParamError;
        err = RestoreState(*static_cast<const CFPropertyListRef*>(inData));
        break;
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
    {
        if (!isIOScope(inScope))
            return kAudioUnitErr_InvalidScope;
        AUIOElement* e = GetIOElement(inScope, inElement);
        if (!e)
            return kAudioUnitErr_InvalidElement;
        // The new format starts as a copy of the current one, so a SampleRate write changes only
        // the rate: 48000 written over a stereo 44100 format keeps the channel layout.
        const CAStreamBasicDescription prev = e->GetStreamFormat();
        CAStreamBasicDescription next = prev;
        if (inID == kAudioUnitProperty_SampleRate)
        {
            if (inDataSize != sizeof(Float64))
                return kAudio_ParamError;
            std::memcpy(&next.mSampleRate, inData, sizeof(Float64));
        }
        else
        {
            // Larger buffers are accepted; only the leading AudioStreamBasicDescription is read.
            if (inDataSize < sizeof(AudioStreamBasicDescription))
                return kAudio_ParamError;
            AudioStreamBasicDescription asbd;
            std::memcpy(&asbd, inData, sizeof(asbd));
            next = CAStreamBasicDescription(asbd);
        }
        // An equal format succeeds before the writability check, so re-setting the current format
        // works on an initialized unit and sends no change notice.
        if (prev.IsEqual(next, false))
            return noErr;
        if (!StreamFormatWritable(inScope, inElement))
            return kAudioUnitErr_PropertyNotWritable;
        if (!ValidFormat(inScope, inElement, next))
            return kAudioUnitErr_FormatNotSupported;
        err = ChangeStreamFormat(inScope, inElement, prev, next);
        break;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
    {
        if (!global)
            return kAudioUnitErr_InvalidScope;
        if (inDataSize != sizeof(UInt32))
            return kAudio_ParamError;
        UInt32 frames;
        std::memcpy(&frames, inData, sizeof(frames));
        // An unchanged value returns first, so the host can re-send the current size after
        // initialization.
        if (frames == mMaxFramesPerSlice)
            return noErr;
        if (IsInitialized())
            return kAudioUnitErr_Initialized;
        // Accepts 1 to 1048576 frames.
        if (frames == 0 || frames > (1u << 20))
            return kAudio_ParamError;
        mMaxFramesPerSlice = frames;
        break;
    }
    case kAudioUnitProperty_SetRenderCallback:
    {
        if (inScope != kAudioUnitScope_Input)
            return kAudioUnitErr_InvalidScope;
        auto* in = static_cast<AUInputElement*>(GetIOElement(inScope, inElement));
        if (!in)
            return kAudioUnitErr_InvalidElement;
        if (inDataSize != sizeof(AURenderCallbackStruct))
            return kAudio_ParamError;
        AURenderCallbackStruct cb;
        std::memcpy(&cb, inData, sizeof(cb));
        // The input element then pulls its audio through this callback in PullInput.
        in->SetInputCallback(cb.inputProc, cb.inputProcRefCon);
        break;
    }
    case kAudioUnitProperty_HostCallbacks:
    {
        if (!global)
            return kAudioUnitErr_InvalidScope;
        HostCallbackInfo info{};
        // Copies at most the structure size; a shorter host structure leaves the remaining fields
        // zero.
        std::memcpy(&info, inData, inDataSize < sizeof(info) ? inDataSize : sizeof(info));
        mHostCallbackInfo = info;
        break;
    }
    case kAudioUnitProperty_PresentPreset:
    {
        if (!global)
            return kAudioUnitErr_InvalidScope;
        if (inDataSize != sizeof(AUPreset))
            return kAudio_ParamError;
        AUPreset p;
        std::memcpy(&p, inData, sizeof(p));
        // Non-negative numbers select a factory preset, negative ones a custom preset.
        err = p.presetNumber >= 0 ? NewFactoryPresetSet(p) : NewCustomPresetSet(p);
        break;
    }
    default:
        err = SetProperty(inID, inScope, inElement, inData, inDataSize);
        break;
    }
    // Listeners hear only about writes that succeeded.
    if (err == noErr)
        PropertyChanged(inID, inScope, inElement);
    return err;
}

// Host entry point for reads: it gets the size from the info step, then fills the caller's buffer,
// truncating the value if the buffer is too small.
OSStatus AUBase::GetPropertyGlue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, void* outData, UInt32* ioDataSize)
{
    if (!ioDataSize)
        return kAudio_ParamError;
    UInt32 size = 0;
    Boolean writable = false;
    OSStatus err = DispatchGetPropertyInfo(inID, inScope, inElement, size, writable);
    if (err != noErr)
        return err;
    // A null buffer is a size query, and only the size is returned.
    if (!outData)
    {
        *ioDataSize = size;
        return noErr;
    }
    if (*ioDataSize == 0)
        return kAudio_ParamError;
    // For a short buffer, the full value is rendered into a temporary and its first *ioDataSize
    // bytes are copied: a 40-byte format read into a 16-byte buffer yields 16 bytes, and
    // *ioDataSize keeps the caller's size.
    if (*ioDataSize < size)
    {
        std::vector<unsigned char> temp(size);
        err = DispatchGetProperty(inID, inScope, inElement, temp.data());
        if (err == noErr)
            std::memcpy(outData, temp.data(), *ioDataSize);
        return err;
    }
    err = DispatchGetProperty(inID, inScope, inElement, outData);
    // On a full read, *ioDataSize is reduced to the actual size when the caller offered more.
    if (err == noErr)
        *ioDataSize = size;
    return err;
}

OSStatus AUBase::SetPropertyGlue(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                 AudioUnitElement inElement, const void* inData, UInt32 inDataSize)
{
    // Null data with zero size means remove; null data or zero size alone is an error.
    if (!inData && inDataSize == 0)
    {
        OSStatus err = RemovePropertyValue(inID, inScope, inElement);
        if (err == noErr)
            PropertyChanged(inID, inScope, inElement);
        return err;
    }
    if (!inData || inDataSize == 0)
        return kAudio_ParamError;
    return DispatchSetProperty(inID, inScope, inElement, inData, inDataSize);
}

/* ---- saved state --------------------------------------------------------------------- */

namespace
{

// Appends v in big-endian order, most significant byte first.
void putU32(std::vector<UInt8>& out, UInt32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<UInt8>(v >> shift));
}

// Fails without moving p when fewer than four bytes remain; otherwise reads a big-endian value and
// advances p.
bool getU32(const UInt8*& p, const UInt8* end, UInt32& v)
{
    if (end - p < 4)
        return false;
    v = (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
    p += 4;
    return true;
}

void setNumber(CFMutableDictionaryRef dict, CFStringRef key, SInt32 value)
{
    CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
    CFDictionarySetValue(dict, key, n);
    // The dictionary's callbacks retain the number, so the local reference is dropped here.
    CFRelease(n);
}

bool getNumber(CFDictionaryRef dict, CFStringRef key, SInt32& value)
{
    CFTypeRef n = CFDictionaryGetValue(dict, key);
    // Fails if the key is missing, the value is not a number, or it cannot be read as a 32-bit
    // signed integer.
    return n && CFGetTypeID(n) == CFNumberGetTypeID() &&
           CFNumberGetValue(static_cast<CFNumberRef>(n), kCFNumberSInt32Type, &value);
}

} // namespace

// Writes a dictionary with the component identity, a binary parameter blob and the preset name;
// the caller owns the returned dictionary.
OSStatus AUBase::SaveState(CFPropertyListRef* outData)
{
    const AudioComponentDescription desc = GetComponentDescription();
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    setNumber(dict, CFSTR("version"), 0);
    setNumber(dict, CFSTR("type"), static_cast<SInt32>(desc.componentType));
    setNumber(dict, CFSTR("subtype"), static_cast<SInt32>(desc.componentSubType));
    setNumber(dict, CFSTR("manufacturer"), static_cast<SInt32>(desc.componentManufacturer));

    std::vector<UInt8> bytes;
    // Each element with parameters adds one record: scope, element index and count, then an ID and
    // raw float bits for each parameter, all as big-endian 32-bit words. A global element with 2
    // parameters adds 3*4 + 2*8 = 28 bytes.
    for (AUScope* scope : {&mGlobal, &mInputs, &mOutputs, &mGroups})
    {
        for (UInt32 el = 0; el < scope->GetNumberOfElements(); ++el)
        {
            AUElement* e = scope->GetElement(el);
            const UInt32 n = e->GetNumberOfParameters();
            if (n == 0)
                continue;
            putU32(bytes, scope->GetScope());
            putU32(bytes, el);
            putU32(bytes, n);
            for (UInt32 id = 0; id < n; ++id)
            {
                // The float is stored by its bit pattern so that it round-trips exactly.
                const Float32 v = e->GetParameter(id);
                UInt32 bits;
                std::memcpy(&bits, &v, sizeof(bits));
                putU32(bytes, id);
                putU32(bytes, bits);
            }
        }
    }
    CFDataRef data =
        CFDataCreate(kCFAllocatorDefault, bytes.data(), static_cast<CFIndex>(bytes.size()));
    CFDictionarySetValue(dict, CFSTR("data"), data);
    CFRelease(data);
    // Without a current preset name, the state is saved as Untitled.
    CFDictionarySetValue(dict, CFSTR("name"),
                         mCurrentPreset.presetName ? mCurrentPreset.presetName : CFSTR("Untitled"));
    *outData = dict;
    return noErr;
}

// Rejects data not saved at version 0 by the same component type, subtype and manufacturer, then
// applies the parameter blob and the name.
OSStatus AUBase::RestoreState(CFPropertyListRef inData)
{
    if (!inData || CFGetTypeID(inData) != CFDictionaryGetTypeID())
        return kAudioUnitErr_InvalidPropertyValue;
    auto dict = static_cast<CFDictionaryRef>(inData);
    const AudioComponentDescription desc = GetComponentDescription();
    SInt32 version, type, subtype, manufacturer;
    if (!getNumber(dict, CFSTR("version"), version) || version != 0 ||
        !getNumber(dict, CFSTR("type"), type) || !getNumber(dict, CFSTR("subtype"), subtype) ||
        !getNumber(dict, CFSTR("manufacturer"), manufacturer) ||
        static_cast<OSType>(type) != desc.componentType ||
        static_cast<OSType>(subtype) != desc.componentSubType ||
        static_cast<OSType>(manufacturer) != desc.componentManufacturer)
        return kAudioUnitErr_InvalidPropertyValue;

    CFTypeRef data = CFDictionaryGetValue(dict, CFSTR("data"));
    // The data entry is optional; without it, only the name is restored.
    if (data && CFGetTypeID(data) == CFDataGetTypeID())
    {
        const UInt8* p = CFDataGetBytePtr(static_cast<CFDataRef>(data));
        const UInt8* end = p + CFDataGetLength(static_cast<CFDataRef>(data));
        UInt32 scope, el, count;
        // Reads records until less than a full header remains. A truncated ID/value pair ends the
        // inner loop, and with so few bytes left the outer loop ends too.
        while (getU32(p, end, scope) && getU32(p, end, el) && getU32(p, end, count))
        {
            // A record for an element that does not exist is still read through, so the next
            // record stays aligned.
            AUElement* e = GetElement(scope, el);
            for (UInt32 i = 0; i < count; ++i)
            {
                UInt32 id, bits;
                if (!getU32(p, end, id) || !getU32(p, end, bits))
                    break;
                Float32 v;
                std::memcpy(&v, &bits, sizeof(v));
                // Only IDs the element knows are applied; others are skipped.
                if (e && e->HasParameterID(id))
                    e->SetParameter(id, v);
            }
        }
    }
    CFTypeRef name = CFDictionaryGetValue(dict, CFSTR("name"));
    if (name && CFGetTypeID(name) == CFStringGetTypeID())
        NewCustomPresetSet(AUPreset{-1, static_cast<CFStringRef>(name)});
    return noErr;
}
