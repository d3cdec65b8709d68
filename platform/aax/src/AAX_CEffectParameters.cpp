#include "AAX_CEffectParameters.h"

#include <cstring>

#include "AAX_IParameter.h"

const char* const cDefaultMasterBypassID = "MasterBypassID";

AAX_CEffectParameters::AAX_CEffectParameters() = default;
AAX_CEffectParameters::~AAX_CEffectParameters() = default;

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automationDelegate) {
  mController = controller;
  mAutomationDelegate = automationDelegate;
  mParameterManager.Initialize(automationDelegate);
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* numParameters) const {
  if (numParameters == nullptr) return AAX_ERROR_NULL_OBJECT;
  *numParameters = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* identifier) const {
  if (identifier == nullptr) return AAX_ERROR_NULL_OBJECT;
  *identifier = cDefaultMasterBypassID;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (identifier == nullptr) return AAX_ERROR_NULL_OBJECT;
  *identifier = parameter->Identifier();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID identifier, int32_t* index) const {
  if (index == nullptr) return AAX_ERROR_NULL_OBJECT;
  *index = mParameterManager.GetParameterIndex(identifier);
  return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameter(AAX_CParamID identifier, AAX_IParameter** parameter) {
  if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
  *parameter = mParameterManager.GetParameterByID(identifier);
  return *parameter == nullptr ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (name == nullptr) return AAX_ERROR_NULL_OBJECT;
  *name = parameter->Name();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (automatable == nullptr) return AAX_ERROR_NULL_OBJECT;
  *automatable = parameter->Automatable();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* numSteps) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (numSteps == nullptr) return AAX_ERROR_NULL_OBJECT;
  *numSteps = (int32_t)parameter->GetNumberOfSteps();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (type == nullptr) return AAX_ERROR_NULL_OBJECT;
  *type = parameter->GetType();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID identifier, AAX_CString* valueString) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (valueString == nullptr) return AAX_ERROR_NULL_OBJECT;
  parameter->GetValueString(valueString);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
  *value = parameter->GetNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const {
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
  *value = parameter->GetNormalizedDefaultValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double value) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->SetNormalizedValue(value);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID identifier) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->Touch();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID identifier) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->Release();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID identifier, double value,
                                                                 AAX_EUpdateSource) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->UpdateNormalizedValue(value);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t dataSize) const {
  if (data == nullptr) return AAX_ERROR_NULL_OBJECT;
  std::memset(data, 0, dataSize);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*, uint32_t* bytesWritten) const {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  return AAX_SUCCESS;
}
