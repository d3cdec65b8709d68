/*
 * A base GUI that records the controller and parameter object at Initialize, then tracks the
 * host's view container. Attaching a container builds the view and replays every parameter through
 * ParameterUpdated, so a fresh view starts from current values. The drawing, timer and update
 * hooks here only report success.
 */
#include "AAX_CEffectGUI.h"

#include "AAX_Enums.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IViewContainer.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller,
                                      AAX_IEffectParameters* effectParameters)
{
    mController = controller;
    mEffectParameters = effectParameters;
    CreateViewContents();
    return AAX_SUCCESS;
}

// A null container tears down any old view and detaches. A new container first deletes the
// previous view, so CreateViewContainer and DeleteViewContainer stay paired.
AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* viewContainer)
{
    if (viewContainer == nullptr)
    {
        if (mViewContainer != nullptr)
            DeleteViewContainer();
        mViewContainer = nullptr;
        return AAX_SUCCESS;
    }
    if (mViewContainer != nullptr)
        DeleteViewContainer();
    mViewContainer = viewContainer;
    CreateViewContainer();
    if (mEffectParameters != nullptr)
    {
        int32_t count = 0;
        mEffectParameters->GetNumberOfParameters(&count);
        for (int32_t i = 0; i < count; ++i)
        {
            AAX_CString identifier;
            // An index whose identifier lookup fails is skipped, and the replay goes on with the
            // next index.
            if (mEffectParameters->GetParameterIDFromIndex(i, &identifier) == AAX_SUCCESS)
                ParameterUpdated(identifier.c_str());
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* oViewSize) const
{
    if (oViewSize == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    oViewSize->horz = 0.0f;
    oViewSize->vert = 0.0f;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Draw(AAX_Rect*)
{
    return AAX_SUCCESS;
}
AAX_Result AAX_CEffectGUI::TimerWakeup()
{
    return AAX_SUCCESS;
}
AAX_Result AAX_CEffectGUI::ParameterUpdated(AAX_CParamID)
{
    return AAX_SUCCESS;
}

int32_t AAX_CEffectGUI::GetViewContainerType() const
{
    // Without a container, the type is AAX_eViewContainer_Type_NULL and the pointer from
    // GetViewContainerPtr is null.
    return mViewContainer != nullptr ? mViewContainer->GetType() : AAX_eViewContainer_Type_NULL;
}

void* AAX_CEffectGUI::GetViewContainerPtr() const
{
    return mViewContainer != nullptr ? mViewContainer->GetPtr() : nullptr;
}
