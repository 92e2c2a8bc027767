// Today's orders window (filter, cells, single and all cancels, selection
// across refreshes) and today's deals window (detail and the two summaries),
// in both builds.

#include "tests/futures/ListWindowsFixture.h"

#include "trade/futures/JyFuturesQueryDealWnd.h"
#include "trade/futures/JyFuturesQueryOrderWnd.h"

using namespace futures;

namespace {

using Lines = std::vector<std::string>;

// OrderVol is fixed at 3 and MatchVol at 1. SystemNo and OrderNo are the id with S or N in front,
// so a cell or a cancel shows which of the three numbers it took. Texts go into the JSON unescaped
// and must hold no quotes.
std::string Order(const char* id, const char* state, const char* time, const char* type = "2",
                  const char* remark = "", const char* error = "")
{
    return std::string("{\"CommodityNo\":\"CL\",\"ContractNo\":\"2701\",\"OrderType\":\"") + type +
           "\",\"Direct\":\"B\",\"Offset\":\"O\",\"OrderPrice\":\"60.5\",\"OrderVol\":\"3\",\"OrderId\":\"" + id +
           "\",\"SystemNo\":\"S" + id + "\",\"OrderNo\":\"N" + id + "\",\"InsertDateTime\":\"" + time +
           "\",\"OrderState\":\"" + state + "\",\"MatchVol\":\"1\",\"Remark\":\"" + remark + "\",\"ErrorText\":\"" +
           error + "\",\"Name\":\"美原油\"}";
}

// The SystemNo comes from the order id, so deals of one order share both numbers and differ by
// matchNo.
std::string Deal(const char* orderId, const char* matchNo, const char* time, const char* price, int volume,
                 const char* direct = "B", const char* offset = "O", const char* contract = "2701")
{
    return std::string("{\"CommodityNo\":\"CL\",\"ContractNo\":\"") + contract + "\",\"Direct\":\"" + direct +
           "\",\"Offset\":\"" + offset + "\",\"SystemNo\":\"S" + orderId + "\",\"MatchNo\":\"" + matchNo +
           "\",\"MatchPrice\":\"" + price + "\",\"MatchVol\":\"" + std::to_string(volume) +
           "\",\"MatchDateTime\":\"" + time + "\",\"OrderId\":\"" + orderId +
           "\",\"AddOne\":\"Y\",\"Name\":\"美原油\",\"Decimal\":\"0\"}";
}

class QueryOrderWndTest : public ListWindowsFixture {
protected:
    // Replaces the whole book of the flavour's cache instead of adding to it. The tests follow it
    // with Refresh when a window is already open.
    void Load(const std::vector<std::string>& orders, const TFlavour& flavour = TFlavour::Futures())
    {
        CHalvaneCache& cache = Cache(flavour);
        cache.Reset();
        EXPECT_TRUE(cache.LoadOrders(List(orders)));
    }
    std::unique_ptr<CJyFuturesQueryOrderWnd> Open(int startChecked = 0, const TFlavour& flavour = TFlavour::Futures())
    {
        auto window = Make<CJyFuturesQueryOrderWnd>(flavour, startChecked);
        window->StartUp();
        return window;
    }
    // Reads the rows in the order shown, so comparing its result checks filter and sorting
    // together.
    static Lines Ids(const CJyFuturesQueryOrderWnd& w)
    {
        Lines ids;
        for (const TOrderRecord& order : w.Shown())
            ids.push_back(order.OrderId);
        return ids;
    }
    static void Refresh(CJyFuturesQueryOrderWnd& w)
    {
        // The notice carries "2" for orders; the deals test below sends the same command with "4".
        CCommand notice("刷新通知", CCmdVal(std::string("2")), "");
        w.OnCommandEx(nullptr, &notice);
    }
    // Control ids of the futures build only; a window of the CFD build needs those of its own
    // flavour, as in CellTextsOfBothBuilds.
    const unsigned* ids = TFlavour::Futures().lists.orderIds;
};

class QueryDealWndTest : public ListWindowsFixture {
protected:
    std::unique_ptr<CJyFuturesQueryDealWnd> Open(const std::vector<std::string>& deals,
                                                 const TFlavour& flavour = TFlavour::Futures())
    {
        CHalvaneCache& cache = Cache(flavour);
        cache.Reset();
        EXPECT_TRUE(cache.LoadMatches(List(deals)));
        auto window = Make<CJyFuturesQueryDealWnd>(flavour);
        window->StartUp();
        return window;
    }
    static Lines Column(const CJyFuturesQueryDealWnd& w, int column)
    {
        Lines cells;
        for (int row = 0; row < int(w.Shown().size()); ++row)
            cells.push_back(w.CellText(row, column));
        return cells;
    }
    // Takes the index into the flavour's dealIds, such as eDealByOrder, and uses the futures ids,
    // so it does not fit a CFD window.
    void Choose(CJyFuturesQueryDealWnd& w, int radio) { Click(&w, TFlavour::Futures().lists.dealIds[radio]); }
};

} // namespace

TEST_F(QueryOrderWndTest, CancellableFilterOverTheStatesAndNewestFirst)
{
    EXPECT_FALSE(CJyFuturesQueryOrderWnd::Cancellable("10"));
    EXPECT_FALSE(CJyFuturesQueryOrderWnd::Cancellable("1"));
    EXPECT_FALSE(CJyFuturesQueryOrderWnd::Cancellable("6"));
    EXPECT_FALSE(CJyFuturesQueryOrderWnd::Cancellable(""));
    EXPECT_TRUE(CJyFuturesQueryOrderWnd::Cancellable("4"));
    // Each id equals the state of its order, so the expected lists below read as states too: 2 to
    // 5 pass the filter, and 1, 6 and 10 do not. Orders 2 and 4 share the time 09:00:03 to try the
    // tie.
    Load({Order("1", "1", "09:00:01"), Order("2", "2", "09:00:03"), Order("3", "3", "09:00:02"),
          Order("4", "4", "09:00:03"), Order("5", "5", "09:00:00"), Order("6", "6", "09:00:04"),
          Order("10", "10", "09:00:05")});
    auto w = Open(1);
    EXPECT_EQ(w->CancellableBox().GetCheck(), BST_CHECKED);
    // Equal times keep the cache's order.
    EXPECT_EQ(Ids(*w), (Lines {"2", "4", "3", "5"}));
    EXPECT_EQ(w->List().GetItemCount(), 4);
    // The window opened with the box checked, so the first click shows all seven orders and the
    // second brings the filter back.
    Click(w.get(), ids[eOrdCancellable]);
    EXPECT_EQ(Ids(*w), (Lines {"10", "6", "2", "4", "3", "1", "5"}));
    Click(w.get(), ids[eOrdCancellable]);
    EXPECT_EQ(Ids(*w), (Lines {"2", "4", "3", "5"}));
}

TEST_F(QueryOrderWndTest, CellTextsOfBothBuilds)
{
    // Order 7 is one second later and so lands in row 0. It has both a remark and an error, order
    // 8 an error only, which tries both forms of the text in column 8.
    Load({Order("7", "3", "2026-12-17 09:00:01", "1", "r", "e"), Order("8", "2", "2026-12-17 09:00:00", "2", "", "bad")});
    auto w = Open();
    ASSERT_EQ(w->ColumnCount(), 12);
    Lines first;
    for (int c = 1; c < 12; ++c)
        first.push_back(w->CellText(0, c));
    // Column 7 is filled in from the window itself, so this line pins the other ten cells.
    EXPECT_EQ(first, (Lines {"CL2701", "买", "开", "市价", "3", "1", w->CellText(0, 7), "[r] e", "7", "美原油", "S7"}));
    EXPECT_EQ(w->CellText(1, 4), "60.5");
    EXPECT_EQ(w->CellText(1, 8), "bad");
    // A row past the end gives an empty text.
    EXPECT_EQ(w->CellText(9, 1), "");
    EXPECT_EQ(w->List().GetItemText(0, 8), "[r] e"); // through the virtual list

    const TFlavour& cfd = TFlavour::Cfd();
    Load({Order("7", "3", "09:00:01", "2")}, cfd);
    auto c = Open(0, cfd);
    ASSERT_EQ(c->ColumnCount(), 13);
    EXPECT_EQ(c->List().GetColumnText(12), "ID");
    // Here type "2" reads as 市价, while in the futures build above type "1" does and type "2" shows
    // the price 60.5. The order id has moved to the extra column 12, and column 9 shows the
    // OrderNo.
    EXPECT_EQ((Lines {c->CellText(0, 4), c->CellText(0, 9), c->CellText(0, 11), c->CellText(0, 12)}),
              (Lines {"市价", "N7", "", "7"}));
    c->Select(0);
    Click(c.get(), cfd.lists.orderIds[eOrdCancel]);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ((Lines {Orders()[0]->order_id, Orders()[0]->order_no}), (Lines {"7", "N7"}));
}

TEST_F(QueryOrderWndTest, SingleCancel)
{
    Load({Order("1", "3", "09:00:03"), Order("2", "B", "09:00:02")});
    auto w = Open();
    // With no row selected the click only shows a box; no request goes out.
    Click(w.get(), ids[eOrdCancel]);
    EXPECT_EQ(BoxTexts(), (Lines {"请先选择需要撤单的委托"}));
    // A double click asks for a cancel of its row without a selection made first, and the state is
    // checked on this way too.
    CTestHooks::DoubleClickCell(&w->List(), 1, 0); // "完全成交" ("B")
    EXPECT_EQ(BoxTexts(), (Lines {"请先选择需要撤单的委托", "当前订单状态不允许撤单"}));
    EXPECT_TRUE(Orders().empty());

    w->Select(0);
    Click(w.get(), ids[eOrdCancel]);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0]->action, 1);
    EXPECT_EQ(Orders()[0]->order_id, "1");
    server.Answer(Orders()[0], FakeFuturesServer::Ok());
    // The first request left the list when it was answered, so the new one is at index 0 again.
    CTestHooks::DoubleClickCell(&w->List(), 0, 0);
    server.Answer(Orders()[0], FakeFuturesServer::Error(3, "已成交"));
    Flush();
    const auto& boxes = CTestHooks::MessageBoxes();
    // Two refusals by the window itself come first, then the success and the server's own error
    // text. The results are read after Flush, which lets boxes still waiting appear.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ((Lines {boxes[2].caption, boxes[2].text, boxes[3].text}), (Lines {"撤单提示", "撤单成功", "已成交"}));
    EXPECT_EQ(boxes[2].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

TEST_F(QueryOrderWndTest, TheSelectionFollowsTheOrderSoACancelNeverHitsAnother)
{
    Load({Order("1", "3", "09:00:03"), Order("2", "3", "09:00:02")});
    auto w = Open();
    w->Select(1);
    // A push brings a newer order: rows move down.
    Load({Order("1", "3", "09:00:03"), Order("2", "3", "09:00:02"), Order("3", "3", "09:00:04")});
    Refresh(*w);
    // Newest first, the rows are now 3, 1, 2, so order 2 has moved from row 1 to row 2. A
    // selection kept by row number would have sent the cancel for order 1.
    EXPECT_EQ(w->SelectedRow(), 2);
    Click(w.get(), ids[eOrdCancel]);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0]->order_id, "2");
}

// 全部撤单 asks, then hands every cancel to the account's link together
// (the link sends them one at a time); a refusal within the run shows
// nothing, a lost link's word about each cancel does, naming it.
TEST_F(QueryOrderWndTest, CancelAllAsksThenHandsEveryCancelToTheLink)
{
    Load({Order("1", "3", "09:00:03"), Order("2", "6", "09:00:02"), Order("3", "2", "09:00:01")});
    auto w = Open();
    // Queued before the click, because the box opens and is answered inside it.
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    Click(w.get(), ids[eOrdCancelAll]);
    EXPECT_EQ(BoxTexts(), (Lines {"确定撤销所有委托?"}));
    EXPECT_TRUE(Orders().empty());

    CTestHooks::QueueMessageBoxAnswer(IDYES);
    Click(w.get(), ids[eOrdCancelAll]);
    // Order 2 is in state 6, which cannot be cancelled, so three rows give two requests.
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_EQ(Orders()[0]->order_id, "1");
    EXPECT_EQ(Orders()[1]->order_id, "3");
    EXPECT_EQ(w->AwaitedCancels(), 2u);
    // A second click meanwhile cancels nothing twice.
    Click(w.get(), ids[eOrdCancelAll]);
    EXPECT_EQ(Orders().size(), 2u);
    server.Answer(Orders()[0], FakeFuturesServer::Error(9, "x")); // not shown
    server.Answer(Orders()[0], FakeFuturesServer::Ok());
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(w->AwaitedCancels(), 0u);
    Flush();
    // These are the two questions, one answered no and one yes. The click during the run, the
    // refusal and the success have therefore added no box.
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 2u);

    // Nothing cancellable: asked, nothing sent, no run left behind.
    Load({Order("2", "6", "09:00:02")});
    Refresh(*w);
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    Click(w.get(), ids[eOrdCancelAll]);
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(w->AwaitedCancels(), 0u);

    // Without a link each cancel hears it was not sent, and says so.
    CTestHooks::Reset();
    Load({Order("4", "3", "09:00:05"), Order("5", "3", "09:00:04")});
    Refresh(*w);
    server.linked = false;
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    Click(w.get(), ids[eOrdCancelAll]);
    // Each cancel is answered inside its commit, so the count is back at 0 by the time the click
    // returns.
    EXPECT_EQ(w->AwaitedCancels(), 0u);
    Flush();
    EXPECT_EQ(BoxTexts(), (Lines {"确定撤销所有委托?", "没有登录交易服务器！", "没有登录交易服务器！"}));
}

TEST_F(QueryDealWndTest, SummariesKeepSumsAndFormatOnce)
{
    // Order A has 1 + 1 + 2 = 4 lots and order B 1 + 2 + 2 = 5, all opening, while C is a single
    // closing lot. The deals of A are listed newest first and those of B oldest first, so the
    // result cannot lean on the order of loading.
    auto w = Open({Deal("A", "m3", "09:00:03", "101", 1), Deal("A", "m2", "09:00:02", "103", 1),
                   Deal("A", "m1", "09:00:01", "100", 2), Deal("B", "m4", "09:00:04", "10", 1),
                   Deal("B", "m5", "09:00:05", "11", 2), Deal("B", "m6", "09:00:06", "10", 2),
                   Deal("C", "m7", "09:00:07", "50", 1, "B", "C")});
    EXPECT_EQ(w->CurrentView(), CJyFuturesQueryDealWnd::eDetail);
    EXPECT_EQ(Column(*w, 9), (Lines {"m7", "m6", "m5", "m4", "m3", "m2", "m1"}));
    EXPECT_EQ(w->CellText(0, 10), "是");

    Choose(*w, eDealByOrder);
    EXPECT_EQ(Column(*w, 6), (Lines {"C", "B", "A"}));
    EXPECT_EQ(Column(*w, 5), (Lines {"1", "5", "4"}));
    // The prices agree with a mean weighted by volume and rounded once at the end: A is (101 + 103
    // + 2 x 100) / 4 = 101, and B is (10 + 2 x 11 + 2 x 10) / 5 = 10.4, shown as 10. Rounding
    // after each deal would bring B to 11.
    EXPECT_EQ(Column(*w, 4), (Lines {"50", "10", "101"}));
    // A summary row can stand for several deals, so it shows no deal number.
    EXPECT_EQ(Column(*w, 9), (Lines {"", "", ""}));
    EXPECT_EQ(w->ExportName(), std::string("按委托汇总"));

    // Per contract: the buy-open deals merge, the buy-close stays apart.
    Choose(*w, eDealByContract);
    EXPECT_EQ(Column(*w, 3), (Lines {"平", "开"}));
    // The opening lots of A and B add up across orders, 4 + 5 = 9. The order id in column 6 is
    // blank, as a row may now cover several orders.
    EXPECT_EQ(Column(*w, 5), (Lines {"1", "9"}));
    EXPECT_EQ(Column(*w, 6), (Lines {"", ""}));
    EXPECT_EQ(Column(*w, 8), (Lines {"", ""}));

    // The view chosen survives a refresh.
    CCommand notice("刷新通知", CCmdVal(std::string("4")), "");
    w->OnCommandEx(nullptr, &notice);
    EXPECT_EQ(w->CurrentView(), CJyFuturesQueryDealWnd::eByContract);
    EXPECT_EQ(Column(*w, 5), (Lines {"1", "9"}));
}

TEST_F(QueryDealWndTest, DetailKeepsTheTimeOrderOfEqualDealNumbersAndTheCfdBuildHasTenColumns)
{
    auto w = Open({Deal("A", "m1", "09:00:01", "1", 1), Deal("B", "m1", "09:00:03", "2", 1),
                   Deal("C", "m2", "09:00:02", "3", 1)});
    // The deal number decides first: m2 leads although its time lies between the other two. Within
    // the equal m1 the later deal, B at 09:00:03, stays ahead of A.
    EXPECT_EQ(Column(*w, 6), (Lines {"C", "B", "A"}));

    auto c = Open({Deal("A", "m1", "09:00:01", "1", 1)}, TFlavour::Cfd());
    EXPECT_EQ(c->ColumnCount(), 10);
    EXPECT_EQ(c->List().GetColumnCount(), 10);
    EXPECT_EQ(c->CellText(0, 8), "");
    // The deal number keeps its place in column 9, now the last one; the column that showed 是 in
    // the futures build is gone.
    EXPECT_EQ(c->CellText(0, 9), "m1");

    auto empty = Open({});
    // With no rows, export ends in a box that says so.
    Click(empty.get(), TFlavour::Futures().lists.dealIds[eDealExport]);
    EXPECT_EQ(BoxTexts(), (Lines {"列表中没有记录需要保存！"}));
}

// 全部撤单 cancels the orders listed when the box asked: one a push lists
// while the box is open was never confirmed, and stays.
TEST_F(QueryOrderWndTest, CancelAllCancelsTheOrdersListedWhenItAsked)
{
    Load({Order("1", "3", "09:00:03")});
    auto w = Open();
    // The callback runs while the box is open, before its IDYES counts, so order 2 is already in
    // the window when the cancels are sent.
    CTestHooks::QueueMessageBoxAnswer(IDYES, [&] {
        Load({Order("1", "3", "09:00:03"), Order("2", "3", "09:00:04")});
        Refresh(*w);
    });
    Click(w.get(), ids[eOrdCancelAll]);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0]->order_id, "1");
    server.Answer(Orders()[0], FakeFuturesServer::Ok());
    // Order 2 is not sent later either: once order 1 is answered, nothing is waiting.
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(w->AwaitedCancels(), 0u);
}
