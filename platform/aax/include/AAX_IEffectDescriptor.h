#pragma once
#include "AAX.h"

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

// Describes one effect: names, category, components, creation procedures and meters.
// The host implements it and owns what its New... calls return.
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* inComponentDescriptor) = 0;
    virtual AAX_Result AddName(const char* inPlugInName) = 0;
    virtual AAX_Result AddCategory(uint32_t inCategory) = 0;
    virtual AAX_Result AddProcPtr(void* inProcPtr, uint32_t inProcID) = 0;
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddMeterDescription(AAX_CTypeID inMeterID, const char* inMeterName,
                                           AAX_IPropertyMap* inProperties) = 0;
};
