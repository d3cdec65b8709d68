/*
 * Converts a value to one of two fixed texts and parses those texts back. Clone copies both texts,
 * so each copy keeps its own.
 */
#pragma once
#include "AAX_IDisplayDelegate.h"

// One text for off, one for on.
template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    // A null pointer becomes an empty text, so both members are always valid strings to compare
    // against.
    AAX_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
        : mFalseString(falseString ? falseString : ""),
          mTrueString(trueString ? trueString : "")
    {
    }

    AAX_CBinaryDisplayDelegate* Clone() const override
    {
        return new AAX_CBinaryDisplayDelegate(*this);
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        if (valueString == nullptr)
            return false;
        *valueString = value ? mTrueString : mFalseString;
        return true;
    }

    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        if (value == nullptr)
            return false;
        // Matching is exact and case-sensitive. The true text is tried first, so when both texts
        // are equal, parsing always yields true.
        if (valueString == mTrueString)
            *value = true;
        else if (valueString == mFalseString)
            *value = false;
        else
            return false;
        return true;
    }

private:
    AAX_CString mFalseString;
    AAX_CString mTrueString;
};
