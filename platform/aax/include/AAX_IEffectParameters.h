#pragma once
#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IController;
class AAX_IAutomationDelegate;
class AAX_IParameter;

// The data model of one plug-in instance as the host and the plug-in's GUI see it. Everything
// here runs on the host's main thread unless said otherwise.
class AAX_IEffectParameters
{
public:
    virtual ~AAX_IEffectParameters() = default;

    // Wires the host's services, then lets the plug-in declare its parameters (EffectInit).
    virtual AAX_Result Initialize(AAX_IController* controller,
                                  AAX_IAutomationDelegate* automationDelegate) = 0;

    virtual AAX_Result GetNumberOfParameters(int32_t* numParameters) const = 0;
    virtual AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID identifier, int32_t* index) const = 0;
    virtual AAX_Result GetParameter(AAX_CParamID identifier, AAX_IParameter** parameter) = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier,
                                                 bool* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier,
                                                 int32_t* numSteps) const = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID identifier,
                                        AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterValueString(AAX_CParamID identifier,
                                               AAX_CString* valueString) const = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier,
                                                   double* value) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier,
                                                          double* value) const = 0;
    // A set request to the host (may come from the render thread).
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value) = 0;
    virtual AAX_Result TouchParameter(AAX_CParamID identifier) = 0;
    virtual AAX_Result ReleaseParameter(AAX_CParamID identifier) = 0;

    // The host's answer to a set request: stores the value. Then it calls GenerateCoefficients.
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value,
                                                      AAX_EUpdateSource source) = 0;
    virtual AAX_Result GenerateCoefficients() = 0;
    // Initialises a private-data block of the render context.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex fieldIndex, void* data,
                                      uint32_t dataSize) const = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t dataSize, void* data,
                                     uint32_t* bytesWritten) const = 0;
};
