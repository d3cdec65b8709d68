// Binding the built controls to the plug-in's control records: the control map and its
// per-position lists, the meter map and the set-up of the bound controls from their records. The
// host side (listening to the host, showing its present values) is the flavour's file.

#include "TvxVSTEditor.h"

#include <cmath>
#include <limits>

#include "KnobZQ.h"
#include "SliderZQ.h"
#include "TvxVSTEditorHelpers.h"
#include "VuMeterZQ.h"
#include "XYPadZQ.h"

namespace VSTGUI
{

using namespace tvxeditor;

namespace
{

// The listed views of one kind whose tag is nTag, in list order; null and 0 for none.
template <class Listed, class Kept>
void collectByTag(Listed* const* ppList, int32 nCount, int32 nTag, Kept**& ppOut, int32& nOut)
{
    // Two passes over the list: the first counts the matches so the array can be allocated at
    // exactly that size, and the second fills it in list order. Null entries are skipped in both
    // passes, so the count and the fill always agree. The caller receives an array made with
    // new[].
    nOut = 0;
    ppOut = nullptr;
    for (int32 i = 0; i < nCount; ++i)
        if (ppList[i] && ppList[i]->getTag() == nTag)
            ++nOut;
    if (nOut == 0)
        return;
    ppOut = new Kept*[static_cast<size_t>(nOut)];
    int32 n = 0;
    for (int32 i = 0; i < nCount; ++i)
        if (ppList[i] && ppList[i]->getTag() == nTag)
            ppOut[n++] = ppList[i];
}

// The controls among the plain views whose tag is nTag.
void collectPlainControls(CView* const* ppViews, int32 nCount, int32 nTag, CControl**& ppOut,
                          int32& nOut)
{
    // The same two-pass count and fill as collectByTag. A view that is not a CControl never
    // matches, so only plain views that are controls with this tag are gathered.
    nOut = 0;
    ppOut = nullptr;
    auto matches = [&](CView* pView)
    {
        auto* pControl = dynamic_cast<CControl*>(pView);
        return pControl && pControl->getTag() == nTag ? pControl : nullptr;
    };
    for (int32 i = 0; i < nCount; ++i)
        if (matches(ppViews[i]))
            ++nOut;
    if (nOut == 0)
        return;
    ppOut = new CControl*[static_cast<size_t>(nOut)];
    int32 n = 0;
    for (int32 i = 0; i < nCount; ++i)
        if (CControl* pControl = matches(ppViews[i]))
            ppOut[n++] = pControl;
}

} // namespace

void CTvxVSTEditor::initPluginCustomGUI()
{
    // With no frame there is nothing to tell the plug-in about, so no message is sent.
    if (frame)
        sendEditorMessage(kGUIOpened);
}

void CTvxVSTEditor::copyControlMap(uint32_t* pControlMap, int nCount)
{
    // A second call replaces map and lists; the old ones are released first.
    releaseControlViewLists();
    // The old lists are released before the map they were built for, so no list outlives its map.
    delete[] m_pControlMap;
    m_pControlMap = nullptr;
    m_nControlMapCount = 0;
    // A null map leaves no map and no lists. getRecordForTag and initControls then treat every
    // control as unbound.
    if (!pControlMap)
        return;
    // A negative count is an empty map.
    if (nCount < 0)
        nCount = 0;
    // With a count of 0 the array is empty but the pointer is not null. getRecordForTag then
    // rejects every position, because no position n satisfies 0 <= n < 0.
    m_pControlMap = new uint32_t[static_cast<size_t>(nCount)];
    for (int i = 0; i < nCount; ++i)
        m_pControlMap[i] = pControlMap[i];
    m_nControlMapCount = nCount;

    // There is one list set per map entry. Entry i gathers every listed view whose tag value
    // equals i.
    m_pControlViewLists = new CONTROL_VIEW_LISTS[static_cast<size_t>(nCount)];
    for (int32 i = 0; i < nCount; ++i)
    {
        CONTROL_VIEW_LISTS& lists = m_pControlViewLists[i];
        collectByTag(m_ppTextLabels, m_nTextLabelCount, i, lists.ppTextLabels,
                     lists.nTextLabelCount);
        collectByTag(m_ppTextEdits, m_nTextEditCount, i, lists.ppTextEdits, lists.nTextEditCount);
        collectByTag(m_ppKnobs, m_nKnobCount, i, lists.ppKnobs, lists.nKnobCount);
        collectByTag(m_ppSliders, m_nSliderCount, i, lists.ppSliders, lists.nSliderCount);
        collectByTag(m_ppVertSwitches, m_nVertSwitchCount, i, lists.ppVertSwitches,
                     lists.nVertSwitchCount);
        collectByTag(m_ppHorizSwitches, m_nHorizSwitchCount, i, lists.ppHorizSwitches,
                     lists.nHorizSwitchCount);
        collectByTag(m_ppOnOffButtons, m_nOnOffButtonCount, i, lists.ppOnOffButtons,
                     lists.nOnOffButtonCount);
        collectByTag(m_ppVuMeters, m_nVuMeterCount, i, lists.ppVuMeters, lists.nVuMeterCount);
        collectByTag(m_ppKickButtons, m_nKickButtonCount, i, lists.ppKickButtons,
                     lists.nKickButtonCount);
        collectByTag(m_ppOptionMenus, m_nOptionMenuCount, i, lists.ppOptionMenus,
                     lists.nOptionMenuCount);
        collectByTag(m_ppSegmentButtons, m_nSegmentButtonCount, i, lists.ppSegmentButtons,
                     lists.nSegmentButtonCount);
        // Only plain views that are controls can match, and they fill the custom-view lists.
        collectPlainControls(m_ppPlainViews, m_nPlainViewCount, i, lists.ppCustomViews,
                             lists.nCustomViewCount);
    }
}

void CTvxVSTEditor::copyMeterMap(int32_t* pMeterMap)
{
    if (!pMeterMap)
        return;
    // Exactly kTvxMeterMapSize entries are copied, so pMeterMap must hold at least that many.
    for (int i = 0; i < kTvxMeterMapSize; ++i)
        m_nMeterMap[i] = pMeterMap[i];
}

void CTvxVSTEditor::initControls(bool bListen)
{
    if (!frame)
        return;
    if (!m_pPlugIn || !m_pControlMap)
    {
        // With no plug-in or no map the frame is still activated, so the editor shows, but nothing
        // is bound.
        frame->onActivate(true);
        return;
    }
    const int32 n = m_UIControlList.count();
    // There is one slot per control record plus two for the joystick axes. NaN marks "no request
    // outstanding". NaN never equals any value, so rerunDisplayRequests cannot take a fresh value
    // for its own request.
    m_fDisplayRequestValues.assign(static_cast<size_t>(n) + 2,
                                   std::numeric_limits<float>::quiet_NaN());

    listenToHost(bListen);
    // The menus, pads, sliders, knobs and meters are set up before showHostValues dispatches the
    // present values. A bound menu therefore already has its entries when its value arrives.
    setUpOptionMenus();
    setUpJoystickPads();
    setUpSlidersAndKnobs();
    setUpMeters();
    // A value the host cannot give ends the binding there, the frame not activated.
    if (!showHostValues())
        return;
    frame->onActivate(true);
}

void CTvxVSTEditor::setUpOptionMenus()
{
    // Option menus bound to a record list its items; tab-switch menus keep their entries.
    for (int32 i = 0; i < m_nOptionMenuCount; ++i)
    {
        auto* pMenu = dynamic_cast<COptionMenu*>(m_ppOptionMenus[i]);
        if (!pMenu || pMenu->getTag() < 0 || pMenu->getTag() > 65535)
            continue;
        CUICtrl* pCtrl = getRecordForTag(pMenu->getTag());
        if (!pCtrl)
            continue;
        // The entries are cleared first, so binding again does not add duplicates.
        pMenu->removeAllEntry();
        if (pCtrl->uDataType == kDataUINT)
        {
            // The loop stops at the first item for which getEnumString returns null. Each title is
            // allocated with new[] and freed once the menu has added it.
            for (int item = 0;; ++item)
            {
                char* pTitle = getEnumString(pCtrl->pEnumList, item);
                if (!pTitle)
                    break;
                pMenu->addEntry(pTitle);
                delete[] pTitle;
            }
            if (pMenu->getNbEntries() == 0)
            {
                // An enumerated record with no items gets one placeholder entry and a maximum of
                // 0, so the menu still has an entry for its value 0.
                pMenu->addEntry("-n/a-");
                pMenu->setMax(0.0f);
            }
            pMenu->setValue(0.0f);
        }
        else
        {
            // A record that is not enumerated gets two entries, with values 0 and 1.
            pMenu->addEntry("min");
            pMenu->addEntry("max");
            pMenu->setMax(1.0f);
            pMenu->setValue(0.0f);
        }
    }
}

void CTvxVSTEditor::setUpJoystickPads()
{
    // The joystick pad shows the plug-in's joystick; another pad in joystick mode its centre.
    for (int32 i = 0; i < m_nXYPadCount; ++i)
    {
        auto* pPad = dynamic_cast<CXYPadZQ*>(m_ppXYPads[i]);
        if (!pPad || pPad->getTag() != kJoystickPadTag)
            continue;
        if (isJoystickPad(*pPad))
        {
            // The plug-in's axis values run from -1 to 1 and the pad's run from 0 to 1. For
            // example, -1 maps to 0, 0 to 0.5 and 1 to 1.
            const float x = (tvxLoadRelaxed(&m_pPlugIn->m_JoystickXCtrl.fOwnValue) + 1.0f) / 2.0f;
            const float y = (tvxLoadRelaxed(&m_pPlugIn->m_JoystickYCtrl.fOwnValue) + 1.0f) / 2.0f;
            pPad->setValue(CXYPad::calculateValue(x, y));
            pPad->invalid();
        }
        else if (pPad->m_bJoystickPad)
        {
            // A pad flagged as a joystick that fails isJoystickPad is centred at 0.5, 0.5 instead.
            pPad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
        }
    }
}

void CTvxVSTEditor::setUpSlidersAndKnobs()
{
    // The record's default as the control's default, and a step per item.
    auto setUpFromRecord = [this](CControl* pControl) -> CUICtrl*
    {
        // The lambda returns the record only when it is enumerated, so the caller sets switch
        // steps only for those controls.
        if (!pControl || pControl->getTag() < 0)
            return nullptr;
        CUICtrl* pCtrl = getRecordForTag(pControl->getTag());
        if (!pCtrl)
            return nullptr;
        const float fDefault = getNormalizedValue(getDefaultValue(pCtrl), pCtrl);
        // A default that is not finite is skipped, and the control keeps its own default.
        if (std::isfinite(fDefault))
            pControl->setDefaultValue(fDefault);
        return pCtrl->uDataType == kDataUINT ? pCtrl : nullptr;
    };
    for (int32 i = 0; i < m_nSliderCount; ++i)
    {
        if (CUICtrl* pEnumerated = setUpFromRecord(m_ppSliders[i]))
        {
            // The highest step is the item count minus one. With 4 items the control steps through
            // 0 to 3.
            const float fMax = static_cast<float>(getNumEnums(pEnumerated->pEnumList) - 1);
            if (auto* pVertical = dynamic_cast<CVerticalSliderZQ*>(m_ppSliders[i]))
                pVertical->setSwitchMax(fMax);
            else if (auto* pHorizontal = dynamic_cast<CHorizontalSliderZQ*>(m_ppSliders[i]))
                pHorizontal->setSwitchMax(fMax);
        }
    }
    for (int32 i = 0; i < m_nKnobCount; ++i)
    {
        if (CUICtrl* pEnumerated = setUpFromRecord(m_ppKnobs[i]))
            if (auto* pKnob = dynamic_cast<CKnobZQ*>(m_ppKnobs[i]))
                pKnob->setSwitchMax(static_cast<float>(getNumEnums(pEnumerated->pEnumList) - 1));
    }
}

void CTvxVSTEditor::setUpMeters()
{
    // Meters get the ballistics of their record; 20 timer ticks a second.
    for (int32 i = 0; i < m_nVuMeterCount; ++i)
    {
        CControl* pMeter = m_ppVuMeters[i];
        if (!pMeter || pMeter->getTag() < 0)
            continue;
        CUICtrl* pCtrl = getRecordForTag(pMeter->getTag());
        // The static_cast below relies on this check that the meter really is a CVuMeterZQ.
        if (!pCtrl || !isCVuMeterZQ(pMeter))
            continue;
        static_cast<CVuMeterZQ*>(pMeter)->initDetector(20.0f, pCtrl->fMeterAttackMs,
                                                       pCtrl->fMeterReleaseMs, true,
                                                       pCtrl->uMeterDetectMode, pCtrl->bLogMeter);
    }
}

void CTvxVSTEditor::syncTabViews(CControl* pSender, int nTag, int nValue)
{
    struct KindList
    {
        CControl* const* ppList;
        int32 nCount;
    };
    const KindList lists[] = {
        {m_ppHorizSwitches, m_nHorizSwitchCount},
        {m_ppVertSwitches, m_nVertSwitchCount},
        {m_ppOptionMenus, m_nOptionMenuCount},
        {m_ppSegmentButtons, m_nSegmentButtonCount},
    };
    for (const KindList& list : lists)
    {
        for (int32 i = 0; i < list.nCount; ++i)
        {
            CControl* pControl = list.ppList[i];
            // The sender is skipped so the control being moved is not set again. Every other
            // switch, menu or segment control with the same tag is moved to the item and redrawn.
            if (!pControl || pControl == pSender || pControl->getTag() != nTag)
                continue;
            pControl->setValue(static_cast<float>(nValue));
            pControl->invalid();
        }
    }
}

bool CTvxVSTEditor::isCXYPadZQ(CXYPad* pPad)
{
    return dynamic_cast<CXYPadZQ*>(pPad) != nullptr;
}

int32 CTvxVSTEditor::getGUI_UICtrlIndexByControlID(uint32_t uControlID)
{
    const int n = m_UIControlList.count();
    // A linear search in list order, so the first record with the ID wins. The result is -1 when
    // no record has it.
    for (int i = 0; i < n; ++i)
        if (CUICtrl* pCtrl = m_UIControlList.getAt(i))
            if (pCtrl->uControlID == uControlID)
                return i;
    return -1;
}

CUICtrl* CTvxVSTEditor::getRecordForTag(int32 nTag, int32* pListIndex)
{
    if (!m_pControlMap)
        return nullptr;
    // No position, or one beyond the map, has no record.
    const int nPosition = m_XMLParser.getTagIndex(nTag);
    if (nPosition < 0 || nPosition >= m_nControlMapCount)
        return nullptr;
    const uint32_t uListIndex = m_pControlMap[nPosition];
    // A list index above the int32 range is rejected before it is cast to int.
    if (uListIndex > static_cast<uint32_t>(std::numeric_limits<int32>::max()))
        return nullptr;
    CUICtrl* pCtrl = m_UIControlList.getAt(static_cast<int>(uListIndex));
    // pListIndex is written only when a record is found; otherwise it keeps its old value.
    if (pCtrl && pListIndex)
        *pListIndex = static_cast<int32>(uListIndex);
    return pCtrl;
}

} // namespace VSTGUI
