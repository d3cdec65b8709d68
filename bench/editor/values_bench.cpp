// Cost of a host parameter change reaching the editor's controls on the host's main thread, on
// Orvanel's own window: the listener's callback moving the bound knob and its value label, the
// same for the last control (which also asks the plug-in for its display changes of every
// control), and the whole delivery of an announced change by the run loop. Goal: a change well
// under 1 ms, so that 50 ms windows full of automation leave the main thread free.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <vstgui/standin.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Nembril.h"
#include "TvxVSTEditor.h"
#include "parameter_store.h"

using namespace VSTGUI;

namespace
{

// List indices of Orvanel's controls.
constexpr AudioUnitParameterID kWet = 2;
constexpr AudioUnitParameterID kLastControl = 6;
constexpr int32_t kMeterL = 5;
constexpr int32_t kMeterR = 6;

// The effect, counting the display requests it is asked for.
class CountingNembril : public CNembril
{
public:
    bool checkUpdateGUI(int nControlID, float fValue, CLinkedList<GUI_PARAMETER>& rows,
                        bool bFlag) override
    {
        ++requests;
        return CNembril::checkUpdateGUI(nControlID, fValue, rows, bFlag);
    }
    int64_t requests = 0;
};

// The effect, a parameter store in place of the host, and the editor on Orvanel's window, bound
// as the Audio Unit binding binds it.
struct BoundWindow
{
    // With meters, the two meters are fed from their host parameters (list indices 5 and 6,
    // meter-map slots 0 and 1) as the Audio Unit binding maps them.
    explicit BoundWindow(bool bWithMeters = false)
    {
        StandIn::setResourceDirectory(TVX_IMAGE_DIR);
        effect.initialize();
        effect.prepareForPlay();
        store = std::make_unique<ParameterStore>(effect.getControlCount() + 2);
        std::vector<uint32_t> controlMap;
        for (int i = 0; i < effect.getControlCount(); ++i)
            controlMap.push_back(static_cast<uint32_t>(i));
        int32_t meterMap[kTvxMeterMapSize];
        for (int32_t& slot : meterMap)
            slot = -1;
        if (bWithMeters)
        {
            meterMap[0] = kMeterL;
            meterMap[1] = kMeterR;
        }
        opened = editor.open(view.nativeHandle(), &effect, TVX_UIDESC_SOURCE, store->unit());
        if (!opened)
            return;
        editor.initPluginCustomGUI();
        editor.copyControlMap(controlMap.data(), static_cast<int>(controlMap.size()));
        editor.initControls(true);
        editor.copyMeterMap(meterMap);
    }
    ~BoundWindow()
    {
        editor.close();
        StandIn::setResourceDirectory("");
    }

    // A value-change event of the parameter, as the listener delivers it.
    void deliver(AudioUnitParameterID parameter, float value)
    {
        AudioUnitEvent event{};
        event.mEventType = kAudioUnitEvent_ParameterValueChange;
        event.mArgument.mParameter = {store->unit(), parameter, kAudioUnitScope_Global, 0};
        EventListenerDispatcher(&editor, nullptr, &event, 0, value);
    }

    CountingNembril effect;
    std::unique_ptr<ParameterStore> store;
    hostview::HostView view{960, 680};
    CTvxVSTEditor editor;
    bool opened = false;
};

// The Wet knob and its label follow a new value.
void BM_HostChangeMovesItsControls(benchmark::State& state)
{
    BoundWindow window;
    if (!window.opened)
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    float value = 0.0f;
    for (auto _ : state)
    {
        window.deliver(kWet, value);
        value = value < 2.0f ? value + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_HostChangeMovesItsControls)->Unit(benchmark::kMicrosecond);

// The last control's change: its controls, then the plug-in asked once per control, each
// parameter read back from the host.
void BM_LastControlChangeReRunsDisplayRequests(benchmark::State& state)
{
    BoundWindow window;
    if (!window.opened)
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state)
        window.deliver(kLastControl, 0.0f);
    state.counters["requests"] = benchmark::Counter(static_cast<double>(window.effect.requests),
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LastControlChangeReRunsDisplayRequests)->Unit(benchmark::kMicrosecond);

// An announced host change delivered by the run loop in its next 50 ms window; the window's
// editor tick (swing step and meters) is part of the time, the host view's redraw is not.
void BM_AnnouncedChangeThroughTheRunLoop(benchmark::State& state)
{
    BoundWindow window;
    if (!window.opened)
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    float value = 0.0f;
    for (auto _ : state)
    {
        window.store->setAnnounced(kWet, value);
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
        value = value < 2.0f ? value + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_AnnouncedChangeThroughTheRunLoop)->Unit(benchmark::kMicrosecond);

// One tick of Orvanel's open window as the host sees it: the meters read their moving host
// levels and redraw, the swing steps and redraws, and the host view updates what changed.
void BM_OrvanelWindowTick(benchmark::State& state)
{
    BoundWindow window(true);
    if (!window.opened)
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    window.view.update();
    float level = 0.0f;
    for (auto _ : state)
    {
        window.store->set(kMeterL, level);
        window.store->set(kMeterR, 1.0f - level);
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
        window.view.update();
        level = level < 1.0f ? level + 0.07f : 0.0f;
    }
}
BENCHMARK(BM_OrvanelWindowTick)->Unit(benchmark::kMicrosecond);

} // namespace
