#pragma once

#include "engine/Stock.h"

#include <string>
#include <vector>

class CDC;

// The columns of the quote list, by field number, and their widths in the
// scheme's list font: each column is as wide as its heading, a typical
// value and every value it has shown in this font, so that no text is cut.
// Widths only grow while the font stays; a new font (the scheme's font
// size) measures them again.
class CQuoteColumns {
public:
    CQuoteColumns();

    // 代码 名称 最新 涨跌 涨幅 买价 卖价 总手 现手 昨收 今开 最高 最低 总金额.
    static const std::vector<STKFIELD_TYPE>& AllFields();
    const std::vector<STKFIELD_TYPE>& Fields() const { return m_fields; }
    size_t Count() const { return m_fields.size(); }
    // Code and name are left-aligned, the numbers right-aligned.
    static bool IsText(size_t column) { return column < 2; }

    // Measures the headings and typical values, then the rows' texts.
    void Fit(const std::vector<CStock>& rows);
    int Width(size_t column) const;
    int Left(size_t column) const;
    int TotalWidth() const;
    // The column under a client x; -1 right of the last.
    int ColumnAt(int x) const;
    int RowHeight() const { return m_rowHeight; }
    // Room left and right of a cell's text.
    static int Padding();

    // The cell's text as the list shows it ("-" for none), with its colour.
    static std::string CellText(const CStock& stock, STKFIELD_TYPE field, COLORREF* colour = nullptr);

private:
    void Reset(int fontKey, const SIZE& glyph);
    void Grow(size_t column, const CDC& dc, const std::string& text);

    std::vector<STKFIELD_TYPE> m_fields;
    std::vector<int> m_widths;
    int m_rowHeight = 0;
    int m_fontKey = -1;
};
