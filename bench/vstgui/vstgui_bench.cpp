// Cost of the editor-sized jobs of the toolkit: redrawing a whole window, redrawing one control
// as the 50 ms editor tick does, and a mouse drag through the view tree.

#include <vstgui/vstgui.h>

#include <hostview/HostView.h>

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
