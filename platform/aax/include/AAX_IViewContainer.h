#pragma once
#include "AAX.h"

// The host's view that a plug-in's GUI lives in, and the host's answers to mouse hand-offs. The
// host implements it.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;
    // AAX_EViewContainer_Type.
    virtual int32_t GetType() = 0;
    // The native parent view.
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers(uint32_t* outModifiers) = 0;
    // 0: the host took the event; AAX_ERROR_UNIMPLEMENTED: the plug-in handles it.
    virtual AAX_Result HandleParameterMouseDown(AAX_CParamID inParamID, uint32_t inModifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID inParamID, uint32_t inModifiers) = 0;
};
