// Opening and closing Orvanel's editor as a host's view does, through the component's
// properties 64000 and 64001: one cycle loads the GUI description, builds the window and binds
// its controls, then tears it all down. Also the same cycle with the first draw of the window,
// which a host's view does right after opening.

#include <AudioToolbox/AudioToolbox.h>
#include <benchmark/benchmark.h>
#include <hostview/HostView.h>

#include <cstddef>

namespace
{

// The component's record of property 64000.
struct EditorRecord
{
    void* parentView;
    Float32 width;
    Float32 height;
    AudioUnit audioUnit;
};
static_assert(sizeof(EditorRecord) == 24, "the editor record is 24 bytes");

AudioComponent deliverable()
{
    static AudioComponent comp = []
    {
        CFBundleRef bundle = TvxCFBundleRegister(TVX_AU_BUNDLE, nullptr);
        if (!bundle || !CFBundleLoadExecutable(bundle))
            return AudioComponent(nullptr);
        const AudioComponentDescription desc = {kAudioUnitType_MusicEffect, 0x4F72766C, 0x54767855,
                                                0, 0};
        return TvxAudioComponentRegister(
            &desc, CFSTR("Orvanel"), 0x10000,
            reinterpret_cast<AudioComponentFactoryFunction>(
                CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterFactory"))),
            nullptr);
    }();
    return comp;
}

void openCloseCycles(benchmark::State& state, bool draw)
{
    AudioUnit unit = nullptr;
    if (!deliverable() || AudioComponentInstanceNew(deliverable(), &unit) != noErr)
    {
        state.SkipWithError("cannot open the Audio Unit deliverable");
        return;
    }
    hostview::HostView view(960, 680);
    const UInt32 unused = 0;
    for (auto _ : state)
    {
        EditorRecord record{view.nativeHandle(), 0, 0, unit};
        AudioUnitSetProperty(unit, 64000, kAudioUnitScope_Global, 0, &record, sizeof(record));
        if (record.width == 0)
        {
            state.SkipWithError("the editor did not open");
            break;
        }
        if (draw)
            view.update();
        AudioUnitSetProperty(unit, 64001, kAudioUnitScope_Global, 0, &unused, sizeof(unused));
    }
    AudioComponentInstanceDispose(unit);
}

void BM_EditorOpenClose(benchmark::State& state)
{
    openCloseCycles(state, false);
}
BENCHMARK(BM_EditorOpenClose)->Unit(benchmark::kMillisecond);

void BM_EditorOpenDrawClose(benchmark::State& state)
{
    openCloseCycles(state, true);
}
BENCHMARK(BM_EditorOpenDrawClose)->Unit(benchmark::kMillisecond);

} // namespace
