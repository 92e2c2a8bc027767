#include "engine/Stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(StockTest, KeysOrderByMarketThenCode)
{
    std::vector<TStockKey> keys { { 2, "000001" }, { 1, "600000" }, { 1, "000002" }, { 1, "00000" } };
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> order;
    for (const TStockKey& key : keys)
        order.push_back(std::to_string(key.m_market) + ":" + key.GetCode());
    EXPECT_EQ(order, (std::vector<std::string> { "1:00000", "1:000002", "1:600000", "2:000001" }));
    EXPECT_TRUE(TStockKey(1, "600000") == TStockKey(1, "600000"));
    EXPECT_FALSE(TStockKey(1, "600000") == TStockKey(2, "600000"));
}

TEST(StockTest, CodeIsZeroFilledAndCutToFit)
{
    const TStockKey empty;
    EXPECT_EQ(empty.m_market, 0);
    EXPECT_EQ(empty.GetCode(), "");

    TStockKey key(1, "12345678901234");
    EXPECT_EQ(key.GetCode(), "12345678901");
    key.SetCode("IF");
    EXPECT_EQ(key.GetCode(), "IF");
    EXPECT_TRUE(std::all_of(key.m_code + 2, key.m_code + TStockKey::CODE_SIZE, [](char c) { return c == 0; }));

    const CStock stock(key);
    CStock copy;
    copy = stock;
    EXPECT_TRUE(copy == key);
    EXPECT_EQ(copy.m_entry, nullptr);
}

}
