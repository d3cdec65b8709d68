#pragma once
#include "AAX.h"

// The host's assertion sink. Reports may come from the render thread, so a host records them
// without blocking.
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;
    virtual AAX_Result HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote,
                                           int32_t inFlags) = 0;
};
