/*
 * Draws a titled table with a selectable row and handles its keys and mouse; derived panes supply
 * heading, rows, column shares and status. Painting and hit testing both build on LineHeight and
 * kTitleLines, so a change to the layout must be made in OnDraw and RowAt together. Rows are asked
 * for anew on each paint, click or move of the selection, not stored here. A change of stock or
 * selection only invalidates the window, and the next paint shows it.
 */
#include "outside/formula/FormulaPane.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>

namespace {

const char* const kStyleGroup = "默认";
const char* const kTextItem = "文本";
const char* const kCodeItem = "品种代码";
const char* const kSelectedItem = "选中";
const char* const kHeadGroup = "列表基类";
const char* const kHeadTextItem = "标题文本";
const char* const kHeadLineItem = "表头线";
const char* const kNoStock = "未选择品种";
// Room around the text of a line, and left of a cell's text.
constexpr int kLinePadding = 8;
constexpr int kCellPadding = 6;
// What a line's height is measured by.
const char* const kGlyph = "字";
// Lines above the table: the title line and the heading.
constexpr int kTitleLines = 1;

}

// A stock in the command is taken over first, whatever else the command carries. A command without
// a route ends here, returning 1 only if it brought a stock; one with a route goes on to the base
// class, whose result is returned.
int CFormulaPane::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const bool took = command->m_stock.IsAvailable();
    if (took) {
        m_stock = command->m_stock;
        if (GetSafeHwnd())
            Invalidate(FALSE);
    }
    if (command->m_route.empty())
        return took ? 1 : 0;
    return CQuoteView::OnCommandEx(sender, command);
}

int CFormulaPane::LineHeight() const
{
    // The scheme's cell height, or the text's own where the font is taller
    // (the large font): lines never touch.
    CDC dc;
    // A memory context compatible with the screen is enough to measure text, so this works outside
    // painting.
    dc.CreateCompatibleDC(nullptr);
    CFont* font = CStyle::GetFont(kStyleGroup, kTextItem);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int text = int(dc.GetTextExtent(kGlyph).cy);
    // The font is put back because a context should not be destroyed with a borrowed object still
    // selected in it.
    if (old)
        dc.SelectObject(old);
    return std::max(CStyle::GetCellHeight(), text) + CStyle::_DpiAdj(kLinePadding);
}

void CFormulaPane::SelectRow(int row)
{
    const int rows = int(GetRows().size());
    if (rows == 0)
        return;
    // Clamping lets the key handler pass m_selected - 1 or + 1 unchecked: up on the first row and
    // down on the last stay where they are. An empty table returns above, as clamp needs an upper
    // bound not below the lower.
    m_selected = std::clamp(row, 0, rows - 1);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CFormulaPane::RowAt(CPoint point) const
{
    const int line = point.y / LineHeight() - kTitleLines - 1;
    if (point.y < 0 || line < 0 || line >= int(GetRows().size()))
        return -1;
    return line;
}

void CFormulaPane::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_UP: SelectRow(m_selected - 1); return;
    case VK_DOWN: SelectRow(m_selected + 1); return;
    case VK_RETURN: RunRow(m_selected); return;
    default: break;
    }
    // Only keys not used here reach the base class; the three above return first.
    CQuoteView::OnKeyDown(key, repeat, flags);
}

void CFormulaPane::OnLButtonDown(UINT flags, CPoint point)
{
    CQuoteView::OnLButtonDown(flags, point);
    const int row = RowAt(point);
    // A click on the title, the heading or below the last row leaves the selection as it was.
    if (row >= 0)
        SelectRow(row);
}

void CFormulaPane::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int row = RowAt(point);
    if (row >= 0) {
        // Selected before it is run, so the marked row and the row that runs are the same.
        SelectRow(row);
        RunRow(row);
    }
}

void CFormulaPane::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const int line = LineHeight();
    const int padding = CStyle::_DpiAdj(kCellPadding);
    dc.SetBkMode(TRANSPARENT);

    CRect title(client.left + padding, client.top, client.right - padding, client.top + line);
    dc.SetTextColor(CStyle::GetColor(kStyleGroup, kTextItem));
    dc.DrawText(GetTitle(), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(CStyle::GetColor(kStyleGroup, kCodeItem));
    // Shares the title's rectangle, drawn from the right while the title is drawn from the left.
    dc.DrawText(m_stock.IsAvailable() ? m_stock.GetCode() + " " + m_stock.GetName() : std::string(kNoStock), &title,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE);

    // Column edges from the shares, the last column taking what is left.
    const std::vector<std::string> heading = GetHeading();
    std::vector<int> shares = GetColumnShares();
    // Missing shares are filled with an equal part of 100 and surplus ones dropped, so each
    // heading has exactly one column. The empty test avoids a division by zero.
    shares.resize(heading.size(), heading.empty() ? 0 : 100 / int(heading.size()));
    std::vector<int> lefts;
    int x = client.left;
    for (int share : shares) {
        lefts.push_back(x);
        // With a width of 800 and shares 10, 15, 25 and 50 the columns start at 0, 80, 200 and
        // 400. Integer division may lose a pixel or so, which the last column takes up by running
        // to the client edge.
        x += client.Width() * share / 100;
    }
    // Draws in whatever text colour is set, so callers choose the colour first. Cells beyond the
    // last column are ignored, and long texts end in an ellipsis.
    auto drawRow = [&](const std::vector<std::string>& cells, int top) {
        for (size_t c = 0; c < cells.size() && c < lefts.size(); ++c) {
            const int right = c + 1 < lefts.size() ? lefts[c + 1] : client.right;
            CRect cell(lefts[c] + padding, top, right - padding, top + line);
            dc.DrawText(cells[c], &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    };
    const int headTop = client.top + line * kTitleLines;
    dc.SetTextColor(CStyle::GetColor(kHeadGroup, kHeadTextItem));
    drawRow(heading, headTop);
    CPen headPen(PS_SOLID, 1, CStyle::GetColor(kHeadGroup, kHeadLineItem));
    CPen* oldPen = dc.SelectObject(&headPen);
    dc.MoveTo(client.left, headTop + line - 1);
    dc.LineTo(client.right, headTop + line - 1);

    const std::vector<std::vector<std::string>> rows = GetRows();
    CPen selectedPen(PS_SOLID, 1, CStyle::GetColor(kStyleGroup, kSelectedItem));
    int top = headTop + line;
    // Stops at the first row that would start below the pane. Afterwards top is just under the
    // last drawn row, which is where the status goes.
    for (size_t r = 0; r < rows.size() && top < client.bottom; ++r, top += line) {
        dc.SetTextColor(CStyle::GetColor(kStyleGroup, kTextItem));
        drawRow(rows[r], top);
        if (int(r) == m_selected) {
            dc.SelectObject(&selectedPen);
            dc.MoveTo(client.left, top);
            // The right edge of the client area lies outside it, so the frame is drawn at right -
            // 1. LineTo leaves out its end point, and each next segment starts by drawing it.
            dc.LineTo(client.right - 1, top);
            dc.LineTo(client.right - 1, top + line - 1);
            dc.LineTo(client.left, top + line - 1);
            dc.LineTo(client.left, top);
        }
    }
    const std::string status = GetStatus();
    if (!status.empty()) {
        CRect below(client.left + padding, top, client.right - padding, top + line);
        dc.SetTextColor(CStyle::GetColor(kStyleGroup, kCodeItem));
        dc.DrawText(status, &below, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The original pen goes back before headPen and selectedPen are destroyed at the end of the
    // function, since a pen must not be deleted while selected.
    dc.SelectObject(oldPen);
}
