#pragma once
// Status codes of the SDK's containers.

class AAX_IContainer
{
public:
    enum EStatus
    {
        eStatus_Success = 0,
        eStatus_Overflow = 1, // the container is full
        eStatus_NotInitialized = 2,
        eStatus_Unavailable = 3,
        eStatus_Unsupported = 4 // e.g. a null item
    };
};
