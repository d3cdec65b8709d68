#pragma once

// Control records and the lists that hold them, the one-pole parameter smoother, the rows that
// carry single value changes, and the vector joystick program player.

#include <cstdint>

#include "midicodes.h"
#include "nonblocking.h"

// Control type codes (uCtrlType).
enum : uint32_t
{
    kCtrlContinuous = 100, // knob, slider, text edit
    kCtrlEnumerated = 102, // value is an index into the enumeration list
    kCtrlMeter = 103,      // read-only, shows a float variable of the effect
    kCtrlBound104 = 104,
    kCtrlBound106 = 106,
};

// Data type codes (uDataType): which bound-variable pointer is in use.
enum : uint32_t
{
    kDataInt = 0,
    kDataFloat = 1,
    kDataDouble = 2,
    kDataUINT = 3,
    kDataNone = 4,
};

// Length of each text buffer of a record; a copied text keeps at most kTextBufferSize - 1 chars.
constexpr int kTextBufferSize = 1024;

// Sample-accurate value queue of a control. Nothing in the framework creates one; only the
// next-value operation is used.
class IParamValueQueue
{
public:
    virtual int getParameterID() = 0;
    virtual int getPointCount() = 0;
    // Delivers the next normalized value into dValue; false when there is none.
    virtual bool getNextValue(double& dValue) TVX_NONBLOCKING = 0;

protected:
    ~IParamValueQueue() = default;
};

// Exponential one-pole smoother, kept in float and double form.
class CFloatParamSmoother
{
public:
    CFloatParamSmoother();

    void initParamSmoother(float fSmoothingTimeMs, float fSampleRate, float fInitValue);

    // One step towards the target. False (and the output is the target itself) once the step
    // produces the same value as the step before.
    bool smoothParameter(float fTarget, float& fOutput) TVX_NONBLOCKING;
    bool smoothDoubleParameter(double dTarget, double& dOutput) TVX_NONBLOCKING;

    float fA;
    float fB;
    float fZ;
    float fZPrev;
    double dA;
    double dB;
    double dZ;
    double dZPrev;
};

// One control of a plug-in. Copying a record copies its texts into the copy's own buffers and
// never carries smoother state.
class CUICtrl
{
public:
    CUICtrl();
    CUICtrl(const CUICtrl& other);
    CUICtrl& operator=(const CUICtrl& other);
    ~CUICtrl() = default;

    uint32_t uCtrlType = kCtrlContinuous;
    uint32_t uControlID = 0;
    uint32_t uMeterDetectMode = 2; // 0 peak, 1 mean square, 2 RMS
    float fDisplayMin = 0.0f;
    float fDisplayMax = 0.0f;
    uint32_t uDataType = kDataNone;
    float fDefaultIntValue = 0.0f;
    float fDefaultFloatValue = 0.0f;
    float fDefaultDoubleValue = 0.0f;
    float fDefaultUINTValue = 0.0f;
    float fSmoothingTarget = 0.0f;
    CFloatParamSmoother smoother;
    float fSmoothingTimeMs = 100.0f;
    bool bSmoothing = false;
    float fOwnValue = 0.0f; // value of controls without a bound variable (joystick axes)
    bool bVJSDiamondCoords = false;

    int32_t* pIntVariable = nullptr;
    float* pFloatVariable = nullptr;
    double* pDoubleVariable = nullptr;
    uint32_t* pUINTVariable = nullptr;
    float* pMeterVariable = nullptr;

    // Point at this record's own buffers unless a creator points them elsewhere.
    const char* pName;
    const char* pUnits;
    const char* pVariableName;
    const char* pEnumList; // items separated by commas, no spaces
    const char* pMeterVariableName;

    char cName[kTextBufferSize] = {};
    char cUnits[kTextBufferSize] = {};
    char cVariableName[kTextBufferSize] = {};
    char cMeterVariableName[kTextBufferSize] = {};
    char cEnumList[kTextBufferSize] = {};

    bool bFlagReserved1 = false;
    bool bFlagReserved2 = false;
    bool bFlagReserved3 = false;
    bool bLogMeter = false;
    bool bLogTaper = false;
    bool bVoltOctaveTaper = false;
    uint32_t uMeterOptions = 0;
    float fMeterAttackMs = 10.0f;
    float fMeterReleaseMs = 500.0f;

    bool bMidiControl = false;
    uint32_t uMidiControlStatus = kMidiControlChange;
    uint32_t uMidiControlNumber = 3;
    uint32_t uMidiControlChannel = 0;

    int32_t nListIndex = -1;
    int32_t nReservedWord = -1;
    uint32_t uLayoutWords[32] = {};
    double dPresetValues[16] = {};
    uint32_t uReservedArray1[64] = {};
    uint32_t uReservedArray2[64] = {};
    IParamValueQueue* pValueQueue = nullptr;

private:
    void copyFrom(const CUICtrl& other);
};

// Walks of the singly linked lists below (nodes with a `next` pointer).
template <class Node>
Node** tvxLinkAt(Node** ppHead, int nPosition)
{
    if (nPosition < 0)
        return nullptr;
    Node** link = ppHead;
    for (int i = 0; *link && i < nPosition; ++i)
        link = &(*link)->next;
    return *link ? link : nullptr;
}

template <class Node>
Node* tvxNodeAt(Node* pHead, int nPosition)
{
    Node** link = tvxLinkAt(&pHead, nPosition);
    return link ? *link : nullptr;
}

template <class Node>
int tvxNodeCount(const Node* pHead)
{
    int n = 0;
    for (; pHead; pHead = pHead->next)
        ++n;
    return n;
}

template <class Node>
void tvxLinkAtTail(Node** ppHead, Node* pNode)
{
    while (*ppHead)
        ppHead = &(*ppHead)->next;
    *ppHead = pNode;
}

// Singly linked list owning copies of control records. Positions count from 0 at the head.
class CUIControlList
{
public:
    struct node
    {
        node() = default;
        ~node() = default;
        CUICtrl data;
        node* next = nullptr;
    };

    CUIControlList() = default;
    ~CUIControlList();
    CUIControlList(const CUIControlList&) = delete;
    CUIControlList& operator=(const CUIControlList&) = delete;

    void append(CUICtrl ctrl);
    void add_as_first(CUICtrl ctrl);
    void addafter(int nPosition, CUICtrl ctrl);
    void update(CUICtrl ctrl); // first record with the same uControlID
    void del(CUICtrl ctrl);    // first record with the same uControlID
    CUICtrl* getAt(int nPosition);
    int count();
    int countLegalVSTIF();        // records of type 100 or 102
    int countLegalCustomVSTGUI(); // the same count
    void display() {}

    node* head = nullptr;
};

// One value change: an exchange-table row or a further GUI change asked for by a plug-in.
struct GUI_PARAMETER
{
    uint32_t uListIndex;
    uint32_t uControlID;
    float fNormalizedValue;
    float fActualValue;
    bool bChanged;
    bool bVJSDiamondCoords;
    uint32_t uReserved;
};

// Singly linked list owning its nodes.
template <class T>
class CLinkedList
{
public:
    struct node
    {
        T data{};
        node* next = nullptr;
    };

    CLinkedList() = default;
    ~CLinkedList() { deleteAll(); }
    CLinkedList(const CLinkedList&) = delete;
    CLinkedList& operator=(const CLinkedList&) = delete;

    int count() const { return tvxNodeCount(head); }

    T* getAt(int nPosition)
    {
        node* p = tvxNodeAt(head, nPosition);
        return p ? &p->data : nullptr;
    }

    // Appends a copy at the tail (for plug-ins that ask for further GUI changes).
    void append(const T& item)
    {
        node* n = new node;
        n->data = item;
        tvxLinkAtTail(&head, n);
    }

    void deleteAt(int nPosition)
    {
        if (node** link = tvxLinkAt(&head, nPosition))
        {
            node* victim = *link;
            *link = victim->next;
            delete victim;
        }
    }

    void deleteAll()
    {
        for (int i = count() - 1; i >= 0; --i)
            deleteAt(i);
    }

    node* head = nullptr;
};

// Joystick program layout: 16 steps in 7 rows of 16 floats.
constexpr int kJSProgramSteps = 16;
constexpr int kJSProgramSize = 112;
enum : int
{
    kJSRowA = 0,
    kJSRowB = 1,
    kJSRowC = 2,
    kJSRowD = 3,
    kJSRowTime = 4, // milliseconds of the move from this step to the next
    kJSRowAC = 5,
    kJSRowBD = 6,
};

// End-of-program modes.
enum : uint32_t
{
    kJSModeStop = 0,
    kJSModeLoop = 1,
    kJSModeOnce = 2,
    kJSModeBackAndForth = 3,
};

// Plays a joystick program: moves the mix a, b, c, d, ac, bd in straight lines from step to step.
class CJoystickProgram
{
public:
    CJoystickProgram(float* pProgram, uint32_t uMode);
    ~CJoystickProgram() = default;

    void setJSMode(uint32_t uMode);
    void setSampleRate(int nRate);
    void startProgram();
    void pauseProgram();
    void reset();
    void incTimer() TVX_NONBLOCKING;
    void calculateCurrentVectorMix() TVX_NONBLOCKING;

    uint32_t m_uTickCount = 0;
    uint32_t m_uJSMode = 0;
    bool m_bRunning = false;
    bool m_bForward = true;
    float m_fSegmentTimeMs = 0.0f;
    float m_fTickRate = 0.0f;
    uint32_t m_uSegmentLength = 0;
    int32_t m_nStep = 0;
    uint32_t m_uLastStep = 0;
    float m_fStartMix[6] = {};
    float m_fEndMix[6] = {};
    float m_fCurrentMix[6] = {0.25f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f};
    float* m_pProgram = nullptr;

private:
    void loadStepMix(int nStep, float* pMix) const;
    uint32_t segmentLength(float fTimeMs) const;
};

// ---- Signal helpers: envelope detector, wave-table oscillator, interpolation, biquad ----
// Building blocks offered to effects; nothing in the framework itself uses them.

// Linear interpolation through (x1, y1) and (x2, y2); y1 when x1 equals x2.
float dLinTerp(float x1, float x2, float y1, float y2, float x) TVX_NONBLOCKING;

// Envelope follower with separate attack and release smoothing.
class CEnvelopeDetector
{
public:
    enum : uint32_t
    {
        kDetectPeak = 0,
        kDetectMeanSquare = 1,
        kDetectRMS = 2, // any other mode detects peaks
    };

    // Stores everything, clears the envelope and computes both coefficients.
    void init(float fSampleRate, float fAttackMs, float fReleaseMs, bool bAnalogTC,
              uint32_t uDetectMode, bool bLogOutput);
    void setAttackTime(float fAttackMs);
    void setReleaseTime(float fReleaseMs);
    // Analog: a time constant reaches 36.7 %; digital: it reaches 1 %.
    void setTCModeAnalog(bool bAnalogTC);
    void prepareForPlay() TVX_NONBLOCKING;
    // One step; returns the envelope (its square root in RMS mode), in dB (-96 for silence)
    // with log output. The envelope stays within 0..1; a NaN step reads as full scale.
    float detect(float fInput) TVX_NONBLOCKING;

    float m_fAttackCoeff = 0.0f;
    float m_fReleaseCoeff = 0.0f;
    float m_fAttackTimeMs = 0.0f;
    float m_fReleaseTimeMs = 0.0f;
    float m_fSampleRate = 44100.0f;
    float m_fEnvelope = 0.0f;
    uint32_t m_uDetectMode = kDetectPeak;
    bool m_bAnalogTC = false;
    bool m_bLogOutput = false;
};

// Wave-table oscillator with a second output a quarter cycle ahead. The owner sets the sample
// rate, frequency and waveform, then calls prepareForPlay before the first sample.
class CWaveTable
{
public:
    static constexpr int kTableLength = 1024;

    enum : uint32_t
    {
        kSine = 0,
        kSawtooth = 1,
        kTriangle = 2,
        kSquare = 3, // any other waveform plays the sine
    };

    CWaveTable();

    // Read index 0, quadrature read index a quarter table ahead.
    void reset() TVX_NONBLOCKING;
    // Increment from frequency and sample rate; 0 when the rate is not positive or the result
    // is not finite.
    void cookFrequency() TVX_NONBLOCKING;
    bool prepareForPlay();
    // One sample of each output (either pointer may be null).
    void doOscillate(float* pOut, float* pQuadPhaseOut) TVX_NONBLOCKING;

    float m_fSine[kTableLength];
    float m_fSawtooth[kTableLength];
    float m_fTriangle[kTableLength];
    float m_fSquare[kTableLength];
    float m_fSawtoothBL[kTableLength];
    float m_fTriangleBL[kTableLength];
    float m_fSquareBL[kTableLength];
    // Kept within 0..1024 (exclusive) whatever the increment.
    float m_fReadIndex = 0.0f;
    float m_fQuadPhaseReadIndex = 256.0f;
    float m_fIncrement = 0.0f;
    int32_t m_nSampleRate = 44100;
    float m_fFrequency_Hz = 440.0f;
    bool m_bInvert = false;
    uint32_t m_uWaveform = kSine;
    // Non-zero: sawtooth, triangle and square play their band-limited tables.
    uint32_t m_uBandLimited = 0;
    // 1: unipolar output (0..1); anything else: bipolar (-1..1).
    uint32_t m_uOutputMode = 0;

private:
    const float* currentTable() const TVX_NONBLOCKING;
};

// Biquad record: construction and destruction only.
class CBiQuad
{
public:
    CBiQuad() = default;
    virtual ~CBiQuad();
};
// ---- end signal helpers ----
