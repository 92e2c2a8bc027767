#include "outside/pelliq/MinuteChartView.h"

#include "engine/Command.h"
#include "engine/MinuteRequest.h"
#include "engine/Style.h"
#include "engine/TimeEx.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"
#include "platform/qt/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QuoteRequest::CMinuteRequest;
using QuoteRequest::TMinuteData;

namespace {

const char* const kChartGroup = "分析";
const char* const kFrameItem = "图形框线";
const char* const kPriceLineItem = "分时线";
const char* const kAverageLineItem = "分时均线";
const char* const kScaleTextItem = "坐标文本";
const char* const kRiseItem = "上涨文本";
const char* const kFlatItem = "平盘文本";
const char* const kFallItem = "下跌文本";
const char* const kTextItem = "普通文本";
const char* const kGridItem = "横坐标线";
const char* const kDefaultGroup = "默认";
const char* const kDefaultTextItem = "文本";
const char* const kVolumeItem = "成交量";

const char* const kShowMinutes = "分时图";
const char* const kSetStock = "设置品种";
const char* const kNoStock = "未选择品种";

// Width of the price scale left of the chart, and the padding inside the
// frame, before DPI scaling.
constexpr int kScaleWidth = 64;
constexpr int kPadding = 4;
// The scale never gets narrower than this share of the previous close
// (a flat line still shows as a line in the middle).
constexpr double kMinRangeShare = 0.002;
// An average further than this factor from the price is in hands, not
// shares, and is divided by the lot size.
constexpr double kAverageInHandsFactor = 5.0;

COLORREF ChartColour(const char* item)
{
    return CStyle::GetColor(kChartGroup, item);
}

// A line in the frame's colour would vanish into the frame and the grid:
// such a scheme entry gives way to a colour that stands out.
COLORREF LineColour(const char* item, const char* group, const char* fallback)
{
    COLORREF colour = ChartColour(item);
    if (colour == ChartColour(kFrameItem))
        colour = CStyle::GetColor(group, fallback);
    return colour;
}

COLORREF ChangeColour(double value, double reference)
{
    if (value > reference)
        return ChartColour(kRiseItem);
    if (value < reference)
        return ChartColour(kFallItem);
    return ChartColour(kFlatItem);
}

}

IMPLEMENT_DYNCREATE(CMinuteChartView, CQuoteView)

CMinuteChartView::CMinuteChartView() = default;

CMinuteChartView::~CMinuteChartView()
{
    DropRequest();
}

int CMinuteChartView::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_stock.IsAvailable())
        SetStock(command->m_stock);
    if (command->m_route.empty() || command->m_name == kShowMinutes || command->m_name == kSetStock)
        return 1;
    return CQuoteView::OnCommandEx(sender, command);
}

void CMinuteChartView::SetStock(const CStock& stock)
{
    if (stock == m_stock && m_request)
        return;
    m_stock = stock;
    DropRequest();
    if (IsWindowVisible())
        RequestData();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CMinuteChartView::RequestData()
{
    DropRequest();
    if (!m_stock.IsAvailable())
        return;
    auto* request = new CMinuteRequest;
    request->m_stock = m_stock;
    request->AddRef();
    m_request = request;
    m_requestId = CommitRequest(request);
}

void CMinuteChartView::StopData()
{
    DropRequest();
}

void CMinuteChartView::DropRequest()
{
    if (m_requestId)
        CancelRequest(m_requestId);
    m_requestId = 0;
    if (m_request)
        m_request->Release();
    m_request = nullptr;
}

void CMinuteChartView::OnReply(CRequest* request)
{
    if (request && request == m_request && GetSafeHwnd())
        Invalidate(FALSE);
}

size_t CMinuteChartView::GetMinuteCount() const
{
    return m_request ? m_request->m_minutes.size() : 0;
}

void CMinuteChartView::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (show)
        RequestData();
    else
        DropRequest();
}

void CMinuteChartView::OnDestroy()
{
    DropRequest();
    CQuoteView::OnDestroy();
}

std::string CMinuteChartView::TitleText() const
{
    if (!m_stock.IsAvailable())
        return kNoStock;
    std::string text = m_stock.GetCode() + "  " + m_stock.GetName();
    std::string value;
    COLORREF colour = 0;
    for (STKFIELD_TYPE field : {4, 5, 3})
        if (m_stock.GetFieldStrValue(field, value, colour))
            text += "  " + value;
    return text;
}

COLORREF CMinuteChartView::PriceLineColour()
{
    return LineColour(kPriceLineItem, kDefaultGroup, kDefaultTextItem);
}

COLORREF CMinuteChartView::AverageLineColour()
{
    return LineColour(kAverageLineItem, kChartGroup, kVolumeItem);
}

void CMinuteChartView::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    DrawChart(dc, client);
}

void CMinuteChartView::DrawChart(CDC& dc, const RECT& area)
{
    const int padding = CStyle::_DpiAdj(kPadding);
    CRect whole(area);
    if (CFont* font = CStyle::GetFont(kChartGroup, kTextItem))
        dc.SelectObject(font);
    const int lineHeight = dc.GetTextExtent("0").cy;
    dc.SetBkMode(TRANSPARENT);

    CRect title(whole.left + padding, whole.top, whole.right, whole.top + lineHeight + padding);
    dc.SetTextColor(ChartColour(kTextItem));
    dc.DrawText(TitleText(), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The time scale takes a line under the chart.
    CRect chart(whole.left + CStyle::_DpiAdj(kScaleWidth), title.bottom,
                whole.right - padding, whole.bottom - padding - lineHeight);
    if (chart.Width() <= 2 || chart.Height() <= 2)
        return;

    CPen framePen(PS_SOLID, 1, ChartColour(kFrameItem));
    CPen* oldPen = dc.SelectObject(&framePen);
    dc.MoveTo(chart.left, chart.top);
    dc.LineTo(chart.right - 1, chart.top);
    dc.LineTo(chart.right - 1, chart.bottom - 1);
    dc.LineTo(chart.left, chart.bottom - 1);
    dc.LineTo(chart.left, chart.top);

    const std::vector<TMinuteData> empty;
    const std::vector<TMinuteData>& minutes = m_request ? m_request->m_minutes : empty;
    double prevClose = m_stock.PrevClose();
    if (prevClose <= 0 && !minutes.empty())
        prevClose = minutes.front().m_price;
    if (prevClose <= 0) {
        dc.SelectObject(oldPen);
        return;
    }

    // Average of each minute: the day's amount over its volume.
    const double hand = std::max(1, m_stock.GetHand());
    std::vector<double> averages(minutes.size(), 0.0);
    for (size_t i = 0; i < minutes.size(); ++i) {
        const TMinuteData& m = minutes[i];
        if (m.m_volume <= 0 || m.m_price <= 0)
            continue;
        double average = double(m.m_amount) / double(m.m_volume);
        if (average > m.m_price * kAverageInHandsFactor)
            average /= hand;
        averages[i] = average;
    }

    double range = prevClose * kMinRangeShare;
    for (size_t i = 0; i < minutes.size(); ++i) {
        if (minutes[i].m_price > 0)
            range = std::max(range, std::fabs(minutes[i].m_price - prevClose));
        if (averages[i] > 0)
            range = std::max(range, std::fabs(averages[i] - prevClose));
    }
    const int middle = (chart.top + chart.bottom) / 2;
    const double half = (chart.Height() - 2) / 2.0;
    auto yOf = [&](double price) { return int(std::lround(middle - (price - prevClose) / range * half)); };

    // The previous close across the middle.
    CPen gridPen(PS_DOT, 1, ChartColour(kGridItem));
    dc.SelectObject(&gridPen);
    dc.MoveTo(chart.left, middle);
    dc.LineTo(chart.right - 1, middle);

    // The scale: top, previous close, bottom.
    const int precision = int(std::clamp<LONG>(m_stock.GetPrecision(), 0, 6));
    auto label = [&](double price, int y) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", precision, price);
        dc.SetTextColor(ChangeColour(price, prevClose));
        CRect cell(whole.left, y - lineHeight / 2, chart.left - padding, y + lineHeight / 2 + 1);
        cell.top = std::max(cell.top, chart.top);
        cell.bottom = std::max(cell.bottom, cell.top + lineHeight);
        if (cell.bottom > chart.bottom) {
            cell.bottom = chart.bottom;
            cell.top = cell.bottom - lineHeight;
        }
        dc.DrawText(text, &cell, DT_RIGHT | DT_SINGLELINE);
    };
    label(prevClose + range, chart.top);
    label(prevClose, middle);
    label(prevClose - range, chart.bottom);

    const int slots = std::max(2, m_stock.GetMinuteCount());
    dc.SetTextColor(ChartColour(kScaleTextItem));
    auto timeLabel = [&](int offset, UINT align) {
        CTimeEx time = m_stock.GetTimeByOffset(offset);
        if (time.GetTime64() == 0)
            return;
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", time.GetHour() % 100, time.GetMinute() % 100);
        CRect cell(chart.left, chart.bottom, chart.right, chart.bottom + lineHeight);
        dc.DrawText(text, &cell, align | DT_TOP | DT_SINGLELINE);
    };
    timeLabel(0, DT_LEFT);
    timeLabel(slots / 2, DT_CENTER);
    timeLabel(slots - 1, DT_RIGHT);
    auto xOf = [&](size_t index) {
        return chart.left + 1 + int(double(index) * (chart.Width() - 3) / double(slots - 1));
    };
    auto drawLine = [&](COLORREF colour, auto valueOf) {
        CPen pen(PS_SOLID, 1, colour);
        dc.SelectObject(&pen);
        bool started = false;
        for (size_t i = 0; i < minutes.size() && i < size_t(slots); ++i) {
            double value = valueOf(i);
            if (value <= 0)
                continue;
            if (!started) {
                dc.MoveTo(xOf(i), yOf(value));
                started = true;
            } else {
                dc.LineTo(xOf(i), yOf(value));
            }
        }
        dc.SelectObject(&framePen);
    };
    drawLine(AverageLineColour(), [&](size_t i) { return averages[i]; });
    drawLine(PriceLineColour(), [&](size_t i) { return double(minutes[i].m_price); });
    dc.SelectObject(oldPen);
}
