// Pictures of the buy, sell and change-order pages and of the funds page,
// for a person to look at (label "screens", into ORVEL_SCREENS_DIR).

#include "tests/hkstock/HkEntryFixture.h"

#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"

#include <cstdlib>

using namespace sablon;

TEST_F(HkEntryFixture, OrderScreens)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVEL_SCREENS_DIR names no folder";
    MakeView(cash);
    auto grab = [&](const char* name) {
        RunUntil([] { return false; }, 200);
        EXPECT_TRUE(CTestHooks::Grab(view, std::string(folder) + "/" + name));
    };
    // The buy page with 00700 picked and its quote in the panel.
    auto* buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    buy->Entry().Picker().SetCurSelStock(CStock('H', "00700"));
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    grab("hkstock_buy.png");
    for (const char* route : {"卖出", "改单"}) {
        FromParent("x", route, cash);
        grab(route == std::string("卖出") ? "hkstock_sell.png" : "hkstock_change.png");
    }
    FromPage("跳转菜单", std::to_string(CSablonView::ePageCashHold));
    auto* funds = dynamic_cast<CJyStockQueryCashHoldWnd*>(view->GetCurrentPage());
    ASSERT_NE(funds, nullptr);
    RunUntil([&] { return funds->List().GetItemCount() > 0; });
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    live.Price(0, "600000", 7.6f);
    live.Price('9', "AAPL", 190.5f);
    grab("hkstock_funds.png");
}
