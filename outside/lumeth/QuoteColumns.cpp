#include "outside/lumeth/QuoteColumns.h"

#include "engine/Style.h"
#include "platform/qt/DC.h"

#include <algorithm>
#include <numeric>

namespace {

// The list draws in the scheme's text font (the quote view's own).
const char* const kFontGroup = "默认";
const char* const kFontItem = "文本";
// Room above and below a row's text, and left and right of a cell's.
constexpr int kRowPadding = 6;
constexpr int kCellPadding = 6;
// Text extents are whole pixels while a text's own width may be a fraction
// more: a cell this much wider never cuts it.
constexpr int kRoundingSlack = 2;
// The smallest row, before DPI scaling.
constexpr int kLeastRow = 12;
// Typical values, so that a column does not start too narrow for what
// comes: a code, a four-character name, a price, a percentage, a volume
// and an amount.
const char* const kCodeSample = "000000";
const char* const kNameSample = "中国平安";
const char* const kNumberSample = "00000.00";
const char* const kPercentSample = "-00.00%";
const char* const kAmountSample = "0000.00亿";

}

const std::vector<STKFIELD_TYPE>& CQuoteColumns::AllFields()
{
    static const std::vector<STKFIELD_TYPE> fields = {1, 2, 4, 5, 3, 45, 65, 6, 7, 12, 9, 10, 11, 14};
    return fields;
}

CQuoteColumns::CQuoteColumns()
    : m_fields(AllFields())
    , m_widths(m_fields.size(), 0)
{
}

int CQuoteColumns::Padding()
{
    return CStyle::_DpiAdj(kCellPadding);
}

std::string CQuoteColumns::CellText(const CStock& stock, STKFIELD_TYPE field, COLORREF* colour)
{
    std::string text;
    COLORREF shade = 0;
    stock.GetFieldStrValue(field, text, shade);
    if (colour)
        *colour = shade;
    return text.empty() ? std::string("-") : text;
}

void CQuoteColumns::Reset(int fontKey, const SIZE& glyph)
{
    m_fontKey = fontKey;
    std::fill(m_widths.begin(), m_widths.end(), 0);
    m_rowHeight = std::max<int>(glyph.cy, CStyle::_DpiAdj(kLeastRow)) + CStyle::_DpiAdj(kRowPadding);
    m_rowHeight = std::max(m_rowHeight, CStyle::GetCellHeight() + CStyle::_DpiAdj(kRowPadding));
}

void CQuoteColumns::Grow(size_t column, const CDC& dc, const std::string& text)
{
    const int width = int(dc.GetTextExtent(text).cx) + 2 * Padding() + kRoundingSlack;
    m_widths[column] = std::max(m_widths[column], width);
}

void CQuoteColumns::Fit(const std::vector<CStock>& rows)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* font = CStyle::GetFont(kFontGroup, kFontItem);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const SIZE glyph = dc.GetTextExtent("字");
    const int key = int(glyph.cx) * 1000 + int(glyph.cy);
    if (key != m_fontKey) {
        Reset(key, glyph);
        for (size_t c = 0; c < m_fields.size(); ++c) {
            Grow(c, dc, CStock::GetFieldName(m_fields[c]));
            const STKFIELD_TYPE field = m_fields[c];
            Grow(c, dc, field == 1 ? kCodeSample : field == 2 ? kNameSample : field == 3 ? kPercentSample
                        : field == 14 ? kAmountSample : kNumberSample);
        }
    }
    for (const CStock& stock : rows)
        for (size_t c = 0; c < m_fields.size(); ++c)
            Grow(c, dc, CellText(stock, m_fields[c]));
    if (old)
        dc.SelectObject(old);
}

int CQuoteColumns::Width(size_t column) const
{
    return column < m_widths.size() ? m_widths[column] : 0;
}

int CQuoteColumns::Left(size_t column) const
{
    return std::accumulate(m_widths.begin(), m_widths.begin() + std::min(column, m_widths.size()), 0);
}

int CQuoteColumns::TotalWidth() const
{
    return Left(m_widths.size());
}

int CQuoteColumns::ColumnAt(int x) const
{
    int left = 0;
    for (size_t c = 0; c < m_widths.size(); ++c) {
        if (x >= left && x < left + m_widths[c])
            return int(c);
        left += m_widths[c];
    }
    return -1;
}
