// The trade-type code of a row, and the cancel a row gives.

#include "trade/common/StockCancelItem.h"
#include "trade/common/StockOrderTypeCode.h"

#include <gtest/gtest.h>

using tradecommon::CStockCancelItem;

// Buy codes are even and the matching sell code is one higher, as 竞价盘 gives 4 and 5. An empty or
// unknown type such as 止损盘 falls back to the pair 0 and 1. The side has no fallback: it must match
// its whole text, so 证券卖出 with a trailing space gives -1.
TEST(StockOrderTypeCode, TypeBySideTable)
{
    struct Case {
        const char* type;
        const char* side;
        int code;
    };
    const Case cases[] = {
        {"增强限价盘", "证券买入", 0}, {"增强限价盘", "证券卖出", 1}, {"竞价限价盘", "证券买入", 2},
        {"竞价限价盘", "证券卖出", 3}, {"竞价盘", "证券买入", 4},     {"竞价盘", "证券卖出", 5},
        {"限价盘", "证券买入", 6},     {"限价盘", "证券卖出", 7},     {"特别限价盘", "证券买入", 8},
        {"特别限价盘", "证券卖出", 9}, {"", "证券卖出", 1},           {"止损盘", "证券买入", 0},
        {"竞价盘", "", -1},            {"竞价盘", "买入", -1},        {"限价盘", "证券卖出 ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tradecommon::GetStockOrderTypeCode(c.type, c.side), c.code) << c.type << "/" << c.side;
}

TEST(StockCancelItem, ARowGivesTheOrderQuantityAndItsSecurity)
{
    // A partly filled order: 委托数量 100, 未成交 40; the cancel carries 100.
    const CStockCancelItem item =
        CStockCancelItem::FromRow("深股通", "000001", "10.20", "100", "竞价盘", "证券买入", "OS2026121700042");
    EXPECT_EQ(item.qty, 100);
    EXPECT_DOUBLE_EQ(item.price, 10.20);
    EXPECT_EQ(item.tradeType, 4);
    EXPECT_EQ(item.orderId, "OS2026121700042");
    EXPECT_EQ(item.stock.GetCode(), "000001");
    EXPECT_EQ(int(item.stock.m_market), 1);

    // The empty type of this row takes the fallback pair, so a sell gives 1. Here the market is
    // the letter H, where the 深股通 row above gives the number 1.
    const CStockCancelItem hk = CStockCancelItem::FromRow("港股", "00700", "350.200", "200", "", "证券卖出", "9");
    EXPECT_EQ(int(hk.stock.m_market), int('H'));
    EXPECT_EQ(hk.tradeType, 1);
    EXPECT_DOUBLE_EQ(hk.price, 350.2);
}
