#pragma once
// The error the Audio Unit base classes throw; the entry points turn it into its code.
#include <MacTypes.h>

#include <cstring>

class CAXException
{
public:
    CAXException(const char* operation, OSStatus err)
        : mError(err)
    {
        if (operation)
        {
            std::strncpy(mOperation, operation, sizeof(mOperation) - 1);
            mOperation[sizeof(mOperation) - 1] = '\0';
        }
    }
    OSStatus mError;
    char mOperation[256] = {};
};

inline void ThrowIfError(OSStatus err, const char* operation)
{
    if (err != 0)
        throw CAXException(operation, err);
}
