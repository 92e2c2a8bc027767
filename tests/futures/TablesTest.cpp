/*
 * Pins down the lookup tables and the flavour switch by comparing them with literal expected
 * values. The first two tests only read static tables: exchange by code prefix, condition state
 * text, and commodity code to name and back. The last test changes the process-wide current
 * flavour and builds requests under each setting, so it has to select futures again before it
 * checks the futures side.
 */
#include "tests/futures/RequestHandle.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/QueryMoneyRequest.h"

#include <gtest/gtest.h>

#include <set>

using namespace futures;

TEST(FuturesTables, ExchangeByCommodityPrefixFirstMatchWins)
{
    // Longer prefixes have to win over shorter ones: CL1906 would come out as 芝加哥商品 if the C row
    // were tried first, and SI12 likewise through S. The bare "S" shows that a prefix may be the
    // whole code.
    const std::pair<const char*, const char*> cases[] = {
        {"CN1906", "新加坡"},       // before the "C" row
        {"CL1906", "纽约期货"},     {"C123", "芝加哥商品"}, {"SI12", "纽约商品"}, {"HSI1906", "港交所期货"},
        {"MHI1906", "港交所期货"}, {"DAX1906", "德国商品期货"}, {"NE1906", "芝加哥商业"}, {"YM1906", "CME指数"},
        {"ZL1906", "芝加哥商品"},  {"W1906", "芝加哥商品"}, {"S", "芝加哥商品"},
        {"IF1906", "IF1906"},     // no row: unchanged
        {"cl1906", "cl1906"},     // case counts
        {"", ""},
    };
    for (const auto& [code, exchange] : cases)
        EXPECT_EQ(CFuturesTables::GetExchangeByCommodity(code), exchange) << code;
}

TEST(FuturesTables, StateTextsAndCommodityNames)
{
    // A state without a text, such as "5" or the empty string, comes back unchanged.
    const std::pair<const char*, const char*> states[] = {
        {"0", "未触发"}, {"1", "已触发"}, {"2", "删除"}, {"3", "暂停"}, {"4", "手动触发"}, {"5", "5"}, {"", ""}};
    for (const auto& [code, text] : states)
        EXPECT_EQ(CFuturesTables::GetCondStateText(code), text) << code;

    EXPECT_EQ(CFuturesTables::GetCommodityName("CUS"), "美元兑人民币");
    EXPECT_EQ(CFuturesTables::GetCommodityName("MDAX"), "小德国DAX");
    EXPECT_EQ(CFuturesTables::GetCommodityName("C"), "美玉米");
    // Commodity lookups match the whole key and give an empty string on a miss, unlike the two
    // lookups above, which hand the input back. So 恒 finds nothing although 小恒指 contains it.
    EXPECT_EQ(CFuturesTables::GetCommodityName("FDAX"), "");
    EXPECT_EQ(CFuturesTables::GetCommodityName("cl"), "");
    EXPECT_EQ(CFuturesTables::GetCommodityCode("小恒指"), "MHI");
    EXPECT_EQ(CFuturesTables::GetCommodityCode("恒"), "");
    // Codes and names are unique, so both directions round-trip.
    std::set<std::string> codes, names;
    for (size_t i = 0; i < CFuturesTables::kCommodityCount; ++i) {
        const CFuturesTables::TCommodity& row = CFuturesTables::Commodities()[i];
        codes.insert(row.code);
        names.insert(row.name);
        EXPECT_EQ(CFuturesTables::GetCommodityCode(CFuturesTables::GetCommodityName(row.code)), row.code);
    }
    // A set drops repeats, so a size below the row count means two rows share a code or a name.
    EXPECT_EQ(codes.size(), CFuturesTables::kCommodityCount);
    EXPECT_EQ(names.size(), CFuturesTables::kCommodityCount);
}

TEST(FuturesFlavour, TheSelectedFlavourPicksNamesAndBodies)
{
    const TFlavour& futures = TFlavour::Futures();
    const TFlavour& cfd = TFlavour::Cfd();
    // Compares addresses: Current must be the very Futures object, and this holds only while
    // nothing has selected another flavour.
    EXPECT_EQ(&TFlavour::Current(), &futures);
    EXPECT_STREQ(futures.viewName, "期货交易");
    EXPECT_STREQ(cfd.viewName, "CFD交易");
    EXPECT_TRUE(futures.conditionOrders && futures.stopLossOrders);
    EXPECT_FALSE(cfd.conditionOrders || cfd.stopLossOrders);
    // The CFD build keeps the futures request names, kind and keys.
    EXPECT_EQ(cfd.family.kind, "期货交易");
    EXPECT_EQ(cfd.family.Key("money"), "futures_money");

    TFlavour::Select(cfd);
    {
        // The same order type "1" reads 限价 here and 市价 once futures is selected again. The block
        // ends both handles before that switch.
        RequestHandle<CEntrustRequest> order;
        order->order_type = "1";
        EXPECT_EQ(order->PriceText(), "限价");
        RequestHandle<CQueryMoneyRequest> money;
        EXPECT_EQ(money->m_name, "期货资金查询");
    }
    TFlavour::Select(futures);
    RequestHandle<CEntrustRequest> order;
    order->order_type = "1";
    EXPECT_EQ(order->PriceText(), "市价");
    EXPECT_EQ(order->m_name, "港股委托下单");
    EXPECT_EQ(order->m_kind, "期货交易");
}
