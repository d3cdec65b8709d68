/*
 * Implements the building blocks shared by the plug-in base: a one-pole parameter smoother, the
 * control record and a singly linked list of them, a joystick program player, an envelope detector
 * and a wave-table oscillator. The smoother keeps float and double copies of the same coefficients
 * and state, so either precision can be used after one init call. Control records own their five
 * text buffers, and the text pointers are always re-aimed at them after a copy. The joystick
 * program reads a row-major float table, with kJSProgramSteps entries per row, and interpolates
 * six mix values between steps on each timer tick. The oscillator builds its tables once in the
 * constructor and keeps its read indices inside the table on every call.
 */
#include "pluginobjects.h"

#include <cmath>
#include <cstring>

#include "pluginconstants.h"

// ---------------------------------------------------------------------------------------------
// CFloatParamSmoother

CFloatParamSmoother::CFloatParamSmoother()
    : fA(0.0f),
      fB(0.0f),
      fZ(0.0f),
      fZPrev(0.0f),
      dA(0.0),
      dB(0.0),
      dZ(0.0),
      dZPrev(0.0)
{
}

// Converts the smoothing time to a sample count and the pole to a = exp(-2π / samples). For
// example, 10 ms at 44100 Hz gives 441 samples, a ≈ 0.9859 and b ≈ 0.0141, so each step closes
// about 1.4% of the remaining gap.
void CFloatParamSmoother::initParamSmoother(float fSmoothingTimeMs, float fSampleRate,
                                            float fInitValue)
{
    const float fSamples = 0.001f * fSmoothingTimeMs * fSampleRate;
    // A time or rate of zero gives 0 (the first step reaches the target); a negative or
    // non-finite one would make the filter grow without bound, so it gets the same.
    fA = 0.0f;
    if (fSamples > 0.0f)
        fA = static_cast<float>(std::exp(static_cast<double>(-6.2831855f / fSamples)));
    if (!(fA >= 0.0f && fA <= 1.0f))
        fA = 0.0f;
    fB = 1.0f - fA;
    fZ = fInitValue;
    fZPrev = fInitValue;
    // The double path starts from the float coefficients and value, so both precisions follow the
    // same curve.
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
    // Returns true while the output still moves. Once the filter stalls at its rounding fixed
    // point, the output snaps to the exact target and false is returned. With a = 0, for example,
    // the first call yields the target and the second call reports that smoothing is done.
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
    // strnlen bounds the read to what fits, and memmove allows the source to overlap the
    // destination.
    const size_t n = strnlen(pSource, kTextBufferSize - 1);
    std::memmove(pDest, pSource, n);
    pDest[n] = 0;
}
} // namespace

// Each text pointer starts on the record's own buffer, so a record never reads text through
// another record's storage.
CUICtrl::CUICtrl()
    : pName(cName),
      pUnits(cUnits),
      pVariableName(cVariableName),
      pEnumList(cEnumList),
      pMeterVariableName(cMeterVariableName)
{
}

// Delegating to the default constructor first aims the text pointers at this record's buffers,
// which copyFrom then fills.
CUICtrl::CUICtrl(const CUICtrl& other)
    : CUICtrl()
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
    // The render thread writes these two while a copy may be taken: read them as it writes them.
    fSmoothingTarget = tvxLoadRelaxed(&other.fSmoothingTarget);
    fSmoothingTimeMs = other.fSmoothingTimeMs;
    bSmoothing = other.bSmoothing;
    fOwnValue = tvxLoadRelaxed(&other.fOwnValue);
    bVJSDiamondCoords = other.bVJSDiamondCoords;
    pIntVariable = other.pIntVariable;
    pFloatVariable = other.pFloatVariable;
    pDoubleVariable = other.pDoubleVariable;
    pUINTVariable = other.pUINTVariable;
    pMeterVariable = other.pMeterVariable;

    // Read every source text before writing any buffer: a source pointer may point into one of
    // this record's buffers.
    const char* sources[5] = {other.pName, other.pUnits, other.pVariableName,
                              other.pMeterVariableName, other.pEnumList};
    char* buffers[5] = {cName, cUnits, cVariableName, cMeterVariableName, cEnumList};
    // Five staging buffers of kTextBufferSize each live on the stack for the duration of one copy.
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
    // Only the pointer is copied, so both records refer to the same value queue. The same holds
    // for the bound variable pointers above.
    pValueQueue = other.pValueQueue;
}

// ---------------------------------------------------------------------------------------------
// CUIControlList

CUIControlList::~CUIControlList()
{
    // Frees every node. Records returned by getAt become invalid after this.
    while (head)
    {
        node* next = head->next;
        delete head;
        head = next;
    }
}

// The record is taken by value and assigned into the node, so its text lands in the node's own
// buffers.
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

// When no node is found at the position, the record is dropped and nothing is allocated.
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

// Only the first node with a matching control ID is replaced. Without a match the list is left
// unchanged.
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
    // Walking the links rather than the nodes removes the head and inner nodes the same way. Only
    // the first match is removed.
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
        // Only continuous and enumerated controls are counted. Every other control type is left
        // out.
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
// The order of the six mix values as stored in m_fStartMix, m_fEndMix and m_fCurrentMix. The value
// of row r at step n sits at r * kJSProgramSteps + n.
constexpr int kMixRows[6] = {kJSRowA, kJSRowB, kJSRowC, kJSRowD, kJSRowAC, kJSRowBD};
} // namespace

CJoystickProgram::CJoystickProgram(float* pProgram, uint32_t uMode)
    : m_uJSMode(uMode),
      m_pProgram(pProgram)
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
    // Ticks of a segment: for example, 500 ms at a tick rate of 44100 gives 22050 ticks.
    return tvxSaturateToInt<uint32_t>(static_cast<double>(fTimeMs / 1000.0f * m_fTickRate));
}

void CJoystickProgram::startProgram()
{
    if (!m_pProgram)
        return;
    m_uLastStep = 0;
    // The last step index is the number of steps after step 0 that have a positive time. With
    // none, the program does not start.
    for (int step = 1; step < kJSProgramSteps; ++step)
    {
        if (m_pProgram[kJSRowTime * kJSProgramSteps + step] > 0.0f)
            ++m_uLastStep;
    }
    if (m_uLastStep == 0)
        return;
    m_bForward = true;
    m_nStep = 1;
    // The first segment runs from step 0's mix to step 1's mix and uses step 0's time.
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
    // Called once per tick. The mix is recomputed on every call, but the step only advances once
    // the tick count has passed the segment length.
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
        // Reverses direction and steps two back from the overshoot. With a last step of 3, the
        // sequence runs 0, 1, 2, 3, 2, 1, 0, 1, and so on.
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
    // The old end mix becomes the new start, so consecutive segments join without a jump.
    std::memcpy(m_fStartMix, m_fEndMix, sizeof(m_fStartMix));
    loadStepMix(m_nStep, m_fEndMix);
    int nTimeStep;
    // A step's time is the length of the segment leaving it forward. A forward move into step n
    // uses step n-1's time, a loop back to step 0 uses the last step's time, and a backward move
    // into step n uses step n's own time. The segment between two steps therefore lasts the same
    // in either direction.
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

// ---- Signal helpers: envelope detector, wave-table oscillator, interpolation, biquad ----

float dLinTerp(float x1, float x2, float y1, float y2, float x)
{
    // A zero-width interval returns y1 instead of dividing by zero. For example, x1 = 0, x2 = 1,
    // y1 = 2, y2 = 4 and x = 0.25 gives 2.5.
    const float fDenominator = x2 - x1;
    if (fDenominator == 0.0f)
        return y1;
    const float t = (x - x1) / fDenominator;
    return t * y2 + (1.0f - t) * y1;
}

namespace
{
// ln(0.367) and ln(0.01) in single precision: the level a time constant reaches.
constexpr float kAnalogTC = -1.0023934841156006f;
constexpr float kDigitalTC = -4.605170249938965f;

// Coefficient of a time of fTimeMs at fSampleRate. A time of 0 gives 0 (follow at once); so
// does a negative or NaN time or rate, whose coefficient would not be a smoothing one.
float envelopeCoefficient(float fTimeMs, float fSampleRate, bool bAnalogTC)
{
    if (!(fTimeMs >= 0.0f) || !(fSampleRate >= 0.0f))
        return 0.0f;
    // After the given time, the coefficient raised to the sample count equals 0.367 (analog) or
    // 0.01 (digital) of the starting gap. For example, 10 ms at 48000 Hz in digital mode gives 480
    // samples and a coefficient ≈ 0.9905.
    const double k = bAnalogTC ? kAnalogTC : kDigitalTC;
    const double dSamples = static_cast<double>(fTimeMs) * static_cast<double>(fSampleRate) * 0.001;
    if (!(dSamples > 0.0)) // a time or rate of 0: follow at once
        return 0.0f;
    const float fCoeff = static_cast<float>(std::exp(k / dSamples));
    return fCoeff >= 0.0f && fCoeff <= 1.0f ? fCoeff : 0.0f;
}

constexpr float kSmallestNormal = 1.175494351e-38f;
} // namespace

void CEnvelopeDetector::init(float fSampleRate, float fAttackMs, float fReleaseMs, bool bAnalogTC,
                             uint32_t uDetectMode, bool bLogOutput)
{
    // The rate and mode are stored before the two setters, because they compute their coefficients
    // from these members.
    m_fSampleRate = fSampleRate;
    m_fAttackTimeMs = fAttackMs;
    m_fReleaseTimeMs = fReleaseMs;
    m_bAnalogTC = bAnalogTC;
    m_uDetectMode = uDetectMode;
    m_bLogOutput = bLogOutput;
    m_fEnvelope = 0.0f;
    setAttackTime(fAttackMs);
    setReleaseTime(fReleaseMs);
}

void CEnvelopeDetector::setAttackTime(float fAttackMs)
{
    m_fAttackTimeMs = fAttackMs;
    m_fAttackCoeff = envelopeCoefficient(fAttackMs, m_fSampleRate, m_bAnalogTC);
}

void CEnvelopeDetector::setReleaseTime(float fReleaseMs)
{
    m_fReleaseTimeMs = fReleaseMs;
    m_fReleaseCoeff = envelopeCoefficient(fReleaseMs, m_fSampleRate, m_bAnalogTC);
}

void CEnvelopeDetector::setTCModeAnalog(bool bAnalogTC)
{
    m_bAnalogTC = bAnalogTC;
    setAttackTime(m_fAttackTimeMs);
    setReleaseTime(m_fReleaseTimeMs);
}

void CEnvelopeDetector::prepareForPlay()
{
    m_fEnvelope = 0.0f;
}

float CEnvelopeDetector::detect(float fInput)
{
    // Mean-square and RMS modes follow the squared input. Every other mode follows the absolute
    // value.
    const bool bSquared = m_uDetectMode == kDetectMeanSquare || m_uDetectMode == kDetectRMS;
    const float fLevel = bSquared ? fInput * fInput : std::fabs(fInput);
    const float fCoeff = fLevel > m_fEnvelope ? m_fAttackCoeff : m_fReleaseCoeff;
    // A rising level uses the attack coefficient and a falling one the release coefficient. Each
    // sample closes (1 - coefficient) of the gap between envelope and level.
    float fEnv = fCoeff * (m_fEnvelope - fLevel) + fLevel;
    if (fEnv != 0.0f && std::fabs(fEnv) < kSmallestNormal)
        fEnv = 0.0f;
    // The upper limit also catches NaN (from a NaN or infinite input): it reads as full scale
    // and then releases, instead of sticking.
    if (!(fEnv <= 1.0f))
        fEnv = 1.0f;
    if (fEnv < 0.0f)
        fEnv = 0.0f;
    m_fEnvelope = fEnv;

    // RMS takes the root of the mean-square envelope. For example, an envelope of 0.25 reads as
    // 0.5, or about -6.02 dB in log mode. An envelope of 0 reads as -96 dB.
    const float fOut = m_uDetectMode == kDetectRMS ? std::sqrt(fEnv) : fEnv;
    if (!m_bLogOutput)
        return fOut;
    return fOut <= 0.0f ? -96.0f : 20.0f * std::log10(fOut);
}

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr float kTableSize = static_cast<float>(CWaveTable::kTableLength);

// Divides a table by its largest value (not its largest magnitude) and stores it as floats.
void storeNormalised(const double* pSum, float* pTable)
{
    double dMax = pSum[0];
    for (int i = 1; i < CWaveTable::kTableLength; ++i)
        dMax = pSum[i] > dMax ? pSum[i] : dMax;
    for (int i = 0; i < CWaveTable::kTableLength; ++i)
        pTable[i] = static_cast<float>(pSum[i] / dMax);
}

// Brings a read index into [0, 1024); an index already there is unchanged, one that is not
// finite restarts at 0.
float wrapReadIndex(float fIndex) TVX_NONBLOCKING
{
    if (fIndex >= 0.0f && fIndex < kTableSize)
        return fIndex;
    if (!std::isfinite(fIndex))
        return 0.0f;
    fIndex = std::fmod(fIndex, kTableSize);
    if (fIndex < 0.0f)
        fIndex += kTableSize;
    return fIndex < kTableSize ? fIndex : 0.0f; // a tiny negative index rounds up to 1024
}

float readTable(const float* pTable, float fIndex) TVX_NONBLOCKING
{
    // Expects an index in [0, 1024). The last entry interpolates toward entry 0, so the table
    // reads as one seamless cycle.
    const int n = static_cast<int>(fIndex);
    const float fFrac = fIndex - static_cast<float>(n);
    const int nNext = n + 1 > CWaveTable::kTableLength - 1 ? 0 : n + 1;
    return dLinTerp(0.0f, 1.0f, pTable[n], pTable[nNext], fFrac);
}
} // namespace

CWaveTable::CWaveTable()
{
    double dSawBL[kTableLength];
    double dTriangleBL[kTableLength];
    double dSquareBL[kTableLength];
    for (int i = 0; i < kTableLength; ++i)
    {
        const double di = i;
        m_fSine[i] = static_cast<float>(std::sin(di / 1024.0 * kTwoPi));
        // The sawtooth rises from 0 toward 1 over the first half, drops at entry 512 to about
        // -0.998, and climbs back to 0 at entry 1023.
        m_fSawtooth[i] = static_cast<float>(i < 512 ? di / 512.0 : (di - 511.0) / 512.0 - 1.0);
        // The triangle rises from 0 to 1 over the first quarter, falls to -1 through the middle
        // half, and returns toward 0 over the last quarter.
        if (i < 256)
            m_fTriangle[i] = static_cast<float>(di / 256.0);
        else if (i < 768)
            m_fTriangle[i] = static_cast<float>(1.0 - (di - 256.0) / 256.0);
        else
            m_fTriangle[i] = static_cast<float>((di - 768.0) / 256.0 - 1.0);
        m_fSquare[i] = i < 512 ? 1.0f : -1.0f;

        // The band-limited sawtooth sums harmonics 1 to 6 at 1/n with alternating sign. The
        // triangle sums odd harmonics 1 to 7 at 1/h² with alternating sign, and the square sums
        // odd harmonics 1 to 7 at 1/k. Each sum is then scaled so its peak is 1.
        dSawBL[i] = 0.0;
        for (int n = 1; n <= 6; ++n)
            dSawBL[i] += (n % 2 ? 1.0 : -1.0) * (1.0 / n) * std::sin(kTwoPi * di * n / 1024.0);
        dTriangleBL[i] = 0.0;
        for (int n = 0; n <= 3; ++n)
        {
            const double dHarmonic = 2.0 * n + 1.0;
            dTriangleBL[i] += (n % 2 ? -1.0 : 1.0) / (dHarmonic * dHarmonic) *
                              std::sin(kTwoPi * dHarmonic * di / 1024.0);
        }
        dSquareBL[i] = 0.0;
        for (int k = 1; k <= 7; k += 2)
            dSquareBL[i] += (1.0 / k) * std::sin(kTwoPi * di * k / 1024.0);
    }
    storeNormalised(dSawBL, m_fSawtoothBL);
    storeNormalised(dTriangleBL, m_fTriangleBL);
    storeNormalised(dSquareBL, m_fSquareBL);

    reset();
    cookFrequency();
}

void CWaveTable::reset()
{
    m_fReadIndex = 0.0f;
    // A quarter of the 1024-entry table, so the second output leads the first by 90 degrees.
    m_fQuadPhaseReadIndex = 256.0f;
}

void CWaveTable::cookFrequency()
{
    float fIncrement = 0.0f;
    // Increment = 1024 × frequency / rate. For example, 440 Hz at 44100 Hz advances about 10.217
    // entries per sample. A rate of 0 or less, or a non-finite result, gives an increment of 0, so
    // the output holds still.
    if (m_nSampleRate > 0)
        fIncrement =
            static_cast<float>(1024.0 * static_cast<double>(m_fFrequency_Hz) / m_nSampleRate);
    m_fIncrement = std::isfinite(fIncrement) ? fIncrement : 0.0f;
}

bool CWaveTable::prepareForPlay()
{
    reset();
    cookFrequency();
    return true;
}

const float* CWaveTable::currentTable() const
{
    // Any waveform value not listed below reads the sine table.
    switch (m_uWaveform)
    {
    case kSawtooth:
        return m_uBandLimited ? m_fSawtoothBL : m_fSawtooth;
    case kTriangle:
        return m_uBandLimited ? m_fTriangleBL : m_fTriangle;
    case kSquare:
        return m_uBandLimited ? m_fSquareBL : m_fSquare;
    default:
        return m_fSine;
    }
}

void CWaveTable::doOscillate(float* pOut, float* pQuadPhaseOut)
{
    const float* pTable = currentTable();
    // An owner may have written the indices directly; read only inside the table.
    m_fReadIndex = wrapReadIndex(m_fReadIndex);
    m_fQuadPhaseReadIndex = wrapReadIndex(m_fQuadPhaseReadIndex);
    float fOut = readTable(pTable, m_fReadIndex);
    float fQuad = readTable(pTable, m_fQuadPhaseReadIndex);

    m_fReadIndex += m_fIncrement;
    m_fQuadPhaseReadIndex += m_fIncrement;
    // A single subtraction covers the usual increment of less than one table.
    if (m_fReadIndex >= kTableSize)
        m_fReadIndex -= kTableSize;
    if (m_fQuadPhaseReadIndex >= kTableSize)
        m_fQuadPhaseReadIndex -= kTableSize;
    // Increments of a table or more, and negative ones, need the full wrap.
    m_fReadIndex = wrapReadIndex(m_fReadIndex);
    m_fQuadPhaseReadIndex = wrapReadIndex(m_fQuadPhaseReadIndex);

    // Inversion is applied before the unipolar shift, so an inverted output of 1 reads as 0 in
    // output mode 1.
    if (m_bInvert)
    {
        fOut = -fOut;
        fQuad = -fQuad;
    }
    // Output mode 1 maps -1..1 onto 0..1. Any other mode leaves the output bipolar.
    if (m_uOutputMode == 1)
    {
        fOut = fOut / 2.0f + 0.5f;
        fQuad = fQuad / 2.0f + 0.5f;
    }
    // Either output pointer may be null, and a null output is simply not written.
    if (pOut)
        *pOut = fOut;
    if (pQuadPhaseOut)
        *pQuadPhaseOut = fQuad;
}

CBiQuad::~CBiQuad() = default;
// ---- end signal helpers ----
