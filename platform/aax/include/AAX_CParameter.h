/*
 * Implements a host parameter whose value is stored atomically in real units. The taper delegate
 * converts between real and normalized values, and the display delegate turns real values into
 * text. SetNormalizedValue and the typed setters post a set request to the automation delegate
 * when one is attached. The host answers with UpdateNormalizedValue, which does the actual store.
 * Typed getters, setters and conversions succeed only when the argument type equals T, which is
 * checked at compile time. CloneValue takes a snapshot of the current value in an
 * AAX_CParameterValue.
 */
#pragma once
// A parameter of value type bool, int32_t or float, with its taper and display delegates.
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"
#include "AAX_TaperMath.h"

namespace AAX
{
// Hands value to out when out points at the value's own type; false otherwise.
template <typename T, typename U>
bool CopyIfSameType(T value, U* out)
{
    // if constexpr discards the unused branch, so no conversion between types is ever attempted.
    // For example, T = float with U = double returns false even though a float would convert.
    if constexpr (std::is_same<T, U>::value)
    {
        // A null out fails only when the types match; a mismatch fails before the pointer is
        // looked at.
        if (out == nullptr)
            return false;
        *out = value;
        return true;
    }
    else
    {
        (void)value;
        (void)out;
        return false;
    }
}

// Copies at most kAAX_ParameterIdentifierMaxSize - 1 characters; null reads as empty.
inline void CopyParameterID(char (&destination)[kAAX_ParameterIdentifierMaxSize],
                            AAX_CParamID source)
{
    // strnlen stops scanning at kAAX_ParameterIdentifierMaxSize - 1, so the terminator index
    // written below always lies inside the array. A longer source is cut to that many characters.
    const size_t length = source ? strnlen(source, kAAX_ParameterIdentifierMaxSize - 1) : 0;
    if (length > 0)
        std::memcpy(destination, source, length);
    // The terminator is written even when length is 0, so a null or empty source gives an empty
    // identifier.
    destination[length] = '\0';
}
} // namespace AAX

// Holds its own copy of the identifier and the value, so it stays valid and unchanged after the
// parameter changes or is destroyed.
template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    AAX_CParameterValue(AAX_CParamID identifier, T value)
        : mValue(value)
    {
        AAX::CopyParameterID(mIdentifier, identifier);
    }
    AAX_CParameterValue* Clone() const override { return new AAX_CParameterValue(*this); }
    AAX_CParamID Identifier() const override { return mIdentifier; }
    bool GetValueAsBool(bool* value) const override { return AAX::CopyIfSameType(mValue, value); }
    bool GetValueAsInt32(int32_t* value) const override
    {
        return AAX::CopyIfSameType(mValue, value);
    }
    bool GetValueAsFloat(float* value) const override { return AAX::CopyIfSameType(mValue, value); }
    // For objects made by CloneValue, T is bool, int32_t or float, so this always returns false.
    bool GetValueAsDouble(double* value) const override
    {
        return AAX::CopyIfSameType(mValue, value);
    }

private:
    char mIdentifier[kAAX_ParameterIdentifierMaxSize];
    T mValue;
};

template <typename T>
class AAX_CParameter : public AAX_IParameter
{
    // These types keep std::atomic<T> usable and make every typed call except one type-matched
    // overload return false.
    static_assert(std::is_same<T, bool>::value || std::is_same<T, int32_t>::value ||
                      std::is_same<T, float>::value,
                  "parameters hold bool, int32_t or float");

public:
    // Copies the identifier (at most 31 characters) and the name, clones both delegates.
    AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                   const AAX_ITaperDelegate<T>& taperDelegate,
                   const AAX_IDisplayDelegate<T>& displayDelegate, bool automatable = false)
        : mName(name),
          mTaper(taperDelegate.Clone()),
          mDisplay(displayDelegate.Clone()),
          mAutomatable(automatable)
    {
        AAX::CopyParameterID(mIdentifier, identifier);
        // The body runs after mTaper is initialised. Constraining here keeps the default, and
        // therefore the initial value, inside the taper's range.
        mDefaultValue = mTaper->ConstrainRealValue(defaultValue);
        mValue.store(mDefaultValue, std::memory_order_relaxed);
    }
    // Copying is deleted: the std::atomic member cannot be copied, and the delegates are owned
    // through unique_ptr.
    AAX_CParameter(const AAX_CParameter&) = delete;
    AAX_CParameter& operator=(const AAX_CParameter&) = delete;

    AAX_IParameterValue* CloneValue() const override
    {
        // Reads the value once. The returned object is newly allocated and not kept here, so the
        // caller must delete it.
        return new AAX_CParameterValue<T>(mIdentifier, GetValue());
    }
    AAX_CParamID Identifier() const override { return mIdentifier; }
    const AAX_CString& Name() const override { return mName; }
    bool Automatable() const override { return mAutomatable; }
    void SetNumberOfSteps(uint32_t numSteps) override { mNumSteps = numSteps; }
    uint32_t GetNumberOfSteps() const override { return mNumSteps; }
    void SetType(AAX_EParameterType type) override { mType = type; }
    AAX_EParameterType GetType() const override { return mType; }

    // Relaxed order makes each load whole but orders no other memory around it.
    T GetValue() const { return mValue.load(std::memory_order_relaxed); }
    const AAX_ITaperDelegate<T>* TaperDelegate() const { return mTaper.get(); }
    const AAX_IDisplayDelegate<T>* DisplayDelegate() const { return mDisplay.get(); }

    double GetNormalizedValue() const override { return mTaper->RealToNormalized(GetValue()); }
    double GetNormalizedDefaultValue() const override
    {
        return mTaper->RealToNormalized(mDefaultValue);
    }

    void SetNormalizedValue(double normalizedValue) override
    {
        // With a delegate attached, nothing is stored here; the value changes only when the host
        // later calls UpdateNormalizedValue. Without one, the value is stored at once.
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostSetValueRequest(mIdentifier, normalizedValue);
        else
            UpdateNormalizedValue(normalizedValue);
    }
    void UpdateNormalizedValue(double normalizedValue) override
    {
        // The taper's NormalizedToReal result is stored as is; no further constraint is applied
        // here.
        mValue.store(mTaper->NormalizedToReal(normalizedValue), std::memory_order_relaxed);
    }

    bool GetValueAsBool(bool* value) const override
    {
        return AAX::CopyIfSameType(GetValue(), value);
    }
    bool GetValueAsInt32(int32_t* value) const override
    {
        return AAX::CopyIfSameType(GetValue(), value);
    }
    bool GetValueAsFloat(float* value) const override
    {
        return AAX::CopyIfSameType(GetValue(), value);
    }
    bool GetValueAsDouble(double* value) const override
    {
        return AAX::CopyIfSameType(GetValue(), value);
    }
    bool SetValueWithBool(bool value) override { return SetTyped(value); }
    bool SetValueWithInt32(int32_t value) override { return SetTyped(value); }
    bool SetValueWithFloat(float value) override { return SetTyped(value); }
    // T is never double, so this always returns false.
    bool SetValueWithDouble(double value) override { return SetTyped(value); }
    bool GetNormalizedValueFromBool(bool value, double* normalized) const override
    {
        return ToNormalized(value, normalized);
    }
    bool GetNormalizedValueFromInt32(int32_t value, double* normalized) const override
    {
        return ToNormalized(value, normalized);
    }
    bool GetNormalizedValueFromFloat(float value, double* normalized) const override
    {
        return ToNormalized(value, normalized);
    }
    bool GetNormalizedValueFromDouble(double value, double* normalized) const override
    {
        return ToNormalized(value, normalized);
    }

    double GetRealValueFromNormalized(double normalizedValue) const override
    {
        // A bool value comes out as 0.0 or 1.0.
        return (double)mTaper->NormalizedToReal(normalizedValue);
    }
    bool GetValueString(AAX_CString* valueString) const override
    {
        return mDisplay->ValueToString(GetValue(), valueString);
    }
    bool GetValueStringForNormalized(double normalizedValue,
                                     AAX_CString* valueString) const override
    {
        return mDisplay->ValueToString(mTaper->NormalizedToReal(normalizedValue), valueString);
    }

    void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) override
    {
        // The pointer is stored but never deleted here, so whoever sets it must keep it alive
        // while this parameter can post requests.
        mAutomationDelegate = automationDelegate;
    }
    void Touch() override
    {
        // Without a delegate, Touch and Release do nothing.
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostTouchRequest(mIdentifier);
    }
    void Release() override
    {
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostReleaseRequest(mIdentifier);
    }

private:
    template <typename U>
    bool SetTyped(U value)
    {
        if constexpr (std::is_same<T, U>::value)
        {
            // Typed sets go through SetNormalizedValue, so they too become automation requests.
            // For example, SetValueWithFloat(x) on a float parameter posts RealToNormalized(x).
            SetNormalizedValue(mTaper->RealToNormalized(value));
            return true;
        }
        else
        {
            (void)value;
            return false;
        }
    }
    template <typename U>
    bool ToNormalized(U value, double* normalized) const
    {
        if constexpr (std::is_same<T, U>::value)
        {
            // As in CopyIfSameType, a null output fails only for the matching type.
            if (normalized == nullptr)
                return false;
            *normalized = mTaper->RealToNormalized(value);
            return true;
        }
        else
        {
            (void)value;
            (void)normalized;
            return false;
        }
    }

    char mIdentifier[kAAX_ParameterIdentifierMaxSize];
    AAX_CString mName;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
    T mDefaultValue;
    std::atomic<T> mValue;
    bool mAutomatable;
    // Defaults stay in effect until SetNumberOfSteps or SetType changes them.
    uint32_t mNumSteps = 128;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
    // Stays null until SetAutomationDelegate is called, so requests fall back to direct updates.
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
};
