// The dictionary's stock and Hong Kong tables.

#include "outside/brennic/JyDict.h"
#include "outside/brennic/StockDict.h"
#include "outside/brennic/WireCodes.h"

#include "engine/Market.h"

#include <gtest/gtest.h>

TEST(StockDict, TradeTypeCodesGiveTheWireTextsAndComeBackAsTheNames)
{
    // Indexed by code / 2, while the code's parity gives the side: code 7 is names[3], 限价盘, and a
    // sell.
    const char* names[] = {"增强限价盘", "竞价限价盘", "竞价盘", "限价盘", "特别限价盘"};
    for (int code = 0; code < 10; ++code) {
        const std::string side = CStockDict::GetTradeSide(code);
        EXPECT_EQ(side, code % 2 ? "Sell" : "Buy") << code;
        EXPECT_EQ(CStockDict::GetOrderSide(side), code % 2 ? "证券卖出" : "证券买入");
        // Goes from code to wire text to display name, so the two tables must agree with each
        // other.
        EXPECT_EQ(CStockDict::GetOrderType(CStockDict::GetTradeType(code)), names[code / 2]) << code;
    }
    // Codes outside 0 to 9 give an empty text.
    EXPECT_EQ(CStockDict::GetTradeType(10), "");
    EXPECT_EQ(CStockDict::GetTradeSide(-1), "");
    EXPECT_EQ(CStockDict::GetOrderSide(""), "");
    // A wire text the table does not know is returned as it is, so a list can still show it.
    EXPECT_EQ(CStockDict::GetOrderSide("Short"), "Short");
    EXPECT_EQ(CStockDict::GetOrderType("XX"), "XX");
}

TEST(StockDict, MarketsRoundTripBetweenIdsWireCodesAndNames)
{
    struct Case {
        // The quote store's market id: 0 and 1 as numbers, Hong Kong and the US as the characters
        // 'H' and '9'.
        int id;
        const char* code;
        const char* name;
    } cases[] = {{'H', "hk", "港股"}, {1, "sz", "深股通"}, {0, "sh", "沪股通"}, {'9', "us", "美国股"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CStockDict::GetMarketCode(c.id), c.code);
        EXPECT_EQ(CStockDict::GetMarketName(c.code), c.name);
        EXPECT_EQ(CStockDict::GetMarketNameEx(c.name), c.code);
        EXPECT_EQ(CStockDict::GetMarketId(c.code), char(c.id));
        // The quote store knows the name as the same market.
        EXPECT_EQ(CMarket::GetMarketID(CStockDict::GetMarketName(c.code).c_str()), char(c.id)) << c.code;
    }
    // 72 is 'H', so this asks for 'I', an id without a market.
    EXPECT_EQ(CStockDict::GetMarketCode(72 + 1), "");
    // An unknown code is its own name, but an unknown name gives an empty code, as 东京 does below.
    EXPECT_EQ(CStockDict::GetMarketName("jp"), "jp");
    EXPECT_EQ(CStockDict::GetMarketName(""), "");
    EXPECT_EQ(CStockDict::GetMarketNameEx("东京"), "");
    // An id has no empty value, so an unknown code gives a constant of its own.
    EXPECT_EQ(CStockDict::GetMarketId("jp"), CStockDict::kUnknownMarket);
}

TEST(StockDict, StatusCurrencyAndIpoTexts)
{
    EXPECT_EQ(CStockDict::GetOrderStatus(wire::stock_order_status::kCancelled), "已撤");
    EXPECT_EQ(CStockDict::GetOrderStatus(wire::stock_order_status::kFilled), "已成");
    // An unknown status passes through unchanged, and so does the unknown currency JPY below.
    EXPECT_EQ(CStockDict::GetOrderStatus("Z"), "Z");
    EXPECT_EQ(CStockDict::GetCcyName("HKD"), "港币");
    EXPECT_EQ(CStockDict::GetCcyName("USD"), "美元");
    EXPECT_EQ(CStockDict::GetCcyName("JPY"), "JPY");
    EXPECT_EQ(CStockDict::GetPurchaseType(wire::ipo::kMargin), "融资申购");
    EXPECT_EQ(CStockDict::GetPurchaseStatus(wire::ipo::kAllotted), "已中签");
}

// Separators are counted from the right of the whole part, so "1234567.891" becomes
// "1,234,567.891"; sign and decimals stay as they are. Text that is not a plain number, including
// one already grouped such as "1,234", comes back unchanged.
TEST(StockDict, ToFormatGroupsTheWholePartOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.00", "0.00"}, {"999", "999"}, {"1000", "1,000"}, {"1234567.891", "1,234,567.891"},
        {"-1234.5", "-1,234.5"}, {"+123456", "+123,456"}, {"", ""}, {"N / A", "N / A"}, {"12a34", "12a34"},
        {"1,234", "1,234"}, {"-", "-"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CStockDict::ToFormat(in, ','), out) << in;
    EXPECT_EQ(CStockDict::ToFormat("1234567", ' '), "1 234 567");
}

// CJyDict must answer as CStockDict does. The calls are chained so that one result feeds the next:
// 3 is odd, so it gives Sell and then 证券卖出; 6 / 2 is 3, the 限价盘 entry.
TEST(StockDict, TheTradeDictionaryGivesTheSameTexts)
{
    EXPECT_EQ(CJyDict::GetOrderSide(CJyDict::GetTradeSide(3)), "证券卖出");
    EXPECT_EQ(CJyDict::GetOrderType(CJyDict::GetTradeType(6)), "限价盘");
    EXPECT_EQ(CJyDict::GetMarketCode('H'), "hk");
    // Goes from "us" to 美国股, back to "us", then to the id '9'.
    EXPECT_EQ(CJyDict::GetMarketId(CJyDict::GetMarketNameEx(CJyDict::GetMarketName("us"))), '9');
    EXPECT_EQ(CJyDict::GetCcyName("HKD"), "港币");
    EXPECT_EQ(CJyDict::GetOrderStatus(wire::stock_order_status::kRejected), "废单");
    EXPECT_EQ(CJyDict::GetPurchaseType(wire::ipo::kCash), "现金申购");
    EXPECT_EQ(CJyDict::GetPurchaseStatus(wire::ipo::kWithdrawn), "已撤销");
    EXPECT_DOUBLE_EQ(CJyDict::GetPriceUnit(10.0, 1), 0.02);
    EXPECT_EQ(CJyDict::ToFormat("1234567.00", ','), "1,234,567.00");
}
