// The editor's AAX side: the host's parameters and view container in place of the Audio Unit
// instance and event listener. A moved control sets its AAX parameter by normalized value (the
// parameter's own taper makes the plain value), drags touch and release the parameter, clicks and
// drags on bound controls are offered to the host first, and the host's parameter reports move
// the bound views.

#include "TvxVSTEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <AAX_IEffectParameters.h>
#include <AAX_IParameter.h>
#include <AAX_IViewContainer.h>

#include "AAXtoVSTGUIButtonState.h"
#include "KnobZQ.h"
#include "SliderZQ.h"
#include "Tavrix_ParameterID.h"
#include "TvxVSTEditorHelpers.h"
#include "XYPadZQ.h"

namespace VSTGUI
{

using namespace tvxeditor;

namespace
{

// Longest precision of a number text.
constexpr int kMaxPrecision = 32;

// The AAX identifier of a list index or tag.
std::string parameterID(int32 n)
{
    return tvxaax::ParameterIDText(n).text;
}

char* emptyText()
{
    char* pText = new char[1];
    pText[0] = 0;
    return pText;
}

// The nearest whole number of v, saturated to the int range; NaN gives 0.
int32 roundToInt(double v)
{
    return tvxSaturateToInt<int32>(std::floor(v + 0.5));
}

// A click or drag on the control of a tag, offered to the host with the AAX modifiers through
// the container's handler; handled when the host takes it.
CMouseEventResult offerToHost(AAX_IViewContainer* pContainer,
                              AAX_Result (AAX_IViewContainer::*handler)(AAX_CParamID, uint32_t),
                              int32 nTag, const CButtonState& buttons)
{
    const AAX_CVSTGUIButtonState state(buttons, pContainer);
    if (pContainer && nTag >= 0 &&
        (pContainer->*handler)(parameterID(nTag).c_str(), state.AsAAX()) == AAX_SUCCESS)
        return kMouseEventHandled;
    return kMouseEventNotHandled;
}

// Each listed control takes the value and is redrawn.
void setListedValues(CControl* const* ppControls, int32 nCount, float v)
{
    for (int32 i = 0; i < nCount; ++i)
    {
        ppControls[i]->setValue(v);
        ppControls[i]->invalid();
    }
}

} // namespace

// ---- the host's interfaces ----

void CTvxVSTEditor::setAAXParameters(AAX_IEffectParameters* pParameters)
{
    m_pAAXParameters = pParameters;
}

void CTvxVSTEditor::setAAXViewContainer(AAX_IViewContainer* pViewContainer)
{
    m_pAAXViewContainer = pViewContainer;
}

// ---- life cycle ----

bool CTvxVSTEditor::open(void* pParent, CPlugIn* pPlugIn, void*, unsigned long, const char* pPath)
{
    return prepareOpen(pParent, pPlugIn) && openWindow(pParent, pPath);
}

bool CTvxVSTEditor::usesAAXModifierKeys()
{
    return true;
}

// ---- no listener, read-back or re-run: the host reports every parameter itself, through
// updateGUIControlsAAX ----

void CTvxVSTEditor::listenToHost(bool) {}

bool CTvxVSTEditor::showHostValues()
{
    return true;
}

void CTvxVSTEditor::stopListening() {}

void CTvxVSTEditor::rerunDisplayRequests(int, float) {}

// ---- host to editor ----

bool CTvxVSTEditor::readMeterValue(int32 nParameter, float& fValue)
{
    if (!m_pAAXParameters)
        return false;
    double value = 0.0;
    m_pAAXParameters->GetParameterNormalizedValue(parameterID(nParameter).c_str(), &value);
    fValue = static_cast<float>(value);
    return true;
}

void CTvxVSTEditor::updateGUIControlsAAX(int nListIndex, float fNormalizedValue)
{
    if (!m_pControlMap || nListIndex < 0)
        return;
    // A value that is not finite names no position and no item: the views stay as they are.
    if (!std::isfinite(fNormalizedValue))
        return;
    const float v = fNormalizedValue;
    CUICtrl* pCtrl = getRecordForTag(nListIndex);
    // No control: the joystick axes.
    if (!pCtrl)
    {
        moveJoystickPadsAAX(nListIndex, v);
        return;
    }
    // The list index stands for the position here, as the host's numbering and the control map
    // coincide for the descriptions this editor is built for.
    if (!m_pControlViewLists || nListIndex >= m_nControlMapCount)
        return;
    const CONTROL_VIEW_LISTS& lists = m_pControlViewLists[nListIndex];
    showBoundTextsAAX(lists, *pCtrl, v);
    setListedValues(lists.ppCustomViews, lists.nCustomViewCount, v);
    setBoundKnobsAndSlidersAAX(lists, v);
    setListedValues(lists.ppKickButtons, lists.nKickButtonCount, v);
    setListedValues(lists.ppOnOffButtons, lists.nOnOffButtonCount, v);
    selectBoundSwitchItemsAAX(lists, nListIndex, v);
    setListedValues(lists.ppVuMeters, lists.nVuMeterCount, v);
    selectBoundMenuItemsAAX(lists, nListIndex, v);
    moveBoundPadAxesAAX(nListIndex, v);
}

void CTvxVSTEditor::moveJoystickPadsAAX(int nListIndex, float v)
{
    const int n = m_UIControlList.count();
    if (nListIndex != n && nListIndex != n + 1)
        return;
    for (int32 i = 0; i < m_nXYPadCount; ++i)
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(m_ppXYPads[i]);
        if (pPad && !pPad->m_bMouseDown && isJoystickPad(*pPad))
            setPadAxis(*pPad, nListIndex == n, v);
    }
}

void CTvxVSTEditor::showBoundTextsAAX(const CONTROL_VIEW_LISTS& lists, CUICtrl& ctrl, float v)
{
    const std::string units = unitsOf(ctrl);
    float fDisplay = v;
    if (ctrl.bLogTaper)
        fDisplay = calcLogPluginValue(v);
    else if (ctrl.bVoltOctaveTaper)
        fDisplay = calcVoltOctavePluginValue(v, &ctrl);

    auto displayText = [&](CParamDisplay* pDisplay)
    {
        const int32 nPrecision = std::max<int32>(0, pDisplay->getPrecision());
        std::string text =
            takeText(createDisplayString(&ctrl, fDisplay, static_cast<unsigned int>(nPrecision)));
        if (m_bAppendUnits)
            text += " " + units;
        return text;
    };
    for (int32 i = 0; i < lists.nTextLabelCount; ++i)
    {
        CTextLabel* pLabel = lists.ppTextLabels[i];
        pLabel->setText(displayText(pLabel).c_str());
        pLabel->invalid();
    }
    for (int32 i = 0; i < lists.nTextEditCount; ++i)
    {
        CTextEdit* pEdit = lists.ppTextEdits[i];
        pEdit->setValueNormalized(v);
        pEdit->setText(displayText(pEdit).c_str());
        pEdit->invalid();
    }
}

void CTvxVSTEditor::setBoundKnobsAndSlidersAAX(const CONTROL_VIEW_LISTS& lists, float v)
{
    // A knob or slider the user is dragging keeps its position.
    for (int32 i = 0; i < lists.nKnobCount; ++i)
    {
        CControl* pKnob = lists.ppKnobs[i];
        if (isKnobZQControl(pKnob) && pKnob->isEditing())
            continue;
        pKnob->setValue(v);
        pKnob->invalid();
    }
    for (int32 i = 0; i < lists.nSliderCount; ++i)
    {
        CControl* pSlider = lists.ppSliders[i];
        if ((isVerticalSliderZQControl(pSlider) || isHorizontalSliderZQControl(pSlider)) &&
            pSlider->isEditing())
            continue;
        pSlider->setValue(v);
        pSlider->invalid();
    }
}

void CTvxVSTEditor::selectBoundSwitchItemsAAX(const CONTROL_VIEW_LISTS& lists, int nListIndex,
                                              float v)
{
    auto updateSwitches = [&](CControl* const* ppSwitches, int32 nCount)
    {
        for (int32 i = 0; i < nCount; ++i)
        {
            CControl* pSwitch = ppSwitches[i];
            pSwitch->setValue(static_cast<float>(
                roundToInt(static_cast<double>(v) * static_cast<double>(pSwitch->getMax()))));
            pSwitch->invalid();
            doTabControlSwitch(nListIndex, pSwitch->getValue());
        }
    };
    updateSwitches(lists.ppVertSwitches, lists.nVertSwitchCount);
    updateSwitches(lists.ppHorizSwitches, lists.nHorizSwitchCount);
    for (int32 i = 0; i < lists.nSegmentButtonCount; ++i)
    {
        auto* pSegments = dynamic_cast<CSegmentButton*>(lists.ppSegmentButtons[i]);
        if (!pSegments)
            continue;
        pSegments->setValue(static_cast<float>(
            roundToInt(static_cast<double>(v) * static_cast<double>(pSegments->getMax()))));
        pSegments->invalid();
        const uint32_t uSelected = pSegments->getSelectedSegment();
        if (uSelected != CSegmentButton::kPushBack)
            doTabControlSwitch(nListIndex, static_cast<float>(uSelected));
    }
}

void CTvxVSTEditor::selectBoundMenuItemsAAX(const CONTROL_VIEW_LISTS& lists, int nListIndex,
                                            float v)
{
    for (int32 i = 0; i < lists.nOptionMenuCount; ++i)
    {
        auto* pMenu = dynamic_cast<COptionMenu*>(lists.ppOptionMenus[i]);
        if (!pMenu)
            continue;
        const int32 nEntries = pMenu->getNbEntries();
        const int32 nItem = roundToInt(static_cast<double>(v) * (nEntries - 1));
        // A value beyond the entries selects none.
        if (nItem < 0 || nItem >= nEntries)
            continue;
        pMenu->setCurrent(nItem, true);
        pMenu->invalid();
        doTabControlSwitch(nListIndex, static_cast<float>(pMenu->getCurrentIndex(false)));
    }
}

void CTvxVSTEditor::moveBoundPadAxesAAX(int nListIndex, float v)
{
    for (int32 i = 0; i < m_nXYPadCount; ++i)
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(m_ppXYPads[i]);
        if (!pPad || pPad->m_bMouseDown)
            continue;
        if (pPad->getTagX() == nListIndex)
            setPadAxis(*pPad, true, v);
        else if (pPad->getTagY() == nListIndex)
            setPadAxis(*pPad, false, v);
    }
}

char* CTvxVSTEditor::createDisplayString(CUICtrl* pCtrl, float fValue, unsigned int uPrecision)
{
    if (!pCtrl)
        return emptyText();
    const float fPlain = calcDisplayVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax, fValue);
    const int nPrecision =
        static_cast<int>(std::min(uPrecision, static_cast<unsigned>(kMaxPrecision)));
    switch (pCtrl->uDataType)
    {
    case kDataInt:
        return intToString(tvxSaturateToInt<int32_t>(fPlain));
    case kDataFloat:
        return floatToString(fPlain, nPrecision);
    case kDataDouble:
        return doubleToString(fPlain, nPrecision);
    case kDataUINT:
    {
        // NaN, or an item the list does not have, shows as the empty text.
        if (!std::isfinite(fPlain))
            return emptyText();
        char* pItem = getEnumString(pCtrl->pEnumList, roundToInt(fPlain));
        return pItem ? pItem : emptyText();
    }
    default:
        return emptyText();
    }
}

char* CTvxVSTEditor::doubleToString(double dValue, int nPrecision)
{
    const int nDigits = std::min(nPrecision, kMaxPrecision);
    // Sized for the text it holds; never smaller than the 64 characters callers know of.
    const int nNeeded = std::snprintf(nullptr, 0, "%.*f", nDigits, dValue);
    const size_t nSize = std::max<size_t>(64, static_cast<size_t>(std::max(nNeeded, 0)) + 1);
    char* pText = new char[nSize];
    std::snprintf(pText, nSize, "%.*f", nDigits, dValue);
    return pText;
}

bool CTvxVSTEditor::isKnobZQControl(CView* pView)
{
    return dynamic_cast<CKnobZQ*>(pView) != nullptr;
}

bool CTvxVSTEditor::isVerticalSliderZQControl(CControl* pControl)
{
    return dynamic_cast<CVerticalSliderZQ*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isHorizontalSliderZQControl(CControl* pControl)
{
    return dynamic_cast<CHorizontalSliderZQ*>(pControl) != nullptr;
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

// ---- editor to host ----

void CTvxVSTEditor::sendBoundValue(CControl* pControl, CUICtrl* pCtrl, int32 nListIndex,
                                   float fValue)
{
    setAAXParameterFromGUIControl(pControl, pCtrl, nListIndex, fValue, true);
}

void CTvxVSTEditor::sendJoystick(CXYPadZQ*, float x, float y)
{
    // The axes' parameters follow the control records'; their tapers make -1 to 1 of 0 to 1.
    const int n = m_UIControlList.count();
    setAAXParameterFromGUIControl(nullptr, nullptr, n, x, true);
    setAAXParameterFromGUIControl(nullptr, nullptr, n + 1, 1.0f - y, true);
}

void CTvxVSTEditor::setAAXParameterFromGUIControl(CControl* pControl, CUICtrl* pCtrl,
                                                  int nListIndex, float fNormalizedValue,
                                                  bool bNotify)
{
    if (!m_pAAXParameters || nListIndex < 0)
        return;
    float fValue = fNormalizedValue;
    if (pCtrl && pCtrl->uDataType == kDataUINT)
    {
        const float fItem = getActualPluginParameterValue(pCtrl, pControl, fValue);
        fValue = calcSliderVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax, fItem);
        // Switch views that follow this control show its item.
        doTabControlSwitch(nListIndex, fItem);
    }
    // A value that is not finite would reach the effect's variables through the host.
    if (!std::isfinite(fValue))
        return;
    m_pAAXParameters->SetParameterNormalizedValue(parameterID(nListIndex).c_str(),
                                                  static_cast<double>(fValue));
    if (pCtrl && pControl && bNotify)
        checkSendUpdateGUI(static_cast<int>(pCtrl->uControlID),
                           getActualPluginParameterValue(pCtrl, pControl, fValue), false);
}

void CTvxVSTEditor::sendGesture(CControl* pControl, bool bBegin)
{
    if (!m_pAAXParameters)
        return;
    const std::string id = parameterID(pControl->getTag());
    if (bBegin)
        m_pAAXParameters->TouchParameter(id.c_str());
    else
        m_pAAXParameters->ReleaseParameter(id.c_str());
}

void CTvxVSTEditor::sendDisplayRequest(const GUI_PARAMETER& row, int32 nListIndex)
{
    CUICtrl* pCtrl = getGUI_UICtrlByControlID(row.uControlID);
    if (!pCtrl || !m_pAAXParameters)
        return;
    AAX_IParameter* pParameter = nullptr;
    if (m_pAAXParameters->GetParameter(parameterID(nListIndex).c_str(), &pParameter) !=
            AAX_SUCCESS ||
        !pParameter)
        return;
    switch (pCtrl->uDataType)
    {
    case kDataFloat:
    case kDataDouble:
        pParameter->SetValueWithFloat(row.fActualValue);
        break;
    case kDataInt:
    case kDataUINT:
        pParameter->SetValueWithInt32(tvxSaturateToInt<int32_t>(row.fActualValue));
        break;
    default:
        break;
    }
}

// ---- mouse events offered to the host ----

CMouseEventResult CTvxVSTEditor::sendAAXMouseDown(int32 nTag, const CButtonState& buttons)
{
    return offerToHost(m_pAAXViewContainer, &AAX_IViewContainer::HandleParameterMouseDown, nTag,
                       buttons);
}

CMouseEventResult CTvxVSTEditor::sendAAXMouseMoved(int32 nTag, const CButtonState& buttons,
                                                   const CPoint&)
{
    return offerToHost(m_pAAXViewContainer, &AAX_IViewContainer::HandleParameterMouseDrag, nTag,
                       buttons);
}

} // namespace VSTGUI
