/*
 * An axis-aligned rectangle stored as four edges rather than origin and size. Width and height are
 * derived as right minus left and bottom minus top. Setters that take a size keep the left and top
 * edges fixed. Geometry tests treat the right and bottom edges as outside, and a rectangle with
 * non-positive width or height counts as empty in isEmpty and unite.
 */
#pragma once

#include "cpoint.h"

#include <algorithm>

namespace VSTGUI
{

struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b)
        : left(l),
          top(t),
          right(r),
          bottom(b)
    {
    }
    // Size is added to the origin; e.g. origin (10,20) and size (30,5) give edges 10,20,40,25.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x),
          top(origin.y),
          right(origin.x + size.x),
          bottom(origin.y + size.y)
    {
    }

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    // Keeps left fixed and moves right; a negative width leaves right below left.
    CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getTopRight() const { return CPoint(right, top); }
    CPoint getBottomLeft() const { return CPoint(left, bottom); }
    CPoint getBottomRight() const { return CPoint(right, bottom); }
    CPoint getCenter() const { return CPoint(left + getWidth() / 2, top + getHeight() / 2); }
    CPoint getSize() const { return CPoint(getWidth(), getHeight()); }
    CRect& setSize(const CPoint& s)
    {
        setWidth(s.x);
        return setHeight(s.y);
    }
    // Size is read before the edges move, so the rectangle shifts without resizing; e.g.
    // (10,10,30,20) moved to (0,0) becomes (0,0,20,10).
    CRect& setTopLeft(const CPoint& p)
    {
        CPoint s = getSize();
        left = p.x;
        top = p.y;
        return setSize(s);
    }

    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    // Turned into an offset so both corners move together and the size is preserved.
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Negative inset: each side grows outward by the amount, so width grows by 2*dx.
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    bool pointInside(const CPoint& p) const
    {
        // Half-open: a point on the right or bottom edge lies outside, so adjacent rectangles
        // never share a point.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Also true for a rectangle not normalized, where right lies left of left.
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& normalize()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    // Intersection; an empty result when the two do not overlap.
    CRect& bound(const CRect& r)
    {
        // Non-overlap example: (0,0,10,10) bound by (20,0,30,10) gives left 20 and right 10, then
        // right is raised to 20, so the width is 0.
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::min(right, r.right);
        bottom = std::min(bottom, r.bottom);
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
        return *this;
    }
    bool rectOverlap(const CRect& r) const
    {
        // Strict comparisons: rectangles that only touch along an edge do not overlap.
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }
    CRect& unite(const CRect& r)
    {
        // An empty operand is ignored, so a zero-size rectangle at the origin does not stretch the
        // union toward (0,0).
        if (isEmpty())
            return *this = r;
        if (r.isEmpty())
            return *this;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }

    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

} // namespace VSTGUI
