#pragma once

// A point with the operations window code uses on it.

#include "platform/core/Types.h"

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(const POINT& p) : POINT(p) {}
    // A point packed as in mouse-message LPARAMs (x low word, y high word).
    explicit CPoint(LPARAM packed)
    {
        x = SHORT(LOWORD(uintptr_t(packed)));
        y = SHORT(HIWORD(uintptr_t(packed)));
    }

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(const POINT& p) { Offset(p.x, p.y); }
    void SetPoint(int px, int py) { x = px; y = py; }

    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(const POINT& p) const { return CPoint(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(const POINT& p) { Offset(p); return *this; }
    CPoint& operator-=(const POINT& p) { Offset(-p.x, -p.y); return *this; }

    operator POINT*() { return this; }
    operator const POINT*() const { return this; }
};
