#pragma once
#include "AAX.h"
#include "AAX_Enums.h"

// The host's services for one instance. The stem-format queries are also called on the render
// thread, so a host answers them without blocking.
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;
    // Leaves outSampleRate alone when the host has none.
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* outSampleRate) const = 0;
    virtual AAX_Result SetSignalLatency(int32_t inNumSamples) = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* outStemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* outStemFormat) const = 0;
    // The payload reaches that field of the render context before a later render call.
    virtual AAX_Result PostPacket(AAX_CFieldIndex inFieldIndex, const void* inPayload,
                                  uint32_t inPayloadSize) = 0;
};
