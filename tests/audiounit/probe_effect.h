#pragma once

// ProbeEffect: a small effect for test builds of the Audio Unit binding. Its flags come from
// ProbeEffect::config() at construction, and it records, in fixed arrays (nothing allocates
// while rendering), every hook the binding calls.
//
// Controls, in list order:
//   0 "Gain"  float 0..2, ID 10, unit "x", default 1     (type 100)
//   1 "Count" int -5..5,  ID 11                          (type 100)
//   2 "Mode"  UINT 0..2,  ID 12, list "A,B,C"            (type 102)
//   3 "Level" meter,      ID 50 (meter slot 0)           (type 103)
//   4 "Peak"  meter,      ID 4097 (meter slot 11)        (type 103)
// Preset n sets Gain n + 0.5, Count n - 3, Mode n % 3, the joystick axes 0.1 n and -0.1 n;
// preset 5 has a joystick program of its own.
// processAudioFrame: out[0] = gain * in[0] + 0.5 * in[1], out[1] = gain * in[1] - 0.25 * in[0]
// (out[1] only with two output channels); the meter "Level" takes |in[0]|, "Peak" 0.25.

#include <cstdint>

#include "plugin.h"

struct ProbeConfig
{
    bool bCustomVSTGUI = true;
    bool bNoAudioInput = false;
    bool bReceiveAllMIDI = false;
    bool bWholeBuffers = false;
    bool bSidechain = false;
    float fLatencySamples = 0.0f;
    int nThrowInConstructor =
        0; // 1 std::bad_alloc, 2 the int 42, 3 CAXException -10875, 4 OSErr -5, 5 a text
};

class ProbeEffect : public CPlugIn
{
public:
    static constexpr int kMaxRecords = 4096;

    ProbeEffect();
    ~ProbeEffect() override;

    static ProbeConfig& config();
    static ProbeEffect* last(); // the most recently constructed probe

    bool prepareForPlay() override;
    bool processAudioFrame(float* pInputBuffer, float* pOutputBuffer, uint32_t uNumInputChannels,
                           uint32_t uNumOutputChannels) TVX_NONBLOCKING override;
    bool userInterfaceChange(int nControlID) TVX_NONBLOCKING override;
    bool joystickControlChange(float fControlA, float fControlB, float fControlC, float fControlD,
                               float fACMix, float fBDMix) TVX_NONBLOCKING override;
    bool processVSTAudioBuffer(float** ppInputs, float** ppOutputs, uint32_t uNumChannels,
                               int nFrames) TVX_NONBLOCKING override;
    bool midiMessage(unsigned char cChannel, unsigned char cStatus, unsigned char cData1,
                     unsigned char cData2) TVX_NONBLOCKING override;
    void processTavrixMessage(uint32_t uMessage,
                              PROCESS_INFO& processInfo) TVX_NONBLOCKING override;
    bool processAuxInputBus(audioProcessData* pAudioProcessData) TVX_NONBLOCKING override;

    // Bound variables.
    float m_fGain = 1.0f;
    int32_t m_nCount = 0;
    uint32_t m_uMode = 0;
    float m_fLevel = 0.0f;
    float m_fPeak = 0.0f;

    // ---- records ----
    int prepareCount = 0;
    IMidiEventList* offeredMidiList = nullptr;

    int uiChangeCount = 0;
    int uiChanges[kMaxRecords] = {};

    int joystickCount = 0;

    struct Midi
    {
        unsigned char channel, status, data1, data2;
        uint32_t frame; // frames processed before it
    };
    int midiCount = 0;
    Midi midi[kMaxRecords] = {};

    uint32_t frameCount = 0; // processAudioFrame calls
    uint32_t lastInChannels = 99, lastOutChannels = 99;
    float lastInput[2] = {};
    uint64_t samplePositions[kMaxRecords] = {};
    HOST_INFO firstHostInfo{}; // at the first frame of the latest render call... of all calls
    bool bHostInfoTaken = false;

    struct Aux
    {
        float frame[2];
        uint32_t channels;
        bool bufferMode;
        const float* buffers[2];
        bool enabled;
    };
    int auxCount = 0;
    Aux aux[kMaxRecords] = {};

    struct Buffers
    {
        bool in0, in1, out0, out1;
        uint32_t channels;
        int frames;
    };
    int bufferCount = 0;
    Buffers buffers[64] = {};
};
