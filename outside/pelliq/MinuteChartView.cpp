#include "outside/pelliq/MinuteChartView.h"

#include "engine/MinuteRequest.h"
#include "engine/PeriodTime.h"
#include "engine/Style.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cmath>

using QuoteRequest::CMinuteRequest;
using QuoteRequest::TMinuteData;

namespace {

const char* const kPriceLineItem = "分时线";
const char* const kAverageLineItem = "分时均线";
const char* const kVolumeItem = "成交量";
const char* const kColumnItem = "纵坐标线";

const char* const kShowMinutes = "分时图";
const char* const kNoStock = "未选择品种";

// The header's fields: last, change, change %, open, high, low, volume, amount.
const std::vector<STKFIELD_TYPE> kHeaderFields = {4, 5, 3, 9, 10, 11, 6, 14};
// The scale never gets narrower than this share of the reference price
// (a flat line still shows as a line in the middle).
constexpr double kMinRangeShare = 0.002;
// An average further than this factor from the price is in lots, not
// shares, and is divided by the lot size.
constexpr double kAverageInLotsFactor = 5.0;
// Price labels: the reference price and this many steps above and below.
constexpr int kScaleSteps = 4;
// The axis marks a full hour inside a period.
constexpr int kMinutesPerMark = 60;
// Texts the scales are measured with.
const char* const kPercentSample = "-10.00%";
// Where the two fallback colours come from when the scheme's lines would
// vanish into the frame: the plain text colour and the volume colour.
const char* const kDefaultGroup = "默认";
const char* const kDefaultTextItem = "文本";

}

IMPLEMENT_DYNCREATE(CMinuteChartView, CQuoteView)

bool CMinuteChartView::IsOwnCommand(const std::string& name) const
{
    return name == kShowMinutes || CStockPane::IsOwnCommand(name);
}

void CMinuteChartView::ClearData()
{
    m_points.clear();
    SetCross(-1);
}

void CMinuteChartView::AskData()
{
    Hold(NewRequest<CMinuteRequest>());
}

void CMinuteChartView::OnReply(CRequest* request)
{
    if (!request || request != GetHeld())
        return;
    Prepare();
    Redraw();
}

size_t CMinuteChartView::GetMinuteCount() const
{
    return GetHeld() ? Held<CMinuteRequest>()->m_minutes.size() : 0;
}

int CMinuteChartView::GetSlotCount() const
{
    return std::max(2, GetStock().GetMinuteCount());
}

void CMinuteChartView::Prepare()
{
    m_points.clear();
    const CMinuteRequest* request = Held<CMinuteRequest>();
    if (!request)
        return;
    const std::vector<TMinuteData>& minutes = request->m_minutes;
    // Measured as the header and the quote list measure: a contract against
    // its previous settlement.
    m_reference = GetStock().ReferencePrice();
    if (!(m_reference > 0))
        m_reference = request->m_refPrice;
    if (!(m_reference > 0) && !minutes.empty())
        m_reference = minutes.front().m_price;
    const double lot = std::max(1, GetStock().GetHand());
    const int last = GetSlotCount() - 1;
    double volume = 0;
    m_maxVolume = 0;
    double range = m_reference * kMinRangeShare;
    // Every trade of the day lies between its lowest and highest price: an
    // average outside them (an index's amount over its volume, an amount
    // carrying a contract's multiplier) is no price of this chart.
    const auto [lowest, highest] = TradedRange(minutes);
    for (const TMinuteData& m : minutes) {
        if (!(m.m_price > 0))
            continue;
        TPoint point;
        point.time = m.m_time;
        // A minute is stamped with the time it ends at: the second before
        // lies in it.
        point.slot = std::clamp(GetStock().GetOffsetByTime(m.m_time - CTimeSpan(1)), 0, last);
        point.price = m.m_price;
        point.volume = std::max(0.0, double(m.m_volume) - volume);
        volume = std::max(volume, double(m.m_volume));
        if (m.m_volume > 0) {
            point.average = double(m.m_amount) / double(m.m_volume);
            if (point.average > point.price * kAverageInLotsFactor)
                point.average /= lot;
            if (point.average < lowest || point.average > highest)
                point.average = 0;
        }
        range = std::max(range, std::fabs(point.price - m_reference));
        if (point.average > 0)
            range = std::max(range, std::fabs(point.average - m_reference));
        m_maxVolume = std::max(m_maxVolume, point.volume);
        m_points.push_back(point);
    }
    m_priceScale.low = m_reference - range;
    m_priceScale.high = m_reference + range;
    KeepCross();
}

std::pair<double, double> CMinuteChartView::TradedRange(const std::vector<TMinuteData>& minutes) const
{
    // The report's day range where it has one, widened by the minutes'
    // prices and by a price step either way (the average is a float).
    const CStock& stock = GetStock();
    double lowest = stock.MinPrice() > 0 ? stock.MinPrice() : HUGE_VAL;
    double highest = stock.MaxPrice() > 0 ? stock.MaxPrice() : 0;
    for (const TMinuteData& m : minutes)
        if (m.m_price > 0) {
            lowest = std::min(lowest, double(m.m_price));
            highest = std::max(highest, double(m.m_price));
        }
    const double step = std::max(stock.GetMindiff(), std::pow(10.0, -CChartPainter::Precision(stock)));
    return {lowest - step, highest + step};
}

std::vector<CMinuteChartView::TAxisLabel> CMinuteChartView::GetAxisLabels() const
{
    std::vector<TAxisLabel> labels;
    std::vector<CPeriodTime> periods;
    GetStock().GetPeriodTime(periods);
    int slot = 0;
    const CPeriodTime* previous = nullptr;
    for (const CPeriodTime& period : periods) {
        const int length = period.Minutes();
        if (length <= 0)
            continue;
        TAxisLabel start{slot, period.m_begin.FormatHHMM(':'), previous != nullptr};
        // A break: where the period before ended, and where this one begins.
        if (previous && !(previous->m_end == period.m_begin))
            start.text = previous->m_end.FormatHHMM(':') + "/" + start.text;
        labels.push_back(start);
        for (int mark = kMinutesPerMark; mark < length; mark += kMinutesPerMark)
            labels.push_back({slot + mark, GetStock().GetTimeByOffset(slot + mark).FormatHHMM(':'), false});
        slot += length;
        previous = &period;
    }
    if (previous)
        labels.push_back({slot, previous->m_end.FormatHHMM(':'), false});
    return labels;
}

COLORREF CMinuteChartView::PriceLineColour()
{
    return CChartPainter::LineColour(kPriceLineItem, CStyle::GetColor(kDefaultGroup, kDefaultTextItem));
}

COLORREF CMinuteChartView::AverageLineColour()
{
    return CChartPainter::LineColour(kAverageLineItem, CChartPainter::Colour(kVolumeItem));
}

COLORREF CMinuteChartView::VolumeColour()
{
    return CChartPainter::Colour(kVolumeItem);
}

void CMinuteChartView::Layout(const RECT& area)
{
    const int padding = CChartPainter::PanePadding();
    const double widest = std::max(m_priceScale.high, GetStock().ReferencePrice() * 1.1);
    const std::string price = CChartPainter::Price(widest, CChartPainter::Precision(GetStock()));
    const int leftWidth = int(CChartPainter::TextExtent(price).cx) + 2 * padding;
    const int rightWidth = int(CChartPainter::TextExtent(kPercentSample).cx) + 2 * padding;
    TLayout& l = m_layout;
    static_cast<CChartPainter::TPanes&>(l) = CChartPainter::Panes(area, leftWidth, rightWidth, padding);
    l.leftScale = CRect(area.left, l.price.top, l.price.left, l.volume.bottom);
    l.rightScale = CRect(l.price.right, l.price.top, area.right, l.volume.bottom);
    m_priceScale.top = l.price.top + 1;
    m_priceScale.bottom = l.price.bottom - 2;
}

int CMinuteChartView::XOf(int slot) const
{
    const CRect& pane = m_layout.price;
    return pane.left + 1 + int(std::lround(double(slot) * (pane.Width() - 3) / double(GetSlotCount() - 1)));
}

CPoint CMinuteChartView::PricePoint(size_t index) const
{
    if (index >= m_points.size())
        return CPoint(-1, -1);
    return CPoint(XOf(m_points[index].slot), m_priceScale.YOf(m_points[index].price));
}

int CMinuteChartView::VolumeTop(size_t index) const
{
    if (index >= m_points.size() || !(m_maxVolume > 0))
        return VolumeBottom();
    if (!(m_points[index].volume > 0))
        return VolumeBottom();
    // Any volume shows: one pixel at least.
    const int height = m_layout.volume.Height() - 3;
    return VolumeBottom() - std::max(1, int(std::lround(m_points[index].volume / m_maxVolume * height)));
}

std::vector<CChartPainter::TReadout> CMinuteChartView::GetReadout() const
{
    if (GetCross() < 0 || GetCross() >= int(m_points.size()))
        return {};
    const TPoint& p = m_points[size_t(GetCross())];
    const int precision = CChartPainter::Precision(GetStock());
    const COLORREF flat = CChartPainter::ChangeColour(0, 0);
    return {
        {"时间", p.time.FormatHHMM(':'), flat},
        {"价格", CChartPainter::Price(p.price, precision), CChartPainter::ChangeColour(p.price, m_reference)},
        {"均价", p.average > 0 ? CChartPainter::Price(p.average, precision) : std::string("-"),
         CChartPainter::ChangeColour(p.average, m_reference)},
        {"涨幅", CChartPainter::Percent(m_reference > 0 ? p.price / m_reference - 1.0 : 0.0),
         CChartPainter::ChangeColour(p.price, m_reference)},
        {"成交量", CChartPainter::Lots(p.volume, GetStock().GetHand()), CStyle::VolTextColor()},
    };
}

int CMinuteChartView::PointAt(CPoint place) const
{
    const CRect& pane = m_layout.price;
    const double slot = double(place.x - pane.left - 1) * double(GetSlotCount() - 1) / std::max(1, pane.Width() - 3);
    auto it = std::upper_bound(m_points.begin(), m_points.end(), slot,
                               [](double s, const TPoint& p) { return s < double(p.slot); });
    return it == m_points.begin() ? 0 : int(it - m_points.begin()) - 1;
}

void CMinuteChartView::DrawPicture(CDC& dc)
{
    if (!GetStock().IsAvailable()) {
        dc.SetTextColor(CStyle::NormalTextColor());
        dc.DrawText(kNoStock, &m_layout.header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    CChartPainter::Header(dc, m_layout.header, GetStock(), kHeaderFields);
    if (m_layout.price.Width() <= 4 || m_layout.price.Height() <= 4)
        return;
    DrawPanes(dc);
    DrawAxis(dc);
    if (m_points.empty() || !(m_reference > 0))
        return;
    DrawVolumes(dc);
    DrawLines(dc);
    if (GetCross() >= 0 && GetCross() < int(m_points.size()))
        DrawCross(dc, PricePoint(size_t(GetCross())));
}

void CMinuteChartView::DrawPanes(CDC& dc)
{
    CChartPainter::Frame(dc, m_layout.price);
    CChartPainter::Frame(dc, m_layout.volume);
    if (!(m_reference > 0))
        return;
    // The reference price across the middle, the other steps dotted.
    const COLORREF grid = CChartPainter::GridColour();
    for (int i = 1; i < 2 * kScaleSteps; ++i) {
        const double value = m_priceScale.low + (m_priceScale.high - m_priceScale.low) * i / (2 * kScaleSteps);
        CChartPainter::HorizontalLine(dc, m_layout.price.left, m_layout.price.right - 1, m_priceScale.YOf(value), grid,
                                      i == kScaleSteps ? PS_SOLID : PS_DOT);
    }
    CChartPainter::ScaleLabels(dc, m_priceScale, m_layout.leftScale, m_layout.rightScale, 2 * kScaleSteps,
                               CChartPainter::Precision(GetStock()), m_reference);
    // The largest minute volume at the top of its pane.
    if (m_maxVolume > 0) {
        dc.SetTextColor(CChartPainter::ScaleTextColour());
        CRect top(m_layout.leftScale.left, m_layout.volume.top, m_layout.leftScale.right - CChartPainter::PanePadding(),
                  m_layout.volume.bottom);
        dc.DrawText(CChartPainter::Lots(m_maxVolume, GetStock().GetHand()), &top, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    }
}

void CMinuteChartView::DrawAxis(CDC& dc)
{
    const COLORREF column = CChartPainter::Colour(kColumnItem);
    dc.SetTextColor(CChartPainter::ScaleTextColour());
    int drawnRight = m_layout.axis.left - 1;
    for (const TAxisLabel& label : GetAxisLabels()) {
        const int x = XOf(label.slot);
        if (label.slot > 0 && label.slot < GetSlotCount() - 1) {
            for (const CRect* pane : {&m_layout.price, &m_layout.volume})
                CChartPainter::VerticalLine(dc, x, pane->top, pane->bottom - 1, column,
                                            label.periodStart ? PS_SOLID : PS_DOT);
        }
        const int width = int(dc.GetTextExtent(label.text).cx);
        int left = std::clamp(x - width / 2, int(m_layout.axis.left), int(m_layout.axis.right) - width);
        if (left <= drawnRight)
            continue;   // no room: the label before keeps its place
        CRect cell(left, m_layout.axis.top, left + width, m_layout.axis.bottom);
        dc.DrawText(label.text, &cell, DT_LEFT | DT_TOP | DT_SINGLELINE);
        drawnRight = left + width + dc.GetTextExtent(" ").cx;
    }
}

void CMinuteChartView::DrawVolumes(CDC& dc)
{
    CPen pen(PS_SOLID, 1, VolumeColour());
    CPen* old = dc.SelectObject(&pen);
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (!(m_points[i].volume > 0))
            continue;
        // Down from the top: a line stops short of its end.
        const int x = XOf(m_points[i].slot);
        dc.MoveTo(x, VolumeTop(i));
        dc.LineTo(x, VolumeBottom() + 1);
    }
    dc.SelectObject(old);
}

void CMinuteChartView::DrawLines(CDC& dc)
{
    auto line = [&](COLORREF colour, auto valueOf) {
        std::vector<CPoint> points;
        for (const TPoint& p : m_points)
            if (valueOf(p) > 0)
                points.emplace_back(XOf(p.slot), m_priceScale.YOf(valueOf(p)));
        CChartPainter::Polyline(dc, points, colour, PS_SOLID);
        // A line stops short of its last point: the newest minute too.
        if (!points.empty())
            dc.SetPixel(points.back().x, points.back().y, colour);
    };
    line(AverageLineColour(), [](const TPoint& p) { return p.average; });
    line(PriceLineColour(), [](const TPoint& p) { return p.price; });
}
