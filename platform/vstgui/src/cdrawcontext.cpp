/*
 * Draws through a cairo context onto a surface covering surfaceRect in a larger outer space.
 * Drawing coordinates are relative to state.offset, while clips are stored in outer coordinates
 * bounded by surfaceRect. Each drawing call first checks its inputs for finiteness. It then runs
 * between begin, which saves cairo, clips to state.clip and translates by the offset, and end,
 * which restores cairo. Colours, line, font and alpha settings live in state, which
 * saveGlobalState and restoreGlobalState push and pop, each saved copy holding its own font
 * reference. Text is checked as cairo-acceptable UTF-8 and font sizes are capped before reaching
 * cairo.
 */
#include "vstgui/lib/cdrawcontext.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cgradient.h"
#include "vstgui/standin.h"

#include "cairotext.h"

#include <tvx_saturate.h>

#include <cmath>

namespace VSTGUI
{

const CLineStyle kLineSolid;
// Dash lengths are in units of line width: applyStroke scales {1, 1} so that a 2-pixel line gets 2
// on, 2 off.
const CLineStyle kLineOnOffDash(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, {1., 1.});

namespace
{

bool finite(const CRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

bool finite(const CPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double clampUnit(double v)
{
    return v < 0. ? 0. : (v > 1. ? 1. : v);
}

} // namespace

CDrawContext::CDrawContext(cairo_t* cr_, const CRect& surfaceRect_)
    : cr(cr_),
      surfaceRect(surfaceRect_)
{
    // Takes its own reference to the cairo context, released by cairo_destroy in the destructor.
    cairo_reference(cr);
    state.clip = surfaceRect;
    // With the offset at the surface's top-left, begin translates by zero, so drawing at (0,0)
    // lands on the surface's first pixel.
    state.offset = surfaceRect.getTopLeft();
    // Size 0 and style -1 make applyFont use the font's own size and style.
    setFontState(kSystemFont, 0, -1);
}

CDrawContext::~CDrawContext()
{
    // Releases the current font and the reference held by each saved state.
    if (state.font)
        state.font->forget();
    for (auto& s : stack)
        if (s.font)
            s.font->forget();
    cairo_destroy(cr);
}

void CDrawContext::setLineWidth(CCoord width)
{
    // Non-finite or negative widths become 0, and stroking calls then draw nothing.
    state.lineWidth = (std::isfinite(width) && width > 0) ? width : 0;
}

void CDrawContext::setLineStyle(const CLineStyle& style)
{
    state.lineStyle = style;
}
void CDrawContext::setDrawMode(CDrawMode mode)
{
    state.drawMode = mode;
}
void CDrawContext::setFillColor(const CColor& color)
{
    state.fillColor = color;
}
void CDrawContext::setFrameColor(const CColor& color)
{
    state.frameColor = color;
}
void CDrawContext::setFontColor(const CColor& color)
{
    state.fontColor = color;
}

void CDrawContext::setFontState(CFontRef font, CCoord size, int32 style)
{
    // Remembering before forgetting means that setting the same font again cannot drop its last
    // reference.
    if (font)
        font->remember();
    if (state.font)
        state.font->forget();
    state.font = font;
    state.fontSize = size;
    state.fontStyle = style;
}

void CDrawContext::setFont(const CFontRef font, const CCoord& size, const int32& style)
{
    // A null font is ignored rather than clearing the current one.
    if (font)
        setFontState(font, size, style);
}

void CDrawContext::setGlobalAlpha(float alpha)
{
    // A NaN alpha resets to opaque; any other value is clamped to the range 0 to 1.
    state.globalAlpha = std::isfinite(alpha) ? static_cast<float>(clampUnit(alpha)) : 1.f;
}

void CDrawContext::setOffset(const CPoint& offset)
{
    if (finite(offset))
        state.offset = offset;
}

void CDrawContext::setClipRect(const CRect& clip)
{
    if (!finite(clip))
        return;
    CRect c = clip;
    // Converts view coordinates to outer ones, then bounds the result by the surface. For example,
    // offset (100,50) and clip (0,0,20,10) give (100,50,120,60) before bounding.
    c.offset(state.offset.x, state.offset.y);
    c.normalize();
    c.bound(surfaceRect);
    state.clip = c;
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = state.clip;
    // Reverses the conversion, so a clip read back can be smaller than the one set if bounding cut
    // it.
    clip.offset(-state.offset.x, -state.offset.y);
    return clip;
}

void CDrawContext::resetClipRect()
{
    state.clip = surfaceRect;
}

void CDrawContext::saveGlobalState()
{
    stack.push_back(state);
    // The pushed copy shares the font pointer, so it takes its own reference. restoreGlobalState
    // later drops the current font and adopts the copy's.
    if (state.font)
        state.font->remember();
}

void CDrawContext::restoreGlobalState()
{
    // An unmatched restore is ignored.
    if (stack.empty())
        return;
    if (state.font)
        state.font->forget();
    state = stack.back();
    stack.pop_back();
}

void CDrawContext::begin(bool antialias)
{
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip is in outer coordinates, so it is shifted by the surface origin into cairo's
    // surface space before the translation to drawing coordinates.
    cairo_rectangle(cr, state.clip.left - surfaceRect.left, state.clip.top - surfaceRect.top,
                    state.clip.getWidth(), state.clip.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, state.offset.x - surfaceRect.left, state.offset.y - surfaceRect.top);
    // Anti-aliasing is on when the caller asks for it or when the draw mode, ignoring its integral
    // flag, asks for it.
    bool aa = antialias || state.drawMode.modeIgnoringIntegralMode() == kAntiAliasing;
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::end()
{
    // The path is not part of cairo's saved state, so it is cleared explicitly before restoring.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void CDrawContext::setSource(const CColor& c)
{
    // Global alpha multiplies the colour's own alpha. For example, alpha 255 at global 0.5 paints
    // at 0.5.
    cairo_set_source_rgba(cr, c.red / 255., c.green / 255., c.blue / 255.,
                          c.alpha / 255. * state.globalAlpha);
}

void CDrawContext::applyStroke()
{
    cairo_set_line_width(cr, state.lineWidth);
    switch (state.lineStyle.getLineCap())
    {
    case CLineStyle::kLineCapButt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case CLineStyle::kLineCapRound:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case CLineStyle::kLineCapSquare:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    }
    switch (state.lineStyle.getLineJoin())
    {
    case CLineStyle::kLineJoinMiter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case CLineStyle::kLineJoinRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case CLineStyle::kLineJoinBevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    const auto& dashes = state.lineStyle.getDashLengths();
    if (!dashes.empty())
    {
        std::vector<double> scaled;
        for (CCoord d : dashes)
            scaled.push_back(d * (state.lineWidth > 0 ? state.lineWidth : 1.));
        cairo_set_dash(cr, scaled.data(), static_cast<int>(scaled.size()), 0);
    }
    setSource(state.frameColor);
}

// Fills and/or strokes the current path as the draw style says.
void CDrawContext::paintPath(CDrawStyle style)
{
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        setSource(state.fillColor);
        cairo_fill_preserve(cr);
    }
    if ((style == kDrawStroked || style == kDrawFilledAndStroked) && state.lineWidth > 0)
    {
        applyStroke();
        cairo_stroke(cr);
    }
}

// Lines of odd integer width are centred on pixel centres so that a 1-pixel line covers
// exactly one row or column.
bool CDrawContext::pixelAligned() const
{
    if (!state.drawMode.integralMode())
        return false;
    double w = std::round(state.lineWidth);
    // For example, widths 1 and 3 align, while 2 and 1.5 do not. The saturating conversion keeps
    // huge widths from overflowing the integer cast.
    return w == state.lineWidth && tvxSaturateToInt<long>(w) % 2 == 1;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end_)
{
    if (!finite(start) || !finite(end_) || state.lineWidth <= 0)
        return;
    begin();
    // The half-pixel shift puts a 1-wide line on one pixel row. For example, (0,0) to (10,0) then
    // covers y 0 to 1 instead of -0.5 to 0.5.
    double a = pixelAligned() ? 0.5 : 0.;
    cairo_move_to(cr, start.x + a, start.y + a);
    cairo_line_to(cr, end_.x + a, end_.y + a);
    applyStroke();
    cairo_stroke(cr);
    end();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!finite(rect))
        return;
    CRect r = rect;
    r.normalize();
    begin();
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if ((style == kDrawStroked || style == kDrawFilledAndStroked) && state.lineWidth > 0)
    {
        // The inset makes a 1-pixel border cover the rectangle's outermost pixels. For example, a
        // 10x10 rectangle at the origin gets a path running from 0.5 to 9.5.
        if (pixelAligned())
            cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.getWidth() - 1, r.getHeight() - 1);
        else
            cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        applyStroke();
        cairo_stroke(cr);
    }
    end();
}

void CDrawContext::drawEllipse(const CRect& bounds, CDrawStyle style)
{
    if (!finite(bounds))
        return;
    CRect r = bounds;
    r.normalize();
    // Empty bounds are rejected, since a zero scale would give cairo a non-invertible matrix.
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    begin(true);
    cairo_save(cr);
    cairo_translate(cr, r.left + r.getWidth() / 2, r.top + r.getHeight() / 2);
    cairo_scale(cr, r.getWidth() / 2, r.getHeight() / 2);
    // A unit circle under the scale becomes the ellipse that fills the bounds.
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr); // keep the path, drop the scale so the pen stays round
    paintPath(style);
    end();
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    // Fewer than two points make no path, and any non-finite point cancels the whole polygon.
    if (points.size() < 2)
        return;
    for (const auto& p : points)
        if (!finite(p))
            return;
    begin();
    // Only pure strokes get the half-pixel shift; filled polygons keep their exact coordinates.
    double a = (style == kDrawStroked && pixelAligned()) ? 0.5 : 0.;
    cairo_move_to(cr, points[0].x + a, points[0].y + a);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x + a, points[i].y + a);
    // The path is not closed, so a stroke leaves the last edge open unless the last point repeats
    // the first.
    paintPath(style);
    end();
}

namespace
{

void roundRectPath(cairo_t* cr, const CRect& r, CCoord radius)
{
    // The radius is capped at half the shorter side. For example, a 20x10 rectangle with radius 8
    // uses 5, which gives round ends; a zero or negative radius gives square corners.
    double rad = std::min({radius, r.getWidth() / 2, r.getHeight() / 2});
    if (!(rad > 0))
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    // A new sub-path keeps the first arc from joining a line from any earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right - rad, r.top + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, r.right - rad, r.bottom - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, r.left + rad, r.bottom - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, r.left + rad, r.top + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

} // namespace

void CDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    if (!finite(rect) || !std::isfinite(radius))
        return;
    CRect r = rect;
    r.normalize();
    begin();
    roundRectPath(cr, r, radius);
    paintPath(style);
    end();
}

void CDrawContext::fillLinearGradient(CGradient* gradient, const CRect& rect, CCoord radius,
                                      const CPoint& start, const CPoint& end_)
{
    if (!gradient || !finite(rect) || !finite(start) || !finite(end_) || !std::isfinite(radius))
        return;
    CRect r = rect;
    r.normalize();
    begin();
    // The gradient's end points are in drawing coordinates, not relative to the rectangle.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end_.x, end_.y);
    for (const auto& stop : gradient->getColorStops())
    {
        const CColor& c = stop.second;
        // Stop positions are clamped to the range 0 to 1, and each stop's colour also takes the
        // global alpha.
        cairo_pattern_add_color_stop_rgba(pattern, clampUnit(stop.first), c.red / 255.,
                                          c.green / 255., c.blue / 255.,
                                          c.alpha / 255. * state.globalAlpha);
    }
    roundRectPath(cr, r, radius);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    end();
}

// Sets the font of the text to draw; false, setting nothing, when its size is above the largest
// (a size cairo cannot take would stop the whole context).
bool CDrawContext::applyFont()
{
    // With no font set, the system font supplies the defaults.
    CFontRef font = state.font ? state.font : kSystemFont;
    int32 style = state.fontStyle >= 0 ? state.fontStyle : font->getStyle();
    CCoord size = (std::isfinite(state.fontSize) && state.fontSize > 0) ? state.fontSize
                                                                        : font->getEffectiveSize();
    // Refusing leaves cairo's font unchanged, and the callers then measure zero or draw nothing.
    if (!(size <= StandIn::kMaxFontSize))
        return false;
    // When the requested style is the font's own, its cached face is reused; any other style
    // selects a fresh face by family, slant and weight.
    if (style == font->getStyle())
    {
        cairo_set_font_face(cr, font->getPlatformFont());
    }
    else
    {
        cairo_select_font_face(
            cr, CFontDesc::familyFor(font->getName()),
            (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
    return true;
}

CCoord CDrawContext::getStringWidth(UTF8StringPtr string)
{
    // Null, empty or non-UTF-8 strings measure 0 without reaching cairo.
    if (!string || !*string || !isCairoText(string))
        return 0;
    // Saving and restoring keeps the font change from carrying into later drawing.
    cairo_save(cr);
    cairo_text_extents_t ext{};
    if (applyFont())
        cairo_text_extents(cr, string, &ext);
    cairo_restore(cr);
    // x_advance is the pen advance, which includes spaces, not the ink width.
    return ext.x_advance;
}

CCoord CDrawContext::getCapHeight()
{
    cairo_save(cr);
    cairo_text_extents_t ext{};
    if (applyFont())
        cairo_text_extents(cr, "H", &ext);
    cairo_restore(cr);
    // The y_bearing of "H" is negative above the baseline, so negating it gives the cap height;
    // the result is 0 when the font is refused.
    return -ext.y_bearing;
}

void CDrawContext::drawString(UTF8StringPtr string, const CPoint& where, bool antialias)
{
    if (!string || !*string || !finite(where) || !isCairoText(string))
        return;
    begin(antialias);
    if (!applyFont())
    {
        end();
        return;
    }
    cairo_font_options_t* options = cairo_font_options_create();
    // Text anti-aliasing follows the argument alone, unlike begin, which also honours the draw
    // mode.
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    setSource(state.fontColor);
    cairo_move_to(cr, where.x, where.y);
    cairo_show_text(cr, string);

    CFontRef font = state.font ? state.font : kSystemFont;
    // Resolves the style as applyFont does, to decide on underline and strikethrough.
    int32 style = state.fontStyle >= 0 ? state.fontStyle : font->getStyle();
    if (style & (kUnderlineFace | kStrikethroughFace))
    {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, string, &ext);
        cairo_font_extents_t fext;
        cairo_font_extents(cr, &fext);
        // The line thickness scales with the font. For example, a font height of 28 gives 2, and
        // anything under 14 gets 1.
        double width = std::max(1., fext.height / 14.);
        cairo_set_line_width(cr, width);
        if (style & kUnderlineFace)
        {
            // The underline sits one and a half thicknesses below the baseline, and the
            // strikethrough sits at 30% of the ascent above it.
            cairo_move_to(cr, where.x, where.y + width * 1.5);
            cairo_rel_line_to(cr, ext.x_advance, 0);
        }
        if (style & kStrikethroughFace)
        {
            cairo_move_to(cr, where.x, where.y - fext.ascent * 0.3);
            cairo_rel_line_to(cr, ext.x_advance, 0);
        }
        cairo_stroke(cr);
    }
    end();
}

void CDrawContext::drawString(UTF8StringPtr string, const CRect& rect, CHoriTxtAlign align,
                              bool antialias)
{
    if (!string || !*string || !finite(rect))
        return;
    // Width and cap height are measured separately, each applying the current font.
    CCoord width = getStringWidth(string);
    CCoord x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - width) / 2;
    else if (align == kRightText)
        x = rect.right - width;
    // Centres the capitals vertically. For example, a rect 20 high at top 0 with cap height 10
    // puts the baseline at y 15.
    CCoord y = rect.top + rect.getHeight() / 2 + getCapHeight() / 2;
    drawString(string, CPoint(std::round(x), std::round(y)), antialias);
}

namespace
{

// Paints the part `src` of the surface at `dest` (same size), or tiles it over `dest`.
void paintPart(cairo_t* cr, cairo_surface_t* surface, const CRect& src, const CRect& dest,
               double alpha, bool tile)
{
    // Empty source or destination parts are skipped, which covers nine-part edges of zero size.
    if (src.getWidth() <= 0 || src.getHeight() <= 0 || dest.getWidth() <= 0 ||
        dest.getHeight() <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    if (tile)
    {
        // A sub-surface of the part repeats across dest, and the pattern matrix puts the first
        // tile at dest's top-left.
        cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, src.left, src.top,
                                                                   src.getWidth(), src.getHeight());
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -dest.left, -dest.top);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(part);
    }
    else
    {
        // Places the surface so that src's corner lands on dest's corner.
        cairo_set_source_surface(cr, surface, dest.left - src.left, dest.top - src.top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

CCoord part(CCoord v)
{
    // Part sizes are floored to whole pixels; non-finite or negative sizes count as 0.
    return (std::isfinite(v) && v > 0) ? std::floor(v) : 0;
}

} // namespace

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap || !bitmap->getPlatformBitmap() || !finite(dest) || !finite(offset) ||
        !std::isfinite(alpha))
        return;
    cairo_surface_t* surface = bitmap->getPlatformBitmap();
    double a = clampUnit(alpha) * state.globalAlpha;
    CRect d = dest;
    d.normalize();
    begin(true);
    if (auto* nine = dynamic_cast<CNinePartTiledBitmap*>(bitmap))
    {
        const auto& o = nine->getPartOffsets();
        CCoord w = bitmap->getWidth(), h = bitmap->getHeight();
        // The left and right parts together never exceed the image width; for example, width 30
        // with left 20 and right 20 gives right 10. Heights are capped the same way, and the
        // destination edges are capped against dest.
        CCoord l = std::min(part(o.left), w), r = std::min(part(o.right), w - l);
        CCoord t = std::min(part(o.top), h), b = std::min(part(o.bottom), h - t);
        CCoord dl = std::min(l, d.getWidth()), dr = std::min(r, d.getWidth() - dl);
        CCoord dt = std::min(t, d.getHeight()), db = std::min(b, d.getHeight() - dt);
        const CCoord sx[4] = {0, l, w - r, w};
        const CCoord sy[4] = {0, t, h - b, h};
        const CCoord dx[4] = {d.left, d.left + dl, d.right - dr, d.right};
        const CCoord dy[4] = {d.top, d.top + dt, d.bottom - db, d.bottom};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
            {
                CRect src(sx[col], sy[row], sx[col + 1], sy[row + 1]);
                CRect dst(dx[col], dy[row], dx[col + 1], dy[row + 1]);
                // Corners are copied once, while edges and the centre are tiled to fill their
                // cells, not scaled.
                bool corner = (row != 1 && col != 1);
                paintPart(cr, surface, src, dst, a, !corner);
            }
    }
    else
    {
        cairo_rectangle(cr, d.left, d.top, d.getWidth(), d.getHeight());
        cairo_clip(cr);
        // The offset picks the bitmap point drawn at dest's top-left, and the clip keeps the paint
        // within dest.
        cairo_set_source_surface(cr, surface, d.left - offset.x, d.top - offset.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, a);
    }
    end();
}

} // namespace VSTGUI
