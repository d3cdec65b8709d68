#pragma once

// What the framework's knob and sliders share: the modifier keys of the build and the snap of a
// switch control to its enumerated steps. The AAX build sets a flag on each control that picks
// the AAX keys; without it VSTGUI's settings apply.

#include "vstgui/lib/controls/ccontrol.h"

namespace TvxControlKeys
{
// Modifier keys: the AAX build uses fixed keys, the Audio Unit build VSTGUI's settings.
VSTGUI::int32 zoomModifier(bool aax);
VSTGUI::int32 defaultValueModifier(bool aax);
// The left button with exactly the default-value modifier held.
bool isDefaultClick(const VSTGUI::CButtonState& buttons, bool aax);
// Sets the control to its default value when that differs and is finite, inside an edit of
// its own.
void applyDefaultValue(VSTGUI::CControl& control);
} // namespace TvxControlKeys

// The value snapped down to a step of 1 / switchMax. A maximum below 1 (one item or none), or
// one that is not finite, has 0 as its only step. A value that is not finite is returned as it
// is: the caller draws it from offset 0.
float tvxSnapToSwitchStep(float value, float switchMax);
