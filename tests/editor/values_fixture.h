#pragma once

// Shared pieces of the value-path tests: a plug-in whose controls carry every taper and data
// type the editor converts, a host that watches the parameter store (gestures and values, heard
// at once), and an editor bound to the plug-in in the binding's order of calls.

#include <cstring>
#include <functional>
#include <vector>

#include "Nembril.h"
#include "editor_fixture.h"

namespace editor_test
{

// List indices of the taper plug-in's controls; each control's tag equals its list index.
enum TaperControl : int
{
    kLin = 0,    // float 0..2, units " Hz "
    kLog = 1,    // float 0.1..10, log taper
    kVolt = 2,   // float 20..20480, volt/octave taper
    kBoost = 3,  // enumerated SWITCH_OFF,SWITCH_ON, units "x"
    kInt = 4,    // int 10..20
    kThree = 5,  // enumerated A,B,C
    kMeter = 6,  // meter 0..0, attack 10 ms, release 500 ms, RMS
    kVoEnum = 7, // enumerated A,B with the volt/octave flag
    kTaperControlCount = 8
};

struct UpdateRequest
{
    int nControlID;
    float fValue;
    bool bFlag;
};

// Records the assignable buttons it hears and the display requests it is asked, and answers
// those through `answer` when set.
class TaperPlugIn : public CPlugIn
{
public:
    TaperPlugIn()
    {
        add(10, kCtrlContinuous, kDataFloat, 0.0f, 2.0f, " Hz ");
        add(11, kCtrlContinuous, kDataFloat, 0.1f, 10.0f).bLogTaper = true;
        add(12, kCtrlContinuous, kDataFloat, 20.0f, 20480.0f).bVoltOctaveTaper = true;
        add(13, kCtrlEnumerated, kDataUINT, 0.0f, 1.0f, "x", "SWITCH_OFF,SWITCH_ON");
        add(14, kCtrlContinuous, kDataInt, 10.0f, 20.0f);
        add(15, kCtrlEnumerated, kDataUINT, 0.0f, 2.0f, "", "A,B,C");
        CUICtrl& meter = add(16, kCtrlMeter, kDataNone, 0.0f, 0.0f);
        meter.fMeterAttackMs = 10.0f;
        meter.fMeterReleaseMs = 500.0f;
        meter.uMeterDetectMode = 2;
        add(17, kCtrlEnumerated, kDataUINT, 0.0f, 1.0f, "", "A,B").bVoltOctaveTaper = true;
        for (CUICtrl& c : m_Controls)
            m_UIControlList.append(c);
        createControlTables();
    }

    bool userInterfaceChange(int nControlID) override
    {
        interfaceChanges.push_back(nControlID);
        return true;
    }

    bool checkUpdateGUI(int nControlID, float fValue, CLinkedList<GUI_PARAMETER>& rows,
                        bool bFlag) override
    {
        requests.push_back({nControlID, fValue, bFlag});
        if (!answer)
            return false;
        answer(nControlID, fValue, bFlag, rows);
        return true;
    }

    void clearUpdateGUIParameters(CLinkedList<GUI_PARAMETER>& rows) override
    {
        ++clears;
        rows.deleteAll();
    }

    // A row asking for a control's value.
    static void ask(CLinkedList<GUI_PARAMETER>& rows, uint32_t uControlID, float fActualValue)
    {
        GUI_PARAMETER row{};
        row.uControlID = uControlID;
        row.fActualValue = fActualValue;
        rows.append(row);
    }

    float fValues[kTaperControlCount] = {};
    int32_t nValues[kTaperControlCount] = {};
    uint32_t uValues[kTaperControlCount] = {};
    float fMeter = 0.0f;
    std::vector<int> interfaceChanges;
    std::vector<UpdateRequest> requests;
    int clears = 0;
    std::function<void(int, float, bool, CLinkedList<GUI_PARAMETER>&)> answer;

private:
    CUICtrl& add(uint32_t uID, uint32_t uCtrlType, uint32_t uDataType, float lo, float hi,
                 const char* pUnits = "", const char* pEnumList = "")
    {
        const int i = static_cast<int>(m_Controls.size());
        m_Controls.emplace_back();
        CUICtrl& c = m_Controls.back();
        c.uControlID = uID;
        c.uCtrlType = uCtrlType;
        c.uDataType = uDataType;
        c.fDisplayMin = lo;
        c.fDisplayMax = hi;
        c.nListIndex = i;
        std::strncpy(c.cUnits, pUnits, sizeof c.cUnits - 1);
        std::strncpy(c.cEnumList, pEnumList, sizeof c.cEnumList - 1);
        switch (uDataType)
        {
        case kDataInt:
            c.pIntVariable = &nValues[i];
            break;
        case kDataFloat:
            c.pFloatVariable = &fValues[i];
            break;
        case kDataUINT:
            c.pUINTVariable = &uValues[i];
            break;
        default:
            c.pMeterVariable = &fMeter;
            break;
        }
        return c;
    }

    std::vector<CUICtrl> m_Controls;
};

// The control tags of a description for the taper plug-in: the bound ones in list order, one
// tag beyond the control map, then the reserved ones.
const std::string kTaperSections = R"(
<control-tags>
  <control-tag name="Lin" tag="0"/> <control-tag name="Log" tag="1"/>
  <control-tag name="Volt" tag="2"/> <control-tag name="Boost" tag="3"/>
  <control-tag name="Int" tag="4"/> <control-tag name="Three" tag="5"/>
  <control-tag name="Meter" tag="6"/> <control-tag name="VoEnum" tag="7"/>
  <control-tag name="Extra" tag="40"/>
  <control-tag name="Faster" tag="32768"/> <control-tag name="Slower" tag="32769"/>
  <control-tag name="Third" tag="32770"/>
  <control-tag name="Vector" tag="32775"/> <control-tag name="JOYSTICK" tag="32775"/>
  <control-tag name="Pair" tag="32776"/>
  <control-tag name="Tab" tag="65536"/>
</control-tags>
<custom><attributes KnobAction="2"/></custom>)";

// What a host listening to each parameter of the store hears, at once. Like a real host it
// registers every parameter by its own ID, so an event announced for all parameters together
// (kAUParameterListener_AnyParameter) reaches it once for each of them, each under its own ID.
struct HostEvent
{
    AudioUnitEventType type;
    AudioUnitParameterID parameter;
    float value;
};

class HostObserver
{
public:
    HostObserver(AudioUnit unit, int nParameters)
    {
        AUEventListenerCreate(&HostObserver::hear, this, CFRunLoopGetCurrent(),
                              kCFRunLoopDefaultMode, 0.0f, 0.0f, &m_Listener);
        for (AudioUnitEventType type : {0u, 1u, 2u})
        {
            for (int p = 0; p < nParameters; ++p)
            {
                AudioUnitEvent event{};
                event.mEventType = type;
                event.mArgument.mParameter = {unit, static_cast<AudioUnitParameterID>(p),
                                              kAudioUnitScope_Global, 0};
                AUEventListenerAddEventType(m_Listener, this, &event);
            }
        }
    }
    ~HostObserver() { AUListenerDispose(m_Listener); }
    HostObserver(const HostObserver&) = delete;
    HostObserver& operator=(const HostObserver&) = delete;

    int count(AudioUnitEventType type, AudioUnitParameterID parameter) const
    {
        int n = 0;
        for (const HostEvent& e : events)
            n += e.type == type && e.parameter == parameter ? 1 : 0;
        return n;
    }
    int values() const
    {
        int n = 0;
        for (const HostEvent& e : events)
            n += e.type == kAudioUnitEvent_ParameterValueChange ? 1 : 0;
        return n;
    }

    std::vector<HostEvent> events;

private:
    static void hear(void* self, void*, const AudioUnitEvent* event, UInt64, float value)
    {
        static_cast<HostObserver*>(self)->events.push_back(
            {event->mEventType, event->mArgument.mParameter.mParameterID, value});
    }
    AUEventListenerRef m_Listener = nullptr;
};

// The binding's control map: list indices of the controls of types 100, 102, 103, 104, 106.
inline std::vector<uint32_t> controlMapOf(CPlugIn& plugIn)
{
    std::vector<uint32_t> map;
    const int n = plugIn.getControlCount();
    for (int i = 0; i < n; ++i)
    {
        const uint32_t type = plugIn.getUICtrlByListIndex(static_cast<uint32_t>(i))->uCtrlType;
        if (type == 100 || type == 102 || type == 103 || type == 104 || type == 106)
            map.push_back(static_cast<uint32_t>(i));
    }
    return map;
}

// The binding's meter map: meter controls 50 to 59 in slots 0 to 9.
inline std::vector<int32_t> meterMapOf(CPlugIn& plugIn)
{
    std::vector<int32_t> map(kTvxMeterMapSize, -1);
    for (int i = 0; i < plugIn.getControlCount(); ++i)
    {
        const CUICtrl* c = plugIn.getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (c->uCtrlType == kCtrlMeter && c->uControlID >= 50 && c->uControlID <= 59)
            map[c->uControlID - 50] = i;
    }
    return map;
}

class ValuesFixture : public EditorFixture
{
protected:
    CPlugIn& plugIn() override { return taper; }

    void SetUp() override
    {
        EditorFixture::SetUp();
        host = std::make_unique<HostObserver>(store->unit(), plugIn().getControlCount() + 2);
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        host.reset();
    }

    // Opens the views on the taper tags and binds them as the Audio Unit binding does.
    bool openBound(const std::string& views, const std::string& templates = "")
    {
        if (!openViews(views, kTaperSections, templates))
            return false;
        bind();
        return true;
    }

    void bind()
    {
        std::vector<uint32_t> map = controlMapOf(plugIn());
        editor->initPluginCustomGUI();
        editor->copyControlMap(map.data(), static_cast<int>(map.size()));
        editor->initControls(true);
        int32_t meters[kTvxMeterMapSize];
        for (int32_t& m : meters)
            m = -1;
        meters[0] = kMeter;
        editor->copyMeterMap(meters);
    }

    // Mouse on the frame, in frame coordinates, with the left button.
    void press(double x, double y)
    {
        CPoint p(x, y);
        frame()->onMouseDown(p, CButtonState(kLButton));
    }
    void drag(double x, double y)
    {
        CPoint p(x, y);
        frame()->onMouseMoved(p, CButtonState(kLButton));
    }
    void release(double x, double y)
    {
        CPoint p(x, y);
        frame()->onMouseUp(p, CButtonState(kLButton));
    }

    // A host change announced to the listeners, then two listener windows of driven time.
    void hostSets(int parameter, float value)
    {
        store->setAnnounced(static_cast<AudioUnitParameterID>(parameter), value);
        tick(2);
    }

    template <class T>
    T* listed(CControl** ppList, int32 nCount, int32 nIndex = 0)
    {
        return nIndex < nCount ? dynamic_cast<T*>(ppList[nIndex]) : nullptr;
    }

    TaperPlugIn taper;
    std::unique_ptr<HostObserver> host;
};

// Orvanel's own window on its effect, bound as the Audio Unit binding binds it (custom views,
// control map, controls listening, meter map), on a store in place of the host; closed when it
// goes.
struct ShippedWindowOnStore
{
    ShippedWindowOnStore()
    {
        StandIn::setResourceDirectory(TVX_IMAGE_DIR);
        opened = nembril.initialize() &&
                 editor.open(view.nativeHandle(), &nembril, TVX_UIDESC_SOURCE, store.unit());
        if (!opened)
            return;
        std::vector<uint32_t> controls = controlMapOf(nembril);
        meterMap = meterMapOf(nembril);
        editor.initPluginCustomGUI();
        editor.copyControlMap(controls.data(), static_cast<int>(controls.size()));
        editor.initControls(true);
        editor.copyMeterMap(meterMap.data());
    }
    ~ShippedWindowOnStore()
    {
        if (editor.isOpen())
            editor.close();
        StandIn::setResourceDirectory("");
    }

    CNembril nembril;
    ParameterStore store{nembril.getControlCount() + 2};
    hostview::HostView view{960, 680};
    CTvxVSTEditor editor;
    std::vector<int32_t> meterMap;
    bool opened = false;
};

} // namespace editor_test
