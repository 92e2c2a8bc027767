#pragma once

// The button bar above a list window's list: the window's own buttons left
// to right, and one button (导出) at the right end of the first row. A row
// with no room for the next button goes on below, so that in a narrow
// window no button covers another; with room for all, one row as the
// templates have it.

#include "platform/core/Wnd.h"

#include <vector>

namespace futures {

class CButtonRows {
public:
    struct TItem {
        CWnd* control;
        int width;
        int height;
        int top;   // in the first row
    };
    struct TSpacing {
        int left;    // where each row starts
        int gap;     // between buttons
        int right;   // the corner button's distance from the right edge
    };

    // The buttons in order and the corner one, each with its size and its
    // top in the first row. Until then Place does nothing.
    void Take(std::vector<TItem> items, const TItem& corner, const TSpacing& spacing);
    bool IsEmpty() const { return !m_corner.control; }
    // Places the buttons in a window `cx` wide; returns the bottom of the
    // lowest one (0 before Take).
    int Place(int cx) const;

    // An item of the control's size and top, in its parent's client
    // coordinates.
    static TItem Where(CWnd& control);

private:
    TSpacing m_spacing {};
    std::vector<TItem> m_items;
    TItem m_corner {};
};

} // namespace futures
