/*
 * Wraps a cloned display delegate. It appends the unit text on output and strips a trailing unit
 * before handing text back for parsing. Each decorator owns its own clone, copying clones it
 * again, and assignment is deleted.
 */
#pragma once
#include <memory>

#include "AAX_IDisplayDelegate.h"

// Appends a units text to what another display delegate shows.
template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& displayDelegate,
                                      const AAX_CString& unitString)
        : mWrapped(displayDelegate.Clone()),
          mUnitString(unitString)
    {
    }
    // Deep copy: each copy gets its own wrapped clone, so destroying one leaves the other usable.
    AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
        : mWrapped(other.mWrapped->Clone()),
          mUnitString(other.mUnitString)
    {
    }
    AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;

    AAX_CUnitDisplayDelegateDecorator* Clone() const override
    {
        return new AAX_CUnitDisplayDelegateDecorator(*this);
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        if (!mWrapped->ValueToString(value, valueString))
            return false;
        // The unit is appended only after the wrapped delegate succeeds; on failure the string is
        // left as the wrapped call left it.
        valueString->append(mUnitString);
        return true;
    }

    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        AAX_CString number = valueString;
        // Only an exact suffix is removed. With unit " dB", "3 dB" becomes "3", but "3dB" is
        // passed on unchanged. An empty unit strips nothing.
        if (!mUnitString.empty() && number.size() >= mUnitString.size() &&
            number.compare(number.size() - mUnitString.size(), mUnitString.size(), mUnitString) ==
                0)
            number.resize(number.size() - mUnitString.size());
        return mWrapped->StringToValue(number, value);
    }

private:
    std::unique_ptr<AAX_IDisplayDelegate<T>> mWrapped;
    AAX_CString mUnitString;
};
