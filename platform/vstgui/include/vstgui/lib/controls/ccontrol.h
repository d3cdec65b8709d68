/*
 * Declares the base of every value-carrying control and a mixin for controls that draw one of
 * several stacked images. CControl holds a value with its min and max, an old and a default value,
 * a tag, a listener, a wheel step and a back offset. The editing field is a count, and isEditing
 * is true while it is above zero. IMultiBitmapControl holds only an image height and a count, both
 * 0 until they are set or computed.
 */
#pragma once

#include "../cview.h"
#include "icontrollistener.h"

namespace VSTGUI
{

// A view with a value in [min, max] that tells its listener about changes and edit gestures.
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& other);
    ~CControl() override;

    // Clamped to [min, max]; a value that is not finite is refused and the old one kept.
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float val);
    // 0 when the range is empty.
    virtual float getValueNormalized() const;

    virtual void setMin(float val);
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val);
    virtual float getMax() const { return vmax; }
    // Goes through the virtual getters, so an override of getMin or getMax changes it too:
    // COptionMenu's maximum is entries - 1, so a menu with 3 entries has a range of 2 - 0 = 2.
    float getRange() const { return getMax() - getMin(); }

    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void bounceValue();
    virtual bool checkDefaultValue(CButtonState button);

    virtual void valueChanged();
    virtual void setTag(int32 val);
    virtual int32 getTag() const { return tag; }

    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

    virtual IControlListener* getListener() const { return listener; }
    virtual void setListener(IControlListener* l) { listener = l; }

    virtual void setBackOffset(const CPoint& offset);
    virtual const CPoint& getBackOffset() const { return backOffset; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }

    bool isDirty() const override;
    void setDirty(bool state = true) override;

    void draw(CDrawContext* context) override = 0;

    static int32 kZoomModifier;
    static int32 kDefaultValueModifier;

protected:
    IControlListener* listener;
    int32 tag;
    // The defaults give a range of 0..1 with the value at 0 and the default value in the middle at
    // 0.5.
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    // A step in value units: on the default 0..1 range, 0.1 is a tenth of the range.
    float wheelInc = 0.1f;
    int32 editing = 0;
    CPoint backOffset;
};

// Controls drawing one of several images stacked in their bitmap.
class IMultiBitmapControl
{
public:
    // Virtual, so a control deleted through this interface is destroyed as its full type.
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    virtual void setNumSubPixmaps(int32 count) { subPixmaps = count; }
    virtual int32 getNumSubPixmaps() const { return subPixmaps; }
    virtual void autoComputeHeightOfOneImage();

protected:
    // 0 until a height is set or autoComputeHeightOfOneImage runs.
    CCoord heightOfOneImage = 0;
    int32 subPixmaps = 0;
};

} // namespace VSTGUI
