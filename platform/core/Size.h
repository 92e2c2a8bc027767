/*
 * Adds construction, comparison and component-wise arithmetic to the plain SIZE pair without
 * adding data; results are not clamped, so subtracting a larger size gives negative components.
 */
#pragma once

// A width and height pair.

#include "platform/core/Types.h"

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int w, int h) { cx = w; cy = h; }
    CSize(const SIZE& s) : SIZE(s) {}

    void SetSize(int w, int h) { cx = w; cy = h; }
    bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(const SIZE& s) const { return !(*this == s); }
    CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
};
