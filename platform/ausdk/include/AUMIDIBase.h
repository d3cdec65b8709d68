#pragma once
// MIDI for Audio Units that take it: a message is split into status and channel and dispatched
// to the handler of its kind. Handlers answer 0 unless overridden.
#include "AUBase.h"

class AUMIDIBase
{
public:
    explicit AUMIDIBase(AUBase* inBase)
        : mAUBaseInstance(inBase)
    {
    }
    virtual ~AUMIDIBase() = default;
    AUMIDIBase(const AUMIDIBase&) = delete;
    AUMIDIBase& operator=(const AUMIDIBase&) = delete;

    // status & 0xF0 and status & 0x0F to HandleMidiEvent.
    virtual OSStatus MIDIEvent(UInt32 inStatus, UInt32 inData1, UInt32 inData2,
                               UInt32 inOffsetSampleFrame) TVX_NONBLOCKING;
    virtual OSStatus SysEx(const UInt8* inData, UInt32 inLength) TVX_NONBLOCKING;

    // -10867 while uninitialized. 0x90 with velocity above 0 is a note on (else a note off),
    // 0x80 note off, 0xE0 pitch wheel, 0xB0 controllers (123 all notes off, 121 reset all
    // controllers, 120 all sound off, others HandleControlChange), 0xC0, 0xD0, 0xA0 their
    // handlers; other statuses answer 0.
    virtual OSStatus HandleMidiEvent(UInt8 inStatus, UInt8 inChannel, UInt8 inData1, UInt8 inData2,
                                     UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandleNoteOn(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                                  UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandleNoteOff(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                                   UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandlePitchWheel(UInt8 inChannel, UInt8 inPitch1, UInt8 inPitch2,
                                      UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandleControlChange(UInt8 inChannel, UInt8 inController, UInt8 inValue,
                                         UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandleAllNotesOff(UInt8 inChannel) TVX_NONBLOCKING;
    virtual OSStatus HandleResetAllControllers(UInt8 inChannel) TVX_NONBLOCKING;
    virtual OSStatus HandleAllSoundOff(UInt8 inChannel) TVX_NONBLOCKING;
    virtual OSStatus HandleProgramChange(UInt8 inChannel, UInt8 inValue) TVX_NONBLOCKING;
    virtual OSStatus HandleChannelPressure(UInt8 inChannel, UInt8 inValue,
                                           UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandlePolyPressure(UInt8 inChannel, UInt8 inKey, UInt8 inValue,
                                        UInt32 inStartFrame) TVX_NONBLOCKING;
    virtual OSStatus HandleSysEx(const UInt8* inData, UInt32 inLength) TVX_NONBLOCKING;

protected:
    AUBase* mAUBaseInstance;
};
