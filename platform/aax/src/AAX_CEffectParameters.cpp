/*
 * Implements the host-facing parameter calls on top of a parameter manager. Initialize hands the
 * automation delegate to the manager and then runs EffectInit, where parameters are expected to be
 * added. Queries and commands find a parameter by identifier through two helpers, which turn an
 * unknown identifier into AAX_ERROR_INVALID_PARAMETER_ID and a null out-pointer into
 * AAX_ERROR_NULL_OBJECT. Coefficient generation, the timer and custom data are stubs that report
 * success.
 */
#include "AAX_CEffectParameters.h"

#include <cstring>

#include "AAX_IParameter.h"

// GetMasterBypassParameter reports this name without checking that a parameter with it was
// registered.
const char* const cDefaultMasterBypassID = "MasterBypassID";

AAX_CEffectParameters::AAX_CEffectParameters() = default;
AAX_CEffectParameters::~AAX_CEffectParameters() = default;

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller,
                                             AAX_IAutomationDelegate* automationDelegate)
{
    // The manager must receive the delegate before EffectInit runs, because AddParameter gives
    // each new parameter the delegate stored at that moment.
    mController = controller;
    mAutomationDelegate = automationDelegate;
    mParameterManager.Initialize(automationDelegate);
    // EffectInit's result becomes Initialize's result.
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* numParameters) const
{
    if (numParameters == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *numParameters = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* identifier) const
{
    if (identifier == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *identifier = cDefaultMasterBypassID;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index,
                                                          AAX_CString* identifier) const
{
    // An index that is negative or past the count yields null and so the invalid-ID error. The
    // index is checked before the out-pointer, so a bad index with a null out-pointer still
    // reports the ID error.
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (identifier == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *identifier = parameter->Identifier();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID identifier, int32_t* index) const
{
    if (index == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *index = mParameterManager.GetParameterIndex(identifier);
    return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameter(AAX_CParamID identifier, AAX_IParameter** parameter)
{
    if (parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *parameter = mParameterManager.GetParameterByID(identifier);
    return *parameter == nullptr ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

namespace
{
// Looks the parameter up and hands read(parameter) to out: -20001 for an unknown identifier.
template <typename Out, typename Read>
AAX_Result ReadParameter(const AAX_CParameterManager& manager, AAX_CParamID identifier, Out* out,
                         Read read)
{
    // The lookup comes before the null check on out, so an unknown identifier reports the ID error
    // even when out is null. Out is written only on success.
    const AAX_IParameter* parameter = manager.GetParameterByID(identifier);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (out == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *out = read(*parameter);
    return AAX_SUCCESS;
}
} // namespace

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const
{
    return ReadParameter(mParameterManager, identifier, name,
                         [](const AAX_IParameter& p) { return p.Name(); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID identifier,
                                                            bool* automatable) const
{
    return ReadParameter(mParameterManager, identifier, automatable,
                         [](const AAX_IParameter& p) { return p.Automatable(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID identifier,
                                                            int32_t* numSteps) const
{
    return ReadParameter(mParameterManager, identifier, numSteps,
                         [](const AAX_IParameter& p) { return (int32_t)p.GetNumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID identifier,
                                                   AAX_EParameterType* type) const
{
    return ReadParameter(mParameterManager, identifier, type,
                         [](const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID identifier,
                                                          AAX_CString* valueString) const
{
    return ReadParameter(mParameterManager, identifier, valueString,
                         [](const AAX_IParameter& p)
                         {
                             AAX_CString text;
                             p.GetValueString(&text);
                             return text;
                         });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier,
                                                              double* value) const
{
    return ReadParameter(mParameterManager, identifier, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier,
                                                                     double* value) const
{
    return ReadParameter(mParameterManager, identifier, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

namespace
{
// Looks the parameter up and applies act to it: -20001 for an unknown identifier.
template <typename Act>
AAX_Result ActOnParameter(const AAX_CParameterManager& manager, AAX_CParamID identifier, Act act)
{
    // Success means only that the identifier was found. Nothing that act does to the parameter is
    // reported back.
    AAX_IParameter* parameter = manager.GetParameterByID(identifier);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    act(*parameter);
    return AAX_SUCCESS;
}
} // namespace

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double value)
{
    return ActOnParameter(mParameterManager, identifier,
                          [value](AAX_IParameter& p) { p.SetNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID identifier)
{
    return ActOnParameter(mParameterManager, identifier, [](AAX_IParameter& p) { p.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID identifier)
{
    return ActOnParameter(mParameterManager, identifier, [](AAX_IParameter& p) { p.Release(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID identifier,
                                                                 double value, AAX_EUpdateSource)
{
    // The update source is ignored. Every update goes through UpdateNormalizedValue, unlike
    // SetParameterNormalizedValue, which calls SetNormalizedValue.
    return ActOnParameter(mParameterManager, identifier,
                          [value](AAX_IParameter& p) { p.UpdateNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data,
                                                 uint32_t dataSize) const
{
    if (data == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // dataSize bytes are zeroed whatever the field index is, so the caller's size must match the
    // buffer.
    std::memset(data, 0, dataSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*,
                                                uint32_t* bytesWritten) const
{
    // No custom data is produced: the byte count reads 0 when a pointer is given, and the call
    // still succeeds.
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    return AAX_SUCCESS;
}
