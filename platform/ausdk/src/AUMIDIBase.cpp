/*
 * Decodes raw MIDI channel messages into one handler call per message type. Each handler defaults
 * to a no-op success that subclasses override. MIDIEvent splits the status byte and passes it
 * through HandleMidiEvent, which, like SysEx, refuses events until the owning unit is initialized.
 * AUMIDIEffectBase combines this decoding with AUEffectBase and routes its property calls through
 * the effect base.
 */
#include "AUMIDIBase.h"

#include "AUMIDIEffectBase.h"

OSStatus AUMIDIBase::MIDIEvent(UInt32 inStatus, UInt32 inData1, UInt32 inData2,
                               UInt32 inOffsetSampleFrame)
{
    // The high nibble is the message type and the low nibble the channel: status 0x93 becomes type
    // 0x90 on channel 3. The data words are truncated to 8 bits.
    return HandleMidiEvent(static_cast<UInt8>(inStatus & 0xF0), static_cast<UInt8>(inStatus & 0x0F),
                           static_cast<UInt8>(inData1), static_cast<UInt8>(inData2),
                           inOffsetSampleFrame);
}

OSStatus AUMIDIBase::SysEx(const UInt8* inData, UInt32 inLength)
{
    if (!mAUBaseInstance->IsInitialized())
        return kAudioUnitErr_Uninitialized;
    return HandleSysEx(inData, inLength);
}

OSStatus AUMIDIBase::HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2,
                                     UInt32 startFrame)
{
    if (!mAUBaseInstance->IsInitialized())
        return kAudioUnitErr_Uninitialized;
    switch (status)
    {
    case 0x90:
        // A note-on with velocity 0 is treated as a note-off, following the common MIDI
        // convention.
        return data2 > 0 ? HandleNoteOn(channel, data1, data2, startFrame)
                         : HandleNoteOff(channel, data1, data2, startFrame);
    case 0x80:
        return HandleNoteOff(channel, data1, data2, startFrame);
    case 0xE0:
        return HandlePitchWheel(channel, data1, data2, startFrame);
    case 0xB0:
        // Controllers 123, 121 and 120 are channel-mode messages with their own handlers; every
        // other controller number goes to HandleControlChange.
        switch (data1)
        {
        case 123:
            return HandleAllNotesOff(channel);
        case 121:
            return HandleResetAllControllers(channel);
        case 120:
            return HandleAllSoundOff(channel);
        default:
            return HandleControlChange(channel, data1, data2, startFrame);
        }
    case 0xC0:
        return HandleProgramChange(channel, data1);
    case 0xD0:
        return HandleChannelPressure(channel, data1, startFrame);
    case 0xA0:
        return HandlePolyPressure(channel, data1, data2, startFrame);
    // Unhandled types, such as system messages at 0xF0 and above, are dropped with success.
    default:
        return noErr;
    }
}

// Default no-op handlers: each returns noErr, so a subclass overrides only the messages it
// handles.
OSStatus AUMIDIBase::HandleNoteOn(UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleNoteOff(UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandlePitchWheel(UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleControlChange(UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleAllNotesOff(UInt8)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleResetAllControllers(UInt8)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleAllSoundOff(UInt8)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleProgramChange(UInt8, UInt8)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleChannelPressure(UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandlePolyPressure(UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
OSStatus AUMIDIBase::HandleSysEx(const UInt8*, UInt32)
{
    return noErr;
}

/* ---- AUMIDIEffectBase ---------------------------------------------------------------- */

AUMIDIEffectBase::AUMIDIEffectBase(AudioComponentInstance inInstance, bool inProcessesInPlace)
    : AUEffectBase(inInstance, inProcessesInPlace),
      AUMIDIBase(this)
{
}

// Forwards to AUEffectBase so that the bypass and in-place properties are answered before falling
// back to AUBase; GetProperty and SetProperty below do the same.
OSStatus AUMIDIEffectBase::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                           AudioUnitElement inElement, UInt32& outDataSize,
                                           Boolean& outWritable)
{
    return AUEffectBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
}

OSStatus AUMIDIEffectBase::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, void* outData)
{
    return AUEffectBase::GetProperty(inID, inScope, inElement, outData);
}

OSStatus AUMIDIEffectBase::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, const void* inData,
                                       UInt32 inDataSize)
{
    return AUEffectBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
}
