#pragma once
#include "AAX.h"

class AAX_IHostServices;

// The plug-in's door to the host's services, set by the entry points at start-up.
class AAX_CHostServices
{
public:
    static void Set(AAX_IHostServices* inHostServices);
    // Reports to the host and returns; 0 without a host.
    static AAX_Result HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote,
                                          int32_t inFlags = 3);
};

// Reports a failed check with the source position and the expression's text, and goes on.
// Active in every build.
#define AAX_ASSERT(condition)                                                                      \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
            AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__, #condition, 3);             \
    } while (false)
