// processTavrixMessage, showGUI and the GUI-update pair.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TavrixGUIFactory.h"
#include "recording_plugin.h"

namespace
{
// The fixture holds a plug-in and an input table of kRows rows. Rows 0 to kCount - 1 mirror the
// controls, and the two after them carry the joystick X and Y axes. info points at these rows and
// at host, so each apply message reads them.
class MessageTest : public testing::Test
{
protected:
    static constexpr uint32_t kRows = RecordingPlugIn::kCount + 2;
    RecordingPlugIn p;
    std::vector<GUI_PARAMETER> rows = std::vector<GUI_PARAMETER>(kRows, GUI_PARAMETER{});
    HOST_INFO host{};
    PROCESS_INFO info{};

    void SetUp() override
    {
        // Nonzero host values let the tests tell a copied HOST_INFO apart from the plug-in's
        // zeroed one.
        host.dBPM = 128.0;
        host.uSamplePosition = 4096;
        info.pInParameters = rows.data();
        info.pHostInfo = &host;
        info.uNumParameters = kRows;
    }

    // axis 0 is the X row at index kCount, and axis 1 is the Y row just after it.
    GUI_PARAMETER& joystickRow(int axis) { return rows[RecordingPlugIn::kCount + axis]; }
};
} // namespace

TEST_F(MessageTest, ApplyIgnoresAWrongRowCount)
{
    // Three wrong row counts are tried: one short, one over, and zero. Each must leave the plug-in
    // untouched, even with a marked control row and a marked joystick row ready to apply.
    rows[RecordingPlugIn::kFloat] = {1, 11, 0.5f, 0.0f, true, false, 0};
    joystickRow(0).bChanged = true;
    for (uint32_t n : {kRows - 1, kRows + 1, 0u})
    {
        info.uNumParameters = n;
        p.processTavrixMessage(kTvxMsgApplyParameters, info);
    }
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 0.0f);
    EXPECT_EQ(p.m_HostInfo.dBPM, 0.0);
    EXPECT_EQ(p.joystickCalls, 0);

    // With the right count but no host info, the whole message is refused, so the marked float row
    // is still not applied.
    info.uNumParameters = kRows;
    info.pHostInfo = nullptr;
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 0.0f);
}

TEST_F(MessageTest, ApplyTakesOnlyMarkedRows)
{
    // Only the fifth field, bChanged, selects a row. The unmarked float row is skipped, while the
    // marked uint row is applied (0.6 of its range gives 3) and announced once under its control
    // ID 13.
    rows[RecordingPlugIn::kFloat] = {1, 11, 0.5f, 0.0f, false, false, 0};
    rows[RecordingPlugIn::kUInt] = {3, 13, 0.6f, 0.0f, true, false, 0};
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    EXPECT_EQ(p.uints[RecordingPlugIn::kUInt], 3u);
    EXPECT_EQ(p.floats[RecordingPlugIn::kFloat], 0.0f);
    EXPECT_EQ(p.changeCount, 1);
    EXPECT_EQ(p.changedIDs[0], 13);
    EXPECT_EQ(p.joystickCalls, 0); // neither joystick row marked
    // Host info is copied along with the rows when the message is accepted.
    EXPECT_EQ(p.m_HostInfo.dBPM, 128.0);
    EXPECT_EQ(p.m_HostInfo.uSamplePosition, 4096u);
}

// Smoothed float and double rows follow the message's bApplyDirect: written at once, or made the
// smoothing target with the variable left for the smoother.
TEST_F(MessageTest, ApplyPassesApplyDirectForSmoothedRows)
{
    for (bool bDirect : {true, false})
    {
        SCOPED_TRACE(bDirect ? "direct" : "smoothed");
        // A fresh plug-in is used on each pass, so the direct write of the first pass cannot hide
        // a missing write in the second.
        RecordingPlugIn q;
        q.ctrl(RecordingPlugIn::kFloat).bSmoothing = true;
        q.ctrl(RecordingPlugIn::kDouble).bSmoothing = true;
        ASSERT_TRUE(q.prepareForPlay());
        rows[RecordingPlugIn::kFloat] = {1, 11, 0.25f, 0.0f, true, false, 0};
        rows[RecordingPlugIn::kDouble] = {2, 12, 0.75f, 0.0f, true, false, 0};
        info.bApplyDirect = bDirect;
        q.processTavrixMessage(kTvxMsgApplyParameters, info);
        EXPECT_EQ(q.floats[RecordingPlugIn::kFloat], bDirect ? 25.0f : 0.0f);
        EXPECT_EQ(q.doubles[RecordingPlugIn::kDouble], bDirect ? 75.0 : 0.0);
        EXPECT_EQ(q.ctrl(RecordingPlugIn::kFloat).fSmoothingTarget, bDirect ? 0.0f : 25.0f);
        EXPECT_EQ(q.ctrl(RecordingPlugIn::kDouble).fSmoothingTarget, bDirect ? 0.0f : 75.0f);
    }
}

TEST_F(MessageTest, ApplyMovesTheJoystick)
{
    // Only the X row is marked, and Y keeps its zero start. For joystick rows the sixth field is
    // the diamond-coordinates flag.
    joystickRow(0) = {0, 0, 0.0f, -1.0f, true, true, 0};
    joystickRow(1) = {0, 0, 0.0f, 0.0f, false, false, 0};
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    float x = 0, y = 0;
    p.getVectorJSValues(x, y);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(p.m_JoystickXCtrl.bVJSDiamondCoords);
    EXPECT_TRUE(p.m_JoystickYCtrl.bVJSDiamondCoords); // both take row X's flag
    ASSERT_EQ(p.joystickCalls, 1);
    EXPECT_NEAR(p.joystickMix[0], 0.996f, 1e-3f); // the left corner is source A
    EXPECT_EQ(p.joystickMix[4], 0.0f);
}

TEST_F(MessageTest, ApplyWithSmoothingJoystickDefersTheMix)
{
    // With both axes smoothing, the message only sets targets. The own values stay at zero and the
    // mix waits for smoothParameterValues.
    p.m_JoystickXCtrl.bSmoothing = true;
    p.m_JoystickYCtrl.bSmoothing = true;
    joystickRow(0) = {0, 0, 0.0f, 0.5f, true, true, 0};
    joystickRow(1) = {0, 0, 0.0f, -0.5f, true, true, 0};
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    EXPECT_EQ(p.m_JoystickXCtrl.fSmoothingTarget, 0.5f);
    EXPECT_EQ(p.m_JoystickYCtrl.fSmoothingTarget, -0.5f);
    EXPECT_EQ(p.m_JoystickXCtrl.fOwnValue, 0.0f);
    EXPECT_EQ(p.joystickCalls, 0);

    p.smoothParameterValues(); // the next smoothing step computes it
    EXPECT_EQ(p.joystickCalls, 1);

    // With bApplyDirect, the same rows write the axes' own values and compute the mix within the
    // same call.
    info.bApplyDirect = true;
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    EXPECT_EQ(p.m_JoystickXCtrl.fOwnValue, 0.5f);
    EXPECT_EQ(p.m_JoystickYCtrl.fOwnValue, -0.5f);
    EXPECT_EQ(p.joystickCalls, 2);
}

TEST_F(MessageTest, ApplySkipsANonFiniteJoystickAxis)
{
    // A NaN X is skipped rather than stored, so X keeps its zero start while the finite Y is
    // applied. x and y start at 1 to show that the getter writes both.
    joystickRow(0) = {0, 0, 0.0f, NAN, true, true, 0};
    joystickRow(1) = {0, 0, 0.0f, 0.25f, true, true, 0};
    p.processTavrixMessage(kTvxMsgApplyParameters, info);
    float x = 1, y = 1;
    p.getVectorJSValues(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.25f);
}

TEST_F(MessageTest, PublishMarksMetersOnly)
{
    p.meters[RecordingPlugIn::kMeter] = 0.75f;
    // Every row is marked first, to show that publishing clears the flags of non-meter rows rather
    // than only setting the meter's flag.
    for (uint32_t i = 0; i < kRows; ++i)
        p.m_pParameterExchangeTable[i].bChanged = true;
    PROCESS_INFO out{};
    out.uNumParameters = kRows;
    p.processTavrixMessage(kTvxMsgPublishMeters, out);
    // The output pointer is set to the plug-in's own exchange table.
    ASSERT_EQ(out.pOutParameters, p.m_pParameterExchangeTable);
    for (uint32_t i = 0; i < RecordingPlugIn::kMeter; ++i)
        EXPECT_FALSE(out.pOutParameters[i].bChanged) << i;
    EXPECT_TRUE(out.pOutParameters[RecordingPlugIn::kMeter].bChanged);
    EXPECT_EQ(out.pOutParameters[RecordingPlugIn::kMeter].fNormalizedValue, 0.75f);
}

TEST_F(MessageTest, PublishSkipsRecordsOutsideTheTable)
{
    // A record whose list index was never set, and one beyond the table.
    p.ctrl(RecordingPlugIn::kInt).nListIndex = -1;
    // Neither record reaches a row, so the meter row stays unmarked, yet the table is still handed
    // out.
    p.ctrl(RecordingPlugIn::kMeter).nListIndex = 1000;
    PROCESS_INFO out{};
    out.uNumParameters = kRows;
    p.processTavrixMessage(kTvxMsgPublishMeters, out);
    EXPECT_EQ(out.pOutParameters, p.m_pParameterExchangeTable);
    EXPECT_FALSE(p.m_pParameterExchangeTable[RecordingPlugIn::kMeter].bChanged);

    // A row count that differs from the table's refuses the publish and leaves pOutParameters
    // null.
    PROCESS_INFO wrong{};
    wrong.uNumParameters = kRows - 1;
    p.processTavrixMessage(kTvxMsgPublishMeters, wrong);
    EXPECT_EQ(wrong.pOutParameters, nullptr);
}

TEST_F(MessageTest, PublishReachesTheLastRowButNotBeyond)
{
    // Rows run from 0 to count + 1 (the joystick Y row); the row after that is outside.
    struct Case
    {
        // listIndex is the meter record's row, and lastRowMarked says whether row kRows - 1 should
        // receive the meter's value.
        int32_t listIndex;
        bool lastRowMarked;
    };
    // With kRows = kCount + 2, index kRows - 1 is the last row and receives the meter's 0.5. Index
    // kRows is one past the end, so it is skipped and the last row stays at 0.
    for (const Case& k :
         {Case{static_cast<int32_t>(kRows) - 1, true}, Case{static_cast<int32_t>(kRows), false}})
    {
        SCOPED_TRACE(k.listIndex);
        RecordingPlugIn q;
        q.meters[RecordingPlugIn::kMeter] = 0.5f;
        q.ctrl(RecordingPlugIn::kMeter).nListIndex = k.listIndex;
        PROCESS_INFO out{};
        out.uNumParameters = kRows;
        q.processTavrixMessage(kTvxMsgPublishMeters, out);
        ASSERT_EQ(out.pOutParameters, q.m_pParameterExchangeTable);
        EXPECT_EQ(out.pOutParameters[kRows - 1].bChanged, k.lastRowMarked);
        EXPECT_EQ(out.pOutParameters[kRows - 1].fNormalizedValue, k.lastRowMarked ? 0.5f : 0.0f);
        // The meter's value lands at the record's list index, so the meter's usual row stays
        // unmarked.
        EXPECT_FALSE(out.pOutParameters[RecordingPlugIn::kMeter].bChanged);
    }
}

TEST_F(MessageTest, HostInfoAndOtherCodes)
{
    PROCESS_INFO hostOnly{};
    hostOnly.pHostInfo = &host;
    hostOnly.uNumParameters = 3; // not looked at
    // The host-info message copies only HOST_INFO, whatever the row count.
    p.processTavrixMessage(kTvxMsgHostInfo, hostOnly);
    EXPECT_EQ(p.m_HostInfo.dBPM, 128.0);

    // The host BPM is changed before the other codes are sent. The plug-in still holds 128
    // afterwards, showing that none of those codes copies host info.
    host.dBPM = 90.0;
    for (uint32_t code : {3u, 4u, 5u, 99u})
        p.processTavrixMessage(code, info);
    // A host-info message without a pointer keeps the earlier copy instead of clearing it.
    hostOnly.pHostInfo = nullptr;
    p.processTavrixMessage(kTvxMsgHostInfo, hostOnly);
    EXPECT_EQ(p.m_HostInfo.dBPM, 128.0);
    EXPECT_EQ(p.changeCount, 0);
}

TEST(ShowGUI, BaseAnswersNullToEveryMessage)
{
    CPlugIn p;
    EXPECT_EQ(p.showGUI(nullptr), nullptr);
    // The base class answers null to a null request and to each code from 0 through 14. It never
    // sets bHasOwnGUI, which the memset starts at false.
    for (uint32_t code = 0; code <= 14; ++code)
    {
        VSTGUI_VIEW_INFO info;
        std::memset(&info, 0, sizeof(info));
        info.uMessage = code;
        EXPECT_EQ(p.showGUI(&info), nullptr) << code;
        EXPECT_FALSE(info.bHasOwnGUI);
    }
    // The view factory also yields null when given no view info.
    EXPECT_EQ(CTvxViewFactory::createGUI(nullptr, &p), nullptr);
}

TEST(GUIUpdates, BaseAddsNothingAndClearEmptiesTheList)
{
    CPlugIn p;
    CLinkedList<GUI_PARAMETER> list;
    // The base check adds no entry and returns false. Clearing then empties a list that holds two
    // entries.
    EXPECT_FALSE(p.checkUpdateGUI(3, 0.5f, list, false));
    EXPECT_EQ(list.count(), 0);
    list.append(GUI_PARAMETER{});
    list.append(GUI_PARAMETER{});
    p.clearUpdateGUIParameters(list);
    EXPECT_EQ(list.count(), 0);
}
