#pragma once

#include "ccolor.h"
#include "cfont.h"
#include "crect.h"
#include "cstring.h"
#include "vstguibase.h"

#include <cairo.h>
#include <utility>
#include <vector>

namespace VSTGUI
{

class CGradient;

class CLineStyle
{
public:
    enum LineCap
    {
        kLineCapButt = 0,
        kLineCapRound,
        kLineCapSquare
    };
    enum LineJoin
    {
        kLineJoinMiter = 0,
        kLineJoinRound,
        kLineJoinBevel
    };

    explicit CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter,
                        std::vector<CCoord> dashes = {})
        : lineCap(cap),
          lineJoin(join),
          dashLengths(std::move(dashes))
    {
    }

    LineCap getLineCap() const { return lineCap; }
    LineJoin getLineJoin() const { return lineJoin; }
    const std::vector<CCoord>& getDashLengths() const { return dashLengths; }

    bool operator==(const CLineStyle& o) const
    {
        return lineCap == o.lineCap && lineJoin == o.lineJoin && dashLengths == o.dashLengths;
    }
    bool operator!=(const CLineStyle& o) const { return !(*this == o); }

private:
    LineCap lineCap;
    LineJoin lineJoin;
    std::vector<CCoord> dashLengths;
};

extern const CLineStyle kLineSolid;
extern const CLineStyle kLineOnOffDash;

class CDrawMode
{
public:
    CDrawMode(uint32 m = kAliasing)
        : mode(m)
    {
    }
    uint32 modeIgnoringIntegralMode() const { return mode & ~uint32(kNonIntegralMode); }
    bool integralMode() const { return (mode & kNonIntegralMode) == 0; }
    uint32 operator()() const { return mode; }
    bool operator==(const CDrawMode& o) const { return mode == o.mode; }
    bool operator!=(const CDrawMode& o) const { return mode != o.mode; }

private:
    uint32 mode;
};

using LinePair = std::pair<CPoint, CPoint>;

// Draws through cairo. Coordinates are those of the view being drawn: containers move the
// context's offset to their own top-left before drawing their children.
class CDrawContext : public ReferenceCounted
{
public:
    // `surfaceRect` is the area of the cairo target in frame coordinates (usually the frame).
    CDrawContext(cairo_t* cr, const CRect& surfaceRect);
    ~CDrawContext() override;

    virtual void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    virtual void setLineStyle(const CLineStyle& style);
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    virtual void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }

    virtual void setFillColor(const CColor& color);
    CColor getFillColor() const { return state.fillColor; }
    virtual void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return state.frameColor; }
    virtual void setFontColor(const CColor& color);
    CColor getFontColor() const { return state.fontColor; }
    virtual void setFont(const CFontRef font, const CCoord& size = 0, const int32& style = -1);
    CFontRef getFont() const { return state.font; }

    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const LinePair& line) { drawLine(line.first, line.second); }
    virtual void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    virtual void drawEllipse(const CRect& bounds, CDrawStyle style = kDrawStroked);
    virtual void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    // Round rectangle with corner radius; used by text boxes and segment buttons.
    virtual void drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked);
    // Fills a (round) rectangle with a gradient running from `start` to `end`.
    virtual void fillLinearGradient(CGradient* gradient, const CRect& rect, CCoord radius,
                                    const CPoint& start, const CPoint& end);

    // Text in the font colour, horizontally aligned in the rect, the baseline at its vertical
    // middle plus half the cap height.
    void drawString(UTF8StringPtr string, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // Text with its baseline starting at `where`.
    void drawString(UTF8StringPtr string, const CPoint& where, bool antialias = true);
    CCoord getStringWidth(UTF8StringPtr string);
    // Cap height of the current font (height of "H").
    CCoord getCapHeight();

    virtual void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    virtual void resetClipRect();

    virtual void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state.globalAlpha; }

    virtual void saveGlobalState();
    virtual void restoreGlobalState();

    // Paints bitmap pixels starting at `offset` into `dest`, unscaled, clipped to `dest`.
    virtual void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                            float alpha = 1.f);

    // Translation from view coordinates to surface coordinates.
    void setOffset(const CPoint& offset);
    const CPoint& getOffset() const { return state.offset; }

    cairo_t* getCairo() const { return cr; }
    const CRect& getSurfaceRect() const { return surfaceRect; }

private:
    struct State
    {
        CColor fillColor{255, 255, 255, 255};
        CColor frameColor{0, 0, 0, 255};
        CColor fontColor{0, 0, 0, 255};
        CCoord lineWidth = 1;
        CLineStyle lineStyle;
        CDrawMode drawMode{kAliasing};
        CFontRef font = nullptr;
        CCoord fontSize = 0;
        int32 fontStyle = 0;
        CRect clip;    // surface coordinates
        CPoint offset; // view to surface
        float globalAlpha = 1.f;
    };

    // Prepares cairo for one operation (clip, offset, antialias); `end` undoes it.
    void begin(bool antialiasDefault = false);
    void end();
    void setSource(const CColor& color);
    void applyStroke();
    void paintPath(CDrawStyle style);
    bool pixelAligned() const;
    bool applyFont();
    void setFontState(CFontRef font, CCoord size, int32 style);

    cairo_t* cr;
    CRect surfaceRect;
    State state;
    std::vector<State> stack;
};

} // namespace VSTGUI
