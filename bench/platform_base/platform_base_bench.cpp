// Costs of the platform base the editor pays per tick: driven run-loop steps with a few
// timers, constant-string look-ups, string churn, and host-view redraws.
#include <CoreFoundation/CoreFoundation.h>
#include <benchmark/benchmark.h>
#include <hostview/HostView.h>

#include <vector>

namespace
{

void noop(CFRunLoopTimerRef, void*) {}

// One 50 ms step of a loop holding `timers` repeating timers (editor tick, animations, listeners).
void BM_RunLoopAdvance50ms(benchmark::State& state)
{
    CFRunLoopRef rl = CFRunLoopGetCurrent();
    std::vector<CFRunLoopTimerRef> timers;
    for (int i = 0; i < state.range(0); ++i)
    {
        CFRunLoopTimerRef t = CFRunLoopTimerCreate(nullptr, TvxCFRunLoopGetTime(rl) + 0.016,
                                                   0.016 + 0.001 * i, 0, 0, noop, nullptr);
        CFRunLoopAddTimer(rl, t, kCFRunLoopDefaultMode);
        timers.push_back(t);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TvxCFRunLoopAdvance(rl, 50));
    for (CFRunLoopTimerRef t : timers)
    {
        CFRunLoopTimerInvalidate(t);
        CFRelease(t);
    }
}
BENCHMARK(BM_RunLoopAdvance50ms)->Arg(1)->Arg(4)->Arg(16);

void BM_ConstantString(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CFSTR("developer.audiounit.orvanel"));
}
BENCHMARK(BM_ConstantString);

void BM_StringCreateRelease(benchmark::State& state)
{
    for (auto _ : state)
    {
        CFStringRef s =
            CFStringCreateWithCString(nullptr, "Distortion Drive", kCFStringEncodingUTF8);
        benchmark::DoNotOptimize(s);
        CFRelease(s);
    }
}
BENCHMARK(BM_StringCreateRelease);

struct Fill : hostview::HostViewClient
{
    void hostViewDraw(cairo_t* cr, double, double, double, double) override
    {
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
        cairo_paint(cr);
    }
    bool hostViewMouse(const hostview::MouseEvent&) override { return true; }
    bool hostViewKey(const hostview::KeyEvent&) override { return true; }
};

// A redraw of a square area of the given side in an editor-sized view.
void BM_HostViewUpdate(benchmark::State& state)
{
    Fill fill;
    hostview::HostView view(800, 600);
    view.attach(&fill);
    const double side = static_cast<double>(state.range(0));
    for (auto _ : state)
    {
        view.requestRedraw(10, 10, side, side);
        view.update();
    }
    view.detach(&fill);
}
BENCHMARK(BM_HostViewUpdate)->Arg(40)->Arg(600);

} // namespace
