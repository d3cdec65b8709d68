// The render callback: audio and channel counts, meters, several instances per call, whole
// buffers, MIDI and transport.
#include <algorithm>
#include <cmath>

#include "AAX_CEffectGUI.h"
#include "aax_test_host.h"

using AaxRender = AaxHostTest;

namespace
{

// Builds a three-byte MIDI packet whose timestamp is the frame offset inside the render buffer;
// every other packet field stays zero from value-initialisation.
AAX_CMidiPacket Packet(uint32_t offset, uint8_t status, uint8_t data1, uint8_t data2)
{
    AAX_CMidiPacket packet{};
    packet.mTimestamp = offset;
    packet.mLength = 3;
    packet.mData[0] = status;
    packet.mData[1] = data1;
    packet.mData[2] = data2;
    return packet;
}

// Returns the largest absolute sample in a channel, the value the meter taps are compared against;
// an empty channel gives 0.
float Peak(const std::vector<float>& channel)
{
    float peak = 0.0f;
    for (float v : channel)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

} // namespace

TEST_F(AaxRender, StereoGainAndMeters)
{
    aaxhost::Instance& instance = make(kStereo);
    instance.setNormalized("1", 0.01); // gain 1.5
    Buffers buffers(2, 2, 64);
    // Dividing by the gain makes this sample come out at -0.8, so the right meter must read at
    // least 0.8, which checks that the peak is taken from absolute values.
    buffers.in[1][17] = 0.8f / 1.5f * -1.0f;
    render(instance, buffers);
    // Every sample on both channels, including the planted one, must be exactly the input times
    // 1.5.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ(buffers.in[c][i] * 1.5f, buffers.out[c][i]) << c << " " << i;
    EXPECT_FLOAT_EQ(Peak(buffers.out[0]), instance.meterTap(0));
    EXPECT_FLOAT_EQ(Peak(buffers.out[1]), instance.meterTap(1));
    EXPECT_GE(instance.meterTap(1), 0.8f - 1e-6f);
    // The probe keeps the channel counts of the last frame it saw, here two in and two out.
    EXPECT_EQ(2u, probe().lastFrameInputs);
    EXPECT_EQ(2u, probe().lastFrameOutputs);
}

TEST_F(AaxRender, MonoLeavesTheSecondMeterAlone)
{
    aaxhost::Instance& instance = make(kMono);
    Buffers buffers(1, 1, 32);
    // No input is written here, so the check that the first meter is above zero relies on Buffers
    // filling inputs with non-silent data; a mono instance must leave the second meter at 0.
    render(instance, buffers);
    EXPECT_FLOAT_EQ(Peak(buffers.out[0]), instance.meterTap(0));
    EXPECT_GT(instance.meterTap(0), 0.0f);
    EXPECT_EQ(0.0f, instance.meterTap(1));
}

// Every pairing of input and output channel counts: channels with both are processed (one or
// two inputs) or copied (other counts); outputs without an input are silent.
TEST_F(AaxRender, ChannelCounts)
{
    // When processed is true, paired channels get the gain; when it is false, they are copied
    // unchanged.
    const struct
    {
        int32_t in, out;
        bool processed;
    } cases[] = {{1, 1, true},
                 {2, 2, true},
                 {1, 2, true},
                 {2, 1, true},
                 {0x20003, 0x20003, false},
                 {0x20003, 1, false},
                 {1, 0x20003, true},
                 {0, 2, false}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.in) + " -> " + std::to_string(test.out));
        aaxhost::Instance& instance = make(kStereo);
        instance.setNormalized("1", 0.02); // gain 3
        instance.setStemFormats(test.in, test.out);
        // Buffers are sized from the channel counts the instance derives from the stem formats,
        // not from the raw values in the table.
        Buffers buffers(instance.inputChannels(), instance.outputChannels(), 16);
        render(instance, buffers);
        const int paired = std::min(instance.inputChannels(), instance.outputChannels());
        for (int c = 0; c < instance.outputChannels(); ++c)
            for (int i = 0; i < 16; ++i)
            {
                // Worked case {1, 2, true}: paired is 1, so output 0 is input 0 times 3 and output
                // 1 must be 0; for {0, 2, false}, paired is 0 and both outputs must be silent.
                const float expected =
                    c >= paired ? 0.0f : buffers.in[c][i] * (test.processed ? 3.0f : 1.0f);
                ASSERT_FLOAT_EQ(expected, buffers.out[c][i]) << c << " " << i;
            }
    }
}

TEST_F(AaxRender, FailedStemQueriesTouchNoOutput)
{
    aaxhost::Instance& instance = make(kStereo);
    // With the stem format queries failing, the render must stop before writing, so every output
    // sample keeps the sentinel that Buffers put there.
    instance.controller().stemFormatQueriesFail = true;
    Buffers buffers(2, 2, 16);
    render(instance, buffers);
    for (const auto& channel : buffers.out)
        for (float v : channel)
            EXPECT_EQ(Buffers::kSentinel, v);
}

TEST_F(AaxRender, ContextWithoutInstanceIsSkipped)
{
    aaxhost::Instance& instance = make(kStereo);
    *static_cast<uint64_t*>(instance.privateData(0)) = 0;
    Buffers buffers(2, 2, 16);
    render(instance, buffers);
    for (const auto& channel : buffers.out)
        for (float v : channel)
            EXPECT_EQ(Buffers::kSentinel, v);
    EXPECT_EQ(0u, probe().framesProcessed);
}

TEST_F(AaxRender, SeveralInstancesInOneCall)
{
    aaxhost::Instance& a = make(kMono);
    aaxhost::Instance& b = make(kStereo);
    aaxhost::Instance& c = make(kStereo);
    a.setNormalized("1", 0.02); // gain 3
    b.setNormalized("1", 0.01); // gain 1.5
    // The third instance is bypassed. Its output must equal its input exactly and its plug-in must
    // process no frames, while the other two still apply their gains in the same call.
    c.setNormalized("MasterBypassID", 1.0);
    Buffers ba(1, 1, 32), bb(2, 2, 32), bc(2, 2, 32);
    a.setAudio(ba.inPtr.data(), ba.outPtr.data(), 32);
    b.setAudio(bb.inPtr.data(), bb.outPtr.data(), 32);
    c.setAudio(bc.inPtr.data(), bc.outPtr.data(), 32);
    aaxhost::Instance* all[] = {&a, &b, &c};
    // One call renders all three contexts; probe(n) follows the order in which the instances were
    // made.
    ASSERT_TRUE(aaxhost::renderInstances(all, 3));
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_FLOAT_EQ(ba.in[0][i] * 3.0f, ba.out[0][i]);
        EXPECT_FLOAT_EQ(bb.in[1][i] * 1.5f, bb.out[1][i]);
        EXPECT_EQ(bc.in[1][i], bc.out[1][i]);
    }
    EXPECT_EQ(32u, probe(0).framesProcessed);
    EXPECT_EQ(32u, probe(1).framesProcessed);
    EXPECT_EQ(0u, probe(2).framesProcessed);
}

TEST_F(AaxRender, MeterVariablesGoBackToTheirParameters)
{
    ProbeSetup config = aaxprobe::orvanelShape();
    // A meterOutput of 0.25 makes the render post one write-back request each for parameters "6"
    // and "7"; the value reaches the data model only once the pending requests are applied.
    config.meterOutput = 0.25f;
    aaxhost::Instance& instance = make(kStereo, config);
    Buffers buffers(2, 2, 16);
    render(instance, buffers);
    EXPECT_EQ(1u, instance.automation().requestCount("6"));
    EXPECT_EQ(1u, instance.automation().requestCount("7"));
    instance.applyPendingRequests();
    double value = 0;
    instance.dataModel()->GetParameterNormalizedValue("6", &value);
    EXPECT_DOUBLE_EQ(0.25, value);
}

TEST_F(AaxRender, WholeBuffers)
{
    ProbeSetup config = aaxprobe::orvanelShape();
    // wholeBuffers sends audio through a single whole-buffer call instead of the per-frame MIDI
    // hook, so callCount stays 0; allMIDI hands the plug-in the MIDI list, which must be empty
    // after the call.
    config.wholeBuffers = true;
    config.allMIDI = true;
    aaxhost::Instance& instance = make(kStereo, config);
    instance.setNormalized("1", 0.02);
    instance.midi().setPackets({Packet(0, 0x90, 60, 100), Packet(3, 0xC0, 5, 0)});
    Buffers buffers(2, 2, 64);
    render(instance, buffers);
    EXPECT_EQ(1, probe().wholeBufferCalls);
    EXPECT_EQ(2u, probe().wholeBuffers[0].channels);
    EXPECT_EQ(0, probe().callCount);
    EXPECT_FLOAT_EQ(buffers.in[1][5] * 3.0f, buffers.out[1][5]);
    EXPECT_FLOAT_EQ(Peak(buffers.out[1]), instance.meterTap(1));
    // Host info is gathered once per render.
    EXPECT_EQ(1, probe().hostInfoCount);
    ASSERT_NE(nullptr, probe().midiList);
    EXPECT_EQ(0u, probe().midiList->getEventCount());

    // The second meter takes whole buffers only from a stereo output.
    instance.setStemFormats(AAX_eStemFormat_Stereo, AAX_eStemFormat_LCR);
    // With two inputs and a three-channel LCR output, channel 1 is still processed, but the second
    // meter keeps 0 because the output is not stereo.
    Buffers lcr(2, 3, 64);
    render(instance, lcr);
    EXPECT_FLOAT_EQ(lcr.in[1][5] * 3.0f, lcr.out[1][5]);
    EXPECT_FLOAT_EQ(Peak(lcr.out[0]), instance.meterTap(0));
    EXPECT_EQ(0.0f, instance.meterTap(1));
}

// Each packet reaches its hook at the frame of its offset.
TEST_F(AaxRender, MidiDispatch)
{
    // The low nibble of the status is the channel. Note-on with velocity 0 arrives as NoteOff.
    // Controllers 123 and 126 arrive as an all-notes-off NoteOff, and controller 1 as ModWheel
    // with its value in a. Pitch bend is data2 times 128 plus data1, minus 8192, so (0,0) gives
    // -8192 and -1, (0,64) gives 0 and 0, and (127,127) gives 8191 and 1. Program change and
    // controller 7 reach no hook without allMIDI.
    const struct
    {
        AAX_CMidiPacket packet;
        bool allMIDI;
        MidiCall expected; // kind Message with frame 99: nothing expected
    } cases[] = {
        {Packet(2, 0x91, 60, 100), false, {MidiCall::NoteOn, 1, 60, 100, false, 0, 0, 2, 0}},
        {Packet(0, 0x92, 61, 0), false, {MidiCall::NoteOff, 2, 61, 0, false, 0, 0, 0, 0}},
        {Packet(1, 0x83, 62, 40), false, {MidiCall::NoteOff, 3, 62, 40, false, 0, 0, 1, 0}},
        {Packet(0, 0xB4, 123, 0), false, {MidiCall::NoteOff, 4, 0, 0, true, 0, 0, 0, 0}},
        {Packet(0, 0xB4, 126, 3), false, {MidiCall::NoteOff, 4, 0, 0, true, 0, 0, 0, 0}},
        {Packet(5, 0xB5, 1, 77), false, {MidiCall::ModWheel, 5, 77, 0, false, 0, 0, 5, 0}},
        {Packet(0, 0xE0, 0, 0), false, {MidiCall::PitchBend, 0, 0, 0, false, -8192, -1.0f, 0, 0}},
        {Packet(0, 0xE0, 0, 64), false, {MidiCall::PitchBend, 0, 0, 0, false, 0, 0.0f, 0, 0}},
        {Packet(0, 0xE0, 127, 127), false, {MidiCall::PitchBend, 0, 0, 0, false, 8191, 1.0f, 0, 0}},
        {Packet(0, 0xC6, 9, 0), true, {MidiCall::Message, 6, 9, 0, false, 0, 0, 0, 0xC0}},
        {Packet(0, 0xC6, 9, 0), false, {MidiCall::Message, 0, 0, 0, false, 0, 0, 99, 0}},
        {Packet(0, 0xB0, 7, 100), false, {MidiCall::Message, 0, 0, 0, false, 0, 0, 99, 0}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.packet.mData[0]) + " " +
                     std::to_string(test.packet.mData[1]));
        ProbeSetup config = aaxprobe::orvanelShape();
        config.allMIDI = test.allMIDI;
        aaxhost::Instance& instance = make(kStereo, config);
        instance.midi().setPackets({test.packet});
        Buffers buffers(2, 2, 8);
        render(instance, buffers);
        // probes.back() is the probe of the instance made in this iteration.
        ProbeEffect& p = *probes.back();
        // Frame 99 marks the cases where no hook may fire at all.
        if (test.expected.frame == 99)
        {
            EXPECT_EQ(0, p.callCount);
            continue;
        }
        ASSERT_EQ(1, p.callCount);
        const MidiCall& call = p.calls[0];
        EXPECT_EQ(test.expected.kind, call.kind);
        EXPECT_EQ(test.expected.channel, call.channel);
        EXPECT_EQ(test.expected.a, call.a);
        EXPECT_EQ(test.expected.b, call.b);
        EXPECT_EQ(test.expected.allNotesOff, call.allNotesOff);
        EXPECT_EQ(test.expected.bend, call.bend);
        EXPECT_FLOAT_EQ(test.expected.normalized, call.normalized);
        EXPECT_EQ(test.expected.frame, call.frame);
        // With allMIDI, a program change arrives as Message carrying only the upper nibble of the
        // status, 0xC0.
        EXPECT_EQ(test.expected.status, call.status);
    }
}

TEST_F(AaxRender, LatePacketIsDroppedAndTheListIsClearedAfterTheCall)
{
    aaxhost::Instance& instance = make(kStereo);
    instance.midi().setPackets(
        {Packet(5, 0x90, 60, 1), Packet(2, 0x90, 61, 1), Packet(6, 0x90, 62, 1)});
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    ASSERT_EQ(2, probe().callCount);
    EXPECT_EQ(60u, probe().calls[0].a);
    EXPECT_EQ(62u, probe().calls[1].a);
    ASSERT_NE(nullptr, probe().midiList);
    // The list the plug-in saw is emptied after the call, so no packet carries over into the next
    // render.
    EXPECT_EQ(0u, probe().midiList->getEventCount());
}

TEST_F(AaxRender, TransportReachesThePlugIn)
{
    aaxhost::Instance& instance = make(kStereo);
    aaxhost::Transport& transport = instance.transport();
    transport.tempo = 97.5;
    transport.meterNumerator = 7;
    transport.meterDenominator = 8;
    transport.playing = true;
    transport.sampleLocation = (int64_t(1) << 32) + 480; // past 2^32 samples
    transport.tickPosition = 123456;
    transport.looping = true;
    transport.loopStart = 10;
    transport.loopEnd = 20;
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    const HOST_INFO& info = probe().lastHostInfo;
    // A position above 2^32 must come through as a full 64-bit value; the seconds are that sample
    // position divided by 48000.
    EXPECT_EQ((uint64_t(1) << 32) + 480, info.uSamplePosition);
    EXPECT_DOUBLE_EQ(double((int64_t(1) << 32) + 480) / 48000.0, info.dSecondsPosition);
    EXPECT_EQ(97.5, info.dBPM);
    EXPECT_EQ(7.0f, info.fTimeSigNumerator);
    EXPECT_EQ(8u, info.uTimeSigDenominator);
    EXPECT_TRUE(info.bAAXIsPlaying);
    EXPECT_EQ(123456, info.nAAXTickPosition);
    EXPECT_TRUE(info.bAAXLooping);
    EXPECT_EQ(10, info.nAAXLoopStart);
    EXPECT_EQ(20, info.nAAXLoopEnd);

    // Every query failing leaves the defaults; a position before the start reads as 0.
    transport.failMask = ~0u;
    render(instance, buffers);
    const HOST_INFO& defaults = probe().lastHostInfo;
    EXPECT_EQ(0u, defaults.uSamplePosition);
    EXPECT_EQ(0.0, defaults.dSecondsPosition);
    EXPECT_EQ(120.0, defaults.dBPM);
    EXPECT_EQ(0.0f, defaults.fTimeSigNumerator);
    EXPECT_EQ(0u, defaults.uTimeSigDenominator);
    EXPECT_FALSE(defaults.bAAXIsPlaying);
    EXPECT_EQ(0, defaults.nAAXTickPosition);
    EXPECT_FALSE(defaults.bAAXLooping);
    transport.failMask = 0;
    // A negative sample location is clamped to 0 instead of wrapping in the unsigned field.
    transport.sampleLocation = -4800;
    render(instance, buffers);
    EXPECT_EQ(0u, probe().lastHostInfo.uSamplePosition);
    // Three renders so far, each gathering host info once.
    EXPECT_EQ(3, probe().hostInfoCount);
}

TEST_F(AaxRender, HostWithoutSampleRateTimesIn44100)
{
    aaxhost::InstanceOptions options;
    options.hasSampleRate = false;
    aaxhost::Instance& instance = make(kStereo, aaxprobe::orvanelShape(), options);
    instance.transport().sampleLocation = 88200;
    Buffers buffers(2, 2, 8);
    render(instance, buffers);
    // Without a sample rate the host times at 44100, so 88200 samples read as 2.0 seconds.
    EXPECT_DOUBLE_EQ(2.0, probe().lastHostInfo.dSecondsPosition);
}

// The AAX binding declares no sidechain and offers no output-only components: a plug-in that
// asks for either is rendered as any other, and its sidechain hook is never called.
TEST_F(AaxRender, SidechainAndOutputOnlyFlagsChangeNothing)
{
    ProbeSetup config = aaxprobe::orvanelShape();
    config.sidechain = true;
    config.noAudioInput = true;
    aaxhost::Instance& instance = make(kStereo, config);
    // Both components must still declare exactly one audio input field each, despite the sidechain
    // and noAudioInput flags.
    EXPECT_EQ(2u, effect->components.size());
    for (const aaxhost::ComponentRecord& component : effect->components)
        EXPECT_EQ(1u, std::count_if(component.fields.begin(), component.fields.end(),
                                    [](const aaxhost::FieldDecl& f)
                                    { return f.kind == aaxhost::FieldDecl::AudioIn; }));
    instance.setNormalized("1", 0.02);
    Buffers buffers(2, 2, 32);
    render(instance, buffers);
    EXPECT_FLOAT_EQ(buffers.in[1][9] * 3.0f, buffers.out[1][9]);
    // An auxCount of 0 shows the sidechain hook was never called.
    EXPECT_EQ(0, probe().auxCount);
}

// A host that hands no buffer arrays gets no crash: nothing is read or written.
TEST_F(AaxRender, MissingBufferArrays)
{
    for (bool wholeBuffers : {false, true})
    {
        ProbeSetup config = aaxprobe::orvanelShape();
        config.wholeBuffers = wholeBuffers;
        aaxhost::Instance& instance = make(kStereo, config);
        Buffers buffers(2, 2, 16);
        instance.setAudio(nullptr, buffers.outPtr.data(), 16);
        // The context is used as an array of pointers whose slot 1 holds the input array and slot
        // 2 the output array.
        auto* context = static_cast<void**>(instance.context());
        context[1] = nullptr; // no input array
        aaxhost::Instance* list[] = {&instance};
        ASSERT_TRUE(aaxhost::renderInstances(list, 1));
        // With the input array gone, every output sample is expected to read 0 rather than the
        // sentinel.
        for (const auto& channel : buffers.out)
            for (float v : channel)
                EXPECT_EQ(0.0f, v);
        context[2] = nullptr; // no output array either
        // With both arrays gone, the call must still report success.
        ASSERT_TRUE(aaxhost::renderInstances(list, 1));
    }
}

namespace
{

// A GUI object that records the parameter reports the host sends it.
class ReportedGUI : public AAX_CEffectGUI
{
public:
    // Factory whose address goes into the effect's procedure table, so that the host builds this
    // GUI class.
    static AAX_IEffectGUI* Create() { return new ReportedGUI(); }
    AAX_Result ParameterUpdated(AAX_CParamID id) override
    {
        updated.push_back(id);
        return AAX_SUCCESS;
    }
    void CreateViewContainer() override {}
    void DeleteViewContainer() override {}
    std::vector<std::string> updated;
};

} // namespace

// The host answers the meter write-backs on its main thread and tells the GUI object.
TEST_F(AaxRender, AnsweredMeterRequestsReachTheGuiObject)
{
    // Replacing the GUI creation entry before make means instance.gui() returns a ReportedGUI,
    // which the static_cast below relies on.
    collection.effects[0].second->procPtrs[kAAX_ProcPtrID_Create_EffectGUI] =
        (void*)&ReportedGUI::Create;
    ProbeSetup config = aaxprobe::orvanelShape();
    config.meterOutput = 0.75f;
    aaxhost::Instance& instance = make(kStereo, config);
    auto* gui = static_cast<ReportedGUI*>(instance.gui());
    ASSERT_NE(nullptr, gui);
    aaxhost::ViewContainer view;
    gui->SetViewContainer(&view);
    // Attaching a view makes the GUI hear of each parameter in the instance's parameter order; the
    // list is then cleared so that only reports caused by the render remain.
    EXPECT_EQ(instance.parameterIDs(), gui->updated);
    gui->updated.clear();
    Buffers buffers(2, 2, 16);
    render(instance, buffers);
    instance.applyPendingRequests();
    // Once the requests are answered, the GUI hears of "6" and then "7", and "7" holds the 0.75
    // meter value.
    EXPECT_EQ((std::vector<std::string>{"6", "7"}), gui->updated);
    double value = 0;
    instance.dataModel()->GetParameterNormalizedValue("7", &value);
    EXPECT_DOUBLE_EQ(0.75, value);
}
