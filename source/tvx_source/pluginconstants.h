#pragma once

// Records exchanged between the plug-in, the bindings and the editor, the message codes, and the
// shared helper functions.

#include <cmath>
#include <cstdint>

#include "nonblocking.h"
#include "pluginobjects.h"
#include "tvx_relaxed.h"
#include "tvx_saturate.h"

namespace VSTGUI
{
struct CColor;
}

// ---------------------------------------------------------------------------------------------
// Message codes

// processTavrixMessage
enum : uint32_t
{
    kTvxMsgApplyParameters = 0,
    kTvxMsgPublishMeters = 1,
    kTvxMsgHostInfo = 2,
    kTvxMsgMidiEventList = 5,
};

// showGUI
enum : uint32_t
{
    kGUIOpened = 0,
    kGUIClosing = 1,
    kGUITimerPing = 2,
    kGUICustomView = 3,
    kGUIHasOwnGUI = 5,
    kGUIOpenOwnGUI = 6,
    kGUICloseOwnGUI = 7,
    kGUICreateGUI = 9,
    kGUIDestroyGUI = 10,
    kGUIInitControls = 11,
    kGUISyncGUI = 12,
    kGUIParameterChanged = 13,
};

// ---------------------------------------------------------------------------------------------
// Meter map: the list index of a meter control in each slot, -1 where free. Each binding builds
// one and hands it to the editor, which keeps a copy.

constexpr int kTvxMeterMapSize = 20;

// ---------------------------------------------------------------------------------------------
// Records

// Host transport information; exchanged as a whole (plain copy).
struct HOST_INFO
{
    uint64_t uSamplePosition;
    double dSecondsPosition;
    double dBPM;
    float fTimeSigNumerator;
    uint32_t uTimeSigDenominator;

    // Audio Unit binding
    double dCurrentBeat;
    bool bIsPlaying;
    bool bTransportStateChanged;
    uint32_t uDeltaSampleOffsetToNextBeat;
    double dCurrentMeasureDownBeat;
    bool bIsCycling;
    double dCycleStartBeat;
    double dCycleEndBeat;

    // AAX binding
    bool bAAXIsPlaying;
    int64_t nAAXTickPosition;
    bool bAAXLooping;
    int64_t nAAXLoopStart;
    int64_t nAAXLoopEnd;
};

// A binding's MIDI event list. Implementations declare their own destructor and are deleted
// through their own type.
class IMidiEventList
{
public:
    IMidiEventList() = default;
    // Number of events queued for the current buffer.
    virtual uint32_t getEventCount() TVX_NONBLOCKING = 0;
    // Delivers to the plug-in the events due at this sample offset.
    virtual bool fireMidiEvent(uint32_t uSampleOffset) TVX_NONBLOCKING = 0;

protected:
    ~IMidiEventList() = default;
};

struct PROCESS_INFO
{
    // kTvxMsgApplyParameters: one row per list index, then joystick X and Y.
    GUI_PARAMETER* pInParameters;
    // kTvxMsgPublishMeters: set to the plug-in's exchange table.
    GUI_PARAMETER* pOutParameters;
    // kTvxMsgApplyParameters and kTvxMsgHostInfo.
    HOST_INFO* pHostInfo;
    void* pReserved1;
    // kTvxMsgMidiEventList.
    IMidiEventList* pMidiEventList;
    void* pReserved2;
    void* pReserved3;
    // Control count + 2 for kTvxMsgApplyParameters and kTvxMsgPublishMeters.
    uint32_t uNumParameters;
    // kTvxMsgApplyParameters: bypass smoothing.
    bool bApplyDirect;
};

struct VSTGUIRECT
{
    int32_t left;
    int32_t top;
    int32_t bottom;
    int32_t right;
};

// Message record of showGUI. Senders zero-fill it before setting fields.
struct VSTGUI_VIEW_INFO
{
    uint32_t uMessage;
    const char* pCustomViewName;
    int32_t nControlTag;
    VSTGUIRECT rect;
    int32_t nOffsetX;
    int32_t nOffsetY;
    const char* pBitmapFileName;
    const char* pHandleBitmapFileName;
    const char* pOffBitmapFileName;
    const char* pOrientation;
    VSTGUI::CColor* pBackColor;
    VSTGUI::CColor* pFrameColor;
    VSTGUI::CColor* pFontColor;
    int32_t nFrameWidth;
    int32_t nRoundRectRadius;
    bool bStyleNoFrame;
    bool bStyleRoundRect;
    int32_t nHeightOfOneImage;
    int32_t nSubPixmaps;
    bool bNinePartTiled;
    double dNinePartTiledOffsets[4]; // left, top, right, bottom
    const char* pReservedText;
    void* pEditor;
    void* pWindow;
    void* pParent;
    uint32_t uWindowKind;
    double dNormalizedValue;
    int32_t nParameterIndex;
    void* pReserved;
    void* pAUInstance;
    void* pAAXParameters;
    bool bHasOwnGUI;
    int32_t nGUIWidth;
    int32_t nGUIHeight;
};

// Sidechain data handed to processAuxInputBus.
struct audioProcessData
{
    uint32_t uReserved;
    float* pAuxFrame; // frame mode: the current sidechain frame
    void* pReserved2;
    float** ppAuxBuffers; // buffer mode: the sidechain channel pointers
    uint32_t uNumAuxChannels;
    uint32_t uReserved3;
    bool bAuxEnabled;
};

// ---------------------------------------------------------------------------------------------
// Shared helper functions

// Plain value from a normalized one: (max - min) * normalized + min. No clamping.
float calcDisplayVariable(float fMin, float fMax, float fNormalized) TVX_NONBLOCKING;
// Normalized value from a plain one: (value - min) / (max - min). No clamping; 0 when min == max.
float calcSliderVariable(float fMin, float fMax, float fValue) TVX_NONBLOCKING;

// New texts, allocated with new[]; the caller frees them with delete[].
char* floatToString(float fValue, int nPrecision); // "%.*f", precision at most 32
char* intToString(long lValue);                    // "%d" of the value taken as 32 bits
char* addStrings(const char* pA, const char* pB);  // a then b; a null text reads as empty

// -1..1 onto 0..1.
double bipolarToUnipolar(double x) TVX_NONBLOCKING;

// Vector joystick: the six mix values of a position, in diamond or square coordinates.
void calculateTVXVectorMixValues(double x, double y, double& a, double& b, double& c, double& d,
                                 double& ac, double& bd, bool bDiamondCoords) TVX_NONBLOCKING;
void RotateVJSPoint45CW(double& x, double& y) TVX_NONBLOCKING;
void RotateVJSPoint45CCW(double& x, double& y) TVX_NONBLOCKING;
