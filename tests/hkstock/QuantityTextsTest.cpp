// Quantities the server writes with decimals ("100.0") are those quantities
// in every list that picks its rows by them.

#include "tests/hkstock/HkTodayFixture.h"

#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockQueryDealWnd.h"
#include "trade/hkstock/JyStockQueryHoldWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"

using namespace sablon;

namespace {

using L = CJyStockListPage;
using HkQuantityTexts = HkTodayFixture;

} // namespace

TEST_F(HkQuantityTexts, QuantitiesWrittenWithDecimalsKeepTheirRows)
{
    // The change list leaves out orders with nothing outstanding, so "100.0" has to count as 100
    // and "0.00" as zero, whatever the decimals. The same row serves the orders, the cancel list
    // and the deals.
    const std::string order = OrderRow({{"OrderID", "D1"}, {"OrderQty", "100.0"}, {"OSQty", "100.0"},
                                        {"FilledQty", "0.00"}, {"TotalFilledQty", "100.00"}});
    server.QueueAnswer("Order", Ok(order));
    auto* change = Embed<CJyStockQueryOrderWnd>(CJyStockQueryOrderWnd::eModeChange);
    EXPECT_EQ(Shown(change->List(), {L::eColOrderId}), Lines {"D1"});

    // Queued again because the new list sends a query of its own.
    server.QueueAnswer("Order", Ok(order));
    auto* cancel = Embed<CJyStockCancelWnd>();
    EXPECT_EQ(Shown(cancel->List(), {L::eColOrderId}), Lines {"D1"});

    server.QueueAnswer("Match", Ok(order));
    auto* deals = Embed<CJyStockQueryDealWnd>();
    EXPECT_EQ(Shown(deals->List(), {L::eColOrderId}), Lines {"D1"});

    // Covers three spellings: one decimal, two decimals and a bare trailing point. The total is
    // 100 + 0 + 200 = 300, shown without decimals both as the holding and as the sellable
    // quantity.
    server.QueueAnswer("Hold", Ok("{\"Market\":\"hk\",\"StockCode\":\"00700\",\"StockName\":\"腾讯控股\",\"Qty\":\"100.0\","
                                  "\"T+1Qty\":\"0.00\",\"T+2Qty\":\"200.\",\"AvgPrice\":\"300\"}"));
    auto* holds = Embed<CJyStockQueryHoldWnd>();
    ASSERT_EQ(holds->List().GetItemCount(), 1);
    EXPECT_EQ(holds->List().GetItemText(0, 3), "300");
    EXPECT_EQ(holds->List().GetItemText(0, 4), "300");
}
