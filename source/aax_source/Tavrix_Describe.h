#pragma once
// What the AAX package tells a host about itself.
#include <cstdint>

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_ICollection;
class AAX_IEffectDescriptor;
class AAX_IComponentDescriptor;

#define kTavrix_EffectID "tavrix.Orvanel"

// The host's two meters: 'grML' "GRLeft" and 'grMR' "GRRight".
extern const AAX_CTypeID cTVX_MeterID[2];

AAX_Result GetEffectDescriptions(AAX_ICollection* outCollection);
AAX_Result GetTavrixPlugInDescription(AAX_IEffectDescriptor& outDescriptor);
void DescribeAlgComponent(AAX_EStemFormat inStemFormat, AAX_IComponentDescriptor& outDesc);
