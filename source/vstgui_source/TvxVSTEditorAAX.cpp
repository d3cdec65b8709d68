// The editor's AAX side: the host's parameters and view container in place of the Audio Unit
// instance and event listener. The meter poll is here; the value and mouse hand-offs follow with
// the AAX editor work.

#include "TvxVSTEditor.h"

#if defined(TVX_EDITOR_AAX)

#include <string>

#include <AAX_IEffectParameters.h>

namespace VSTGUI
{

void CTvxVSTEditor::idle()
{
    if (m_bClosing)
        return;
    if (m_ppVuMeters && m_pControlMap && m_pPlugIn && m_pAAXParameters)
    {
        for (int32 i = 0; i < m_nVuMeterCount; ++i)
        {
            CControl* pMeter = m_ppVuMeters[i];
            if (!pMeter)
                continue;
            for (int32_t m : m_nMeterMap)
            {
                if (m < 0 || m != pMeter->getTag())
                    continue;
                const std::string identifier = std::to_string(static_cast<long long>(m) + 1);
                double value = 0.0;
                m_pAAXParameters->GetParameterNormalizedValue(identifier.c_str(), &value);
                pMeter->setValue(static_cast<float>(value));
                pMeter->invalid();
            }
        }
    }
    if (frame)
        frame->idle();
}

void CTvxVSTEditor::setAAXParameters(AAX_IEffectParameters* pParameters)
{
    m_pAAXParameters = pParameters;
}

void CTvxVSTEditor::setAAXViewContainer(AAX_IViewContainer* pViewContainer)
{
    m_pAAXViewContainer = pViewContainer;
}

void CTvxVSTEditor::updateGUIControlsAAX(int, float) {}

char* CTvxVSTEditor::createDisplayString(CUICtrl*, float, unsigned int)
{
    char* p = new char[1];
    p[0] = 0;
    return p;
}

char* CTvxVSTEditor::doubleToString(double, int)
{
    char* p = new char[1];
    p[0] = 0;
    return p;
}

bool CTvxVSTEditor::isKnobZQControl(CView*)
{
    return false;
}

bool CTvxVSTEditor::isVerticalSliderZQControl(CControl*)
{
    return false;
}

bool CTvxVSTEditor::isHorizontalSliderZQControl(CControl*)
{
    return false;
}

CUICtrl* CTvxVSTEditor::getGUI_UICtrlByControlID(uint32_t uControlID)
{
    const int n = m_UIControlList.count();
    for (int i = 0; i < n; ++i)
        if (CUICtrl* pCtrl = m_UIControlList.getAt(i))
            if (pCtrl->uControlID == uControlID)
                return pCtrl;
    return nullptr;
}

void CTvxVSTEditor::setAAXParameterFromGUIControl(CControl*, CUICtrl*, int, float, bool) {}

CMouseEventResult CTvxVSTEditor::sendAAXMouseDown(int32, const CButtonState&)
{
    return kMouseEventNotHandled;
}

CMouseEventResult CTvxVSTEditor::sendAAXMouseMoved(int32, const CButtonState&, const CPoint&)
{
    return kMouseEventNotHandled;
}

} // namespace VSTGUI

#endif
