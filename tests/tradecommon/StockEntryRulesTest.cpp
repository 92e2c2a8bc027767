// The order entries' window-free rules: tables, price tests, spins, quick
// quantities, whole units and the texts they read and write.

#include "trade/common/StockEntryRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

using tradecommon::CStockEntryRules;

namespace {

constexpr int kBuy = CStockEntryRules::kBuy;
constexpr int kSell = CStockEntryRules::kSell;

// An index outside the table, here 7, reads the 港股 entry instead of failing, so a caller gets a
// usable table whatever index it passes. That entry has a null step text, which must be tested
// before it is used as a string.
TEST(StockEntryRules, MarketTablesAndTheIdsThatSelectThem)
{
    EXPECT_STREQ(CStockEntryRules::Market(0).text, "港股");
    EXPECT_EQ(CStockEntryRules::Market(0).stepText, nullptr);
    EXPECT_STREQ(CStockEntryRules::Market(1).unitText, "100");
    EXPECT_STREQ(CStockEntryRules::Market(2).currency, " 元");
    EXPECT_STREQ(CStockEntryRules::Market(3).currency, "美元");
    EXPECT_STREQ(CStockEntryRules::Market(3).unitText, "1");
    EXPECT_EQ(CStockEntryRules::Market(3).decimals, 2);
    EXPECT_STREQ(CStockEntryRules::Market(7).text, "港股");

    // The two lookups differ only for an id they don't know: the follow index is -1, the hold
    // index is 0, the same as for 'H'. The characters '1' and '0' are such ids, since they are 49
    // and 48 and not the markets 1 and 0, while '9' is a known id as a character.
    const struct {
        int id;
        int follow;
        int hold;
    } cases[] = {{'H', 0, 0}, {1, 1, 1}, {0, 2, 2}, {'9', 3, 3}, {'1', -1, 0}, {'0', -1, 0}, {2, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CStockEntryRules::FollowMarketIndex(c.id), c.follow) << c.id;
        EXPECT_EQ(CStockEntryRules::HoldMarketIndex(c.id), c.hold) << c.id;
    }
}

TEST(StockEntryRules, TradeTypeCodeIsIndexBySide)
{
    // The codes don't rise with the index: index 2 has 8 and index 3 has 4. Code that works out a
    // trade type as twice the index would be wrong from index 2 on.
    const int buy[] = {0, 2, 8, 4, 6};
    for (int i = 0; i < CStockEntryRules::kOrderTypeCount; ++i) {
        EXPECT_EQ(CStockEntryRules::TradeTypeCode(i, kBuy), buy[i]);
        EXPECT_EQ(CStockEntryRules::TradeTypeCode(i, kSell), buy[i] + 1);
    }
    // An index below or past the table, or a side that is neither buy nor sell, gives -1 and never
    // a neighbour's code.
    EXPECT_EQ(CStockEntryRules::TradeTypeCode(-1, kBuy), -1);
    EXPECT_EQ(CStockEntryRules::TradeTypeCode(5, kSell), -1);
    EXPECT_EQ(CStockEntryRules::TradeTypeCode(0, 2), -1);
    EXPECT_STREQ(CStockEntryRules::OrderTypeText(3), "竞价盘");
    EXPECT_STREQ(CStockEntryRules::OrderTypeText(5), "");
}

TEST(StockEntryRules, PlausibilityBandsAroundTheQuote)
{
    // A float quote, as the quote database gives it.
    const float ask = 10.02f;
    const float bid = 10.00f;
    const double step = 0.02;
    // The band is narrow on the side that costs the client and wide on the other, and both limits
    // are themselves refused. A buy must stay below ask plus 10 steps, so 10.20 passes and 10.22
    // fails, and above bid less 25 steps, so 9.52 passes and 9.50 fails. A sell mirrors this: 9.82
    // passes and 9.80 fails, 10.50 passes and 10.52 fails. Side 2 is neither, and no band applies
    // to it.
    const struct {
        int side;
        double price;
        bool passes;
    } cases[] = {
        {kBuy, 10.02 + 9 * 0.02, true},   {kBuy, 10.02 + 10 * 0.02, false},
        {kBuy, 10.00 - 24 * 0.02, true},  {kBuy, 10.00 - 25 * 0.02, false},
        {kSell, 10.00 - 9 * 0.02, true},  {kSell, 10.00 - 10 * 0.02, false},
        {kSell, 10.02 + 24 * 0.02, true}, {kSell, 10.02 + 25 * 0.02, false},
        {2, 99.0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStockEntryRules::IsPriceReasonable(c.side, c.price, step, ask, bid), c.passes)
            << c.side << " " << c.price;
    // No quote: nothing to compare with.
    EXPECT_TRUE(CStockEntryRules::IsPriceReasonable(kBuy, 99.0, step, 0, 0));
    EXPECT_TRUE(CStockEntryRules::IsPriceReasonable(kSell, 0.01, step, 0, 0.00005));
}

TEST(StockEntryRules, TickTest)
{
    // Prices such as 0.355 and steps such as 0.005 have no exact binary form, so the test must
    // allow for rounding when it asks whether the price is a whole number of steps. A price as
    // large as 1e300 is refused.
    const struct {
        double price;
        double step;
        bool passes;
    } cases[] = {
        {10.20, 0.05, true}, {10.23, 0.05, false}, {10.23, 0.0000001, true}, {10.2, 0.01, true},
        {0.355, 0.005, true}, {0.356, 0.005, false}, {1e300, 0.01, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStockEntryRules::IsPriceOnTick(c.price, c.step), c.passes) << c.price << " " << c.step;
}

// Hong Kong prices against the exchange's tick table, on and off its steps
// around each band's edge: an off-tick price names the nearest valid prices
// below and above it; one on a step names itself twice.
TEST(StockEntryRules, HongKongTicksAroundEachBandEdge)
{
    // The step changes at a band's edge, so the neighbours of a price close to it can lie at
    // different distances. Below 10 the step is 0.010, and 9.995 lies between 9.990 and 10.000;
    // above it the step is 0.020, and 10.01 lies between 10.000 and 10.020. The edge itself is
    // valid in both bands.
    const struct {
        double price;
        const char* below;
        const char* above;
    } cases[] = {
        {0.249, "0.249", "0.249"},       {0.250, "0.250", "0.250"},       {0.251, "0.250", "0.255"},
        {0.498, "0.495", "0.500"},       {0.500, "0.500", "0.500"},       {0.505, "0.500", "0.510"},
        {9.995, "9.990", "10.000"},      {10.00, "10.000", "10.000"},     {10.01, "10.000", "10.020"},
        {5.005, "5.000", "5.010"},       {19.99, "19.980", "20.000"},     {20.02, "20.000", "20.050"},
        {15.001, "15.000", "15.020"},    {99.97, "99.950", "100.000"},    {100.05, "100.000", "100.100"},
        {50.051, "50.050", "50.100"},    {199.95, "199.900", "200.000"},  {200.1, "200.000", "200.200"},
        {499.9, "499.800", "500.000"},   {500.2, "500.000", "500.500"},   {400.21, "400.200", "400.400"},
        {400.24, "400.200", "400.400"},  {400.2, "400.200", "400.200"},   {999.7, "999.500", "1000.000"},
        {1000.5, "1000.000", "1001.000"}, {1500.4, "1500.000", "1501.000"}, {1999.5, "1999.000", "2000.000"},
        {2001, "2000.000", "2002.000"},  {2000.3, "2000.000", "2002.000"}, {4999, "4998.000", "5000.000"},
        {5000, "5000.000", "5000.000"},  {5002, "5000.000", "5005.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // Equal texts in the table mark a price on a step. One side is made a std::string so that
        // the characters are compared and not the two pointers.
        const bool onTick = std::string(c.below) == c.above;
        EXPECT_EQ(CStockEntryRules::IsPriceOnTick(c.price, CStockEntryRules::PriceStep(c.price)), onTick);
        CStockEntryRules::TTickNeighbours nearest;
        ASSERT_TRUE(CStockEntryRules::NearestTicks(c.price, nearest));
        // The neighbours are compared as text with three decimals, so a rounding error in the last
        // bits of the double doesn't fail a case.
        char below[32], above[32];
        std::snprintf(below, sizeof below, "%.3f", nearest.below);
        std::snprintf(above, sizeof above, "%.3f", nearest.above);
        EXPECT_STREQ(below, c.below);
        EXPECT_STREQ(above, c.above);
    }
    EXPECT_EQ(CStockEntryRules::OffTickText(400.21), "当前价格不满足最小价差！\r\n最近的有效价格：400.200 或 400.400");
    // For a price too large to have neighbours NearestTicks returns false, and OffTickText then
    // leaves out its second line with the nearest prices.
    CStockEntryRules::TTickNeighbours none;
    EXPECT_FALSE(CStockEntryRules::NearestTicks(1e300, none));
    EXPECT_EQ(CStockEntryRules::OffTickText(1e300), "当前价格不满足最小价差！");
}

TEST(StockEntryRules, SpinsAndPriceSteps)
{
    EXPECT_EQ(CStockEntryRules::SpinPriceText(10.00, 0.01, true, 2, false), "10.01");
    // One step down from 0.005 would pass zero; the text is 0.01 instead, so a spin never leaves a
    // negative price in the field.
    EXPECT_EQ(CStockEntryRules::SpinPriceText(0.005, 0.01, false, 2, false), "0.01");
    EXPECT_EQ(CStockEntryRules::SpinPriceText(10.00, 0.01, false, 3, false), "9.990");
    // Hong Kong: the exchange's step for the price and the direction.
    EXPECT_EQ(CStockEntryRules::SpinPriceText(10.00, 0.5, true, 3, true), "10.020");
    // With the last argument true the step passed in, 0.5, is not used. From 10.00 the way up
    // takes the 0.020 of the band above, and the way down the 0.010 of the band below, since 10.00
    // is the edge between them.
    EXPECT_EQ(CStockEntryRules::SpinPriceText(10.00, 0.5, false, 3, true), "9.990");
    // Printed in full, 1e200 would have over 200 digits; the text is held to 13 characters.
    EXPECT_LE(CStockEntryRules::SpinPriceText(1e200, 1, true, 2, false).size(), 13u);
    EXPECT_EQ(CStockEntryRules::PriceStepText(10.00), "0.010");
    // A price too small to have a step gives an empty text, not a zero.
    EXPECT_EQ(CStockEntryRules::PriceStepText(0.0005), "");

    EXPECT_EQ(CStockEntryRules::SpinQuantity(300, 100, true), 400);
    EXPECT_EQ(CStockEntryRules::SpinQuantity(300, 100, false), 200);
    // A spin down from the last unit ends at 0.
    EXPECT_EQ(CStockEntryRules::SpinQuantity(100, 100, false), 0);
}

TEST(StockEntryRules, QuickQuantitiesAndWholeUnits)
{
    // The maximum is divided by the parts and rounded down to whole units: 1000 in 3 parts is 333,
    // which gives 300, and with a unit of 500 gives 0. One part is the whole maximum, not rounded,
    // so 1234 stays 1234. Without a unit the maximum is given undivided, and one that can't be
    // read counts as 0. The case of 9000000000 needs more than 32 bits.
    const struct {
        const char* max;
        const char* unit;
        int parts;
        const char* quantity;
    } cases[] = {
        {"1000", "100", 3, "300"}, {"1000", "100", 2, "500"}, {"1000", "100", 4, "200"}, {"1000", "", 3, "1000"},
        {"1000", "500", 3, "0"},   {"1234", "100", 1, "1234"}, {"", "100", 2, "0"},
        {"9000000000", "100", 2, "4500000000"}, {"1000.0", "100.0", 2, "500"}, {"junk", "100", 2, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStockEntryRules::QuickQuantityText(c.max, c.unit, c.parts), c.quantity) << c.max << "/" << c.parts;

    // What a change takes back is added before the rounding: 450 and 300 make 750, which is 700 in
    // units of 100. Rounding 450 first would also give 700 here, but in general the sum must come
    // first.
    const struct {
        INT64 maximum;
        const char* unit;
        INT64 takenBack;
        const char* text;
        INT64 value;
    } shown[] = {
        {1234, "500", 0, "1000", 1000},
        {0, "500", 0, "0", 0},
        // No unit known: the unit field's own text, the maximum as answered.
        {1234, "", 0, "", 1234},
        {1234, "x", 0, "x", 1234},
        // A change takes back its outstanding quantity.
        {450, "100", 300, "700", 700},
        // From its 64-bit value, never narrowed; a sum beyond it stops there.
        {5000000050LL, "100", 0, "5000000000", 5000000000LL},
        {INT64_MAX, "1", 1, "9223372036854775807", INT64_MAX},
        // A unit written with decimals is that many shares.
        {1234, "100.0", 0, "1200", 1200},
    };
    for (const auto& c : shown) {
        // The text and the value are checked apart because they part ways when the unit can't be
        // read: the text is then the unit's own, as "x", while the value is still the maximum,
        // 1234.
        const CStockEntryRules::TShownMaximum s = CStockEntryRules::ShownMaximum(c.maximum, c.unit, c.takenBack);
        EXPECT_EQ(s.text, c.text) << c.maximum << "/" << c.unit;
        EXPECT_EQ(s.value, c.value) << c.maximum << "/" << c.unit;
    }
    EXPECT_EQ(CStockEntryRules::RoundToUnits(1999, 1000), 1000);
    // A unit of 0 leaves the quantity as it is, so nothing is divided by zero.
    EXPECT_EQ(CStockEntryRules::RoundToUnits(1999, 0), 1999);
}

TEST(StockEntryRules, OrderQuantityTexts)
{
    // The range must be checked before the number is narrowed to int: 4294967396 is 2^32 + 100 and
    // would otherwise be read as an order for 100. 2147483647 is the largest int and passes, one
    // more is refused. Decimals are accepted only when they are zero, and exponents and hex are
    // refused.
    const struct {
        const char* text;
        bool ok;
        int quantity;
    } cases[] = {
        {"1500", true, 1500},   {" 300 ", true, 300},      {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"4294967396", false, 0}, {"0", false, 0},
        {"-5", false, 0},       {"1.5", false, 0},         {"", false, 0},
        {"12a", false, 0},      {"99999999999999999999999", false, 0}, {"100.0", true, 100},
        {"1e3", false, 0},      {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted text gives -7, so a refused one that wrote to the quantity would show.
        int quantity = -7;
        EXPECT_EQ(CStockEntryRules::ReadOrderQuantity(c.text, quantity), c.ok) << c.text;
        // A refused text leaves the quantity as it was.
        EXPECT_EQ(quantity, c.ok ? c.quantity : -7) << c.text;
    }
}

TEST(StockEntryRules, OneTableOfOrderTypesAndSides)
{
    for (int i = 0; i < CStockEntryRules::kOrderTypeCount; ++i)
        EXPECT_EQ(CStockEntryRules::OrderTypeIndex(CStockEntryRules::OrderTypeText(i)), i);
    // An unknown type gives -1 here, where GetStockOrderTypeCode falls back to 0 or 1 for the same
    // text.
    EXPECT_EQ(CStockEntryRules::OrderTypeIndex("止损盘"), -1);
    EXPECT_EQ(CStockEntryRules::OrderTypeIndex(""), -1);
    EXPECT_EQ(CStockEntryRules::SideOfText("证券买入"), kBuy);
    EXPECT_EQ(CStockEntryRules::SideOfText("证券卖出"), kSell);
    EXPECT_EQ(CStockEntryRules::SideOfText("买入"), -1);
}

TEST(StockEntryRules, BSharesAndQuotePrices)
{
    // Both the market and the code decide: 200001 counts in market 1 and 900901 in market 0. The
    // Hong Kong code 20001 also begins with 200 and is no B share.
    EXPECT_TRUE(CStockEntryRules::IsBShare(1, "200001"));
    EXPECT_TRUE(CStockEntryRules::IsBShare(0, "900901"));
    EXPECT_FALSE(CStockEntryRules::IsBShare(1, "000001"));
    EXPECT_FALSE(CStockEntryRules::IsBShare('H', "20001"));
    EXPECT_FALSE(CStockEntryRules::IsBShare('9', "9AAA"));

    // A buy takes the third price and a sell the second. If that one is 0 the first price is used,
    // and if that is 0 too, the fourth.
    EXPECT_EQ(CStockEntryRules::QuotePrice(kBuy, 1, 2, 3, 4), 3);
    EXPECT_EQ(CStockEntryRules::QuotePrice(kSell, 1, 2, 3, 4), 2);
    EXPECT_EQ(CStockEntryRules::QuotePrice(kBuy, 1, 2, 0, 4), 1);
    EXPECT_EQ(CStockEntryRules::QuotePrice(kSell, 0, 0, 3, 4), 4);
}

TEST(StockEntryRules, ConfirmationIsMadeFromTheOrder)
{
    // A security the quote store does not know has three decimals.
    tradecommon::TEntryOrder order;
    // The order number is left empty, so the lines have none. The priced flag isn't set either,
    // yet the price is shown: an order counts as priced until told otherwise.
    order.stock.SetCode('H', "00700");
    order.codeText = "00700";
    order.side = kBuy;
    order.typeIndex = 0;
    order.price = 350.2;
    order.quantity = 200;
    const std::vector<std::string> expected = {"证 券 代 码：00700", "委 托 价 格：350.200", "委 托 数 量：200",
                                               "交 易 类 型：增强限价盘", "\r\n"};
    EXPECT_EQ(CStockEntryRules::ConfirmLines(order), expected);
    // The price an order carries is shown, also for 竞价盘; none, the label
    // alone.
    order.typeIndex = CStockEntryRules::kAuctionOrder;
    EXPECT_EQ(CStockEntryRules::ConfirmLines(order)[1], "委 托 价 格：350.200");
    order.priced = false;
    order.price = 0;
    EXPECT_EQ(CStockEntryRules::ConfirmLines(order)[1], "委 托 价 格：");
    EXPECT_EQ(CStockEntryRules::ConfirmLines(order)[3], "交 易 类 型：竞价盘");
    // A change names the order it changes.
    order.orderId = "H7";
    const std::vector<std::string> change = CStockEntryRules::ConfirmLines(order);
    // The order number adds a sixth line, at index 4 after the order type. The size is asserted
    // first, since a shorter list would make the next index read past its end.
    ASSERT_EQ(change.size(), 6u);
    EXPECT_EQ(change[4], "委 托 单 号：H7");
    // Unlike the confirmation, this text has a half-width colon and a space after each label, and
    // a space after the order number.
    EXPECT_EQ(CStockEntryRules::OrderResultText("00700", 350.2, 200, "A1"),
              "证 券 代 码: 00700\r\n委 托 价 格: 350.200\r\n委 托 数 量: 200\r\n委 托 单 号: A1 ");
}

} // namespace
