// The AAX GUI object and the editor's AAX side, driven through the stand-in host: the view
// container, the parameter reports that move the bound views, the values, touches and releases
// the editor sends, the clicks and drags it offers the host first, the plug-in's own GUI, the
// control map, and the plug-in's meter levels on the LEDs.
#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <vstgui/standin.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AAXtoVSTGUIButtonState.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_IParameter.h"
#include "aax_test_host.h"
#include "TVXSwitchView.h"
#include "Tavrix_GUI.h"
#include "XYPadZQ.h"
#include "editor_bundle.h"
#include "binding_cases.h"
#include "raw_switch.h"

using namespace VSTGUI;

namespace
{

// Sections shared by the test windows: the probe's controls by list index, then the reserved
// tags.
const char* const kControlTags = R"(
  <control-tags>
    <control-tag name="Gain" tag="0"/> <control-tag name="Distance" tag="1"/>
    <control-tag name="Wet" tag="2"/> <control-tag name="Dry" tag="3"/>
    <control-tag name="Boost" tag="4"/> <control-tag name="L" tag="5"/>
    <control-tag name="R" tag="6"/> <control-tag name="Mode" tag="7"/>
    <control-tag name="Count" tag="8"/>
    <control-tag name="Stick" tag="32775"/> <control-tag name="Faster" tag="32768"/>
    <control-tag name="Pair" tag="32776"/> <control-tag name="Tab" tag="65536"/>
  </control-tags>)";

// Wet: knob, label and text field; Boost: button and label; a pad on the joystick's axes (the
// whole square, not the joystick's diamond); a knob bound to nothing (tag -1); a knob of Gain,
// the control tagged 0.
const char* const kWindowViews = R"(
  <template name="Editor" size="400, 300">
    <view class="CAnimKnob" origin="10, 10" size="40, 40" control-tag="Wet"/>
    <view class="CTextLabel" origin="60, 10" size="80, 20" control-tag="Wet"/>
    <view class="CTextEdit" origin="60, 70" size="80, 20" control-tag="Wet"/>
    <view class="COnOffButton" origin="10, 60" size="40, 20" control-tag="Boost"/>
    <view class="CTextLabel" origin="60, 40" size="80, 20" control-tag="Boost"/>
    <view class="CXYPad" origin="200, 10" size="100, 100" control-tag="Stick"/>
    <view class="CAnimKnob" origin="10, 120" size="40, 40"/>
    <view class="CAnimKnob" origin="150, 120" size="40, 40" control-tag="Gain"/>
  </template>)";

// A window with the given views and a switch view with a page per item of Mode.
std::string modeWindow(const std::string& views)
{
    return R"(
  <template name="Editor" size="400, 300">)" +
           views + R"(
    <view class="UIViewSwitchContainer" origin="10, 80" size="100, 100"
          template-names="A,B,C" template-switch-control="Mode" animation-time="0"/>
  </template>
  <template name="A" class="CViewContainer" size="100, 100"/>
  <template name="B" class="CViewContainer" size="100, 100"/>
  <template name="C" class="CViewContainer" size="100, 100"/>)";
}

// Mode: a menu of three entries and a switch view with a page per entry.
const std::string kMenuViews =
    modeWindow(R"(<view class="COptionMenu" origin="10, 10" size="80, 20" control-tag="Mode"/>)");

std::string description(const std::string& views)
{
    return std::string("<vstgui-ui-description version=\"1\">") + kControlTags + views +
           "</vstgui-ui-description>\n";
}

// Orvanel's shape with an enumerated control of three items (7) and an int control 0..10 (8).
ProbeSetup menuShape()
{
    ProbeSetup config = aaxprobe::orvanelShape();
    ProbeControl mode;
    mode.name = "Mode";
    mode.ctrlType = kCtrlEnumerated;
    mode.dataType = kDataUINT;
    mode.max = 2.0f;
    mode.enumList = "A,B,C";
    config.controls.push_back(mode);
    ProbeControl count;
    count.name = "Count";
    count.dataType = kDataInt;
    count.max = 10.0f;
    config.controls.push_back(count);
    return config;
}

class AaxEditorTest : public AaxHostTest
{
protected:
    static void SetUpTestSuite()
    {
        // An install folder with non-ASCII names: its path takes more bytes than characters.
        sBundle = new DescriptionBundle("developer.aax.orvanel",
                                        "Plug-Ins \xC3\x9C"
                                        "ber \xE9\x9F\xB3",
                                        "Orvanel.aaxplugin", "Orvanel");
    }
    static void TearDownTestSuite()
    {
        delete sBundle;
        sBundle = nullptr;
    }
    // A test that drew the bundle's images leaves no resource folder to the next.
    void TearDown() override
    {
        StandIn::setResourceDirectory("");
        AaxHostTest::TearDown();
    }

    // An instance of the given shape with its GUI object on a container of that type.
    void openWindow(const std::string& views, const ProbeSetup& config = aaxprobe::orvanelShape(),
                    int32_t containerType = AAX_eViewContainer_Type_NSView)
    {
        openDescription(description(views), config, containerType);
    }

    // The same with a whole description of the test's own.
    void openDescription(const std::string& text,
                         const ProbeSetup& config = aaxprobe::orvanelShape(),
                         int32_t containerType = AAX_eViewContainer_Type_NSView)
    {
        ASSERT_NE(nullptr, sBundle->bundle) << "the description bundle could not be registered";
        sBundle->write(text);
        aaxhost::Instance& instance = make(kStereo, config);
        host = &instance;
        gui = dynamic_cast<Tavrix_GUI*>(instance.gui());
        ASSERT_NE(nullptr, gui);
        container.type = containerType;
        container.view = view.nativeHandle();
        gui->SetViewContainer(&container);
    }

    CTvxVSTEditor& editor() { return gui->m_Editor; }

    // A GUI object of the package's own over a data model of the test's, on the container.
    std::unique_ptr<AAX_IEffectGUI> openOn(AAX_IEffectParameters& model)
    {
        auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
            effect->procPtrs.at(kAAX_ProcPtrID_Create_EffectGUI));
        std::unique_ptr<AAX_IEffectGUI> made(create());
        made->Initialize(nullptr, &model);
        container.view = view.nativeHandle();
        made->SetViewContainer(&container);
        return made;
    }

    // The plain value of the latest set request for a parameter (and whether there was one).
    bool takeRequest(const std::string& id, double& plain)
    {
        bool found = false;
        for (const auto& request : host->automation().takePending())
        {
            if (request.first != id)
                continue;
            AAX_IParameter* parameter = nullptr;
            host->dataModel()->GetParameter(id.c_str(), &parameter);
            plain = parameter->GetRealValueFromNormalized(request.second);
            found = true;
        }
        return found;
    }

    // The normalized values of the latest set requests for the x and y parameters among the
    // pending ones, which are all taken; their count is returned.
    size_t takeAxes(const std::string& xId, const std::string& yId, double& x, double& y)
    {
        const auto pending = host->automation().takePending();
        for (const auto& request : pending)
        {
            if (request.first == xId)
                x = request.second;
            if (request.first == yId)
                y = request.second;
        }
        return pending.size();
    }

    void mouse(hostview::MouseEvent::Type type, double x, double y, int modifiers = 0,
               int buttons = hostview::kButtonLeft)
    {
        view.injectMouse({type, x, y, buttons, modifiers});
    }

    static inline DescriptionBundle* sBundle = nullptr;
    hostview::HostView view{1, 1};
    aaxhost::ViewContainer container;
    aaxhost::Instance* host = nullptr;
    Tavrix_GUI* gui = nullptr;
};

std::string textOf(CTextLabel* label)
{
    return label->getText().getString();
}

// The switch view among the editor's containers that the tag controls.
CTVXSwitchView* pagesOf(CTvxVSTEditor& editor, int32_t tag)
{
    for (int32 i = 0; i < editor.m_nViewContainerCount; ++i)
        if (auto* pages = dynamic_cast<CTVXSwitchView*>(editor.m_ppViewContainers[i]))
            if (pages->getControllerTag() == tag)
                return pages;
    return nullptr;
}

TEST_F(AaxEditorTest, OnlyACocoaViewContainerOpensTheEditor)
{
    for (int32_t type : {AAX_eViewContainer_Type_NULL, AAX_eViewContainer_Type_UIView,
                         AAX_eViewContainer_Type_HWND, AAX_eViewContainer_Type_NSView})
    {
        SCOPED_TRACE(type);
        openWindow(kWindowViews, aaxprobe::orvanelShape(), type);
        AAX_Point size{-1.0f, -1.0f};
        EXPECT_EQ(AAX_SUCCESS, gui->GetViewSize(&size));
        const bool served = type == AAX_eViewContainer_Type_NSView;
        EXPECT_EQ(served, editor().isOpen());
        EXPECT_EQ(served ? 400.0f : 0.0f, size.horz);
        EXPECT_EQ(served ? 300.0f : 0.0f, size.vert);
        gui->SetViewContainer(nullptr);
        EXPECT_FALSE(editor().isOpen());
    }
}

TEST_F(AaxEditorTest, NullPointAndMissingInterfaceAreRefused)
{
    sBundle->write(description(kWindowViews));
    auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
        effect->procPtrs.at(kAAX_ProcPtrID_Create_EffectGUI));
    std::unique_ptr<AAX_IEffectGUI> lone(create());
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, lone->GetViewSize(nullptr));
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, lone->ParameterUpdated("1"));
    // Without a data model a container opens nothing.
    container.view = view.nativeHandle();
    lone->SetViewContainer(&container);
    AAX_Point size{-1.0f, -1.0f};
    EXPECT_EQ(AAX_SUCCESS, lone->GetViewSize(&size));
    EXPECT_EQ(0.0f, size.horz);
    lone->SetViewContainer(nullptr);
}

TEST_F(AaxEditorTest, HostReportsMoveTheBoundViews)
{
    sBundle->write(description(kWindowViews));
    // A value set before the window opens is shown by the sweep that follows the container.
    aaxhost::Instance& instance = make(kStereo);
    ASSERT_EQ(AAX_SUCCESS, instance.setNormalized("3", 0.75)); // Wet 1.5
    host = &instance;
    gui = dynamic_cast<Tavrix_GUI*>(instance.gui());
    ASSERT_NE(nullptr, gui);
    container.view = view.nativeHandle();
    gui->SetViewContainer(&container);
    ASSERT_TRUE(editor().isOpen());
    CControl* knob = editor().m_ppKnobs[0];
    CTextLabel* wetLabel = editor().m_ppTaggedTextLabels[0];
    CTextLabel* boostLabel = editor().m_ppTaggedTextLabels[1];
    EXPECT_FLOAT_EQ(0.75f, knob->getValue());
    EXPECT_EQ("1.50 ", textOf(wetLabel)); // the units text is empty
    EXPECT_EQ("OFF ", textOf(boostLabel));

    EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, gui->ParameterUpdated("99"));

    // The bypass reaches the editor as list index -1 and moves nothing.
    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("MasterBypassID", 1.0));
    EXPECT_EQ(AAX_SUCCESS, gui->ParameterUpdated("MasterBypassID"));
    EXPECT_FLOAT_EQ(0.75f, knob->getValue());
    EXPECT_EQ("1.50 ", textOf(wetLabel));
    EXPECT_EQ("OFF ", textOf(boostLabel));

    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("5", 1.0));
    EXPECT_EQ(AAX_SUCCESS, gui->ParameterUpdated("5"));
    EXPECT_EQ("ON ", textOf(boostLabel));
    EXPECT_EQ(1.0f, editor().m_ppOnOffButtons[0]->getValue());
}

TEST_F(AaxEditorTest, DraggedKnobKeepsItsPlaceWhileTheHostReportsItsParameter)
{
    openWindow(kWindowViews);
    container.mouseAnswer = AAX_ERROR_UNIMPLEMENTED;
    CControl* knob = editor().m_ppKnobs[0];
    mouse(hostview::MouseEvent::Type::Down, 30, 30);
    ASSERT_TRUE(knob->isEditing());
    EXPECT_EQ(std::vector<std::string>{"3"}, host->automation().touches);
    const float held = knob->getValue();

    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("3", 0.1));
    gui->ParameterUpdated("3");
    EXPECT_EQ(held, knob->getValue());
    // The text field bound to the same parameter shows the host's value.
    EXPECT_EQ("0.20 ", std::string(editor().m_ppTextEdits[0]->getText().getString()));

    mouse(hostview::MouseEvent::Type::Moved, 30, 10);
    mouse(hostview::MouseEvent::Type::Up, 30, 10);
    EXPECT_EQ(std::vector<std::string>{"3"}, host->automation().releases);
    double plain = 0.0;
    ASSERT_TRUE(takeRequest("3", plain));
    EXPECT_NEAR(2.0 * knob->getValue(), plain, 1e-6);
}

TEST_F(AaxEditorTest, JoystickCornerSetsBothAxes)
{
    openWindow(kWindowViews);
    auto* pad = dynamic_cast<CXYPadZQ*>(editor().m_ppXYPads[0]);
    ASSERT_NE(nullptr, pad);
    // The top-left corner, as the pad reports it during a drag (screen orientation).
    pad->m_bMouseDown = true;
    pad->setValue(CXYPad::calculateValue(0.0f, 0.0f));
    pad->m_bMouseDown = false;
    editor().valueChanged(pad);
    double x = 0.0, y = 0.0;
    ASSERT_EQ(2u, takeAxes("8", "9", x, y));
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(1.0, y);
    EXPECT_EQ(-1.0f, editor().m_fJoystickX);
    EXPECT_EQ(1.0f, editor().m_fJoystickY);

    // The host's joystick X at 0.25 moves the pad's x; its y is kept.
    pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("8", 0.25));
    gui->ParameterUpdated("8");
    float px = 0.0f, py = 0.0f;
    CXYPad::calculateXY(pad->getValue(), px, py);
    EXPECT_FLOAT_EQ(0.25f, px);
    EXPECT_FLOAT_EQ(0.5f, py);
}

TEST_F(AaxEditorTest, MenuEntryIsSetAsNormalizedValueAndSwitchViewsFollow)
{
    openWindow(kMenuViews, menuShape());
    auto* menu = dynamic_cast<COptionMenu*>(editor().m_ppOptionMenus[0]);
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(3, menu->getNbEntries());
    CTVXSwitchView* pages = pagesOf(editor(), 7); // Mode
    ASSERT_NE(nullptr, pages);

    for (int entry : {2, 1, 0})
    {
        SCOPED_TRACE(entry);
        menu->setValue(static_cast<float>(entry));
        editor().valueChanged(menu);
        const auto pending = host->automation().takePending();
        ASSERT_EQ(1u, pending.size());
        EXPECT_EQ("8", pending[0].first);
        EXPECT_DOUBLE_EQ(entry / 2.0, pending[0].second);
        EXPECT_EQ(entry, pages->getCurrentViewIndex());
    }

    // The host's value moves the menu and the pages the same way.
    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("8", 0.5));
    gui->ParameterUpdated("8");
    EXPECT_EQ(1, menu->getCurrentIndex(false));
    EXPECT_EQ(1, pages->getCurrentViewIndex());
}

// Gain: a label and the pad's y; Distance: a switch and its pages; Wet: a segment button and its
// pages; Dry: the pad's x; two tab switches and their pages.
const char* const kPageViews = R"(
  <template name="Editor" size="400, 300">
    <view class="CTextLabel" origin="10, 10" size="80, 20" control-tag="Gain"/>
    <view class="CHorizontalSwitch" origin="10, 40" size="60, 20" control-tag="Distance"
          sub-pixmaps="3" min-value="0" max-value="2"/>
    <view class="UIViewSwitchContainer" origin="80, 40" size="20, 20" animation-time="0"
          template-names="A,B,C" template-switch-control="Distance"/>
    <view class="CSegmentButton" origin="10, 70" size="90, 20" control-tag="Wet"
          segment-names="A,B,C" min-value="0" max-value="2"/>
    <view class="UIViewSwitchContainer" origin="110, 70" size="20, 20" animation-time="0"
          template-names="A,B,C" template-switch-control="Wet"/>
    <view class="CXYPad" origin="200, 10" size="100, 100" control-tag="Pair"
          control-tagX="Dry" control-tagY="Gain"/>
    <view class="CHorizontalSwitch" origin="10, 100" size="60, 20" control-tag="Tab"
          sub-pixmaps="3" min-value="0" max-value="2"/>
    <view class="CHorizontalSwitch" origin="10, 130" size="60, 20" control-tag="Tab"
          sub-pixmaps="3" min-value="0" max-value="2"/>
    <view class="UIViewSwitchContainer" origin="80, 100" size="20, 20" animation-time="0"
          template-names="A,B,C" template-switch-control="Tab"/>
  </template>
  <template name="A" class="CViewContainer" size="20, 20"/>
  <template name="B" class="CViewContainer" size="20, 20"/>
  <template name="C" class="CViewContainer" size="20, 20"/>)";

// Orvanel's shape with units around spaces on Gain.
ProbeSetup pageShape()
{
    ProbeSetup config = aaxprobe::orvanelShape();
    config.controls[0].units = " dB ";
    return config;
}

// Where a pad shows its puck: x, and y from the top.
struct Puck
{
    explicit Puck(CControl* pad) { CXYPad::calculateXY(pad->getValue(), x, y); }
    float x = 0.0f, y = 0.0f;
};

// Host reports, one after the other: each row gives the state of every view afterwards. Switch
// positions round to the nearest item, the pages follow, the pad moves the axis of the report
// with y pointing up, and the units are trimmed.
TEST_F(AaxEditorTest, HostReportsMoveSwitchesSegmentsPadsAndTheirPages)
{
    openWindow(kPageViews, pageShape());
    ASSERT_TRUE(editor().isOpen());
    CTextLabel* label = editor().m_ppTaggedTextLabels[0];
    CControl* sw = editor().m_ppHorizSwitches[0];
    auto* segments = dynamic_cast<CSegmentButton*>(editor().m_ppSegmentButtons[0]);
    CControl* pad = editor().m_ppXYPads[0];
    CTVXSwitchView* swPages = pagesOf(editor(), 1);
    CTVXSwitchView* segmentPages = pagesOf(editor(), 2);
    ASSERT_TRUE(segments && swPages && segmentPages);

    struct Row
    {
        const char* name;
        const char* id;
        double value;
        const char* label;
        float padX, padScreenY;
        float sw;
        int swPage;
        uint32_t segment;
        int segmentPage;
    };
    const Row rows[] = {
        {"Gain: trimmed units, the pad's y up", "1", 0.25, "37.50 dB", 0.0f, 0.75f, 1, 1, 1, 1},
        {"Dry: the pad's x alone", "4", 0.6, "37.50 dB", 0.6f, 0.75f, 1, 1, 1, 1},
        {"switch at the top", "2", 1.0, "37.50 dB", 0.6f, 0.75f, 2, 2, 1, 1},
        {"switch rounds up to item 1", "2", 0.4, "37.50 dB", 0.6f, 0.75f, 1, 1, 1, 1},
        {"segment rounds up to item 2", "3", 0.76, "37.50 dB", 0.6f, 0.75f, 1, 1, 2, 2},
        {"segment rounds down to item 0", "3", 0.2, "37.50 dB", 0.6f, 0.75f, 1, 1, 0, 0},
        {"Gain again: the pad's x stays", "1", 0.5, "75.00 dB", 0.6f, 0.5f, 1, 1, 0, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(AAX_SUCCESS, host->setNormalized(r.id, r.value));
        EXPECT_EQ(AAX_SUCCESS, gui->ParameterUpdated(r.id));
        EXPECT_EQ(r.label, textOf(label));
        EXPECT_NEAR(r.padX, Puck(pad).x, 1e-3f);
        EXPECT_NEAR(r.padScreenY, Puck(pad).y, 1e-3f);
        EXPECT_EQ(r.sw, sw->getValue());
        EXPECT_EQ(r.swPage, swPages->getCurrentViewIndex());
        EXPECT_EQ(r.segment, segments->getSelectedSegment());
        EXPECT_EQ(r.segmentPage, segmentPages->getCurrentViewIndex());
    }
}

// A drag of the pad bound to two controls sets x on the X tag's parameter and y, pointing up, on
// the Y tag's.
TEST_F(AaxEditorTest, PairPadSetsBothAxesPointingUp)
{
    openWindow(kPageViews, pageShape());
    auto* pad = dynamic_cast<CXYPadZQ*>(editor().m_ppXYPads[0]);
    ASSERT_NE(nullptr, pad);
    host->automation().takePending();
    // The pad's own drag value, in screen orientation.
    pad->m_bMouseDown = true;
    pad->setValue(CXYPad::calculateValue(0.25f, 0.6f));
    editor().valueChanged(pad);
    pad->m_bMouseDown = false;
    double x = -1.0, y = -1.0;
    EXPECT_EQ(2u, takeAxes("4", "1", x, y));
    EXPECT_NEAR(0.25, x, 1e-6);
    EXPECT_NEAR(0.4, y, 1e-6);
}

// A tab switch moves its pages and the other tab switches; a value that names no item moves
// neither.
TEST_F(AaxEditorTest, TabValueThatIsNotFiniteLeavesTheTabControls)
{
    openWindow(kPageViews, pageShape());
    CControl* sender = editor().m_ppHorizSwitches[1];
    CControl* other = editor().m_ppHorizSwitches[2];
    CTVXSwitchView* pages = pagesOf(editor(), kFirstTabSwitchTag);
    ASSERT_NE(nullptr, pages);
    sender->setValue(2.0f);
    editor().valueChanged(sender);
    EXPECT_EQ(2.0f, other->getValue());
    EXPECT_EQ(2, pages->getCurrentViewIndex());

    RawSwitch lost(kFirstTabSwitchTag);
    lost.forceValue(std::nanf(""));
    editor().valueChanged(&lost);
    EXPECT_EQ(2.0f, sender->getValue());
    EXPECT_EQ(2.0f, other->getValue());
    EXPECT_EQ(2, pages->getCurrentViewIndex());
}

// Each kind of control sets its parameter by normalized value: an enumerated record's item over
// its range (and the switch views that follow it show the item), any other record the control's
// own normalized position, so the int record's switch half way is 5 of 0..10 and the float
// record's "max" is the top of 0..2.
TEST_F(AaxEditorTest, ItemControlsSetTheirParameterByNormalizedValue)
{
    openWindow(modeWindow(R"(
    <view class="CSegmentButton" origin="10, 10" size="90, 20" control-tag="Mode"
          segment-names="A,B,C" min-value="0" max-value="2"/>
    <view class="CVerticalSwitch" origin="110, 10" size="20, 60" control-tag="Mode"
          sub-pixmaps="3" height-of-one-image="60" min-value="0" max-value="2"/>
    <view class="CHorizontalSwitch" origin="140, 10" size="60, 20" control-tag="Count"
          sub-pixmaps="3" min-value="0" max-value="2"/>
    <view class="COptionMenu" origin="210, 10" size="60, 20" control-tag="Wet"/>)"),
               menuShape());
    ASSERT_EQ(1, editor().m_nSegmentButtonCount);
    ASSERT_EQ(1, editor().m_nVertSwitchCount);
    ASSERT_EQ(1, editor().m_nHorizSwitchCount);
    ASSERT_EQ(1, editor().m_nOptionMenuCount);
    auto* segments = dynamic_cast<CSegmentButton*>(editor().m_ppSegmentButtons[0]);
    CControl* vswitch = editor().m_ppVertSwitches[0];
    CControl* hswitch = editor().m_ppHorizSwitches[0];
    CControl* menu = editor().m_ppOptionMenus[0];
    CTVXSwitchView* pages = pagesOf(editor(), 7); // Mode
    ASSERT_TRUE(segments && pages);

    struct Case
    {
        const char* name;
        CControl* control;
        float value; // the control's own value: its item
        const char* id;
        double normalized;
        double plain;
        int page; // -1: not checked
    };
    const Case cases[] = {
        {"segment 1 of 3", segments, 1.0f, "8", 0.5, 1.0, 1},
        {"segment 2 of 3", segments, 2.0f, "8", 1.0, 2.0, 2},
        {"vertical switch 0 of 3", vswitch, 0.0f, "8", 0.0, 0.0, 0},
        {"vertical switch 1 of 3", vswitch, 1.0f, "8", 0.5, 1.0, 1},
        {"horizontal switch 1 of 3 on an int record", hswitch, 1.0f, "9", 0.5, 5.0, -1},
        {"max of a float record's menu", menu, 1.0f, "3", 1.0, 2.0, -1},
        {"min of a float record's menu", menu, 0.0f, "3", 0.0, 0.0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.control->setValue(c.value);
        editor().valueChanged(c.control);
        const auto pending = host->automation().takePending();
        ASSERT_EQ(1u, pending.size());
        EXPECT_EQ(c.id, pending[0].first);
        EXPECT_DOUBLE_EQ(c.normalized, pending[0].second);
        AAX_IParameter* parameter = nullptr;
        host->dataModel()->GetParameter(c.id, &parameter);
        EXPECT_NEAR(c.plain, parameter->GetRealValueFromNormalized(pending[0].second), 1e-6);
        if (c.page >= 0)
        {
            EXPECT_EQ(c.page, pages->getCurrentViewIndex());
        }
    }
}

// Typed text goes through the record's inverse taper to a position, which the parameter's own
// taper turns back into the typed value.
TEST_F(AaxEditorTest, TypedTextReachesTheHostThroughTheTapers)
{
    ProbeSetup config = aaxprobe::orvanelShape();
    const uint32_t id = ProbeControl::kIndexID;
    config.controls.push_back(
        {"Log", kCtrlContinuous, kDataFloat, 0.1f, 10.0f, 1.0f, "", "", id, true, false});
    config.controls.push_back(
        {"Volt", kCtrlContinuous, kDataFloat, 20.0f, 20480.0f, 20.0f, "", "", id, false, true});
    // "Mode" and "Count" name list indices 7 and 8: here the log and the volt/octave control.
    openWindow(R"(
  <template name="Editor" size="400, 300">
    <view class="CTextEdit" origin="10, 10" size="80, 20" control-tag="Mode"/>
    <view class="CTextEdit" origin="10, 40" size="80, 20" control-tag="Count"/>
  </template>)",
               config);
    ASSERT_EQ(2, editor().m_nTextEditCount);
    struct Case
    {
        int edit;
        const char* typed;
        const char* id;
        double plain, within;
    };
    const Case cases[] = {
        {0, "3.3", "8", 3.3, 1e-5}, {0, "0.1", "8", 0.1, 1e-6}, {1, "640", "9", 640.0, 0.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        StandIn::commitText(editor().m_ppTextEdits[c.edit], c.typed);
        double plain = 0.0;
        ASSERT_TRUE(takeRequest(c.id, plain));
        EXPECT_NEAR(c.plain, plain, c.within);
    }
}

// The click is offered to the host as the parameter of the first control found under it, kinds
// searched in the mouse observer's order (labels, then knobs, then sliders, whatever the
// document's order); reserved tags are no parameters and are never offered.
TEST_F(AaxEditorTest, ClicksAreOfferedAsTheFirstControlFoundUnderThem)
{
    openDescription(R"(<vstgui-ui-description version="1">
  <control-tags>
    <control-tag name="Gain" tag="0"/> <control-tag name="Distance" tag="1"/>
    <control-tag name="Wet" tag="2"/> <control-tag name="Dry" tag="3"/>
    <control-tag name="Boost" tag="4"/> <control-tag name="L" tag="5"/>
    <control-tag name="R" tag="6"/>
    <control-tag name="Stick" tag="32775"/> <control-tag name="Above" tag="32779"/>
  </control-tags>
  <template name="Editor" size="400, 300">
    <view class="CSlider" origin="10, 10" size="40, 40" control-tag="Dry"/>
    <view class="CAnimKnob" origin="10, 10" size="40, 40" control-tag="Wet"/>
    <view class="CTextLabel" origin="10, 10" size="40, 40" control-tag="Boost"/>
    <view class="CAnimKnob" origin="100, 10" size="40, 40" control-tag="Stick"/>
    <view class="CAnimKnob" origin="160, 10" size="40, 40" control-tag="Above"/>
  </template>
</vstgui-ui-description>)");
    container.mouseAnswer = AAX_SUCCESS; // the host takes every click it is offered
    auto offered = [&](double x, double y)
    {
        container.mouseCalls.clear();
        mouse(hostview::MouseEvent::Type::Down, x, y);
        mouse(hostview::MouseEvent::Type::Up, x, y);
        return container.mouseCalls.empty() ? std::string("none")
                                            : container.mouseCalls[0].identifier;
    };
    auto hideTagged = [&](int32 tag)
    {
        CFrame* frame = editor().getFrame();
        for (uint32_t i = 0; i < frame->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(frame->getView(i)))
                if (control->getTag() == tag)
                    control->setVisible(false);
    };
    EXPECT_EQ("5", offered(30, 30)); // the label
    hideTagged(4);
    EXPECT_EQ("3", offered(30, 30)); // the knob before the slider
    hideTagged(2);
    EXPECT_EQ("4", offered(30, 30));
    EXPECT_EQ("none", offered(120, 30));
    EXPECT_EQ("32780", offered(180, 30));
}

// A plug-in's further display changes: each row goes to its record's parameter by type.
class RowsPlugIn : public CPlugIn
{
public:
    bool checkUpdateGUI(int, float, CLinkedList<GUI_PARAMETER>& rows, bool) override
    {
        for (const GUI_PARAMETER& row : wanted)
            rows.append(row);
        return true;
    }
    std::vector<GUI_PARAMETER> wanted;
};

TEST_F(AaxEditorTest, PlugInRowsAreSetByTheirRecordsType)
{
    openWindow(kMenuViews, menuShape());
    struct Case
    {
        const char* what;
        uint32_t controlID;
        float value;
        const char* id; // the parameter set, or null for none
        double plain;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"int record truncates", 8, 3.7f, "9", 3.0},
        {"float record keeps the value", 2, 1.7f, "3", 1.7},
        {"enumerated record truncates", 7, 2.9f, "8", 2.0},
        {"meter record has no value type", 5, 0.5f, nullptr, 0.0},
        {"no record", 99, 1.0f, nullptr, 0.0},
        {"not finite", 2, nan, nullptr, 0.0},
    };
    RowsPlugIn rows;
    CPlugIn* own = editor().m_pPlugIn;
    editor().m_pPlugIn = &rows;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GUI_PARAMETER row{};
        row.uControlID = c.controlID;
        row.fActualValue = c.value;
        rows.wanted = {row};
        editor().checkSendUpdateGUI(0, 0.0f, false);
        const auto pending = host->automation().takePending();
        if (!c.id)
        {
            EXPECT_TRUE(pending.empty());
            continue;
        }
        ASSERT_EQ(1u, pending.size());
        EXPECT_EQ(c.id, pending[0].first);
        AAX_IParameter* parameter = nullptr;
        host->dataModel()->GetParameter(c.id, &parameter);
        EXPECT_NEAR(c.plain, parameter->GetRealValueFromNormalized(pending[0].second), 1e-6);
    }
    editor().m_pPlugIn = own;
}

TEST_F(AaxEditorTest, ModifierBits)
{
    struct Case
    {
        int32 buttons;
        uint32_t held;
        uint32_t expected;
    };
    aaxhost::ViewContainer keys;
    const Case cases[] = {
        {kLButton | kShift | kControl, 0, 0x9},
        {kLButton | kApple, 0, 0x2},
        {kLButton | kAlt, 0, 0x4},
        {kRButton, 0, 0x10},
        {kLButton | kShift, 0x4, 0x5},
        {kLButton, 0, 0x0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        keys.modifiers = c.held;
        const AAX_CVSTGUIButtonState state(CButtonState(c.buttons), &keys);
        EXPECT_EQ(c.expected, state.AsAAX());
        // Back to VSTGUI: the keys held at the container are added.
        EXPECT_EQ(c.buttons | SynthesizeButtonState(CButtonState(0), c.held)(), state.AsVSTGUI()());
    }
    EXPECT_EQ(0x9u, SynthesizeModifiers(CButtonState(kShift | kControl), nullptr));
    EXPECT_EQ(kShift | kControl | kApple | kAlt | kRButton,
              SynthesizeButtonState(CButtonState(0), 0x1F)());
}

TEST_F(AaxEditorTest, ClicksAndDragsAreOfferedToTheHostFirst)
{
    openWindow(kWindowViews);
    CControl* knob = editor().m_ppKnobs[0];
    container.modifiers = 0x4;

    // The host takes the click: the knob does not see it.
    container.mouseAnswer = AAX_SUCCESS;
    mouse(hostview::MouseEvent::Type::Down, 30, 30,
          hostview::kModifierShift | hostview::kModifierCommand);
    ASSERT_EQ(1u, container.mouseCalls.size());
    EXPECT_FALSE(container.mouseCalls[0].drag);
    EXPECT_EQ("3", container.mouseCalls[0].identifier);
    EXPECT_EQ(0x9u | 0x4u, container.mouseCalls[0].modifiers);
    EXPECT_FALSE(knob->isEditing());
    EXPECT_TRUE(host->automation().touches.empty());
    mouse(hostview::MouseEvent::Type::Up, 30, 30);

    // The host passes it on: the knob is dragged, between a touch and a release, and every move
    // is offered as well.
    container.mouseCalls.clear();
    container.mouseAnswer = AAX_ERROR_UNIMPLEMENTED;
    mouse(hostview::MouseEvent::Type::Down, 30, 30);
    mouse(hostview::MouseEvent::Type::Moved, 30, 20);
    mouse(hostview::MouseEvent::Type::Up, 30, 20);
    ASSERT_EQ(2u, container.mouseCalls.size());
    EXPECT_TRUE(container.mouseCalls[1].drag);
    EXPECT_EQ("3", container.mouseCalls[1].identifier);
    EXPECT_EQ(std::vector<std::string>{"3"}, host->automation().touches);
    EXPECT_EQ(std::vector<std::string>{"3"}, host->automation().releases);
    double plain = 0.0;
    EXPECT_TRUE(takeRequest("3", plain));

    // A control with a negative tag, and the joystick pad, are never offered.
    container.mouseCalls.clear();
    mouse(hostview::MouseEvent::Type::Down, 30, 140);
    mouse(hostview::MouseEvent::Type::Up, 30, 140);
    mouse(hostview::MouseEvent::Type::Down, 250, 60);
    mouse(hostview::MouseEvent::Type::Up, 250, 60);
    EXPECT_TRUE(container.mouseCalls.empty());
}

// Every bound control is offered with its own parameter, the control tagged 0 as well, and a
// move with no button held (a hover) is offered like a drag.
TEST_F(AaxEditorTest, EveryBoundControlIsOfferedItsParameter)
{
    openWindow(kWindowViews);
    container.mouseAnswer = AAX_ERROR_UNIMPLEMENTED;
    using Type = hostview::MouseEvent::Type;
    struct Row
    {
        const char* name;
        Type type;
        int buttons;
        double x, y;
        const char* identifier;
    };
    const Row rows[] = {
        {"a click on the knob tagged 0", Type::Down, hostview::kButtonLeft, 170, 140, "1"},
        {"a click on the knob tagged 2", Type::Down, hostview::kButtonLeft, 30, 30, "3"},
        {"a click on the button tagged 4", Type::Down, hostview::kButtonLeft, 30, 70, "5"},
        {"a hover over the knob tagged 0", Type::Moved, 0, 170, 140, "1"},
        {"a hover over the knob tagged 2", Type::Moved, 0, 30, 30, "3"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        container.mouseCalls.clear();
        mouse(r.type, r.x, r.y, 0, r.buttons);
        ASSERT_EQ(1u, container.mouseCalls.size());
        EXPECT_EQ(r.type == Type::Moved, container.mouseCalls[0].drag);
        EXPECT_EQ(r.identifier, container.mouseCalls[0].identifier);
        if (r.type == Type::Down)
            mouse(Type::Up, r.x, r.y);
    }
}

TEST_F(AaxEditorTest, GUIObjectDestroyedWithTheWindowUpClosesTheEditorFirst)
{
    openWindow(kWindowViews);
    gui->SetViewContainer(nullptr);
    // A GUI object of the same instance, destroyed by a host that never takes the container away.
    auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
        effect->procPtrs.at(kAAX_ProcPtrID_Create_EffectGUI));
    auto* other = dynamic_cast<Tavrix_GUI*>(create());
    ASSERT_NE(nullptr, other);
    other->Initialize(&host->controller(), host->dataModel());
    other->SetViewContainer(&container);
    ASSERT_TRUE(other->m_Editor.isOpen());
    container.mouseAnswer = AAX_ERROR_UNIMPLEMENTED;
    mouse(hostview::MouseEvent::Type::Down, 30, 30); // a drag cut short by the teardown
    ASSERT_EQ(std::vector<std::string>{"3"}, host->automation().touches);
    delete other;
    // The drag's parameter is released, and the view holds no frame any more.
    EXPECT_EQ(std::vector<std::string>{"3"}, host->automation().releases);
    const size_t offered = container.mouseCalls.size();
    mouse(hostview::MouseEvent::Type::Down, 30, 30);
    EXPECT_EQ(offered, container.mouseCalls.size());
}

TEST_F(AaxEditorTest, HostDestroysTheGUIObjectBeforeTheDataModel)
{
    // The GUI object keeps the data model's plug-in: the host's teardown order keeps it valid
    // while the open editor closes (a sanitizer build sees any use after it is gone).
    openWindow(kWindowViews);
    ASSERT_TRUE(editor().isOpen());
    container.mouseAnswer = AAX_ERROR_UNIMPLEMENTED;
    mouse(hostview::MouseEvent::Type::Down, 30, 30);
    for (int tick = 0; tick < 3; ++tick)
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50.0);
    instances.clear();
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 200.0); // no timer of the editor is left
    const size_t offered = container.mouseCalls.size();
    mouse(hostview::MouseEvent::Type::Down, 30, 30);
    EXPECT_EQ(offered, container.mouseCalls.size());
}

// A plug-in that draws its own GUI, and a data model handing it out, with one parameter "1".
class OwnGUIPlugIn : public CPlugIn
{
public:
    void* showGUI(VSTGUI_VIEW_INFO* pInfo) override
    {
        messages.push_back(pInfo->uMessage);
        if (pInfo->uMessage == kGUIHasOwnGUI)
            pInfo->bHasOwnGUI = true;
        if (pInfo->uMessage == kGUIOpenOwnGUI)
        {
            window = pInfo->pWindow;
            kind = pInfo->uWindowKind;
            pInfo->nGUIWidth = 320;
            pInfo->nGUIHeight = 200;
            return this;
        }
        if (pInfo->uMessage == kGUIParameterChanged)
            changes.emplace_back(pInfo->nParameterIndex, pInfo->dNormalizedValue);
        return nullptr;
    }
    std::vector<uint32_t> messages;
    std::vector<std::pair<int32_t, double>> changes;
    void* window = nullptr;
    uint32_t kind = 0;
};

class OwnGUIModel : public AAX_CEffectParameters
{
public:
    OwnGUIModel() { add("1"); }
    void add(AAX_CParamID id)
    {
        mParameterManager.AddParameter(new AAX_CParameter<float>(
            id, AAX_CString("Gain"), 0.25f, AAX_CLinearTaperDelegate<float>(0.0f, 1.0f),
            AAX_CNumberDisplayDelegate<float>(), true));
    }
    AAX_Result GetCustomData(AAX_CTypeID request, uint32_t, void* data,
                             uint32_t* written) const override
    {
        if (request != 0)
            return AAX_ERROR_UNIMPLEMENTED;
        auto* block = static_cast<GUI_CUSTOM_DATA*>(data);
        block->plugIn = const_cast<OwnGUIPlugIn*>(&plugIn);
        block->meterMap = const_cast<int32_t*>(meterMap);
        *written = sizeof(GUI_CUSTOM_DATA);
        return AAX_SUCCESS;
    }
    OwnGUIPlugIn plugIn;
    int32_t meterMap[kTvxMeterMapSize] = {};
};

TEST_F(AaxEditorTest, PlugInsOwnGUIHearsChangesOnlyWhileOpen)
{
    OwnGUIModel model;
    std::unique_ptr<AAX_IEffectGUI> own = openOn(model);
    AAX_Point size{};
    own->GetViewSize(&size);
    EXPECT_EQ(320.0f, size.horz);
    EXPECT_EQ(200.0f, size.vert);
    EXPECT_EQ(view.nativeHandle(), model.plugIn.window);
    EXPECT_EQ(2u, model.plugIn.kind);
    EXPECT_FALSE(dynamic_cast<Tavrix_GUI*>(own.get())->m_Editor.isOpen());
    // The sweep after the container reached the own GUI as message 13.
    ASSERT_EQ(1u, model.plugIn.changes.size());
    EXPECT_EQ(0, model.plugIn.changes[0].first);
    EXPECT_DOUBLE_EQ(0.25, model.plugIn.changes[0].second);

    own->SetViewContainer(nullptr);
    EXPECT_EQ(kGUICloseOwnGUI, model.plugIn.messages.back());
    // A closed own GUI is not told about changes any more.
    EXPECT_EQ(AAX_SUCCESS, own->ParameterUpdated("1"));
    EXPECT_EQ(1u, model.plugIn.changes.size());
}

// Only the decimal text of list index + 1 names a list index. Any other identifier the data model
// holds (the bypass's, or one with a blank, a sign, a trailing letter, nothing, or a number past
// the int range) reaches the plug-in as list index -1, which no control has; one the data model
// does not hold is refused.
TEST_F(AaxEditorTest, OnlyPlainDecimalIdentifiersNameAListIndex)
{
    const struct
    {
        const char* id;
        bool held;
        int32_t listIndex;
    } rows[] = {
        {"1", true, 0},
        {"12", true, 11},
        {"007", true, 6},
        {"2147483648", true, 2147483647},
        {"MasterBypassID", true, -1},
        {"0", true, -1},
        {" 2", true, -1},
        {"+3", true, -1},
        {"-4", true, -1},
        {"4x", true, -1},
        {"", true, -1},
        {"2147483649", true, -1},
        {"99999999999999999999", true, -1},
        {"5", false, -1},
    };
    OwnGUIModel model;
    for (const auto& r : rows)
        if (r.held && std::strcmp(r.id, "1") != 0)
            model.add(r.id);
    std::unique_ptr<AAX_IEffectGUI> own = openOn(model);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string("\"") + r.id + "\"");
        model.plugIn.changes.clear();
        if (!r.held)
        {
            EXPECT_EQ(AAX_ERROR_INVALID_PARAMETER_ID, own->ParameterUpdated(r.id));
            EXPECT_TRUE(model.plugIn.changes.empty());
            continue;
        }
        EXPECT_EQ(AAX_SUCCESS, own->ParameterUpdated(r.id));
        ASSERT_EQ(1u, model.plugIn.changes.size());
        EXPECT_EQ(r.listIndex, model.plugIn.changes[0].first);
    }
    own->SetViewContainer(nullptr);
}

// The plug-in's answers to messages 5 and 6 decide which window opens; whichever opened, taking
// the container away closes it: a refused own GUI leaves the framework editor, which the close
// must not keep (message 7 is still sent, as message 5 says there is an own GUI).
TEST_F(AaxEditorTest, OwnGUIAnswersDecideTheWindowAndTheCloseEndsIt)
{
    for (const OwnGUICase& c : ownGUICases())
    {
        SCOPED_TRACE(c.name);
        ProbeSetup config = aaxprobe::orvanelShape();
        config.ownGUI = c.ownGUI;
        openWindow(kWindowViews, config);
        ProbeEffect& plugIn = *probes.back();
        EXPECT_EQ(c.editor, editor().isOpen());
        EXPECT_EQ(c.editor, view.client() != nullptr);
        AAX_Point size{};
        gui->GetViewSize(&size);
        EXPECT_EQ(c.editor ? 400.0f : ProbeSetup::kOwnGUIWidth, size.horz);
        EXPECT_EQ(c.editor ? 300.0f : ProbeSetup::kOwnGUIHeight, size.vert);
        EXPECT_EQ(c.opening, plugIn.windowMessages());
        expectOpenOwnGUIRecord(plugIn, view.nativeHandle(), nullptr, host->dataModel());

        plugIn.guiMessages.clear();
        gui->SetViewContainer(nullptr);
        EXPECT_EQ(c.closing, plugIn.windowMessages());
        EXPECT_FALSE(editor().isOpen());
        EXPECT_EQ(nullptr, view.client());
        // Nothing of a window is left to offer a click to the withdrawn container.
        container.mouseCalls.clear();
        mouse(hostview::MouseEvent::Type::Down, 30, 30);
        EXPECT_TRUE(container.mouseCalls.empty());
    }
}

const char* const kBareViews = R"(<template name="Editor" size="100, 100"/>)";

// The control map handed to the editor: the list indices of the controls of types 100, 102, 103,
// 104 and 106, in list order.
TEST_F(AaxEditorTest, ControlMapHoldsTheBoundTypesInListOrder)
{
    for (const ControlMapCase& c : controlMapCases())
    {
        SCOPED_TRACE(c.name);
        openWindow(kBareViews, ProbeSetup::ofTypes(c.types));
        ASSERT_TRUE(editor().isOpen());
        expectControlMap(editor(), c.map);
    }
}

// A host report of a list index that is not below the control map's count moves no view, XY
// pads included, even when the index has a record.
TEST_F(AaxEditorTest, ListIndexBeyondTheControlMapMovesNoPad)
{
    // The map is 0, 1, 2, 4 (count 4); tag 4 stands fourth among the control tags.
    const char* const text = R"(<vstgui-ui-description version="1">
      <control-tags>
        <control-tag name="C0" tag="0"/> <control-tag name="C1" tag="1"/>
        <control-tag name="C2" tag="2"/> <control-tag name="C4" tag="4"/>
      </control-tags>
      <template name="Editor" size="200, 200">
        <view class="CXYPad" origin="10, 10" size="100, 100" control-tag="Pair"
              control-tagX="C4" control-tagY="C0"/>
      </template></vstgui-ui-description>)";
    openDescription(text, ProbeSetup::ofTypes({100, 100, 103, 105, 102}));
    ASSERT_TRUE(editor().isOpen());
    CControl* pad = editor().m_ppXYPads[0];
    ASSERT_NE(nullptr, editor().getRecordForTag(4));
    const float x = Puck(pad).x;

    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("5", 1.0));
    gui->ParameterUpdated("5");
    EXPECT_EQ(x, Puck(pad).x);
    // Its other axis, below the count, follows.
    ASSERT_EQ(AAX_SUCCESS, host->setNormalized("1", 0.25));
    gui->ParameterUpdated("1");
    EXPECT_EQ(x, Puck(pad).x);
    EXPECT_NEAR(0.75f, Puck(pad).y, 1e-3f);
}

// The plug-in's meter levels, written back by the render callback, reach the LEDs: at once as the
// host reports their parameters, and on the timer's ticks.
TEST_F(AaxEditorTest, PlugInMeterLevelsReachTheLEDs)
{
    ledmeter::writeImages(*sBundle);
    StandIn::setResourceDirectory(sBundle->resources());
    openWindow(ledmeter::window("L", "R"));
    ASSERT_TRUE(editor().isOpen());
    ASSERT_EQ(2, editor().m_nVuMeterCount);
    view.setSize(100, 120);
    // The meters fall from the top of their scale to rest.
    tickView(view, 80);
    EXPECT_EQ(0, ledmeter::litLeds(view, 10, 10));
    EXPECT_EQ(0, ledmeter::litLeds(view, 40, 10));

    probes.back()->setup.meterOutput = 0.8f;
    Buffers buffers(2, 2, 64);
    render(*host, buffers);
    host->applyPendingRequests(); // the host's main thread: values stored and reported
    EXPECT_FLOAT_EQ(0.8f, editor().m_ppVuMeters[0]->getValue());
    EXPECT_FLOAT_EQ(0.8f, editor().m_ppVuMeters[1]->getValue());
    tickView(view, 5);
    EXPECT_EQ(8, ledmeter::litLeds(view, 10, 10));
    EXPECT_EQ(8, ledmeter::litLeds(view, 40, 10));
}

TEST(AaxEditorDisplayString, ValuesAsTheirRecordsShowThem)
{
    CTvxVSTEditor editor;
    struct Case
    {
        const char* what;
        uint32_t dataType;
        float lo, hi, value;
        unsigned precision;
        const char* list;
        std::string expected;
    };
    const Case cases[] = {
        {"float", kDataFloat, 0, 2, 0.5f, 2, "", "1.00"},
        {"float, precision capped", kDataFloat, 0, 1, 0.5f, 1000, "",
         "0.50000000000000000000000000000000"},
        {"double", kDataDouble, 0, 600, 0.25f, 1, "", "150.0"},
        {"int truncates", kDataInt, 0, 10, 0.37f, 2, "", "3"},
        {"int saturates", kDataInt, 0, 3e38f, 1.0f, 2, "", "2147483647"},
        {"item 1", kDataUINT, 0, 1, 1.0f, 2, "SWITCH_OFF,SWITCH_ON", "ON"},
        {"item rounded", kDataUINT, 0, 2, 0.76f, 2, "A,B,C", "C"},
        {"missing item", kDataUINT, 0, 5, 1.0f, 2, "A,B,C", ""},
        {"no item for NaN", kDataUINT, 0, 2, std::nanf(""), 2, "A,B,C", ""},
        {"no value type", kDataNone, 0, 1, 0.5f, 2, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CUICtrl record;
        record.uDataType = c.dataType;
        record.fDisplayMin = c.lo;
        record.fDisplayMax = c.hi;
        record.pEnumList = c.list;
        char* text = editor.createDisplayString(&record, c.value, c.precision);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(c.expected, text);
        delete[] text;
    }
    char* none = editor.createDisplayString(nullptr, 0.5f, 2);
    EXPECT_STREQ("", none);
    delete[] none;
    char* wide = editor.doubleToString(1e300, 2);
    EXPECT_EQ(304u, std::strlen(wide));
    delete[] wide;
}

} // namespace
