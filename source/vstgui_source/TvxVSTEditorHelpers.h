#pragma once

// Small helpers that the editor's source files share; not part of the editor's interface.

#include <cstring>
#include <string>
#include <string_view>

#include "TvxVSTEditor.h"
#include "XYPadZQ.h"

namespace VSTGUI
{
namespace tvxeditor
{

// The vector joystick pad: its axes carry the joystick tags.
inline bool isJoystickPad(const CXYPadZQ& pad)
{
    return pad.getTagX() == kJoystickXTag && pad.getTagY() == kJoystickYTag;
}

// Moves a pad to the host's value of one axis; y arrives pointing up.
inline void setPadAxis(CXYPadZQ& pad, bool bAxisX, float fValue)
{
    float x = 0.0f;
    float y = 0.0f;
    CXYPad::calculateXY(pad.getValue(), x, y);
    y = 1.0f - y;
    if (bAxisX)
        x = fValue;
    else
        y = fValue;
    pad.setValue(CXYPad::calculateValue(x, y));
    pad.invalid();
}

// Stores the element's node under 'TXML' on a view built from it.
inline void setElementAttribute(CView* pView, pugi::xml_node node)
{
    static_assert(sizeof(pugi::xml_node) == 8, "the attribute holds one handle");
    pView->setAttribute(kTvxXMLNodeAttribute, sizeof(pugi::xml_node), &node);
}

// The content of a new text (array new), which it releases; empty for null.
inline std::string takeText(char* pText)
{
    std::string text = pText ? pText : "";
    delete[] pText;
    return text;
}

// The record's units without the white space around them.
inline std::string unitsOf(const CUICtrl& ctrl)
{
    std::string units = ctrl.pUnits ? ctrl.pUnits : "";
    return CTvxVSTEditor::trim(units);
}

// The text an item of an enumeration list shows: "SWITCH_OFF" and "SWITCH_ON" as "OFF" and "ON".
inline std::string_view enumDisplayText(std::string_view item)
{
    if (item == "SWITCH_OFF")
        return "OFF";
    if (item == "SWITCH_ON")
        return "ON";
    return item;
}

// Calls take(index, text) for the items of a comma-separated list in order, each as
// getEnumString gives item index, until take returns false. One pass over the list: a
// description's list may be long, and asking by index from the start for each item is quadratic.
template <class Take>
void forEachEnumItem(const char* pList, Take take)
{
    const char* pItem = pList ? pList : "";
    for (int nIndex = 0;; ++nIndex)
    {
        const char* pComma = std::strchr(pItem, ',');
        const size_t nLength = pComma ? static_cast<size_t>(pComma - pItem) : std::strlen(pItem);
        if (!take(nIndex, enumDisplayText(std::string_view(pItem, nLength))) || !pComma)
            return;
        pItem = pComma + 1;
    }
}

} // namespace tvxeditor
} // namespace VSTGUI
