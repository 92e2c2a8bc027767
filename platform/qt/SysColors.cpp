/*
 * Answers colour queries from a fixed table, black for an index it does not list, and builds a
 * brush for an index the first time it is asked for.
 */
#include "platform/qt/SysColors.h"

#include <map>

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
    }
}

HBRUSH GetSysColorBrush(int index)
{
    // Never freed: handed out until exit, and reachable until then.
    static auto* brushes = new std::map<int, CBrush*>;
    // A reference into the map: a new index starts as null, and the assignment below fills the
    // slot, so later calls return the same brush.
    CBrush*& brush = (*brushes)[index];
    if (!brush)
        brush = new CBrush(GetSysColor(index));
    return *brush;
}
