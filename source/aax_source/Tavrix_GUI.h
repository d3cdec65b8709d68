#pragma once
// The AAX GUI object of one plug-in instance. The host creates it (proc pointer 1) and gives it a
// view container; it then lets the plug-in open its own GUI there or opens the framework's editor
// on the GUI description, and forwards every parameter change the host reports to it. It keeps
// the data model's plug-in and meter map without owning them: the host destroys the GUI object
// before the data model. Everything runs on the host's main thread.
#include <cstdint>

#include "AAX_CEffectGUI.h"
#include "Tavrix_Parameters.h"
#include "TvxVSTEditor.h"

class CPlugIn;

class Tavrix_GUI : public AAX_CEffectGUI
{
public:
    static AAX_IEffectGUI* Create();

    Tavrix_GUI();
    Tavrix_GUI(const Tavrix_GUI&) = delete;
    Tavrix_GUI& operator=(const Tavrix_GUI&) = delete;

    // ---- overrides, in the base's slot order ----
    AAX_Result GetViewSize(AAX_Point* oViewSize) const override;
    AAX_Result Draw(AAX_Rect* iDrawRect) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID inParameterID) override;
    ~Tavrix_GUI() override;

    // The number of the plug-in's records the editor binds (continuous, enumerated, meter and the
    // two further bound types).
    static int getGUIControlCount(CPlugIn* pPlugIn);
    // Their list indices, in list order, with their number in nCount; null when there are none.
    // The caller frees the array (delete[]).
    static uint32_t* createControlMap(CPlugIn* pPlugIn, int& nCount);

protected:
    void CreateViewContainer() override;
    void DeleteViewContainer() override;
    void CreateViewContents() override;

public:
    // ---- members, in declared order ----
    int32_t m_nViewWidth;
    int32_t m_nViewHeight;
    GUI_CUSTOM_DATA m_CustomData; // not owned
    VSTGUI::CTvxVSTEditor m_Editor;
    bool m_bPlugInGUIOpen;

private:
    // Opens the plug-in's own GUI when it has one; true when it did.
    bool openPlugInGUI();
    void openEditor();
};
