// Values between the controls and the host's parameters, both ways: the tapers, the listener side
// (a moved control sets its host parameter, with gestures around drags), the reserved controls
// (assignable buttons, joystick pad, XY pads bound to two controls, tab switches), and the moves
// of the bound controls when a parameter changes. The listener is one path for both hosts; what
// it sends goes through the host-side members of the flavour's file (TvxVSTEditorAU.cpp,
// TvxVSTEditorAAX.cpp).

#include "TvxVSTEditor.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "TVXSwitchView.h"
#include "TvxVSTEditorHelpers.h"
#include "TvxVSTEditorNumbers.h"
#include "XYPadZQ.h"
#include "synthfunctions.h"

namespace VSTGUI
{

using namespace tvxeditor;

namespace
{

// 5/12: one decade of the log taper per 5/12 of the normalized range.
constexpr double kLogTaperSlope = 0.4166666666666667;

// lo·2^(x·log2(hi/lo)) needs 0 < lo < hi; other limits fall back to the linear taper.
bool hasVoltOctaveRange(const CUICtrl& ctrl)
{
    return ctrl.fDisplayMin > 0.0f && ctrl.fDisplayMax > ctrl.fDisplayMin &&
           std::isfinite(ctrl.fDisplayMax);
}

// One of the editor's per-kind lists.
struct ControlList
{
    CControl* const* ppList;
    int32 nCount;
};

} // namespace

// ---- listener operations ----

int32 CTvxVSTEditor::controlModifierClicked(CControl*, CButtonState)
{
    return 0;
}

int32 CTvxVSTEditor::controlModifierClicked(CControl*, long)
{
    return 0;
}

// Tag changes are not tracked here, so neither notification has anything to update.
void CTvxVSTEditor::controlTagWillChange(CControl*) {}

void CTvxVSTEditor::controlTagDidChange(CControl*) {}

// Reserved tags are tested first, in this order: assignable buttons, joystick pad, two-control
// pad, tab switches. Only a tag that none of them claims is looked up as a parameter record.
// Moving a reserved test below the record lookup would send its value as an ordinary parameter.
void CTvxVSTEditor::valueChanged(CControl* pControl)
{
    if (!m_pPlugIn || !pControl)
        return;
    const int32 nTag = pControl->getTag();

    // The assignable buttons talk to the plug-in directly, on every notification.
    if (nTag >= kFirstAssignableButtonTag && nTag <= kLastAssignableButtonTag)
    {
        // The plug-in ID keeps the button's offset within the reserved range. For example, tag
        // kFirstAssignableButtonTag + 2 becomes kFirstAssignableButtonID + 2. No value is passed;
        // the notification itself is the message.
        m_pPlugIn->userInterfaceChange(kFirstAssignableButtonID + nTag - kFirstAssignableButtonTag);
        return;
    }
    // Everything below resolves tags through the control map, so without one only the assignable
    // buttons above still work.
    if (!m_pControlMap)
        return;

    // The tag alone is not enough: the control must also be one of the editor's listed XY pads. A
    // pad that fails the joystick test falls through to the later checks.
    if (nTag == kJoystickPadTag && findJoystickXYPad(pControl))
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(pControl);
        if (pPad && isJoystickPad(*pPad))
        {
            float x = 0.0f;
            float y = 0.0f;
            // calculateXY unpacks the pad's single value into two coordinates, each from 0 to 1,
            // with y growing downward.
            CXYPad::calculateXY(pPad->getValue(), x, y);
            // This maps 0..1 onto -1..1. For example, x = 0.75 gives 0.5, and y = 0.25 gives 0.5
            // because the upper part of the pad is positive.
            const float fJoystickX = 2.0f * x - 1.0f;
            const float fJoystickY = 1.0f - 2.0f * y; // the top of the pad is +1
            // Both stored axes change together or not at all, so a non-finite reading never leaves
            // them half updated.
            if (!std::isfinite(fJoystickX) || !std::isfinite(fJoystickY))
                return;
            m_fJoystickX = fJoystickX;
            m_fJoystickY = fJoystickY;
            // The host side gets the raw 0..1 coordinates; the bipolar pair stays in the editor's
            // members.
            sendJoystick(pPad, x, y);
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
            // This flips y so the top of the pad is 1. For example, 0.2 becomes 0.8.
            y = 1.0f - y;
            // An axis whose tag names no bound control sends nothing.
            int32 nIndexX = -1;
            // The lookup also yields the record's list index, which sendBoundValue needs along
            // with the value.
            if (CUICtrl* pCtrlX = getRecordForTag(pPad->getTagX(), &nIndexX))
                sendBoundValue(pPad, pCtrlX, nIndexX, x);
            int32 nIndexY = -1;
            if (CUICtrl* pCtrlY = getRecordForTag(pPad->getTagY(), &nIndexY))
                sendBoundValue(pPad, pCtrlY, nIndexY, y);
            return;
        }
    }

    if (nTag >= kFirstTabSwitchTag && nTag <= kLastTabSwitchTag)
    {
        const float fValue = pControl->getValue();
        // doTabControlSwitch rejects negative and NaN values by itself, so it is called before the
        // finiteness test.
        doTabControlSwitch(nTag, fValue);
        // A value that names no item leaves the other tab controls as they are.
        if (std::isfinite(fValue))
            syncTabViews(pControl, nTag, tvxSaturateToInt<int>(fValue));
        return;
    }

    int32 nListIndex = -1;
    // An ordinary control whose tag has no record sends nothing.
    CUICtrl* pCtrl = getRecordForTag(nTag, &nListIndex);
    if (!pCtrl)
        return;
    // A text edit's value comes from parsing its typed text, and that parse also rewrites the
    // text. Every other control sends its normalized value.
    const float fValue = isTextEditControl(pControl) ? updateEditControl(pControl, pCtrl)
                                                     : pControl->getValueNormalized();
    sendBoundValue(pControl, pCtrl, nListIndex, fValue);
}

// Gestures bracket a drag: begin here, end in controlEndEdit. Both go through sendGesture, so the
// host sees the drag's changes as one edit.
void CTvxVSTEditor::controlBeginEdit(CControl* pControl)
{
    if (pControl)
        sendGesture(pControl, true);
}

void CTvxVSTEditor::controlEndEdit(CControl* pControl)
{
    if (pControl)
        sendGesture(pControl, false);
}

// The plug-in decides which GUI rows a change affects; each usable row then becomes a display
// request. The list is cleared only when checkUpdateGUI returned true.
void CTvxVSTEditor::checkSendUpdateGUI(int nControlID, float fValue, bool bFlag)
{
    if (!m_pPlugIn)
        return;
    // The plug-in fills this local list with the rows to update.
    CLinkedList<GUI_PARAMETER> guiParameters;
    if (!m_pPlugIn->checkUpdateGUI(nControlID, fValue, guiParameters, bFlag))
        return;
    const int nRows = guiParameters.count();
    for (int i = 0; i < nRows; ++i)
    {
        const GUI_PARAMETER* pRow = guiParameters.getAt(i);
        // A value that is not finite is no value for the host.
        if (!pRow || !std::isfinite(pRow->fActualValue))
            continue;
        // A row naming no control has no parameter to set.
        const int32 nListIndex = getGUI_UICtrlIndexByControlID(pRow->uControlID);
        if (nListIndex < 0)
            continue;
        sendDisplayRequest(*pRow, nListIndex);
    }
    // Clearing comes only after every row was sent, because sendDisplayRequest reads the rows from
    // this list.
    m_pPlugIn->clearUpdateGUIParameters(guiParameters);
}

// ---- editor to host ----

float CTvxVSTEditor::getPluginParameterValue(float fValue, CControl* pControl)
{
    // Without a control, the caller's value passes through unchanged.
    if (!pControl)
        return fValue;
    // Item controls: the item as a fraction of the last item; 0 when there is one item or none.
    if (auto* pMenu = dynamic_cast<COptionMenu*>(pControl))
    {
        // For example, a five-entry menu at item 2 gives 2 / 4 = 0.5.
        const int32 nLast = pMenu->getNbEntries() - 1;
        return nLast > 0 ? pMenu->getValue() / static_cast<float>(nLast) : 0.0f;
    }
    if (isVertSwitchControl(pControl) || isHorizSwitchControl(pControl) ||
        isSegmentButtonControl(pControl))
    {
        // Switches and segment buttons give value / max. For example, max 3 at value 1 gives about
        // 0.333. A zero or non-finite max gives 0.
        const float fMax = pControl->getMax();
        return fMax != 0.0f && std::isfinite(fMax) ? pControl->getValue() / fMax : 0.0f;
    }
    // The pad's own value packs both axes, so the axis value the caller passes is used instead.
    if (isXYPadControl(pControl))
        return fValue;
    // Any other control gives its own current value, and the passed value is ignored.
    return pControl->getValue();
}

// This is the inverse of calcLogParameter: 1 + (5/12)·log10(v). For example, 1 gives 1, 0.1 gives
// about 0.583 and 0.01 about 0.167. The result is not clamped, so 0.001 gives -0.25.
float CTvxVSTEditor::calcLogPluginValue(float fValue)
{
    // Written this way the test also catches NaN, which fails every comparison.
    if (!(fValue > 0.0f))
        return 0.0f;
    return static_cast<float>(1.0 + kLogTaperSlope * static_cast<double>(std::log10(fValue)));
}

// This applies the exponential taper and then re-normalizes linearly. For lo 20 and hi 20000 at
// 0.5, the octaves are about 4.98 and the plain value about 632, giving (632 - 20) / 19980 ≈
// 0.031. The fast log and power functions make these figures approximate.
float CTvxVSTEditor::calcVoltOctavePluginValue(float fValue, CUICtrl* pCtrl)
{
    if (!pCtrl)
        return fValue;
    // Enumerated records return the stored item number itself, ignoring the passed value; with no
    // variable they return 0.
    if (pCtrl->uDataType == kDataUINT)
        return pCtrl->pUINTVariable ? static_cast<float>(tvxLoadRelaxed(pCtrl->pUINTVariable))
                                    : 0.0f;
    // Limits outside 0 < lo < hi leave the value untouched.
    if (!hasVoltOctaveRange(*pCtrl))
        return fValue;
    const float lo = pCtrl->fDisplayMin;
    const float hi = pCtrl->fDisplayMax;
    const float fOctaves = static_cast<float>(static_cast<double>(fValue) * fastlog2(hi / lo));
    const float fPlain = lo * fastpow2(fOctaves);
    return (fPlain - lo) / (hi - lo);
}

// This turns a control's position into the plain value the plug-in holds. Null arguments give 0.
float CTvxVSTEditor::getActualPluginParameterValue(CUICtrl* pCtrl, CControl* pControl, float fValue)
{
    if (!pControl || !pCtrl)
        return 0.0f;
    // Their values are item indices already.
    if (isOptionMenuControl(pControl) || isVertSwitchControl(pControl) ||
        isHorizSwitchControl(pControl) || isSegmentButtonControl(pControl))
        return pControl->getValue();
    // calcDisplayVariable maps the position into the record's display range.
    const float fPlain = calcDisplayVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax, fValue);
    // Enumerated values are rounded half up. For example, 2.5 becomes 3 and 2.49 becomes 2.
    if (pCtrl->uDataType == kDataUINT)
        return static_cast<float>(std::floor(static_cast<double>(fPlain) + 0.5));
    return fPlain;
}

// The typed text is parsed by the record's type and clamped to the display range. The text is then
// rewritten to what was applied, and the control's value set to the matching position. That
// position is returned for valueChanged to send.
float CTvxVSTEditor::updateEditControl(CControl* pControl, CUICtrl* pCtrl)
{
    auto* pEdit = dynamic_cast<CTextEdit*>(pControl);
    if (!pEdit || !pCtrl)
        return 0.0f;
    // The units are read before the switch and appended after it, whichever case ran.
    const std::string units = unitsOf(*pCtrl);
    const std::string typed = pEdit->getText().getString();
    const int nPrecision = pEdit->getPrecision();
    const float lo = pCtrl->fDisplayMin;
    const float hi = pCtrl->fDisplayMax;
    float fResult = 0.0f;

    // The forward taper's inverse, from the clamped plain value.
    auto positionOf = [&](float fPlain)
    {
        float fPosition = calcSliderVariable(lo, hi, fPlain);
        if (pCtrl->bLogTaper)
            fPosition = calcLogParameter(fPosition);
        else if (pCtrl->bVoltOctaveTaper)
            fPosition = calcVoltOctaveParameter(fPlain, pCtrl);
        return fPosition;
    };

    switch (pCtrl->uDataType)
    {
    case kDataInt:
    {
        // The comparisons run in double, so a range limit beyond int32 does not overflow. For
        // example, with a range of -10..10, typed 25 becomes 10.
        int32 n = tvxtext::parseInt(typed.c_str());
        if (static_cast<double>(n) > static_cast<double>(hi))
            n = tvxSaturateToInt<int32>(hi);
        if (static_cast<double>(n) < static_cast<double>(lo))
            n = tvxSaturateToInt<int32>(lo);
        fResult = positionOf(static_cast<float>(n));
        pEdit->setValue(fResult);
        // The edit shows the clamped integer rather than what was typed.
        pEdit->setText(takeText(intToString(n)).c_str());
        break;
    }
    case kDataFloat:
    case kDataDouble:
    {
        // Text that reads as no finite float counts as 0, like text that is no number.
        const double d = std::strtod(typed.c_str(), nullptr);
        // strtod reads only the leading number, so "12.5 Hz" reads as 12.5. Magnitudes beyond
        // float's range count as 0.
        float f = std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX)
                      ? static_cast<float>(d)
                      : 0.0f;
        // For example, with hi 1.0, typed 3 becomes 1.0 and is shown with the edit's own
        // precision.
        if (f > hi)
            f = hi;
        if (f < lo)
            f = lo;
        fResult = positionOf(f);
        pEdit->setValue(fResult);
        pEdit->setText(takeText(floatToString(f, nPrecision)).c_str());
        break;
    }
    case kDataUINT:
    {
        // A record without an item list is searched as an empty list.
        const char* pList = pCtrl->pEnumList ? pCtrl->pEnumList : "";
        // This is a substring test. Text absent from the list restores the current item's text and
        // position instead of changing anything.
        if (!std::strstr(pList, typed.c_str()))
        {
            const uint32_t uCurrent =
                pCtrl->pUINTVariable ? tvxLoadRelaxed(pCtrl->pUINTVariable) : 0u;
            // Enumerated positions are linear; no taper is applied.
            fResult = calcSliderVariable(lo, hi, static_cast<float>(uCurrent));
            pEdit->setValue(fResult);
            // The text is replaced only when an item exists at the current index.
            if (char* pItem = getEnumString(pList, tvxSaturateToInt<int>(uCurrent)))
                pEdit->setText(takeText(pItem).c_str());
            break;
        }
        const int nItem = getEnumStringIndex(pList, typed.c_str());
        // Text found in the list but matching no whole item shows the first item and returns 0.
        // The edit's value is left unchanged in this case.
        if (nItem < 0)
        {
            pEdit->setText(takeText(getEnumString(pList, 0)).c_str());
            fResult = 0.0f;
            break;
        }
        fResult = calcSliderVariable(lo, hi, static_cast<float>(nItem));
        pEdit->setValue(fResult);
        // A matched item keeps the text as typed.
        pEdit->setText(typed.c_str());
        break;
    }
    // Other data types return 0 and leave the text as it is, apart from the units appended below.
    default:
        break;
    }
    if (m_bAppendUnits)
        pEdit->setText((pEdit->getText().getString() + " " + units).c_str());
    return fResult;
}

// Every switch view among the containers whose controller tag matches turns to the page. Several
// views may share one tag, and the index is not bounded here.
void CTvxVSTEditor::doTabControlSwitch(int nTag, float fValue)
{
    // A negative or NaN value names no page.
    if (!(fValue >= 0.0f))
        return;
    const int32 nIndex = tvxSaturateToInt<int32>(fValue);
    for (int32 i = 0; i < m_nViewContainerCount; ++i)
    {
        auto* pSwitch = dynamic_cast<CTVXSwitchView*>(m_ppViewContainers[i]);
        if (pSwitch && pSwitch->getControllerTag() == nTag)
            pSwitch->setCurrentViewIndex(nIndex);
    }
}

// The control is compared by pointer against the listed pads and returned only if found; callers
// use the result as a yes/no.
CControl* CTvxVSTEditor::findJoystickXYPad(CControl* pControl)
{
    if (!pControl)
        return nullptr;
    for (int32 i = 0; i < m_nXYPadCount; ++i)
        if (m_ppXYPads[i] == pControl)
            return pControl;
    return nullptr;
}

// These type tests match the named class or any subclass; a null control gives false.
bool CTvxVSTEditor::isTextEditControl(CControl* pControl)
{
    return dynamic_cast<CTextEdit*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isOptionMenuControl(CControl* pControl)
{
    return dynamic_cast<COptionMenu*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isVertSwitchControl(CControl* pControl)
{
    return dynamic_cast<CVerticalSwitch*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isHorizSwitchControl(CControl* pControl)
{
    return dynamic_cast<CHorizontalSwitch*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isSegmentButtonControl(CControl* pControl)
{
    return dynamic_cast<CSegmentButton*>(pControl) != nullptr;
}

bool CTvxVSTEditor::isXYPadControl(CControl* pControl)
{
    return dynamic_cast<CXYPad*>(pControl) != nullptr;
}

// VSTGUI counts nested beginEdit calls, so endEdit repeats until the count is zero. Each endEdit
// reaches controlEndEdit, so the host gets every matching end gesture.
void CTvxVSTEditor::endOpenEdits()
{
    auto endAll = [](CControl* const* ppList, int32 nCount)
    {
        for (int32 i = 0; i < nCount; ++i)
            if (CControl* pControl = ppList[i])
                while (pControl->isEditing())
                    pControl->endEdit();
    };
    endAll(m_ppKnobs, m_nKnobCount);
    endAll(m_ppSliders, m_nSliderCount);
    endAll(m_ppKickButtons, m_nKickButtonCount);
    endAll(m_ppOnOffButtons, m_nOnOffButtonCount);
    endAll(m_ppOptionMenus, m_nOptionMenuCount);
    endAll(m_ppVertSwitches, m_nVertSwitchCount);
    endAll(m_ppHorizSwitches, m_nHorizSwitchCount);
    endAll(m_ppSegmentButtons, m_nSegmentButtonCount);
    endAll(m_ppVuMeters, m_nVuMeterCount);
    endAll(m_ppXYPads, m_nXYPadCount);
    // Text edits are held as CTextEdit pointers, which the lambda's CControl list cannot take, so
    // they get their own loop.
    for (int32 i = 0; i < m_nTextEditCount; ++i)
        if (CTextEdit* pEdit = m_ppTextEdits[i])
            while (pEdit->isEditing())
                pEdit->endEdit();
    // Plain views need not be controls; only those that are get their edits ended.
    for (int32 i = 0; i < m_nPlainViewCount; ++i)
        if (auto* pControl = dynamic_cast<CControl*>(m_ppPlainViews[i]))
            while (pControl->isEditing())
                pControl->endEdit();
}

// ---- host to editor ----

void CTvxVSTEditor::dispatchControlChange(int nParameter, float fValue, bool bReRun)
{
    // Each kind is updated with the same plain value and filters by tag itself. Display requests
    // rerun only after all controls have moved.
    updateKnobs(nParameter, fValue);
    updateSliders(nParameter, fValue);
    updateTextEdits(nParameter, fValue);
    updateTaggedTextLabels(nParameter, fValue);
    updateButtons(nParameter, fValue);
    updateOptionMenus(nParameter, fValue);
    updateSegmentButtons(nParameter, fValue);
    updateVertHorizSwitches(nParameter, fValue);
    updateXYPads(nParameter, fValue);

    if (bReRun)
        rerunDisplayRequests(nParameter, fValue);
}

namespace
{

// A knob's or slider's position for a plain value: linear, then the record's inverse taper
// (enumerated records are linear).
float positionForValue(CTvxVSTEditor& editor, float fPlain, CUICtrl& ctrl)
{
    float fPosition = calcSliderVariable(ctrl.fDisplayMin, ctrl.fDisplayMax, fPlain);
    // Enumerated records return before the tapers, even if a taper flag is set.
    if (ctrl.uDataType == kDataUINT)
        return fPosition;
    if (ctrl.bLogTaper)
        fPosition = editor.calcLogParameter(fPosition);
    else if (ctrl.bVoltOctaveTaper)
        fPosition = editor.calcVoltOctaveParameter(fPlain, &ctrl);
    return fPosition;
}

// act (control, record) for each listed control bound to the parameter; a bound control without
// a record ends the walk.
template <class Control, class Act>
void forEachBound(CTvxVSTEditor& editor, Control* const* ppControls, int32 nCount, int nParameter,
                  Act act)
{
    for (int32 i = 0; i < nCount; ++i)
    {
        Control* pControl = ppControls[i];
        if (!pControl || pControl->getTag() != nParameter)
            continue;
        // Each match looks the record up again by the parameter number, which is its tag.
        CUICtrl* pCtrl = editor.getRecordForTag(nParameter);
        if (!pCtrl)
            return;
        act(*pControl, *pCtrl);
    }
}

// Knobs or sliders of that parameter to the position of a plain value, each by its setter.
template <class SetPosition>
void moveToPosition(CTvxVSTEditor& editor, CControl* const* ppControls, int32 nCount,
                    int nParameter, float fValue, SetPosition setPosition)
{
    forEachBound(editor, ppControls, nCount, nParameter,
                 [&](CControl& control, CUICtrl& ctrl)
                 {
                     const float fPosition = positionForValue(editor, fValue, ctrl);
                     // A non-finite position, such as from a NaN value, leaves the control where
                     // it is.
                     if (!std::isfinite(fPosition))
                         return;
                     setPosition(control, fPosition);
                     control.invalid();
                 });
}

// The text of a plain value on a text edit or a tagged label of that parameter.
template <class Label>
void updateLabelTexts(CTvxVSTEditor& editor, Label* const* ppLabels, int32 nCount, int nParameter,
                      float fValue)
{
    forEachBound(editor, ppLabels, nCount, nParameter,
                 [&](Label& label, CUICtrl& ctrl)
                 {
                     // Integer records show no decimals; others use the label's own precision.
                     const int nPrecision = ctrl.uDataType == kDataInt ? 0 : label.getPrecision();
                     std::string text;
                     if (ctrl.uDataType == kDataUINT)
                     {
                         // NaN or a number beyond the items names no item: the text stays as it is.
                         char* pItem = std::isfinite(fValue)
                                           ? editor.getEnumString(ctrl.pEnumList,
                                                                  tvxSaturateToInt<int>(fValue))
                                           : nullptr;
                         if (!pItem)
                             return;
                         text = takeText(pItem);
                     }
                     else
                     {
                         text = takeText(floatToString(fValue, nPrecision));
                     }
                     if (editor.m_bAppendUnits)
                         text += " " + unitsOf(ctrl);
                     label.setText(text.c_str());
                     label.invalid();
                 });
}

} // namespace

void CTvxVSTEditor::updateKnobs(int nParameter, float fValue)
{
    // A knob maps the 0..1 position onto its own range through setValueNormalized.
    moveToPosition(*this, m_ppKnobs, m_nKnobCount, nParameter, fValue,
                   [](CControl& knob, float fPosition) { knob.setValueNormalized(fPosition); });
}

void CTvxVSTEditor::updateSliders(int nParameter, float fValue)
{
    // A slider takes the position as its raw value.
    moveToPosition(*this, m_ppSliders, m_nSliderCount, nParameter, fValue,
                   [](CControl& slider, float fPosition) { slider.setValue(fPosition); });
}

void CTvxVSTEditor::updateTextEdits(int nParameter, float fValue)
{
    updateLabelTexts(*this, m_ppTextEdits, m_nTextEditCount, nParameter, fValue);
}

void CTvxVSTEditor::updateTaggedTextLabels(int nParameter, float fValue)
{
    updateLabelTexts(*this, m_ppTaggedTextLabels, m_nTaggedTextLabelCount, nParameter, fValue);
}

void CTvxVSTEditor::updateButtons(int nParameter, float fValue)
{
    // Buttons take the plain value untapered and without a finiteness test.
    const ControlList lists[] = {{m_ppKickButtons, m_nKickButtonCount},
                                 {m_ppOnOffButtons, m_nOnOffButtonCount}};
    for (const ControlList& list : lists)
    {
        for (int32 i = 0; i < list.nCount; ++i)
        {
            CControl* pButton = list.ppList[i];
            if (!pButton || pButton->getTag() != nParameter)
                continue;
            pButton->setValue(fValue);
            pButton->invalid();
        }
    }
}

void CTvxVSTEditor::updateOptionMenus(int nParameter, float fValue)
{
    for (int32 i = 0; i < m_nOptionMenuCount; ++i)
    {
        auto* pMenu = dynamic_cast<COptionMenu*>(m_ppOptionMenus[i]);
        if (!pMenu || pMenu->getTag() != nParameter)
            continue;
        // NaN and values at or beyond the entries leave the menu as it is.
        if (!(fValue < static_cast<float>(pMenu->getNbEntries())))
            continue;
        // The index is set counting separators, then read back without counting them for the tab
        // switch.
        pMenu->setCurrent(tvxSaturateToInt<int32>(fValue), true);
        pMenu->invalid();
        doTabControlSwitch(nParameter, static_cast<float>(pMenu->getCurrentIndex(false)));
    }
}

void CTvxVSTEditor::updateSegmentButtons(int nParameter, float fValue)
{
    if (!std::isfinite(fValue))
        return;
    for (int32 i = 0; i < m_nSegmentButtonCount; ++i)
    {
        auto* pSegments = dynamic_cast<CSegmentButton*>(m_ppSegmentButtons[i]);
        if (!pSegments || pSegments->getTag() != nParameter)
            continue;
        pSegments->setValue(static_cast<float>(tvxSaturateToInt<int32>(fValue)));
        pSegments->invalid();
        // kPushBack marks that no segment is selected, and then no page is switched.
        const uint32_t uSelected = pSegments->getSelectedSegment();
        if (uSelected != CSegmentButton::kPushBack)
            doTabControlSwitch(nParameter, static_cast<float>(uSelected));
    }
}

void CTvxVSTEditor::updateVertHorizSwitches(int nParameter, float fValue)
{
    if (!std::isfinite(fValue))
        return;
    const ControlList lists[] = {{m_ppVertSwitches, m_nVertSwitchCount},
                                 {m_ppHorizSwitches, m_nHorizSwitchCount}};
    for (const ControlList& list : lists)
    {
        for (int32 i = 0; i < list.nCount; ++i)
        {
            CControl* pSwitch = list.ppList[i];
            if (!pSwitch || pSwitch->getTag() != nParameter)
                continue;
            pSwitch->setValue(static_cast<float>(tvxSaturateToInt<int32>(fValue)));
            pSwitch->invalid();
            // The value is read back from the switch rather than taken from fValue, so the page
            // follows what the switch holds.
            doTabControlSwitch(nParameter, pSwitch->getValue());
        }
    }
}

void CTvxVSTEditor::updateXYPads(int nParameter, float fValue)
{
    if (!std::isfinite(fValue))
        return;
    // The two parameters just past the record count are the joystick axes: n moves X and n + 1
    // moves Y. For example, with 40 records, parameter 40 moves X.
    const int n = m_UIControlList.count();
    for (int32 i = 0; i < m_nXYPadCount; ++i)
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(m_ppXYPads[i]);
        // A pad under the mouse is not moved by the host, so the user's drag is not overridden.
        if (!pPad || pPad->m_bMouseDown)
            continue;
        // The joystick axes: -1..1 across the pad, y pointing up.
        if (isJoystickPad(*pPad) && (nParameter == n || nParameter == n + 1))
            setPadAxis(*pPad, nParameter == n, static_cast<float>(bipolarToUnipolar(fValue)));

        // X is tested first, so a pad binding one parameter to both axes moves only X.
        const bool bAxisX = pPad->getTagX() == nParameter;
        if (!bAxisX && pPad->getTagY() != nParameter)
            continue;
        CUICtrl* pCtrl = getRecordForTag(bAxisX ? pPad->getTagX() : pPad->getTagY());
        // A missing record stops the update for every later pad as well.
        if (!pCtrl)
            return;
        const float fLinear = calcSliderVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax, fValue);
        float fPosition = fLinear;
        // A Y position at or below 0 skips the taper. Under a log taper it stays exactly 0 instead
        // of calcLogParameter(0) ≈ 0.004. The X axis always gets the taper.
        if (bAxisX || fLinear > 0.0f)
        {
            if (pCtrl->bLogTaper)
                fPosition = calcLogParameter(fLinear);
            else if (pCtrl->bVoltOctaveTaper)
                fPosition = calcVoltOctaveParameter(fValue, pCtrl);
        }
        setPadAxis(*pPad, bAxisX, fPosition);
    }
}

// 10^((p - 1) / (5/12)). For example, 1 gives 1, 0.5 gives about 0.063 and 0 gives about 0.004.
float CTvxVSTEditor::calcLogParameter(float fValue)
{
    const double dExponent = static_cast<double>(fValue - 1.0f) / kLogTaperSlope;
    return static_cast<float>(std::pow(10.0, dExponent));
}

// log2(plain / lo) / log2(hi / lo). For lo 20, hi 20000 and plain 632, that is about 4.98 / 9.97 ≈
// 0.5. A NaN result lets moveToPosition skip the control.
float CTvxVSTEditor::calcVoltOctaveParameter(float fPlainValue, CUICtrl* pCtrl)
{
    if (!pCtrl)
        return fPlainValue;
    if (!std::isfinite(fPlainValue))
        return std::numeric_limits<float>::quiet_NaN();
    const float lo = pCtrl->fDisplayMin;
    const float hi = pCtrl->fDisplayMax;
    if (hasVoltOctaveRange(*pCtrl))
    {
        // The approximation can reach 0 for a ratio just above 1.
        const double dOctaves = fastlog2(hi / lo);
        if (dOctaves > 0.0)
            return static_cast<float>(static_cast<double>(fastlog2(fPlainValue / lo)) / dOctaves);
    }
    // Without a usable exponential range, the position is linear.
    return calcSliderVariable(lo, hi, fPlainValue);
}

// Knobs and sliders use the same mapping, so this matches where they would be drawn.
float CTvxVSTEditor::getNormalizedValue(float fPlainValue, CUICtrl* pCtrl)
{
    if (!pCtrl)
        return 0.0f;
    return positionForValue(*this, fPlainValue, *pCtrl);
}

// Each data type keeps its default in its own float field; an unknown type gives 0.
float CTvxVSTEditor::getDefaultValue(CUICtrl* pCtrl)
{
    if (!pCtrl)
        return 0.0f;
    switch (pCtrl->uDataType)
    {
    case kDataInt:
        return pCtrl->fDefaultIntValue;
    case kDataFloat:
        return pCtrl->fDefaultFloatValue;
    case kDataDouble:
        return pCtrl->fDefaultDoubleValue;
    case kDataUINT:
        return pCtrl->fDefaultUINTValue;
    default:
        return 0.0f;
    }
}

} // namespace VSTGUI
