// Inputs that would make a value that is not finite, or divide by nothing, on the way from a
// control to the host: the host receives finite values or nothing.

#include "values_fixture.h"

#include <cmath>
#include <limits>

#include "XYPadZQ.h"

namespace editor_test
{
namespace
{

using Guards = ValuesFixture;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Values handed to the host path directly, as an XY pad hands its unpacked axes.
TEST_F(Guards, NonFiniteControlValuesSetNoParameter)
{
    ASSERT_TRUE(openBound(R"(<view class="CXYPad" origin="10, 10" size="40, 40"
                                   control-tag="Pair" control-tagX="Lin" control-tagY="Log"/>)"));
    CControl* pad = editor->m_ppXYPads[0];
    struct Case
    {
        const char* name;
        int listIndex;
        float value;
    };
    const Case cases[] = {
        {"linear NaN", kLin, kNaN},       {"linear +inf", kLin, kInf},
        {"linear -inf", kLin, -kInf},     {"log +inf", kLog, kInf},
        {"volt/octave NaN", kVolt, kNaN}, {"linear beyond float", kLin, 3e38f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host->events.clear();
        taper.requests.clear();
        CUICtrl* record = editor->m_UIControlList.getAt(c.listIndex);
        editor->setAUEventFromGUIControl(pad, record, c.listIndex, c.value, true);
        EXPECT_EQ(host->values(), 0);
        EXPECT_TRUE(taper.requests.empty());
    }
    // A log position of NaN or below 0 is the lower limit, a finite value.
    editor->setAUEventFromGUIControl(pad, editor->m_UIControlList.getAt(kLog), kLog, -1.0f, true);
    EXPECT_FLOAT_EQ(store->get(kLog), 0.1f);
}

struct RangeCase
{
    const char* name;
    int tag;
    float lo, hi;
    float sent; // after a drag to the top
};

// Limits that give no taper fall back to the linear one; an empty range sends its only value.
TEST_F(Guards, LimitsWithoutATaperFallBackToLinear)
{
    ASSERT_TRUE(openBound(R"(
        <view class="CAnimKnob" origin="10, 10" size="40, 40" control-tag="Volt"/>
        <view class="CAnimKnob" origin="60, 10" size="40, 40" control-tag="Meter"/>)"));
    const RangeCase cases[] = {
        {"volt/octave from 0", kVolt, 0.0f, 100.0f, 100.0f},
        {"volt/octave from below 0", kVolt, -10.0f, 10.0f, 10.0f},
        {"volt/octave upside down", kVolt, 100.0f, 50.0f, 50.0f},
        {"volt/octave with an empty range", kVolt, 40.0f, 40.0f, 40.0f},
        {"meter with an empty range", kMeter, 0.0f, 0.0f, 0.0f},
    };
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUICtrl* record = editor->m_UIControlList.getAt(c.tag);
        record->fDisplayMin = c.lo;
        record->fDisplayMax = c.hi;
        const double x = c.tag == kVolt ? 30 : 80;
        CControl* knob = editor->m_ppKnobs[c.tag == kVolt ? 0 : 1];
        knob->setValue(0.0f);
        knob->setDirty(false); // as drawn
        press(x, 30);
        drag(x, -170);
        release(x, -170);
        EXPECT_FLOAT_EQ(store->get(static_cast<AudioUnitParameterID>(c.tag)), c.sent);

        // And back: a host value gives a finite position.
        hostSets(c.tag, c.hi);
        EXPECT_TRUE(std::isfinite(knob->getValue()));
    }
}

// Item controls with a single item, or a maximum of 0, are at position 0.
TEST_F(Guards, ItemControlsWithoutASecondItemAreAtZero)
{
    COptionMenu menu(CRect(0, 0, 10, 10), nullptr, 0);
    menu.addEntry("only");
    menu.setValue(0.0f);
    EXPECT_EQ(editor->getPluginParameterValue(0.7f, &menu), 0.0f);
    COptionMenu empty(CRect(0, 0, 10, 10), nullptr, 0);
    EXPECT_EQ(editor->getPluginParameterValue(0.7f, &empty), 0.0f);
    CHorizontalSwitch flat(CRect(0, 0, 10, 10), nullptr, 0, 2, 5, 1, nullptr, CPoint(0, 0));
    flat.setMax(0.0f);
    EXPECT_EQ(editor->getPluginParameterValue(0.7f, &flat), 0.0f);
    EXPECT_EQ(editor->getPluginParameterValue(0.7f, nullptr), 0.7f);
}

// Rows of the plug-in's display requests that are not finite or name no control are skipped;
// the others reach the host.
TEST_F(Guards, DisplayRequestRowsThatCannotBeSetAreSkipped)
{
    ASSERT_TRUE(openBound(""));
    taper.answer = [](int, float, bool, CLinkedList<GUI_PARAMETER>& rows)
    {
        TaperPlugIn::ask(rows, 10, kNaN);
        TaperPlugIn::ask(rows, 11, kInf);
        TaperPlugIn::ask(rows, 12, -kInf);
        TaperPlugIn::ask(rows, 999, 1.0f); // no such control
        TaperPlugIn::ask(rows, 14, 15.0f);
    };
    host->events.clear();
    editor->checkSendUpdateGUI(10, 1.0f, false);
    ASSERT_EQ(host->values(), 1);
    EXPECT_EQ(host->events[0].parameter, static_cast<AudioUnitParameterID>(kInt));
    EXPECT_EQ(host->events[0].value, 15.0f);
    EXPECT_EQ(taper.clears, 1);
    for (AudioUnitParameterID p = 0; p < kTaperControlCount + 2u; ++p)
        EXPECT_TRUE(std::isfinite(store->get(p)));
}

// The inverse tapers of values outside their range stay finite or are refused, never UB.
TEST_F(Guards, InverseTapersOfHostileValues)
{
    CUICtrl volt;
    volt.uDataType = kDataFloat;
    volt.fDisplayMin = 20.0f;
    volt.fDisplayMax = 20480.0f;
    volt.bVoltOctaveTaper = true;
    for (float v : {kNaN, kInf, -kInf})
        EXPECT_TRUE(std::isnan(editor->calcVoltOctaveParameter(v, &volt)));
    for (float v : {0.0f, -5.0f, 1e30f})
        EXPECT_TRUE(std::isfinite(editor->calcVoltOctaveParameter(v, &volt)));
    EXPECT_NEAR(editor->calcLogParameter(0.0f), 0.00398f, 1e-5f);
    EXPECT_EQ(editor->calcLogPluginValue(kNaN), 0.0f);
    EXPECT_EQ(editor->calcLogPluginValue(0.0f), 0.0f);
    EXPECT_NEAR(editor->calcLogPluginValue(0.01f), 0.1667f, 1e-4f);
}

} // namespace
} // namespace editor_test
