// Pictures of the cancel page and of the 今日委托 page with an order's
// details, for a person to look at. Run by the "screens" label, which names
// the folder in ORVEL_SCREENS_DIR; skipped otherwise.

#include "tests/hkstock/HkTodayFixture.h"

#include "platform/qt/TestHooks.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockQueryDetailWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"
#include "trade/hkstock/JyStockQueryWnd.h"

#include <cstdlib>

using namespace sablon;

TEST_F(HkTodayFixture, TodayScreens)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVEL_SCREENS_DIR names no folder";
    Rest(100);
    Rest(2000, 298.4);
    quotes["hk/00700"] = {350, 351, 350.5};
    Rest(300, 355);

    auto* cancel = Open<CJyStockCancelWnd>(CSablonView::ePageCancel);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(Answered(cancel));
    CTestHooks::TickRow(&cancel->List(), 1, true);
    RunUntil([] { return false; }, 200);
    ASSERT_TRUE(CTestHooks::Grab(view, std::string(folder) + "/hkstock_cancel.png"));

    auto* orders = Open<CJyStockQueryWnd>(CSablonView::ePageOrders);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(Answered(orders->Orders()));
    CTestHooks::PickCell(&orders->Orders()->List(), 2);
    ASSERT_TRUE(Answered(orders->Details()));
    RunUntil([] { return false; }, 200);
    ASSERT_TRUE(CTestHooks::Grab(view, std::string(folder) + "/hkstock_today_orders.png"));
}
