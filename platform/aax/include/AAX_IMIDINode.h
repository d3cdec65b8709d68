#pragma once
#include "AAX.h"

class AAX_ITransport;

// A MIDI node of a render context: the packets of the current buffer, or the transport.
class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() = default;
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* inPacket) = 0;
    virtual AAX_ITransport* GetTransport() = 0;
};
