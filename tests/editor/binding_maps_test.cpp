// Binding the built controls to the plug-in's records: the control map and its per-position
// lists, the meter map, the set-up of menus, defaults, switch steps, meters and the joystick pad,
// the listener and the read-back of the host's values, and the small lookups.

#include "values_fixture.h"

#include <dlfcn.h>

#include <tuple>

#include "KnobZQ.h"
#include "SliderZQ.h"
#include "VuMeterZQ.h"

// The registrations an event listener asks AudioToolbox for, seen on their way there: this
// program's definition stands in front of the shared library's, which it then calls.
namespace
{
struct Registration
{
    void* object;
    AudioUnitEventType type;
    AudioUnitParameterID parameter;
};
std::vector<Registration>* gRegistrations = nullptr;
} // namespace

extern "C" OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject,
                                                const AudioUnitEvent* inEvent)
{
    using AddEventType = OSStatus (*)(AUEventListenerRef, void*, const AudioUnitEvent*);
    static const auto real =
        reinterpret_cast<AddEventType>(dlsym(RTLD_NEXT, "AUEventListenerAddEventType"));
    if (gRegistrations && inEvent)
        gRegistrations->push_back(
            {inObject, inEvent->mEventType, inEvent->mArgument.mParameter.mParameterID});
    return real ? real(inListener, inObject, inEvent) : kAudio_ParamError;
}

namespace editor_test
{
namespace
{

using Binding = ValuesFixture;

std::vector<std::string> entriesOf(COptionMenu* menu)
{
    std::vector<std::string> titles;
    for (int32 i = 0; i < menu->getNbEntries(); ++i)
        titles.push_back(menu->getEntry(i)->getTitle().getString());
    return titles;
}

TEST_F(Binding, ControlMapListsTheViewsOfEachPosition)
{
    ASSERT_TRUE(openViews(R"(
        <view class="CAnimKnob" origin="10, 10" size="20, 20" control-tag="Log"/>
        <view class="CAnimKnob" origin="40, 10" size="20, 20" control-tag="Boost"/>
        <view class="CAnimKnob" origin="70, 10" size="20, 20" control-tag="Log"/>
        <view class="CTextLabel" origin="10, 40" size="20, 20" control-tag="Log"/>
        <view class="CTextEdit" origin="40, 40" size="20, 20" control-tag="Lin"/>
        <view class="COnOffButton" origin="70, 40" size="20, 20" control-tag="Log"/>
        <view class="CKickButton" origin="100, 40" size="20, 20" control-tag="Faster"/>
        <view class="CView" origin="130, 40" size="20, 20"/>)",
                          kTaperSections));
    uint32_t map[] = {0, 1, 3};
    editor->copyControlMap(map, 3);
    ASSERT_EQ(editor->m_nControlMapCount, 3);
    EXPECT_EQ(editor->m_pControlMap[2], 3u);

    const CONTROL_VIEW_LISTS* lists = editor->m_pControlViewLists;
    // Position 1: both knobs tagged 1 in list order, the label and the button.
    ASSERT_EQ(lists[1].nKnobCount, 2);
    EXPECT_EQ(lists[1].ppKnobs[0], editor->m_ppKnobs[0]);
    EXPECT_EQ(lists[1].ppKnobs[1], editor->m_ppKnobs[2]);
    EXPECT_EQ(lists[1].nTextLabelCount, 1);
    EXPECT_EQ(lists[1].nOnOffButtonCount, 1);
    EXPECT_EQ(lists[0].nTextEditCount, 1);
    // The knob tagged 3 stands at no position below the count; reserved tags at none at all.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        for (int32 k = 0; k < lists[i].nKnobCount; ++k)
            EXPECT_NE(lists[i].ppKnobs[k], editor->m_ppKnobs[1]);
        EXPECT_EQ(lists[i].nKickButtonCount, 0);
        EXPECT_EQ(lists[i].nCustomViewCount, 0);
        EXPECT_EQ(lists[i].nSliderCount, 0);
        EXPECT_EQ(lists[i].ppSliders, nullptr);
    }
    EXPECT_EQ(lists[2].nKnobCount, 0);

    // Again: map and lists are replaced.
    uint32_t shorter[] = {1};
    editor->copyControlMap(shorter, 1);
    EXPECT_EQ(editor->m_nControlMapCount, 1);
    // Position 0 lists the views tagged 0, whatever the map holds there.
    EXPECT_EQ(editor->m_pControlViewLists[0].nKnobCount, 0);
    EXPECT_EQ(editor->m_pControlViewLists[0].nTextEditCount, 1);

    // An empty map binds no position.
    editor->copyControlMap(map, -4);
    EXPECT_NE(editor->m_pControlMap, nullptr);
    EXPECT_EQ(editor->m_nControlMapCount, 0);
    EXPECT_EQ(editor->getRecordForTag(0), nullptr);
}

TEST_F(Binding, WithoutAControlMapOnlyTheFrameIsActivated)
{
    ASSERT_TRUE(openViews(R"(<view class="CAnimKnob" origin="10, 10" size="20, 20"
                                   control-tag="Lin"/>)",
                          kTaperSections));
    store->set(kLin, 2.0f);
    editor->copyControlMap(nullptr, 3);
    EXPECT_EQ(editor->m_pControlMap, nullptr);
    EXPECT_EQ(editor->m_pControlViewLists, nullptr);
    editor->initControls(true);
    EXPECT_TRUE(frame()->isActive());
    EXPECT_EQ(editor->m_ppKnobs[0]->getValue(), 0.0f);
    // Nobody listens: a host change moves nothing.
    hostSets(kLin, 1.0f);
    EXPECT_EQ(editor->m_ppKnobs[0]->getValue(), 0.0f);
}

TEST_F(Binding, ReadBackShowsTheHostsValuesAndTheListenerHearsTheJoystick)
{
    store->set(kLin, 2.0f);
    store->set(kBoost, 1.0f);
    ASSERT_TRUE(openBound(R"(
        <view class="CAnimKnob" origin="10, 10" size="20, 20" control-tag="Lin"/>
        <view class="CTextLabel" origin="40, 10" size="60, 20" control-tag="Boost"/>
        <view class="CXYPad" origin="10, 40" size="100, 100" control-tag="Vector"/>)"));
    EXPECT_TRUE(frame()->isActive());
    EXPECT_EQ(editor->m_ppKnobs[0]->getValue(), 1.0f);
    EXPECT_STREQ(editor->m_ppTaggedTextLabels[0]->getText().data(), "ON x");
    // The last registered parameter is joystick Y.
    hostSets(kTaperControlCount + 1, 1.0f);
    float x = 0, y = 0;
    CXYPad::calculateXY(editor->m_ppXYPads[0]->getValue(), x, y);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

// The read-back covers the two joystick parameters after the controls' (n and n + 1).
TEST_F(Binding, ReadBackIncludesTheJoystickAxes)
{
    store->set(kTaperControlCount, -0.25f);
    store->set(kTaperControlCount + 1, 0.25f);
    ASSERT_TRUE(openBound(
        R"(<view class="CXYPad" origin="10, 10" size="100, 100" control-tag="Vector"/>)"));
    float x = 0, y = 0;
    CXYPad::calculateXY(editor->m_ppXYPads[0]->getValue(), x, y);
    EXPECT_NEAR(x, 0.375f, 1e-3f);
    EXPECT_NEAR(y, 0.375f, 1e-3f); // up is above the centre
}

// With a listener wanted, the editor registers for the begin, end and value events of every
// control's parameter and of the two joystick axes after them: 3 x (n + 2) registrations.
TEST_F(Binding, ListenerRegistersThreeEventsPerParameterAndJoystickAxis)
{
    for (bool listen : {true, false})
    {
        SCOPED_TRACE(listen ? "listener wanted" : "no listener");
        std::vector<Registration> heard;
        gRegistrations = &heard;
        renewEditor();
        ASSERT_TRUE(openViews("", kTaperSections));
        std::vector<uint32_t> map = controlMapOf(taper);
        editor->copyControlMap(map.data(), static_cast<int>(map.size()));
        editor->initControls(listen);
        gRegistrations = nullptr;

        std::vector<std::tuple<void*, AudioUnitEventType, AudioUnitParameterID>> expected, got;
        if (listen)
            for (AudioUnitEventType type : {1u, 2u, 0u})
                for (AudioUnitParameterID p = 0; p < AudioUnitParameterID(kTaperControlCount) + 2;
                     ++p)
                    expected.emplace_back(editor.get(), type, p);
        for (const Registration& r : heard)
            got.emplace_back(r.object, r.type, r.parameter);
        EXPECT_EQ(got, expected);
    }
}

// A host that cannot give a parameter ends the read-back there: later values are not shown and
// the frame is not activated.
TEST_F(Binding, ReadBackStopsAtTheFirstUnreadableParameter)
{
    store = std::make_unique<ParameterStore>(kInt);
    store->set(kLin, 2.0f);
    ASSERT_TRUE(openBound(R"(
        <view class="CAnimKnob" origin="10, 10" size="20, 20" control-tag="Lin"/>
        <view class="CTextLabel" origin="40, 10" size="60, 20" control-tag="Int"/>)"));
    EXPECT_EQ(editor->m_ppKnobs[0]->getValue(), 1.0f);
    EXPECT_STREQ(editor->m_ppTaggedTextLabels[0]->getText().data(), "");
    EXPECT_FALSE(frame()->isActive());
}

TEST_F(Binding, OptionMenusListTheItemsOfTheirRecord)
{
    ASSERT_TRUE(openViews(R"(
        <view class="COptionMenu" origin="10, 10" size="60, 20" control-tag="Boost"/>
        <view class="COptionMenu" origin="10, 40" size="60, 20" control-tag="Lin"/>
        <view class="COptionMenu" origin="10, 70" size="60, 20" control-tag="Three"/>
        <view class="COptionMenu" origin="10, 100" size="60, 20" control-tag="Tab" title="Page"/>
        <view class="COptionMenu" origin="10, 130" size="60, 20" control-tag="Extra" title="Keep"/>)",
                          kTaperSections));
    editor->m_UIControlList.getAt(kThree)->cEnumList[0] = '\0';
    bind();
    struct Case
    {
        const char* name;
        std::vector<std::string> entries;
    };
    const Case cases[] = {{"enumerated", {"OFF", "ON"}},
                          {"float", {"min", "max"}},
                          {"enumerated without items", {""}},
                          {"tab switch keeps its entries", {"Page"}},
                          {"no record keeps its entries", {"Keep"}}};
    ASSERT_EQ(editor->m_nOptionMenuCount, 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        auto* menu = dynamic_cast<COptionMenu*>(editor->m_ppOptionMenus[i]);
        EXPECT_EQ(entriesOf(menu), cases[i].entries);
        if (i < 3)
        {
            EXPECT_EQ(menu->getValue(), 0.0f);
        }
    }
}

TEST_F(Binding, KnobsSlidersAndMetersFollowTheirRecords)
{
    taper.getUICtrlByListIndex(kLin)->fDefaultFloatValue = 1.5f;
    taper.getUICtrlByListIndex(kThree)->fDefaultUINTValue = 2.0f;
    ASSERT_TRUE(openBound(R"(
        <view class="CAnimKnob" origin="10, 10" size="20, 20" control-tag="Three"/>
        <view class="CAnimKnob" origin="40, 10" size="20, 20" control-tag="Lin"/>
        <view class="CAnimKnob" origin="70, 10" size="20, 20" control-tag="Boost"/>
        <view class="CSlider" origin="10, 40" size="60, 20" control-tag="Three" max-value="40"/>
        <view class="CSlider" origin="10, 70" size="20, 60" control-tag="Three"
              orientation="vertical"/>
        <view class="CVuMeter" origin="100, 10" size="20, 100" control-tag="Meter" num-led="10"/>)"));
    auto* three = dynamic_cast<CKnobZQ*>(editor->m_ppKnobs[0]);
    auto* lin = dynamic_cast<CKnobZQ*>(editor->m_ppKnobs[1]);
    auto* boost = dynamic_cast<CKnobZQ*>(editor->m_ppKnobs[2]);
    auto* horizontal = dynamic_cast<CHorizontalSliderZQ*>(editor->m_ppSliders[0]);
    auto* vertical = dynamic_cast<CVerticalSliderZQ*>(editor->m_ppSliders[1]);
    auto* meter = dynamic_cast<CVuMeterZQ*>(editor->m_ppVuMeters[0]);
    ASSERT_TRUE(three && lin && boost && horizontal && vertical && meter);
    EXPECT_EQ(three->getSwitchMax(), 2.0f);
    EXPECT_EQ(boost->getSwitchMax(), 1.0f);
    EXPECT_EQ(horizontal->getSwitchMax(), 2.0f);
    EXPECT_EQ(vertical->getSwitchMax(), 2.0f);
    EXPECT_FLOAT_EQ(three->getDefaultValue(), 1.0f);
    EXPECT_FLOAT_EQ(lin->getDefaultValue(), 0.75f);
    EXPECT_FLOAT_EQ(horizontal->getDefaultValue(), 1.0f);

    const CTavrixMeterDetector& detector = meter->getDetector();
    EXPECT_EQ(detector.m_fSampleRate, 20.0f);
    EXPECT_EQ(detector.m_fAttackTimeMs, 10.0f);
    EXPECT_EQ(detector.m_fReleaseTimeMs, 500.0f);
    EXPECT_EQ(detector.m_uDetectMode, 2u);
    EXPECT_TRUE(detector.m_bAnalogTC);
    EXPECT_FALSE(detector.m_bLogOutput);
}

struct JoystickCase
{
    const char* name;
    float x, y;          // the plug-in's joystick
    float padX, screenY; // the puck
};

TEST_F(Binding, JoystickPadShowsThePlugInsJoystick)
{
    const JoystickCase cases[] = {{"centre", 0.0f, 0.0f, 0.5f, 0.5f},
                                  {"up half way", 0.0f, 0.5f, 0.5f, 0.25f},
                                  {"right half way", 0.5f, 0.0f, 0.75f, 0.5f}};
    for (const JoystickCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        taper.m_JoystickXCtrl.fOwnValue = c.x;
        taper.m_JoystickYCtrl.fOwnValue = c.y;
        // The host holds no joystick value that the read-back would show instead.
        store->set(kTaperControlCount, c.x);
        store->set(kTaperControlCount + 1, c.y);
        ASSERT_TRUE(openViews(R"(
            <view class="CXYPad" origin="10, 10" size="100, 100" control-tag="JOYSTICK"/>
            <view class="CXYPad" origin="120, 10" size="100, 100" control-tag="JOYSTICK"
                  control-tagX="Lin"/>)",
                              kTaperSections));
        std::vector<uint32_t> map = controlMapOf(taper);
        editor->copyControlMap(map.data(), static_cast<int>(map.size()));
        editor->m_AUInstance = nullptr; // no read-back: what initControls sets is what shows
        editor->initControls(false);
        float x = 0, y = 0;
        CXYPad::calculateXY(editor->m_ppXYPads[0]->getValue(), x, y);
        EXPECT_NEAR(x, c.padX, 1e-3f);
        EXPECT_NEAR(y, c.screenY, 1e-3f);
        // The other joystick-mode pad sits at its centre.
        CXYPad::calculateXY(editor->m_ppXYPads[1]->getValue(), x, y);
        EXPECT_NEAR(x, 0.5f, 1e-3f);
        EXPECT_NEAR(y, 0.5f, 1e-3f);
        editor->close();
    }
}

TEST_F(Binding, MeterMapAndLookups)
{
    ASSERT_TRUE(openBound(""));
    int32_t meters[kTvxMeterMapSize];
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        meters[i] = i;
    editor->copyMeterMap(meters);
    editor->copyMeterMap(nullptr);
    EXPECT_EQ(editor->m_nMeterMap[19], 19);

    editor->m_UIControlList.getAt(kThree)->uControlID = 11; // a second record with ID 11
    EXPECT_EQ(editor->getGUI_UICtrlIndexByControlID(11), kLog);
    EXPECT_EQ(editor->getGUI_UICtrlIndexByControlID(17), kVoEnum);
    EXPECT_EQ(editor->getGUI_UICtrlIndexByControlID(4242), -1);

    int32 index = -1;
    EXPECT_EQ(editor->getRecordForTag(kVolt, &index), editor->m_UIControlList.getAt(kVolt));
    EXPECT_EQ(index, kVolt);
    // "Extra" is a control tag at a position beyond the map; 32768 has no map entry either.
    EXPECT_EQ(editor->getRecordForTag(40), nullptr);
    EXPECT_EQ(editor->getRecordForTag(32768), nullptr);
    EXPECT_EQ(editor->getRecordForTag(-1), nullptr);

    EXPECT_FALSE(editor->isCXYPadZQ(nullptr));

    editor->close();
    for (int32_t slot : editor->m_nMeterMap)
        EXPECT_EQ(slot, -1);
}

} // namespace
} // namespace editor_test
