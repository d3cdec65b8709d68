// Control construction: each control class of the GUI description becomes a toolkit control or
// one of the framework's, set up from the element's attributes, or the plug-in's own view when it
// answers the custom-view request. Every result is listed by kind, in document order.

#include "TvxVSTEditor.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "KickButtonZQ.h"
#include "KnobZQ.h"
#include "SliderZQ.h"
#include "TvxVSTEditorHelpers.h"
#include "TvxVSTEditorNumbers.h"
#include "VuMeterZQ.h"
#include "XYPadZQ.h"

namespace VSTGUI
{

using namespace tvxeditor;

namespace
{

bool isText(const char* pText, const char* pWanted)
{
    // A null text never matches.
    return pText && std::strcmp(pText, pWanted) == 0;
}

// A double kept as float; a value beyond the float range counts as absent.
bool toFloat(double dValue, float& fValue)
{
    // A value such as 1e39 is finite as a double but beyond FLT_MAX, so it is reported as absent
    // rather than turned into infinity.
    if (!std::isfinite(dValue) || std::fabs(dValue) > static_cast<double>(FLT_MAX))
        return false;
    fValue = static_cast<float>(dValue);
    return true;
}

// The element's attributes as the builders read them: empty and absent are the same, and a
// number that is not finite counts as absent.
class ElementReader
{
public:
    // The reader keeps a reference to the editor, so it must not outlive it.
    ElementReader(CTvxVSTEditor& editor, pugi::xml_node node)
        : m_Editor(editor),
          m_Node(node)
    {
    }

    const char* text(const char* pName) const
    {
        return m_Editor.m_XMLParser.getAttribute(m_Node, pName);
    }
    bool has(const char* pName) const { return !tvxtext::isEmpty(text(pName)); }
    int32 integer(const char* pName) const { return tvxtext::parseInt(text(pName)); }
    bool number(const char* pName, double& dValue) const
    {
        return tvxtext::parseFiniteNumber(text(pName), dValue);
    }
    bool number(const char* pName, float& fValue) const
    {
        return tvxtext::parseFiniteFloat(text(pName), fValue);
    }
    // "true" turns on, any other non-empty text off.
    bool onOff(const char* pName, bool& bOn) const
    {
        // An absent or empty attribute returns false and leaves bOn as it was, so the caller's
        // setting is left alone.
        if (!has(pName))
            return false;
        bOn = isText(text(pName), "true");
        return true;
    }
    bool isTrue(const char* pName) const { return isText(text(pName), "true"); }
    bool point(const char* pName, CPoint& point) const
    {
        if (!has(pName))
            return false;
        point = m_Editor.getCPointFromString(text(pName));
        return true;
    }
    // An absent point gives the origin, (0, 0).
    CPoint pointOrOrigin(const char* pName) const
    {
        CPoint p(0, 0);
        point(pName, p);
        return p;
    }
    bool colour(const char* pName, CColor& color) const
    {
        if (!has(pName))
            return false;
        color = m_Editor.getCColor(text(pName));
        return true;
    }
    bool alignment(const char* pName, CHoriTxtAlign& align) const
    {
        const char* pAlign = text(pName);
        // Any other text, or none, returns false and leaves align unchanged.
        if (isText(pAlign, "left"))
            align = kLeftText;
        else if (isText(pAlign, "center"))
            align = kCenterText;
        else if (isText(pAlign, "right"))
            align = kRightText;
        else
            return false;
        return true;
    }
    // Degrees to radians in double precision, kept as float.
    bool angle(const char* pName, float& fRadians) const
    {
        double dDegrees = 0.0;
        // For example, 270 degrees gives 270 * 2 * pi / 360, which is about 4.712 radians.
        return number(pName, dDegrees) && toFloat(dDegrees * 2.0 * M_PI / 360.0, fRadians);
    }

private:
    CTvxVSTEditor& m_Editor;
    pugi::xml_node m_Node;
};

void applyValueAttributes(CControl* pControl, const ElementReader& in)
{
    // Each value is applied only when it is present and finite, so an absent attribute keeps the
    // control's own value.
    float f = 0.0f;
    if (in.number("min-value", f))
        pControl->setMin(f);
    if (in.number("max-value", f))
        pControl->setMax(f);
    if (in.number("default-value", f))
        pControl->setDefaultValue(f);
    if (in.number("wheel-inc-value", f))
        pControl->setWheelInc(f);
}

// Always the last two attributes applied.
void applyViewSwitchAttributes(CView* pView, const ElementReader& in)
{
    bool bOn = false;
    if (in.onOff("transparent", bOn))
        pView->setTransparency(bOn);
    if (in.onOff("mouse-enabled", bOn))
        pView->setMouseEnabled(bOn);
}

void applyStyleBit(CParamDisplay* pDisplay, const ElementReader& in, const char* pName, int32 bit)
{
    bool bOn = false;
    if (!in.onOff(pName, bOn))
        return;
    const int32 style = pDisplay->getStyle();
    // "true" sets the bit, any other non-empty text clears it, and an absent attribute leaves the
    // style as it is.
    pDisplay->setStyle(bOn ? (style | bit) : (style & ~bit));
}

void applyTextStyleBits(CParamDisplay* pDisplay, const ElementReader& in)
{
    applyStyleBit(pDisplay, in, "style-3D-in", k3DIn);
    applyStyleBit(pDisplay, in, "style-3D-out", k3DOut);
    applyStyleBit(pDisplay, in, "style-no-draw", kNoDrawStyle);
    applyStyleBit(pDisplay, in, "style-no-text", kNoTextStyle);
    applyStyleBit(pDisplay, in, "style-round-rect", kRoundRectStyle);
    applyStyleBit(pDisplay, in, "style-shadow-text", kShadowText);
    applyStyleBit(pDisplay, in, "style-no-frame", kNoFrame);
}

// "true" adds the flag to the draw style; nothing ever removes one.
template <class Control>
void applyDrawStyleFlag(Control* pControl, const ElementReader& in, const char* pName, int32 flag)
{
    if (in.isTrue(pName))
        pControl->setDrawStyle(pControl->getDrawStyle() | flag);
}

void applyTooltip(CView* pView, const ElementReader& in)
{
    // The stored size counts the terminating NUL. For example, "Gain" is stored as 5 bytes.
    const char* pTooltip = in.text("tooltip");
    if (!tvxtext::isEmpty(pTooltip))
        pView->setAttribute(kCViewTooltipAttribute,
                            static_cast<uint32_t>(std::strlen(pTooltip) + 1), pTooltip);
}

// The colours, font, frame and text placement that the option menu and the XY pad share.
void applyDisplayLooks(CTvxVSTEditor& editor, CParamDisplay* pDisplay, pugi::xml_node node,
                       const ElementReader& in)
{
    CColor color;
    if (in.colour("back-color", color))
        pDisplay->setBackColor(color);
    CFontDesc* pFont = editor.createFontDesc(node);
    pDisplay->setFont(pFont);
    // The display holds its own reference now; a shared built-in font is never released.
    if (!CTvxVSTEditor::isBuiltInFontObject(pFont))
        pFont->forget();
    bool bOn = false;
    if (in.onOff("font-antialias", bOn))
        pDisplay->setAntialias(bOn);
    if (in.colour("font-color", color))
        pDisplay->setFontColor(color);
    if (in.colour("frame-color", color))
        pDisplay->setFrameColor(color);
    double v = 0.0;
    if (in.number("frame-width", v))
        pDisplay->setFrameWidth(v);
    if (in.number("round-rect-radius", v))
        pDisplay->setRoundRectRadius(v);
    if (in.colour("shadow-color", color))
        pDisplay->setShadowColor(color);
}

// A view listed as a control of a kind must be one: the list's users drive its entries as such.
// A plug-in's view of another class goes to the plain views.
template <class Kind>
void listByKind(CView* pView, CControl**& ppList, int32& nCount, CView**& ppPlainViews,
                int32& nPlainViewCount)
{
    // A null view is listed nowhere.
    if (!pView)
        return;
    // A view of the wanted kind goes to the kind's list; any other view goes to the plain views.
    if (Kind* pControl = dynamic_cast<Kind*>(pView))
        CTvxVSTEditor::appendToList(ppList, nCount, static_cast<CControl*>(pControl));
    else
        CTvxVSTEditor::appendToList(ppPlainViews, nPlainViewCount, pView);
}

// A switch of the toolkit divides by its image count, and by that count - 1, on a click: it
// gets at least two images, and an image height from its bitmap when the element gives none.
void usableSwitchImages(CBitmap* pBitmap, int32& nImages, double& dHeight)
{
    // For example, with 0 images, no image height and a 120-pixel bitmap, the switch gets 2 images
    // of height 60. Without a bitmap the height is 1.0.
    if (nImages < 2)
        nImages = 2;
    if (dHeight > 0.0)
        return;
    const double dBitmapHeight = pBitmap ? pBitmap->getHeight() : 0.0;
    dHeight = dBitmapHeight > 0.0 ? dBitmapHeight / nImages : 1.0;
}

// The number after the first occurrence of a marker in an analog meter's name; 0 without one.
float meterNameNumber(const std::string& name, const char* pMarker)
{
    const size_t at = name.find(pMarker);
    float f = 0.0f;
    // The number is parsed from the text right after the marker. A missing marker or a failed
    // parse gives 0.
    if (at == std::string::npos ||
        !tvxtext::parseFiniteFloat(name.c_str() + at + std::strlen(pMarker), f))
        return 0.0f;
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The builders' common steps

template <class Kind, class Make>
CView* CTvxVSTEditor::buildControl(pugi::xml_node node, bool bAddToList, CControl**& ppList,
                                   int32& nCount, Make make)
{
    // A plug-in's view takes the control's place as it is: no attributes, no 'TXML'.
    CView* pResult = checkCreateCustomView(node);
    // When the plug-in supplies no view, the toolkit control is made and the element's other
    // attributes are applied to it.
    if (!pResult)
    {
        CView* pControl = make();
        setElementAttribute(pControl, node);
        pResult = pControl;
    }
    // Listing comes after the choice, so a plug-in view of another class goes to the plain views.
    if (bAddToList)
        listByKind<Kind>(pResult, ppList, nCount, m_ppPlainViews, m_nPlainViewCount);
    return pResult;
}

// ---------------------------------------------------------------------------------------------
// Buttons

CView* CTvxVSTEditor::createOnOffButton(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    const ElementReader in(*this, node);
    // The tag is resolved before make runs, because make captures it by reference.
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    auto make = [&]
    {
        COnOffButton* pButton = new COnOffButton(getRectFromNode(node), this, nTag, pBitmap, 0);
        CPoint offset;
        if (in.point("background-offset", offset))
            pButton->setBackOffset(offset);
        applyValueAttributes(pButton, in);
        applyViewSwitchAttributes(pButton, in);
        return pButton;
    };
    CView* pView =
        buildControl<COnOffButton>(node, bAddToList, m_ppOnOffButtons, m_nOnOffButtonCount, make);
    // The size attribute is applied to whichever view was built, the plug-in's view included.
    updateViewSize(pView, m_XMLParser.getAttribute(node, "size"));
    return pView;
}

CView* CTvxVSTEditor::createKickButton(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    const CPoint offset = in.pointOrOrigin("background-offset");
    auto make = [&]
    {
        CKickButtonZQ* pButton =
            new CKickButtonZQ(getRectFromNode(node), this, nTag, pBitmap, offset);
        const char* pName = in.text("custom-view-name");
        // "TvxKickButtonDU" notifies on press and on release, and "TvxKickButtonD" on press only.
        // Any other name, or none, notifies on release.
        if (isText(pName, "TvxKickButtonDU"))
            pButton->setMouseMode(CKickButtonZQ::kNotifyOnPressAndRelease);
        else if (isText(pName, "TvxKickButtonD"))
            pButton->setMouseMode(CKickButtonZQ::kNotifyOnPress);
        else
            pButton->setMouseMode(CKickButtonZQ::kNotifyOnRelease);
        // The sub-pixmap count is set only when the element gives one, so the button otherwise
        // keeps its own count.
        if (in.has("sub-pixmaps"))
            pButton->setNumSubPixmaps(in.integer("sub-pixmaps"));
        applyValueAttributes(pButton, in);
        applyViewSwitchAttributes(pButton, in);
        return pButton;
    };
    CView* pView =
        buildControl<CKickButton>(node, bAddToList, m_ppKickButtons, m_nKickButtonCount, make);
    updateViewSize(pView, m_XMLParser.getAttribute(node, "size"));
    return pView;
}

// ---------------------------------------------------------------------------------------------
// Switches and segment buttons

// The vertical and the horizontal switch differ only in their class and list.
template <class Switch>
CView* CTvxVSTEditor::createSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList,
                                   CControl**& ppList, int32& nCount)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    const CPoint offset = in.pointOrOrigin("background-offset");
    // The image count and height are read once here. make then adjusts them to usable values.
    int32 nImages = in.integer("sub-pixmaps");
    double dHeight = 0.0;
    in.number("height-of-one-image", dHeight);
    auto make = [&]
    {
        // The adjustment happens inside make, so it runs only when a toolkit switch is actually
        // built.
        usableSwitchImages(pBitmap, nImages, dHeight);
        Switch* pSwitch =
            new Switch(getRectFromNode(node), this, nTag, nImages, dHeight, 1, pBitmap, offset);
        applyValueAttributes(pSwitch, in);
        applyViewSwitchAttributes(pSwitch, in);
        return pSwitch;
    };
    return buildControl<Switch>(node, bAddToList, ppList, nCount, make);
}

CView* CTvxVSTEditor::createVerticalSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    return createSwitch<CVerticalSwitch>(node, pBitmap, bAddToList, m_ppVertSwitches,
                                         m_nVertSwitchCount);
}

CView* CTvxVSTEditor::createHorizontalSwitch(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    return createSwitch<CHorizontalSwitch>(node, pBitmap, bAddToList, m_ppHorizSwitches,
                                           m_nHorizSwitchCount);
}

CView* CTvxVSTEditor::createSegmentButton(pugi::xml_node node, bool bAddToList)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    auto make = [&]
    {
        CSegmentButton* pButton = new CSegmentButton(getRectFromNode(node), this, nTag);
        CFontDesc* pFont = createFontDesc(node);
        pButton->setFont(pFont);
        if (!isBuiltInFontObject(pFont))
            pFont->forget();
        CColor color;
        if (in.colour("text-color", color))
            pButton->setTextColor(color);
        if (in.colour("text-color-highlighted", color))
            pButton->setTextColorHighlighted(color);
        if (in.colour("frame-color", color))
            pButton->setFrameColor(color);
        double v = 0.0;
        if (in.number("frame-width", v))
            pButton->setFrameWidth(v);
        if (in.number("round-radius", v))
            pButton->setRoundRadius(v);
        CHoriTxtAlign align = kCenterText;
        if (in.alignment("text-alignment", align))
            pButton->setTextAlignment(align);
        // When a style is given, "horizontal" selects horizontal and any other text selects
        // vertical.
        if (in.has("style"))
            pButton->setStyle(isText(in.text("style"), "horizontal") ? CSegmentButton::kHorizontal
                                                                     : CSegmentButton::kVertical);

        const std::string gradientName = in.text("gradient");
        const std::string highlightedName = in.text("gradient-highlighted");
        // Gradients are set only when both names are given and all four stop colours resolve;
        // otherwise the button keeps its default gradients.
        if (!gradientName.empty() && !highlightedName.empty())
        {
            const char* pStart = m_XMLParser.getGradientStartRGBA(gradientName.c_str());
            const char* pStop = m_XMLParser.getGradientStopRGBA(gradientName.c_str());
            const char* pStartHi = m_XMLParser.getGradientStartRGBA(highlightedName.c_str());
            const char* pStopHi = m_XMLParser.getGradientStopRGBA(highlightedName.c_str());
            if (!tvxtext::isEmpty(pStart) && !tvxtext::isEmpty(pStop) &&
                !tvxtext::isEmpty(pStartHi) && !tvxtext::isEmpty(pStopHi))
            {
                CGradient* pGradient = CGradient::create(0.0, 1.0, getCColorFromRGBA(pStart),
                                                         getCColorFromRGBA(pStop));
                CGradient* pHighlighted = CGradient::create(0.0, 1.0, getCColorFromRGBA(pStartHi),
                                                            getCColorFromRGBA(pStopHi));
                pButton->setGradient(pGradient);
                pButton->setGradientHighlighted(pHighlighted);
                // The local references are released once both gradients have been handed to the
                // button.
                pGradient->forget();
                pHighlighted->forget();
            }
        }

        applyValueAttributes(pButton, in);

        const std::string names = in.text("segment-names");
        if (!names.empty())
        {
            // Items up to "max-value", and none beyond the list's last (a huge value would loop
            // for ever).
            const int32 nLast = in.integer("max-value");
            tvxeditor::forEachEnumItem(names.c_str(),
                                       [&](int i, std::string_view item)
                                       {
                                           // Items are indexed from 0. With four items and
                                           // max-value 2, items 0 to 2 are added and item 3 ends
                                           // the walk. An empty item adds no segment but still
                                           // uses up its index.
                                           if (i > nLast)
                                               return false;
                                           if (!item.empty())
                                           {
                                               CSegmentButton::Segment segment;
                                               segment.name = std::string(item);
                                               pButton->addSegment(std::move(segment),
                                                                   CSegmentButton::kPushBack);
                                           }
                                           return true;
                                       });
        }
        applyViewSwitchAttributes(pButton, in);
        return pButton;
    };
    return buildControl<CSegmentButton>(node, bAddToList, m_ppSegmentButtons, m_nSegmentButtonCount,
                                        make);
}

// ---------------------------------------------------------------------------------------------
// Option menus and XY pads

CView* CTvxVSTEditor::createOptionMenu(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    auto make = [&]
    {
        COptionMenu* pMenu =
            new COptionMenu(getRectFromNode(node), this, nTag, pBitmap, nullptr, 0);
        // The check and popup style bits are applied before the shared looks and the text style
        // bits.
        applyStyleBit(pMenu, in, "menu-check-style", kCheckStyle);
        applyStyleBit(pMenu, in, "menu-popup-style", kPopupStyle);
        applyDisplayLooks(*this, pMenu, node, in);
        CHoriTxtAlign align = kCenterText;
        if (in.alignment("text-alignment", align))
            pMenu->setHoriAlign(align);
        CPoint point;
        if (in.point("text-inset", point))
            pMenu->setTextInset(point);
        if (in.point("background-offset", point))
            pMenu->setBackOffset(point);
        applyValueAttributes(pMenu, in);
        applyTextStyleBits(pMenu, in);
        // The title becomes entry 0 and the current entry. setUpOptionMenus later clears the
        // entries of menus that are bound to a record.
        if (in.has("title"))
        {
            pMenu->addEntry(in.text("title"), 0, CMenuItem::kNoFlags);
            pMenu->setCurrent(0);
        }
        applyViewSwitchAttributes(pMenu, in);
        return pMenu;
    };
    return buildControl<COptionMenu>(node, bAddToList, m_ppOptionMenus, m_nOptionMenuCount, make);
}

CView* CTvxVSTEditor::createXYPad(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    auto make = [&]
    {
        // The pad has no tag resolved before make, so the reader and the tag are built inside
        // make.
        const ElementReader in(*this, node);
        CXYPadZQ* pPad = new CXYPadZQ(getRectFromNode(node));
        pPad->setListener(this);
        if (pBitmap)
            pPad->setBackground(pBitmap);
        const char* pTagName = in.text("control-tag");
        // The flag is set only by the exact name "JOYSTICK". setUpJoystickPads centres flagged
        // pads.
        pPad->m_bJoystickPad = isText(pTagName, "JOYSTICK");
        pPad->setTag(resolveControlTag(pTagName));
        // An axis without a tag of its own is the joystick's.
        auto axisTag = [&](const char* pAttribute, int32 nReserved)
        {
            const char* pName = in.text(pAttribute);
            // An absent axis name, or a name whose control-tag has no "tag" attribute, falls back
            // to the joystick's reserved axis tag.
            if (tvxtext::isEmpty(pName) ||
                tvxtext::isEmpty(m_XMLParser.getControlTagAttribute(pName, "tag")))
                return nReserved;
            return resolveControlTag(pName);
        };
        pPad->setTagX(axisTag("control-tagX", kJoystickXTag));
        pPad->setTagY(axisTag("control-tagY", kJoystickYTag));
        applyDisplayLooks(*this, pPad, node, in);
        applyTextStyleBits(pPad, in);
        CPoint point;
        if (in.point("background-offset", point))
            pPad->setBackOffset(point);
        CHoriTxtAlign align = kCenterText;
        if (in.alignment("text-alignment", align))
            pPad->setHoriAlign(align);
        if (in.point("text-inset", point))
            pPad->setTextInset(point);
        float f = 0.0f;
        if (in.number("wheel-inc-value", f))
            pPad->setWheelInc(f);
        applyViewSwitchAttributes(pPad, in);
        return pPad;
    };
    CView* pView = buildControl<CXYPad>(node, bAddToList, m_ppXYPads, m_nXYPadCount, make);
    // The redraw request applies to the result whichever view was built, the plug-in's included.
    pView->invalid();
    return pView;
}

// ---------------------------------------------------------------------------------------------
// Knobs and sliders

CView* CTvxVSTEditor::createAnimKnob(pugi::xml_node node, CBitmap* pBitmap, bool bAddToList)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    const int32 nImages = in.integer("sub-pixmaps");
    double dHeight = 0.0;
    in.number("height-of-one-image", dHeight);
    const CPoint offset = in.pointOrOrigin("background-offset");
    // Only the exact name "KnobSwitchView" makes the knob a switch knob.
    const bool bSwitchKnob = isText(in.text("custom-view-name"), "KnobSwitchView");
    auto make = [&]
    {
        CKnobZQ* pKnob = new CKnobZQ(getRectFromNode(node), this, nTag, nImages, dHeight, pBitmap,
                                     offset, bSwitchKnob);
        // The knob's modifier-key handling follows usesAAXModifierKeys.
        pKnob->setAAXKnob(usesAAXModifierKeys());
        float f = 0.0f;
        double v = 0.0;
        CColor color;
        if (in.angle("angle-range", f))
            pKnob->setRangeAngle(f);
        if (in.angle("angle-start", f))
            pKnob->setStartAngle(f);
        // A zoom factor that is not positive would stop or reverse a fine drag.
        if (in.number("zoom-factor", f) && f > 0.0f)
            pKnob->setZoomFactor(f);
        if (in.number("value-inset", v))
            pKnob->setInsetValue(v);
        if (in.colour("corona-color", color))
            pKnob->setCoronaColor(color);
        applyDrawStyleFlag(pKnob, in, "corona-dash-dot", CKnob::kCoronaLineDashDot);
        applyDrawStyleFlag(pKnob, in, "corona-drawing", CKnob::kCoronaDrawing);
        applyDrawStyleFlag(pKnob, in, "corona-from-center", CKnob::kCoronaFromCenter);
        applyDrawStyleFlag(pKnob, in, "corona-inverted", CKnob::kCoronaInverted);
        applyDrawStyleFlag(pKnob, in, "corona-outline", CKnob::kCoronaOutline);
        applyDrawStyleFlag(pKnob, in, "circle-drawing", CKnob::kHandleCircleDrawing);
        if (in.number("corona-inset", v))
            pKnob->setCoronaInset(v);
        // The knob's range is always 0 to 1, whatever the element says.
        pKnob->setMin(0.0f);
        pKnob->setMax(1.0f);
        // The default is applied after the fixed range of 0 to 1 has been set.
        if (in.number("default-value", f))
            pKnob->setDefaultValue(f);
        if (in.colour("handle-color", color))
            pKnob->setColorHandle(color);
        if (in.colour("handle-shadow-color", color))
            pKnob->setColorShadowHandle(color);
        if (in.number("handle-line-width", v))
            pKnob->setHandleLineWidth(v);
        if (in.number("wheel-inc-value", f))
            pKnob->setWheelInc(f);
        applyTooltip(pKnob, in);
        applyViewSwitchAttributes(pKnob, in);
        return pKnob;
    };
    return buildControl<CAnimKnob>(node, bAddToList, m_ppKnobs, m_nKnobCount, make);
}

CView* CTvxVSTEditor::createSlider(pugi::xml_node node, CBitmap* pHandleBitmap,
                                   CBitmap* pBackgroundBitmap, bool bAddToList)
{
    const ElementReader in(*this, node);
    const int32 nTag = resolveControlTag(in.text("control-tag"));
    // Only the horizontal slider's constructor receives min and max; the vertical one ignores
    // them.
    const int32 nMinValue = in.integer("min-value");
    const int32 nMaxValue = in.integer("max-value");
    const bool bVertical = isText(in.text("orientation"), "vertical");
    const CPoint offset = in.pointOrOrigin("background-offset");
    int nWidth = 0;
    int nHeight = 0;
    // When the size does not parse, the height is 0. The vertical slider then gets a height of 2,
    // because saturatingAdd adds 2; a height of 200 would give 202.
    if (!getXYFromString(in.text("size"), nWidth, nHeight))
        nHeight = 0;
    // Without a handle bitmap the handle has no height.
    const int32 nHandleHeight =
        pHandleBitmap ? tvxSaturateToInt<int32>(pHandleBitmap->getHeight()) : 0;
    const bool bSwitchSlider = isText(in.text("custom-view-name"), "SliderSwitchView");
    auto make = [&]
    {
        const CRect rect = getRectFromNode(node);
        CSlider* pSlider = nullptr;
        if (bVertical)
        {
            CVerticalSliderZQ* pVertical = new CVerticalSliderZQ(
                rect, this, nTag, nHandleHeight, tvxtext::saturatingAdd(nHeight, 2), pHandleBitmap,
                pBackgroundBitmap, offset, kBottom);
            pVertical->setAAXSlider(usesAAXModifierKeys());
            if (bSwitchSlider)
                pVertical->setSwitchSlider(true);
            pSlider = pVertical;
        }
        else
        {
            CHorizontalSliderZQ* pHorizontal =
                new CHorizontalSliderZQ(rect, this, nTag, nMinValue, nMaxValue, pHandleBitmap,
                                        pBackgroundBitmap, offset, kLeft);
            pHorizontal->setAAXSlider(usesAAXModifierKeys());
            if (bSwitchSlider)
                pHorizontal->setSwitchSlider(true);
            pSlider = pHorizontal;
        }

        CPoint point;
        if (in.point("bitmap-offset", point))
            pSlider->setOffset(point);
        if (in.point("handle-offset", point))
            pSlider->setOffsetHandle(point);
        bool bOn = false;
        if (in.onOff("transparent-handle", bOn))
            pSlider->setDrawTransparentHandle(bOn);
        const char* pMode = in.text("mode");
        // A mode that is absent or not recognised leaves the slider's own mode.
        if (isText(pMode, "touch"))
            pSlider->setMode(CSlider::kTouchMode);
        else if (isText(pMode, "relative touch"))
            pSlider->setMode(CSlider::kRelativeTouchMode);
        else if (isText(pMode, "free click"))
            pSlider->setMode(CSlider::kFreeClickMode);
        CColor color;
        if (in.colour("draw-frame-color", color))
            pSlider->setFrameColor(color);
        if (in.colour("draw-back-color", color))
            pSlider->setBackColor(color);
        if (in.colour("draw-value-color", color))
            pSlider->setValueColor(color);
        applyDrawStyleFlag(pSlider, in, "draw-back", CSlider::kDrawBack);
        applyDrawStyleFlag(pSlider, in, "draw-frame", CSlider::kDrawFrame);
        applyDrawStyleFlag(pSlider, in, "draw-value", CSlider::kDrawValue);
        applyDrawStyleFlag(pSlider, in, "draw-value-from-center", CSlider::kDrawValueFromCenter);
        applyDrawStyleFlag(pSlider, in, "draw-value-inverted", CSlider::kDrawInverted);
        float f = 0.0f;
        // A zoom factor that is not positive would stop or reverse a fine drag.
        if (in.number("zoom-factor", f) && f > 0.0f)
            pSlider->setZoomFactor(f);
        if (in.number("wheel-inc-value", f))
            pSlider->setWheelInc(f);
        if (in.number("default-value", f))
            pSlider->setDefaultValue(f);
        applyTooltip(pSlider, in);
        applyViewSwitchAttributes(pSlider, in);
        return pSlider;
    };
    CView* pView = buildControl<CSlider>(node, bAddToList, m_ppSliders, m_nSliderCount, make);
    updateViewSize(pView, m_XMLParser.getAttribute(node, "size"));
    return pView;
}

// ---------------------------------------------------------------------------------------------
// Meters

CView* CTvxVSTEditor::createMeter(pugi::xml_node node, CBitmap* pOnBitmap, CBitmap* pOffBitmap,
                                  bool bAddToList)
{
    const ElementReader in(*this, node);
    // An absent num-led gives -1 to the constructor.
    const int32 nLedCount = in.has("num-led") ? in.integer("num-led") : -1;
    const bool bVertical = isText(in.text("orientation"), "vertical");
    const std::string name = in.text("custom-view-name");
    bool bInverted = false;
    bool bAnalog = false;
    // "InvertedAnalogMeterView" contains "AnalogMeterView" but not "InvertedMeterView". Testing
    // the inverted analog name before the plain analog name is what makes it both inverted and
    // analog.
    if (name.find("InvertedMeterView") != std::string::npos)
    {
        bInverted = true;
    }
    else if (name.find("InvertedAnalogMeterView") != std::string::npos)
    {
        bInverted = true;
        bAnalog = true;
    }
    else if (name.find("AnalogMeterView") != std::string::npos)
    {
        bAnalog = true;
    }
    // The filmstrip's numbers ride in the name: <kind>_H<image height>_Z<0 dB frame>.
    const float fImageHeight = bAnalog ? meterNameNumber(name, "_H") : 0.0f;
    const float fZeroDBFrame = bAnalog ? meterNameNumber(name, "_Z") : 0.0f;

    auto make = [&]
    {
        CVuMeterZQ* pMeter =
            new CVuMeterZQ(getRectFromNode(node), pOnBitmap, pOffBitmap, nLedCount, bInverted,
                           bAnalog, bVertical ? kVertical : kHorizontal);
        if (bAnalog && isCVuMeterZQ(pMeter))
        {
            float fImageCount = 0.0f;
            // For analog meters num-led is read again as a float image count. When it is absent
            // the count is 0.
            in.number("num-led", fImageCount);
            pMeter->setImageCount(fImageCount);
            pMeter->setHtOneImage(fImageHeight);
            pMeter->setZero_dB_Frame(fZeroDBFrame);
        }
        float f = 0.0f;
        if (in.number("min-value", f))
            pMeter->setMin(f);
        if (in.number("max-value", f))
            pMeter->setMax(f);
        if (in.number("default-value", f))
            pMeter->setDefaultValue(f);
        CPoint offset;
        if (in.point("background-offset", offset))
            pMeter->setBackOffset(offset);
        // The tag is set only when one is given; otherwise the meter keeps the constructor's tag.
        if (in.has("control-tag"))
            pMeter->setTag(resolveControlTag(in.text("control-tag")));
        if (in.number("wheel-inc-value", f))
            pMeter->setWheelInc(f);
        applyViewSwitchAttributes(pMeter, in);
        // The decrease step is set after the view switches, and only when it is given and finite.
        if (in.number("decrease-step-value", f))
            pMeter->setDecreaseStepValue(f);
        return pMeter;
    };
    return buildControl<CVuMeter>(node, bAddToList, m_ppVuMeters, m_nVuMeterCount, make);
}

bool CTvxVSTEditor::isCVuMeterZQ(CControl* pControl)
{
    return dynamic_cast<CVuMeterZQ*>(pControl) != nullptr;
}

} // namespace VSTGUI
