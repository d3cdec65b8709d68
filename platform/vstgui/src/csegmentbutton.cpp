/*
 * Implements a row or column of named segments that act as one control, where the normalized value
 * selects one segment. Segments live in a vector, and every change to the list, style, view size
 * or attachment re-runs updateSegmentSizes, which splits the view rect evenly and stores each
 * segment's rect. Mouse hits and drawing both read those stored rects. The selection is not stored
 * on its own: setSelectedSegment maps an index to index/(count-1) and getSelectedSegment maps the
 * value back, so the two must stay inverse. The font and gradients are reference counted, held
 * with remember and released with forget.
 */
#include "vstgui/lib/controls/csegmentbutton.h"

#include "vstgui/lib/cdrawcontext.h"

#include <cmath>

namespace VSTGUI
{

CSegmentButton::CSegmentButton(const CRect& size_, IControlListener* listener_, int32 tag_)
    : CControl(size_, listener_, tag_)
{
    // The default font is shared, so the button takes its own reference, which the destructor or
    // setFont later releases.
    font = kNormalFont;
    font->remember();
}

CSegmentButton::~CSegmentButton()
{
    if (font)
        font->forget();
    if (gradient)
        gradient->forget();
    if (gradientHighlighted)
        gradientHighlighted->forget();
}

void CSegmentButton::addSegment(Segment segment, uint32_t index)
{
    // An index at or past the end appends; otherwise the segment goes before the one now at index.
    // Segment rects are recomputed afterwards, so callers need not set them.
    if (index >= segments.size())
        segments.push_back(std::move(segment));
    else
        segments.insert(segments.begin() + index, std::move(segment));
    updateSegmentSizes();
}

void CSegmentButton::removeSegment(uint32_t index)
{
    // An out-of-range index removes nothing but still recomputes sizes and repaints when attached.
    if (index < segments.size())
        segments.erase(segments.begin() + index);
    updateSegmentSizes();
}

void CSegmentButton::removeAllSegments()
{
    // With no segments left there is nothing to lay out, so only a repaint is requested.
    segments.clear();
    invalid();
}

template <typename T>
static bool changeField(T& field, const T& value)
{
    // Returns whether the field changed, so setters repaint or relayout only on a real change.
    if (field == value)
        return false;
    field = value;
    return true;
}

void CSegmentButton::setStyle(Style newStyle)
{
    // Style decides whether segments split the width or the height, so the rects are rebuilt,
    // which also repaints.
    if (changeField(style, newStyle))
        updateSegmentSizes();
}
void CSegmentButton::setTextColor(CColor color)
{
    if (changeField(textColor, color))
        invalid();
}
void CSegmentButton::setTextColorHighlighted(CColor color)
{
    if (changeField(textColorHighlighted, color))
        invalid();
}
void CSegmentButton::setFrameColor(CColor color)
{
    if (changeField(frameColor, color))
        invalid();
}
void CSegmentButton::setFrameWidth(CCoord width)
{
    // Infinite or NaN widths are ignored and the current width stays.
    if (std::isfinite(width) && changeField(frameWidth, width))
        invalid();
}
void CSegmentButton::setRoundRadius(CCoord radius)
{
    if (std::isfinite(radius) && changeField(roundRadius, radius))
        invalid();
}
void CSegmentButton::setTextAlignment(CHoriTxtAlign align)
{
    if (changeField(textAlignment, align))
        invalid();
}

void CSegmentButton::setFont(CFontRef newFont)
{
    // A null font or the font already held is ignored, so the current font is never released
    // without a replacement.
    if (!newFont || newFont == font)
        return;
    newFont->remember();
    if (font)
        font->forget();
    font = newFont;
    invalid();
}

static void replaceGradient(CGradient*& slot, CGradient* g)
{
    // Retains the new gradient before releasing the old one; unlike setFont, null is accepted and
    // clears the slot.
    if (g == slot)
        return;
    if (g)
        g->remember();
    if (slot)
        slot->forget();
    slot = g;
}

void CSegmentButton::setGradient(CGradient* g)
{
    replaceGradient(gradient, g);
    // Repaints even when the gradient passed in is the one already held.
    invalid();
}

void CSegmentButton::setGradientHighlighted(CGradient* g)
{
    replaceGradient(gradientHighlighted, g);
    invalid();
}

// Rounded to the nearest segment so that values set through setSelectedSegment come back
// exactly, whatever the float rounding of the range.
uint32_t CSegmentButton::getSelectedSegment() const
{
    float norm = getValueNormalized();
    if (segments.empty() || !(norm >= 0.f && norm <= 1.f))
        return kPushBack;
    // Example with four segments: selecting 2 stores 2/3, and reading back gives floor(3 * 0.667 +
    // 0.5) = floor(2.5) = 2. No segments, or a value outside 0..1 or NaN, yields kPushBack.
    return static_cast<uint32_t>(std::floor((segments.size() - 1) * norm + 0.5f));
}

void CSegmentButton::setSelectedSegment(uint32_t index)
{
    if (index >= segments.size())
        return;
    // A single segment maps to 0, since dividing by size - 1 would divide by zero.
    setValueNormalized(segments.size() > 1 ? static_cast<float>(index) / (segments.size() - 1)
                                           : 0.f);
}

bool CSegmentButton::attached(CView* parent)
{
    if (!CControl::attached(parent))
        return false;
    // Sizes are only computed while attached, so attaching is where the first layout happens.
    updateSegmentSizes();
    return true;
}

void CSegmentButton::setViewSize(const CRect& rect, bool doInvalid)
{
    CControl::setViewSize(rect, doInvalid);
    updateSegmentSizes();
}

void CSegmentButton::updateSegmentSizes()
{
    // Layout is skipped while detached; attached() runs it later.
    if (!isAttached() || segments.empty())
        return;
    const CRect& r = getViewSize();
    const double n = static_cast<double>(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
    {
        CRect s = r;
        if (style == Style::kHorizontal)
        {
            // Example: a 100-wide view with three segments gets edges at 0, 33.3, 66.7 and 100.
            // The last edge uses r.right exactly, so float rounding leaves no gap.
            double w = r.getWidth() / n;
            s.left = r.left + w * i;
            s.right = (i + 1 == segments.size()) ? r.right : r.left + w * (i + 1);
        }
        else
        {
            double h = r.getHeight() / n;
            s.top = r.top + h * i;
            s.bottom = (i + 1 == segments.size()) ? r.bottom : r.top + h * (i + 1);
        }
        segments[i].rect = s;
    }
    invalid();
}

CMouseEventResult CSegmentButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    for (uint32_t i = 0; i < segments.size(); ++i)
    {
        if (!segments[i].rect.pointInside(where))
            continue;
        // Clicking the segment that is already selected sends nothing; only a change runs
        // beginEdit, valueChanged and endEdit, so listeners see one complete edit.
        if (i != getSelectedSegment())
        {
            beginEdit();
            setSelectedSegment(i);
            valueChanged();
            endEdit();
            invalid();
        }
        break;
    }
    // The press counts as handled even when it hits no segment, so it is not passed on.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSegmentButton::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

void CSegmentButton::draw(CDrawContext* context)
{
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing);
    CRect outline = getViewSize();
    // The outline is inset by half the frame width so the stroked frame, which is centred on the
    // path, stays inside the view.
    outline.inset(frameWidth / 2., frameWidth / 2.);
    const uint32_t selected = getSelectedSegment();
    if (gradient)
        context->fillLinearGradient(gradient, outline, roundRadius, outline.getTopLeft(),
                                    outline.getBottomLeft());
    for (uint32_t i = 0; i < segments.size(); ++i)
    {
        const Segment& segment = segments[i];
        // The highlighted gradient is filled over the whole rounded outline but clipped to the
        // segment's rect intersected with the current clip, so an end segment keeps its rounded
        // corners. The gradient runs from the segment's top to its bottom.
        if (i == selected && gradientHighlighted)
        {
            context->saveGlobalState();
            CRect clip = segment.rect;
            CRect old;
            context->getClipRect(old);
            clip.bound(old);
            context->setClipRect(clip);
            context->fillLinearGradient(gradientHighlighted, outline, roundRadius,
                                        segment.rect.getTopLeft(), segment.rect.getBottomLeft());
            context->restoreGlobalState();
        }
        context->setFont(font);
        context->setFontColor(i == selected ? textColorHighlighted : textColor);
        context->drawString(segment.name, segment.rect, textAlignment, true);
    }
    if (frameWidth > 0 && frameColor.alpha > 0)
    {
        context->setLineWidth(frameWidth);
        context->setFrameColor(frameColor);
        context->drawRoundRect(outline, roundRadius, kDrawStroked);
        // Dividers start at index 1: each sits on the leading edge of a segment, and the first
        // segment is already bordered by the outline.
        for (uint32_t i = 1; i < segments.size(); ++i)
        {
            const CRect& s = segments[i].rect;
            if (style == Style::kHorizontal)
                context->drawLine(CPoint(s.left, outline.top), CPoint(s.left, outline.bottom));
            else
                context->drawLine(CPoint(outline.left, s.top), CPoint(outline.right, s.top));
        }
    }
    context->restoreGlobalState();
    setDirty(false);
}

} // namespace VSTGUI
