/*
 * Declares position-switch controls whose shared mouse and drawing entry points live in
 * CSwitchBase. The geometry that differs is left to two pure virtuals: the pixels per position and
 * the pointer's distance along the axis. CVerticalSwitch measures from the view's top edge and
 * CHorizontalSwitch from its left edge. Everything else the switches declare is shared through the
 * base.
 */
#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

// A switch between `subPixmaps` positions chosen by where the pointer is; the bitmap stacks
// one image per position vertically.
class CSwitchBase : public CControl, public IMultiBitmapControl
{
public:
    CSwitchBase(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    void setNumSubPixmaps(int32 numSubPixmaps) override;

protected:
    // Pixels per position along the switch's axis, and the pointer's position along it.
    virtual double calculateStep() const = 0;
    virtual double axisPosition(const CPoint& where) const = 0;

    // Passed to the constructor and kept unchanged for the subclasses.
    CPoint offset;
    // Starts at zero until a value from calculateStep is stored here.
    double step = 0;
};

class CVerticalSwitch : public CSwitchBase
{
public:
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                    CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));

protected:
    double calculateStep() const override;
    // Distance below the top edge in the parent's coordinates; e.g. size.top 100 and where.y 130
    // give 30.
    double axisPosition(const CPoint& where) const override { return where.y - size.top; }
};

class CHorizontalSwitch : public CSwitchBase
{
public:
    CHorizontalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                      CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));

protected:
    double calculateStep() const override;
    // Distance right of the left edge; e.g. size.left 40 and where.x 55 give 15, whatever the y.
    double axisPosition(const CPoint& where) const override { return where.x - size.left; }
};

} // namespace VSTGUI
