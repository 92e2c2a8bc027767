#include "outside/pelliq/DetailPanel.h"

#include "engine/DetailRequest.h"
#include "engine/Style.h"
#include "outside/pelliq/ChartPainter.h"
#include "platform/qt/DC.h"

#include <algorithm>

using QuoteRequest::CDetailRequest;

namespace {

const char* const kDetailGroup = "成交明细";
const char* const kBuyItem = "买量";
const char* const kSellItem = "卖量";
const char* const kHeadGroup = "列表基类";
const char* const kHeadTextItem = "标题文本";
const char* const kBuySide = "B";
const char* const kSellSide = "S";
// The widest row the panel makes room for, and the room around texts.
const char* const kRowSample = "00:00:00  00000.00  000000  B";
constexpr int kPadding = 4;
// The columns' right edges, in percent of the width (time is left-aligned).
constexpr int kPriceEdge = 62;
constexpr int kVolumeEdge = 90;

}

IMPLEMENT_DYNCREATE(CDetailPanel, CQuoteView)

void CDetailPanel::AskData()
{
    Hold(NewRequest<CDetailRequest>());
}

void CDetailPanel::OnReply(CRequest* request)
{
    if (request && request == GetHeld())
        Redraw();
}

size_t CDetailPanel::GetTradeCount() const
{
    return GetHeld() ? Held<CDetailRequest>()->m_details.size() : 0;
}

std::vector<CDetailPanel::TRow> CDetailPanel::GetRows(size_t count) const
{
    std::vector<TRow> rows;
    const CDetailRequest* request = Held<CDetailRequest>();
    if (!request)
        return rows;
    const std::vector<CDetail>& details = request->m_details;
    const double reference = GetStock().ReferencePrice();
    const int precision = CChartPainter::Precision(GetStock());
    const BYTE market = GetStock().m_market;
    for (size_t n = 0; n < count && n < details.size(); ++n) {
        const size_t i = details.size() - 1 - n;
        const CDetail& d = details[i];
        const CDetail* before = i > 0 ? &details[i - 1] : nullptr;
        // Markets that count the day's totals again at their session open
        // trade the first tick after it in full, as the K-lines count it.
        auto traded = [&](CDetailRequest::EValue value) {
            return std::max(0.0, double(CDetailRequest::Traded(market, before, d, value)));
        };
        const double price = d.m_values[CDetailRequest::kPrice];
        const bool bought = traded(CDetailRequest::kActiveBuy) >= traded(CDetailRequest::kActiveSell);
        TRow row;
        row.time = d.m_time.FormatHHMMSS(':');
        row.price = CChartPainter::Price(price, precision);
        row.priceColour = CChartPainter::ChangeColour(price, reference > 0 ? reference : price);
        row.volume = CChartPainter::Lots(traded(CDetailRequest::kVolume), GetStock().GetHand());
        row.side = bought ? kBuySide : kSellSide;
        row.sideColour = CStyle::GetColor(kDetailGroup, bought ? kBuyItem : kSellItem);
        rows.push_back(row);
    }
    return rows;
}

int CDetailPanel::LineHeight() const
{
    return std::max(CStyle::GetCellHeight(), CChartPainter::FontLineHeight()) + CStyle::_DpiAdj(kPadding);
}

size_t CDetailPanel::GetVisibleRows() const
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    // The title and the heading take two lines.
    return size_t(std::max(0, client.Height() / std::max(1, LineHeight()) - 2));
}

int CDetailPanel::PreferredWidth()
{
    return int(CChartPainter::TextExtent(kRowSample).cx) + 4 * CStyle::_DpiAdj(kPadding);
}

void CDetailPanel::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CChartPainter::Begin(dc);
    CChartPainter::Frame(dc, client);
    const int line = LineHeight();
    const int padding = CStyle::_DpiAdj(kPadding);
    const int width = client.Width() - 2 * padding;
    auto cells = [&](int top, const std::string& time, const std::string& price, const std::string& volume) {
        CRect a(client.left + padding, top, client.right, top + line);
        dc.DrawText(time, &a, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        CRect b(client.left, top, client.left + padding + width * kPriceEdge / 100, top + line);
        dc.DrawText(price, &b, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        CRect c(client.left, top, client.left + padding + width * kVolumeEdge / 100, top + line);
        dc.DrawText(volume, &c, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    };
    dc.SetTextColor(CStyle::GetColor(kHeadGroup, kHeadTextItem));
    CRect title(client.left + padding, client.top, client.right - padding, client.top + line);
    dc.DrawText(GetStock().IsAvailable() ? std::string(kTitle) + " " + GetStock().GetName() : std::string(kTitle), &title,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    cells(client.top + line, "时间", "价格", "现量");
    int top = client.top + 2 * line;
    for (const TRow& row : GetRows(GetVisibleRows())) {
        dc.SetTextColor(CChartPainter::ChangeColour(0, 0));
        cells(top, row.time, "", "");
        dc.SetTextColor(row.priceColour);
        cells(top, "", row.price, "");
        dc.SetTextColor(CStyle::VolTextColor());
        cells(top, "", "", row.volume);
        dc.SetTextColor(row.sideColour);
        CRect side(client.left, top, client.right - padding, top + line);
        dc.DrawText(row.side, &side, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        top += line;
    }
}
