#pragma once
#include "AAX.h"
#include "AAX_Properties.h"

// A set of numbered properties handed to a descriptor. The host implements it.
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_Result AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue) = 0;
    // Whether the property is set; its value goes to outValue.
    virtual AAX_CBoolean GetProperty(AAX_EProperty inProperty,
                                     AAX_CPropertyValue* outValue) const = 0;
};
