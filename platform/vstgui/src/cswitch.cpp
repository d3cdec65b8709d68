/*
 * Implements a multi-position switch drawn from one bitmap that holds subPixmaps stacked images,
 * each heightOfOneImage tall. The value selects which image is drawn, and a drag turns the
 * pointer's position along one axis into a position index. calculateStep, defined separately for
 * each orientation, gives the pixel length of one position. onMouseDown reads it once per press,
 * and onMouseMoved uses it until onMouseUp ends the edit.
 */
#include "vstgui/lib/controls/cswitch.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>

namespace VSTGUI
{

CSwitchBase::CSwitchBase(const CRect& size_, IControlListener* listener_, int32 tag_,
                         int32 subPixmaps_, CCoord heightOfOneImage_, int32, CBitmap* background,
                         const CPoint& offset_)
    : CControl(size_, listener_, tag_, background),
      offset(offset_)
{
    subPixmaps = subPixmaps_;
    heightOfOneImage = heightOfOneImage_;
    // The default value is 0; checkDefaultValue uses it on a press.
    setDefaultValue(0.f);
}

void CSwitchBase::setNumSubPixmaps(int32 numSubPixmaps)
{
    IMultiBitmapControl::setNumSubPixmaps(numSubPixmaps);
    invalid();
}

void CSwitchBase::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
    {
        double index = 0;
        if (subPixmaps > 1)
            index = std::floor(getValueNormalized() * (subPixmaps - 1) + 0.5);
        double y = index * heightOfOneImage;
        bitmap->draw(context, size, CPoint(offset.x, std::isfinite(y) ? y : 0.));
    }
    setDirty(false);
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    step = calculateStep();
    beginEdit();
    // A default-value reset completes the edit right here, so no moves or release follow.
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // Fewer than two positions, or no usable step: the only position is the first.
    float normalized = 0.f;
    if (subPixmaps > 1 && step > 0 && std::isfinite(step))
    {
        // Example: step 20, pointer at 45 and five positions give index 2 and normalized 0.5.
        // Pointers before the start or past the end clamp to the first or last position.
        double index = std::floor(axisPosition(where) / step);
        if (index < 0)
            index = 0;
        if (index > subPixmaps - 1)
            index = subPixmaps - 1;
        normalized = static_cast<float>(index / (subPixmaps - 1));
    }
    // The 0..1 result is mapped onto the control's own min..max range.
    float newValue = getMin() + normalized * getRange();
    setValue(newValue);
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CVerticalSwitch::CVerticalSwitch(const CRect& size_, IControlListener* listener_, int32 tag_,
                                 int32 subPixmaps_, CCoord heightOfOneImage_, int32 iMaxPositions,
                                 CBitmap* background, const CPoint& offset_)
    : CSwitchBase(size_, listener_, tag_, subPixmaps_, heightOfOneImage_, iMaxPositions, background,
                  offset_)
{
}

// The image height (the view's height, without a usable one) divided among the positions.
double CVerticalSwitch::calculateStep() const
{
    // Example: heightOfOneImage 100 with four positions gives 25 pixels per position.
    double height = heightOfOneImage > 0 ? heightOfOneImage : size.getHeight();
    return subPixmaps > 0 ? height / subPixmaps : 0.;
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size_, IControlListener* listener_, int32 tag_,
                                     int32 subPixmaps_, CCoord heightOfOneImage_,
                                     int32 iMaxPositions, CBitmap* background,
                                     const CPoint& offset_)
    : CSwitchBase(size_, listener_, tag_, subPixmaps_, heightOfOneImage_, iMaxPositions, background,
                  offset_)
{
}

// The bitmap's width (the view's width without a bitmap) divided among the positions.
double CHorizontalSwitch::calculateStep() const
{
    CBitmap* bitmap = getDrawBackground();
    double width = (bitmap && bitmap->getWidth() > 0) ? bitmap->getWidth() : size.getWidth();
    return subPixmaps > 0 ? width / subPixmaps : 0.;
}

} // namespace VSTGUI
