#pragma once
// The mouse buttons and modifier keys of a VSTGUI event as the AAX host names them, and back.
// The host reads these bits when the editor offers it a click or a drag on a parameter's control.
#include <cstdint>

#include "vstgui/lib/cbuttonstate.h"

class AAX_IViewContainer;

// The AAX modifier bits of the VSTGUI keys and right button set in buttons, together with those
// the container reports as held (none without a container).
uint32_t SynthesizeModifiers(const VSTGUI::CButtonState& buttons, AAX_IViewContainer* pContainer);
// buttons with the VSTGUI bit of every AAX modifier bit set in modifiers added.
VSTGUI::CButtonState SynthesizeButtonState(const VSTGUI::CButtonState& buttons, uint32_t modifiers);

class AAX_CVSTGUIButtonState
{
public:
    AAX_CVSTGUIButtonState(const VSTGUI::CButtonState& buttons, AAX_IViewContainer* pContainer);

    uint32_t AsAAX() const { return mModifiers; }
    const VSTGUI::CButtonState& AsVSTGUI() const { return mButtons; }

private:
    uint32_t mModifiers;
    VSTGUI::CButtonState mButtons;
};
