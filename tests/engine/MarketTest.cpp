/*
 * Checks the market lookups in three stages: name to id, id to short name, and the handle that
 * finds a loaded market by id. The handle test depends on order, because it first queries an id
 * with no market behind it and then loads markets through Init and queries the same object again.
 * The markets it loads stay in place for the later list checks.
 */
#include "engine/Market.h"

#include <gtest/gtest.h>

#include "engine/Stock.h"
#include "tests/engine/MarketFixture.h"

class MarketTest : public MarketFixture { };

TEST_F(MarketTest, IdsOfMarketNames)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"沪", 0}, {"沪股通", 0}, {"深股通", 1}, {"渤海商品", 68}, {"纽约期货", 103}, {"纽约商业", 49},
        {"港股通-沪", 6}, {"-深", 7}, {"CME指数", 109}, {"德国商品期货", 104}, {"abc", 0xFF}, {"", 0xFF},
        {"港股 ", 0xFF},
    };
    // The result goes through unsigned char so that 0xFF compares equal to the int 255 even where
    // char is signed.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(CMarket::GetMarketID(c.name)), c.id) << c.name;
    EXPECT_EQ(CMarket::GetMarketID(nullptr), char(0x81));
}

TEST_F(MarketTest, ShortNamesOfMarketIds)
{
    char out[CMarket::kMarketNameBuffer];
    const struct {
        int id;
        const char* name;
    } cases[] = {{0, "沪"}, {49, "纽约期货"}, {103, "纽约商业"}, {106, "纽约商品"}, {74, "经济数据"}, {7, ""}};
    for (const auto& c : cases) {
        // Stale 'x' bytes make a missing terminator or an unwritten empty name, as for id 7, show
        // up in the comparison.
        memset(out, 'x', sizeof out);
        CMarket::GetMarketWChar(out, char(c.id));
        EXPECT_STREQ(out, c.name) << c.id;
    }

    // Any other id is named after its loaded market.
    MarketInitAnswer answer = ThreeStocks(7);
    answer.name = std::string(40, 'N');     // a name filling its whole field
    Init(answer);
    CMarket::GetMarketWChar(out, 7);
    EXPECT_EQ(std::string(out), std::string(32, 'N'));
}

TEST_F(MarketTest, HandlesOfLoadedAndMissingMarkets)
{
    CMarket missing(5);
    std::string dir = "kept";
    std::vector<CStock> stocks;
    EXPECT_EQ(missing.GetName(), "");
    EXPECT_FALSE(missing.GetDir(dir));
    EXPECT_EQ(dir, "kept");
    EXPECT_EQ(missing.GetStockList(stocks), 0);
    EXPECT_EQ(missing.GetIndexStock().GetCode(), "");
    EXPECT_EQ(missing.GetGear(), 5);

    Init(ThreeStocks(5));
    Init(ThreeStocks(1));
    EXPECT_EQ(missing.GetName(), "上海");      // rebinds: the generation moved
    EXPECT_TRUE(missing.GetDir(dir));
    EXPECT_EQ(dir, MarketDir(5));
    EXPECT_EQ(missing.GetStockList(stocks), 1);
    ASSERT_EQ(stocks.size(), 3u);
    EXPECT_EQ(stocks[2].ToString(), "5,600036");
    // The listed stock carries no entry yet, and GetName still finds the name, so the lookup comes
    // after listing.
    EXPECT_EQ(stocks[2].m_entry, nullptr);
    EXPECT_EQ(stocks[2].GetName(), "招商银行");
    EXPECT_EQ(missing.GetGear(), 5);
    EXPECT_TRUE(missing == 5);

    std::vector<CMarket> markets;
    CMarket::GetMarketList(markets);
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(markets[0].GetID(), 5);
    EXPECT_EQ(markets[1].GetID(), 1);

    // An empty market still lists (nothing) successfully.
    MarketInitAnswer empty;
    empty.market = 9;
    Init(empty);
    // The vector still holds three stocks from above, so this also proves that the call clears it.
    EXPECT_EQ(CMarket(9).GetStockList(stocks), 1);
    EXPECT_TRUE(stocks.empty());
}
