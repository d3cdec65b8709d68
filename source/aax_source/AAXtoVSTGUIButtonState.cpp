/*
 * Translates modifier keys between VSTGUI's and AAX's bit sets, using one table in both
 * directions. SynthesizeModifiers collects the AAX bits for the VSTGUI keys set in an event and
 * adds those the view container reports as held. SynthesizeButtonState adds the matching VSTGUI
 * bits back. The constructor runs both, so the stored VSTGUI state also carries keys that only the
 * container reported.
 */
#include "AAXtoVSTGUIButtonState.h"

#include "AAX_Enums.h"
#include "AAX_IViewContainer.h"

namespace
{

struct BitPair
{
    VSTGUI::int32 vstgui;
    uint32_t aax;
};

// VSTGUI's kControl is the Command key and kApple the Control key.
constexpr BitPair kBitPairs[] = {
    {VSTGUI::kShift, AAX_eModifiers_Shift},
    {VSTGUI::kApple, AAX_eModifiers_Control},
    {VSTGUI::kAlt, AAX_eModifiers_Option},
    {VSTGUI::kControl, AAX_eModifiers_Command},
    {VSTGUI::kRButton, AAX_eModifiers_SecondaryButton},
};

} // namespace

uint32_t SynthesizeModifiers(const VSTGUI::CButtonState& buttons, AAX_IViewContainer* pContainer)
{
    uint32_t modifiers = 0;
    for (const BitPair& pair : kBitPairs)
        if (buttons & pair.vstgui)
            modifiers |= pair.aax;
    if (pContainer)
    {
        uint32_t held = 0;
        pContainer->GetModifiers(&held);
        modifiers |= held;
    }
    return modifiers;
}

VSTGUI::CButtonState SynthesizeButtonState(const VSTGUI::CButtonState& buttons, uint32_t modifiers)
{
    VSTGUI::CButtonState result(buttons);
    for (const BitPair& pair : kBitPairs)
        if (modifiers & pair.aax)
            result |= pair.vstgui;
    return result;
}

// mButtons is built from mModifiers. This works because mModifiers is declared first in the class
// and so is initialised first.
AAX_CVSTGUIButtonState::AAX_CVSTGUIButtonState(const VSTGUI::CButtonState& buttons,
                                               AAX_IViewContainer* pContainer)
    : mModifiers(SynthesizeModifiers(buttons, pContainer)),
      mButtons(SynthesizeButtonState(buttons, mModifiers))
{
}
