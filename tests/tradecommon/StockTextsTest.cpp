// The texts both securities plug-ins write and read the same way: prices
// and dates in request bodies, dates and times cut from the servers' stamps,
// and the quantities the lists sum over their rows.

#include "engine/Stock.h"
#include "engine/TimeEx.h"
#include "trade/common/ListCells.h"
#include "trade/common/StockTimeText.h"
#include "trade/common/StockWireText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using tradecommon::CStockTimeText;
using tradecommon::CStockWireText;

namespace {

TEST(StockWireText, PricesHaveTwoDecimalsAtPrecisionTwoAndThreeOtherwise)
{
    EXPECT_EQ(CStockWireText::PriceText(10.5, 2), "10.50");
    EXPECT_EQ(CStockWireText::PriceText(10.5, 3), "10.500");
    EXPECT_EQ(CStockWireText::PriceText(0.0104, 3), "0.010");
    EXPECT_EQ(CStockWireText::PriceText(10.5, 0), "10.500");
    // The widest double still makes a whole text.
    EXPECT_EQ(CStockWireText::PriceText(1e300, 3).size(), 305u);

    std::string text = "kept";
    EXPECT_FALSE(CStockWireText::PriceText(CStock(), std::nan(""), text));
    EXPECT_FALSE(CStockWireText::PriceText(CStock(), INFINITY, text));
    EXPECT_EQ(text, "kept");

    EXPECT_EQ(CStockWireText::DateText(CTimeEx(2026, 3, 7, 0, 0, 0)), "20260307");
}

TEST(StockTimeText, StampsAreCutBetweenWholeCharactersAndOddPartsKeptAsTheyAre)
{
    const struct {
        std::string stamp;
        const char* date;
        const char* time;
    } cases[] = {
        {"20261217093015", "2026-12-17", "09:30:15"},
        {"20261217", "2026-12-17", "26:12:17"},
        {"093015", "093015", "09:30:15"},
        {"0930", "0930", "0930"},
        {"", "", ""},
        // A cut through a double-byte character takes the whole character
        // or none of it.
        {"2026121\xca\xb1" "093015", "2026121", "09:30:15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(CStockTimeText::Date(c.stamp), c.date);
        EXPECT_EQ(CStockTimeText::LastTime(c.stamp), c.time);
    }
}

TEST(ListCells, SummedQuantitiesStayAtTheBoundTheyPass)
{
    // Weighed in double: two huge quantities neither overflow nor make nan.
    EXPECT_DOUBLE_EQ(tradecommon::WeightedPrice(2.0, LLONG_MAX, 2.0, LLONG_MAX), 2.0);
    EXPECT_EQ(tradecommon::WeightedPrice(5.0, 100, 7.0, -100), 0);

    int small = INT_MAX - 1;
    tradecommon::AddQuantity(small, 5);
    EXPECT_EQ(small, INT_MAX);
    tradecommon::AddQuantity(small, -10);
    EXPECT_EQ(small, INT_MAX - 10);
    long long wide = LLONG_MIN + 1;
    tradecommon::AddQuantity(wide, -2);
    EXPECT_EQ(wide, LLONG_MIN);
    int64_t sixtyFour = 40;
    tradecommon::AddQuantity(sixtyFour, 2);
    EXPECT_EQ(sixtyFour, 42);
    EXPECT_EQ(tradecommon::QuantityDifference(int64_t(600), 400), 200);
    EXPECT_EQ(tradecommon::QuantityDifference(std::numeric_limits<int64_t>::max(), -1),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(tradecommon::QuantityDifference(std::numeric_limits<int64_t>::min(), 1),
              std::numeric_limits<int64_t>::min());

    for (const char* held : {"100", "100.0", " 1 "})
        EXPECT_TRUE(tradecommon::HasQuantity(held)) << held;
    for (const char* none : {"0", "-5", "0.5", "", "x", "nan", "1e3"})
        EXPECT_FALSE(tradecommon::HasQuantity(none)) << none;
}

} // namespace
