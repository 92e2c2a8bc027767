#include "trade/futures/StockNowRequest.h"

#include "platform/core/Str.h"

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

// Volumes come as decimal text; they are cut to whole numbers, and values
// outside the 64-bit range are clamped rather than left undefined.
int64_t Volume(const std::string& text)
{
    const double v = core::str::Atof(text);
    if (!(v == v))
        return 0;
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
        prices[i] = core::str::Atof(levels[i].Text(price));
    }
}

} // namespace

void CStockNowRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (!parsed || m_errno != 0)
        return;
    using core::str::Atof;
    CJsonNode body = answer["body"];
    snapshot.lotSize = core::str::Atoi64(body.Text("lot_size"));
    snapshot.lastPrice = Atof(body.Text("now_price"));
    snapshot.high = Atof(body.Text("high_price"));
    snapshot.low = Atof(body.Text("low_price"));
    snapshot.close = Atof(body.Text("close_price"));
    snapshot.prevClose = Atof(body.Text("prev_closeprice"));
    snapshot.open = Atof(body.Text("open_price"));
    ReadLevels(body["buy"], "buy_count", "buy_price", snapshot.buyVolume, snapshot.buyPrice);
    ReadLevels(body["sell"], "sell_count", "sell_price", snapshot.sellVolume, snapshot.sellPrice);
}

} // namespace futures
