#include "ControlKeysAndSteps.h"

#include "pluginconstants.h"

#include <cmath>

using namespace VSTGUI;

namespace
{
// Fixed keys of the AAX build.
constexpr int32 kAAXZoomModifier = kControl;     // Command
constexpr int32 kAAXDefaultValueModifier = kAlt; // Option
} // namespace

namespace TvxControlKeys
{
int32 zoomModifier(bool aax)
{
    return aax ? kAAXZoomModifier : CControl::kZoomModifier;
}

int32 defaultValueModifier(bool aax)
{
    return aax ? kAAXDefaultValueModifier : CControl::kDefaultValueModifier;
}

bool isDefaultClick(const CButtonState& buttons, bool aax)
{
    return buttons.isLeftButton() && buttons.getModifierState() == defaultValueModifier(aax);
}

void applyDefaultValue(CControl& control)
{
    const float defaultValue = control.getDefaultValue();
    // A default that is not finite is never handed on as a value.
    if (defaultValue == control.getValue() || !std::isfinite(defaultValue))
        return;
    control.beginEdit();
    control.setValue(defaultValue);
    control.valueChanged();
    control.endEdit();
}
} // namespace TvxControlKeys

float tvxSnapToSwitchStep(float value, float switchMax)
{
    if (!std::isfinite(value))
        return value;
    if (!(switchMax >= 1.0f) || !std::isfinite(switchMax))
        return 0.0f;
    // The product in single precision, like the steps k / switchMax that it is to give back.
    const float product = value * switchMax;
    return static_cast<float>(tvxSaturateToInt<int32>(product)) / switchMax;
}
