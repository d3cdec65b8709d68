// Binding the built controls to the plug-in's control records: the control map, the meter map
// and the per-position lists. The full binding (option menus, defaults, meters, the event
// listener and the read-back) follows with the control-binding work.

#include "TvxVSTEditor.h"

namespace VSTGUI
{

void CTvxVSTEditor::initPluginCustomGUI()
{
    if (!frame || !m_pPlugIn)
        return;
    m_ViewInfo.uMessage = kGUIOpened;
    m_ViewInfo.pCustomViewName = "";
    m_ViewInfo.pReservedText = "";
    m_ViewInfo.pEditor = this;
    m_ViewInfo.pParent = nullptr;
    m_pPlugIn->showGUI(&m_ViewInfo);
}

void CTvxVSTEditor::copyControlMap(uint32_t* pControlMap, int nCount)
{
    // A second call replaces map and lists; the old ones are released first.
    releaseControlViewLists();
    delete[] m_pControlMap;
    m_pControlMap = nullptr;
    m_nControlMapCount = 0;
    if (!pControlMap || nCount <= 0)
        return;
    m_pControlMap = new uint32_t[static_cast<size_t>(nCount)];
    for (int i = 0; i < nCount; ++i)
        m_pControlMap[i] = pControlMap[i];
    m_nControlMapCount = nCount;
    // The lists of each position are filled by the control-binding work; empty until then.
    m_pControlViewLists = new CONTROL_VIEW_LISTS[static_cast<size_t>(nCount)];
}

void CTvxVSTEditor::copyMeterMap(int32_t* pMeterMap)
{
    if (!pMeterMap)
        return;
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        m_nMeterMap[i] = pMeterMap[i];
}

void CTvxVSTEditor::initControls(bool)
{
    // The set-up of the bound controls follows with the control-binding work.
    if (frame)
        frame->onActivate(true);
}

void CTvxVSTEditor::syncTabViews(CControl*, int, int)
{
    // Follows with the control-binding work.
}

bool CTvxVSTEditor::isCXYPadZQ(CXYPad*)
{
    // Follows with the control-binding work (the pad class is a custom control).
    return false;
}

int32 CTvxVSTEditor::getGUI_UICtrlIndexByControlID(uint32_t uControlID)
{
    const int n = m_UIControlList.count();
    for (int i = 0; i < n; ++i)
        if (CUICtrl* pCtrl = m_UIControlList.getAt(i))
            if (pCtrl->uControlID == uControlID)
                return i;
    return -1;
}

} // namespace VSTGUI
