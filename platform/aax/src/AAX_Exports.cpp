// The package's exported entry points. Compiled into each plug-in package (not archived), so
// that the exports are always linked in. No exception leaves them.
#include "AAX_CHostServices.h"
#include "AAX_Exports.h"

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

AAX_EXPORT AAX_Result AAX_Startup(AAX_IHostServices* inHostServices)
{
    AAX_CHostServices::Set(inHostServices);
    return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result AAX_Describe(AAX_ICollection* inCollection)
{
    if (inCollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    try
    {
        return GetEffectDescriptions(inCollection);
    }
    catch (...)
    {
        return AAX_ERROR_EXCEPTION;
    }
}

AAX_EXPORT AAX_Result AAX_Shutdown()
{
    AAX_CHostServices::Set(nullptr);
    return AAX_SUCCESS;
}
