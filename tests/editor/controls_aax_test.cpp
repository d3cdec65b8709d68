// The AAX flavour of control construction: every knob and slider the editor makes is marked as an
// AAX control (its keys are the AAX ones); nothing else differs.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>

#include <gtest/gtest.h>

#include <string>

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "Nembril.h"
#include "SliderZQ.h"
#include "TvxVSTEditor.h"
#include "temp_folder.h"

namespace
{

using namespace VSTGUI;

// Builds the editor from a real description file and host view, then checks the per-kind lists:
// both knobs and both sliders must report the AAX marking, while the switch knob and the kick
// button keep their usual behaviour.
TEST(AAXControls, KnobsAndSlidersAreMarkedAsAAXControls)
{
    // The folder holds the description for the whole test, since the editor is opened on the
    // written path.
    const TempFolder folder("editor-aax-test-");
    const std::string path = folder.write("Tavrix.uidesc", R"(<vstgui-ui-description version="1">
      <control-tags><control-tag name="Gain" tag="0"/></control-tags>
      <template name="Editor" size="200, 100">
        <view class="CAnimKnob" origin="0, 0" size="20, 20" control-tag="Gain"/>
        <view class="CAnimKnob" origin="20, 0" size="20, 20" custom-view-name="KnobSwitchView"/>
        <view class="CSlider" origin="40, 0" size="20, 60" orientation="vertical"/>
        <view class="CSlider" origin="60, 0" size="60, 20"/>
        <view class="CKickButton" origin="0, 60" size="20, 20" custom-view-name="TvxKickButtonD"/>
      </template>
    </vstgui-ui-description>)");

    // The host view matches the template's size of 200 by 100.
    hostview::HostView view(200, 100);
    CNembril plugIn;
    CTvxVSTEditor editor;
    // Every later check reads the editor's lists, so a failed open ends the test here.
    ASSERT_TRUE(editor.open(view.nativeHandle(), &plugIn, nullptr, 0, path.c_str()));

    // Both CAnimKnob views count as knobs, the switch knob included; the loop then requires each
    // entry to be a CKnobZQ.
    ASSERT_EQ(editor.m_nKnobCount, 2);
    for (int32 i = 0; i < editor.m_nKnobCount; ++i)
    {
        auto* knob = dynamic_cast<CKnobZQ*>(editor.m_ppKnobs[i]);
        ASSERT_NE(knob, nullptr);
        EXPECT_TRUE(knob->isAAXKnob());
    }
    // Index 1 is the second knob of the description, the one named KnobSwitchView, so the AAX
    // marking and the switch behaviour are expected together.
    EXPECT_TRUE(dynamic_cast<CKnobZQ*>(editor.m_ppKnobs[1])->isSwitchKnob());

    ASSERT_EQ(editor.m_nSliderCount, 2);
    // The first slider asks for orientation "vertical" and the second gives none, so the list is
    // expected in description order with the horizontal class second.
    auto* vertical = dynamic_cast<CVerticalSliderZQ*>(editor.m_ppSliders[0]);
    auto* horizontal = dynamic_cast<CHorizontalSliderZQ*>(editor.m_ppSliders[1]);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_TRUE(vertical->isAAXSlider());
    EXPECT_TRUE(horizontal->isAAXSlider());

    // The kick button is built as in the Audio Unit flavour.
    ASSERT_EQ(editor.m_nKickButtonCount, 1);
    // "TvxKickButtonD" is the name that selects notification on press.
    auto* kick = dynamic_cast<CKickButtonZQ*>(editor.m_ppKickButtons[0]);
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->getMouseMode(), CKickButtonZQ::kNotifyOnPress);

    // The run loop is advanced and the view redrawn while the editor is still open, so the built
    // controls are drawn before close() is called.
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 100);
    view.update();
    editor.close();
}

} // namespace
