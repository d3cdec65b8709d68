// Cost of the editor-sized jobs of the toolkit: redrawing a whole window (and one of thousands
// of views), redrawing one control as the 50 ms editor tick does, a mouse drag through the view tree, and the time and memory of a
// window of 2,000 knobs on the editor's filmstrip.

#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <hostview/HostView.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

using namespace VSTGUI;

namespace
{

// A 400 x 300 window: a panel of 24 knobs with labels, 4 sliders and a meter-like bar.
struct Window
{
    Window()
        : view(400, 300)
    {
        frame = new CFrame(CRect(0, 0, 400, 300), nullptr);
        frame->open(view.nativeHandle(), kNSView);
        auto* panel = new CViewContainer(CRect(10, 10, 390, 290));
        panel->setBackgroundColor(CColor(50, 54, 64));
        frame->addView(panel);
        for (int i = 0; i < 24; ++i)
        {
            CCoord x = 10 + (i % 8) * 45, y = 10 + (i / 8) * 60;
            auto* k = new CKnob(CRect(x, y, x + 36, y + 36), nullptr, i, nullptr, nullptr);
            k->setDrawStyle(CKnob::kCoronaDrawing);
            k->setValue(i / 23.f);
            panel->addView(k);
            auto* label = new CTextLabel(CRect(x - 4, y + 38, x + 40, y + 52), "Gain");
            label->setTransparency(true);
            label->setFont(kNormalFontSmall);
            panel->addView(label);
            if (i == 0)
                knob = k;
        }
        for (int i = 0; i < 4; ++i)
        {
            CCoord x = 20 + i * 40;
            auto* s = new CVerticalSlider(CRect(x, 190, x + 16, 270), nullptr, 100 + i, 190, 270,
                                          nullptr, nullptr);
            s->setViewSize(CRect(x, 190, x + 16, 270));
            s->setDrawStyle(CSlider::kDrawBack | CSlider::kDrawValue | CSlider::kDrawFrame);
            s->setValue(0.25f * i);
            panel->addView(s);
            if (i == 0)
                slider = s;
        }
        view.update();
    }
    ~Window() { frame->forget(); }

    hostview::HostView view;
    CFrame* frame = nullptr;
    CKnob* knob = nullptr;
    CSlider* slider = nullptr;
};

void BM_RedrawWholeWindow(benchmark::State& state)
{
    Window w;
    for (auto _ : state)
    {
        w.frame->invalid();
        w.view.update();
    }
}
BENCHMARK(BM_RedrawWholeWindow)->Unit(benchmark::kMicrosecond);

// A window of many small views (the argument) in one container, redrawn whole: the cost grows
// with the views, not with their square.
void BM_RedrawManyViews(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    hostview::HostView view(1000, 800);
    auto* frame = new CFrame(CRect(0, 0, 1000, 800), nullptr);
    frame->open(view.nativeHandle(), kNSView);
    for (int i = 0; i < n; ++i)
    {
        const CCoord x = (i % 200) * 5, y = (i / 200) % 160 * 5;
        auto* box = new CViewContainer(CRect(x, y, x + 4, y + 4));
        box->setBackgroundColor(CColor(50, 54, 64));
        frame->addView(box);
    }
    for (auto _ : state)
    {
        frame->invalid();
        view.update();
    }
    frame->forget();
}
BENCHMARK(BM_RedrawManyViews)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_RedrawOneKnob(benchmark::State& state)
{
    Window w;
    float v = 0.f;
    for (auto _ : state)
    {
        v = v >= 1.f ? 0.f : v + 0.01f;
        w.knob->setValue(v);
        w.frame->idle();
        w.view.update();
    }
}
BENCHMARK(BM_RedrawOneKnob)->Unit(benchmark::kMicrosecond);

void BM_SliderDrag(benchmark::State& state)
{
    Window w;
    const CCoord x = 10 + 20 + 8;
    for (auto _ : state)
    {
        CPoint p(x, 10 + 200);
        w.frame->onMouseDown(p, CButtonState(kLButton));
        for (int y = 200; y < 260; y += 2)
        {
            CPoint m(x, 10 + y);
            w.frame->onMouseMoved(m, CButtonState(kLButton));
        }
        CPoint u(x, 10 + 260);
        w.frame->onMouseUp(u, CButtonState(kLButton));
    }
    benchmark::DoNotOptimize(w.slider->getValue());
}
BENCHMARK(BM_SliderDrag)->Unit(benchmark::kMicrosecond);

// A line "Name:   N kB" of /proc/self/status, in MB; 0 when absent.
double statusMegabytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.;
    return 0.;
}

// 2,000 small knobs on the shipped 72 x 4392 filmstrip, each with a bitmap of its own as the
// editor makes them from a description, built and drawn once into a 1000 x 800 window. Counters:
// the process's resident memory with the window drawn and its peak while building and drawing.
void BM_TwoThousandKnobWindow(benchmark::State& state)
{
    StandIn::setResourceDirectory(TVX_IMAGE_DIR);
    constexpr int kKnobs = 2000;
    constexpr int kColumns = 50;
    double resident = 0.;
    double peak = 0.;
    for (auto _ : state)
    {
        std::ofstream("/proc/self/clear_refs") << "5"; // restart the peak from here
        hostview::HostView view(1000, 800);
        auto* frame = new CFrame(CRect(0, 0, 1000, 800), nullptr);
        frame->open(view.nativeHandle(), kNSView);
        for (int i = 0; i < kKnobs; ++i)
        {
            const CCoord x = (i % kColumns) * 20, y = (i / kColumns) * 20;
            auto* bitmap = new CBitmap(CResourceDescription("knob.png"));
            auto* knob = new CAnimKnob(CRect(x, y, x + 20, y + 20), nullptr, i, 0, 72, bitmap);
            bitmap->forget();
            knob->setValue(static_cast<float>(i % 61) / 60.f);
            frame->addView(knob);
        }
        view.update();
        state.PauseTiming();
        resident = statusMegabytes("VmRSS");
        peak = statusMegabytes("VmHWM");
        state.ResumeTiming();
        frame->forget();
    }
    state.counters["resident_MB"] = resident;
    state.counters["peak_MB"] = peak;
    StandIn::setResourceDirectory("");
}
BENCHMARK(BM_TwoThousandKnobWindow)->Unit(benchmark::kMillisecond);

} // namespace
