/*
 * A control that shows its value as a split between an on bitmap and an optional off bitmap,
 * either horizontally or vertically depending on style. It asks for idle calls and invalidates
 * whenever the shown level, oldValue, differs from value. Each draw lets the shown level fall
 * toward value by at most decreaseValue but jumps straight up to a higher value, so the meter
 * decays over several idles. The meter holds its own reference to the off bitmap.
 */
#include "vstgui/lib/controls/cvumeter.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"

#include <cmath>

namespace VSTGUI
{

CVuMeter::CVuMeter(const CRect& size_, CBitmap* onBitmap, CBitmap* offBitmap_, int32 nbLed_,
                   int32 style_)
    : CControl(size_, nullptr, 0, onBitmap),
      offBitmap(offBitmap_),
      nbLed(nbLed_),
      style(style_),
      rectOn(size_),
      rectOff(size_)
{
    // This remember balances the forget in the destructor.
    if (offBitmap)
        offBitmap->remember();
    setWantsIdle(true);
}

CVuMeter::CVuMeter(const CVuMeter& other)
    : CControl(other),
      offBitmap(other.offBitmap),
      nbLed(other.nbLed),
      style(other.style),
      decreaseValue(other.decreaseValue),
      rectOn(other.rectOn),
      rectOff(other.rectOff)
{
    // A copy shares the off bitmap and so takes its own reference to it.
    if (offBitmap)
        offBitmap->remember();
}

CVuMeter::~CVuMeter()
{
    if (offBitmap)
        offBitmap->forget();
}

void CVuMeter::setDecreaseStepValue(float v)
{
    // A non-finite step is ignored and the previous step is kept.
    if (std::isfinite(v))
        decreaseValue = v;
}

void CVuMeter::setOffBitmap(CBitmap* bitmap)
{
    if (bitmap == offBitmap)
        return;
    // The new bitmap is remembered before the old one is forgotten, so the meter never holds a
    // released bitmap.
    if (bitmap)
        bitmap->remember();
    if (offBitmap)
        offBitmap->forget();
    offBitmap = bitmap;
    setDirty(true);
}

void CVuMeter::setNbLed(int32 count)
{
    nbLed = count;
    invalid();
}

void CVuMeter::setStyle(int32 newStyle)
{
    style = newStyle;
    invalid();
}

void CVuMeter::setViewSize(const CRect& rect, bool doInvalid)
{
    CControl::setViewSize(rect, doInvalid);
    rectOn = getViewSize();
    rectOff = getViewSize();
}

void CVuMeter::setDirty(bool state)
{
    CView::setDirty(state);
}

void CVuMeter::onIdle()
{
    // Invalidates again on each idle until the decaying level in draw reaches the value.
    if (getOldValue() != getValue())
        invalid();
}

void CVuMeter::draw(CDrawContext* context)
{
    CBitmap* onBitmap = getOnBitmap();
    if (!onBitmap)
    {
        setDirty(false);
        return;
    }
    // Fall back by at most one step per draw.
    float level = oldValue - decreaseValue;
    if (!(level >= value)) // also replaces a non-finite memory by the value
        level = value;
    oldValue = level;
    float range = getRange();
    // The level is normalised to 0..1; a zero or non-finite range shows empty.
    float a = (range != 0.f && std::isfinite(range)) ? (level - getMin()) / range : 0.f;
    a = a < 0.f ? 0.f : (a > 1.f ? 1.f : a);
    // Quantised to whole LEDs; without LEDs the level is shown as it is.
    auto q = [this](float x)
    { return nbLed > 0 ? std::floor(nbLed * x + 0.5f) / static_cast<float>(nbLed) : x; };
    rectOn = size;
    rectOff = size;
    if (style & kHorizontal)
    {
        // The split is measured on the on bitmap's width. For example, at width 200 and 0.3 it is
        // 60: the on bitmap covers the first 60 pixels, and the off bitmap is drawn from 60 with
        // offset 60 so that its matching part shows.
        CCoord split = std::floor(q(a) * onBitmap->getWidth());
        rectOn.right = size.left + split;
        rectOff.left = size.left + split;
        if (offBitmap)
            offBitmap->draw(context, rectOff, CPoint(split, 0));
        onBitmap->draw(context, rectOn, CPoint(0, 0));
    }
    else
    {
        // Vertical meters fill from the bottom, so the split is taken from the top at 1 − a. For
        // example, at height 100, with no LEDs and a level of 0.3, the split is 70: off above it,
        // and on below it with offset 70.
        CCoord split = std::floor(q(1.f - a) * onBitmap->getHeight());
        rectOff.bottom = size.top + split;
        rectOn.top = size.top + split;
        if (offBitmap)
            offBitmap->draw(context, rectOff, CPoint(0, 0));
        onBitmap->draw(context, rectOn, CPoint(0, split));
    }
    setDirty(false);
}

} // namespace VSTGUI
