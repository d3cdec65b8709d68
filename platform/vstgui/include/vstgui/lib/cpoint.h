/*
 * A plain coordinate pair with value semantics. offset changes it in place and returns it for
 * chaining, while the binary operators build new points.
 */
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

struct CPoint
{
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x_, CCoord y_)
        : x(x_),
          y(y_)
    {
    }

    CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    // Delegates to the two-number form, so both share one definition of moving.
    CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }

    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(const CPoint& o) { return offset(o.x, o.y); }
    // Offsets by the negated components; e.g. (5,5) -= (2,3) leaves (3,2).
    CPoint& operator-=(const CPoint& o) { return offset(-o.x, -o.y); }
};

} // namespace VSTGUI
