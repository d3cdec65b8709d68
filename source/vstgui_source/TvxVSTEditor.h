#pragma once

// CTvxVSTEditor: the framework's plug-in editor. It builds its window at run time from the XML GUI
// description, listens to the controls it built, polls the meters on a timer and tells the
// plug-in about its life through showGUI messages. One per plug-in instance, a member of the host
// binding, used on the host's main thread only.
//
// Built once per deliverable with one host side: TVX_EDITOR_AU (Audio Unit parameters and event
// listener, TvxVSTEditorAU.cpp) or TVX_EDITOR_AAX (AAX parameters and view container,
// TvxVSTEditorAAX.cpp). The other files are shared; they reach the host only through the private
// host-side members below, which each flavour's file defines.
//
// The binding's order of calls: open, getSize, initPluginCustomGUI, copyControlMap, then
// initControls and copyMeterMap (Audio Unit) or copyMeterMap and initControls (AAX); later close.

#include <cstdint>
#include <string>
#include <vector>

#include "ZQXMLParser.h"
#include "plugin.h"
#include "pluginconstants.h"
#include "pluginobjects.h"

#include "vstgui/vstgui.h"

#if defined(TVX_EDITOR_AU)
#include <AudioToolbox/AudioUnitUtilities.h>
#include <AudioUnit/AUComponent.h>
#elif defined(TVX_EDITOR_AAX)
class AAX_IEffectParameters;
class AAX_IViewContainer;
#else
#error "Build the editor with TVX_EDITOR_AU or TVX_EDITOR_AAX"
#endif

class CTVXSwitchView;
class CXYPadZQ;

namespace VSTGUI
{

#if defined(TVX_EDITOR_AU)
// The editor's Audio Unit event callback; the context is the editor.
void EventListenerDispatcher(void* pCallbackRefCon, void* pObject, const AudioUnitEvent* pEvent,
                             UInt64 eventHostTime, AudioUnitParameterValue value);
#endif

// Lets every key go on to the frame's normal handling.
class KeyboardHooker : public IKeyboardHook
{
public:
    int32 onKeyDown(const VstKeyCode& code, CFrame* frame) override;
    int32 onKeyUp(const VstKeyCode& code, CFrame* frame) override;
};

// The bound views of one control-map position, by kind; arrays of non-owning pointers (null when
// empty) with their counts.
struct CONTROL_VIEW_LISTS
{
    CTextLabel** ppTextLabels = nullptr;
    int32 nTextLabelCount = 0;
    CTextEdit** ppTextEdits = nullptr;
    int32 nTextEditCount = 0;
    CControl** ppKnobs = nullptr;
    int32 nKnobCount = 0;
    CControl** ppSliders = nullptr;
    int32 nSliderCount = 0;
    CControl** ppVertSwitches = nullptr;
    int32 nVertSwitchCount = 0;
    CControl** ppHorizSwitches = nullptr;
    int32 nHorizSwitchCount = 0;
    CControl** ppOnOffButtons = nullptr;
    int32 nOnOffButtonCount = 0;
    CControl** ppVuMeters = nullptr;
    int32 nVuMeterCount = 0;
    CControl** ppKickButtons = nullptr;
    int32 nKickButtonCount = 0;
    CControl** ppOptionMenus = nullptr;
    int32 nOptionMenuCount = 0;
    CControl** ppSegmentButtons = nullptr;
    int32 nSegmentButtonCount = 0;
    CControl** ppCustomViews = nullptr; // the controls among the plain views
    int32 nCustomViewCount = 0;
};

// The view attribute 'TXML' holding the handle (pugi::xml_node) of the element a view was built
// from.
constexpr CViewAttributeID kTvxXMLNodeAttribute = 0x54584D4C;

// Largest width or height of an editor window; a larger "size" makes open fail.
constexpr int kTvxMaxEditorSize = 16384;
// Deepest nesting of view elements that is built; deeper elements are skipped.
constexpr int kTvxMaxViewNesting = 64;
// Largest font size, in points, that a font of the description may have; a larger one is treated
// as absent (size 0). Far above any label, far below where text drawing breaks down.
constexpr double kTvxMaxFontSize = 10000.0;
// Most view elements one window may be built from, counted as building visits them: each
// template and page as often as it is included, elements of no known class too. Far above any
// real window; a description of more (templates that include each other many times over) makes
// open fail before anything is built.
constexpr int kTvxMaxEditorViews = 100000;

// Reserved control tags: the assignable buttons, the joystick axes and pads, the tab switches.
constexpr int32 kFirstAssignableButtonTag = 32768;
constexpr int32 kLastAssignableButtonTag = 32770;
constexpr int32 kJoystickXTag = 32773;
constexpr int32 kJoystickYTag = 32774;
constexpr int32 kJoystickPadTag = 32775;
constexpr int32 kTwoControlPadTag = 32776;
constexpr int32 kFirstTabSwitchTag = 65536;
constexpr int32 kLastTabSwitchTag = 65567;
// The assignable buttons reach the plug-in as these control IDs, from this one up.
constexpr int kFirstAssignableButtonID = 50;

class CTvxVSTEditor : public IControlListener,
                      public IMouseObserver,
                      public VSTGUIEditorInterface,
                      public CBaseObject
{
public:
    CTvxVSTEditor();
    CTvxVSTEditor(const CTvxVSTEditor&) = delete;
    CTvxVSTEditor& operator=(const CTvxVSTEditor&) = delete;

    // ---- virtual operations, in slot order ----
    ~CTvxVSTEditor() override;
    void valueChanged(CControl* pControl) override;
    int32 controlModifierClicked(CControl* pControl, CButtonState button) override;
    void controlBeginEdit(CControl* pControl) override;
    void controlEndEdit(CControl* pControl) override;
    void controlTagWillChange(CControl* pControl) override;
    void controlTagDidChange(CControl* pControl) override;
    CMessageResult notify(CBaseObject* pSender, IdStringPtr message) override;
    virtual void idle();
    int32 getKnobMode() const override;
    virtual int32 controlModifierClicked(CControl* pControl, long button);
    void onMouseEntered(CView* pView, CFrame* pFrame) override;
    void onMouseExited(CView* pView, CFrame* pFrame) override;
    CMouseEventResult onMouseMoved(CFrame* pFrame, const CPoint& where,
                                   const CButtonState& buttons) override;
    CMouseEventResult onMouseDown(CFrame* pFrame, const CPoint& where,
                                  const CButtonState& buttons) override;

    // ---- life cycle ----
#if defined(TVX_EDITOR_AU)
    bool open(void* pParent, CPlugIn* pPlugIn, const char* pPath, AudioUnit auInstance);
#else
    // The two middle arguments are not read.
    bool open(void* pParent, CPlugIn* pPlugIn, void* pUnused, unsigned long uUnused,
              const char* pPath);
#endif
    void setPlugIn(CPlugIn* pPlugIn);
    void getSize(float& fWidth, float& fHeight);
    void close();
    bool isOpen() const
    {
        return frame != nullptr;
    }

    // ---- mouse observer helpers ----
    int32 getControlID_WithMouseCoords(const CPoint& where);
    int32 mouseOverVisibleControl(const CPoint& where, CControl* pControl);
    bool controlAndContainerVisible(CControl* pControl);
    CMouseEventResult sendAAXMouseDown(int32 nTag, const CButtonState& buttons);
    CMouseEventResult sendAAXMouseMoved(int32 nTag, const CButtonState& buttons,
                                        const CPoint& where);

    // ---- control binding and maps ----
    void initPluginCustomGUI();
    void copyControlMap(uint32_t* pControlMap, int nCount);
    void copyMeterMap(int32_t* pMeterMap);
    void initControls(bool bListen);
    void syncTabViews(CControl* pSender, int nTag, int nValue);
    bool isCXYPadZQ(CXYPad* pPad);
    int32 getGUI_UICtrlIndexByControlID(uint32_t uControlID);
    // The record bound to a control tag (the tag's position among the description's control
    // tags, through the control map) and its list index; null when the tag has none.
    CUICtrl* getRecordForTag(int32 nTag, int32* pListIndex = nullptr);

    // ---- colours and fonts ----
    bool isBuiltInColor(const std::string& name, CColor& color);
    bool getRGBAFromString(const std::string& rgba, int& red, int& green, int& blue, int& alpha);
    CColor getCColor(const char* pName);
    CColor getCColorFromRGBA(const char* pRGBA);
    CFontDesc* getBuiltInFont(const std::string& name);
    // A new font (one reference, the caller's) or a shared built-in one; never null.
    CFontDesc* createFontDesc(pugi::xml_node node);
    static bool isBuiltInFontObject(const CFontDesc* pFont);

    // ---- view tree ----
    bool createSubView(CViewContainer* pParent, pugi::xml_node node, bool bAddToList = true);
    CViewContainer* createUISwitchViewSubView(CViewContainer* pParent, pugi::xml_node node);
    CView* createViewContainer(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createUISwitchView(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createView(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createTextLabel(pugi::xml_node node, bool bAddToList);
    CView* createTextEdit(pugi::xml_node node, bool bAddToList);
    void parseTextLabel(CTextLabel* pLabel, pugi::xml_node node);
    CView* checkCreateCustomView(pugi::xml_node node, void* pParent = nullptr);
    void gatherTaggedTextLabels();
    bool isTVXSwitchView(CViewContainer* pContainer);
    // The tag of a control-tag name: the entry's "tag" read as an integer; -1 without one.
    int32 resolveControlTag(const char* pControlTagName);

    // ---- control construction ----
    CView* createOnOffButton(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createKickButton(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createVerticalSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createHorizontalSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createSegmentButton(pugi::xml_node node, bool bAddToList);
    CView* createOptionMenu(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createXYPad(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createAnimKnob(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList);
    CView* createSlider(pugi::xml_node node, CBitmap* pHandleBitmap, CBitmap* pBackgroundBitmap,
                        bool bAddToList);
    CView* createMeter(pugi::xml_node node, CBitmap* pOnBitmap, CBitmap* pOffBitmap,
                       bool bAddToList);
    bool isCVuMeterZQ(CControl* pControl);

    // ---- geometry, bitmaps and text values ----
    bool getXYFromString(const std::string& text, int& x, int& y);
    CPoint getCPointFromString(const std::string& text);
    CRect getRectFromNode(pugi::xml_node node);
    CRect getRectFromOriginSizeStrings(const std::string& origin, const std::string& size);
    void updateViewSize(CView* pView, const std::string& size);
    CBitmap* loadBitmap(const CResourceDescription& desc);
    CBitmap* loadTiledBitmap(const CResourceDescription& desc, double left, double top,
                             double right, double bottom);
    bool getTiledOffsets(const std::string& text, double& left, double& top, double& right,
                         double& bottom);
    CBitmap* getLoadBitmap(pugi::xml_node node, const char* pAttributeName);
    bool setCurrentBackBitmap(const char* pBitmapName, CFrame* pFrame);
    static std::string& ltrim(std::string& s);
    static std::string& rtrim(std::string& s);
    static std::string& trim(std::string& s);
    // New text (delete[]) of item nIndex, "SWITCH_OFF"/"SWITCH_ON" shown as "OFF"/"ON"; null
    // when there is no such item.
    char* getEnumString(const char* pEnumList, int nIndex);
    int getNumEnums(const char* pEnumList);
    int getEnumStringIndex(const char* pEnumList, const char* pItem);
    // The enumeration list of the record bound to the control-tag name; not to be freed.
    const char* getEnumString(const char* pControlTagName);

    // ---- values from the editor to the host ----
    float getPluginParameterValue(float fValue, CControl* pControl);
    float calcLogPluginValue(float fValue);
    float calcVoltOctavePluginValue(float fValue, CUICtrl* pCtrl);
    float getActualPluginParameterValue(CUICtrl* pCtrl, CControl* pControl, float fValue);
    float updateEditControl(CControl* pControl, CUICtrl* pCtrl);
    void checkSendUpdateGUI(int nControlID, float fValue, bool bFlag);
    void doTabControlSwitch(int nTag, float fValue);
    CControl* findJoystickXYPad(CControl* pControl);
    bool isTextEditControl(CControl* pControl);
    bool isOptionMenuControl(CControl* pControl);
    bool isVertSwitchControl(CControl* pControl);
    bool isHorizSwitchControl(CControl* pControl);
    bool isSegmentButtonControl(CControl* pControl);
    bool isXYPadControl(CControl* pControl);
    // Ends the edits that listed controls still have open, so the host hears their end gestures.
    void endOpenEdits();
#if defined(TVX_EDITOR_AU)
    void setAUEventFromGUIControl(CControl* pControl, CUICtrl* pCtrl, int nListIndex, float fValue,
                                  bool bNotify);
#endif

    // ---- values from the host to the editor ----
    void dispatchControlChange(int nParameter, float fValue, bool bReRun);
    void updateKnobs(int nParameter, float fValue);
    void updateSliders(int nParameter, float fValue);
    void updateTextEdits(int nParameter, float fValue);
    void updateTaggedTextLabels(int nParameter, float fValue);
    void updateButtons(int nParameter, float fValue);
    void updateOptionMenus(int nParameter, float fValue);
    void updateSegmentButtons(int nParameter, float fValue);
    void updateVertHorizSwitches(int nParameter, float fValue);
    void updateXYPads(int nParameter, float fValue);
    float calcLogParameter(float fValue);
    float calcVoltOctaveParameter(float fPlainValue, CUICtrl* pCtrl);
    float getNormalizedValue(float fPlainValue, CUICtrl* pCtrl);
    float getDefaultValue(CUICtrl* pCtrl);

#if defined(TVX_EDITOR_AAX)
    // ---- the AAX side ----
    void setAAXParameters(AAX_IEffectParameters* pParameters);
    void setAAXViewContainer(AAX_IViewContainer* pViewContainer);
    void updateGUIControlsAAX(int nListIndex, float fNormalizedValue);
    char* createDisplayString(CUICtrl* pCtrl, float fValue, unsigned int uPrecision);
    char* doubleToString(double dValue, int nPrecision);
    bool isKnobZQControl(CView* pView);
    bool isVerticalSliderZQControl(CControl* pControl);
    bool isHorizontalSliderZQControl(CControl* pControl);
    CUICtrl* getGUI_UICtrlByControlID(uint32_t uControlID);
    void setAAXParameterFromGUIControl(CControl* pControl, CUICtrl* pCtrl, int nListIndex,
                                       float fNormalizedValue, bool bNotify);
#endif

    // ---- members, in declared order ----
    CZQXMLParser m_XMLParser;
    CFrame* m_pFrameUnderConstruction;
    KeyboardHooker m_KeyboardHook;
    CVSTGUITimer* m_pTimer; // owned
#if defined(TVX_EDITOR_AAX)
    AAX_IEffectParameters* m_pAAXParameters = nullptr; // not owned
#endif
    bool m_bClosing;
    int32 m_nKnobMode;
    CUIControlList m_UIControlList; // copies of the plug-in's control records
    bool m_bAppendUnits;
    CONTROL_VIEW_LISTS* m_pControlViewLists; // owned, one per control-map position
    int32_t m_nMeterMap[kTvxMeterMapSize];
    VSTGUI_VIEW_INFO m_ViewInfo; // messages 0 and 1
    CPlugIn* m_pPlugIn;          // not owned
#if defined(TVX_EDITOR_AU)
    AudioUnit m_AUInstance = nullptr;             // not owned
    AUEventListenerRef AUEventListener = nullptr; // owned
#else
    AAX_IViewContainer* m_pAAXViewContainer = nullptr; // not owned
#endif
    uint32_t* m_pControlMap; // owned
    int32 m_nControlMapCount;

    // Per-kind lists of the built views, in order of construction; non-owning.
    CTextLabel** m_ppTextLabels;
    int32 m_nTextLabelCount;
    CTextLabel** m_ppTaggedTextLabels; // the text labels whose tag is 0 or more
    int32 m_nTaggedTextLabelCount;
    CTextEdit** m_ppTextEdits;
    int32 m_nTextEditCount;
    CControl** m_ppKnobs;
    int32 m_nKnobCount;
    CControl** m_ppSliders;
    int32 m_nSliderCount;
    CControl** m_ppKickButtons;
    int32 m_nKickButtonCount;
    CControl** m_ppOnOffButtons;
    int32 m_nOnOffButtonCount;
    CControl** m_ppOptionMenus;
    int32 m_nOptionMenuCount;
    CControl** m_ppVertSwitches;
    int32 m_nVertSwitchCount;
    CControl** m_ppHorizSwitches;
    int32 m_nHorizSwitchCount;
    CControl** m_ppSegmentButtons;
    int32 m_nSegmentButtonCount;
    CControl** m_ppVuMeters;
    int32 m_nVuMeterCount;
    CControl** m_ppXYPads;
    int32 m_nXYPadCount;
    float m_fJoystickX;
    float m_fJoystickY;
    CView** m_ppViewContainers; // containers, switch containers, and plug-in views for either
    int32 m_nViewContainerCount;
    CView** m_ppPlainViews;
    int32 m_nPlainViewCount;

    // Views the plug-in supplied that have no place in the tree (a page that is no container).
    // Kept alive until the plug-in has heard the editor close, since it may still point at them.
    std::vector<CView*> m_UnplacedPlugInViews;

    // Per list index, the value this editor last asked the host for on the plug-in's behalf
    // (checkSendUpdateGUI); NaN for none. Hearing it back starts no new round of requests.
    std::vector<float> m_fDisplayRequestValues;

    // Appends a view to one of the per-kind lists. A list's array has room for the next power of
    // two of its count; it is replaced by one twice as long when the count reaches a power of two,
    // so that n appends copy fewer than 2n pointers. Only lists begun empty grow this way.
    template <class T>
    static void appendToList(T**& ppList, int32& nCount, T* pItem);
    template <class T>
    static void releaseList(T**& ppList, int32& nCount);

private:
    // open's first steps: no parent fails; an open window closes; the plug-in's records are
    // copied afresh.
    bool prepareOpen(void* pParent, CPlugIn* pPlugIn);
    // open's steps after the plug-in is set: description, frame, views, timer.
    bool openWindow(void* pParent, const char* pPath);
    // One view element into pParent (null: a page, returned); bPageMode selects the page rules.
    CView* buildElement(CViewContainer* pParent, pugi::xml_node node, bool bPageMode);
    // The element's own views, or the views of the template it names, into pContainer.
    void buildChildren(CViewContainer* pContainer, pugi::xml_node node, bool bPageMode);
    void buildTemplateInto(CViewContainer* pContainer, const std::string& templateName,
                           bool bPageMode);
    void addSwitchPages(::CTVXSwitchView* pSwitch, pugi::xml_node node);
    void applyContainerAttributes(CViewContainer* pContainer, pugi::xml_node node);
    void applyViewSwitches(CView* pView, pugi::xml_node node);
    // A bitmap for a resource name, plain or nine-part tiled as its bitmap entry says; null for
    // a missing entry or a name that is no acceptable bundle resource.
    CBitmap* makeBitmapForEntry(const char* pBitmapName);
    void releasePerKindLists();
    void releaseControlViewLists();
    // GUI message 0 (opened) or 1 (closing) to the plug-in, in the editor's message block.
    void sendEditorMessage(uint32_t uMessage);

    // The control builders' common steps: the custom-view request; for a control built here
    // make() (construction and attributes), then its node under 'TXML'; the result at the end of
    // the list of its kind. A kind's own last step follows in its builder.
    template <class Kind, class Make>
    CView* buildControl(pugi::xml_node node, bool bAddToList, CControl**& ppList, int32& nCount,
                        Make make);
    // createVerticalSwitch and createHorizontalSwitch.
    template <class Switch>
    CView* createSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList, CControl**& ppList,
                        int32& nCount);

    // initControls' steps, in order between listening and showing the host's values.
    void setUpOptionMenus();
    void setUpJoystickPads();
    void setUpSlidersAndKnobs();
    void setUpMeters();

    // ---- the host side, one body per flavour ----
    // valueChanged: a bound control's value (0 to 1 before its taper) to its host parameter,
    // followed by the plug-in's display requests.
    void sendBoundValue(CControl* pControl, CUICtrl* pCtrl, int32 nListIndex, float fValue);
    // valueChanged: the joystick pad's position to the two joystick parameters; x and y are the
    // pad's (0 to 1, y pointing down), m_fJoystickX and m_fJoystickY hold the axes already.
    void sendJoystick(::CXYPadZQ* pPad, float x, float y);
    // controlBeginEdit and controlEndEdit: a drag's begin or end on the control's parameter.
    void sendGesture(CControl* pControl, bool bBegin);
    // checkSendUpdateGUI: one row the plug-in asked for, to the parameter at nListIndex.
    void sendDisplayRequest(const GUI_PARAMETER& row, int32 nListIndex);
    // idle: the host's value of a meter parameter; false when it has none to give.
    bool readMeterValue(int32 nParameter, float& fValue);
    // initControls: start hearing the host's parameter changes when bListen asks for it.
    void listenToHost(bool bListen);
    // initControls: show the host's present values; false when one cannot be read, which ends
    // the binding there.
    bool showHostValues();
    // close: stop hearing the host and let go of it.
    void stopListening();
    // dispatchControlChange with bReRun, after the controls moved: on the Audio Unit side a
    // change of the last control's parameter asks the plug-in again for every control.
    void rerunDisplayRequests(int nParameter, float fValue);
    // Whether the knobs and sliders built take the AAX modifier keys.
    static bool usesAAXModifierKeys();

#if defined(TVX_EDITOR_AAX)
    // updateGUIControlsAAX's steps: the joystick axes, then the bound views of the parameter's
    // position by kind, in this order, then the pads with an axis on the parameter.
    void moveJoystickPadsAAX(int nListIndex, float v);
    void showBoundTextsAAX(const CONTROL_VIEW_LISTS& lists, CUICtrl& ctrl, float v);
    void setBoundKnobsAndSlidersAAX(const CONTROL_VIEW_LISTS& lists, float v);
    void selectBoundSwitchItemsAAX(const CONTROL_VIEW_LISTS& lists, int nListIndex, float v);
    void selectBoundMenuItemsAAX(const CONTROL_VIEW_LISTS& lists, int nListIndex, float v);
    void moveBoundPadAxesAAX(int nListIndex, float v);
#endif

    // Names of the templates being expanded, outermost first: a template already on it builds
    // nothing (recursion through "template" or "template-names").
    std::vector<std::string> m_TemplateChain;
    int m_nBuildDepth;

    // Whether building the window of this template visits at most kTvxMaxEditorViews elements.
    bool isWithinViewLimit(pugi::xml_node editorTemplate);
};

template <class T>
void CTvxVSTEditor::appendToList(T**& ppList, int32& nCount, T* pItem)
{
    const size_t n = static_cast<size_t>(nCount);
    if ((n & (n - 1)) == 0) // 0, 1, 2, 4, ...: the array is full
    {
        T** ppNew = new T*[n == 0 ? 1 : 2 * n];
        for (size_t i = 0; i < n; ++i)
            ppNew[i] = ppList[i];
        delete[] ppList;
        ppList = ppNew;
    }
    ppList[n] = pItem;
    ++nCount;
}

template <class T>
void CTvxVSTEditor::releaseList(T**& ppList, int32& nCount)
{
    delete[] ppList;
    ppList = nullptr;
    nCount = 0;
}

} // namespace VSTGUI
