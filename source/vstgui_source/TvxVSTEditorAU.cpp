// The editor's Audio Unit side: the Audio Unit instance and the editor's event listener. A moved
// control sets its host parameter by plain value through AudioToolbox's parameter services,
// drags send gesture events, the host's parameter changes come back as events that move the
// bound controls, and the meters and the present values are read from the instance.

#include "TvxVSTEditor.h"

#include <cmath>
#include <limits>

#include <AssertMacros.h>

#include "XYPadZQ.h"

namespace VSTGUI
{

namespace
{

// Seconds between two deliveries of the event listener, and the window that coalesces values.
constexpr Float32 AUEVENT_GRANULARITY = 0.05f;
constexpr Float32 AUEVENT_INTERVAL = 0.05f;

// A parameter of the instance, in global scope, element 0: the only kind the editor names.
AudioUnitParameter globalParameter(AudioUnit unit, AudioUnitParameterID uParameter)
{
    return {unit, uParameter, kAudioUnitScope_Global, 0};
}

// The event record of a parameter event.
AudioUnitEvent parameterEvent(AudioUnitEventType type, AudioUnit unit,
                              AudioUnitParameterID uParameter)
{
    AudioUnitEvent auEvent{};
    auEvent.mEventType = type;
    auEvent.mArgument.mParameter = globalParameter(unit, uParameter);
    return auEvent;
}

// Sets a host parameter; the editor's listener sends it, pSender is the sending object.
void setParameter(const CTvxVSTEditor& editor, void* pSender, AudioUnitParameterID uParameter,
                  AudioUnitParameterValue value)
{
    const AudioUnitParameter parameter = globalParameter(editor.m_AUInstance, uParameter);
    AUParameterSet(editor.AUEventListener, pSender, &parameter, value, 0);
}

// Reads a host parameter; false when the instance cannot give it.
bool getParameter(const CTvxVSTEditor& editor, int32 nParameter, AudioUnitParameterValue& value)
{
    return AudioUnitGetParameter(editor.m_AUInstance, static_cast<AudioUnitParameterID>(nParameter),
                                 kAudioUnitScope_Global, 0, &value) == noErr;
}

} // namespace

// ---- life cycle ----

bool CTvxVSTEditor::open(void* pParent, CPlugIn* pPlugIn, const char* pPath, AudioUnit auInstance)
{
    if (!prepareOpen(pParent, pPlugIn))
        return false;
    m_AUInstance = auInstance;
    return openWindow(pParent, pPath);
}

bool CTvxVSTEditor::readMeterValue(int32 nParameter, float& fValue)
{
    AudioUnitParameterValue value = 0.0f;
    if (!getParameter(*this, nParameter, value))
        return false;
    fValue = value;
    return true;
}

// Clicks and drags reach the controls unchanged.
CMouseEventResult CTvxVSTEditor::sendAAXMouseDown(int32, const CButtonState&)
{
    return kMouseEventNotHandled;
}

CMouseEventResult CTvxVSTEditor::sendAAXMouseMoved(int32, const CButtonState&, const CPoint&)
{
    return kMouseEventNotHandled;
}

bool CTvxVSTEditor::usesAAXModifierKeys()
{
    return false;
}

// ---- binding ----

void CTvxVSTEditor::listenToHost(bool bListen)
{
    if (!m_AUInstance || !bListen)
        return;
    if (AUEventListener)
    {
        // A second binding replaces the first listener instead of leaving it registered.
        AUListenerDispose(AUEventListener);
        AUEventListener = nullptr;
    }
    // The checked texts are printed as written: keep each call on one line.
    // clang-format off
    verify_noerr(AUEventListenerCreate(EventListenerDispatcher, this, CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, AUEVENT_GRANULARITY, AUEVENT_INTERVAL, &AUEventListener));
    // clang-format on
    // The control records' parameters and the two joystick axes after them.
    const int32 nParameters = m_UIControlList.count() + 2;
    const AudioUnitEventType types[] = {kAudioUnitEvent_BeginParameterChangeGesture,
                                        kAudioUnitEvent_EndParameterChangeGesture,
                                        kAudioUnitEvent_ParameterValueChange};
    for (AudioUnitEventType type : types)
    {
        for (int32 p = 0; p < nParameters; ++p)
        {
            const AudioUnitEvent auEvent =
                parameterEvent(type, m_AUInstance, static_cast<AudioUnitParameterID>(p));
            // clang-format off
            verify_noerr(AUEventListenerAddEventType(AUEventListener, this, &auEvent));
            // clang-format on
        }
    }
}

bool CTvxVSTEditor::showHostValues()
{
    // The host's present values, the joystick axes included.
    const int32 nParameters = m_UIControlList.count() + 2;
    for (int32 p = 0; p < nParameters; ++p)
    {
        AudioUnitParameterValue value = 0.0f;
        if (!getParameter(*this, p, value))
            return false;
        dispatchControlChange(p, value, false);
    }
    return true;
}

void CTvxVSTEditor::stopListening()
{
    if (AUEventListener)
    {
        verify_noerr(AUListenerDispose(AUEventListener));
        AUEventListener = nullptr;
    }
    m_AUInstance = nullptr;
}

// ---- editor to host ----

void CTvxVSTEditor::sendBoundValue(CControl* pControl, CUICtrl* pCtrl, int32 nListIndex,
                                   float fValue)
{
    setAUEventFromGUIControl(pControl, pCtrl, nListIndex, fValue, true);
}

void CTvxVSTEditor::sendJoystick(CXYPadZQ* pPad, float, float)
{
    // The axes' parameters follow the control records' and carry -1 to 1.
    const auto n = static_cast<AudioUnitParameterID>(m_UIControlList.count());
    setParameter(*this, pPad, n, m_fJoystickX);
    setParameter(*this, pPad, n + 1, m_fJoystickY);
}

void CTvxVSTEditor::sendGesture(CControl* pControl, bool bBegin)
{
    // A tag that names no bound control names no parameter, and as an ID -1 would stand for
    // every parameter of the unit: nothing is sent.
    if (pControl->getTag() < 0 || !getRecordForTag(pControl->getTag()))
        return;
    const AudioUnitEvent auEvent =
        parameterEvent(bBegin ? kAudioUnitEvent_BeginParameterChangeGesture
                              : kAudioUnitEvent_EndParameterChangeGesture,
                       m_AUInstance, static_cast<AudioUnitParameterID>(pControl->getTag()));
    AUEventListenerNotify(AUEventListener, nullptr, &auEvent);
}

void CTvxVSTEditor::setAUEventFromGUIControl(CControl* pControl, CUICtrl* pCtrl, int nListIndex,
                                             float fValue, bool bNotify)
{
    float fPlugInValue = getPluginParameterValue(fValue, pControl);
    if (!pCtrl || nListIndex < 0)
        return;
    if (pCtrl->bLogTaper)
        fPlugInValue = calcLogPluginValue(fPlugInValue);
    else if (pCtrl->bVoltOctaveTaper)
        fPlugInValue = calcVoltOctavePluginValue(fPlugInValue, pCtrl);

    // Switch views that follow this control show its item.
    if (pCtrl->uDataType == kDataUINT)
        doTabControlSwitch(nListIndex, getActualPluginParameterValue(pCtrl, pControl, fValue));

    const float fPlain = getActualPluginParameterValue(pCtrl, pControl, fPlugInValue);
    // A value that is not finite would reach the effect's variables through the host.
    if (!std::isfinite(fPlain))
        return;
    setParameter(*this, pControl, static_cast<AudioUnitParameterID>(nListIndex), fPlain);
    if (bNotify)
        checkSendUpdateGUI(static_cast<int>(pCtrl->uControlID), fPlain, false);
}

void CTvxVSTEditor::sendDisplayRequest(const GUI_PARAMETER& row, int32 nListIndex)
{
    if (static_cast<size_t>(nListIndex) < m_fDisplayRequestValues.size())
        m_fDisplayRequestValues[static_cast<size_t>(nListIndex)] = row.fActualValue;
    setParameter(*this, AUEventListener, static_cast<AudioUnitParameterID>(nListIndex),
                 row.fActualValue);
}

// ---- host to editor ----

void EventListenerDispatcher(void* pCallbackRefCon, void*, const AudioUnitEvent* pEvent, UInt64,
                             AudioUnitParameterValue value)
{
    auto* pEditor = static_cast<CTvxVSTEditor*>(pCallbackRefCon);
    if (!pEditor || !pEvent || pEvent->mEventType != kAudioUnitEvent_ParameterValueChange)
        return;
    const AudioUnitParameterID uParameter = pEvent->mArgument.mParameter.mParameterID;
    // No control is bound to a number beyond the int range.
    if (uParameter > static_cast<AudioUnitParameterID>(std::numeric_limits<int>::max()))
        return;
    pEditor->dispatchControlChange(static_cast<int>(uParameter), value, true);
}

void CTvxVSTEditor::rerunDisplayRequests(int nParameter, float fValue)
{
    // Only a change of the last control's parameter asks the plug-in again, for every control.
    const int n = m_UIControlList.count();
    if (n <= 0 || nParameter != n - 1)
        return;
    // The editor hearing back its own request for the plug-in starts no new round: a plug-in
    // that asks for the last control every time would otherwise keep the rounds going for ever.
    if (static_cast<size_t>(nParameter) < m_fDisplayRequestValues.size())
    {
        float& fRequested = m_fDisplayRequestValues[static_cast<size_t>(nParameter)];
        const bool bOwnRequest = fRequested == fValue;
        fRequested = std::numeric_limits<float>::quiet_NaN();
        if (bOwnRequest)
            return;
    }
    for (int i = 0; i < n; ++i)
    {
        AudioUnitParameterValue value = 0.0f;
        if (!getParameter(*this, i, value))
            return;
        if (CUICtrl* pCtrl = m_UIControlList.getAt(i))
            checkSendUpdateGUI(static_cast<int>(pCtrl->uControlID), value, true);
    }
}

} // namespace VSTGUI
