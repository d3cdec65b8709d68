#pragma once
// Procedure types a plug-in registers with its descriptors.
#include "AAX.h"

class AAX_IEffectParameters;
class AAX_IEffectGUI;

// The render callback: an array of context pointers, one per instance, and the end of that array.
typedef void (*AAX_CProcessProc)(void* const inInstancesBegin[], const void* inInstancesEnd);
typedef int32_t (*AAX_CInstanceInitProc)(const void* inInstanceContextPtr, int32_t inAction);
typedef int32_t (*AAX_CBackgroundProc)();

// Creation procedures registered with AddProcPtr. The host owns what they return.
typedef AAX_IEffectParameters* (*AAX_CCreateEffectParametersProc)();
typedef AAX_IEffectGUI* (*AAX_CCreateEffectGUIProc)();

enum AAX_EProcPtrID : uint32_t
{
    kAAX_ProcPtrID_Create_EffectParameters = 0,
    kAAX_ProcPtrID_Create_EffectGUI = 1
};

// Registers a render callback taking typed contexts. The thunk turns the host's untyped
// context array into the plug-in's context type.
template <typename aContextType, void (*aProc)(aContextType* const[], const void*)>
void AAX_TypedProcessProc(void* const inInstancesBegin[], const void* inInstancesEnd)
{
    aProc(reinterpret_cast<aContextType* const*>(inInstancesBegin), inInstancesEnd);
}
