#pragma once
#include "AAX_IEffectGUI.h"

// Base of a plug-in's GUI object: keeps the data model and the host's view container, opens and
// closes the view as the host sets and clears the container, and reports every parameter to
// ParameterUpdated once the view exists.
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI() = default;
    ~AAX_CEffectGUI() override = default;
    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

    AAX_Result Initialize(AAX_IController* controller,
                          AAX_IEffectParameters* effectParameters) override;
    AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) override;
    AAX_Result GetViewSize(AAX_Point* oViewSize) const override;
    AAX_Result Draw(AAX_Rect* iDrawRect) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID inParamID) override;

protected:
    virtual void CreateViewContents() {}
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;

    AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IController* GetController() const { return mController; }
    AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }
    // AAX_eViewContainer_Type_NULL without a container.
    int32_t GetViewContainerType() const;
    void* GetViewContainerPtr() const;

private:
    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_IViewContainer* mViewContainer = nullptr;
};
