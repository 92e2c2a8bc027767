// The history lists' rows without a window: sort keys, the deals merge, the
// order rows' computed cells, the movement and IPO texts.

#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/HkHistoryRows.h"
#include "trade/hkstock/JyStockEIPOPublicWnd.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/hkstock/JyStockQueryMovWnd.h"

#include <gtest/gtest.h>

using namespace sablon;
using Lines = std::vector<std::string>;

namespace {

TRow Deal(const std::string& market, const std::string& code, const std::string& side, const std::string& price,
          const std::string& qty, const std::string& id = "O1", const std::string& time = "20261201100000")
{
    TRow row(eHisDealFields);
    row[eDealMarket] = market;
    row[eDealCode] = code;
    row[eDealSide] = side;
    row[eDealPrice] = price;
    row[eDealQty] = qty;
    row[eDealOrderId] = id;
    row[eDealTime] = time;
    return row;
}

// The shown rows' texts of one column.
Lines Column(const CHkHistoryRows& rows, const THisColumn& column)
{
    Lines texts;
    // Count() and CellText() both follow the current view, so the texts reflect the last sort,
    // merge or unmerge and not the order given to Fill.
    for (int r = 0; r < rows.Count(); ++r)
        texts.push_back(rows.CellText(r, column, "H20001"));
    return texts;
}

const THisColumn& DealColumn(const char* heading)
{
    for (const THisColumn& c : CJyStockQueryHisWnd::kDeals.columns)
        if (std::string(c.heading) == heading)
            return c;
    // A heading that no column carries throws, so a mistyped name fails the test instead of
    // checking another column.
    throw std::runtime_error(heading);
}

} // namespace

TEST(HkHistoryRows, NumbersSortByValueTextsByBytesAndEqualKeysKeepTheirOrder)
{
    // B and E share a price, A and E a code and a quantity, so ties show whether equal keys keep
    // their order. The quantities tell values from texts: as numbers 50 comes before 300 and 1000,
    // as bytes "1000" would come before both.
    const std::vector<TRow> deals = {Deal("hk", "00700", "Buy", "10.00", "300", "A"),
                                     Deal("us", "AAPL", "Sell", "9.50", "1000", "B"),
                                     Deal("hk", "00005", "Buy", "10.500", "50", "C"),
                                     Deal("sh", "600000", "Buy", "abc", "-20", "D"),
                                     Deal("hk", "00700", "Buy", "9.50", "300", "E")};
    CHkHistoryRows rows;
    rows.Fill(&deals, false);
    const THisColumn& id = DealColumn("单编号");
    struct Case {
        const char* column;
        bool ascending;
        Lines ids;
    };
    // Each sort starts from the order the one before it left.
    const Case cases[] = {
        {"价格", true, {"D", "B", "E", "A", "C"}}, // "abc" reads as 0
        {"价格", false, {"C", "A", "B", "E", "D"}},
        {"成交数量", true, {"D", "C", "A", "E", "B"}},
        {"证券代码", true, {"C", "A", "E", "D", "B"}},
        {"市场", false, {"B", "D", "C", "A", "E"}},
        {"操作", true, {"D", "C", "A", "E", "B"}}, // by the shown side: 证券买入 before 证券卖出
        {"账户", true, {"D", "C", "A", "E", "B"}}, // all equal: the order stays
    };
    // The rows carry over from case to case, so the order of the cases matters. Price ascending
    // gives D, B, E, A, C; descending then gives C, A, B, E, D, with B still before E at 9.50, so
    // it is not the ascending list read backwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.ascending ? " up" : " down"));
        rows.Sort(DealColumn(c.column), c.ascending, "H20001");
        EXPECT_EQ(Column(rows, id), c.ids);
    }
    // The full list keeps the answer's order.
    rows.Show(false);
    EXPECT_EQ(Column(rows, id), (Lines{"A", "B", "C", "D", "E"}));
    // With five rows the last index is 4. Row gives null just past it, and CellText gives an empty
    // text for a negative row.
    EXPECT_EQ(rows.Row(5), nullptr);
    EXPECT_EQ(rows.CellText(-1, id, "H20001"), "");
}

TEST(HkHistoryRows, TheMergeWeighsPricesPerMarketStockAndSide)
{
    const std::vector<TRow> deals = {Deal("hk", "00700", "Buy", "10.000", "100", "A", "20261201100000"),
                                     Deal("hk", "00700", "Sell", "11.000", "50", "B"),
                                     Deal("hk", "00700", "Buy", "10.200", "300", "C"),
                                     Deal("sh", "00700", "Buy", "7.5", "100", "D"),
                                     Deal("us", "AAPL", "Buy", "150.000", "100", "E"),
                                     Deal("us", "AAPL", "Buy", "151.000", "-100", "F"),
                                     Deal("hk", "00700", "Buy", "10.000", "0", "G")};
    // The hk buys of 00700 are A, C and G: 100 x 10.000 + 300 x 10.200 = 4060, which over 400
    // shares is 10.150; G's zero quantity changes neither sum. D has the same code but another
    // market, so it stays apart, and as a lone deal it keeps its price text 7.5 unpadded. Order id
    // and time come out empty, for a group of one too.
    const std::vector<TRow> merged = CHkHistoryRows::MergeDeals(deals);
    Lines texts;
    for (const TRow& row : merged)
        texts.push_back(row[eDealMarket] + "|" + row[eDealCode] + "|" + row[eDealSide] + "|" + row[eDealPrice] + "|"
                        + row[eDealQty] + "|" + row[eDealOrderId] + "|" + row[eDealTime]);
    // Each group where its first deal stood; a zero sum weighs to 0.000.
    EXPECT_EQ(texts, (Lines{"hk|00700|Buy|10.150|400||", "hk|00700|Sell|11.000|50||", "sh|00700|Buy|7.5|100||",
                            "us|AAPL|Buy|0.000|0||"}));

    // Shown through the rows: unmerging brings back every deal in order.
    CHkHistoryRows rows;
    rows.Fill(&deals, true);
    EXPECT_EQ(rows.Count(), 4);
    rows.Show(false);
    EXPECT_EQ(rows.Count(), 7);
    EXPECT_EQ(rows.Row(6)->at(eDealOrderId), "G");
}

TEST(HkHistoryRows, OrderRowsGainTheirUnfilledQuantityAndFees)
{
    struct Case {
        const char *qty, *filled, *deposit, *other, *commission, *transfer;
        const char *unfilled, *fees;
    };
    // The first row gives 1000 - 400 = 600 and 0.5 + 1 + 2.25 + 0 = 3.750. In the last, exponents
    // are not read, so 1e3 counts as 1 and 1.5e2 as 1.5; nan and inf add 0 and the space before 2
    // is skipped, which makes 3.500.
    const Case cases[] = {
        {"1000", "400", "0.5", "1", "2.25", "0", "600", "3.750"},
        {"100", "100", "", "x", "-1", "0.25", "0", "-0.750"},
        {"1e3", "abc", "1.5e2", "nan", "inf", " 2", "1", "3.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        TRow row(records::eOrderFields);
        row[records::eOrderQty] = c.qty;
        row[records::eOrderFilledQty] = c.filled;
        row[records::eOrderDepositCharge] = c.deposit;
        row[records::eOrderOtherFees] = c.other;
        row[records::eOrderCommission] = c.commission;
        row[records::eOrderTransferFee] = c.transfer;
        CJyStockQueryHisWnd::CompleteOrder(row);
        // CompleteOrder lengthens the row in place. The size is asserted because the checks after
        // it index the added cells.
        ASSERT_EQ(row.size(), size_t(CJyStockQueryHisWnd::eHisOrderFields));
        EXPECT_EQ(row[CJyStockQueryHisWnd::eHisUnfilled], c.unfilled);
        EXPECT_EQ(row[CJyStockQueryHisWnd::eHisFees], c.fees);
    }
}

TEST(HkHistoryRows, LeadingNumbersNeverReadNanOrOverflow)
{
    using tradecommon::LeadingAmount;
    using tradecommon::LeadingQuantity;
    EXPECT_EQ(LeadingAmount("  12.5abc"), 12.5);
    EXPECT_EQ(LeadingAmount("-.5"), -0.5);
    EXPECT_EQ(LeadingAmount("nan"), 0);
    EXPECT_EQ(LeadingAmount("inf"), 0);
    // Reading stops at the x, so hexadecimal is not taken as a number.
    EXPECT_EQ(LeadingAmount("0x10"), 0);
    EXPECT_EQ(LeadingAmount(std::string(400, '9')), 0); // beyond a double
    EXPECT_EQ(LeadingQuantity("12.9"), 12);
    EXPECT_EQ(LeadingQuantity("-"), 0);
    EXPECT_EQ(LeadingQuantity("99999999999999999999999"), 0); // beyond 64 bits: no number
}

TEST(HkMovements, TheDirectionIsSpeltOut)
{
    using M = CJyStockQueryMovWnd;
    struct Case {
        const M::TMovement* movement;
        std::string amount, currency, text;
    };
    // Only an amount above zero reads 转入; zero, negative and unreadable amounts read 转出. In the
    // outgoing texts a hyphen shows as a space, so -300 stands apart from the word, 0 sits right
    // behind it, and the currency H-K turns into H K.
    const Case cases[] = {
        {&M::kCash, "1200.50", "HKD", "转入 1200.50(HKD)"},
        {&M::kCash, "-300", "HKD", "转出 300(HKD)"},
        {&M::kCash, "0", "HKD", "转出0(HKD)"},
        {&M::kCash, "-500.00", "H-K", "转出 500.00(H K)"},
        {&M::kCash, "abc", "港币", "转出abc(港币)"},
        {&M::kStock, "2000", "", "转入 2000"},
        {&M::kStock, "-2000", "", "转出 2000"},
        {&M::kStock, "0", "", "转出0"},
        {&M::kStock, "0.5", "", "转出0.5"}, // a whole number: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TRow row(7);
        row[size_t(c.movement->amountField)] = c.amount;
        // A negative currencyField means the movement has no currency cell; cast to size_t it
        // would index far beyond the row.
        if (c.movement->currencyField >= 0)
            row[size_t(c.movement->currencyField)] = c.currency;
        EXPECT_EQ(M::DirectionText(row, *c.movement), c.text);
    }
}

TEST(HkEipo, TheFinancingKind)
{
    // The cut lies between the two smallest positive ratios: 0.00001 still counts as nothing,
    // 0.00002 as financing. Empty and unreadable ratios fall on the zero side, as negative ones
    // do.
    for (const char* ratio : {"0", "0.00001", "", "-1", "abc"})
        EXPECT_EQ(CJyStockEIPOPublicWnd::FinancingText(ratio), "不可融资") << ratio;
    for (const char* ratio : {"0.5", "0.00002", "90"})
        EXPECT_EQ(CJyStockEIPOPublicWnd::FinancingText(ratio), "可融资") << ratio;
}
