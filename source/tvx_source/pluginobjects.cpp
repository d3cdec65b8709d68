#include "pluginobjects.h"

#include <cmath>
#include <cstring>

#include "pluginconstants.h"

// ---------------------------------------------------------------------------------------------
// CFloatParamSmoother

CFloatParamSmoother::CFloatParamSmoother()
    : fA(0.0f), fB(0.0f), fZ(0.0f), fZPrev(0.0f), dA(0.0), dB(0.0), dZ(0.0), dZPrev(0.0)
{
}

void CFloatParamSmoother::initParamSmoother(float fSmoothingTimeMs, float fSampleRate, float fInitValue)
{
    const float fSamples = 0.001f * fSmoothingTimeMs * fSampleRate;
    const float fExponent = -6.2831855f / fSamples;
    fA = static_cast<float>(std::exp(static_cast<double>(fExponent)));
    // A time or rate of zero gives 0 (the first step reaches the target); a negative or
    // non-finite one would make the filter grow without bound, so it gets the same.
    if (!(fA >= 0.0f && fA <= 1.0f))
        fA = 0.0f;
    fB = 1.0f - fA;
    fZ = fInitValue;
    fZPrev = fInitValue;
    dA = fA;
    dB = fB;
    dZ = fZ;
    dZPrev = fZPrev;
}

namespace
{
// One step of the one-pole filter; the step that repeats the previous output ends on the target.
template <class T>
inline bool onePoleStep(T target, T& output, T a, T b, T& z, T& zPrev) TVX_NONBLOCKING
{
    z = target * b + z * a;
    if (z == zPrev)
    {
        output = target;
        return false;
    }
    zPrev = z;
    output = z;
    return true;
}
} // namespace

bool CFloatParamSmoother::smoothParameter(float fTarget, float& fOutput)
{
    return onePoleStep(fTarget, fOutput, fA, fB, fZ, fZPrev);
}

bool CFloatParamSmoother::smoothDoubleParameter(double dTarget, double& dOutput)
{
    return onePoleStep(dTarget, dOutput, dA, dB, dZ, dZPrev);
}

// ---------------------------------------------------------------------------------------------
// CUICtrl

namespace
{
// Copies at most kTextBufferSize - 1 characters and always terminates; a null text reads as empty.
// The source may lie anywhere, the destination's own buffer included.
void copyText(char* pDest, const char* pSource)
{
    if (!pSource)
    {
        pDest[0] = 0;
        return;
    }
    const size_t n = strnlen(pSource, kTextBufferSize - 1);
    std::memmove(pDest, pSource, n);
    pDest[n] = 0;
}
} // namespace

CUICtrl::CUICtrl()
    : pName(cName), pUnits(cUnits), pVariableName(cVariableName), pEnumList(cEnumList),
      pMeterVariableName(cMeterVariableName)
{
}

CUICtrl::CUICtrl(const CUICtrl& other) : CUICtrl()
{
    copyFrom(other);
}

CUICtrl& CUICtrl::operator=(const CUICtrl& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

// Every field but the smoother, which stays with this record.
void CUICtrl::copyFrom(const CUICtrl& other)
{
    uCtrlType = other.uCtrlType;
    uControlID = other.uControlID;
    uMeterDetectMode = other.uMeterDetectMode;
    fDisplayMin = other.fDisplayMin;
    fDisplayMax = other.fDisplayMax;
    uDataType = other.uDataType;
    fDefaultIntValue = other.fDefaultIntValue;
    fDefaultFloatValue = other.fDefaultFloatValue;
    fDefaultDoubleValue = other.fDefaultDoubleValue;
    fDefaultUINTValue = other.fDefaultUINTValue;
    fSmoothingTarget = other.fSmoothingTarget;
    fSmoothingTimeMs = other.fSmoothingTimeMs;
    bSmoothing = other.bSmoothing;
    fOwnValue = other.fOwnValue;
    bVJSDiamondCoords = other.bVJSDiamondCoords;
    pIntVariable = other.pIntVariable;
    pFloatVariable = other.pFloatVariable;
    pDoubleVariable = other.pDoubleVariable;
    pUINTVariable = other.pUINTVariable;
    pMeterVariable = other.pMeterVariable;

    // Read every source text before writing any buffer: a source pointer may point into one of
    // this record's buffers.
    const char* sources[5] = {other.pName, other.pUnits, other.pVariableName, other.pMeterVariableName,
                              other.pEnumList};
    char* buffers[5] = {cName, cUnits, cVariableName, cMeterVariableName, cEnumList};
    char staged[5][kTextBufferSize];
    for (int i = 0; i < 5; ++i)
        copyText(staged[i], sources[i]);
    for (int i = 0; i < 5; ++i)
        std::memcpy(buffers[i], staged[i], std::strlen(staged[i]) + 1);
    pName = cName;
    pUnits = cUnits;
    pVariableName = cVariableName;
    pMeterVariableName = cMeterVariableName;
    pEnumList = cEnumList;

    bFlagReserved1 = other.bFlagReserved1;
    bFlagReserved2 = other.bFlagReserved2;
    bFlagReserved3 = other.bFlagReserved3;
    bLogMeter = other.bLogMeter;
    bLogTaper = other.bLogTaper;
    bVoltOctaveTaper = other.bVoltOctaveTaper;
    uMeterOptions = other.uMeterOptions;
    fMeterAttackMs = other.fMeterAttackMs;
    fMeterReleaseMs = other.fMeterReleaseMs;
    bMidiControl = other.bMidiControl;
    uMidiControlStatus = other.uMidiControlStatus;
    uMidiControlNumber = other.uMidiControlNumber;
    uMidiControlChannel = other.uMidiControlChannel;
    nListIndex = other.nListIndex;
    nReservedWord = other.nReservedWord;
    std::memcpy(uLayoutWords, other.uLayoutWords, sizeof(uLayoutWords));
    std::memcpy(dPresetValues, other.dPresetValues, sizeof(dPresetValues));
    std::memcpy(uReservedArray1, other.uReservedArray1, sizeof(uReservedArray1));
    std::memcpy(uReservedArray2, other.uReservedArray2, sizeof(uReservedArray2));
    pValueQueue = other.pValueQueue;
}

// ---------------------------------------------------------------------------------------------
// CUIControlList

CUIControlList::~CUIControlList()
{
    while (head)
    {
        node* next = head->next;
        delete head;
        head = next;
    }
}

void CUIControlList::append(CUICtrl ctrl)
{
    node* n = new node;
    n->data = ctrl;
    tvxLinkAtTail(&head, n);
}

void CUIControlList::add_as_first(CUICtrl ctrl)
{
    node* n = new node;
    n->data = ctrl;
    n->next = head;
    head = n;
}

void CUIControlList::addafter(int nPosition, CUICtrl ctrl)
{
    node* p = tvxNodeAt(head, nPosition);
    if (!p)
        return;
    node* n = new node;
    n->data = ctrl;
    n->next = p->next;
    p->next = n;
}

void CUIControlList::update(CUICtrl ctrl)
{
    for (node* p = head; p; p = p->next)
    {
        if (p->data.uControlID == ctrl.uControlID)
        {
            p->data = ctrl;
            return;
        }
    }
}

void CUIControlList::del(CUICtrl ctrl)
{
    for (node** link = &head; *link; link = &(*link)->next)
    {
        if ((*link)->data.uControlID == ctrl.uControlID)
        {
            node* victim = *link;
            *link = victim->next;
            delete victim;
            return;
        }
    }
}

CUICtrl* CUIControlList::getAt(int nPosition)
{
    node* p = tvxNodeAt(head, nPosition);
    return p ? &p->data : nullptr;
}

int CUIControlList::count()
{
    return tvxNodeCount(head);
}

int CUIControlList::countLegalVSTIF()
{
    int n = 0;
    for (node* p = head; p; p = p->next)
    {
        if (p->data.uCtrlType == kCtrlContinuous || p->data.uCtrlType == kCtrlEnumerated)
            ++n;
    }
    return n;
}

int CUIControlList::countLegalCustomVSTGUI()
{
    return countLegalVSTIF();
}

// ---------------------------------------------------------------------------------------------
// CJoystickProgram

namespace
{
constexpr int kMixRows[6] = {kJSRowA, kJSRowB, kJSRowC, kJSRowD, kJSRowAC, kJSRowBD};
} // namespace

CJoystickProgram::CJoystickProgram(float* pProgram, uint32_t uMode) : m_uJSMode(uMode), m_pProgram(pProgram)
{
}

void CJoystickProgram::setJSMode(uint32_t uMode)
{
    m_uJSMode = uMode;
    m_bForward = true;
}

void CJoystickProgram::setSampleRate(int nRate)
{
    m_fTickRate = static_cast<float>(nRate);
}

void CJoystickProgram::loadStepMix(int nStep, float* pMix) const
{
    for (int i = 0; i < 6; ++i)
        pMix[i] = m_pProgram[kMixRows[i] * kJSProgramSteps + nStep];
}

uint32_t CJoystickProgram::segmentLength(float fTimeMs) const
{
    return tvxSaturateToInt<uint32_t>(static_cast<double>(fTimeMs / 1000.0f * m_fTickRate));
}

void CJoystickProgram::startProgram()
{
    if (!m_pProgram)
        return;
    m_uLastStep = 0;
    for (int step = 1; step < kJSProgramSteps; ++step)
    {
        if (m_pProgram[kJSRowTime * kJSProgramSteps + step] > 0.0f)
            ++m_uLastStep;
    }
    if (m_uLastStep == 0)
        return;
    m_bForward = true;
    m_nStep = 1;
    loadStepMix(0, m_fStartMix);
    loadStepMix(1, m_fEndMix);
    m_fSegmentTimeMs = m_pProgram[kJSRowTime * kJSProgramSteps + 0];
    m_uSegmentLength = segmentLength(m_fSegmentTimeMs);
    m_bRunning = true;
}

void CJoystickProgram::pauseProgram()
{
    m_bRunning = false;
}

void CJoystickProgram::reset()
{
    m_uTickCount = 0;
    m_bRunning = false;
    m_bForward = true;
    m_fSegmentTimeMs = 0.0f;
    m_nStep = 0;
}

void CJoystickProgram::incTimer()
{
    if (!m_bRunning || !m_pProgram)
        return;
    ++m_uTickCount;
    calculateCurrentVectorMix();
    if (m_uTickCount <= m_uSegmentLength)
        return;

    m_nStep += m_bForward ? 1 : -1;
    const int32_t nLast = static_cast<int32_t>(m_uLastStep);
    if (m_nStep < 0 || m_nStep > nLast)
    {
        switch (m_uJSMode)
        {
        case kJSModeStop:
            reset();
            return;
        case kJSModeLoop:
            m_nStep = 0;
            break;
        case kJSModeBackAndForth:
            m_bForward = !m_bForward;
            m_nStep += m_bForward ? 2 : -2;
            // A program of one step after step 0 turns round onto the other end.
            if (m_nStep < 0)
                m_nStep = 0;
            if (m_nStep > nLast)
                m_nStep = nLast;
            break;
        default: // play once, and any mode the program format does not define
            // Stay on the last step played: rows are 16 wide, so a step past the end would read
            // outside the program.
            m_nStep = m_nStep < 0 ? 0 : nLast;
            m_bRunning = false;
            return;
        }
    }
    else if (m_uJSMode == kJSModeOnce && m_nStep == nLast)
    {
        pauseProgram();
    }

    m_uTickCount = 0;
    std::memcpy(m_fStartMix, m_fEndMix, sizeof(m_fStartMix));
    loadStepMix(m_nStep, m_fEndMix);
    int nTimeStep;
    if (m_bForward)
        nTimeStep = m_nStep == 0 ? nLast : m_nStep - 1;
    else
        nTimeStep = m_nStep;
    m_fSegmentTimeMs = m_pProgram[kJSRowTime * kJSProgramSteps + nTimeStep];
    m_uSegmentLength = segmentLength(m_fSegmentTimeMs);
}

void CJoystickProgram::calculateCurrentVectorMix()
{
    if (m_uSegmentLength == 0)
    {
        // A segment shorter than one tick is already at its end.
        std::memcpy(m_fCurrentMix, m_fEndMix, sizeof(m_fCurrentMix));
        return;
    }
    const float fLength = static_cast<float>(m_uSegmentLength);
    const float fTick = static_cast<float>(m_uTickCount);
    for (int i = 0; i < 6; ++i)
        m_fCurrentMix[i] = (m_fEndMix[i] - m_fStartMix[i]) / fLength * fTick + m_fStartMix[i];
}
