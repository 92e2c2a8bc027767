#pragma once

// Reading back what a device context drew: the box of the pixels that differ
// from a background colour.

#include "platform/qt/DC.h"

#include <algorithm>
#include <ostream>

inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

struct PixelProbe {
    // The bounding box [left, right) x [top, bottom) of pixels in `area`
    // that are not `background`; empty when none.
    static RECT Ink(const CDC& dc, const RECT& area, COLORREF background)
    {
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (dc.GetPixel(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        if (box.left >= box.right)
            return RECT{};
        return box;
    }

    static int Count(const CDC& dc, const RECT& area, COLORREF colour)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += dc.GetPixel(x, y) == colour;
        return n;
    }
};
