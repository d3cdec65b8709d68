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

bool isJoystickPad(const CXYPadZQ& pad)
{
    return pad.getTagX() == kJoystickXTag && pad.getTagY() == kJoystickYTag;
}

} // namespace

// ---- life cycle ----

bool CTvxVSTEditor::open(void* pParent, CPlugIn* pPlugIn, const char* pPath, AudioUnit auInstance)
{
    if (!pParent)
        return false;
    // A second open replaces the first window instead of leaving it behind.
    if (frame || m_pFrameUnderConstruction)
        close();
    // Copies left by an earlier failed open would otherwise be counted twice.
    while (m_UIControlList.count() > 0)
        m_UIControlList.del(*m_UIControlList.getAt(m_UIControlList.count() - 1));
    setPlugIn(pPlugIn);
    m_AUInstance = auInstance;
    return openWindow(pParent, pPath);
}

void CTvxVSTEditor::idle()
{
    if (m_bClosing)
        return;
    if (m_ppVuMeters && m_pControlMap && m_pPlugIn)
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
                AudioUnitParameterValue value = 0.0f;
                if (AudioUnitGetParameter(m_AUInstance, static_cast<AudioUnitParameterID>(m),
                                          kAudioUnitScope_Global, 0, &value) == noErr)
                {
                    pMeter->setValue(value);
                    pMeter->invalid();
                }
            }
        }
    }
    if (frame)
        frame->idle();
}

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
    const int32 n = m_UIControlList.count();
    if (m_AUInstance && bListen)
    {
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
        const AudioUnitEventType types[] = {kAudioUnitEvent_BeginParameterChangeGesture,
                                            kAudioUnitEvent_EndParameterChangeGesture,
                                            kAudioUnitEvent_ParameterValueChange};
        for (AudioUnitEventType type : types)
        {
            for (int32 p = 0; p < n + 2; ++p)
            {
                AudioUnitEvent auEvent{};
                auEvent.mEventType = type;
                auEvent.mArgument.mParameter.mAudioUnit = m_AUInstance;
                auEvent.mArgument.mParameter.mParameterID = static_cast<AudioUnitParameterID>(p);
                auEvent.mArgument.mParameter.mScope = kAudioUnitScope_Global;
                auEvent.mArgument.mParameter.mElement = 0;
                // clang-format off
                verify_noerr(AUEventListenerAddEventType(AUEventListener, this, &auEvent));
                // clang-format on
            }
        }
    }
}

bool CTvxVSTEditor::showHostValues()
{
    const int32 n = m_UIControlList.count();
    // Show the host's present values, the joystick axes included.
    for (int32 p = 0; p < n + 2; ++p)
    {
        AudioUnitParameterValue value = 0.0f;
        if (AudioUnitGetParameter(m_AUInstance, static_cast<AudioUnitParameterID>(p),
                                  kAudioUnitScope_Global, 0, &value) != noErr)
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
            const auto n = static_cast<AudioUnitParameterID>(m_UIControlList.count());
            const AudioUnitParameter axisX{m_AUInstance, n, kAudioUnitScope_Global, 0};
            const AudioUnitParameter axisY{m_AUInstance, n + 1, kAudioUnitScope_Global, 0};
            AUParameterSet(AUEventListener, pPad, &axisX, fJoystickX, 0);
            AUParameterSet(AUEventListener, pPad, &axisY, fJoystickY, 0);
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
            y = 1.0f - y;
            // An axis whose tag names no bound control sends nothing.
            int32 nIndexX = -1;
            if (CUICtrl* pCtrlX = getRecordForTag(pPad->getTagX(), &nIndexX))
                setAUEventFromGUIControl(pPad, pCtrlX, nIndexX, x, true);
            int32 nIndexY = -1;
            if (CUICtrl* pCtrlY = getRecordForTag(pPad->getTagY(), &nIndexY))
                setAUEventFromGUIControl(pPad, pCtrlY, nIndexY, y, true);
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
    setAUEventFromGUIControl(pControl, pCtrl, nListIndex, fValue, true);
}

namespace
{

// A gesture on the parameter of the control's tag. A tag that names no bound control names no
// parameter, and as an ID -1 would stand for every parameter of the unit: nothing is sent.
void notifyGesture(CTvxVSTEditor& editor, AudioUnitEventType type, CControl* pControl)
{
    if (!pControl || pControl->getTag() < 0 || !editor.getRecordForTag(pControl->getTag()))
        return;
    AudioUnitEvent auEvent{};
    auEvent.mEventType = type;
    auEvent.mArgument.mParameter = {editor.m_AUInstance,
                                    static_cast<AudioUnitParameterID>(pControl->getTag()),
                                    kAudioUnitScope_Global, 0};
    AUEventListenerNotify(editor.AUEventListener, nullptr, &auEvent);
}

} // namespace

void CTvxVSTEditor::controlBeginEdit(CControl* pControl)
{
    notifyGesture(*this, kAudioUnitEvent_BeginParameterChangeGesture, pControl);
}

void CTvxVSTEditor::controlEndEdit(CControl* pControl)
{
    notifyGesture(*this, kAudioUnitEvent_EndParameterChangeGesture, pControl);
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
    const AudioUnitParameter parameter{m_AUInstance, static_cast<AudioUnitParameterID>(nListIndex),
                                       kAudioUnitScope_Global, 0};
    AUParameterSet(AUEventListener, pControl, &parameter, fPlain, 0);
    if (bNotify)
        checkSendUpdateGUI(static_cast<int>(pCtrl->uControlID), fPlain, false);
}

void CTvxVSTEditor::checkSendUpdateGUI(int nControlID, float fValue, bool bFlag)
{
    if (!m_pPlugIn)
        return;
    CLinkedList<GUI_PARAMETER> guiParameters;
    if (!m_pPlugIn->checkUpdateGUI(nControlID, fValue, guiParameters, bFlag))
        return;
    const int nRows = guiParameters.count();
    for (int i = 0; i < nRows; ++i)
    {
        const GUI_PARAMETER* pRow = guiParameters.getAt(i);
        if (!pRow || !std::isfinite(pRow->fActualValue))
            continue;
        // A row naming no control has no parameter to set.
        const int32 nListIndex = getGUI_UICtrlIndexByControlID(pRow->uControlID);
        if (nListIndex < 0)
            continue;
        if (static_cast<size_t>(nListIndex) < m_fDisplayRequestValues.size())
            m_fDisplayRequestValues[static_cast<size_t>(nListIndex)] = pRow->fActualValue;
        const AudioUnitParameter parameter{
            m_AUInstance, static_cast<AudioUnitParameterID>(nListIndex), kAudioUnitScope_Global, 0};
        AUParameterSet(AUEventListener, AUEventListener, &parameter, pRow->fActualValue, 0);
    }
    m_pPlugIn->clearUpdateGUIParameters(guiParameters);
}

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

// ---- host to editor ----

void CTvxVSTEditor::rerunDisplayRequests(int nParameter, float fValue)
{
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
        if (AudioUnitGetParameter(m_AUInstance, static_cast<AudioUnitParameterID>(i),
                                  kAudioUnitScope_Global, 0, &value) != noErr)
            return;
        if (CUICtrl* pCtrl = m_UIControlList.getAt(i))
            checkSendUpdateGUI(static_cast<int>(pCtrl->uControlID), value, true);
    }
}

} // namespace VSTGUI
