/*
 * Draws the parts charts share onto a device context handed in, and formats their numbers as text.
 * It keeps no state of its own: colours and the font are fetched from CStyle at each call. Panes
 * measures the font off screen and needs no context, while the drawing methods measure with the
 * font selected in theirs, so Begin has to run before them. Lines, frames and the crosshair all
 * come down to Polyline.
 */
#include "outside/pelliq/ChartPainter.h"

#include "engine/Style.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kChartGroup = "分析";
const char* const kFontItem = "普通文本";
const char* const kFrameItem = "图形框线";
const char* const kRiseItem = "上涨文本";
const char* const kFlatItem = "平盘文本";
const char* const kFallItem = "下跌文本";
const char* const kScaleItem = "坐标文本";
const char* const kGridItem = "横坐标线";
const char* const kCrossItem = "十字光标";
const char* const kTipBackItem = "游标背景";
const char* const kTipTextItem = "游标文字";
// Room around texts, before DPI scaling.
constexpr int kPadding = 3;
// Room around the panes, between the two and beside their scales, before
// DPI scaling.
constexpr int kPanePadding = 4;
// The price pane's share of the height the two panes take, in percent.
constexpr int kPricePaneShare = 72;
// The precision the field catalogue falls back to is 3; prices are shown
// with no more than this many decimals.
constexpr int kMostDecimals = 6;
constexpr double kTenThousand = 1e4;
constexpr double kHundredMillion = 1e8;

}

// Pixel rows grow downwards, so the value's share of the span is taken off the bottom. With low
// 10, high 20, top 0 and bottom 100, the value 15 lands on row 50. Values outside the scale are
// not clamped and give rows outside the pane.
int CChartPainter::TScale::YOf(double value) const
{
    const double span = high - low;
    // Written as a negation so that a NaN span is caught along with an empty or reversed one; all
    // of them put the value at mid-pane, without a division by zero.
    if (!(span > 0))
        return (top + bottom) / 2;
    return int(std::lround(bottom - (value - low) / span * double(bottom - top)));
}

// The inverse of YOf: on a scale from 10 to 20 over rows 0 to 100, row 25 gives 17.5. A pane
// without height gives low instead of dividing by zero.
double CChartPainter::TScale::ValueAt(int y) const
{
    return bottom == top ? low : low + double(bottom - y) / double(bottom - top) * (high - low);
}

COLORREF CChartPainter::Colour(const char* item)
{
    return CStyle::GetColor(kChartGroup, item);
}

COLORREF CChartPainter::FrameColour()
{
    return Colour(kFrameItem);
}

COLORREF CChartPainter::GridColour()
{
    return Colour(kGridItem);
}

COLORREF CChartPainter::ScaleTextColour()
{
    return Colour(kScaleItem);
}

COLORREF CChartPainter::LineColour(const char* item, COLORREF fallback)
{
    const COLORREF colour = Colour(item);
    return colour == FrameColour() ? fallback : colour;
}

// A NaN on either side fails both comparisons and gets the flat colour.
COLORREF CChartPainter::ChangeColour(double value, double reference)
{
    if (value > reference)
        return Colour(kRiseItem);
    if (value < reference)
        return Colour(kFallItem);
    return Colour(kFlatItem);
}

CFont* CChartPainter::Font()
{
    return CStyle::GetFont(kChartGroup, kFontItem);
}

// Measures whatever font the context holds, so it agrees with FontLineHeight only after Begin.
int CChartPainter::LineHeight(CDC& dc)
{
    return int(dc.GetTextExtent("0").cy);
}

// The font stays selected when this returns; without one from the style the context keeps its own.
void CChartPainter::Begin(CDC& dc)
{
    if (CFont* font = Font())
        dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
}

int CChartPainter::FontLineHeight()
{
    return int(TextExtent("0").cy);
}

CSize CChartPainter::TextExtent(const std::string& text)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* font = Font();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize extent = dc.GetTextExtent(text);
    // The style's font is taken out again before the local context is destroyed.
    if (old)
        dc.SelectObject(old);
    return extent;
}

int CChartPainter::PanePadding()
{
    return CStyle::_DpiAdj(kPanePadding);
}

// With an area 400 high, a line of 16, padding 4 and gap 10, the header takes rows 0 to 20 and the
// axis 380 to 400. That leaves 350 for the panes: the price pane gets 252 of them and ends at 272,
// the volume pane runs from 282 to 380.
CChartPainter::TPanes CChartPainter::Panes(const RECT& area, int leftWidth, int rightWidth, int gap)
{
    const int line = FontLineHeight();
    const int padding = PanePadding();
    TPanes p;
    p.header = CRect(area.left + padding, area.top, area.right - padding, area.top + line + padding);
    // In an area narrower than its two scales the panes shrink to zero width instead of turning
    // inside out.
    const int left = area.left + leftWidth, right = std::max(left, int(area.right) - rightWidth);
    const int axisTop = std::max(int(p.header.bottom), int(area.bottom) - line - padding);
    const int paneHeight = std::max(0, axisTop - int(p.header.bottom) - gap);
    const int priceBottom = int(p.header.bottom) + paneHeight * kPricePaneShare / 100;
    p.price = CRect(left, p.header.bottom, right, priceBottom);
    p.volume = CRect(left, priceBottom + gap, right, axisTop);
    p.axis = CRect(left, axisTop, right, area.bottom);
    return p;
}

void CChartPainter::Polyline(CDC& dc, const std::vector<CPoint>& points, COLORREF colour, int style)
{
    if (points.empty())
        return;
    CPen pen(style, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        dc.LineTo(points[i]);
    // The pen is local, so the old one must be back in the context before it is destroyed.
    dc.SelectObject(old);
}

void CChartPainter::Outline(CDC& dc, const RECT& area, COLORREF colour)
{
    // A rectangle's right and bottom lie just outside it, hence the step back by one. The path
    // returns to its first point, so the end point a line leaves out is already drawn.
    const int right = area.right - 1, bottom = area.bottom - 1;
    Polyline(dc, {{area.left, area.top}, {right, area.top}, {right, bottom}, {area.left, bottom}, {area.left, area.top}},
             colour, PS_SOLID);
}

void CChartPainter::Frame(CDC& dc, const RECT& area)
{
    Outline(dc, area, Colour(kFrameItem));
}

void CChartPainter::HorizontalLine(CDC& dc, int left, int right, int y, COLORREF colour, int style)
{
    Polyline(dc, {{left, y}, {right, y}}, colour, style);
}

void CChartPainter::VerticalLine(CDC& dc, int x, int top, int bottom, COLORREF colour, int style)
{
    Polyline(dc, {{x, top}, {x, bottom}}, colour, style);
}

// A reference of zero or less means there is none: labels then take the plain scale colour and the
// percent column stays empty.
void CChartPainter::ScaleLabels(CDC& dc, const TScale& scale, const RECT& left, const RECT& right, int count,
                                int precision, double reference)
{
    const int line = LineHeight(dc);
    const int padding = CStyle::_DpiAdj(kPadding);
    for (int i = 0; i <= count; ++i) {
        // From 10 to 20 with a count of 4 this gives 10, 12.5, 15, 17.5 and 20. A count of 0 gives
        // a single label at low.
        const double value = scale.low + (scale.high - scale.low) * i / std::max(count, 1);
        // Half a line up centres the text on its level.
        int y = scale.YOf(value) - line / 2;
        y = std::clamp(y, scale.top, scale.bottom - line);
        dc.SetTextColor(reference > 0 ? ChangeColour(value, reference) : ScaleTextColour());
        CRect cell(left.left, y, left.right - padding, y + line);
        dc.DrawText(Price(value, precision), &cell, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        if (reference > 0 && right.right > right.left) {
            CRect percent(right.left + padding, y, right.right, y + line);
            // Against a reference of 10, the value 11 reads 10.00%.
            dc.DrawText(Percent(value / reference - 1.0), &percent, DT_LEFT | DT_TOP | DT_SINGLELINE);
        }
    }
}

// Each text starts where the one before ended plus two spaces' width. The result includes that
// last gap and can lie beyond the row's right edge, since the check comes after drawing.
int CChartPainter::Header(CDC& dc, const RECT& row, const CStock& stock, const std::vector<STKFIELD_TYPE>& fields)
{
    const int gap = dc.GetTextExtent("  ").cx;
    int x = row.left;
    auto put = [&](const std::string& text, COLORREF colour) {
        dc.SetTextColor(colour);
        CRect cell(x, row.top, row.right, row.bottom);
        dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += int(dc.GetTextExtent(text).cx) + gap;
    };
    put(stock.GetCode() + " " + stock.GetName(), CStyle::StockNameColor());
    for (STKFIELD_TYPE field : fields) {
        std::string text;
        COLORREF colour = CStyle::NormalTextColor();
        if (!stock.GetFieldStrValue(field, text, colour) || text.empty())
            text = "-";
        put(CStock::GetFieldName(field) + " " + text, colour);
        if (x >= row.right)
            break;
    }
    return x;
}

void CChartPainter::Crosshair(CDC& dc, const RECT& area, CPoint at)
{
    const COLORREF colour = Colour(kCrossItem);
    HorizontalLine(dc, area.left, area.right, at.y, colour, PS_SOLID);
    VerticalLine(dc, at.x, area.top, area.bottom, colour, PS_SOLID);
}

void CChartPainter::Readout(CDC& dc, const RECT& area, int x, const std::vector<TReadout>& lines)
{
    if (lines.empty())
        return;
    const int line = LineHeight(dc);
    const int padding = CStyle::_DpiAdj(kPadding);
    int labelWidth = 0, textWidth = 0;
    for (const TReadout& r : lines) {
        labelWidth = std::max<int>(labelWidth, dc.GetTextExtent(r.label).cx);
        textWidth = std::max<int>(textWidth, dc.GetTextExtent(r.text).cx);
    }
    // Four paddings: one at each edge and two between the columns. Labels 30 wide, texts 50 wide
    // and padding 3 make a box 92 wide.
    const int width = labelWidth + textWidth + 4 * padding;
    const int height = int(lines.size()) * line + 2 * padding;
    // The corner away from the cursor, so that the box never hides it.
    const bool onLeft = x > (area.left + area.right) / 2;
    // One pixel is left free beside the area's border. In an area from 0 to 600, a cursor at 450
    // puts that box at 1, a cursor at 100 puts it at 507.
    const int left = onLeft ? area.left + 1 : area.right - width - 1;
    CRect box(left, area.top + 1, left + width, area.top + 1 + height);
    dc.FillSolidRect(box, Colour(kTipBackItem));
    Outline(dc, box, Colour(kCrossItem));
    int y = box.top + padding;
    for (const TReadout& r : lines) {
        dc.SetTextColor(Colour(kTipTextItem));
        CRect label(box.left + padding, y, box.left + padding + labelWidth, y + line);
        dc.DrawText(r.label, &label, DT_LEFT | DT_TOP | DT_SINGLELINE);
        dc.SetTextColor(r.colour);
        CRect text(box.right - padding - textWidth, y, box.right - padding, y + line);
        dc.DrawText(r.text, &text, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        y += line;
    }
}

std::string CChartPainter::Price(double value, int precision)
{
    char text[48];
    // A negative precision would make printf fall back to six decimals; clamped, it gives none.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, kMostDecimals), value);
    return text;
}

int CChartPainter::Precision(const CStock& stock)
{
    // Clamped while still a LONG, so the conversion to int cannot lose anything.
    return int(std::clamp<LONG>(stock.GetPrecision(), 0, kMostDecimals));
}

// The unit is chosen by magnitude, so negative amounts scale alike. 123456789 shares in lots of
// 100 are 1234567.89 lots and read 123.5万, while 50000 lots stay written out because 万 begins at
// 100000. A lot below 1 counts as 1.
std::string CChartPainter::Lots(double shares, int lot)
{
    const double lots = shares / std::max(lot, 1);
    char text[48];
    if (std::fabs(lots) >= kHundredMillion)
        std::snprintf(text, sizeof text, "%.2f亿", lots / kHundredMillion);
    else if (std::fabs(lots) >= kTenThousand * 10)
        std::snprintf(text, sizeof text, "%.1f万", lots / kTenThousand);
    else
        std::snprintf(text, sizeof text, "%.0f", lots);
    return text;
}

std::string CChartPainter::Percent(double share)
{
    char text[32];
    // A share shown as zero at two decimals carries no sign.
    const double percent = share * 100.0;
    // A share of -0.00004 is -0.004 percent and would otherwise print as -0.00%.
    std::snprintf(text, sizeof text, "%.2f%%", std::fabs(percent) < 0.005 ? 0.0 : percent);
    return text;
}
