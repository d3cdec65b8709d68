#pragma once
#include <utility>

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IAutomationDelegate;

// A copy of one parameter's value at one moment.
class AAX_IParameterValue
{
public:
    virtual ~AAX_IParameterValue() = default;
    virtual AAX_IParameterValue* Clone() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
};

// A parameter identifier with a value copy, as handed from the main thread to the render thread.
typedef std::pair<AAX_CParamID const, const AAX_IParameterValue*> TParamValPair;

// One host parameter. Its value is read and written from several threads; each access is whole.
// The typed getters and setters succeed only for the parameter's own value type.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;
    virtual AAX_IParameterValue* CloneValue() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual bool Automatable() const = 0;
    virtual void SetNumberOfSteps(uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;

    virtual double GetNormalizedValue() const = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    // Asks the host to set the value (through the automation delegate when there is one, else
    // directly).
    virtual void SetNormalizedValue(double normalizedValue) = 0;
    // Stores the value: the host's answer to a set request.
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;

    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool SetValueWithBool(bool value) = 0;
    virtual bool SetValueWithInt32(int32_t value) = 0;
    virtual bool SetValueWithFloat(float value) = 0;
    virtual bool SetValueWithDouble(double value) = 0;
    // Normalized value of a real value, through the taper.
    virtual bool GetNormalizedValueFromBool(bool value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromInt32(int32_t value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromFloat(float value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromDouble(double value, double* normalizedValue) const = 0;
    // Real value of a normalized value, through the taper, as a number (host side).
    virtual double GetRealValueFromNormalized(double normalizedValue) const = 0;
    // The current value as its display delegate shows it.
    virtual bool GetValueString(AAX_CString* valueString) const = 0;
    virtual bool GetValueStringForNormalized(double normalizedValue,
                                             AAX_CString* valueString) const = 0;

    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;
};
