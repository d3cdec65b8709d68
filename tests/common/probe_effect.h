#pragma once

// ProbeEffect: the test plug-in of the core and binding tests. Its controls and flags come from a
// ProbeSetup; it records every hook that reaches it. The records are sized at construction, so
// that nothing allocates on the render thread.

#include <cstdint>
#include <string>
#include <vector>

#include "plugin.h"

class ProbeEffect;

// Brace-built in this field order: {name, ctrlType, dataType, min, max, value, units, enumList,
// controlID}.
struct ProbeControl
{
    // A control ID equal to the list index unless one is given.
    static constexpr uint32_t kIndexID = UINT32_MAX;

    std::string name{};
    uint32_t ctrlType = kCtrlContinuous;
    uint32_t dataType = kDataFloat;
    float min = 0.0f, max = 1.0f, value = 0.0f;
    std::string units{};
    std::string enumList{};
    uint32_t controlID = kIndexID;
    bool logTaper = false;
    bool voltOctaveTaper = false;
};

// Writes one output frame (and the meters); without one, each channel is its input times the gain
// and every meter takes ProbeSetup::meterOutput.
using ProbeFrameRule = void (*)(ProbeEffect& probe, const float* in, float* out, uint32_t nIn,
                                uint32_t nOut);

struct ProbeSetup
{
    std::vector<ProbeControl> controls;
    bool customGUI = true;
    bool wholeBuffers = false;
    bool allMIDI = false;
    bool sidechain = false;    // asks for a sidechain input
    bool noAudioInput = false; // asks for output-only configurations
    float latency = 0.0f;
    // The value every meter takes after each processed buffer or frame (default frame rule).
    float meterOutput = 0.0f;
    ProbeFrameRule frameRule = nullptr;
    // For a binding's factory: which exception it throws instead of creating the probe (0: none).
    int throwInFactory = 0;
    // Its answers to the own-GUI messages: none of its own (message 5 says no), or yes to
    // message 5 and then a refusal of message 6, or a window of kOwnGUIWidth x kOwnGUIHeight.
    enum OwnGUI
    {
        kNoOwnGUI,
        kOwnGUIRefused,
        kOwnGUIOpens
    } ownGUI = kNoOwnGUI;
    static constexpr int32_t kOwnGUIWidth = 320, kOwnGUIHeight = 200;

    // n float controls 0..1, the first at 1, no meters.
    static ProbeSetup floats(int n);
    // One control of each type, in order: meters (103) without a value type, enumerated controls
    // (102) with the items "A,B", every other type a float 0..1.
    static ProbeSetup ofTypes(const std::vector<uint32_t>& types);
};

// One MIDI hook call; a and b are the note and velocity, the wheel value, or the data bytes.
struct MidiCall
{
    enum Kind
    {
        NoteOn,
        NoteOff,
        ModWheel,
        PitchBend,
        Message
    } kind;
    uint32_t channel, a, b;
    bool allNotesOff;
    int bend;
    float normalized;
    uint32_t frame; // frames processed before the call
    uint32_t status;
};

class ProbeEffect : public CPlugIn
{
public:
    static constexpr int kMaxControls = 64;
    static constexpr int kMaxRecords = 4096;

    explicit ProbeEffect(const ProbeSetup& setup);
    ~ProbeEffect() override;

    // The setup a binding's factory creates the next probe with, and the last probe created.
    static ProbeSetup& next();
    static ProbeEffect* last();

    bool prepareForPlay() override;
    bool processAudioFrame(float* in, float* out, uint32_t nIn,
                           uint32_t nOut) TVX_NONBLOCKING override;
    bool processVSTAudioBuffer(float** in, float** out, uint32_t channels,
                               int frames) TVX_NONBLOCKING override;
    bool userInterfaceChange(int controlID) TVX_NONBLOCKING override;
    bool joystickControlChange(float a, float b, float c, float d, float ac,
                               float bd) TVX_NONBLOCKING override;
    bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity) TVX_NONBLOCKING override;
    bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity,
                     bool allOff) TVX_NONBLOCKING override;
    bool midiModWheel(uint32_t channel, uint32_t value) TVX_NONBLOCKING override;
    bool midiPitchBend(uint32_t channel, int bend, float normalized) TVX_NONBLOCKING override;
    bool midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                     unsigned char data2) TVX_NONBLOCKING override;
    void processTavrixMessage(uint32_t message, PROCESS_INFO& info) TVX_NONBLOCKING override;
    bool processAuxInputBus(audioProcessData* data) TVX_NONBLOCKING override;
    // Answers the own-GUI messages as the setup says; every other message goes to the base.
    void* showGUI(VSTGUI_VIEW_INFO* pInfo) override;

    CUICtrl& ctrl(uint32_t listIndex) { return *m_ppControlTable[listIndex]; }
    float gain() const { return tvxLoadRelaxed(&floats[0]); }
    // userInterfaceChange calls for one control ID.
    int changesOf(int controlID) const;
    void forgetCalls();

    ProbeSetup setup;

    // Bound variables, by list index.
    float floats[kMaxControls] = {};
    double doubles[kMaxControls] = {};
    int32_t ints[kMaxControls] = {};
    uint32_t uints[kMaxControls] = {};
    float meters[kMaxControls] = {};

    // ---- records ----
    int prepareCount = 0;
    IMidiEventList* midiList = nullptr; // the list the last kTvxMsgMidiEventList offered

    int changeCount = 0;
    std::vector<int> changedIDs; // in call order

    int joystickCalls = 0;
    float joystickMix[6] = {}; // the last call's A, B, C, D, AC, BD

    int callCount = 0;
    std::vector<MidiCall> calls;

    uint32_t frameCalls = 0;      // processAudioFrame calls
    uint32_t framesProcessed = 0; // frames by either path
    uint32_t lastFrameInputs = 99, lastFrameOutputs = 99;
    float lastInput[2] = {};
    std::vector<uint64_t> samplePositions; // at each processAudioFrame call
    HOST_INFO firstHostInfo{};             // at the first processAudioFrame call
    bool hostInfoTaken = false;
    HOST_INFO lastHostInfo{}; // the last one kTvxMsgHostInfo handed over
    int hostInfoCount = 0;

    struct Aux
    {
        float frame[2];
        uint32_t channels;
        bool bufferMode;
        const float* buffers[2];
        bool enabled;
    };
    int auxCount = 0;
    std::vector<Aux> aux;

    struct WholeBuffer
    {
        bool in0, in1, out0, out1; // which of the first two channel pointers were set
        uint32_t channels;
        int frames;
    };
    int wholeBufferCalls = 0;
    std::vector<WholeBuffer> wholeBuffers;

    // Every GUI message but the timer's, as it arrived (main thread only).
    std::vector<VSTGUI_VIEW_INFO> guiMessages;
    // The numbers of those that open and close windows (0, 1, 5, 6 and 7), in order.
    std::vector<uint32_t> windowMessages() const;
    // The first message of that number; null when none came.
    const VSTGUI_VIEW_INFO* firstMessage(uint32_t uMessage) const;

private:
    void record(const MidiCall& call) TVX_NONBLOCKING;
    void publishMeters() TVX_NONBLOCKING;
};
