/*
 * The plug-in base class. Construction fills a MIDI note frequency table and sets up the two
 * joystick axis records; hooks that do nothing are left for subclasses to override. Control tables
 * map list indices to the records of the control list. Values reach a control's bound variable
 * through setNormalizedParameter or setParameterValue, both ending in storeValue. For smoothed
 * float and double controls storeValue writes only the smoothing target, and
 * smoothControlsAndJoystick then moves the variables towards their targets once per call.
 * createControlTables must run after the list is filled, since every indexed access and both table
 * messages see nothing without it.
 */
#include "plugin.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include <CoreFoundation/CoreFoundation.h>

#include "TavrixGUIFactory.h"
#include "cfowned.h"

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CPlugIn::CPlugIn()
{
    // Frequencies of MIDI notes 0 to 126, 8.1758 Hz upwards.
    const double r = 1.059463094359;
    // f starts at 6.875 * r^3 and is multiplied by r after each store, so entry n holds 6.875 *
    // r^(n + 3).
    double f = 6.875 * r * r * r;
    for (int n = 0; n < 127; ++n)
    {
        m_MIDIFreqTable[n] = static_cast<float>(f);
        f *= r;
    }

    // The trailing () zero-initialises the array, so the joystick program starts all zero; the
    // destructor frees it.
    m_pJoystickProgram = new float[kJSProgramSize]();

    // Both axis records start unbound to MIDI, with control-change status, controller numbers 16
    // and 17, on channel 0.
    m_JoystickXCtrl.pName = "MIDI JS X";
    m_JoystickXCtrl.uControlID = 0;
    m_JoystickXCtrl.bMidiControl = false;
    m_JoystickXCtrl.uMidiControlStatus = kMidiControlChange;
    m_JoystickXCtrl.uMidiControlNumber = 16;
    m_JoystickXCtrl.uMidiControlChannel = 0;

    m_JoystickYCtrl.pName = "MIDI JS Y";
    m_JoystickYCtrl.uControlID = 0;
    m_JoystickYCtrl.bMidiControl = false;
    m_JoystickYCtrl.uMidiControlStatus = kMidiControlChange;
    m_JoystickYCtrl.uMidiControlNumber = 17;
    m_JoystickYCtrl.uMidiControlChannel = 0;
}

CPlugIn::~CPlugIn()
{
    // Each array is deleted and its pointer nulled; delete[] on a null pointer does nothing, so
    // tables that were never created need no check.
    delete[] m_pParameterExchangeTable;
    m_pParameterExchangeTable = nullptr;
    // The list frees its own records; the table only points into them.
    delete[] m_ppControlTable;
    m_ppControlTable = nullptr;
    m_uControlTableCount = 0;
    delete[] m_pJoystickProgram;
    m_pJoystickProgram = nullptr;
    // All 16 preset slots are freed, and any of them may be null.
    for (int i = 0; i < 16; ++i)
    {
        delete[] m_pPresetJoystickProgram[i];
        m_pPresetJoystickProgram[i] = nullptr;
        delete[] m_pPresetArrays[i];
        m_pPresetArrays[i] = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Base hooks

bool CPlugIn::prepareForPlay()
{
    // The smoothing count is refreshed first, even without a table, in which case it becomes zero.
    countSmoothingControls();
    if (!m_ppControlTable)
        return true;
    const float fSampleRate = static_cast<float>(m_nSampleRateHz);
    const int nCount = getControlCount();
    for (int i = 0; i < nCount; ++i)
    {
        CUICtrl* pCtrl = tableEntry(static_cast<uint32_t>(i));
        if (!pCtrl || !pCtrl->bSmoothing)
            continue;
        float fValue;
        if (pCtrl->uDataType == kDataFloat && pCtrl->pFloatVariable)
            fValue = tvxLoadRelaxed(pCtrl->pFloatVariable);
        else if (pCtrl->uDataType == kDataDouble && pCtrl->pDoubleVariable)
            fValue = static_cast<float>(tvxLoadRelaxed(pCtrl->pDoubleVariable));
        else
            continue;
        // The smoother starts at the variable's current value and the target is set to the same
        // value, so playback begins without a glide: a control sitting at 0.5 stays at 0.5 until a
        // new target arrives.
        pCtrl->smoother.initParamSmoother(pCtrl->fSmoothingTimeMs, fSampleRate, fValue);
        tvxStoreRelaxed(&pCtrl->fSmoothingTarget, fValue);
    }

    // The joystick axes start from their own stored values in the same way, but only those with
    // smoothing on.
    for (CUICtrl* pAxis : {&m_JoystickXCtrl, &m_JoystickYCtrl})
    {
        if (!pAxis->bSmoothing)
            continue;
        const float fValue = tvxLoadRelaxed(&pAxis->fOwnValue);
        pAxis->smoother.initParamSmoother(pAxis->fSmoothingTimeMs, fSampleRate, fValue);
        tvxStoreRelaxed(&pAxis->fSmoothingTarget, fValue);
    }
    return true;
}

// The default hooks below do nothing and report success; a subclass overrides the ones it needs.
bool CPlugIn::processAudioFrame(float*, float*, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::userInterfaceChange(int)
{
    return true;
}

bool CPlugIn::initialize()
{
    return true;
}

bool CPlugIn::joystickControlChange(float, float, float, float, float, float)
{
    return true;
}

bool CPlugIn::processTavrixAudioBuffer(float*, float*, uint32_t, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::processVSTAudioBuffer(float**, float**, uint32_t, int)
{
    return true;
}

bool CPlugIn::midiNoteOn(uint32_t, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::midiNoteOff(uint32_t, uint32_t, uint32_t, bool)
{
    return true;
}

bool CPlugIn::midiModWheel(uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::midiPitchBend(uint32_t, int, float)
{
    return true;
}

bool CPlugIn::midiClock()
{
    return true;
}

bool CPlugIn::midiMessage(unsigned char, unsigned char, unsigned char, unsigned char)
{
    return true;
}

bool CPlugIn::initUI()
{
    return true;
}

bool CPlugIn::processAuxInputBus(audioProcessData*)
{
    return true;
}

bool CPlugIn::activate(bool)
{
    return true;
}

// ---------------------------------------------------------------------------------------------
// Controls

int CPlugIn::getControlCount()
{
    return m_UIControlList.count();
}

int CPlugIn::getControlCountMinimum()
{
    return m_UIControlList.countLegalVSTIF();
}

CUICtrl* CPlugIn::getUICtrlByListIndex(uint32_t uListIndex)
{
    // Indices above INT_MAX would turn negative in the cast, so they are refused here and the
    // list's getAt only ever gets non-negative indices.
    if (uListIndex > static_cast<uint32_t>(INT_MAX))
        return nullptr;
    return m_UIControlList.getAt(static_cast<int>(uListIndex));
}

CUICtrl* CPlugIn::getUICtrlByControlID(uint32_t uControlID)
{
    // A linear search over the table, so the first record with a repeated ID wins; before
    // createControlTables nothing is found.
    if (!m_ppControlTable)
        return nullptr;
    for (uint32_t i = 0; i < m_uControlTableCount; ++i)
    {
        CUICtrl* pCtrl = m_ppControlTable[i];
        if (pCtrl && pCtrl->uControlID == uControlID)
            return pCtrl;
    }
    return nullptr;
}

void CPlugIn::copyControlList(CUIControlList* pList)
{
    // Appends each table record to pList in table order; before the table exists, nothing is
    // appended.
    if (!pList || !m_ppControlTable)
        return;
    for (uint32_t i = 0; i < m_uControlTableCount; ++i)
    {
        if (m_ppControlTable[i])
            pList->append(*m_ppControlTable[i]);
    }
}

void CPlugIn::createControlTables()
{
    const int nCount = getControlCount();
    delete[] m_ppControlTable;
    // Two spare slots beyond the controls: the exchange block's last two rows carry joystick X and
    // Y, which is why both messages check for count + 2. The () zeroes them, so the spare
    // control-table slots stay null.
    m_ppControlTable = new CUICtrl*[nCount + 2]();
    delete[] m_pParameterExchangeTable;
    m_pParameterExchangeTable = new GUI_PARAMETER[nCount + 2]();
    CUIControlList::node* pNode = m_UIControlList.head;
    // The table points into the list's nodes, so a record added to the list later is not in the
    // table until this runs again.
    for (int i = 0; i < nCount && pNode; ++i, pNode = pNode->next)
    {
        m_ppControlTable[i] = &pNode->data;
        m_pParameterExchangeTable[i].uListIndex = static_cast<uint32_t>(i);
        m_pParameterExchangeTable[i].uControlID = pNode->data.uControlID;
    }
    m_uControlTableCount = static_cast<uint32_t>(nCount);
    countSmoothingControls();
}

CUICtrl* CPlugIn::tableEntry(uint32_t uListIndex)
{
    // The index-taking value setters and getters all go through this check, so an index at or past
    // the count gives null, and so does any index before the tables exist.
    if (!m_ppControlTable || uListIndex >= m_uControlTableCount)
        return nullptr;
    return m_ppControlTable[uListIndex];
}

// ---------------------------------------------------------------------------------------------
// Parameter values and smoothing

void CPlugIn::setNormalizedParameter(uint32_t uListIndex, float fNormalizedValue, bool bApplyDirect)
{
    if (CUICtrl* pCtrl = tableEntry(uListIndex))
        setNormalizedParameter(pCtrl, fNormalizedValue, bApplyDirect);
}

void CPlugIn::setNormalizedParameter(CUICtrl* pCtrl, float fNormalizedValue, bool bApplyDirect)
{
    // Unknown data types and non-finite input are dropped before anything is stored or announced.
    if (!pCtrl || pCtrl->uDataType > kDataUINT || !std::isfinite(fNormalizedValue))
        return;
    const float v = calcDisplayVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax, fNormalizedValue);
    // The mapped value is checked again, then rounded half up for integer controls: 2.5 stores 3
    // and -2.5 stores -2. With bApplyDirect a smoothed control's variable is written at once
    // instead of its target.
    if (!std::isfinite(v))
        return;
    // The normalized path rounds integers.
    storeValue(pCtrl, v, tvxSaturateToInt<int32_t>(std::floor(static_cast<double>(v) + 0.5)),
               pCtrl->bSmoothing && !bApplyDirect);
}

float CPlugIn::getNormalizedParameter(uint32_t uListIndex)
{
    CUICtrl* pCtrl = tableEntry(uListIndex);
    if (!pCtrl || pCtrl->uDataType > kDataUINT)
        return 0.0f;
    // This reads the bound variable, not the smoothing target, so while a control glides it
    // reports where the control is, not where it is heading.
    return calcSliderVariable(pCtrl->fDisplayMin, pCtrl->fDisplayMax,
                              getParameterValue(uListIndex));
}

void CPlugIn::setParameterValue(uint32_t uListIndex, float fValue)
{
    if (CUICtrl* pCtrl = tableEntry(uListIndex))
        setParameterValue(pCtrl, fValue);
}

void CPlugIn::setParameterValue(CUICtrl* pCtrl, float fValue)
{
    // Unlike the normalized path, fValue is stored without display mapping, and the int conversion
    // drops the fraction: 2.9 and -2.9 store 2 and -2.
    if (!pCtrl || pCtrl->uDataType > kDataUINT || !std::isfinite(fValue))
        return;
    // The plain path truncates integers and always smooths a smoothed control.
    storeValue(pCtrl, fValue, tvxSaturateToInt<int32_t>(fValue), pCtrl->bSmoothing);
}

// Int controls ignore bToTarget and always write the variable. Float and double controls write the
// target while smoothing, otherwise the variable, and return without announcing when neither is
// available.
void CPlugIn::storeValue(CUICtrl* pCtrl, float fValue, int32_t nIntValue, bool bToTarget)
{
    switch (pCtrl->uDataType)
    {
    case kDataInt:
        if (!pCtrl->pIntVariable)
            return;
        tvxStoreRelaxed(pCtrl->pIntVariable, nIntValue);
        break;
    case kDataFloat:
        if (bToTarget)
            tvxStoreRelaxed(&pCtrl->fSmoothingTarget, fValue);
        else if (pCtrl->pFloatVariable)
            tvxStoreRelaxed(pCtrl->pFloatVariable, fValue);
        else
            return;
        break;
    case kDataDouble:
        if (bToTarget)
            tvxStoreRelaxed(&pCtrl->fSmoothingTarget, fValue);
        else if (pCtrl->pDoubleVariable)
            tvxStoreRelaxed(pCtrl->pDoubleVariable, static_cast<double>(fValue));
        else
            return;
        break;
    case kDataUINT:
    {
        // Rounded on both paths; negative values wrap through 64 bits. Only a change is announced.
        if (!pCtrl->pUINTVariable)
            return;
        // 2.5 stores 3; -1 stores 0xFFFFFFFF through the 64-bit value.
        const uint32_t u = static_cast<uint32_t>(
            tvxSaturateToInt<int64_t>(std::floor(static_cast<double>(fValue) + 0.5)));
        // An unchanged value returns before the store and before userInterfaceChange, so repeated
        // sets announce nothing.
        if (u == tvxLoadRelaxed(pCtrl->pUINTVariable))
            return;
        tvxStoreRelaxed(pCtrl->pUINTVariable, u);
        break;
    }
    default:
        return;
    }
    // This is reached only after a store: every path that stores nothing has returned above.
    userInterfaceChange(static_cast<int>(pCtrl->uControlID));
}

float CPlugIn::getParameterValue(uint32_t uListIndex)
{
    const CUICtrl* pCtrl = tableEntry(uListIndex);
    if (!pCtrl)
        return 0.0f;
    // A missing bound variable reads as 0, the same as an unknown index.
    switch (pCtrl->uDataType)
    {
    case kDataInt:
        return pCtrl->pIntVariable ? static_cast<float>(tvxLoadRelaxed(pCtrl->pIntVariable)) : 0.0f;
    case kDataFloat:
        return pCtrl->pFloatVariable ? tvxLoadRelaxed(pCtrl->pFloatVariable) : 0.0f;
    case kDataDouble:
        return pCtrl->pDoubleVariable ? static_cast<float>(tvxLoadRelaxed(pCtrl->pDoubleVariable))
                                      : 0.0f;
    case kDataUINT:
        return pCtrl->pUINTVariable ? static_cast<float>(tvxLoadRelaxed(pCtrl->pUINTVariable))
                                    : 0.0f;
    default:
        return 0.0f;
    }
}

void CPlugIn::smoothParameterValue(CUICtrl* pCtrl)
{
    if (!pCtrl || !pCtrl->bSmoothing)
        return;
    // Int and UINT controls are never smoothed here, even with bSmoothing set: they fall through
    // to the early return.
    bool bMoving;
    if (pCtrl->uDataType == kDataFloat && pCtrl->pFloatVariable)
    {
        float fOut = 0.0f;
        // The smoother's output is stored on every call; userInterfaceChange follows only while
        // the smoother reports movement.
        bMoving = pCtrl->smoother.smoothParameter(tvxLoadRelaxed(&pCtrl->fSmoothingTarget), fOut);
        tvxStoreRelaxed(pCtrl->pFloatVariable, fOut);
    }
    else if (pCtrl->uDataType == kDataDouble && pCtrl->pDoubleVariable)
    {
        double dOut = 0.0;
        bMoving =
            pCtrl->smoother.smoothDoubleParameter(tvxLoadRelaxed(&pCtrl->fSmoothingTarget), dOut);
        tvxStoreRelaxed(pCtrl->pDoubleVariable, dOut);
    }
    else
    {
        return;
    }
    if (bMoving)
        userInterfaceChange(static_cast<int>(pCtrl->uControlID));
}

void CPlugIn::countSmoothingControls()
{
    uint32_t uCount = 0;
    for (uint32_t i = 0; m_ppControlTable && i < m_uControlTableCount; ++i)
        if (m_ppControlTable[i] && m_ppControlTable[i]->bSmoothing)
            ++uCount;
    // Cached so the smoothing pass can skip its walk entirely when no control smooths.
    m_uSmoothingControlCount = uCount;
}

void CPlugIn::smoothControlsAndJoystick()
{
    if (!m_ppControlTable)
        return;
    // The count is cached by createControlTables and prepareForPlay, so a bSmoothing flag changed
    // later is ignored here until one of them runs again.
    for (uint32_t i = 0; m_uSmoothingControlCount != 0 && i < m_uControlTableCount; ++i)
    {
        // Most controls do not smooth, so test before calling.
        CUICtrl* pCtrl = m_ppControlTable[i];
        if (pCtrl && pCtrl->bSmoothing)
            smoothParameterValue(pCtrl);
    }

    // When X does not smooth, neither axis is smoothed here even if Y's flag is set;
    // setJoystickAxis then announces the mix itself.
    if (!m_JoystickXCtrl.bSmoothing)
        return;
    // Both axes follow the X control's flag; the mix is handed on at every call.
    for (CUICtrl* pAxis : {&m_JoystickXCtrl, &m_JoystickYCtrl})
    {
        float fOut = 0.0f;
        pAxis->smoother.smoothParameter(tvxLoadRelaxed(&pAxis->fSmoothingTarget), fOut);
        tvxStoreRelaxed(&pAxis->fOwnValue, fOut);
    }
    // Called on every pass while X smooths, even after both axes have settled, so
    // joystickControlChange runs each time.
    announceJoystickMix();
}

void CPlugIn::doVSTSampleAccurateParamUpdates()
{
    if (!m_ppControlTable)
        return;
    for (uint32_t i = 0; i < m_uControlTableCount; ++i)
    {
        CUICtrl* pCtrl = m_ppControlTable[i];
        if (!pCtrl || !pCtrl->pValueQueue)
            continue;
        // At most one queued value per control per call, applied directly so that it bypasses the
        // smoothing target.
        double d = 0.0;
        if (pCtrl->pValueQueue->getNextValue(d))
            setNormalizedParameter(pCtrl, static_cast<float>(d), true);
    }
}

// ---------------------------------------------------------------------------------------------
// Vector joystick

void CPlugIn::announceJoystickMix()
{
    // The X and Y values become the six values for joystickControlChange, narrowed from double,
    // and the diamond flag is always taken from the X record.
    double a, b, c, d, ac, bd;
    calculateTVXVectorMixValues(tvxLoadRelaxed(&m_JoystickXCtrl.fOwnValue),
                                tvxLoadRelaxed(&m_JoystickYCtrl.fOwnValue), a, b, c, d, ac, bd,
                                m_JoystickXCtrl.bVJSDiamondCoords);
    joystickControlChange(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                          static_cast<float>(d), static_cast<float>(ac), static_cast<float>(bd));
}

void CPlugIn::setJoystickAxis(CUICtrl& axis, float fValue, bool bDiamondCoords)
{
    if (!std::isfinite(fValue))
        return;
    // Writes the target while this axis smooths, and the value itself otherwise.
    tvxStoreRelaxed(axis.bSmoothing ? &axis.fSmoothingTarget : &axis.fOwnValue, fValue);
    axis.bVJSDiamondCoords = bDiamondCoords;
    // While the X axis smooths, the smoothing step computes the mix.
    if (!m_JoystickXCtrl.bSmoothing)
        announceJoystickMix();
}

void CPlugIn::setVectorJSXValue(float fValue, bool bDiamondCoords)
{
    setJoystickAxis(m_JoystickXCtrl, fValue, bDiamondCoords);
}

void CPlugIn::setVectorJSYValue(float fValue, bool bDiamondCoords)
{
    setJoystickAxis(m_JoystickYCtrl, fValue, bDiamondCoords);
}

void CPlugIn::getVectorJSValues(float& fJSX, float& fJSY)
{
    fJSX = tvxLoadRelaxed(&m_JoystickXCtrl.fOwnValue);
    fJSY = tvxLoadRelaxed(&m_JoystickYCtrl.fOwnValue);
}

// ---------------------------------------------------------------------------------------------
// Messages

void CPlugIn::processTavrixMessage(uint32_t uMessage, PROCESS_INFO& processInfo)
{
    // Read once; both table messages refuse a block whose size is not the control count plus the
    // two joystick rows.
    const uint32_t uCount = m_uControlTableCount;
    switch (uMessage)
    {
    case kTvxMsgApplyParameters:
    {
        if (!processInfo.pInParameters || !processInfo.pHostInfo || !m_ppControlTable ||
            processInfo.uNumParameters != uCount + 2)
            return;
        // Host info is copied before the rows, so it is updated even when no row has changed.
        m_HostInfo = *processInfo.pHostInfo;
        const bool bDirect = processInfo.bApplyDirect;
        const GUI_PARAMETER* pRows = processInfo.pInParameters;
        for (uint32_t i = 0; i < uCount; ++i)
        {
            // Only rows flagged as changed are applied, each through the normalized path with the
            // block's direct flag.
            if (m_ppControlTable[i] && pRows[i].bChanged)
                setNormalizedParameter(m_ppControlTable[i], pRows[i].fNormalizedValue, bDirect);
        }

        const GUI_PARAMETER& rowX = pRows[uCount];
        const GUI_PARAMETER& rowY = pRows[uCount + 1];
        if (!rowX.bChanged && !rowY.bChanged)
            return;
        m_JoystickXCtrl.bVJSDiamondCoords = rowX.bVJSDiamondCoords;
        m_JoystickYCtrl.bVJSDiamondCoords = rowX.bVJSDiamondCoords;
        // The joystick rows carry actual values, not normalized ones; a non-finite value is
        // skipped while the other axis is still stored.
        const float fAxisValues[2] = {rowX.fActualValue, rowY.fActualValue};
        CUICtrl* pAxes[2] = {&m_JoystickXCtrl, &m_JoystickYCtrl};
        for (int k = 0; k < 2; ++k)
        {
            if (!std::isfinite(fAxisValues[k]))
                continue;
            const bool bToTarget = pAxes[k]->bSmoothing && !bDirect;
            tvxStoreRelaxed(bToTarget ? &pAxes[k]->fSmoothingTarget : &pAxes[k]->fOwnValue,
                            fAxisValues[k]);
        }
        // The mix is announced now unless the X axis is about to glide, in which case the
        // smoothing pass announces it.
        if (!(m_JoystickXCtrl.bSmoothing && !bDirect))
            announceJoystickMix();
        return;
    }
    case kTvxMsgPublishMeters:
    {
        if (!m_pParameterExchangeTable || !m_ppControlTable ||
            processInfo.uNumParameters != uCount + 2)
            return;
        for (uint32_t i = 0; i < uCount; ++i)
        {
            const CUICtrl* pCtrl = m_ppControlTable[i];
            if (!pCtrl)
                continue;
            // Rows outside the table (a record never placed in the list) are skipped.
            if (pCtrl->nListIndex < 0 || static_cast<uint32_t>(pCtrl->nListIndex) >= uCount + 2)
                continue;
            // Every visited row is reset to unchanged first; only meters with a bound variable
            // mark their row changed, so the receiver picks up just the meters.
            GUI_PARAMETER& row = m_pParameterExchangeTable[pCtrl->nListIndex];
            row.bChanged = false;
            if (pCtrl->uCtrlType == kCtrlMeter && pCtrl->pMeterVariable)
            {
                row.fNormalizedValue = tvxLoadRelaxed(pCtrl->pMeterVariable);
                row.bChanged = true;
            }
        }
        // The receiver is handed the plug-in's own table, and its two joystick rows are left as
        // they were.
        processInfo.pOutParameters = m_pParameterExchangeTable;
        return;
    }
    case kTvxMsgHostInfo:
        if (processInfo.pHostInfo)
            m_HostInfo = *processInfo.pHostInfo;
        return;
    default:
        return;
    }
}

bool CPlugIn::checkUpdateGUI(int, float, CLinkedList<GUI_PARAMETER>&, bool)
{
    return false;
}

void CPlugIn::clearUpdateGUIParameters(CLinkedList<GUI_PARAMETER>& guiParameters)
{
    guiParameters.deleteAll();
}

void* CPlugIn::showGUI(VSTGUI_VIEW_INFO* pInfo)
{
    // Every other message, the own-GUI question included, returns null and leaves the record
    // untouched, so tvxAskForOwnGUI gets false unless a subclass answers first.
    if (!pInfo)
        return nullptr;
    switch (pInfo->uMessage)
    {
    case kGUITimerPing:
        return CTvxViewFactory::timerPing();
    case kGUICreateGUI:
        return CTvxViewFactory::createGUI(pInfo, this);
    case kGUIDestroyGUI:
        return CTvxViewFactory::destroyGUI();
    case kGUIInitControls:
        return CTvxViewFactory::initControls();
    case kGUISyncGUI:
        return CTvxViewFactory::syncGUI();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Directory of a loaded bundle

char* CPlugIn::getMyDLLDirectory(CFStringRef bundleIdentifier)
{
    if (!bundleIdentifier)
        return nullptr;
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(bundleIdentifier);
    if (!bundle)
        return nullptr;
    // Each holder releases its object on every return below, the failing ones included.
    const CFOwned bundleURL{CFBundleCopyBundleURL(bundle)};
    if (!bundleURL.ref)
        return nullptr;
    // The folder that contains the bundle, not the bundle itself.
    const CFOwned folderURL{
        CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, bundleURL.ref)};
    if (!folderURL.ref)
        return nullptr;
    const CFOwned path{CFURLCopyFileSystemPath(folderURL.ref, kCFURLPOSIXPathStyle)};
    if (!path.ref)
        return nullptr;
    // One more than the length, to make room for the terminator. The ASCII conversion fails for a
    // path with other characters, and that failure frees the buffer and returns null.
    const CFIndex nSize = CFStringGetLength(path.ref) + 1;
    // A failed allocation gives null rather than throwing, and that null becomes the result.
    char* pText = new (std::nothrow) char[static_cast<size_t>(nSize)];
    if (pText && !CFStringGetCString(path.ref, pText, nSize, kCFStringEncodingASCII))
    {
        delete[] pText;
        return nullptr;
    }
    // The caller owns the array and frees it with delete[].
    return pText;
}
