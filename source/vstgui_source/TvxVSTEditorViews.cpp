// The view tree: view elements of the GUI description become containers, switch containers,
// plain views, text labels, text edits and (through the control builders) controls, or views
// that the plug-in supplies on request.

#include "TvxVSTEditor.h"

#include <algorithm>
#include <cstring>

#include "TVXSwitchView.h"
#include "TvxVSTEditorHelpers.h"
#include "TvxVSTEditorNumbers.h"

namespace VSTGUI
{

using namespace tvxeditor;

namespace
{

bool isClass(const char* pClass, const char* pName)
{
    return std::strcmp(pClass, pName) == 0;
}

bool isContainerClass(const char* pClass)
{
    return isClass(pClass, "CViewContainer") || isClass(pClass, "UIViewSwitchContainer");
}

// "true" switches on, any other non-empty text off; empty leaves the default.
bool readSwitch(const char* pText, bool& bOn)
{
    if (tvxtext::isEmpty(pText))
        return false;
    bOn = std::strcmp(pText, "true") == 0;
    return true;
}

// Whether the template is already being expanded: expanding it again would never end.
bool isBeingExpanded(const std::vector<std::string>& chain, const std::string& name)
{
    return std::find(chain.begin(), chain.end(), name) != chain.end();
}

void forgetBitmap(CBitmap* pBitmap)
{
    if (pBitmap)
        pBitmap->forget();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch

bool CTvxVSTEditor::createSubView(CViewContainer* pParent, pugi::xml_node node, bool)
{
    // Ignores its third parameter and always reports success, even when the element was refused or
    // its class is unknown, so a caller walking a list of children goes on to the next one.
    buildElement(pParent, node, false);
    return true;
}

// Builds in page mode; the cast turns any view that is not a container into null, so only a
// container can become a switch page.
CViewContainer* CTvxVSTEditor::createUISwitchViewSubView(CViewContainer* pParent,
                                                         pugi::xml_node node)
{
    return dynamic_cast<CViewContainer*>(buildElement(pParent, node, true));
}

// Builds one view element and its descendants into pParent. Only the container branch returns a
// view; leaf views are added to their parent and null is returned. bPageMode is true while
// building the pages of a switch view: there a container may have no parent and is handed back to
// the caller instead of being placed.
CView* CTvxVSTEditor::buildElement(CViewContainer* pParent, pugi::xml_node node, bool bPageMode)
{
    if (!node)
        return nullptr;
    // Nesting beyond any real window is a hostile description; its depths are not built.
    if (m_nBuildDepth >= kTvxMaxViewNesting)
        return nullptr;
    // Raises the depth for the rest of this call and lowers it on every return path, so each
    // nested call sees how many ancestors are being built: a top-level element sees 0, and its
    // children see 1.
    struct DepthGuard
    {
        int& depth;
        explicit DepthGuard(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~DepthGuard() { --depth; }
    } guard(m_nBuildDepth);

    const char* pClass = m_XMLParser.getAttribute(node, "class");
    // Computed before the branches because it decides both whether a container is refused and
    // nothing else in the leaf branch.
    const bool bParentIsSwitch = isTVXSwitchView(pParent);

    if (isContainerClass(pClass))
    {
        // A switch view takes its pages from "template-names" only; a container written inside
        // its element would belong to nothing.
        if (!bPageMode && bParentIsSwitch)
            return nullptr;
        // The bitmap is fetched before creation and released right after, whether or not a view
        // was made.
        CBitmap* pBitmap = getLoadBitmap(node, "bitmap");
        const bool bSwitch = isClass(pClass, "UIViewSwitchContainer");
        CView* pView = bSwitch ? createUISwitchView(node, pBitmap, true)
                               : createViewContainer(node, pBitmap, true);
        forgetBitmap(pBitmap);
        if (!pView)
            return nullptr;
        // The plug-in may answer a custom-view request with a view that is no container, so this
        // cast can be null even in the container branch.
        CViewContainer* pContainer = dynamic_cast<CViewContainer*>(pView);
        if (pParent)
        {
            pParent->addView(pView);
        }
        else if (!pContainer)
        {
            // A page the plug-in answered with a view that cannot be a page: kept until the
            // plug-in has heard the editor close.
            m_UnplacedPlugInViews.push_back(pView);
            return nullptr;
        }
        // In the normal tree a switch view shows its first page; addSwitchPages has already run
        // inside createUISwitchView, so index 0 is the first page that was found.
        if (bSwitch && !bPageMode)
            if (CTVXSwitchView* pSwitch = dynamic_cast<CTVXSwitchView*>(pView))
                pSwitch->setCurrentViewIndex(0);
        // A plug-in view that is no container cannot take the element's children.
        if (pContainer)
            buildChildren(pContainer, node, bPageMode);
        return pView;
    }

    // A page template that is not a container would be built into no page.
    if (bPageMode && !pParent)
        return nullptr;

    // pView stays null for any class not listed below, so an unknown element adds nothing and only
    // its bitmaps, if any, are released.
    CView* pView = nullptr;
    CBitmap* pBitmap = nullptr;
    CBitmap* pSecondBitmap = nullptr;
    if (isClass(pClass, "CView"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createView(node, pBitmap, true);
    }
    else if (isClass(pClass, "CTextLabel"))
    {
        pView = createTextLabel(node, true);
    }
    else if (isClass(pClass, "CTextEdit"))
    {
        pView = createTextEdit(node, true);
    }
    else if (isClass(pClass, "COnOffButton"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createOnOffButton(node, pBitmap, true);
    }
    else if (isClass(pClass, "CKickButton"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createKickButton(node, pBitmap, true);
    }
    else if (isClass(pClass, "CVerticalSwitch"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createVerticalSwitch(node, pBitmap, true);
    }
    else if (isClass(pClass, "CHorizontalSwitch"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createHorizontalSwitch(node, pBitmap, true);
    }
    else if (isClass(pClass, "CSegmentButton"))
    {
        pView = createSegmentButton(node, true);
    }
    else if (isClass(pClass, "COptionMenu"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createOptionMenu(node, pBitmap, true);
    }
    else if (isClass(pClass, "CXYPad"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createXYPad(node, pBitmap, true);
    }
    else if (isClass(pClass, "CAnimKnob"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pView = createAnimKnob(node, pBitmap, true);
    }
    else if (isClass(pClass, "CSlider"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pSecondBitmap = getLoadBitmap(node, "handle-bitmap");
        // The handle bitmap is passed before the background bitmap, which is the argument order
        // createSlider takes.
        pView = createSlider(node, pSecondBitmap, pBitmap, true);
        // The slider starts at 0 whatever it was built with.
        if (CControl* pSlider = dynamic_cast<CControl*>(pView))
            pSlider->setValue(0.0f);
    }
    else if (isClass(pClass, "CVuMeter"))
    {
        pBitmap = getLoadBitmap(node, "bitmap");
        pSecondBitmap = getLoadBitmap(node, "off-bitmap");
        pView = createMeter(node, pBitmap, pSecondBitmap, true);
    }

    if (pView && pParent)
    {
        pParent->addView(pView);
        // The slider is marked for redraw once it sits in its parent, after its value was set to 0
        // above.
        if (isClass(pClass, "CSlider"))
            pView->invalid();
    }
    // Both releases run on every path through the leaf branch; each tolerates a null bitmap.
    forgetBitmap(pBitmap);
    forgetBitmap(pSecondBitmap);
    return nullptr;
}

// A "template" attribute replaces the element's own child elements: a container with
// template="Knobs" and inline views gets only the views of Knobs. Page mode is handed on, so the
// children of a page are built as page content too.
void CTvxVSTEditor::buildChildren(CViewContainer* pContainer, pugi::xml_node node, bool bPageMode)
{
    // Children beyond the nesting cap would each be refused: not even walked.
    if (m_nBuildDepth >= kTvxMaxViewNesting)
        return;
    const std::string templateName = m_XMLParser.getAttribute(node, "template");
    if (!templateName.empty())
    {
        buildTemplateInto(pContainer, templateName, bPageMode);
        return;
    }
    // Each child goes through the same entry point as its parent, which keeps the depth count and
    // the template chain running across the whole tree.
    const int nCount = m_XMLParser.getSubViewCount(node);
    for (int i = 0; i < nCount; ++i)
    {
        pugi::xml_node child = m_XMLParser.getViewSubViewNode(node, i);
        if (bPageMode)
            createUISwitchViewSubView(pContainer, child);
        else
            createSubView(pContainer, child, true);
    }
}

// m_TemplateChain holds only the templates being expanded above this point: one is pushed before
// its views are built and popped after. A template that names itself, directly or through a
// descendant, is refused, while the same template used twice side by side expands both times.
void CTvxVSTEditor::buildTemplateInto(CViewContainer* pContainer, const std::string& templateName,
                                      bool bPageMode)
{
    if (m_nBuildDepth >= kTvxMaxViewNesting)
        return;
    if (isBeingExpanded(m_TemplateChain, templateName))
        return;
    int nCount = 0;
    // nCount comes back from getTemplateInfo together with the node and bounds the loop below.
    pugi::xml_node templateNode = m_XMLParser.getTemplateInfo(templateName.c_str(), nCount);
    // An unknown template name builds nothing and leaves the container empty.
    if (!templateNode)
        return;
    m_TemplateChain.push_back(templateName);
    for (int i = 0; i < nCount; ++i)
    {
        pugi::xml_node child = m_XMLParser.getViewSubViewNode(templateNode, i);
        if (bPageMode)
            createUISwitchViewSubView(pContainer, child);
        else
            createSubView(pContainer, child, true);
    }
    m_TemplateChain.pop_back();
}

// ---------------------------------------------------------------------------------------------
// The view limit

namespace
{

// Walks the view elements as building walks them: the views of a template named by a container
// in place of its own, the pages of a switch container, a template already being expanded
// refused, nothing beyond the nesting cap. Every element counts, whatever its class, so the count
// is never below what building visits (which skips some: the children of a view the plug-in
// supplies, a container written inside a switch).
class ElementCounter
{
public:
    // The chain starts out holding "Editor", so a container naming that template is treated as
    // already being expanded and adds nothing to the count.
    explicit ElementCounter(const CZQXMLParser& reader)
        : m_Reader(reader),
          m_Chain(1, "Editor")
    {
    }

    // False as soon as the count passes the limit.
    bool countChildren(pugi::xml_node node, int nLevel)
    {
        // Beyond the cap nothing is built, so nothing there is walked.
        if (nLevel >= kTvxMaxViewNesting)
            return true;
        // Only sibling elements named "view" are visited, starting from the first sub-view node.
        for (pugi::xml_node child = m_Reader.getViewSubViewNode(node, 0); child;
             child = child.next_sibling("view"))
            if (!count(child, nLevel))
                return false;
        return true;
    }

private:
    // The element is counted before its class is read, so leaves count as well as containers. With
    // a limit of N, the N+1st element makes this return false, and that false travels up through
    // every caller.
    bool count(pugi::xml_node node, int nLevel)
    {
        if (nLevel >= kTvxMaxViewNesting)
            return true;
        if (++m_nCount > kTvxMaxEditorViews)
            return false;
        const char* pClass = m_Reader.getAttribute(node, "class");
        if (!isContainerClass(pClass))
            return true;
        // Pages are counted one level down with bPage set, so each page template's own element
        // counts as one element and its views are counted beneath it. The lambda stores each
        // page's verdict in bWithin for the check that follows.
        if (isClass(pClass, "UIViewSwitchContainer"))
        {
            const std::string names = m_Reader.getAttribute(node, "template-names");
            bool bWithin = true;
            if (!names.empty())
                tvxeditor::forEachEnumItem(
                    names.c_str(), [&](int, std::string_view page)
                    { return bWithin = expand(std::string(page), nLevel + 1, true); });
            if (!bWithin)
                return false;
        }
        // As in buildChildren, a "template" attribute is followed instead of the element's own
        // children; switch pages counted above are added on top of it.
        const std::string templateName = m_Reader.getAttribute(node, "template");
        if (!templateName.empty())
            return expand(templateName, nLevel + 1, false);
        return countChildren(node, nLevel + 1);
    }

    // A template as a page (the template element itself) or as a container's views.
    bool expand(const std::string& name, int nLevel, bool bPage)
    {
        // A template already in the chain, or one that cannot be found, adds nothing and counts as
        // within the limit.
        if (isBeingExpanded(m_Chain, name))
            return true;
        pugi::xml_node templateNode = m_Reader.getTemplateNode(name.c_str());
        if (!templateNode)
            return true;
        // The push and pop mirror buildTemplateInto and addSwitchPages, so the counter refuses the
        // same expansions that building refuses.
        m_Chain.push_back(name);
        const bool bWithin =
            bPage ? count(templateNode, nLevel) : countChildren(templateNode, nLevel);
        m_Chain.pop_back();
        return bWithin;
    }

    // Held by reference: the counter must not outlive the parser it reads. m_nCount runs across
    // the whole walk, not per level.
    const CZQXMLParser& m_Reader;
    std::vector<std::string> m_Chain;
    int m_nCount = 0;
};

} // namespace

// A fresh counter is made on each call, so counts never carry over from one check to the next. The
// result is true while the editor template's tree stays at or under kTvxMaxEditorViews elements.
bool CTvxVSTEditor::isWithinViewLimit(pugi::xml_node editorTemplate)
{
    return ElementCounter(m_XMLParser).countChildren(editorTemplate, 0);
}

// ---------------------------------------------------------------------------------------------
// Containers and switch containers

void CTvxVSTEditor::applyViewSwitches(CView* pView, pugi::xml_node node)
{
    // bOn is reused for both attributes; a view's setting changes only when its attribute is
    // present, and otherwise keeps the view's own default.
    bool bOn = false;
    if (readSwitch(m_XMLParser.getAttribute(node, "transparent"), bOn))
        pView->setTransparency(bOn);
    if (readSwitch(m_XMLParser.getAttribute(node, "mouse-enabled"), bOn))
        pView->setMouseEnabled(bOn);
}

// Any draw-style text other than the three listed leaves the container's current style unchanged.
void CTvxVSTEditor::applyContainerAttributes(CViewContainer* pContainer, pugi::xml_node node)
{
    const char* pColor = m_XMLParser.getAttribute(node, "background-color");
    if (!tvxtext::isEmpty(pColor))
        pContainer->setBackgroundColor(getCColor(pColor));
    const char* pDrawStyle = m_XMLParser.getAttribute(node, "background-color-draw-style");
    if (std::strcmp(pDrawStyle, "filled and stroked") == 0)
        pContainer->setBackgroundColorDrawStyle(kDrawFilledAndStroked);
    else if (std::strcmp(pDrawStyle, "filled") == 0)
        pContainer->setBackgroundColorDrawStyle(kDrawFilled);
    else if (std::strcmp(pDrawStyle, "stroked") == 0)
        pContainer->setBackgroundColorDrawStyle(kDrawStroked);
    applyViewSwitches(pContainer, node);
}

// The plug-in is asked first. A view it supplies is used as it is: no bitmap, colours or switches
// from the element are applied to it. Either way the result joins the container list when
// bAddToList is set.
CView* CTvxVSTEditor::createViewContainer(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    CView* pResult = checkCreateCustomView(node);
    if (!pResult)
    {
        CViewContainer* pContainer = new CViewContainer(getRectFromNode(node));
        if (pBitmap)
            pContainer->setBackground(pBitmap);
        applyContainerAttributes(pContainer, node);
        setElementAttribute(pContainer, node);
        pResult = pContainer;
    }
    if (bAddToList)
        appendToList(m_ppViewContainers, m_nViewContainerCount, pResult);
    return pResult;
}

// Built like a plain container, plus a controller tag (-1 when no control tag resolves), an
// animation time and its pages. The pages are added while the switch has no parent yet.
CView* CTvxVSTEditor::createUISwitchView(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    CView* pResult = checkCreateCustomView(node);
    if (!pResult)
    {
        CTVXSwitchView* pSwitch = new CTVXSwitchView(getRectFromNode(node));
        if (pBitmap)
            pSwitch->setBackground(pBitmap);
        applyContainerAttributes(pSwitch, node);
        pSwitch->setControllerTag(
            resolveControlTag(m_XMLParser.getAttribute(node, "template-switch-control")));
        const char* pTime = m_XMLParser.getAttribute(node, "animation-time");
        if (!tvxtext::isEmpty(pTime))
        {
            // A negative time would be a practically endless fade: no animation instead.
            const int32 nTime = tvxtext::parseInt(pTime);
            // The text "-5" gives 0 and "200" gives 200.
            pSwitch->setAnimationTime(nTime < 0 ? 0 : nTime);
        }
        addSwitchPages(pSwitch, node);
        setElementAttribute(pSwitch, node);
        pResult = pSwitch;
    }
    if (bAddToList)
        appendToList(m_ppViewContainers, m_nViewContainerCount, pResult);
    return pResult;
}

// Each listed name is looked up as a template and built in page mode with no parent. buildElement
// therefore places the page nowhere and returns it, and it is handed to this switch. Pages are
// handed over in the order they are listed.
void CTvxVSTEditor::addSwitchPages(CTVXSwitchView* pSwitch, pugi::xml_node node)
{
    const char* pNames = m_XMLParser.getAttribute(node, "template-names");
    if (tvxtext::isEmpty(pNames))
        return;
    // Item texts are copied first: building pages reads the same document.
    const std::string names = pNames;
    tvxeditor::forEachEnumItem(
        names.c_str(),
        [&](int, std::string_view item)
        {
            const std::string templateName(item);
            pugi::xml_node templateNode = m_XMLParser.getTemplateNode(templateName.c_str());
            // Skipped: a missing page, or one holding this switch view again.
            if (!templateNode || isBeingExpanded(m_TemplateChain, templateName))
                return true;
            // The page's name stays on the chain while it is built, so a page that lists itself
            // again through a nested switch is skipped at that inner level.
            m_TemplateChain.push_back(templateName);
            CViewContainer* pPage = createUISwitchViewSubView(nullptr, templateNode);
            m_TemplateChain.pop_back();
            if (pPage)
                pSwitch->addSubViewContainer(pPage);
            // Returning true after a skipped or refused page lets the remaining names still be
            // tried.
            return true;
        });
}

bool CTvxVSTEditor::isTVXSwitchView(CViewContainer* pContainer)
{
    return dynamic_cast<CTVXSwitchView*>(pContainer) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Plain views, text labels and text edits

CView* CTvxVSTEditor::createView(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    // When there is no background bitmap, the view is made fully opaque.
    CView* pResult = checkCreateCustomView(node);
    if (!pResult)
    {
        CView* pView = new CView(getRectFromNode(node));
        if (pBitmap)
            pView->setBackground(pBitmap);
        else
            pView->setAlphaValue(1.0f);
        applyViewSwitches(pView, node);
        setElementAttribute(pView, node);
        pResult = pView;
    }
    if (bAddToList)
        appendToList(m_ppPlainViews, m_nPlainViewCount, pResult);
    return pResult;
}

// The label is built empty, and every attribute comes from parseTextLabel.
CView* CTvxVSTEditor::createTextLabel(pugi::xml_node node, bool bAddToList)
{
    CView* pResult = checkCreateCustomView(node);
    if (!pResult)
    {
        CTextLabel* pLabel = new CTextLabel(getRectFromNode(node), nullptr, nullptr, 0);
        parseTextLabel(pLabel, node);
        setElementAttribute(pLabel, node);
        pResult = pLabel;
    }
    if (bAddToList)
    {
        // The users of the label list call label methods on its entries.
        if (CTextLabel* pLabel = dynamic_cast<CTextLabel*>(pResult))
            appendToList(m_ppTextLabels, m_nTextLabelCount, pLabel);
        else
            appendToList(m_ppPlainViews, m_nPlainViewCount, pResult);
    }
    return pResult;
}

CView* CTvxVSTEditor::createTextEdit(pugi::xml_node node, bool bAddToList)
{
    CView* pResult = checkCreateCustomView(node);
    // Resolved before the plug-in is asked, but only used for the edit built here; the editor
    // itself becomes the edit's listener.
    const int32 nTag = resolveControlTag(m_XMLParser.getAttribute(node, "control-tag"));
    if (!pResult)
    {
        CTextEdit* pEdit = new CTextEdit(getRectFromNode(node), this, nTag, nullptr, nullptr, 0);
        parseTextLabel(pEdit, node);
        float f = 0.0f;
        // Each bound is set only when the attribute holds a finite number; an absent or unreadable
        // value keeps the edit's default.
        if (tvxtext::parseFiniteFloat(m_XMLParser.getAttribute(node, "min-value"), f))
            pEdit->setMin(f);
        if (tvxtext::parseFiniteFloat(m_XMLParser.getAttribute(node, "max-value"), f))
            pEdit->setMax(f);
        if (tvxtext::parseFiniteFloat(m_XMLParser.getAttribute(node, "default-value"), f))
            pEdit->setDefaultValue(f);
        const char* pTooltip = m_XMLParser.getAttribute(node, "tooltip");
        if (!tvxtext::isEmpty(pTooltip))
            pEdit->setAttribute(kCViewTooltipAttribute,
                                static_cast<uint32_t>(std::strlen(pTooltip) + 1), pTooltip);
        bool bOn = false;
        if (readSwitch(m_XMLParser.getAttribute(node, "immediate-text-change"), bOn))
            pEdit->setImmediateTextChange(bOn);
        setElementAttribute(pEdit, node);
        pResult = pEdit;
    }
    if (bAddToList)
    {
        if (CTextEdit* pEdit = dynamic_cast<CTextEdit*>(pResult))
            appendToList(m_ppTextEdits, m_nTextEditCount, pEdit);
        else
            appendToList(m_ppPlainViews, m_nPlainViewCount, pResult);
    }
    return pResult;
}

// Applies the shared label attributes; text edits pass through here too. Absent attributes leave
// the label's own defaults. For a text edit, the control-tag lookup sets again the tag it was
// constructed with.
void CTvxVSTEditor::parseTextLabel(CTextLabel* pLabel, pugi::xml_node node)
{
    if (!pLabel)
        return;
    auto attribute = [&](const char* pName) { return m_XMLParser.getAttribute(node, pName); };
    double v = 0.0;
    float f = 0.0f;

    const char* pTitle = attribute("title");
    if (!tvxtext::isEmpty(pTitle))
        pLabel->setText(pTitle);

    const char* pTagName = attribute("control-tag");
    if (!tvxtext::isEmpty(pTagName))
    {
        // A control tag whose entry has no "tag" attribute leaves the label's tag as it was.
        const char* pTag = m_XMLParser.getControlTagAttribute(pTagName, "tag");
        if (!tvxtext::isEmpty(pTag))
            pLabel->setTag(tvxtext::parseInt(pTag));
    }

    const char* pBackColor = attribute("back-color");
    if (!tvxtext::isEmpty(pBackColor))
        pLabel->setBackColor(getCColor(pBackColor));

    // The font description is made from the element and given to the label, and then this
    // function's own reference is dropped.
    CFontDesc* pFont = createFontDesc(node);
    pFont->getPlatformFont();
    pLabel->setFont(pFont);
    // The label holds its own reference now; a shared built-in font is never released.
    if (!isBuiltInFontObject(pFont))
        pFont->forget();

    bool bOn = false;
    if (readSwitch(attribute("font-antialias"), bOn))
        pLabel->setAntialias(bOn);
    const char* pFontColor = attribute("font-color");
    if (!tvxtext::isEmpty(pFontColor))
        pLabel->setFontColor(getCColor(pFontColor));
    const char* pFrameColor = attribute("frame-color");
    if (!tvxtext::isEmpty(pFrameColor))
        pLabel->setFrameColor(getCColor(pFrameColor));
    if (tvxtext::parseFiniteNumber(attribute("frame-width"), v))
        pLabel->setFrameWidth(v);
    if (tvxtext::parseFiniteNumber(attribute("round-rect-radius"), v))
        pLabel->setRoundRectRadius(v);
    const char* pShadowColor = attribute("shadow-color");
    if (!tvxtext::isEmpty(pShadowColor))
        pLabel->setShadowColor(getCColor(pShadowColor));

    // Alignment text other than the three listed keeps the label's default alignment.
    const char* pAlign = attribute("text-alignment");
    if (std::strcmp(pAlign, "left") == 0)
        pLabel->setHoriAlign(kLeftText);
    else if (std::strcmp(pAlign, "center") == 0)
        pLabel->setHoriAlign(kCenterText);
    else if (std::strcmp(pAlign, "right") == 0)
        pLabel->setHoriAlign(kRightText);

    const char* pInset = attribute("text-inset");
    if (!tvxtext::isEmpty(pInset))
        pLabel->setTextInset(getCPointFromString(pInset));
    const char* pOffset = attribute("background-offset");
    if (!tvxtext::isEmpty(pOffset))
        pLabel->setBackOffset(getCPointFromString(pOffset));
    if (tvxtext::parseFiniteFloat(attribute("min-value"), f))
        pLabel->setMin(f);
    if (tvxtext::parseFiniteFloat(attribute("max-value"), f))
        pLabel->setMax(f);
    if (tvxtext::parseFiniteFloat(attribute("wheel-inc-value"), f))
        pLabel->setWheelInc(f);

    struct StyleBit
    {
        const char* pName;
        int32 bit;
    };
    // Each entry pairs an attribute with the style bit it controls: "true" sets the bit, any other
    // non-empty text clears it, and an absent attribute leaves it alone.
    const StyleBit styleBits[] = {
        {"style-3D-in", k3DIn},
        {"style-3D-out", k3DOut},
        {"style-no-draw", kNoDrawStyle},
        {"style-no-text", kNoTextStyle},
        {"style-round-rect", kRoundRectStyle},
        {"style-shadow-text", kShadowText},
        {"style-no-frame", kNoFrame},
    };
    for (const StyleBit& styleBit : styleBits)
    {
        if (!readSwitch(attribute(styleBit.pName), bOn))
            continue;
        // The style is read again on each round, so the bits set or cleared by earlier entries are
        // kept.
        const int32 style = pLabel->getStyle();
        pLabel->setStyle(bOn ? (style | styleBit.bit) : (style & ~styleBit.bit));
    }

    applyViewSwitches(pLabel, node);
}

// Maps a control-tag name to its numeric tag through the description's control-tag entries. A name
// whose "tag" attribute is "12" gives 12. No name, or a name without a tag, gives -1.
int32 CTvxVSTEditor::resolveControlTag(const char* pControlTagName)
{
    if (tvxtext::isEmpty(pControlTagName))
        return -1;
    const char* pTag = m_XMLParser.getControlTagAttribute(pControlTagName, "tag");
    if (tvxtext::isEmpty(pTag))
        return -1;
    return tvxtext::parseInt(pTag);
}

// ---------------------------------------------------------------------------------------------
// Custom-view request

CView* CTvxVSTEditor::checkCreateCustomView(pugi::xml_node node, void* pParent)
{
    auto attribute = [&](const char* pName) { return m_XMLParser.getAttribute(node, pName); };
    const std::string customViewName = attribute("custom-view-name");
    if (!m_pPlugIn || customViewName.empty())
        return nullptr;

    const CRect rect = getRectFromOriginSizeStrings(attribute("origin"), attribute("size"));
    const CPoint offset = getCPointFromString(attribute("background-offset"));
    const std::string controlTagName = attribute("control-tag");
    // Texts are owned here for the length of the request.
    auto pngName = [&](const char* pName)
    { return tvxtext::isEmpty(pName) ? std::string() : std::string(pName) + ".png"; };
    const std::string bitmapName = pngName(attribute("bitmap"));
    const std::string handleBitmapName = pngName(attribute("handle-bitmap"));
    const std::string offBitmapName = pngName(attribute("off-bitmap"));
    const std::string orientation = attribute("orientation");

    CColor backColor;
    CColor frameColor;
    CColor fontColor;

    // Value-initialised, so a colour whose attribute is absent reaches the plug-in as a null
    // pointer.
    VSTGUI_VIEW_INFO info{};
    info.uMessage = kGUICustomView;
    info.pCustomViewName = customViewName.c_str();
    info.nControlTag = resolveControlTag(controlTagName.c_str());
    // Each coordinate is saturated into the 32-bit range rather than overflowing.
    info.rect.left = tvxSaturateToInt<int32_t>(rect.left);
    info.rect.top = tvxSaturateToInt<int32_t>(rect.top);
    info.rect.bottom = tvxSaturateToInt<int32_t>(rect.bottom);
    info.rect.right = tvxSaturateToInt<int32_t>(rect.right);
    info.nOffsetX = tvxSaturateToInt<int32_t>(offset.x);
    info.nOffsetY = tvxSaturateToInt<int32_t>(offset.y);
    info.pBitmapFileName = bitmapName.c_str();
    info.pHandleBitmapFileName = handleBitmapName.c_str();
    info.pOffBitmapFileName = offBitmapName.c_str();
    info.pOrientation = orientation.c_str();
    if (!tvxtext::isEmpty(attribute("back-color")))
    {
        backColor = getCColor(attribute("back-color"));
        info.pBackColor = &backColor;
    }
    if (!tvxtext::isEmpty(attribute("frame-color")))
    {
        frameColor = getCColor(attribute("frame-color"));
        info.pFrameColor = &frameColor;
    }
    if (!tvxtext::isEmpty(attribute("font-color")))
    {
        fontColor = getCColor(attribute("font-color"));
        info.pFontColor = &fontColor;
    }
    info.nFrameWidth = tvxtext::parseInt(attribute("frame-width"));
    info.nRoundRectRadius = tvxtext::parseInt(attribute("round-rect-radius"));
    info.bStyleRoundRect = std::strcmp(attribute("style-round-rect"), "true") == 0;
    info.bStyleNoFrame = std::strcmp(attribute("style-no-frame"), "true") == 0;
    info.nHeightOfOneImage = tvxtext::parseInt(attribute("height-of-one-image"));
    info.nSubPixmaps = tvxtext::parseInt(attribute("sub-pixmaps"));
    // pReservedText points to a literal empty string rather than null.
    info.pReservedText = "";
    info.pEditor = this;
    // Without a parent given, the editor itself is passed as the parent.
    info.pParent = pParent ? pParent : this;

    return static_cast<CView*>(m_pPlugIn->showGUI(&info));
}

// Rebuilds the tagged-label list from scratch out of the label list, so it must run after the
// labels are built. Only labels with a tag of 0 or more are kept; a label whose control tag
// resolved to nothing is left out.
void CTvxVSTEditor::gatherTaggedTextLabels()
{
    releaseList(m_ppTaggedTextLabels, m_nTaggedTextLabelCount);
    for (int32 i = 0; i < m_nTextLabelCount; ++i)
        if (m_ppTextLabels[i] && m_ppTextLabels[i]->getTag() >= 0)
            appendToList(m_ppTaggedTextLabels, m_nTaggedTextLabelCount, m_ppTextLabels[i]);
}

} // namespace VSTGUI
