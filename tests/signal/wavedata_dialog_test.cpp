#include "wavedata.h"

#include "wav_fixture.h"

#include "vstgui/standin.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

using namespace wavfixture;

namespace
{
class WaveDataDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stereo = m_folder.file("a.wav");
        m_mono = m_folder.file("b.wav");
        m_eightBit = m_folder.file("c.wav");
        ASSERT_TRUE(writeFile(m_stereo, WavBuilder().fmt({}).data(pcm16({1, 2, 3, 4})).bytes()));
        ASSERT_TRUE(
            writeFile(m_mono, WavBuilder().fmt({1, 1, 8000, 16}).data(pcm16({16384})).bytes()));
        ASSERT_TRUE(
            writeFile(m_eightBit, WavBuilder().fmt({1, 1, 8000, 8}).data(Bytes(4, 0)).bytes()));
    }
    void TearDown() override { VSTGUI::StandIn::setFileSelectorResponse({}); }
    const TempFolder m_folder{"tvx_wavdlg_"};
    std::string m_stereo, m_mono, m_eightBit;
};

TEST_F(WaveDataDialogTest, ReadsTheFirstChosenFile)
{
    CWaveData w;
    // Two paths are offered, but only the first, the mono file, is read, which is why the count is
    // 1 and not 4.
    VSTGUI::StandIn::setFileSelectorResponse({m_mono, m_stereo});
    EXPECT_TRUE(w.initWithUserWAVFile(nullptr));
    EXPECT_TRUE(w.m_bWaveLoaded);
    ASSERT_EQ(w.m_uSampleCount, 1u);
    EXPECT_EQ(w.m_pWaveBuffer[0], 0.5f);
}

TEST_F(WaveDataDialogTest, CancelKeepsSamplesButNotLoaded)
{
    CWaveData w(m_stereo.c_str());
    ASSERT_TRUE(w.m_bWaveLoaded);
    VSTGUI::StandIn::setFileSelectorResponse({});
    // Cancelling clears the loaded flag but leaves the stereo file's four samples in place, unlike
    // the refused choice below.
    EXPECT_FALSE(w.initWithUserWAVFile(nullptr));
    EXPECT_FALSE(w.m_bWaveLoaded);
    ASSERT_NE(w.m_pWaveBuffer, nullptr);
    EXPECT_EQ(w.m_uSampleCount, 4u);
}

TEST_F(WaveDataDialogTest, RefusedChoiceLeavesNoSamples)
{
    CWaveData w(m_stereo.c_str());
    VSTGUI::StandIn::setFileSelectorResponse({m_eightBit});
    EXPECT_FALSE(w.initWithUserWAVFile(nullptr));
    EXPECT_FALSE(w.m_bWaveLoaded);
    EXPECT_EQ(w.m_pWaveBuffer, nullptr);
    EXPECT_EQ(w.m_uSampleCount, 0u);
}
} // namespace
