// The list pages' rows: newest first, summaries with their totals, and the
// cell texts a virtual list is given.

#include "trade/common/ListCells.h"
#include "trade/common/ListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tradecommon::CListModel;
using tradecommon::TSummaryTotals;

namespace {

// A fill or an order, as far as a summary looks at it.
struct Row {
    std::string time;
    std::string orderNo;
    std::string market = "sz";
    std::string code = "000001";
    std::string side = "1";
    long long qty = 0;      // order quantity (deals: the fill's)
    double price = 0;       // order price (deals: the fill's)
    long long matchQty = 0; // orders only
    double matchPrice = 0;
};

std::string ByOrder(const Row& r) { return r.orderNo; }
std::string ByStock(const Row& r) { return r.market + '\x01' + r.code + '\x01' + r.side; }

// The deals page's merge: quantity summed, price weighed by quantity.
void AbsorbDeal(Row& into, const Row& from)
{
    into.price = tradecommon::WeightedPrice(into.price, into.qty, from.price, from.qty);
    into.qty += from.qty;
}
void AddDeal(TSummaryTotals& t, const Row& r)
{
    t.qty += r.qty;
    t.amount += double(r.qty) * r.price;
}

// The orders page's: both quantities summed, each price weighed by its own.
void AbsorbOrder(Row& into, const Row& from)
{
    into.price = tradecommon::WeightedPrice(into.price, into.qty, from.price, from.qty);
    into.matchPrice = tradecommon::WeightedPrice(into.matchPrice, into.matchQty, from.matchPrice, from.matchQty);
    into.qty += from.qty;
    into.matchQty += from.matchQty;
}
void AddOrder(TSummaryTotals& t, const Row& r)
{
    t.qty += r.qty;
    t.qty2 += r.matchQty;
    t.amount += double(r.matchQty) * r.matchPrice;
}

std::string TimeOf(const Row& r) { return r.time; }

std::vector<std::string> OrderNos(const std::vector<Row>& rows)
{
    std::vector<std::string> out;
    for (const Row& r : rows)
        out.push_back(r.orderNo);
    return out;
}

} // namespace

TEST(ListModel, NewestFirstKeepsTheCacheOrderOfEqualTimes)
{
    CListModel<Row> model;
    model.FillNewestFirst({{"093000", "A"}, {"101500", "B"}, {"093000", "C"}, {"101500", "D"}, {"", "E"}},
                          TimeOf);
    EXPECT_EQ(OrderNos(model.Shown()), (std::vector<std::string>{"B", "D", "A", "C", "E"}));
    EXPECT_EQ(OrderNos(model.Full()), OrderNos(model.Shown()));
    EXPECT_EQ(model.RowCount(), 5);
    EXPECT_FALSE(model.HasTotalRow());
    EXPECT_EQ(model.Record(5), nullptr);
    EXPECT_EQ(model.Record(-1), nullptr);
}

TEST(ListModel, DealsMergeByOrderOrByStockAndSideWithTotals)
{
    // Three fills of order 1 (the newest last in the cache), one fill of
    // order 2 in the same stock, and a sell of that stock.
    const std::vector<Row> deals = {
        {"093001", "1", "sz", "000001", "1", 100, 10.00}, {"093002", "1", "sz", "000001", "1", 200, 10.10},
        {"093003", "1", "sz", "000001", "1", 300, 10.20}, {"093000", "2", "sz", "000001", "1", 100, 11.00},
        {"092000", "3", "sz", "000001", "2", 50, 12.00},
    };
    CListModel<Row> model;
    model.FillNewestFirst(deals, TimeOf);

    model.Group(ByOrder, AbsorbDeal, AddDeal);
    ASSERT_EQ(model.Shown().size(), 3u);
    const Row& merged = model.Shown()[0];
    EXPECT_EQ(merged.time, "093003"); // the group keeps its newest fill's fields
    EXPECT_EQ(merged.qty, 600);
    EXPECT_EQ(tradecommon::FormatPrice("%.2f", merged.price), "10.13");
    EXPECT_EQ(tradecommon::FormatAmount(double(merged.qty) * merged.price), "6080.00");
    EXPECT_EQ(model.RowCount(), 4);
    EXPECT_TRUE(model.IsTotalRow(3));
    EXPECT_EQ(model.Record(3), nullptr);
    EXPECT_EQ(model.Totals().qty, 750);
    EXPECT_EQ(tradecommon::FormatAmount(model.Totals().amount), "7780.00");

    // By market, code and side the buys of two orders merge; the sell stays.
    model.Group(ByStock, AbsorbDeal, AddDeal);
    ASSERT_EQ(model.Shown().size(), 2u);
    EXPECT_EQ(model.Shown()[0].qty, 700);
    EXPECT_EQ(model.Shown()[1].side, "2");
    EXPECT_EQ(model.Shown()[1].qty, 50);

    // Only one fill of order 1 alone: the table's own figures.
    CListModel<Row> one;
    one.FillNewestFirst({deals[0], deals[1], deals[2]}, TimeOf);
    one.Group(ByOrder, AbsorbDeal, AddDeal);
    EXPECT_EQ(one.Totals().qty, 600);
    EXPECT_EQ(tradecommon::FormatAmount(one.Totals().amount), "6080.00");

    // Leaving the summary brings every row back newest first.
    model.ShowAll();
    EXPECT_EQ(OrderNos(model.Shown()), (std::vector<std::string>{"1", "1", "1", "2", "3"}));
    EXPECT_EQ(model.Shown()[0].time, "093003");
    EXPECT_FALSE(model.HasTotalRow());
}

TEST(ListModel, UnfilledOrdersMergeWithoutANotANumber)
{
    CListModel<Row> model;
    model.FillNewestFirst({{"100000", "1", "sz", "000001", "1", 100, 10.00}, {"100100", "2", "sz", "000001", "1", 300, 10.20}},
                          TimeOf);
    model.Group(ByStock, AbsorbOrder, AddOrder);
    ASSERT_EQ(model.Shown().size(), 1u);
    EXPECT_EQ(model.Shown()[0].qty, 400);
    EXPECT_EQ(tradecommon::FormatPrice("%.2f", model.Shown()[0].price), "10.15");
    EXPECT_EQ(model.Shown()[0].matchQty, 0);
    EXPECT_EQ(tradecommon::FormatPrice("%.2f", model.Shown()[0].matchPrice), "0.00");
    EXPECT_EQ(tradecommon::FormatPrice("%.3f", model.Shown()[0].matchPrice), "0.000");
    EXPECT_EQ(model.Totals().qty, 400);
    EXPECT_EQ(model.Totals().qty2, 0);
    EXPECT_EQ(tradecommon::FormatAmount(model.Totals().amount), "0.00");
}

TEST(ListModel, EmptySummaryAndRefreshInSummaryMode)
{
    CListModel<Row> model;
    model.Clear();
    model.Group(ByOrder, AbsorbDeal, AddDeal);
    EXPECT_EQ(model.RowCount(), 1);
    EXPECT_TRUE(model.IsTotalRow(0));
    EXPECT_EQ(model.Totals().qty, 0);
    EXPECT_EQ(tradecommon::FormatAmount(model.Totals().amount), "0.00");

    // A refresh copies the records again and groups them afresh: the new
    // fill joins its group and the totals are new, not added to the old.
    model.FillNewestFirst({{"093001", "1", "sz", "000001", "1", 100, 10.00}}, TimeOf);
    model.Group(ByOrder, AbsorbDeal, AddDeal);
    model.FillNewestFirst({{"093001", "1", "sz", "000001", "1", 100, 10.00}, {"093005", "1", "sz", "000001", "1", 100, 10.20}},
                          TimeOf);
    model.Group(ByOrder, AbsorbDeal, AddDeal);
    ASSERT_EQ(model.Shown().size(), 1u);
    EXPECT_EQ(model.Shown()[0].qty, 200);
    EXPECT_EQ(model.Shown()[0].time, "093005");
    EXPECT_EQ(model.Totals().qty, 200);
}

TEST(ListCells, CopyCutsOnACharacterBoundary)
{
    struct Case {
        std::string text;
        int size;
        std::string expected;
    };
    const std::string gbk = "汇总"; // two two-byte characters
    const std::string backslash = "\x95\x5C"; // a character whose trail byte is '\'
    const Case cases[] = {
        {"10.13", 16, "10.13"},
        {"10.13", 3, "10"},
        {gbk, 5, gbk},                          // exactly fits with the NUL
        {gbk, 4, gbk.substr(0, 2)},             // never half a character
        {gbk, 2, ""},
        {"a" + backslash, 3, "a"},              // the trail byte is no character of its own
        {"a" + backslash + "b", 4, "a" + backslash},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(size_t(c.size) + 4, '#');
        tradecommon::CopyCellText(c.text, buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.text << " in " << c.size;
        EXPECT_EQ(buffer[size_t(c.size)], '#') << "written past the buffer";
    }
    // No buffer or no room: nothing happens.
    tradecommon::CopyCellText("x", nullptr, 10);
    char one = '#';
    tradecommon::CopyCellText("x", &one, 0);
    EXPECT_EQ(one, '#');
}

TEST(ListCells, PricesKeepTheirFormatAndAZeroQuantityWeighsToZero)
{
    EXPECT_EQ(tradecommon::FormatPrice("%.3f", 1.5), "1.500");
    EXPECT_EQ(tradecommon::FormatPrice("%.2f", 1.5), "1.50");
    EXPECT_EQ(tradecommon::FormatPrice("%s%n", 1.5), "1.50"); // never a format from outside
    EXPECT_DOUBLE_EQ(tradecommon::WeightedPrice(10.0, 0, 12.0, 0), 0.0);
    EXPECT_DOUBLE_EQ(tradecommon::WeightedPrice(10.0, 100, 0.0, 0), 10.0);
    EXPECT_DOUBLE_EQ(tradecommon::WeightedPrice(10.0, 100, 10.2, 300), 10.15);
}
