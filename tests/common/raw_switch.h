#pragma once

#include <vstgui/vstgui.h>

// A tab switch holding a value the toolkit's setValue would refuse, as a control a plug-in
// supplies may.
class RawSwitch : public VSTGUI::CHorizontalSwitch
{
public:
    explicit RawSwitch(VSTGUI::int32 nTag)
        : CHorizontalSwitch(VSTGUI::CRect(0, 0, 30, 10), nullptr, nTag, 3, 10, 3, nullptr,
                            VSTGUI::CPoint(0, 0))
    {
    }
    void forceValue(float v) { value = v; }
};
