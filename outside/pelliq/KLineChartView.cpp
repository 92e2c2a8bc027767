#include "outside/pelliq/KLineChartView.h"

#include "engine/KLineRequest.h"
#include "engine/KLinePeriodList.h"
#include "engine/PowerRequest.h"
#include "engine/Style.h"
#include "outside/formula/FormulaList.h"
#include "outside/pelliq/KLineCache.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

using QuoteRequest::CKLineRequest;
using QuoteRequest::CPowerRequest;

namespace {

const char* const kRiseItem = "阳线边框";
const char* const kRiseFillItem = "阳线底色";
const char* const kFallItem = "阴线边框";
const char* const kTitleItem = "子图标题";
const char* const kLineItems[] = {"指标线1", "指标线2", "指标线3", "指标线4"};
const char* const kLineGroup = "指标线";
const char* const kAdjustedMark = "前复权";

// The averages' colours where the scheme's would vanish into the frame:
// white, yellow, magenta, green, as traders know them.
const COLORREF kLinePalette[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 230, 0)};
// The width a bar takes at each zoom step, before DPI scaling, and the
// step a new chart starts at.
constexpr int kBarWidths[] = {3, 5, 7, 9, 13, 17, 25};
constexpr int kStartZoom = 3;
// Room above the highest and below the lowest price in view.
constexpr double kScaleMargin = 0.03;
constexpr int kScaleSteps = 4;
// Ex-rights flags carry the event's date.
constexpr LONG kEarliestDate = 19000101;
constexpr LONG kLatestDate = 29991231;
const char* const kPriceSample = "00000.00";
// A date label takes its width and this many more bars of room.
constexpr int kLabelGapBars = 2;

// Every record of one day is counted on the shares held before the day: a
// dividend is paid on them and bonus and rights shares are given on them.
// So the day's records are one record with the dividends and the new shares
// added up, whatever order the answer lists them in; taken one after the
// other, a dividend after a bonus would be paid on the new shares as well.
// A record whose split gives no factor adds only its dividend; the rights
// price is the one the rights shares were bought at on average, and the
// base is the first splitting record's.
CCQRecordEx OneRecordOfTheDay(const CCQRecordEx* records, size_t count)
{
    auto narrow = [](double value) {
        using Limits = std::numeric_limits<int32_t>;
        return int32_t(std::lround(std::clamp(value, double(Limits::min()), double(Limits::max()))));
    };
    CCQRecordEx day;
    day.m_flag = records[0].m_flag;
    double dividend = 0, bonus = 0, rights = 0, paid = 0;
    for (size_t i = 0; i < count; ++i) {
        const CCQRecordEx& e = records[i];
        if (e.IsDIVIDEND())
            dividend += e.m_dividend;
        if (!e.IsSPLIT() || !(e.GetSPLIT() > 0))
            continue;
        bonus += e.m_splitA;
        rights += e.m_splitB;
        paid += double(e.m_valueC) * e.m_splitB;
        if (day.m_baseD == 0)
            day.m_baseD = e.m_baseD;
    }
    day.m_dividend = narrow(dividend);
    day.m_splitA = narrow(bonus);
    day.m_splitB = narrow(rights);
    day.m_valueC = day.m_splitB != 0 ? narrow(paid / day.m_splitB) : 0;
    return day;
}

}

IMPLEMENT_DYNCREATE(CKLineChartView, CQuoteView)

CKLineChartView::CKLineChartView()
    : m_period(CKLinePeriodList::kDay)
    , m_zoom(kStartZoom)
{
}

const TFormula& CKLineChartView::PriceFormula()
{
    return CFormulaList::GetFormulas()[0];
}

const TFormula& CKLineChartView::VolumeFormula()
{
    return CFormulaList::GetFormulas()[1];
}

COLORREF CKLineChartView::LineColour(size_t line)
{
    const size_t i = line % std::size(kLineItems);
    const COLORREF colour = CStyle::GetColor(kLineGroup, kLineItems[i]);
    return colour == CChartPainter::FrameColour() ? kLinePalette[i] : colour;
}

COLORREF CKLineChartView::RiseColour()
{
    return CChartPainter::Colour(kRiseItem);
}

COLORREF CKLineChartView::FallColour()
{
    return CChartPainter::Colour(kFallItem);
}

void CKLineChartView::ClearData()
{
    m_exRights.clear();
    m_bars.clear();
    m_last = -1;
    SetCross(-1);
}

bool CKLineChartView::SetPeriod(int period)
{
    std::vector<int> periods;
    CKLinePeriodList::GetPeriodList(periods);
    if (std::find(periods.begin(), periods.end(), period) == periods.end())
        return false;
    if (period == m_period)
        return true;
    m_period = period;
    m_bars.clear();
    m_last = -1;
    SetCross(-1);
    Reload();
    return true;
}

void CKLineChartView::NextPeriod(int steps)
{
    std::vector<int> periods;
    CKLinePeriodList::GetPeriodList(periods);
    const auto it = std::find(periods.begin(), periods.end(), m_period);
    const int count = int(periods.size());
    const int at = it == periods.end() ? 0 : int(it - periods.begin());
    SetPeriod(periods[size_t(((at + steps) % count + count) % count)]);
}

void CKLineChartView::AskData()
{
    // The ex-rights days first: the cached bars may come inside the K-line
    // commit, and the answer to this inside its own.
    Ask(NewRequest<CPowerRequest>());
    auto* request = NewRequest<CKLineRequest>();
    request->m_period = m_period;
    m_stored = false;
    Hold(request);
}

void CKLineChartView::OnReply(CRequest* request)
{
    if (!request)
        return;
    if (TakeSideAnswer(request)) {
        if (auto* power = dynamic_cast<CPowerRequest*>(request))
            m_exRights = UsableExRights(power->m_list);
    } else if (request == GetHeld()) {
        // The cached bars come unanswered; the first answered notice after
        // them is the server's series, kept for the next time.
        const CKLineRequest* klines = Held<CKLineRequest>();
        if (!klines->m_answered) {
            m_stored = false;
        } else if (!m_stored) {
            CKLineCache::Store(GetStock(), m_period, klines->m_klines);
            m_stored = true;
        }
    } else {
        return;
    }
    Prepare();
    Redraw();
}

std::vector<CCQRecordEx> CKLineChartView::UsableExRights(const std::vector<CCQRecordEx>& answer)
{
    std::vector<CCQRecordEx> records;
    for (const CCQRecordEx& e : answer)
        if (e.m_flag >= kEarliestDate && e.m_flag <= kLatestDate && (e.IsSPLIT() || e.IsDIVIDEND()))
            records.push_back(e);
    // Oldest first: a bar before two days takes the first, then the second.
    // Within a day the records take an order of their own, so that the
    // answer's order cannot even choose which record lends the day its base.
    auto fields = [](const CCQRecordEx& e) {
        return std::tie(e.m_flag, e.m_splitA, e.m_splitB, e.m_dividend, e.m_valueC, e.m_baseD);
    };
    std::sort(records.begin(), records.end(),
              [&](const CCQRecordEx& a, const CCQRecordEx& b) { return fields(a) < fields(b); });
    std::vector<CCQRecordEx> days;
    for (auto first = records.begin(); first != records.end();) {
        const auto last =
            std::find_if(first, records.end(), [&](const CCQRecordEx& e) { return e.m_flag != first->m_flag; });
        days.push_back(OneRecordOfTheDay(&*first, size_t(last - first)));
        first = last;
    }
    return days;
}

void CKLineChartView::Adjust(const std::vector<CCQRecordEx>& events, std::vector<TBar>& bars)
{
    if (bars.empty())
        return;
    const LONG newest = bars.back().time.GetDatelong();
    // Every event after a bar's day applies to it, the oldest first: going
    // back, an event passed is applied before those already in the running
    // factor, (scale, shift) standing for price * scale + shift.
    double scale = 1.0, shift = 0.0;
    size_t next = events.size();   // events from here on are after the bar
    for (size_t i = bars.size(); i-- > 0;) {
        const LONG day = bars[i].time.GetDatelong();
        while (next > 0 && events[next - 1].m_flag > day) {
            const CCQRecordEx& e = events[--next];
            if (e.m_flag > newest)
                continue;
            const double split = e.IsSPLIT() && e.GetSPLIT() > 0 ? e.GetSPLIT() : 1.0;
            const double cash = e.IsDIVIDEND() ? e.DIVIDEND() : 0.0;
            // (price - cash) * split, then the later events.
            shift -= scale * split * cash;
            scale *= split;
        }
        TBar& bar = bars[i];
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price = *price * scale + shift;
    }
}

void CKLineChartView::Prepare()
{
    m_bars.clear();
    if (const CKLineRequest* request = Held<CKLineRequest>()) {
        for (const CKLine& k : request->m_klines) {
            if (!(k.m_open > 0) || !(k.m_close > 0))
                continue;
            m_bars.push_back({k.m_time, k.m_open, k.m_high, k.m_low, k.m_close, k.m_volume, k.m_amount});
        }
    }
    const std::vector<TBar> raw = m_bars;
    Adjust(m_exRights, m_bars);
    m_adjusted = false;
    for (size_t i = 0; i < m_bars.size() && !m_adjusted; ++i)
        m_adjusted = m_bars[i].close != raw[i].close;
    std::vector<double> closes, volumes;
    for (const TBar& bar : m_bars) {
        closes.push_back(bar.close);
        volumes.push_back(bar.volume);
    }
    m_priceLines = CFormulaList::Calculate(PriceFormula(), closes);
    m_volumeLines = CFormulaList::Calculate(VolumeFormula(), volumes);
    KeepCross();
    KeepInView();
}

int CKLineChartView::GetBarWidth() const
{
    return CStyle::_DpiAdj(kBarWidths[std::clamp(m_zoom, 0, int(std::size(kBarWidths)) - 1)]);
}

int CKLineChartView::GetVisibleCount() const
{
    const int fit = std::max(1, (m_layout.price.Width() - 2) / std::max(1, GetBarWidth()));
    return std::min(fit, int(m_bars.size()));
}

int CKLineChartView::GetFirstVisible() const
{
    const int last = m_last < 0 ? int(m_bars.size()) - 1 : m_last;
    return std::max(0, last - GetVisibleCount() + 1);
}

void CKLineChartView::KeepInView()
{
    if (m_last >= int(m_bars.size()) - 1)
        m_last = -1;
    if (m_last >= 0)
        m_last = std::max(m_last, GetVisibleCount() - 1);
}

void CKLineChartView::Zoom(int steps)
{
    m_zoom = std::clamp(m_zoom + steps, 0, int(std::size(kBarWidths)) - 1);
    KeepInView();
    Redraw();
}

void CKLineChartView::Scroll(int bars)
{
    if (m_bars.empty())
        return;
    const int last = (m_last < 0 ? int(m_bars.size()) - 1 : m_last) + bars;
    m_last = std::clamp(last, std::min(GetVisibleCount(), int(m_bars.size())) - 1, int(m_bars.size()) - 1);
    KeepInView();
    Redraw();
}

void CKLineChartView::ShowCross()
{
    const int first = GetFirstVisible(), last = first + GetVisibleCount() - 1;
    if (GetCross() < first)
        Scroll(GetCross() - first);
    else if (GetCross() > last)
        Scroll(GetCross() - last);
}

std::vector<CChartPainter::TReadout> CKLineChartView::GetReadout() const
{
    const int cross = GetCross();
    if (cross < 0 || cross >= int(m_bars.size()))
        return {};
    const TBar& bar = m_bars[size_t(cross)];
    const double previous = cross > 0 ? m_bars[size_t(cross) - 1].close : bar.open;
    const int precision = CChartPainter::Precision(GetStock());
    auto price = [&](double value) {
        return CChartPainter::TReadout{"", CChartPainter::Price(value, precision),
                                       CChartPainter::ChangeColour(value, previous)};
    };
    std::vector<CChartPainter::TReadout> lines = {
        {"时间", DateText(bar.time), CChartPainter::ChangeColour(0, 0)},
        price(bar.open), price(bar.high), price(bar.low), price(bar.close),
        {"涨幅", CChartPainter::Percent(previous > 0 ? bar.close / previous - 1.0 : 0.0),
         CChartPainter::ChangeColour(bar.close, previous)},
        {"成交量", CChartPainter::Lots(bar.volume, GetStock().GetHand()), CStyle::VolTextColor()},
    };
    const char* labels[] = {"开盘", "最高", "最低", "收盘"};
    for (size_t i = 0; i < std::size(labels); ++i)
        lines[i + 1].label = labels[i];
    return lines;
}

std::string CKLineChartView::DateText(const CTimeEx& time) const
{
    if (m_period >= CKLinePeriodList::kDay)
        return time.FormatYYYYMMDD('-');
    return time.FormatMMDD('-') + " " + time.FormatHHMM(':');
}

void CKLineChartView::OnSize(UINT type, int cx, int cy)
{
    CStockPane::OnSize(type, cx, cy);
    KeepInView();
}

void CKLineChartView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_UP: Zoom(1); return;
    case VK_DOWN: Zoom(-1); return;
    case VK_F8: NextPeriod(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); return;
    default: CChartPane::OnKeyDown(key, repeat, flags); return;
    }
}

int CKLineChartView::PointAt(CPoint place) const
{
    const int index = GetFirstVisible() + (place.x - m_layout.price.left - 1) / std::max(1, GetBarWidth());
    return std::min(index, GetFirstVisible() + GetVisibleCount() - 1);
}

BOOL CKLineChartView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    Zoom(delta > 0 ? 1 : -1);
    return TRUE;
}

void CKLineChartView::Layout(const RECT& area)
{
    const int line = CChartPainter::FontLineHeight();
    const int padding = CChartPainter::PanePadding();
    const int scaleWidth = int(CChartPainter::TextExtent(kPriceSample).cx) + 2 * padding;
    TLayout& l = m_layout;
    // The volume pane's header line lies between the two panes.
    static_cast<CChartPainter::TPanes&>(l) = CChartPainter::Panes(area, scaleWidth, padding, line);
    l.volumeHeader = CRect(l.price.left + padding, l.price.bottom, l.price.right, l.volume.top);
    l.scale = CRect(area.left, l.price.top, l.price.left, l.volume.bottom);
}

int CKLineChartView::XOf(int index) const
{
    return m_layout.price.left + 1 + (index - GetFirstVisible()) * GetBarWidth() + GetBarWidth() / 2;
}

CRect CKLineChartView::CandleRect(int index) const
{
    const int first = GetFirstVisible();
    if (index < first || index >= first + GetVisibleCount() || index >= int(m_bars.size()))
        return CRect();
    const TBar& bar = m_bars[size_t(index)];
    const int half = std::max(0, (GetBarWidth() - std::max(1, GetBarWidth() / 4)) / 2);
    const int x = XOf(index);
    const int top = m_priceScale.YOf(std::max(bar.open, bar.close));
    const int bottom = m_priceScale.YOf(std::min(bar.open, bar.close));
    return CRect(x - half, top, x + half + 1, std::max(bottom, top) + 1);
}

void CKLineChartView::DrawPicture(CDC& dc)
{
    // The header: the security, the period, whether adjusted, the averages.
    std::string title = GetStock().GetCode() + " " + GetStock().GetName() + "  " + CKLinePeriodList::GetPeriodName(m_period);
    if (m_adjusted)
        title += std::string("  ") + kAdjustedMark;
    dc.SetTextColor(CStyle::StockNameColor());
    dc.DrawText(title, &m_layout.header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CChartPainter::Frame(dc, m_layout.price);
    CChartPainter::Frame(dc, m_layout.volume);
    if (m_bars.empty() || m_layout.price.Width() <= 4 || m_layout.price.Height() <= 4)
        return;

    // The scales over the bars in view.
    const int first = GetFirstVisible(), end = first + GetVisibleCount();
    double low = m_bars[size_t(first)].low, high = m_bars[size_t(first)].high;
    m_maxVolume = 0;
    for (int i = first; i < end; ++i) {
        low = std::min(low, m_bars[size_t(i)].low);
        high = std::max(high, m_bars[size_t(i)].high);
        m_maxVolume = std::max(m_maxVolume, m_bars[size_t(i)].volume);
        for (const std::vector<double>& line : m_priceLines)
            if (line[size_t(i)] > 0) {
                low = std::min(low, line[size_t(i)]);
                high = std::max(high, line[size_t(i)]);
            }
    }
    const double margin = std::max((high - low) * kScaleMargin, high * 1e-4);
    m_priceScale = {low - margin, high + margin, int(m_layout.price.top) + 1, int(m_layout.price.bottom) - 2};
    const COLORREF grid = CChartPainter::GridColour();
    for (int i = 1; i < kScaleSteps; ++i)
        CChartPainter::HorizontalLine(dc, m_layout.price.left, m_layout.price.right - 1,
                                      m_priceScale.YOf(low + (high - low) * i / kScaleSteps), grid, PS_DOT);
    CChartPainter::ScaleLabels(dc, m_priceScale, m_layout.scale, CRect(), kScaleSteps,
                               CChartPainter::Precision(GetStock()), 0);

    DrawVolumes(dc);
    DrawCandles(dc);
    DrawLines(dc);
    DrawAxis(dc);
    const CRect legend(int(m_layout.header.left) + int(dc.GetTextExtent(title + "    ").cx), m_layout.header.top,
                       m_layout.header.right, m_layout.header.bottom);
    DrawLegend(dc, legend, PriceFormula(), m_priceLines, true);
    DrawLegend(dc, m_layout.volumeHeader, VolumeFormula(), m_volumeLines, false);
    const int cross = GetCross();
    if (cross >= first && cross < end)
        DrawCross(dc, CPoint(XOf(cross), m_priceScale.YOf(m_bars[size_t(cross)].close)));
}

void CKLineChartView::DrawCandles(CDC& dc)
{
    const COLORREF rise = RiseColour(), fall = FallColour(), hollow = CChartPainter::Colour(kRiseFillItem);
    const int first = GetFirstVisible(), end = first + GetVisibleCount();
    for (int i = first; i < end; ++i) {
        const TBar& bar = m_bars[size_t(i)];
        const bool up = bar.close >= bar.open;
        const COLORREF colour = up ? rise : fall;
        const int x = XOf(i);
        const CRect body = CandleRect(i);
        CChartPainter::VerticalLine(dc, x, m_priceScale.YOf(bar.high), body.top, colour, PS_SOLID);
        CChartPainter::VerticalLine(dc, x, body.bottom - 1, m_priceScale.YOf(bar.low) + 1, colour, PS_SOLID);
        // A rising candle is hollow, a falling one filled.
        dc.FillSolidRect(body, colour);
        if (up && body.Width() > 2 && body.Height() > 2)
            dc.FillSolidRect(CRect(body.left + 1, body.top + 1, body.right - 1, body.bottom - 1), hollow);
    }
}

void CKLineChartView::DrawVolumes(CDC& dc)
{
    if (!(m_maxVolume > 0))
        return;
    const int first = GetFirstVisible(), end = first + GetVisibleCount();
    const int bottom = m_layout.volume.bottom - 1, height = m_layout.volume.Height() - 2;
    for (int i = first; i < end; ++i) {
        const TBar& bar = m_bars[size_t(i)];
        const CRect body = CandleRect(i);
        const int top = bottom - int(std::lround(bar.volume / m_maxVolume * height));
        dc.FillSolidRect(CRect(body.left, top, body.right, bottom), bar.close >= bar.open ? RiseColour() : FallColour());
    }
}

void CKLineChartView::DrawLines(CDC& dc)
{
    const int first = GetFirstVisible(), end = first + GetVisibleCount();
    const int volumeBottom = m_layout.volume.bottom - 1, volumeHeight = m_layout.volume.Height() - 2;
    auto draw = [&](const std::vector<std::vector<double>>& lines, auto yOf) {
        for (size_t l = 0; l < lines.size(); ++l) {
            std::vector<CPoint> points;
            for (int i = first; i < end; ++i)
                if (lines[l][size_t(i)] > 0)
                    points.emplace_back(XOf(i), yOf(lines[l][size_t(i)]));
            CChartPainter::Polyline(dc, points, LineColour(l), PS_SOLID);
        }
    };
    draw(m_priceLines, [&](double v) { return m_priceScale.YOf(v); });
    if (m_maxVolume > 0)
        draw(m_volumeLines,
             [&](double v) { return volumeBottom - int(std::lround(std::min(v / m_maxVolume, 1.0) * volumeHeight)); });
}

void CKLineChartView::DrawAxis(CDC& dc)
{
    dc.SetTextColor(CChartPainter::ScaleTextColour());
    const int first = GetFirstVisible(), end = first + GetVisibleCount();
    int drawnRight = m_layout.axis.left - 1;
    for (int i = first; i < end; ++i) {
        const std::string text = DateText(m_bars[size_t(i)].time);
        const int width = int(dc.GetTextExtent(text).cx);
        const int left = std::max(XOf(i) - width / 2, int(m_layout.axis.left));
        if (left <= drawnRight || left + width > m_layout.axis.right)
            continue;
        CRect cell(left, m_layout.axis.top, left + width, m_layout.axis.bottom);
        dc.DrawText(text, &cell, DT_LEFT | DT_TOP | DT_SINGLELINE);
        drawnRight = left + width + kLabelGapBars * GetBarWidth();
    }
}

void CKLineChartView::DrawLegend(CDC& dc, const CRect& row, const TFormula& formula,
                                 const std::vector<std::vector<double>>& lines, bool price)
{
    const int at = GetCross() >= 0 ? GetCross() : int(m_bars.size()) - 1;
    if (at < 0)
        return;
    int x = row.left;
    auto put = [&](const std::string& text, COLORREF colour) {
        dc.SetTextColor(colour);
        CRect cell(x, row.top, row.right, row.bottom);
        dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += int(dc.GetTextExtent(text + "  ").cx);
    };
    if (!price)
        put(formula.name + " " + CChartPainter::Lots(m_bars[size_t(at)].volume, GetStock().GetHand()),
            CChartPainter::Colour(kTitleItem));
    for (size_t l = 0; l < lines.size() && x < row.right; ++l) {
        const double value = lines[l][size_t(at)];
        const std::string text = !(value > 0) ? std::string("-")
            : price ? CChartPainter::Price(value, CChartPainter::Precision(GetStock()))
                    : CChartPainter::Lots(value, GetStock().GetHand());
        put(formula.LineName(l) + " " + text, LineColour(l));
    }
}
