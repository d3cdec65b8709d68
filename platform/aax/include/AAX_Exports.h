#pragma once
// The entry points a plug-in package exports and a host resolves by name after loading it.
#include "AAX.h"

class AAX_ICollection;
class AAX_IHostServices;

// Defined by the plug-in: describes its effects. The entry point calls it.
AAX_Result GetEffectDescriptions(AAX_ICollection* inCollection);

extern "C"
{
    // Hands in the host's services (may be null); call before anything else.
    typedef AAX_Result (*AAX_StartupProc)(AAX_IHostServices* inHostServices);
    // Describes the package's effects into the host's collection.
    typedef AAX_Result (*AAX_DescribeProc)(AAX_ICollection* inCollection);
    // Drops the host's services; call last.
    typedef AAX_Result (*AAX_ShutdownProc)();
}

// The entry points themselves, for hosts that link a package into their own program.
extern "C" AAX_Result AAX_Startup(AAX_IHostServices* inHostServices);
extern "C" AAX_Result AAX_Describe(AAX_ICollection* inCollection);
extern "C" AAX_Result AAX_Shutdown();

#define AAX_STARTUP_NAME "AAX_Startup"
#define AAX_DESCRIBE_NAME "AAX_Describe"
#define AAX_SHUTDOWN_NAME "AAX_Shutdown"
