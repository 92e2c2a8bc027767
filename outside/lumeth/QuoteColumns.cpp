#include "outside/lumeth/QuoteColumns.h"

#include "engine/Style.h"
#include "platform/qt/DC.h"

#include <algorithm>
#include <cstdlib>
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
// What a font is told by: the extent of one character.
const char* const kGlyph = "字";

int FontKeyOf(const SIZE& glyph)
{
    return int(glyph.cx) * 1000 + int(glyph.cy);
}

// A context in the list's font, for measuring.
struct ListFontDC {
    ListFontDC()
    {
        dc.CreateCompatibleDC(nullptr);
        if (CFont* font = CStyle::GetFont(kFontGroup, kFontItem))
            old = dc.SelectObject(font);
    }
    ~ListFontDC()
    {
        if (old)
            dc.SelectObject(old);
    }
    CDC dc;
    CFont* old = nullptr;
};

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

bool CQuoteColumns::Grow(size_t column, const CDC& dc, const std::string& text)
{
    const int width = int(dc.GetTextExtent(text).cx) + 2 * Padding() + kRoundingSlack;
    if (width <= m_widths[column])
        return false;
    m_widths[column] = width;
    return true;
}

bool CQuoteColumns::Fit(const std::vector<CStock>& rows)
{
    ListFontDC measure;
    const CDC& dc = measure.dc;
    const SIZE glyph = dc.GetTextExtent(kGlyph);
    const int key = FontKeyOf(glyph);
    bool changed = false;
    if (key != m_fontKey) {
        Reset(key, glyph);
        changed = true;
        for (size_t c = 0; c < m_fields.size(); ++c) {
            Grow(c, dc, CStock::GetFieldName(m_fields[c]));
            const STKFIELD_TYPE field = m_fields[c];
            Grow(c, dc, field == 1 ? kCodeSample : field == 2 ? kNameSample : field == 3 ? kPercentSample
                        : field == 14 ? kAmountSample : kNumberSample);
        }
    }
    for (const CStock& stock : rows)
        for (size_t c = 0; c < m_fields.size(); ++c)
            changed = Grow(c, dc, CellText(stock, m_fields[c])) || changed;
    if (changed)
        Place(m_width);
    return changed;
}

bool CQuoteColumns::Grow(const std::vector<std::pair<size_t, std::string>>& texts)
{
    if (texts.empty() || m_fontKey < 0)
        return false;
    ListFontDC measure;
    bool changed = false;
    for (const auto& [column, text] : texts)
        if (column < m_widths.size())
            changed = Grow(column, measure.dc, text) || changed;
    if (changed)
        Place(m_width);
    return changed;
}

bool CQuoteColumns::FontChanged() const
{
    ListFontDC measure;
    return FontKeyOf(measure.dc.GetTextExtent(kGlyph)) != m_fontKey;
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

void CQuoteColumns::Place(int width)
{
    m_width = std::max(0, width);
    // The code and the name stay while the widest other column fits beside
    // them; else they scroll with the rest.
    const int widest = *std::max_element(m_widths.begin() + kFixed, m_widths.end());
    const size_t fixed = Left(kFixed) + widest <= m_width ? kFixed : 0;
    if (fixed != m_fixed)
        m_first = fixed;   // from the start again, the code first
    m_fixed = fixed;
    m_first = std::clamp(m_first, m_fixed, LastFirst());
}

size_t CQuoteColumns::LastFirst() const
{
    // From the last column leftwards while the columns from there still fit.
    size_t first = m_widths.size() - 1;
    int room = m_width - Left(m_fixed) - m_widths[first];
    while (first > m_fixed && room >= m_widths[first - 1])
        room -= m_widths[--first];
    return std::max(first, m_fixed);
}

bool CQuoteColumns::Scroll(int columns)
{
    const long wanted = std::clamp(long(m_first) + columns, long(m_fixed), long(LastFirst()));
    if (size_t(wanted) == m_first)
        return false;
    m_first = size_t(wanted);
    return true;
}

bool CQuoteColumns::ScrollToOffset(int offset)
{
    size_t nearest = m_fixed;
    for (size_t c = m_fixed; c <= LastFirst(); ++c)
        if (std::abs(Left(c) - Left(m_fixed) - offset) < std::abs(Left(nearest) - Left(m_fixed) - offset))
            nearest = c;
    if (nearest == m_first)
        return false;
    m_first = nearest;
    return true;
}

int CQuoteColumns::X(size_t column) const
{
    if (column < m_fixed)
        return Left(column);
    if (column < m_first)
        return -1;
    return Left(column) - Offset();
}

int CQuoteColumns::ColumnAt(int x) const
{
    for (size_t c = 0; c < m_widths.size(); ++c) {
        const int left = X(c);
        if (left >= 0 && x >= left && x < left + m_widths[c] && (c < m_fixed || x >= FixedWidth()))
            return int(c);
    }
    return -1;
}
