#pragma once

#include "platform/core/Rect.h"

#include <ostream>

// Rectangles in test failures as (left,top)-(right,bottom).
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
