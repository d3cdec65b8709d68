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
#include "XYPadZQ.h"

namespace VSTGUI
{

namespace
{

// Longest precision of a number text.
constexpr int kMaxPrecision = 32;

// The AAX identifier of a list index or tag: the decimal text of n + 1, formed in 64 bits so
// that the largest tag does not overflow.
std::string parameterID(int32 n)
{
    return std::to_string(static_cast<long long>(n) + 1);
}

bool isJoystickPad(const CXYPadZQ& pad)
{
    return pad.getTagX() == kJoystickXTag && pad.getTagY() == kJoystickYTag;
}

std::string takeText(char* pText)
{
    std::string text = pText ? pText : "";
    delete[] pText;
    return text;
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

// Moves a pad to the host's value of one axis; y arrives pointing up.
void setPadAxis(CXYPadZQ& pad, bool bAxisX, float fValue)
{
    float x = 0.0f;
    float y = 0.0f;
    CXYPad::calculateXY(pad.getValue(), x, y);
    y = 1.0f - y;
    if (bAxisX)
        x = fValue;
    else
        y = fValue;
    pad.setValue(CXYPad::calculateValue(x, y));
    pad.invalid();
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
    if (!pParent)
        return false;
    if (frame || m_pFrameUnderConstruction)
        close();
    while (m_UIControlList.count() > 0)
        m_UIControlList.del(*m_UIControlList.getAt(m_UIControlList.count() - 1));
    setPlugIn(pPlugIn);
    return openWindow(pParent, pPath);
}

bool CTvxVSTEditor::usesAAXModifierKeys()
{
    return true;
}

// ---- binding: the host reports every parameter itself, through updateGUIControlsAAX ----

void CTvxVSTEditor::listenToHost(bool) {}

bool CTvxVSTEditor::showHostValues()
{
    return true;
}

void CTvxVSTEditor::stopListening() {}

void CTvxVSTEditor::rerunDisplayRequests(int, float) {}

// ---- host to editor ----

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
                double value = 0.0;
                m_pAAXParameters->GetParameterNormalizedValue(parameterID(m).c_str(), &value);
                pMeter->setValue(static_cast<float>(value));
                pMeter->invalid();
            }
        }
    }
    if (frame)
        frame->idle();
}

void CTvxVSTEditor::updateGUIControlsAAX(int nListIndex, float fNormalizedValue)
{
    if (!m_pControlMap || nListIndex < 0)
        return;
    // A value that is not finite names no position and no item: the views stay as they are.
    if (!std::isfinite(fNormalizedValue))
        return;
    const float v = fNormalizedValue;
    const int n = m_UIControlList.count();
    CUICtrl* pCtrl = getRecordForTag(nListIndex);

    // No control: the joystick axes.
    if (!pCtrl)
    {
        if (nListIndex != n && nListIndex != n + 1)
            return;
        for (int32 i = 0; i < m_nXYPadCount; ++i)
        {
            auto* pPad = dynamic_cast<CXYPadZQ*>(m_ppXYPads[i]);
            if (pPad && !pPad->m_bMouseDown && isJoystickPad(*pPad))
                setPadAxis(*pPad, nListIndex == n, v);
        }
        return;
    }

    std::string units = pCtrl->pUnits ? pCtrl->pUnits : "";
    trim(units);
    float fDisplay = v;
    if (pCtrl->bLogTaper)
        fDisplay = calcLogPluginValue(v);
    else if (pCtrl->bVoltOctaveTaper)
        fDisplay = calcVoltOctavePluginValue(v, pCtrl);

    auto displayText = [&](CParamDisplay* pDisplay)
    {
        const int32 nPrecision = std::max<int32>(0, pDisplay->getPrecision());
        std::string text =
            takeText(createDisplayString(pCtrl, fDisplay, static_cast<unsigned int>(nPrecision)));
        if (m_bAppendUnits)
            text += " " + units;
        return text;
    };

    // The list index stands for the position here, as the host's numbering and the control map
    // coincide for the descriptions this editor is built for.
    if (m_pControlViewLists && nListIndex < m_nControlMapCount)
    {
        CONTROL_VIEW_LISTS& lists = m_pControlViewLists[nListIndex];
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
        for (int32 i = 0; i < lists.nCustomViewCount; ++i)
        {
            lists.ppCustomViews[i]->setValue(v);
            lists.ppCustomViews[i]->invalid();
        }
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
        for (int32 i = 0; i < lists.nKickButtonCount; ++i)
        {
            lists.ppKickButtons[i]->setValue(v);
            lists.ppKickButtons[i]->invalid();
        }
        for (int32 i = 0; i < lists.nOnOffButtonCount; ++i)
        {
            lists.ppOnOffButtons[i]->setValue(v);
            lists.ppOnOffButtons[i]->invalid();
        }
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
        for (int32 i = 0; i < lists.nVuMeterCount; ++i)
        {
            lists.ppVuMeters[i]->setValue(v);
            lists.ppVuMeters[i]->invalid();
        }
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

void CTvxVSTEditor::valueChanged(CControl* pControl)
{
    if (!m_pPlugIn || !pControl)
        return;
    const int32 nTag = pControl->getTag();

    // The assignable buttons talk to the plug-in directly, on every notification.
    if (nTag >= kFirstAssignableButtonTag && nTag <= kLastAssignableButtonTag)
    {
        m_pPlugIn->userInterfaceChange(kFirstAssignableButtonID + nTag - kFirstAssignableButtonTag);
        return;
    }
    if (!m_pControlMap)
        return;

    if (nTag == kJoystickPadTag && findJoystickXYPad(pControl))
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(pControl);
        if (pPad && isJoystickPad(*pPad))
        {
            float x = 0.0f;
            float y = 0.0f;
            CXYPad::calculateXY(pPad->getValue(), x, y);
            const float fJoystickX = 2.0f * x - 1.0f;
            const float fJoystickY = 1.0f - 2.0f * y; // the top of the pad is +1
            if (!std::isfinite(fJoystickX) || !std::isfinite(fJoystickY))
                return;
            m_fJoystickX = fJoystickX;
            m_fJoystickY = fJoystickY;
            const int n = m_UIControlList.count();
            setAAXParameterFromGUIControl(nullptr, nullptr, n, x, true);
            setAAXParameterFromGUIControl(nullptr, nullptr, n + 1, 1.0f - y, true);
            return;
        }
    }

    if (nTag == kTwoControlPadTag && findJoystickXYPad(pControl))
    {
        if (auto* pPad = dynamic_cast<CXYPadZQ*>(pControl))
        {
            float x = 0.0f;
            float y = 0.0f;
            CXYPad::calculateXY(pPad->getValue(), x, y);
            // An axis whose tag names no bound control sends nothing.
            int32 nIndexX = -1;
            if (CUICtrl* pCtrlX = getRecordForTag(pPad->getTagX(), &nIndexX))
                setAAXParameterFromGUIControl(pPad, pCtrlX, nIndexX, x, true);
            int32 nIndexY = -1;
            if (CUICtrl* pCtrlY = getRecordForTag(pPad->getTagY(), &nIndexY))
                setAAXParameterFromGUIControl(pPad, pCtrlY, nIndexY, 1.0f - y, true);
            return;
        }
    }

    if (nTag >= kFirstTabSwitchTag && nTag <= kLastTabSwitchTag)
    {
        const float fValue = pControl->getValue();
        doTabControlSwitch(nTag, fValue);
        // A value that names no item leaves the other tab controls as they are.
        if (std::isfinite(fValue))
            syncTabViews(pControl, nTag, tvxSaturateToInt<int>(fValue));
        return;
    }

    int32 nListIndex = -1;
    CUICtrl* pCtrl = getRecordForTag(nTag, &nListIndex);
    if (!pCtrl)
        return;
    const float fValue = isTextEditControl(pControl) ? updateEditControl(pControl, pCtrl)
                                                     : pControl->getValueNormalized();
    setAAXParameterFromGUIControl(pControl, pCtrl, nListIndex, fValue, true);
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

void CTvxVSTEditor::checkSendUpdateGUI(int nControlID, float fValue, bool bFlag)
{
    if (!m_pPlugIn)
        return;
    CLinkedList<GUI_PARAMETER> guiParameters;
    if (!m_pPlugIn->checkUpdateGUI(nControlID, fValue, guiParameters, bFlag))
        return;
    const int nRows = guiParameters.count();
    for (int r = 0; r < nRows; ++r)
    {
        const GUI_PARAMETER* pRow = guiParameters.getAt(r);
        // A value that is not finite is no value for the host.
        if (!pRow || !std::isfinite(pRow->fActualValue))
            continue;
        const int32 nListIndex = getGUI_UICtrlIndexByControlID(pRow->uControlID);
        CUICtrl* pCtrl = getGUI_UICtrlByControlID(pRow->uControlID);
        if (!pCtrl || nListIndex < 0 || !m_pAAXParameters)
            continue;
        AAX_IParameter* pParameter = nullptr;
        if (m_pAAXParameters->GetParameter(parameterID(nListIndex).c_str(), &pParameter) !=
                AAX_SUCCESS ||
            !pParameter)
            continue;
        switch (pCtrl->uDataType)
        {
        case kDataFloat:
        case kDataDouble:
            pParameter->SetValueWithFloat(pRow->fActualValue);
            break;
        case kDataInt:
        case kDataUINT:
            pParameter->SetValueWithInt32(tvxSaturateToInt<int32_t>(pRow->fActualValue));
            break;
        default:
            break;
        }
    }
    m_pPlugIn->clearUpdateGUIParameters(guiParameters);
}

void CTvxVSTEditor::controlBeginEdit(CControl* pControl)
{
    if (!pControl || !m_pAAXParameters)
        return;
    m_pAAXParameters->TouchParameter(parameterID(pControl->getTag()).c_str());
}

void CTvxVSTEditor::controlEndEdit(CControl* pControl)
{
    if (!pControl || !m_pAAXParameters)
        return;
    m_pAAXParameters->ReleaseParameter(parameterID(pControl->getTag()).c_str());
}

// ---- mouse events offered to the host ----

CMouseEventResult CTvxVSTEditor::sendAAXMouseDown(int32 nTag, const CButtonState& buttons)
{
    CMouseEventResult result = kMouseEventNotHandled;
    const AAX_CVSTGUIButtonState state(buttons, m_pAAXViewContainer);
    if (m_pAAXViewContainer && nTag >= 0 &&
        m_pAAXViewContainer->HandleParameterMouseDown(parameterID(nTag).c_str(), state.AsAAX()) ==
            AAX_SUCCESS)
        result = kMouseEventHandled;
    return result;
}

CMouseEventResult CTvxVSTEditor::sendAAXMouseMoved(int32 nTag, const CButtonState& buttons,
                                                   const CPoint&)
{
    CMouseEventResult result = kMouseEventNotHandled;
    const AAX_CVSTGUIButtonState state(buttons, m_pAAXViewContainer);
    if (m_pAAXViewContainer && nTag >= 0 &&
        m_pAAXViewContainer->HandleParameterMouseDrag(parameterID(nTag).c_str(), state.AsAAX()) ==
            AAX_SUCCESS)
        result = kMouseEventHandled;
    return result;
}

} // namespace VSTGUI
