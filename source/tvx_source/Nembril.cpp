#include "Nembril.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "WaveFormView.h"

namespace
{
// Start angles of the swing (radians from the vertical).
constexpr float kStartAngle1 = 0.785398f;
constexpr float kPi = 3.141592f;

// Control IDs that the effect reacts to.
constexpr int kIDDistance = 1;
constexpr int kIDFaster = 50; // assignable button 1
constexpr int kIDSlower = 51; // assignable button 2

constexpr const char* kSwingViewName = "ZQWaveView";

bool isFinite(float f)
{
    return std::isfinite(f);
}
} // namespace

CNembril::CNembril()
    : m_pSwingView(nullptr),
      m_fArm1Length(200.0f),
      m_fArm2Length(100.0f),
      m_fMass1(20.0f),
      m_fMass2(30.0f),
      m_fPi(kPi),
      m_fAngle1(kStartAngle1),
      m_fAngle2(m_fPi / 9.0f),
      m_fVelocity1(0.0f),
      m_fVelocity2(0.0f),
      m_fAcceleration1(0.0f),
      m_fAcceleration2(0.0f),
      m_fGravity(0.08f),
      m_fListener1X(200.0f),
      m_fListener1Y(200.0f),
      m_fListener2X(-200.0f),
      m_fListener2Y(200.0f),
      m_fDistanceScale(0.1f),
      m_fMass1X(0.0f),
      m_fMass2X(0.0f),
      m_fMass1Y(0.0f),
      m_fMass2Y(0.0f),
      m_fArm1Factor(0.0f),
      m_fDistance1(0.0f),
      m_fDistance2(0.0f),
      r1Slider(0.0f),
      distance(0.0f),
      wet(0.0f),
      dry(0.0f),
      m_uBoost(0),
      m_fMeterValueL(0.0f),
      m_fMeterValueR(0.0f),
      m_pSwingViewEditor(nullptr),
      m_fCoeff1(0.0f),
      m_fCoeff2(0.0f)
{
    // Controls, tables, presets and the bound variables' initial values.
    initUI();

    m_pPlugInName = "Nembril";
    m_nWordsReserved4[0] = 2;
    m_nWordsReserved4[1] = 2;
    m_bFlagReserved2 = true;
    m_bFlagReserved3 = false;
    m_bCustomVSTGUIEnabled = true;
    m_bFlagReserved0 = false;
    m_bNoAudioInput = false;
    m_bReceiveAllMIDI = false;
    m_pSwingView = nullptr;

    // A definite start: the distortion reads the distances from the first frame on.
    evaluateSwing();
}

// The swing view belongs to the editor's view tree; nothing to release here.
CNembril::~CNembril() = default;

bool CNembril::initialize()
{
    return true;
}

bool CNembril::prepareForPlay()
{
    placeListeners();
    const bool bResult = CPlugIn::prepareForPlay();
    // Distances of the current state with the listener points just placed.
    evaluateSwing();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// Audio

bool CNembril::processAudioFrame(float* pInputBuffer, float* pOutputBuffer,
                                 uint32_t uNumInputChannels,
                                 uint32_t uNumOutputChannels) TVX_NONBLOCKING
{
    smoothParameterValues();
    if (!pOutputBuffer || uNumOutputChannels == 0)
        return true;

    // c1 = d1 / 5 and c2 = d2 / 5, divided once per swing step. The two may come from two
    // different steps (each is read whole).
    const float fCoeff1 = tvxLoadRelaxed(&m_fCoeff1);
    const float fCoeff2 = tvxLoadRelaxed(&m_fCoeff2);
    const float fWet = tvxLoadRelaxed(&wet);
    const float fDry = tvxLoadRelaxed(&dry);

    // Without an input frame (no input channels or no pointer) the input is silence.
    static constexpr float kSilentFrame[2] = {0.0f, 0.0f};
    const float* pInput = pInputBuffer && uNumInputChannels > 0 ? pInputBuffer : kSilentFrame;

    // The coefficients are looked at once per frame rather than once per sample.
    const bool bFinite = nembrilCoefficientsFinite(fCoeff1, fCoeff2, fWet, fDry);
    const auto distortSample = [&](float x)
    {
        return bFinite ? nembrilDistortFinite(x, fCoeff1, fCoeff2, fWet, fDry)
                       : distort(x, fCoeff1, fCoeff2, fWet, fDry);
    };
    pOutputBuffer[0] = distortSample(pInput[0]);
    // Stereo in, mono out uses the left channel; other combinations write output[0] only.
    if (uNumInputChannels == 1 && uNumOutputChannels == 2)
        pOutputBuffer[1] = pOutputBuffer[0];
    else if (uNumInputChannels == 2 && uNumOutputChannels == 2)
        pOutputBuffer[1] = distortSample(pInput[1]);
    return true;
}

bool CNembril::processTavrixAudioBuffer(float* pInputBuffer, float* pOutputBuffer, uint32_t,
                                        uint32_t, uint32_t uBufferSize) TVX_NONBLOCKING
{
    if (pInputBuffer && pOutputBuffer && pInputBuffer != pOutputBuffer)
        std::memmove(pOutputBuffer, pInputBuffer, sizeof(float) * uBufferSize);
    return true;
}

// Not reached with this effect's flags. Passes audio through; a second output channel without
// a second input gets channel 0, and the second entries are looked at only for two channels.
bool CNembril::processVSTAudioBuffer(float** ppInputs, float** ppOutputs, uint32_t uNumChannels,
                                     int nFrames) TVX_NONBLOCKING
{
    if (!ppInputs || !ppOutputs || !ppInputs[0] || !ppOutputs[0] || nFrames <= 0)
        return true;
    const size_t uBytes = sizeof(float) * static_cast<size_t>(nFrames);
    std::memmove(ppOutputs[0], ppInputs[0], uBytes);
    if (uNumChannels >= 2 && ppOutputs[1])
        std::memmove(ppOutputs[1], ppInputs[1] ? ppInputs[1] : ppInputs[0], uBytes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Controls

bool CNembril::userInterfaceChange(int nControlID) TVX_NONBLOCKING
{
    switch (nControlID)
    {
    case kIDDistance:
        placeListeners();
        break;
    case kIDFaster:
        scaleSwingMotion(1.618);
        break;
    case kIDSlower:
        scaleSwingMotion(0.618);
        break;
    default:
        // "Length" is read by the next swing step, "Wet" and "Dry" by the next frame.
        break;
    }
    return true;
}

void CNembril::placeListeners() TVX_NONBLOCKING
{
    const float fDistance = tvxLoadRelaxed(&distance);
    tvxStoreRelaxed(&m_fListener1X, fDistance / 2.0f);
    tvxStoreRelaxed(&m_fListener2X, -(fDistance / 2.0f));
}

void CNembril::scaleSwingMotion(double dFactor) TVX_NONBLOCKING
{
    m_fVelocity2 = static_cast<float>(m_fVelocity2 * dFactor);
    m_fVelocity1 = static_cast<float>(m_fVelocity1 * dFactor);
    m_fAcceleration2 = static_cast<float>(m_fAcceleration2 * dFactor);
    m_fAcceleration1 = static_cast<float>(m_fAcceleration1 * dFactor);
}

bool CNembril::joystickControlChange(float, float, float, float, float, float) TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiNoteOn(uint32_t, uint32_t, uint32_t) TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiNoteOff(uint32_t, uint32_t, uint32_t, bool) TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiModWheel(uint32_t, uint32_t) TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiPitchBend(uint32_t, int, float) TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiClock() TVX_NONBLOCKING
{
    return true;
}

bool CNembril::midiMessage(unsigned char, unsigned char, unsigned char,
                           unsigned char) TVX_NONBLOCKING
{
    return true;
}

// ---------------------------------------------------------------------------------------------
// Control set-up

namespace
{
struct ControlSpec
{
    const char* pName;
    const char* pVariableName; // empty for the meters
    uint32_t uControlID;
    uint32_t uCtrlType;
    uint32_t uDataType;
    float fMin;
    float fMax;
    float fDefault;
    const char* pEnumList; // empty for the meters
};

constexpr ControlSpec kControls[] = {
    {"Length", "r1Slider", 0, kCtrlContinuous, kDataFloat, 0.0f, 150.0f, 50.0f, "SEL1,SEL2,SEL3"},
    {"Distance", "distance", 1, kCtrlContinuous, kDataFloat, 0.0f, 600.0f, 350.0f,
     "SEL1,SEL2,SEL3"},
    {"Wet", "wet", 2, kCtrlContinuous, kDataFloat, 0.0f, 2.0f, 1.0f, "SEL1,SEL2,SEL3"},
    {"Dry", "dry", 3, kCtrlContinuous, kDataFloat, 0.0f, 2.0f, 0.0f, "SEL1,SEL2,SEL3"},
    {"Boost", "m_uBoost", 45, kCtrlEnumerated, kDataUINT, 0.0f, 1.0f, 0.0f, "SWITCH_OFF,SWITCH_ON"},
    {"L", "", 50, kCtrlMeter, kDataNone, 0.0f, 0.0f, 0.0f, ""},
    {"R", "", 51, kCtrlMeter, kDataNone, 0.0f, 0.0f, 0.0f, ""},
};

// Layout words for a GUI designer; nothing in the framework reads them.
constexpr int kLayoutWordAll = 16;
constexpr uint32_t kBoostLayoutWord3 = 8355711;
constexpr uint32_t kBoostLayoutWord4 = 139;

void completeJoystickControl(CUICtrl& ctrl, const char* pName, uint32_t uControlID,
                             uint32_t uMidiController, int32_t nListIndex)
{
    ctrl.pName = pName;
    ctrl.uControlID = uControlID;
    ctrl.uDataType = kDataFloat;
    ctrl.bMidiControl = false;
    ctrl.uMidiControlStatus = kMidiControlChange;
    ctrl.uMidiControlNumber = uMidiController;
    ctrl.uMidiControlChannel = 0;
    ctrl.fOwnValue = 0.0f;
    ctrl.bVJSDiamondCoords = true;
    ctrl.nListIndex = nListIndex;
    ctrl.bSmoothing = false;
    ctrl.fSmoothingTimeMs = 100.0f;
    for (double& d : ctrl.dPresetValues)
        d = 0.0;
}
} // namespace

bool CNembril::initUI()
{
    // The set-up runs once.
    if (m_UIControlList.count() > 0)
        return true;

    float* const pFloatVariables[] = {&r1Slider, &distance, &wet, &dry};
    float* const pMeterVariables[] = {&m_fMeterValueL, &m_fMeterValueR};
    const char* const pMeterVariableNames[] = {"m_fMeterValueL", "m_fMeterValueR"};

    // Records made here point at the literal texts; append copies them into the list's buffers.
    std::vector<std::unique_ptr<CUICtrl>> records;
    int32_t nListIndex = 0;
    for (const ControlSpec& spec : kControls)
    {
        std::unique_ptr<CUICtrl> ctrl(new CUICtrl);
        ctrl->uCtrlType = spec.uCtrlType;
        ctrl->uControlID = spec.uControlID;
        ctrl->fDisplayMin = spec.fMin;
        ctrl->fDisplayMax = spec.fMax;
        ctrl->uDataType = spec.uDataType;
        ctrl->fDefaultIntValue = 0.0f;
        ctrl->fDefaultFloatValue = 0.0f;
        ctrl->fDefaultDoubleValue = 0.0f;
        ctrl->fDefaultUINTValue = 0.0f;
        ctrl->pName = spec.pName;
        ctrl->pUnits = "";
        if (spec.pVariableName[0] != '\0')
            ctrl->pVariableName = spec.pVariableName;
        if (spec.pEnumList[0] != '\0')
            ctrl->pEnumList = spec.pEnumList;
        ctrl->bSmoothing = false;
        ctrl->fSmoothingTimeMs = 100.0f;
        ctrl->bLogTaper = false;
        ctrl->bVoltOctaveTaper = false;
        ctrl->bMidiControl = false;
        ctrl->uMidiControlStatus = kMidiControlChange;
        ctrl->uMidiControlNumber = 3;
        ctrl->uMidiControlChannel = 0;
        ctrl->bFlagReserved1 = false;
        ctrl->nReservedWord = -1;
        ctrl->uLayoutWords[kLayoutWordAll] = 2;
        for (double& d : ctrl->dPresetValues)
            d = 0.0;
        ctrl->dPresetValues[0] = spec.fDefault;

        switch (spec.uDataType)
        {
        case kDataFloat:
        {
            float* pVariable = pFloatVariables[nListIndex];
            *pVariable = spec.fDefault;
            ctrl->pFloatVariable = pVariable;
            ctrl->fDefaultFloatValue = spec.fDefault;
            break;
        }
        case kDataUINT:
            m_uBoost = 0;
            ctrl->pUINTVariable = &m_uBoost;
            ctrl->fDefaultUINTValue = spec.fDefault;
            ctrl->uLayoutWords[3] = kBoostLayoutWord3;
            ctrl->uLayoutWords[4] = kBoostLayoutWord4;
            break;
        default:
        {
            const int nMeter = spec.uControlID == 50 ? 0 : 1;
            *pMeterVariables[nMeter] = 0.0f;
            ctrl->pMeterVariable = pMeterVariables[nMeter];
            ctrl->pMeterVariableName = pMeterVariableNames[nMeter];
            ctrl->uMeterDetectMode = 0; // peak
            ctrl->bLogMeter = true;
            ctrl->fMeterAttackMs = 10.0f;
            ctrl->fMeterReleaseMs = 500.0f;
            ctrl->bFlagReserved2 = true;
            ctrl->bFlagReserved3 = false;
            ctrl->uMeterOptions = 0;
            break;
        }
        }
        ctrl->nListIndex = nListIndex++;
        records.push_back(std::move(ctrl));
    }
    for (std::unique_ptr<CUICtrl>& ctrl : records)
    {
        m_UIControlList.append(*ctrl);
        ctrl.reset();
    }

    // Button labels and effect settings.
    m_nWordsReserved5[0] = -1;
    m_nWordsReserved5[1] = -1;
    m_AssignButton1Name = "Faster";
    m_AssignButton2Name = "Slower";
    m_AssignButton3Name = "B3";
    for (bool& b : m_bFlagsReserved6)
        b = false;
    m_nWordsReserved1[0] = -1;
    m_nWordsReserved1[1] = -1;
    m_bCustomVSTGUIEnabled = true;
    for (uint32_t& u : m_uWordsReserved2)
        u = 0;
    for (uint32_t& u : m_uSettingsUInt)
        u = 0;
    m_uSettingsUInt[0] = 6910;
    m_uSettingsUInt[1] = 430;
    m_uSettingsUInt[2] = 2; // element 4 stays 0: no sidechain input
    for (float& f : m_fSettingsFloat)
        f = 0.0f; // latency 0
    for (const char*& p : m_pTextsReserved)
        p = "";
    for (uint32_t& u : m_uWordsReserved3)
        u = 0;

    // Joystick: current program cleared, the two axes continue the list indices.
    if (!m_pJoystickProgram)
        m_pJoystickProgram = new float[kJSProgramSize];
    for (int i = 0; i < kJSProgramSize; ++i)
        m_pJoystickProgram[i] = 0.0f;
    completeJoystickControl(m_JoystickXCtrl, "MIDI JS X", 32773, 16, nListIndex++);
    completeJoystickControl(m_JoystickYCtrl, "MIDI JS Y", 32774, 17, nListIndex++);

    // Presets.
    for (int i = 0; i < 16; ++i)
    {
        m_pPresetNames[i] = i == 0 ? "Factory Preset" : "";
        delete[] m_pPresetJoystickProgram[i];
        m_pPresetJoystickProgram[i] = new float[kJSProgramSize]();
    }

    // Control table and parameter-exchange table (two extra rows: the joystick axes).
    createControlTables();
    return true;
}

// ---------------------------------------------------------------------------------------------
// GUI messages

void* CNembril::showGUI(VSTGUI_VIEW_INFO* pInfo)
{
    if (void* pResult = CPlugIn::showGUI(pInfo))
        return pResult;
    if (!pInfo)
        return nullptr;

    switch (pInfo->uMessage)
    {
    case kGUIClosing:
        // The closing editor destroys the view it was given; forget it so that a later tick
        // cannot reach it.
        if (pInfo->pEditor == m_pSwingViewEditor)
        {
            m_pSwingView = nullptr;
            m_pSwingViewEditor = nullptr;
        }
        return nullptr;

    case kGUITimerPing:
        if (m_pSwingView)
        {
            stepSwing();
            sendCoordinatesToView();
            m_pSwingView->invalid();
        }
        return nullptr;

    case kGUICustomView:
    {
        if (!pInfo->pCustomViewName || std::strcmp(pInfo->pCustomViewName, kSwingViewName) != 0)
            return nullptr;
        CWaveFormView* pView = new CWaveFormView(m_GUIHelper.getRectWithVSTGUIRECT(pInfo->rect));
        m_pSwingView = pView;
        m_pSwingViewEditor = pInfo->pEditor;
        // The view draws as soon as it is attached: give it the current picture.
        sendCoordinatesToView();
        return static_cast<VSTGUI::CView*>(pView);
    }

    case kGUIHasOwnGUI:
        pInfo->bHasOwnGUI = false;
        return nullptr;

    default:
        return nullptr;
    }
}

void CNembril::sendCoordinatesToView()
{
    if (!m_pSwingView)
        return;
    m_pSwingView->setCoordinates(m_fMass1X, m_fMass1Y, m_fMass2X, m_fMass2Y,
                                 tvxLoadRelaxed(&m_fListener1X), m_fListener1Y,
                                 tvxLoadRelaxed(&m_fListener2X), m_fListener2Y,
                                 tvxLoadRelaxed(&m_fDistance1), tvxLoadRelaxed(&m_fDistance2));
}

// ---------------------------------------------------------------------------------------------
// Swing (main thread). Float arithmetic with the float sine and cosine unless stated.

// The swing's state as the acceleration formulas name it.
struct CNembril::SwingTerms
{
    float L1k, L2, m1, m2, g, t1, t2, w1, w2;
    // 2 m1 + m2 - m2 cos(2 theta1 - 2 theta2)
    float denominator() const { return 2.0f * m1 + m2 - m2 * std::cos(2.0f * t1 - 2.0f * t2); }
};

CNembril::SwingTerms CNembril::swingTerms() const
{
    return SwingTerms{m_fArm1Length * m_fArm1Factor,
                      m_fArm2Length,
                      m_fMass1,
                      m_fMass2,
                      m_fGravity,
                      m_fAngle1,
                      m_fAngle2,
                      m_fVelocity1,
                      m_fVelocity2};
}

bool CNembril::getAcceleration1()
{
    // k = Length / 100 + 0.1, the sum in double.
    m_fArm1Factor =
        static_cast<float>(static_cast<double>(tvxLoadRelaxed(&r1Slider) / 100.0f) + 0.1);
    const SwingTerms s = swingTerms();
    const float fNumerator = -s.g * (2.0f * s.m1 + s.m2) * std::sin(s.t1) -
                             s.m2 * s.g * std::sin(s.t1 - 2.0f * s.t2) -
                             2.0f * std::sin(s.t1 - s.t2) * s.m2 *
                                 (s.w2 * s.w2 * s.L2 + s.w1 * s.w1 * s.L1k * std::cos(s.t1 - s.t2));
    m_fAcceleration1 = fNumerator / (s.L1k * s.denominator());
    return false;
}

bool CNembril::getAcceleration2()
{
    // The lower arm's length is not scaled.
    const SwingTerms s = swingTerms();
    const float fNumerator =
        2.0f * std::sin(s.t1 - s.t2) *
        (s.w1 * s.w1 * s.L1k * (s.m1 + s.m2) + s.g * (s.m1 + s.m2) * std::cos(s.t1) +
         s.w2 * s.w2 * s.L2 * s.m2 * std::cos(s.t1 - s.t2));
    m_fAcceleration2 = fNumerator / (s.L2 * s.denominator());
    return false;
}

bool CNembril::getCoordinates()
{
    const float L1k = m_fArm1Length * m_fArm1Factor;
    m_fMass1X = L1k * std::sin(m_fAngle1);
    m_fMass1Y = L1k * std::cos(m_fAngle1);
    m_fMass2X = m_fMass1X + m_fArm2Length * std::sin(m_fAngle2);
    m_fMass2Y = m_fMass1Y + m_fArm2Length * std::cos(m_fAngle2);
    return false;
}

bool CNembril::getDistances()
{
    const double dScale = m_fDistanceScale;
    const auto scaledDistance = [&](float fListenerX, float fListenerY)
    {
        const float dx = fListenerX - m_fMass2X;
        const float dy = fListenerY - m_fMass2Y;
        return static_cast<float>(std::sqrt(std::pow(dx, 2.0) + std::pow(dy, 2.0)) * dScale);
    };
    const float d1 = scaledDistance(tvxLoadRelaxed(&m_fListener1X), m_fListener1Y);
    const float d2 = scaledDistance(tvxLoadRelaxed(&m_fListener2X), m_fListener2Y);
    // The audio keeps the last finite distances.
    if (isFinite(d1))
    {
        tvxStoreRelaxed(&m_fDistance1, d1);
        tvxStoreRelaxed(&m_fCoeff1, d1 / 5.0f);
    }
    if (isFinite(d2))
    {
        tvxStoreRelaxed(&m_fDistance2, d2);
        tvxStoreRelaxed(&m_fCoeff2, d2 / 5.0f);
    }
    return false;
}

bool CNembril::updateVelocityAndAccel()
{
    m_fAngle1 += m_fVelocity1;
    m_fAngle2 += m_fVelocity2;
    m_fVelocity1 += m_fAcceleration1;
    m_fVelocity2 += m_fAcceleration2;
    return false;
}

void CNembril::evaluateSwing()
{
    getAcceleration1();
    getAcceleration2();
    getCoordinates();
    getDistances();
    if (!swingIsFinite())
        restoreSwingStart();
}

void CNembril::stepSwing()
{
    getAcceleration1();
    getAcceleration2();
    getCoordinates();
    getDistances();
    updateVelocityAndAccel();
    if (!swingIsFinite())
        restoreSwingStart();
}

bool CNembril::swingIsFinite() const
{
    const float fState[] = {m_fAngle1,        m_fAngle2,        m_fVelocity1,  m_fVelocity2,
                            m_fAcceleration1, m_fAcceleration2, m_fMass1X,     m_fMass1Y,
                            m_fMass2X,        m_fMass2Y,        m_fArm1Factor, m_fDistance1,
                            m_fDistance2};
    for (float f : fState)
        if (!isFinite(f))
            return false;
    return true;
}

// Back to the start angles at rest. The distances are left alone: the audio keeps the last
// finite ones until the next step.
void CNembril::restoreSwingStart()
{
    m_fAngle1 = kStartAngle1;
    m_fAngle2 = m_fPi / 9.0f;
    m_fVelocity1 = 0.0f;
    m_fVelocity2 = 0.0f;
    getAcceleration1();
    getAcceleration2();
    getCoordinates();
    // An arm of length 0 ("Length" -10) has no finite acceleration; rest instead.
    if (!isFinite(m_fAcceleration1))
        m_fAcceleration1 = 0.0f;
    if (!isFinite(m_fAcceleration2))
        m_fAcceleration2 = 0.0f;
}
