#pragma once

// CPlugIn: base class of every effect of the framework; the only face of an effect that the
// bindings and the editor see. Knows no host format.

#include <cstdint>

#include "nonblocking.h"
#include "pluginconstants.h"
#include "pluginobjects.h"
#include "synthfunctions.h"

// CoreFoundation's string type, declared as CoreFoundation.h declares it.
typedef const struct __CFString* CFStringRef;

class CPlugIn
{
public:
    CPlugIn();
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;

    // ---- virtual hooks, in slot order; the base versions do nothing and report success ----
    virtual ~CPlugIn();            // slots 0, 1
    virtual bool prepareForPlay(); // 2
    virtual bool processAudioFrame(float* pInputBuffer, float* pOutputBuffer,
                                   uint32_t uNumInputChannels,
                                   uint32_t uNumOutputChannels) TVX_NONBLOCKING; // 3
    virtual bool userInterfaceChange(int nControlID) TVX_NONBLOCKING;            // 4
    virtual bool initialize();                                                   // 5
    virtual bool joystickControlChange(float fControlA, float fControlB, float fControlC,
                                       float fControlD, float fACMix,
                                       float fBDMix) TVX_NONBLOCKING; // 6
    virtual bool processTavrixAudioBuffer(float* pInputBuffer, float* pOutputBuffer,
                                          uint32_t uNumInputChannels, uint32_t uNumOutputChannels,
                                          uint32_t uBufferSize) TVX_NONBLOCKING; // 7
    virtual bool processVSTAudioBuffer(float** ppInputs, float** ppOutputs, uint32_t uNumChannels,
                                       int nFrames) TVX_NONBLOCKING; // 8
    virtual bool midiNoteOn(uint32_t uChannel, uint32_t uMIDINote,
                            uint32_t uVelocity) TVX_NONBLOCKING; // 9
    virtual bool midiNoteOff(uint32_t uChannel, uint32_t uMIDINote, uint32_t uVelocity,
                             bool bAllNotesOff) TVX_NONBLOCKING;                      // 10
    virtual bool midiModWheel(uint32_t uChannel, uint32_t uModValue) TVX_NONBLOCKING; // 11
    virtual bool midiPitchBend(uint32_t uChannel, int nActualPitchBendValue,
                               float fNormalizedPitchBendValue) TVX_NONBLOCKING; // 12
    virtual bool midiClock() TVX_NONBLOCKING;                                    // 13
    virtual bool midiMessage(unsigned char cChannel, unsigned char cStatus, unsigned char cData1,
                             unsigned char cData2) TVX_NONBLOCKING; // 14
    virtual bool initUI();                                          // 15
    virtual void processTavrixMessage(uint32_t uMessage,
                                      PROCESS_INFO& processInfo) TVX_NONBLOCKING; // 16
    virtual bool checkUpdateGUI(int nControlID, float fControlValue,
                                CLinkedList<GUI_PARAMETER>& guiParameters,
                                bool bLoadingPreset);                                     // 17
    virtual void clearUpdateGUIParameters(CLinkedList<GUI_PARAMETER>& guiParameters);     // 18
    virtual void* showGUI(VSTGUI_VIEW_INFO* pInfo);                                       // 19
    virtual bool processAuxInputBus(audioProcessData* pAudioProcessData) TVX_NONBLOCKING; // 20
    virtual bool activate(bool bActivate);                                                // 21

    // ---- controls ----
    int getControlCount();
    int getControlCountMinimum();
    CUICtrl* getUICtrlByListIndex(uint32_t uListIndex);
    CUICtrl* getUICtrlByControlID(uint32_t uControlID);
    void copyControlList(CUIControlList* pList);
    // Builds the control table (count + 2 pointers, the first count pointing at the list's
    // records in list order) and the exchange table (count + 2 zeroed rows, row i naming list
    // index i and its control ID), replacing earlier ones. The last step of an effect's initUI.
    void createControlTables();

    // ---- parameter values and smoothing ----
    // Non-finite values are ignored; list indices not below the control count do nothing and
    // read as 0.
    void setNormalizedParameter(uint32_t uListIndex, float fNormalizedValue,
                                bool bApplyDirect) TVX_NONBLOCKING;
    void setNormalizedParameter(CUICtrl* pCtrl, float fNormalizedValue,
                                bool bApplyDirect) TVX_NONBLOCKING;
    float getNormalizedParameter(uint32_t uListIndex) TVX_NONBLOCKING;
    void setParameterValue(uint32_t uListIndex, float fValue) TVX_NONBLOCKING;
    void setParameterValue(CUICtrl* pCtrl, float fValue) TVX_NONBLOCKING;
    float getParameterValue(uint32_t uListIndex) TVX_NONBLOCKING;
    void smoothParameterValue(CUICtrl* pCtrl) TVX_NONBLOCKING;
    // Runs every frame; without a smoothing control or joystick it returns at once.
    void smoothParameterValues() TVX_NONBLOCKING
    {
        if (m_uSmoothingControlCount != 0 || m_JoystickXCtrl.bSmoothing)
            smoothControlsAndJoystick();
    }
    // Counts the control-table entries whose bSmoothing is set; the frame loop skips the table
    // while there are none. createControlTables and prepareForPlay count; whoever sets a
    // control's bSmoothing later calls this (or prepareForPlay, which also starts the smoother).
    void countSmoothingControls() TVX_NONBLOCKING;
    void doVSTSampleAccurateParamUpdates() TVX_NONBLOCKING;

    // ---- vector joystick (-1..1 per axis) ----
    void setVectorJSXValue(float fValue, bool bDiamondCoords) TVX_NONBLOCKING;
    void setVectorJSYValue(float fValue, bool bDiamondCoords) TVX_NONBLOCKING;
    void getVectorJSValues(float& fJSX, float& fJSY) TVX_NONBLOCKING;

    // Folder that holds the loaded bundle with this identifier, as a new text (delete[]); null
    // when there is none or a step fails. ASCII paths only. The identifier stays the caller's.
    static char* getMyDLLDirectory(CFStringRef bundleIdentifier);

    // ---- fields, in declared order ----
    bool m_bFlagReserved0 = false;
    bool m_bNoAudioInput = false;
    bool m_bReceiveAllMIDI = false;
    bool m_bFlagsReserved1[6] = {};
    bool m_bProcessWholeBuffers = false;
    bool m_bFlagReserved2 = true;
    bool m_bFlagReserved3 = false;
    int32_t m_nNumChannels = 2;
    int32_t m_nSampleRateHz = 44100;
    int32_t m_nBitDepth = 16;

    float* m_pPresetJoystickProgram[16] = {}; // owned, 112 floats each
    const char* m_pPresetNames[16] = {};
    float* m_pPresetArrays[16] = {}; // owned when set
    const char* m_pPlugInName = "Name Not Set.";
    uint32_t m_uWordReserved = 64;
    bool m_bCustomVSTGUIEnabled = false;
    int32_t m_nWordsReserved1[2] = {-1, -1};
    uint32_t m_uWordsReserved2[64] = {0xFFFFFFFFu};
    uint32_t m_uSettingsUInt[64] = {}; // [4] != 0 asks for a sidechain input
    float m_fSettingsFloat[64] = {};   // [0] latency in samples
    const char* m_pTextsReserved[64] = {};
    uint32_t m_uWordsReserved3[128] = {};
    int32_t m_nWordsReserved4[2] = {2, 2};
    int32_t m_nWordsReserved5[2] = {-1, -1};
    const char* m_AssignButton1Name = "B1";
    const char* m_AssignButton2Name = "B2";
    const char* m_AssignButton3Name = "B3";
    bool m_bFlagsReserved6[3] = {};
    float m_MIDIFreqTable[128] = {};
    float* m_pJoystickProgram = nullptr; // owned, 112 floats
    CUICtrl m_JoystickXCtrl;
    CUICtrl m_JoystickYCtrl;
    HOST_INFO m_HostInfo{};
    CUICtrl** m_ppControlTable = nullptr; // owned array; the records belong to the list
    uint32_t m_uControlTableCount = 0;
    GUI_PARAMETER* m_pParameterExchangeTable = nullptr; // owned, control count + 2 rows
    CUIControlList m_UIControlList;

private:
    void smoothControlsAndJoystick() TVX_NONBLOCKING;
    uint32_t m_uSmoothingControlCount = 0;

    // Control-table entry, null for an index not below the table count.
    CUICtrl* tableEntry(uint32_t uListIndex) TVX_NONBLOCKING;
    // Writes a finite plain value into a control (nIntValue for int controls) and announces it.
    void storeValue(CUICtrl* pCtrl, float fValue, int32_t nIntValue,
                    bool bToTarget) TVX_NONBLOCKING;
    // Mixes the current joystick position and hands it to joystickControlChange.
    void announceJoystickMix() TVX_NONBLOCKING;
    void setJoystickAxis(CUICtrl& axis, float fValue, bool bDiamondCoords) TVX_NONBLOCKING;
};
