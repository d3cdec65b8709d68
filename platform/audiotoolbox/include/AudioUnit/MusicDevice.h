#pragma once
// MIDI into an Audio Unit that takes it.
#include <AudioUnit/AUComponent.h>

#ifdef __cplusplus
extern "C"
{
#endif

    // Status byte (message and channel), two data bytes, frame of the next render call.
    AT_EXPORT OSStatus MusicDeviceMIDIEvent(MusicDeviceComponent unit, UInt32 inStatus,
                                            UInt32 inData1, UInt32 inData2,
                                            UInt32 inOffsetSampleFrame);
    AT_EXPORT OSStatus MusicDeviceSysEx(MusicDeviceComponent unit, const UInt8* inData,
                                        UInt32 inLength);

#ifdef __cplusplus
}
#endif
