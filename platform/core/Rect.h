/*
 * Adds geometry to a plain RECT, with width and height computed from the four edges on demand. The
 * setters store edges as given, so a rectangle may be inverted until NormalizeRect is called, and
 * it counts as empty meanwhile. The methods that combine two rectangles write the result into this
 * object and return whether it is non-empty.
 */
#pragma once

// A rectangle with the operations window code uses on it. Right and bottom
// are exclusive, as everywhere in window geometry.

#include "platform/core/Point.h"
#include "platform/core/Size.h"

#include <algorithm>

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& r) : RECT(r) {}
    CRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    CRect(POINT topLeft, SIZE size) { SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy); }
    CRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Also true for inverted edges, and for (5, 5, 5, 9), which IsRectNull does not accept.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool EqualRect(const RECT* r) const { return r && *this == *r; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // A null pointer leaves the rectangle as it was.
    void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Nothing stops at zero: a width of 4 deflated by 3 on both sides becomes -2, which
    // IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // The overlap of two rectangles; empty (all zero) when they do not meet.
    bool IntersectRect(const RECT* a, const RECT* b)
    {
        // The edges are computed before SetRect stores them, so a or b may be this rectangle. (0,
        // 0, 10, 10) and (10, 0, 20, 10) give left 10 and right 10: touching is no overlap.
        SetRect(std::max(a->left, b->left), std::max(a->top, b->top),
                std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // The smallest rectangle holding both; an empty one is left out.
    bool UnionRect(const RECT* a, const RECT* b)
    {
        // When both are empty the result is a copy of b, not necessarily all zero, and the answer
        // is false.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) *this = rb;
        else if (rb.IsRectEmpty()) *this = ra;
        else SetRect(std::min(a->left, b->left), std::min(a->top, b->top),
                     std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        return !IsRectEmpty();
    }
    // a without b, when b covers a whole side strip of a; otherwise a.
    bool SubtractRect(const RECT* a, const RECT* b)
    {
        *this = CRect(a);
        const CRect rb(b);
        if (rb.IsRectEmpty() || IsRectEmpty())
            return !IsRectEmpty();
        // b must span the full width or height of a to cut it. From (0, 0, 100, 50), b = (0, 0,
        // 100, 20) moves top to 20; b = (0, 10, 100, 20) reaches neither end, so a stays whole, as
        // the remainder would be two rectangles.
        const bool spansX = rb.left <= left && rb.right >= right;
        const bool spansY = rb.top <= top && rb.bottom >= bottom;
        if (spansX && spansY) {
            SetRectEmpty();
        } else if (spansX) {
            if (rb.top <= top && rb.bottom > top) top = std::min(rb.bottom, bottom);
            else if (rb.bottom >= bottom && rb.top < bottom) bottom = std::max(rb.top, top);
        } else if (spansY) {
            if (rb.left <= left && rb.right > left) left = std::min(rb.right, right);
            else if (rb.right >= right && rb.left < right) right = std::max(rb.left, left);
        }
        return !IsRectEmpty();
    }

    bool operator==(const RECT& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }

    // Lets a CRect be passed where a RECT pointer is expected; writes through it change this
    // object.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};
