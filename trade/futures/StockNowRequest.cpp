#include "trade/futures/StockNowRequest.h"

#include "engine/NumberText.h"

namespace futures {

CStockNowRequest::CStockNowRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "个股行情信息")
{
}

void CStockNowRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    body.Text("stock_code", stock_code).Text("market", market);
    Send("Quote", body);
}

namespace {

// Volumes come as decimal text ("10.9"); they are cut to whole numbers, and
// values outside the 64-bit range are clamped rather than left undefined. A
// volume that is no number is 0.
int64_t Volume(const std::string& text)
{
    const double v = DecimalOr(text, 0);
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return int64_t(v);
}

void ReadLevels(CJsonNode levels, const char* count, const char* price, int64_t* volumes, double* prices)
{
    if (!levels.IsArray() || levels.Size() != size_t(TQuoteSnapshot::kLevels))
        return;
    for (size_t i = 0; i < size_t(TQuoteSnapshot::kLevels); ++i) {
        volumes[i] = Volume(levels[i].Text(count));
        prices[i] = DecimalOr(levels[i].Text(price), 0);
    }
}

} // namespace

void CStockNowRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (!parsed || m_errno != 0)
        return;
    // A figure that is no number counts as 0.
    CJsonNode body = answer["body"];
    snapshot.lotSize = WholeOr(body.Text("lot_size"), 0);
    snapshot.lastPrice = DecimalOr(body.Text("now_price"), 0);
    snapshot.high = DecimalOr(body.Text("high_price"), 0);
    snapshot.low = DecimalOr(body.Text("low_price"), 0);
    snapshot.close = DecimalOr(body.Text("close_price"), 0);
    snapshot.prevClose = DecimalOr(body.Text("prev_closeprice"), 0);
    snapshot.open = DecimalOr(body.Text("open_price"), 0);
    ReadLevels(body["buy"], "buy_count", "buy_price", snapshot.buyVolume, snapshot.buyPrice);
    ReadLevels(body["sell"], "sell_count", "sell_price", snapshot.sellVolume, snapshot.sellPrice);
}

} // namespace futures
