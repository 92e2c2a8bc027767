#include "trade/futures/ButtonRows.h"

#include "platform/core/Rect.h"

#include <algorithm>
#include <utility>

namespace futures {

namespace {

// Between one row of buttons and the next.
constexpr int kRowGap = 2;

} // namespace

CButtonRows::TItem CButtonRows::Where(CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    if (CWnd* parent = control.GetParent())
        parent->ScreenToClient(&rect);
    return {&control, rect.Width(), rect.Height(), rect.top};
}

void CButtonRows::Take(std::vector<TItem> items, const TItem& corner, const TSpacing& spacing)
{
    m_items = std::move(items);
    m_corner = corner;
    m_spacing = spacing;
}

int CButtonRows::Place(int cx) const
{
    if (IsEmpty())
        return 0;
    const std::vector<TItem>& items = m_items;
    const TItem& corner = m_corner;
    const int cornerLeft = cx - m_spacing.right - corner.width;
    corner.control->MoveWindow(cornerLeft, corner.top, corner.width, corner.height, TRUE);
    int bottom = corner.top + corner.height;
    if (items.empty())
        return bottom;
    // Rows start where the first button does, each as high as the lowest
    // reaching button (the corner one too) and a little gap.
    const int first = items.front().top;
    int pitch = corner.top - first + corner.height;
    for (const TItem& item : items)
        pitch = std::max(pitch, item.top - first + item.height);
    pitch += kRowGap;
    int row = 0;
    int x = m_spacing.left;
    // The first row ends where the corner button begins, the others at the
    // corner button's right end.
    int end = cornerLeft - m_spacing.gap;
    for (const TItem& item : items) {
        // A button alone in a row below stays there, however narrow the row.
        if (x + item.width > end && (x > m_spacing.left || row == 0)) {
            ++row;
            x = m_spacing.left;
            end = cx - m_spacing.right;
        }
        const int top = item.top + row * pitch;
        item.control->MoveWindow(x, top, item.width, item.height, TRUE);
        bottom = std::max(bottom, top + item.height);
        x += item.width + m_spacing.gap;
    }
    return bottom;
}

} // namespace futures
