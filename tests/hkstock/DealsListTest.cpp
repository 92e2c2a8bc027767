// Today's deals: only rows with filled quantity, and the merge of one
// security's deals on one side.

#include "tests/hkstock/HkTodayFixture.h"

#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/JyStockQueryDealWnd.h"

using namespace sablon;

namespace {

using L = CJyStockListPage;
using Lines = std::vector<std::string>;

// Checks today's deals at three levels: the page fed with queued "Match" answers, the static Merge
// called on plain rows, and the page reading what the test server really filled. Deal builds the
// server's rows and Row builds the already parsed ones that Merge takes. The page tests compare
// the list's cells as joined text, so both the surviving rows and their order count. Merging
// changes only what is shown, so a test can switch it on and off over one answer.
class HkDealsList : public HkTodayFixture {
protected:
    // Builds a fully filled order: qty serves as ordered and filled quantity, price as order and
    // average price. total sets TotalFilledQty separately and equals qty when null, so a row can
    // claim a fill of 100 and still have a total of "0".
    static std::string Deal(const char* id, const char* side, const char* qty, const char* price,
                            const char* total = nullptr, const char* time = "20261217093015")
    {
        return OrderRow({{"OrderID", id}, {"OrderSide", side}, {"OrderQty", qty}, {"OrderPrice", price},
                         {"FilledQty", qty}, {"AveragePrice", price}, {"OSQty", "0"}, {"OrderStatus", "8"},
                         {"TotalFilledQty", total ? total : qty}, {"DateTime", time}});
    }
    void SetMerge(CJyStockQueryDealWnd* list, bool on)
    {
        // BM_SETCHECK changes the box without notifying its parent, so the click handler is called
        // directly to apply the new state.
        list->GetDlgItem(CJyStockQueryDealWnd::IDC_MERGE)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
        list->OnBnClickedMerge();
    }
    // The order here is the order of the cells in the expected lines. The order number is last and
    // tells which row survived a merge.
    const std::vector<int> kColumns = {L::eColSide, L::eColType, L::eColPrice, L::eColQty, L::eColFilled,
                                       L::eColAveragePrice, L::eColTime, L::eColOrderId};
};

// A row of the order layout with the fields the merge reads.
sablon::TRow Row(const char* market, const char* code, const char* side, const char* qty, const char* price,
                 const char* filled, const char* average, const char* outstanding = "0")
{
    using namespace records;
    TRow row(eOrderFields);
    row[eOrderMarket] = market;
    row[eOrderCode] = code;
    row[eOrderSide] = side;
    row[eOrderQty] = qty;
    row[eOrderPrice] = price;
    row[eOrderFilledQty] = filled;
    row[eOrderAveragePrice] = average;
    row[eOrderOSQty] = outstanding;
    // The number is made from the quantity, so the expected "id100" shows that the row with
    // quantity 100 was the one kept.
    row[eOrderId] = std::string("id") + qty;
    return row;
}

} // namespace

TEST_F(HkDealsList, OnlyFilledRowsAreShownAndMergedOnRequest)
{
    // D4 has a total of "0" and D5 one that is not a number. Both are left out although their
    // FilledQty is 100, so the filter goes by TotalFilledQty and three of five rows remain.
    server.QueueAnswer("Match", Ok(Deal("D1", "Buy", "100", "10.000") + "," +
                                   Deal("D2", "Buy", "300", "10.200", nullptr, "20261217094500") + "," +
                                   Deal("D3", "Sell", "200", "10.300") + "," + Deal("D4", "Buy", "100", "9.000", "0") +
                                   "," + Deal("D5", "Buy", "100", "9.000", "abc")));
    auto* list = Embed<CJyStockQueryDealWnd>();
    EXPECT_EQ(list->StatusText(), "今日成交查询结果：共 3 条记录");
    const Lines answered = Shown(list->List(), kColumns);
    EXPECT_EQ(answered, (Lines{"证券买入|增强限价盘|10.000|100|100|10.000|09:30:15|D1",
                               "证券买入|增强限价盘|10.200|300|300|10.200|09:45:00|D2",
                               "证券卖出|增强限价盘|10.300|200|200|10.300|09:30:15|D3"}));
    // The box is hidden; nothing in the page shows it.
    EXPECT_FALSE(list->GetDlgItem(CJyStockQueryDealWnd::IDC_MERGE)->IsWindowVisible());

    SetMerge(list, true);
    // D1 and D2 fold into D1's row, which keeps its time and number. The price is weighted by
    // quantity: (100 × 10.000 + 300 × 10.200) / 400 = 10.150. The single sell stays as it was.
    EXPECT_EQ(Shown(list->List(), kColumns), (Lines{"证券买入|增强限价盘|10.150|400|400|10.150|09:30:15|D1",
                                                    "证券卖出|增强限价盘|10.300|200|200|10.300|09:30:15|D3"}));
    EXPECT_EQ(list->StatusText(), "今日成交查询结果：共 2 条记录");
    SetMerge(list, false);
    // Switching the merge off must give back the very rows of the answer, so the page may not lose
    // them when it merges.
    EXPECT_EQ(Shown(list->List(), kColumns), answered);
    EXPECT_EQ(list->StatusText(), "今日成交查询结果：共 3 条记录");

    // A new answer (the holder's "刷新通知") arrives unmerged, box or not.
    SetMerge(list, true);
    // Both rows are buys of one security and would fold into one, so a count of two proves that
    // the new answer was not merged.
    server.QueueAnswer("Match", Ok(Deal("D1", "Buy", "100", "10.000") + "," + Deal("D2", "Buy", "300", "10.200")));
    CCommand refresh("刷新通知", CCmdVal(std::string()), "");
    EXPECT_EQ(CCommand::SendTo(list, holder.get(), &refresh), 1);
    ASSERT_TRUE(Answered(list));
    EXPECT_EQ(list->List().GetItemCount(), 2);
    EXPECT_EQ(list->ShownRows().size(), 2u);
}

// Calls Merge without a page or server, so odd field texts can be tried directly.
TEST(HkDealsMerge, FoldsOneSecuritysDealsOnOneSide)
{
    using namespace records;
    struct Case {
        const char* what;
        std::vector<TRow> rows;
        // Each remaining row: code, side, qty, price, filled, average, outstanding.
        Lines merged;
    };
    // Rows fold when market, code and side agree, even with another row between, and the first one
    // keeps its place and number. In the three-row case the price is (100 × 1 + 200 × 4 + 100 × 1)
    // / 400 = 2.500, the average (50 × 1 + 200 × 4) / 250 = 3.400, and the outstanding 50 + 0 +
    // 100 = 150. Text that is no number counts as 0, and a total quantity of 0 gives the price
    // 0.000. Merged prices are written with three decimals, while an unmerged row keeps its own
    // text, such as "5".
    const Case cases[] = {
        {"two buys", {Row("hk", "00700", "Buy", "100", "10.000", "100", "10.000"),
                      Row("hk", "00700", "Buy", "300", "10.200", "300", "10.200")},
         {"00700|Buy|400|10.150|400|10.150|0|id100"}},
        {"opposite sides and another market stay apart",
         {Row("hk", "00700", "Buy", "100", "10", "100", "10"), Row("hk", "00700", "Sell", "100", "11", "100", "11"),
          Row("sh", "00700", "Buy", "100", "12", "100", "12")},
         {"00700|Buy|100|10|100|10|0|id100", "00700|Sell|100|11|100|11|0|id100",
          "00700|Buy|100|12|100|12|0|id100"}},
        {"three rows, a later one between", {Row("hk", "1", "Buy", "100", "1", "50", "1", "50"),
                                             Row("hk", "2", "Buy", "10", "5", "10", "5"),
                                             Row("hk", "1", "Buy", "200", "4", "200", "4", "0"),
                                             Row("hk", "1", "Buy", "100", "1", "0", "0", "100")},
         {"1|Buy|400|2.500|250|3.400|150|id100", "2|Buy|10|5|10|5|0|id10"}},
        {"nothing to weigh", {Row("hk", "3", "Buy", "0", "10", "0", "10"), Row("hk", "3", "Buy", "0", "12", "0", "12")},
         {"3|Buy|0|0.000|0|0.000|0|id0"}},
        {"numbers that are none", {Row("hk", "4", "Buy", "x", "y", "", ""), Row("hk", "4", "Buy", "100", "2", "100", "2")},
         {"4|Buy|100|2.000|100|2.000|0|idx"}},
        {"quantities written with decimals", {Row("hk", "5", "Buy", "100.0", "2", "100.00", "2", "0.0"),
                                              Row("hk", "5", "Buy", "300", "4", "300", "4", "100.0")},
         {"5|Buy|400|3.500|400|3.500|100|id100.0"}},
        // Sums that would leave 64 bits stay at the bound.
        {"huge quantities", {Row("hk", "6", "Buy", "9223372036854775807", "1", "9223372036854775807", "1", "9223372036854775807"),
                             Row("hk", "6", "Buy", "9223372036854775807", "1", "9223372036854775807", "1", "9223372036854775807")},
         {"6|Buy|9223372036854775807|1.000|9223372036854775807|1.000|9223372036854775807|id9223372036854775807"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Merge works in place and the cases are const, so it gets a copy.
        std::vector<TRow> rows = c.rows;
        CJyStockQueryDealWnd::Merge(rows);
        Lines merged;
        for (const TRow& r : rows)
            merged.push_back(r[eOrderCode] + "|" + r[eOrderSide] + "|" + r[eOrderQty] + "|" + r[eOrderPrice] + "|"
                             + r[eOrderFilledQty] + "|" + r[eOrderAveragePrice] + "|" + r[eOrderOSQty] + "|"
                             + r[eOrderId]);
        EXPECT_EQ(merged, c.merged);
    }
}

TEST_F(HkDealsList, TheDealsPageListsWhatTheServerFilled)
{
    Rest(100);
    // The quote is moved before the second order: a buy at 355 now fills at 351, while the order
    // resting at 300 stays below the market.
    quotes["hk/00700"] = {350, 351, 350.5};
    const std::string filled = Rest(200, 355);
    auto* page = Open<CJyStockQueryDealWnd>(CSablonView::ePageDeals);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Answered(page));
    // Only the filled order is listed, and its average is the 351.000 it was filled at, not its
    // limit of 355.
    EXPECT_EQ(Shown(page->List(), {L::eColOrderId, L::eColQty, L::eColFilled, L::eColAveragePrice}),
              Lines{filled + "|200|200|351.000"});
    EXPECT_EQ(page->StatusText(), "今日成交查询结果：共 1 条记录");
}
