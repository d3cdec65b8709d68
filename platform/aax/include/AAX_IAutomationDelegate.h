#pragma once
#include "AAX.h"

// The host's side of parameter automation: a plug-in asks the host to set, touch or release a
// parameter; the host answers set requests later, on its main thread, with
// UpdateParameterNormalizedValue. Set requests may come from the render thread, so a host takes
// them without blocking.
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;
    virtual AAX_Result PostSetValueRequest(AAX_CParamID inParameterID,
                                           double inNormalizedValue) = 0;
    virtual AAX_Result PostTouchRequest(AAX_CParamID inParameterID) = 0;
    virtual AAX_Result PostReleaseRequest(AAX_CParamID inParameterID) = 0;
};
