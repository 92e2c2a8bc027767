#pragma once

#include "engine/Stock.h"

#include <string>
#include <utility>
#include <vector>

class CDC;

// The columns of the quote list, by field number, and their widths in the
// scheme's list font: each column is as wide as its heading, a typical
// value and every value it has shown in this font, so that no text is cut.
// Widths only grow while the font stays; a new font (the scheme's font
// size) measures them again.
//
// Laid out in a client width (Place), the code and the name stay at the
// left while they leave room for any other column, and the columns after
// them scroll sideways whole columns at a time, so that every column can be
// reached however narrow the list or large the font.
class CQuoteColumns {
public:
    CQuoteColumns();

    // 代码 名称 最新 涨跌 涨幅 买价 卖价 总手 现手 昨收 今开 最高 最低 总金额.
    static const std::vector<STKFIELD_TYPE>& AllFields();
    const std::vector<STKFIELD_TYPE>& Fields() const { return m_fields; }
    size_t Count() const { return m_fields.size(); }
    // Code and name are left-aligned, the numbers right-aligned.
    static bool IsText(size_t column) { return column < kFixed; }

    // Measures the headings and typical values (again after a new font),
    // then the rows' texts; true when a width changed.
    bool Fit(const std::vector<CStock>& rows);
    // Widens columns for texts they now show (column, text); true when one
    // widened.
    bool Grow(const std::vector<std::pair<size_t, std::string>>& texts);
    // The scheme's font is no longer the one the widths were measured in.
    bool FontChanged() const;
    int Width(size_t column) const;
    // Unscrolled: the sum of the widths before the column.
    int Left(size_t column) const;
    int TotalWidth() const;
    int RowHeight() const { return m_rowHeight; }
    // Room left and right of a cell's text.
    static int Padding();

    // Lays the columns out in a client width, keeping the first scrolled
    // column where it can.
    void Place(int width);
    // Scrolls by whole columns (below 0 to the left); false when it cannot.
    bool Scroll(int columns);
    // Scrolls to the column whose left edge is nearest `offset` pixels of
    // the scrolled part; false when that is where it is.
    bool ScrollToOffset(int offset);
    // More columns than the width shows.
    bool Overflows() const { return TotalWidth() > m_width; }
    // The columns that stay at the left, and their width.
    size_t Fixed() const { return m_fixed; }
    int FixedWidth() const { return Left(m_fixed); }
    // The scrolled part hidden on the left, and the most it can be.
    int Offset() const { return Left(m_first) - Left(m_fixed); }
    int MaxOffset() const { return Left(LastFirst()) - Left(m_fixed); }
    // A column's left edge in the client, scrolled; -1 for a column
    // scrolled out on the left.
    int X(size_t column) const;
    // The column under a client x, scrolled; -1 right of the last.
    int ColumnAt(int x) const;

    // The cell's text as the list shows it ("-" for none), with its colour.
    static std::string CellText(const CStock& stock, STKFIELD_TYPE field, COLORREF* colour = nullptr);

private:
    static constexpr size_t kFixed = 2;

    void Reset(int fontKey, const SIZE& glyph);
    bool Grow(size_t column, const CDC& dc, const std::string& text);
    // The first scrolled column from which every column to the last fits.
    size_t LastFirst() const;

    std::vector<STKFIELD_TYPE> m_fields;
    std::vector<int> m_widths;
    int m_rowHeight = 0;
    int m_fontKey = -1;
    int m_width = 0;            // the client width laid out in
    size_t m_fixed = kFixed;    // columns that stay at the left
    size_t m_first = kFixed;    // the first scrolled column shown
};
