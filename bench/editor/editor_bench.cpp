// Cost of the editor's two jobs on the host's main thread: opening its window from a GUI
// description of about 100 views (and, to show how the open grows, of thousands of labels), and
// one timer tick of the open window with the effect's swing view (50 ms of driven run-loop time
// and the host view's redraw). Goals: an open under 20 ms, a tick under 1 ms of its 50 ms period.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <vstgui/standin.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Nembril.h"
#include "TvxVSTEditor.h"
#include "parameter_store.h"
#include "temp_folder.h"

using namespace VSTGUI;

namespace
{

std::string at(int x, int y)
{
    return std::to_string(x) + ", " + std::to_string(y);
}

// The effect's window grown to about 100 views: a row of titles, the swing view in its container,
// twelve groups of a title, a value label, a text edit and a separator, a page switch with two
// pages of six labels and two rows of labels under it. Colours and fonts come from the sections,
// the background is the effect's image.
std::string hundredViewDescription()
{
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <bitmaps><bitmap name="background" path="background.png"/></bitmaps>
  <fonts>
    <font name="label" font-name="Helvetica" size="11" bold="true"/>
    <font name="value" font-name="Helvetica" size="11"/>
  </fonts>
  <colors>
    <color name="panel" rgba="#262A30FF"/>
    <color name="scope" rgba="#101214FF"/>
    <color name="text" rgba="#D9DDE2FF"/>
    <color name="value" rgba="#F2A33AFF"/>
  </colors>
  <control-tags>
    <control-tag name="Length" tag="0"/><control-tag name="Distance" tag="1"/>
    <control-tag name="Wet" tag="2"/><control-tag name="Dry" tag="3"/>
    <control-tag name="Page" tag="4"/>
  </control-tags>
  <template name="Editor" size="960, 680" background-color="panel" bitmap="background">
    <view class="CViewContainer" origin="20, 60" size="600, 600" background-color="scope">
      <view class="CView" custom-view-name="ZQWaveView" origin="0, 0" size="600, 600"/>
    </view>
)";
    for (int i = 0; i < 6; ++i)
        text += "    <view class=\"CTextLabel\" origin=\"" + at(20 + i * 100, 20) +
                "\" size=\"96, 24\" title=\"Swing " + std::to_string(i) +
                "\" font=\"label\" font-color=\"text\" transparent=\"true\"/>\n";
    const char* const tags[] = {"Length", "Distance", "Wet", "Dry"};
    for (int g = 0; g < 12; ++g)
    {
        const int x = 640 + (g % 3) * 104;
        const int y = 20 + (g / 3) * 110;
        const std::string tag = tags[g % 4];
        text += "    <view class=\"CViewContainer\" origin=\"" + at(x, y) +
                "\" size=\"100, 104\" background-color=\"panel\">\n"
                "      <view class=\"CTextLabel\" origin=\"4, 4\" size=\"92, 16\" title=\"" +
                tag +
                "\" font=\"label\" font-color=\"text\" text-alignment=\"center\""
                " transparent=\"true\" style-no-frame=\"true\"/>\n"
                "      <view class=\"CTextLabel\" origin=\"4, 24\" size=\"92, 18\" control-tag=\"" +
                tag +
                "\" font=\"value\" font-color=\"value\" text-alignment=\"center\""
                " transparent=\"true\" style-no-frame=\"true\"/>\n"
                "      <view class=\"CTextEdit\" origin=\"4, 48\" size=\"92, 18\" control-tag=\"" +
                tag +
                "\" title=\"0.5\" font=\"value\" font-color=\"text\" back-color=\"scope\""
                " min-value=\"0\" max-value=\"1\" default-value=\"0.5\"/>\n"
                "      <view class=\"CView\" origin=\"4, 96\" size=\"92, 2\""
                " background-color=\"text\"/>\n"
                "    </view>\n";
    }
    text += R"(    <view class="UIViewSwitchContainer" origin="640, 460" size="310, 120"
          template-names="PageOne,PageTwo" template-switch-control="Page" animation-time="120"/>
)";
    for (int i = 0; i < 16; ++i)
        text += "    <view class=\"CTextLabel\" origin=\"" +
                at(640 + (i % 8) * 39, 600 + (i / 8) * 20) + "\" size=\"36, 16\" title=\"L" +
                std::to_string(i) +
                "\" font=\"~ NormalFontSmall\" font-color=\"text\" transparent=\"true\"/>\n";
    text += "  </template>\n";
    for (const char* page : {"PageOne", "PageTwo"})
    {
        text += std::string("  <template name=\"") + page +
                "\" class=\"CViewContainer\" origin=\"0, 0\" size=\"310, 120\""
                " background-color=\"scope\">\n";
        for (int i = 0; i < 6; ++i)
            text += "    <view class=\"CTextLabel\" origin=\"" +
                    at(8 + (i % 3) * 100, 10 + (i / 3) * 50) + "\" size=\"90, 18\" title=\"" +
                    page +
                    "\" font=\"label\" font-color=\"text\""
                    " transparent=\"true\"/>\n";
        text += "  </template>\n";
    }
    text += "</vstgui-ui-description>\n";
    return text;
}

// A window of n text labels on a grid: half of them directly in the window, half in one
// container that takes them from a template; every tenth label shows a control's value.
std::string manyLabelDescription(int n)
{
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <fonts><font name="label" font-name="Helvetica" size="9"/></fonts>
  <colors><color name="text" rgba="#D9DDE2FF"/></colors>
  <control-tags>
    <control-tag name="Length" tag="0"/><control-tag name="Distance" tag="1"/>
    <control-tag name="Wet" tag="2"/><control-tag name="Dry" tag="3"/>
  </control-tags>
)";
    const char* const tags[] = {"Length", "Distance", "Wet", "Dry"};
    auto labels = [&](int first, int count)
    {
        std::string views;
        for (int i = first; i < first + count; ++i)
        {
            views += "    <view class=\"CTextLabel\" origin=\"" +
                     at((i % 200) * 40, (i / 200) * 14) + "\" size=\"38, 12\" title=\"L" +
                     std::to_string(i) +
                     "\" font=\"label\" font-color=\"text\" transparent=\"true\"";
            if (i % 10 == 0)
                views += std::string(" control-tag=\"") + tags[(i / 10) % 4] + "\"";
            views += "/>\n";
        }
        return views;
    };
    const int nDirect = n / 2;
    text += "  <template name=\"Editor\" size=\"8000, " +
            std::to_string(((n + 199) / 200) * 14 + 14) + "\">\n" + labels(0, nDirect) +
            "    <view class=\"CViewContainer\" origin=\"0, 0\" size=\"8000, " +
            std::to_string(((n + 199) / 200) * 14) + "\" template=\"Rows\"/>\n  </template>\n";
    text += "  <template name=\"Rows\">\n" + labels(nDirect, n - nDirect) + "  </template>\n";
    text += "</vstgui-ui-description>\n";
    return text;
}

const char* descriptionPath()
{
    static const TempFolder folder("editor-bench-");
    static const std::string path = folder.write("Tavrix.uidesc", hundredViewDescription());
    return path.c_str();
}

int countViews(const CView* pView)
{
    int n = 1;
    if (const auto* pContainer = dynamic_cast<const CViewContainer*>(pView))
        for (uint32_t i = 0; i < pContainer->getNbViews(); ++i)
            n += countViews(pContainer->getView(i));
    return n;
}

// The effect, a parameter store in place of the host's Audio Unit, the host's view and the
// editor, opened as the Audio Unit binding opens it.
struct Session
{
    Session()
    {
        StandIn::setResourceDirectory(TVX_IMAGE_DIR);
        effect.initialize();
        effect.prepareForPlay();
        store = std::make_unique<ParameterStore>(effect.getControlCount() + 2);
        for (int i = 0; i < effect.getControlCount(); ++i)
            controlMap.push_back(static_cast<uint32_t>(i));
        for (int32_t& slot : meterMap)
            slot = -1;
    }
    ~Session()
    {
        editor.close();
        StandIn::setResourceDirectory("");
    }

    bool open(const char* pPath = descriptionPath())
    {
        if (!editor.open(view.nativeHandle(), &effect, pPath, store->unit()))
            return false;
        float width = 0.0f;
        float height = 0.0f;
        editor.getSize(width, height);
        editor.initPluginCustomGUI();
        editor.copyControlMap(controlMap.data(), static_cast<int>(controlMap.size()));
        editor.initControls(true);
        editor.copyMeterMap(meterMap);
        return true;
    }

    void tick()
    {
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
        view.update();
    }

    CNembril effect;
    std::unique_ptr<ParameterStore> store;
    hostview::HostView view{960, 680};
    CTvxVSTEditor editor;
    std::vector<uint32_t> controlMap;
    int32_t meterMap[kTvxMeterMapSize];
};

// The binding's open of the description at pPath: the description read, the window built, the
// plug-in's views asked for and the maps handed over. Closing is not timed.
void timeOpens(benchmark::State& state, const char* pPath)
{
    Session session;
    for (auto _ : state)
    {
        if (!session.open(pPath))
        {
            state.SkipWithError("the editor did not open");
            break;
        }
        state.PauseTiming();
        state.counters["views"] = countViews(session.editor.getFrame());
        session.editor.close();
        state.ResumeTiming();
    }
}

void BM_OpenEditor(benchmark::State& state)
{
    timeOpens(state, descriptionPath());
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

// The same open on a description made for the benchmark's argument.
void timeOpensOfMade(benchmark::State& state, std::string (*make)(int))
{
    const TempFolder folder("editor-bench-");
    const std::string path = folder.write("Tavrix.uidesc", make(static_cast<int>(state.range(0))));
    timeOpens(state, path.c_str());
}

// A window of many text labels (the argument): its cost grows with the number of views, not
// with its square. Goal: 20,000 labels at most 5 times the cost of 5,000.
void BM_OpenManyLabels(benchmark::State& state)
{
    timeOpensOfMade(state, manyLabelDescription);
}
BENCHMARK(BM_OpenManyLabels)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same labels on the one page of a switch container: a page is built before it joins the
// window.
std::string manyLabelsOnAPageDescription(int n)
{
    std::string text = manyLabelDescription(n);
    const std::string window = "<template name=\"Editor\"";
    const std::string page = "<template name=\"Page\" class=\"CViewContainer\"";
    text.replace(text.find(window), window.size(), page);
    const std::string end = "</vstgui-ui-description>";
    text.insert(text.find(end),
                "  <template name=\"Editor\" size=\"8000, 4000\">\n"
                "    <view class=\"UIViewSwitchContainer\" origin=\"0, 0\" size=\"8000, 4000\""
                " template-names=\"Page\" animation-time=\"0\"/>\n  </template>\n");
    return text;
}

void BM_OpenManyLabelsOnAPage(benchmark::State& state)
{
    timeOpensOfMade(state, manyLabelsOnAPageDescription);
}
BENCHMARK(BM_OpenManyLabelsOnAPage)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

// A window whose item lists are long (the argument: items in each list): a segment button
// with that many segment names and a switch container naming that many pages, one page in three
// a template. Each list is read once from its start, so the cost grows with the items, not with
// their square.
std::string longItemListDescription(int n)
{
    std::string names;
    for (int i = 0; i < n; ++i)
        names += (i > 0 ? ",p" : "p") + std::to_string(i % 3);
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <template name="Editor" size="400, 300">
    <view class="CSegmentButton" origin="0, 0" size="400, 20" max-value="2147483647"
          segment-names=")" +
           names + R"("/>
    <view class="UIViewSwitchContainer" origin="0, 40" size="100, 100" animation-time="0"
          template-names=")" +
           names + R"("/>
  </template>
  <template name="p0" class="CViewContainer" size="10, 10"/>
</vstgui-ui-description>
)";
}

void BM_OpenLongItemLists(benchmark::State& state)
{
    timeOpensOfMade(state, longItemListDescription);
}
BENCHMARK(BM_OpenLongItemLists)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A window nested down to the deepest level built, whose deepest containers (the argument: how
// many) each name a template of 20,000 views that lie beyond that level: those are neither
// counted nor built, and cost nothing either.
std::string beyondTheNestingDescription(int n)
{
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <template name="Editor" size="100, 100">
)";
    const int nChain = kTvxMaxViewNesting - 1;
    for (int i = 0; i < nChain; ++i)
        text += R"(<view class="CViewContainer" origin="0, 0" size="100, 100">)";
    for (int i = 0; i < n; ++i)
        text += R"(<view class="CViewContainer" origin="0, 0" size="10, 10" template="Far"/>)";
    for (int i = 0; i < nChain; ++i)
        text += "</view>";
    text += "\n  </template>\n  <template name=\"Far\">\n";
    for (int i = 0; i < 20000; ++i)
        text += "<view/>";
    text += "\n  </template>\n</vstgui-ui-description>\n";
    return text;
}

void BM_OpenBeyondTheNesting(benchmark::State& state)
{
    timeOpensOfMade(state, beyondTheNestingDescription);
}
BENCHMARK(BM_OpenBeyondTheNesting)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The open as the user sees it: built and drawn once into the host's view.
void BM_OpenEditorAndDraw(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
    {
        if (!session.open())
        {
            state.SkipWithError("the editor did not open");
            break;
        }
        session.view.update();
        state.PauseTiming();
        session.editor.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditorAndDraw)->Unit(benchmark::kMillisecond);

// One tick of the open window: the timer's message moves the swing, the host redraws what
// changed.
void BM_EditorTick(benchmark::State& state)
{
    Session session;
    if (!session.open())
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    session.view.update();
    for (auto _ : state)
        session.tick();
}
BENCHMARK(BM_EditorTick)->Unit(benchmark::kMicrosecond);

} // namespace
