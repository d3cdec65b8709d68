/*
 * Formats a value with Precision decimal places through snprintf, and parses text back through
 * strtod.
 */
#pragma once
#include <cstdio>
#include <cstdlib>

#include "AAX_IDisplayDelegate.h"
#include "AAX_TaperMath.h"

// The value as a number with a fixed count of decimals.
template <typename T, int32_t Precision = 2>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override
    {
        return new AAX_CNumberDisplayDelegate(*this);
    }

    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        if (valueString == nullptr)
            return false;
        // With a null buffer, snprintf only measures. The string is then sized length+1 for the
        // terminating zero, written, and trimmed. Example: 3.14159 with Precision 2 measures 4 and
        // yields "3.14".
        const int length = std::snprintf(nullptr, 0, "%.*f", (int)Precision, (double)value);
        if (length < 0)
            return false;
        valueString->assign((size_t)length + 1, '\0');
        std::snprintf(&(*valueString)[0], (size_t)length + 1, "%.*f", (int)Precision,
                      (double)value);
        valueString->resize((size_t)length);
        return true;
    }

    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        if (value == nullptr)
            return false;
        char* end = nullptr;
        const double v = std::strtod(valueString.c_str(), &end);
        // strtod leaves end at the start when it read no number, as with "abc". Trailing text
        // after a number, as in "3 dB", is accepted and ignored.
        if (end == valueString.c_str())
            return false;
        *value = AAX::ConvertDoubleToReal<T>(v);
        return true;
    }
};
