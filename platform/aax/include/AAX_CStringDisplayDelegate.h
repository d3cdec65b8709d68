/*
 * Maps values to fixed texts held in its own std::map copy. ValueToString is a keyed lookup, while
 * StringToValue is a linear search for an exact text match. Clone copies the whole map.
 */
#pragma once
#include <map>

#include "AAX_IDisplayDelegate.h"

// A fixed text per value; values outside the map have no text.
template <typename T>
class AAX_CStringDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    explicit AAX_CStringDisplayDelegate(const std::map<T, AAX_CString>& valueToStringMap)
        : mValueToString(valueToStringMap)
    {
    }

    AAX_CStringDisplayDelegate* Clone() const override
    {
        return new AAX_CStringDisplayDelegate(*this);
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        if (valueString == nullptr)
            return false;
        const auto found = mValueToString.find(value);
        if (found == mValueToString.end())
        {
            // On a miss the output is cleared, so text from an earlier call is never left behind.
            valueString->clear();
            return false;
        }
        *valueString = found->second;
        return true;
    }

    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        if (value == nullptr)
            return false;
        // Entries are visited in ascending key order, so when two values share a text, the smaller
        // key wins.
        for (const auto& entry : mValueToString)
        {
            if (entry.second == valueString)
            {
                *value = entry.first;
                return true;
            }
        }
        return false;
    }

private:
    std::map<T, AAX_CString> mValueToString;
};
