#include "Tavrix_GUI.h"

#include <CoreFoundation/CoreFoundation.h>

#include <vector>

#include "AAX_Enums.h"
#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"
#include "AAX_IViewContainer.h"
#include "Tavrix_ParameterID.h"
#include "bindingeditor.h"
#include "plugin.h"

namespace
{

const CFStringRef kBundleIdentifier = CFSTR("developer.aax.orvanel");

// The request GetCustomData answers with the plug-in and the meter map.
constexpr AAX_CTypeID kCustomDataRequest = 0;

} // namespace

AAX_IEffectGUI* Tavrix_GUI::Create()
{
    return new Tavrix_GUI();
}

Tavrix_GUI::Tavrix_GUI()
    : m_nViewWidth(0),
      m_nViewHeight(0),
      m_CustomData(),
      m_bPlugInGUIOpen(false)
{
}

Tavrix_GUI::~Tavrix_GUI()
{
    // A host may destroy the GUI object with its view still up: the editor's timer and frame
    // must stop before the editor goes. The data model, and so the plug-in, is still there.
    if (m_Editor.isOpen())
        m_Editor.close();
}

AAX_Result Tavrix_GUI::GetViewSize(AAX_Point* oViewSize) const
{
    if (!oViewSize)
        return AAX_ERROR_NULL_OBJECT;
    oViewSize->horz = static_cast<float>(m_nViewWidth);
    oViewSize->vert = static_cast<float>(m_nViewHeight);
    return AAX_SUCCESS;
}

AAX_Result Tavrix_GUI::Draw(AAX_Rect*)
{
    return AAX_SUCCESS;
}

AAX_Result Tavrix_GUI::TimerWakeup()
{
    return AAX_SUCCESS;
}

void Tavrix_GUI::CreateViewContents() {}

void Tavrix_GUI::CreateViewContainer()
{
    if (GetViewContainerType() != AAX_eViewContainer_Type_NSView)
        return;
    m_CustomData.plugIn = nullptr;
    m_nViewWidth = 0;
    m_nViewHeight = 0;
    AAX_IEffectParameters* pParameters = GetEffectParameters();
    if (!pParameters)
        return;
    uint32_t uWritten = 0;
    if (pParameters->GetCustomData(kCustomDataRequest, sizeof(m_CustomData), &m_CustomData,
                                   &uWritten) != AAX_SUCCESS)
        return;
    if (!m_CustomData.plugIn || !m_CustomData.meterMap)
        return;
    if (openPlugInGUI())
        return;
    openEditor();
}

bool Tavrix_GUI::openPlugInGUI()
{
    CPlugIn* pPlugIn = m_CustomData.plugIn;
    if (!tvxHasOwnGUI(pPlugIn))
        return false;
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUIOpenOwnGUI;
    info.pWindow = GetViewContainerPtr();
    info.pAUInstance = nullptr;
    info.pAAXParameters = GetEffectParameters();
    info.nGUIWidth = 0;
    info.nGUIHeight = 0;
    info.uWindowKind = kTvxWindowKindNSView;
    info.bHasOwnGUI = true;
    if (!pPlugIn->showGUI(&info))
        return false;
    m_nViewWidth = info.nGUIWidth;
    m_nViewHeight = info.nGUIHeight;
    m_bPlugInGUIOpen = true;
    return true;
}

void Tavrix_GUI::openEditor()
{
    std::vector<char> path = tvxDescriptionPath(kBundleIdentifier);
    if (path.empty())
        return;
    CPlugIn* pPlugIn = m_CustomData.plugIn;
    if (!m_Editor.open(GetViewContainerPtr(), pPlugIn, nullptr, 0, path.data()))
        return;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    m_Editor.getSize(fWidth, fHeight);
    m_nViewWidth = static_cast<int32_t>(fWidth);
    m_nViewHeight = static_cast<int32_t>(fHeight);

    m_Editor.initPluginCustomGUI();
    m_Editor.setAAXParameters(GetEffectParameters());
    int nCount = 0;
    uint32_t* pMap = createControlMap(pPlugIn, nCount);
    m_Editor.copyControlMap(pMap, nCount);
    delete[] pMap;
    m_Editor.copyMeterMap(m_CustomData.meterMap);
    m_Editor.initControls(false);
    m_Editor.setAAXViewContainer(GetViewContainer());
}

void Tavrix_GUI::DeleteViewContainer()
{
    CPlugIn* pPlugIn = m_CustomData.plugIn;
    if (!pPlugIn)
        return;
    if (tvxHasOwnGUI(pPlugIn))
    {
        VSTGUI_VIEW_INFO info{};
        info.uMessage = kGUICloseOwnGUI;
        pPlugIn->showGUI(&info);
        // A closed own GUI hears no more parameter changes.
        m_bPlugInGUIOpen = false;
    }
    // A plug-in that refused to open its own GUI got the framework editor, whatever it says now:
    // that window must not keep the container the host takes away.
    m_Editor.close();
}

AAX_Result Tavrix_GUI::ParameterUpdated(AAX_CParamID inParameterID)
{
    AAX_IEffectParameters* pParameters = GetEffectParameters();
    if (!pParameters || !inParameterID)
        return AAX_ERROR_NULL_OBJECT;
    AAX_IParameter* pParameter = nullptr;
    if (pParameters->GetParameter(inParameterID, &pParameter) != AAX_SUCCESS || !pParameter)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    const auto fValue = static_cast<float>(pParameter->GetNormalizedValue());
    // The bypass and any identifier that is not the plain decimal text of a list index + 1 give
    // -1, which moves no control.
    const int nListIndex = tvxaax::ListIndexOfIdentifier(inParameterID);
    m_Editor.updateGUIControlsAAX(nListIndex, fValue);
    if (m_bPlugInGUIOpen && m_CustomData.plugIn)
    {
        VSTGUI_VIEW_INFO info{};
        info.uMessage = kGUIParameterChanged;
        info.dNormalizedValue = fValue;
        info.nParameterIndex = nListIndex;
        m_CustomData.plugIn->showGUI(&info);
    }
    return AAX_SUCCESS;
}

int Tavrix_GUI::getGUIControlCount(CPlugIn* pPlugIn)
{
    return tvxGUIControlCount(pPlugIn);
}

uint32_t* Tavrix_GUI::createControlMap(CPlugIn* pPlugIn, int& nCount)
{
    return tvxCreateControlMap(pPlugIn, nCount);
}
