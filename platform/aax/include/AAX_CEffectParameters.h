/*
 * Declares the base data model for plug-ins. It holds the parameter manager and the host's
 * controller and automation delegate. It answers parameter queries by identifier or index, each
 * writing through an out pointer and returning an AAX_Result. Copying is deleted, so each instance
 * alone holds its manager and host pointers.
 */
#pragma once
#include "AAX_CParameterManager.h"
#include "AAX_IEffectParameters.h"

// A forward declaration is enough, since this header only stores and returns pointers to the
// controller.
class AAX_IController;

// The identifier of the master bypass parameter.
extern const char* const cDefaultMasterBypassID;

// Base of a plug-in's data model: owns the parameters, keeps the host's services and answers
// the host's parameter queries.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;
    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

    // Receives the two host services that Controller and AutomationDelegate later hand back to
    // subclasses.
    AAX_Result Initialize(AAX_IController* controller,
                          AAX_IAutomationDelegate* automationDelegate) override;

    AAX_Result GetNumberOfParameters(int32_t* numParameters) const override;
    AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const override;
    AAX_Result GetParameterIndex(AAX_CParamID identifier, int32_t* index) const override;
    // The only Get query that is not const, because it hands out a pointer through which the
    // parameter itself can be changed.
    AAX_Result GetParameter(AAX_CParamID identifier, AAX_IParameter** parameter) override;
    AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* numSteps) const override;
    AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const override;
    AAX_Result GetParameterValueString(AAX_CParamID identifier,
                                       AAX_CString* valueString) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier,
                                                  double* value) const override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value) override;
    AAX_Result TouchParameter(AAX_CParamID identifier) override;
    AAX_Result ReleaseParameter(AAX_CParamID identifier) override;

    // Unlike SetParameterNormalizedValue, this also takes an AAX_EUpdateSource that tells where
    // the change came from.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value,
                                              AAX_EUpdateSource source) override;
    AAX_Result GenerateCoefficients() override;
    // Zero-fills the block.
    AAX_Result ResetFieldData(AAX_CFieldIndex fieldIndex, void* data,
                              uint32_t dataSize) const override;
    AAX_Result TimerWakeup() override;
    // Writes nothing.
    AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t dataSize, void* data,
                             uint32_t* bytesWritten) const override;

protected:
    // The plug-in declares its parameters here; the controller is wired by then.
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
    AAX_IController* Controller() const { return mController; }
    AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate; }

    // Protected so that derived plug-ins can add their parameters to it directly from EffectInit.
    AAX_CParameterManager mParameterManager;

private:
    // Both pointers stay null until they are set, so Controller and AutomationDelegate return null
    // before then and callers must allow for that.
    AAX_IController* mController = nullptr;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
};
