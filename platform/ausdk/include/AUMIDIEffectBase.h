#pragma once
// An effect that also takes MIDI (component type 'aumf').
#include "AUEffectBase.h"
#include "AUMIDIBase.h"

class AUMIDIEffectBase : public AUEffectBase, public AUMIDIBase
{
public:
    explicit AUMIDIEffectBase(AudioComponentInstance inInstance, bool inProcessesInPlace = false);

    OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, UInt32& outDataSize,
                             Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, const void* inData,
                         UInt32 inDataSize) override;

    // The music-device selectors go to AUMIDIBase, every other to AUBase.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUMIDIEffectBase* This);
};

// The factory route's lookup: the Audio Unit selectors plus MIDI event and SysEx.
class AUMIDILookup
{
public:
    static AudioComponentMethod Lookup(SInt16 selector);
};
