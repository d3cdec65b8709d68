// Values between the controls and the host's parameters, both ways. The value paths follow with
// the value-exchange work; until then a control change sends nothing and a host change moves
// nothing.

#include "TvxVSTEditor.h"

namespace VSTGUI
{

// ---- listener operations ----

void CTvxVSTEditor::valueChanged(CControl*) {}

int32 CTvxVSTEditor::controlModifierClicked(CControl*, CButtonState)
{
    return 0;
}

int32 CTvxVSTEditor::controlModifierClicked(CControl*, long)
{
    return 0;
}

void CTvxVSTEditor::controlBeginEdit(CControl*) {}

void CTvxVSTEditor::controlEndEdit(CControl*) {}

void CTvxVSTEditor::controlTagWillChange(CControl*) {}

void CTvxVSTEditor::controlTagDidChange(CControl*) {}

// ---- editor to host ----

float CTvxVSTEditor::getPluginParameterValue(float fValue, CControl*)
{
    return fValue;
}

float CTvxVSTEditor::calcLogPluginValue(float fValue)
{
    return fValue;
}

float CTvxVSTEditor::calcVoltOctavePluginValue(float fValue, CUICtrl*)
{
    return fValue;
}

float CTvxVSTEditor::getActualPluginParameterValue(CUICtrl*, CControl*, float fValue)
{
    return fValue;
}

float CTvxVSTEditor::updateEditControl(CControl*, CUICtrl*)
{
    return 0.0f;
}

void CTvxVSTEditor::checkSendUpdateGUI(int, float, bool) {}

void CTvxVSTEditor::doTabControlSwitch(int, float) {}

CControl* CTvxVSTEditor::findJoystickXYPad(CControl*)
{
    return nullptr;
}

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

#if defined(TVX_EDITOR_AU)
void CTvxVSTEditor::setAUEventFromGUIControl(CControl*, CUICtrl*, int, float, bool) {}

void EventListenerDispatcher(void*, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
}
#endif

// ---- host to editor ----

void CTvxVSTEditor::dispatchControlChange(int, float, bool) {}

void CTvxVSTEditor::updateKnobs(int, float) {}

void CTvxVSTEditor::updateSliders(int, float) {}

void CTvxVSTEditor::updateTextEdits(int, float) {}

void CTvxVSTEditor::updateTaggedTextLabels(int, float) {}

void CTvxVSTEditor::updateButtons(int, float) {}

void CTvxVSTEditor::updateOptionMenus(int, float) {}

void CTvxVSTEditor::updateSegmentButtons(int, float) {}

void CTvxVSTEditor::updateVertHorizSwitches(int, float) {}

void CTvxVSTEditor::updateXYPads(int, float) {}

float CTvxVSTEditor::calcLogParameter(float fValue)
{
    return fValue;
}

float CTvxVSTEditor::calcVoltOctaveParameter(float fPlainValue, CUICtrl*)
{
    return fPlainValue;
}

float CTvxVSTEditor::getNormalizedValue(float fPlainValue, CUICtrl*)
{
    return fPlainValue;
}

float CTvxVSTEditor::getDefaultValue(CUICtrl*)
{
    return 0.0f;
}

} // namespace VSTGUI
