#pragma once
#include "AAX.h"
#include "AAX_Callbacks.h"
#include "AAX_Enums.h"

class AAX_IPropertyMap;

// One processing component of an effect: its render callback and the fields of its render
// context. The host implements it; the effect descriptor copies its contents on AddComponent.
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual AAX_Result Clear() = 0;
    // Owned by this descriptor; null on failure.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    // The map's values are copied.
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc,
                                             AAX_IPropertyMap* inProperties,
                                             AAX_CInstanceInitProc inInstanceInitProc,
                                             AAX_CBackgroundProc inBackgroundProc,
                                             AAX_CSelector* outProcID) = 0;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType,
                                   const char inNodeName[], uint32_t inChannelMask) = 0;
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize,
                                      uint32_t inOptions) = 0;
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex inFieldIndex, uint32_t inPacketSize,
                                     AAX_EDataInPortType inPortType) = 0;
    virtual AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs,
                                 uint32_t inMeterCount) = 0;
};
