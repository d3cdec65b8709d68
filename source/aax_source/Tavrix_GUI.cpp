#include "Tavrix_GUI.h"

#include <CoreFoundation/CoreFoundation.h>

#include <vector>

#include "AAX_Enums.h"
#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"
#include "AAX_IViewContainer.h"
#include "TvxVSTEditorNumbers.h"
#include "plugin.h"

namespace
{

const CFStringRef kBundleIdentifier = CFSTR("developer.aax.orvanel");
const CFStringRef kDescriptionName = CFSTR("Tavrix");
const CFStringRef kDescriptionType = CFSTR("uidesc");

// The request GetCustomData answers with the plug-in and the meter map.
constexpr AAX_CTypeID kCustomDataRequest = 0;
// VSTGUI's platform type of a Cocoa view, the kind of parent the plug-in's own GUI opens on.
constexpr uint32_t kWindowKindNSView = 2;

bool isBoundControlType(uint32_t uType)
{
    return uType == kCtrlContinuous || uType == kCtrlEnumerated || uType == kCtrlMeter ||
           uType == kCtrlBound104 || uType == kCtrlBound106;
}

// The file-system path of the bundle's GUI description; empty when the bundle, the resource or
// any conversion is missing. Sized for the decomposed UTF-8 a non-ASCII folder turns into.
std::vector<char> descriptionPath()
{
    std::vector<char> path;
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(kBundleIdentifier);
    if (!bundle)
        return path;
    CFURLRef url = CFBundleCopyResourceURL(bundle, kDescriptionName, kDescriptionType, nullptr);
    if (!url)
        return path;
    CFStringRef text = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    CFRelease(url);
    if (!text)
        return path;
    const CFIndex nSize = CFStringGetMaximumSizeOfFileSystemRepresentation(text);
    if (nSize > 0)
    {
        path.assign(static_cast<size_t>(nSize), '\0');
        if (!CFStringGetFileSystemRepresentation(text, path.data(), nSize))
            path.clear();
    }
    CFRelease(text);
    return path;
}

// Asks the plug-in whether it draws its own GUI (message 5).
bool hasOwnGUI(CPlugIn* pPlugIn)
{
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUIHasOwnGUI;
    info.bHasOwnGUI = false;
    pPlugIn->showGUI(&info);
    return info.bHasOwnGUI;
}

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
    if (!hasOwnGUI(pPlugIn))
        return false;
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUIOpenOwnGUI;
    info.pWindow = GetViewContainerPtr();
    info.pAUInstance = nullptr;
    info.pAAXParameters = GetEffectParameters();
    info.nGUIWidth = 0;
    info.nGUIHeight = 0;
    info.uWindowKind = kWindowKindNSView;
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
    std::vector<char> path = descriptionPath();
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
    if (hasOwnGUI(pPlugIn))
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
    // The bypass and any identifier that is no number give -1, which moves no control.
    const int nListIndex =
        static_cast<int>(static_cast<long long>(VSTGUI::tvxtext::parseInt(inParameterID)) - 1);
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
    if (!pPlugIn)
        return 0;
    int nCount = 0;
    const int n = pPlugIn->getControlCount();
    for (int i = 0; i < n; ++i)
    {
        const CUICtrl* pCtrl = pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (pCtrl && isBoundControlType(pCtrl->uCtrlType))
            ++nCount;
    }
    return nCount;
}

uint32_t* Tavrix_GUI::createControlMap(CPlugIn* pPlugIn, int& nCount)
{
    nCount = getGUIControlCount(pPlugIn);
    if (nCount < 1)
        return nullptr;
    uint32_t* pMap = new uint32_t[static_cast<size_t>(nCount)];
    int n = 0;
    const int nControls = pPlugIn->getControlCount();
    for (int i = 0; i < nControls && n < nCount; ++i)
    {
        const CUICtrl* pCtrl = pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (pCtrl && isBoundControlType(pCtrl->uCtrlType))
            pMap[n++] = static_cast<uint32_t>(i);
    }
    return pMap;
}
