#pragma once
// A small effect whose controls, flags and hooks a test sets, for driving the AAX binding through
// paths the Orvanel effect leaves unused. Its hooks record what reaches them in fixed arrays,
// so that they allocate nothing on the render thread.
#include <string>
#include <vector>

#include "plugin.h"

struct ProbeControl
{
    std::string name;
    uint32_t ctrlType = kCtrlContinuous;
    uint32_t dataType = kDataFloat;
    float min = 0.0f, max = 1.0f, value = 0.0f;
    std::string units;
    std::string enumList;
    bool logTaper = false;
    bool voltOctaveTaper = false;
};

struct ProbeConfig
{
    std::vector<ProbeControl> controls;
    bool customGUI = true;
    bool wholeBuffers = false;
    bool allMIDI = false;
    bool sidechain = false;    // asks for a sidechain input
    bool noAudioInput = false; // asks for output-only configurations
    float latency = 0.0f;
    // The value every meter variable takes after each processed buffer or frame.
    float meterOutput = 0.0f;

    // Orvanel's shape: Gain (list index 0), three more floats, an enumerated switch, two meters.
    static ProbeConfig orvanelShape();
    // n float controls 0..1, no meters.
    static ProbeConfig floats(int n);
};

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
};

class ProbePlugIn : public CPlugIn
{
public:
    static constexpr int kMaxControls = 64;
    static constexpr int kMaxCalls = 64;

    explicit ProbePlugIn(const ProbeConfig& config);
    ~ProbePlugIn() override;

    // The probe the next data model creates, and the last one created.
    static ProbeConfig sNextConfig;
    static ProbePlugIn* sLast;

    bool processAudioFrame(float* in, float* out, uint32_t nIn,
                           uint32_t nOut) TVX_NONBLOCKING override;
    bool processVSTAudioBuffer(float** in, float** out, uint32_t channels,
                               int frames) TVX_NONBLOCKING override;
    bool userInterfaceChange(int controlID) TVX_NONBLOCKING override;
    bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity) TVX_NONBLOCKING override;
    bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity,
                     bool allOff) TVX_NONBLOCKING override;
    bool midiModWheel(uint32_t channel, uint32_t value) TVX_NONBLOCKING override;
    bool midiPitchBend(uint32_t channel, int bend, float normalized) TVX_NONBLOCKING override;
    bool midiMessage(unsigned char channel, unsigned char status, unsigned char data1,
                     unsigned char data2) TVX_NONBLOCKING override;
    void processTavrixMessage(uint32_t message, PROCESS_INFO& info) TVX_NONBLOCKING override;
    bool processAuxInputBus(audioProcessData* data) TVX_NONBLOCKING override;

    float gain() const { return floats[0]; }

    ProbeConfig config;
    float floats[kMaxControls] = {};
    int32_t ints[kMaxControls] = {};
    uint32_t uints[kMaxControls] = {};
    float meters[kMaxControls] = {};

    uint32_t framesProcessed = 0;
    int wholeBufferCalls = 0;
    int auxInputCalls = 0;
    uint32_t lastWholeBufferChannels = 0;
    uint32_t lastFrameInputs = 0, lastFrameOutputs = 0;
    int interfaceChanges[kMaxControls] = {}; // by control ID (= list index)
    MidiCall calls[kMaxCalls] = {};
    int callCount = 0;
    HOST_INFO lastHostInfo{};
    int hostInfoCount = 0;
    IMidiEventList* midiList = nullptr;

private:
    void record(const MidiCall& call) TVX_NONBLOCKING;
    void publishMeters() TVX_NONBLOCKING;
};
