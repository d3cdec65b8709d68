/*
 * Declares a selector split into named segments laid out in a row or a column. The segments are
 * kept in order in a vector, and each carries its own rect, filled in when the layout runs, so hit
 * testing and drawing can work one segment at a time. No field stores the selection:
 * getSelectedSegment works it out from the control value and its range. The colours, width,
 * radius, alignment, font and gradients set how the segments are drawn.
 */
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "../cgradient.h"
#include "ccontrol.h"

#include <vector>

namespace VSTGUI
{

// A row (or column) of named segments, one of them selected. The value is the selected
// segment's position scaled to min..max.
class CSegmentButton : public CControl
{
public:
    // A scoped enum. The two constants below let callers write CSegmentButton::kHorizontal without
    // naming Style.
    enum class Style
    {
        kHorizontal = 0,
        kVertical = 1
    };
    static constexpr Style kHorizontal = Style::kHorizontal;
    static constexpr Style kVertical = Style::kVertical;

    struct Segment
    {
        UTF8String name;
        // Zero until the segments are laid out, so do not read it before the button has a size.
        CRect rect{}; // computed when laid out
    };
    using Segments = std::vector<Segment>;
    // The largest uint32_t, which no real index reaches. As an argument it means append, and as a
    // result of getSelectedSegment it means no segment.
    static constexpr uint32_t kPushBack = UINT32_MAX;

    CSegmentButton(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1);
    ~CSegmentButton() override;

    // Takes the segment by value, so a caller can move the name in. With the default index the
    // segment goes at the end.
    void addSegment(Segment segment, uint32_t index = kPushBack);
    void removeSegment(uint32_t index);
    void removeAllSegments();
    const Segments& getSegments() const { return segments; }

    void setStyle(Style newStyle);
    Style getStyle() const { return style; }
    void setTextColor(CColor color);
    CColor getTextColor() const { return textColor; }
    void setTextColorHighlighted(CColor color);
    CColor getTextColorHighlighted() const { return textColorHighlighted; }
    void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setRoundRadius(CCoord radius);
    CCoord getRoundRadius() const { return roundRadius; }
    void setTextAlignment(CHoriTxtAlign align);
    CHoriTxtAlign getTextAlignment() const { return textAlignment; }
    void setFont(CFontRef font);
    CFontRef getFont() const { return font; }
    void setGradient(CGradient* gradient);
    CGradient* getGradient() const { return gradient; }
    void setGradientHighlighted(CGradient* gradient);
    CGradient* getGradientHighlighted() const { return gradientHighlighted; }

    // kPushBack when the value lies outside min..max or there are no segments.
    uint32_t getSelectedSegment() const;
    void setSelectedSegment(uint32_t index);

    bool attached(CView* parent) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

private:
    // Private, so the public code that changes the size (attached and setViewSize) is where the
    // segment rects can be recomputed.
    void updateSegmentSizes();

    Segments segments;
    Style style = Style::kHorizontal;
    CColor textColor = kBlackCColor;
    CColor textColorHighlighted = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CCoord frameWidth = 1.;
    CCoord roundRadius = 5.;
    CHoriTxtAlign textAlignment = kCenterText;
    // The font and both gradients are null until they are set.
    CFontRef font = nullptr;
    CGradient* gradient = nullptr;
    CGradient* gradientHighlighted = nullptr;
};

} // namespace VSTGUI
