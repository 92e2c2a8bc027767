// Finding securities by code prefix or pinyin initials.

#include "outside/brennic/StockMatch.h"

#include "QuoteFixture.h"

namespace {

using StockMatchTest = QuoteFixture;

// Reduces the stocks to their codes, in order, so that a comparison checks both which were found
// and how they are sorted.
std::vector<std::string> Codes(const std::vector<CStock>& stocks)
{
    std::vector<std::string> codes;
    for (const CStock& s : stocks)
        codes.push_back(s.GetCode());
    return codes;
}

} // namespace

// The market id limits the search: "000" finds nothing in market 0 but two stocks in market 1.
TEST_F(StockMatchTest, CodePrefixOrPinyinInitialsWithinOneMarket)
{
    EXPECT_EQ(Codes(CStockMatch::Find(0, "600")), (std::vector<std::string>{"600000", "600036", "600519"}));
    // 000001 in Shanghai is an index and cannot be traded.
    EXPECT_EQ(Codes(CStockMatch::Find(0, "000")), std::vector<std::string>{});
    EXPECT_EQ(Codes(CStockMatch::Find(1, "000")), (std::vector<std::string>{"000001", "000002"}));
    EXPECT_EQ(Codes(CStockMatch::Find('H', "007")), (std::vector<std::string>{"00700"}));
    // Letters in codes match in either case, so "aa" finds AAPL.
    EXPECT_EQ(Codes(CStockMatch::Find('9', "aa")), (std::vector<std::string>{"AAPL"}));
    // Empty text finds nothing, not the whole market.
    EXPECT_EQ(Codes(CStockMatch::Find(0, "")), std::vector<std::string>{});
    // The third argument caps the result: two of the three matches come back.
    EXPECT_EQ(Codes(CStockMatch::Find(0, "600", 2)).size(), 2u);

    // Pinyin initials (平安银行: PAYH), either case.
    ASSERT_EQ(CStock(1, "000001").GetPyjc(), "PAYH");
    EXPECT_EQ(Codes(CStockMatch::Find(1, "pa")), (std::vector<std::string>{"000001"}));
    EXPECT_EQ(Codes(CStockMatch::Find('H', "TX")), (std::vector<std::string>{"00700"}));

    EXPECT_EQ(CStockMatch::Exact('H', "00700").GetCode(), "00700");
    // 00701 is not listed, and no match is returned as a stock with an empty code.
    EXPECT_TRUE(CStockMatch::Exact('H', "00701").GetCode().empty());
}
