// Control construction for the control classes of the GUI description. The builders follow with
// the control-construction work; until then a control element builds nothing.

#include "TvxVSTEditor.h"

namespace VSTGUI
{

CView* CTvxVSTEditor::createOnOffButton(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createKickButton(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createVerticalSwitch(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createHorizontalSwitch(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createSegmentButton(pugi::xml_node, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createOptionMenu(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createXYPad(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createAnimKnob(pugi::xml_node, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createSlider(pugi::xml_node, CBitmap*, CBitmap*, bool)
{
    return nullptr;
}

CView* CTvxVSTEditor::createMeter(pugi::xml_node, CBitmap*, CBitmap*, bool)
{
    return nullptr;
}

bool CTvxVSTEditor::isCVuMeterZQ(CControl*)
{
    return false;
}

} // namespace VSTGUI
