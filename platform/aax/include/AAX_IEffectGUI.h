#pragma once
#include "AAX.h"
#include "AAX_GUITypes.h"

class AAX_IController;
class AAX_IEffectParameters;
class AAX_IViewContainer;

// A plug-in instance's GUI object as the host sees it. Everything runs on the host's main thread.
class AAX_IEffectGUI
{
public:
    virtual ~AAX_IEffectGUI() = default;
    // Keeps the instance's controller and data model, then lets the plug-in make its contents.
    virtual AAX_Result Initialize(AAX_IController* controller,
                                  AAX_IEffectParameters* effectParameters) = 0;
    // A container opens the view (then every parameter is reported); null closes it.
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* oViewSize) const = 0;
    virtual AAX_Result Draw(AAX_Rect* iDrawRect) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID inParamID) = 0;
};
