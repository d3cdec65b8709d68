// The editor's life cycle: construction, open and close, the timer, the knob mode, the keyboard
// hook and the mouse observer.

#include "TvxVSTEditor.h"

#include <cstring>

#include "TvxVSTEditorNumbers.h"

namespace VSTGUI
{

// Both hooks return -1, the value for a key that was not handled, so every key passes on as if no
// hook were registered.
int32 KeyboardHooker::onKeyDown(const VstKeyCode&, CFrame*)
{
    return -1;
}

int32 KeyboardHooker::onKeyUp(const VstKeyCode&, CFrame*)
{
    return -1;
}

// m_nKnobMode starts at 3, which getKnobMode maps to kLinearMode, as it does any value other than
// 0 or 1.
CTvxVSTEditor::CTvxVSTEditor()
    : m_pFrameUnderConstruction(nullptr),
      m_pTimer(nullptr),
      m_bClosing(false),
      m_nKnobMode(3),
      m_bAppendUnits(true),
      m_pControlViewLists(nullptr),
      m_ViewInfo(),
      m_pPlugIn(nullptr),
      m_pControlMap(nullptr),
      m_nControlMapCount(0),
      m_ppTextLabels(nullptr),
      m_nTextLabelCount(0),
      m_ppTaggedTextLabels(nullptr),
      m_nTaggedTextLabelCount(0),
      m_ppTextEdits(nullptr),
      m_nTextEditCount(0),
      m_ppKnobs(nullptr),
      m_nKnobCount(0),
      m_ppSliders(nullptr),
      m_nSliderCount(0),
      m_ppKickButtons(nullptr),
      m_nKickButtonCount(0),
      m_ppOnOffButtons(nullptr),
      m_nOnOffButtonCount(0),
      m_ppOptionMenus(nullptr),
      m_nOptionMenuCount(0),
      m_ppVertSwitches(nullptr),
      m_nVertSwitchCount(0),
      m_ppHorizSwitches(nullptr),
      m_nHorizSwitchCount(0),
      m_ppSegmentButtons(nullptr),
      m_nSegmentButtonCount(0),
      m_ppVuMeters(nullptr),
      m_nVuMeterCount(0),
      m_ppXYPads(nullptr),
      m_nXYPadCount(0),
      m_fJoystickX(0.0f),
      m_fJoystickY(0.0f),
      m_ppViewContainers(nullptr),
      m_nViewContainerCount(0),
      m_ppPlainViews(nullptr),
      m_nPlainViewCount(0),
      m_nBuildDepth(0)
{
    // -1 marks an empty meter slot; idle skips negative entries.
    for (int32_t& slot : m_nMeterMap)
        slot = -1;
    // Lets the toolkit find the bitmaps of the plug-in bundle.
    CreateVSTGUIBundleRef();
    // The timer is created stopped with a 100 ms period; openWindow sets 50 ms and starts it, and
    // close only stops it, so the next open reuses it.
    m_pTimer = new CVSTGUITimer(static_cast<CBaseObject*>(this), 100, false);
}

CTvxVSTEditor::~CTvxVSTEditor()
{
    // The binding closes the editor before it destroys it; a timer that is still running must
    // not reach a destroyed target all the same.
    if (m_pTimer)
    {
        m_pTimer->stop();
        m_pTimer->forget();
        m_pTimer = nullptr;
    }
    ReleaseVSTGUIBundleRef();
    releasePerKindLists();
    // After close, m_pControlViewLists is null and this returns at once.
    releaseControlViewLists();
    delete[] m_pControlMap;
}

// Appends every control the plug-in reports and skips indexes that give null; the list is not
// cleared here, so a reopen must empty it first, as prepareOpen does.
void CTvxVSTEditor::setPlugIn(CPlugIn* pPlugIn)
{
    m_pPlugIn = pPlugIn;
    if (!pPlugIn)
        return;
    const int n = pPlugIn->getControlCount();
    for (int i = 0; i < n; ++i)
        if (CUICtrl* pCtrl = pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i)))
            m_UIControlList.append(*pCtrl);
}

bool CTvxVSTEditor::prepareOpen(void* pParent, CPlugIn* pPlugIn)
{
    // Without a parent window, nothing is closed, cleared or stored.
    if (!pParent)
        return false;
    // A second open replaces the first window instead of leaving it behind.
    if (frame || m_pFrameUnderConstruction)
        close();
    // Copies left by an earlier failed open would otherwise be counted twice.
    while (m_UIControlList.count() > 0)
        m_UIControlList.del(*m_UIControlList.getAt(m_UIControlList.count() - 1));
    setPlugIn(pPlugIn);
    return true;
}

bool CTvxVSTEditor::openWindow(void* pParent, const char* pPath)
{
    // A null path keeps whatever XML the parser already holds.
    if (pPath && !m_XMLParser.loadXMLFile(pPath))
        return false;

    pugi::xml_node attributesNode;
    // KnobAction sets the mode read by getKnobMode: 0 is circular, 1 is relative circular, and
    // anything else is linear. A missing attribute keeps the current mode.
    const char* pKnobAction = m_XMLParser.getCustomAttribute("KnobAction", attributesNode);
    if (!tvxtext::isEmpty(pKnobAction))
        m_nKnobMode = tvxtext::parseInt(pKnobAction);

    int nViewCount = 0;
    // nViewCount receives the number of top-level views, which the build loop below walks by
    // index.
    pugi::xml_node editorTemplate = m_XMLParser.getTemplateInfo("Editor", nViewCount);
    if (!editorTemplate)
        return false;
    // A window of more views than any real one is refused before anything is built.
    if (!isWithinViewLimit(editorTemplate))
        return false;

    int nWidth = 0;
    int nHeight = 0;
    // The size attribute yields width and height; a string that does not parse refuses the window
    // before any frame exists.
    if (!getXYFromString(m_XMLParser.getTemplateAttribute("Editor", "size"), nWidth, nHeight))
        return false;
    // A window that is empty, inverted or larger than any screen is no window.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kTvxMaxEditorSize || nHeight > kTvxMaxEditorSize)
        return false;

    // The frame is built in m_pFrameUnderConstruction and assigned to frame only once its views
    // exist, so getSize, idle and close see no half-built window.
    m_pFrameUnderConstruction =
        new CFrame(CRect(0, 0, nWidth, nHeight), static_cast<VSTGUIEditorInterface*>(this));
    m_pFrameUnderConstruction->open(pParent, kNSView, nullptr);
    m_pFrameUnderConstruction->registerKeyboardHook(&m_KeyboardHook);
    m_pFrameUnderConstruction->registerMouseObserver(this);

    // The flag is static, so it applies to every CView in the process, not only to this editor's
    // views.
    CView::kDirtyCallAlwaysOnMainThread = false;

    const std::string backgroundColor =
        m_XMLParser.getTemplateAttribute("Editor", "background-color");
    CColor color;
    // A built-in color name wins. Otherwise a named color from the XML color table is parsed from
    // its rgba attribute, with alpha starting at 255. If neither applies, the frame keeps its
    // default background.
    if (!backgroundColor.empty() && isBuiltInColor(backgroundColor, color))
    {
        m_pFrameUnderConstruction->setBackgroundColor(color);
    }
    else if (m_XMLParser.hasColor(backgroundColor.c_str()))
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        int alpha = 255;
        getRGBAFromString(m_XMLParser.getColorAttribute(backgroundColor.c_str(), "rgba"), red,
                          green, blue, alpha);
        m_pFrameUnderConstruction->setBackgroundColor(
            CColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                   static_cast<uint8_t>(blue), static_cast<uint8_t>(alpha)));
    }

    const char* pBitmap = m_XMLParser.getTemplateAttribute("Editor", "bitmap");
    if (!tvxtext::isEmpty(pBitmap))
        setCurrentBackBitmap(pBitmap, m_pFrameUnderConstruction);

    // Any per-kind lists left from earlier are released before the views are built.
    releasePerKindLists();

    // The template chain starts at "Editor" and the depth at 0 for the build; the chain is cleared
    // once the build ends.
    m_TemplateChain.assign(1, "Editor");
    m_nBuildDepth = 0;
    for (int i = 0; i < nViewCount; ++i)
    {
        // A subview whose description cannot be read is skipped; each description is deleted after
        // its view is created.
        if (VIEW_DESC* pDesc = m_XMLParser.getTemplateSubViewDesc("Editor", i))
        {
            createSubView(m_pFrameUnderConstruction, pDesc->viewNode, true);
            delete pDesc;
        }
    }
    m_TemplateChain.clear();
    gatherTaggedTextLabels();

    frame = m_pFrameUnderConstruction;
    frame->enableTooltips(true);

    // From here the timer fires every 50 ms, and each tick reaches notify.
    m_pTimer->setFireTime(50);
    m_pTimer->start();
    return true;
}

void CTvxVSTEditor::getSize(float& fWidth, float& fHeight)
{
    // Without a frame, the arguments are left as the caller passed them.
    if (!frame)
        return;
    const CRect& size = frame->getViewSize();
    fWidth = static_cast<float>(size.getWidth());
    fHeight = static_cast<float>(size.getHeight());
}

void CTvxVSTEditor::close()
{
    // Closing an editor that has no frame does nothing.
    if (!frame)
        return;
    // A drag cut short by the close must not leave the host's gesture open.
    endOpenEdits();
    // While this flag is set, idle returns at once, so the timer cannot update meters during
    // teardown.
    m_bClosing = true;

    frame->unregisterKeyboardHook(&m_KeyboardHook);
    frame->unregisterMouseObserver(this);

    delete[] m_pControlMap;
    m_pControlMap = nullptr;

    while (m_UIControlList.count() > 0)
        m_UIControlList.del(*m_UIControlList.getAt(m_UIControlList.count() - 1));

    // Every meter slot returns to -1, the mark that idle skips.
    for (int32_t& slot : m_nMeterMap)
        slot = -1;

    releasePerKindLists();

    stopListening();

    // The count goes with the lists, so that no stale count stands beside a null array.
    releaseControlViewLists();
    m_nControlMapCount = 0;

    // The timer is stopped but kept, so the next openWindow can restart it.
    m_pTimer->stop();

    // The plug-in receives kGUIClosing while the frame and its views still exist.
    sendEditorMessage(kGUIClosing);
    // The plug-in has let go of the views it supplied; those the tree never took go now.
    for (CView* pView : m_UnplacedPlugInViews)
        pView->forget();
    m_UnplacedPlugInViews.clear();

    // frame is cleared before forget, so any call made while the frame is being released sees no
    // window.
    CFrame* pFrame = frame;
    frame = nullptr;
    m_pFrameUnderConstruction = nullptr;
    pFrame->forget();

    m_bClosing = false;
}

void CTvxVSTEditor::sendEditorMessage(uint32_t uMessage)
{
    if (!m_pPlugIn)
        return;
    // These fields are rewritten on every call, with empty names and no parent window, before the
    // plug-in's showGUI receives them.
    m_ViewInfo.uMessage = uMessage;
    m_ViewInfo.pCustomViewName = "";
    m_ViewInfo.pReservedText = "";
    m_ViewInfo.pEditor = this;
    m_ViewInfo.pParent = nullptr;
    m_pPlugIn->showGUI(&m_ViewInfo);
}

void CTvxVSTEditor::releasePerKindLists()
{
    releaseList(m_ppTextLabels, m_nTextLabelCount);
    releaseList(m_ppTaggedTextLabels, m_nTaggedTextLabelCount);
    releaseList(m_ppTextEdits, m_nTextEditCount);
    releaseList(m_ppKnobs, m_nKnobCount);
    releaseList(m_ppSliders, m_nSliderCount);
    releaseList(m_ppKickButtons, m_nKickButtonCount);
    releaseList(m_ppOnOffButtons, m_nOnOffButtonCount);
    releaseList(m_ppOptionMenus, m_nOptionMenuCount);
    releaseList(m_ppVertSwitches, m_nVertSwitchCount);
    releaseList(m_ppHorizSwitches, m_nHorizSwitchCount);
    releaseList(m_ppSegmentButtons, m_nSegmentButtonCount);
    releaseList(m_ppVuMeters, m_nVuMeterCount);
    releaseList(m_ppXYPads, m_nXYPadCount);
    releaseList(m_ppViewContainers, m_nViewContainerCount);
    releaseList(m_ppPlainViews, m_nPlainViewCount);
}

void CTvxVSTEditor::releaseControlViewLists()
{
    if (!m_pControlViewLists)
        return;
    // The loop walks m_nControlMapCount entries, so the count must still match the array when this
    // runs; close zeroes it only afterwards.
    for (int32 i = 0; i < m_nControlMapCount; ++i)
    {
        CONTROL_VIEW_LISTS& lists = m_pControlViewLists[i];
        releaseList(lists.ppTextLabels, lists.nTextLabelCount);
        releaseList(lists.ppTextEdits, lists.nTextEditCount);
        releaseList(lists.ppKnobs, lists.nKnobCount);
        releaseList(lists.ppSliders, lists.nSliderCount);
        releaseList(lists.ppVertSwitches, lists.nVertSwitchCount);
        releaseList(lists.ppHorizSwitches, lists.nHorizSwitchCount);
        releaseList(lists.ppOnOffButtons, lists.nOnOffButtonCount);
        releaseList(lists.ppVuMeters, lists.nVuMeterCount);
        releaseList(lists.ppKickButtons, lists.nKickButtonCount);
        releaseList(lists.ppOptionMenus, lists.nOptionMenuCount);
        releaseList(lists.ppSegmentButtons, lists.nSegmentButtonCount);
        releaseList(lists.ppCustomViews, lists.nCustomViewCount);
    }
    delete[] m_pControlViewLists;
    m_pControlViewLists = nullptr;
}

int32 CTvxVSTEditor::getKnobMode() const
{
    // Example: KnobAction "0" gives kCircularMode and "1" gives kRelativCircularMode; "2" and the
    // default 3 both give kLinearMode.
    if (m_nKnobMode == 0)
        return kCircularMode;
    if (m_nKnobMode == 1)
        return kRelativCircularMode;
    return kLinearMode;
}

CMessageResult CTvxVSTEditor::notify(CBaseObject*, IdStringPtr message)
{
    // Only timer messages are handled, and only when a plug-in is set; anything else returns
    // kMessageUnknown.
    if (message != CVSTGUITimer::kMsgTimer || !m_pPlugIn)
        return kMessageUnknown;
    if (frame)
        idle();
    // A zeroed local info carries the ping and leaves m_ViewInfo as sendEditorMessage last filled
    // it; the ping goes out even when no frame is open.
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUITimerPing;
    m_pPlugIn->showGUI(&info);
    return kMessageNotified;
}

void CTvxVSTEditor::idle()
{
    if (m_bClosing)
        return;
    if (m_ppVuMeters && m_pControlMap && m_pPlugIn)
    {
        // Each meter is matched against every slot of m_nMeterMap. A tag found in several slots is
        // read once per slot, and the last readable value wins.
        for (int32 i = 0; i < m_nVuMeterCount; ++i)
        {
            CControl* pMeter = m_ppVuMeters[i];
            if (!pMeter)
                continue;
            for (int32_t m : m_nMeterMap)
            {
                if (m < 0 || m != pMeter->getTag())
                    continue;
                // A value the host cannot give leaves the meter as it is.
                float fValue = 0.0f;
                if (readMeterValue(m, fValue))
                {
                    pMeter->setValue(fValue);
                    pMeter->invalid();
                }
            }
        }
    }
    if (frame)
        frame->idle();
}

void CTvxVSTEditor::onMouseEntered(CView*, CFrame*) {}

void CTvxVSTEditor::onMouseExited(CView*, CFrame*) {}

CMouseEventResult CTvxVSTEditor::onMouseMoved(CFrame*, const CPoint& where,
                                              const CButtonState& buttons)
{
    // The tag under the pointer, or -1, goes to the AAX handler; only kMouseEventHandled comes
    // back as handled.
    const int32 nTag = getControlID_WithMouseCoords(where);
    return sendAAXMouseMoved(nTag, buttons, where) == kMouseEventHandled ? kMouseEventHandled
                                                                         : kMouseEventNotHandled;
}

CMouseEventResult CTvxVSTEditor::onMouseDown(CFrame*, const CPoint& where,
                                             const CButtonState& buttons)
{
    const int32 nTag = getControlID_WithMouseCoords(where);
    return sendAAXMouseDown(nTag, buttons) == kMouseEventHandled ? kMouseEventHandled
                                                                 : kMouseEventNotHandled;
}

int32 CTvxVSTEditor::getControlID_WithMouseCoords(const CPoint& where)
{
    struct KindList
    {
        CControl* const* ppList;
        int32 nCount;
    };
    const KindList lists[] = {
        {m_ppKnobs, m_nKnobCount},
        {m_ppSliders, m_nSliderCount},
        {m_ppVertSwitches, m_nVertSwitchCount},
        {m_ppHorizSwitches, m_nHorizSwitchCount},
        {m_ppOnOffButtons, m_nOnOffButtonCount},
        {m_ppKickButtons, m_nKickButtonCount},
        {m_ppOptionMenus, m_nOptionMenuCount},
        {m_ppSegmentButtons, m_nSegmentButtonCount},
    };
    // Text labels first, then text edits, then the controls in the order above.
    for (int32 i = 0; i < m_nTextLabelCount; ++i)
    {
        const int32 nTag = mouseOverVisibleControl(where, m_ppTextLabels[i]);
        if (nTag != -1)
            return nTag;
    }
    for (int32 i = 0; i < m_nTextEditCount; ++i)
    {
        const int32 nTag = mouseOverVisibleControl(where, m_ppTextEdits[i]);
        if (nTag != -1)
            return nTag;
    }
    // The first visible control that contains the point wins, so where controls overlap, the
    // earlier kind takes the hit.
    for (const KindList& list : lists)
    {
        for (int32 i = 0; i < list.nCount; ++i)
        {
            const int32 nTag = mouseOverVisibleControl(where, list.ppList[i]);
            if (nTag != -1)
                return nTag;
        }
    }
    return -1;
}

int32 CTvxVSTEditor::mouseOverVisibleControl(const CPoint& where, CControl* pControl)
{
    if (!pControl || !controlAndContainerVisible(pControl))
        return -1;
    CPoint local(where);
    // The point arrives in frame coordinates and is converted with frameToLocal before the test
    // against the view size.
    pControl->frameToLocal(local);
    if (!pControl->getViewSize().pointInside(local))
        return -1;
    const int32 nTag = pControl->getTag();
    // Assignable buttons, joystick and reserved tags, and tab switches are not host parameters.
    if ((nTag >= 32768 && nTag <= 32778) || (nTag >= 65536 && nTag <= 65567))
        return -1;
    return nTag;
}

bool CTvxVSTEditor::controlAndContainerVisible(CControl* pControl)
{
    if (!pControl || !pControl->isVisible())
        return false;
    // Walks every parent up to the top, so a control inside a hidden page reads as hidden even
    // while its own flag is set.
    for (CView* pParent = pControl->getParentView(); pParent; pParent = pParent->getParentView())
        if (!pParent->isVisible())
            return false;
    return true;
}

} // namespace VSTGUI
