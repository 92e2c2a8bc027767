// Today's orders: the list in its three modes (embedded in a recording
// holder) and the 今日委托 page with the order details below.

#include "tests/hkstock/HkTodayFixture.h"

#include "outside/brennic/JyDict.h"
#include "platform/qt/TestHooks.h"
#include "trade/common/StockCancelItem.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockQueryDetailWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"
#include "trade/hkstock/JyStockQueryWnd.h"

#include <cstdlib>

using namespace sablon;

namespace {

using L = CJyStockListPage;

class HkOrdersList : public HkTodayFixture {
protected:
    // Today: a resting buy of 100, a buy of 100 filled at the ask and a
    // buy of 200 cancelled, in that order.
    void Book()
    {
        resting = Rest(100);
        quotes["hk/00700"] = {350, 351, 350.5};
        filled = Rest(100, 360);
        quotes.clear();
        cancelled = Rest(200);
        auto* cancel = CJyStockCancelWnd::MakeDeleteRequest(
            tradecommon::CStockCancelItem::FromRow("港股", "00700", "300", "200", "增强限价盘", "证券买入", cancelled),
            cash);
        ASSERT_EQ(Commit(cancel, cash)->m_errno, 0);
    }
    int RowOf(CListCtrl& list, const std::string& id)
    {
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.GetItemText(r, L::eColOrderId) == id)
                return r;
        return -1;
    }
    std::string resting, filled, cancelled;
};

} // namespace

TEST_F(HkOrdersList, EachModeShowsItsRowsAndCountLine)
{
    Book();
    struct Case {
        int mode;
        Lines ids;
        const char* status;
        Lines click; // what a click on the first row tells the holder
    };
    const Case cases[] = {
        {CJyStockQueryOrderWnd::eModeQuery, {resting, filled, cancelled}, "今日委托查询结果：共 3 条记录",
         {"查询委托明细=" + resting}},
        {CJyStockQueryOrderWnd::eModeBuySell, {resting, filled, cancelled}, "今日委托查询结果：共 3 条记录", {}},
        {CJyStockQueryOrderWnd::eModeChange, {resting}, "可改单查询结果：共 1 条记录", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto* list = Embed<CJyStockQueryOrderWnd>(c.mode);
        EXPECT_EQ(list->StatusText(), c.status);
        EXPECT_EQ(Shown(list->List(), {L::eColOrderId}), c.ids);
        EXPECT_EQ(list->Rows().size(), 3u);
        holder->sent.clear();
        CTestHooks::PickCell(&list->List(), 0);
        Lines told;
        for (const HkHolder::Sent& s : holder->sent)
            told.push_back(s.name + "=" + s.value);
        EXPECT_EQ(told, c.click);
        holder->sent.clear();
    }
    auto* list = static_cast<CJyStockQueryOrderWnd*>(embedded[0].get());
    ASSERT_EQ(list->List().GetColumnCount(), 15);
    const Lines headings = {"市场", "证券代码", "证券名称", "操作", "交易类型", "委托价格", "委托数量", "已成交",
                            "成交价", "未成交", "状态", "委托时间", "委托编号", "账户", "讯息"};
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(list->List().GetColumnText(c), headings[size_t(c)]);
    EXPECT_EQ(Shown(list->List())[1], "港股|00700|腾讯控股|证券买入|增强限价盘|360.000|100|100|351.000|0|"
                                          + CJyDict::GetOrderStatus("8") + "|09:30:15|" + filled + "|H20001|");

    // The holder's "刷新通知" reads the orders again.
    const int before = list->LastQueryId();
    CCommand refresh("刷新通知", CCmdVal(std::string()), "");
    EXPECT_EQ(CCommand::SendTo(list, holder.get(), &refresh), 1);
    EXPECT_NE(list->LastQueryId(), before);
    EXPECT_TRUE(Answered(list));
    // 查询 tells the holder to empty its details first.
    CTestHooks::Click(CTestHooks::FindControl(list, L::IDC_QUERY));
    EXPECT_EQ(holder->Names(), Lines{"清除委托明细"});
    EXPECT_TRUE(Answered(list));
}

TEST_F(HkOrdersList, BuySellModeCancelsByDoubleClickAfterAQuestion)
{
    Book();
    auto* list = Embed<CJyStockQueryOrderWnd>(CJyStockQueryOrderWnd::eModeBuySell);
    CSortListCtrl& rows = list->List();
    // A filled order: nothing. Cancel in the question: nothing.
    CTestHooks::DoubleClickCell(&rows, RowOf(rows, filled));
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    CTestHooks::DoubleClickCell(&rows, RowOf(rows, resting));
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "是否要对 00700 腾讯控股 进行撤单？");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "撤单提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].type & 0xFu, UINT(MB_OKCANCEL));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Deletes().size(), 1u); // Book's own

    // OK: the cancel goes; 200 ms after its acceptance the holder hears
    // "刷新通知" with the order's security.
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(&rows, RowOf(rows, resting));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Deletes().size(), 2u);
    EXPECT_NE(Deletes()[1].find("\"order_id\":\"" + resting + "\""), std::string::npos);
    EXPECT_NE(Deletes()[1].find("\"order_qty\":\"100\""), std::string::npos);
    scope.Advance(199);
    EXPECT_TRUE(holder->sent.empty());
    scope.Advance(1);
    ASSERT_EQ(holder->Names(), Lines{"刷新通知"});
    EXPECT_EQ(holder->sent[0].code, "00700");
    EXPECT_EQ(holder->sent[0].market, 'H');

    // The same order again (the list still shows it): the refusal, with an
    // information icon, and no refresh.
    holder->sent.clear();
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(&rows, RowOf(rows, resting));
    ASSERT_TRUE(Release([] { return CTestHooks::MessageBoxes().size() == 2; }));
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].caption, "撤单提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, "委托不可撤");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].type & 0xF0u, UINT(MB_ICONINFORMATION));
    scope.Advance(500);
    EXPECT_TRUE(holder->sent.empty());
    // A click does nothing in this mode.
    CTestHooks::PickCell(&rows, 0);
    EXPECT_TRUE(holder->sent.empty());
}

TEST_F(HkOrdersList, TheOrderAskedAboutIsTheOneCancelledThoughAnAnswerRefillsTheList)
{
    Book();
    auto* list = Embed<CJyStockQueryOrderWnd>(CJyStockQueryOrderWnd::eModeBuySell);
    CSortListCtrl& rows = list->List();
    const int row = RowOf(rows, resting);
    ASSERT_GE(row, 0);
    // While the question is open the holder's "刷新通知" reads the orders
    // again, and another order comes to stand in the row.
    CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
        server.QueueAnswer("Order", Ok(OrderRow({{"OrderID", "X9"}}) + "," + OrderRow({{"OrderID", "X8"}}) + ","
                                       + OrderRow({{"OrderID", "X7"}})));
        CCommand refresh("刷新通知", CCmdVal(std::string()), "");
        CCommand::SendTo(list, holder.get(), &refresh);
        ASSERT_TRUE(Answered(list));
    });
    CTestHooks::DoubleClickCell(&rows, row);
    EXPECT_EQ(rows.GetItemText(row, L::eColOrderId).substr(0, 1), "X");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Deletes().size(), 2u); // Book's own, then this one
    EXPECT_NE(Deletes()[1].find("\"order_id\":\"" + resting + "\""), std::string::npos) << Deletes()[1];
}

TEST_F(HkOrdersList, ChangeModeHandsTheOrderToTheTicket)
{
    server.QueueAnswer("Order",
                       Ok(OrderRow({{"OrderPrice", "10.5"}, {"OrderQty", "1000"}, {"OSQty", "1000"}}) + "," +
                          OrderRow({{"OrderID", "12346"}, {"StockCode", "99999"}}) + "," +
                          OrderRow({{"OrderID", "12347"}, {"FilledQty", "100"}, {"OSQty", "0"}})));
    auto* list = Embed<CJyStockQueryOrderWnd>(CJyStockQueryOrderWnd::eModeChange);
    EXPECT_EQ(list->StatusText(), "可改单查询结果：共 2 条记录");
    CTestHooks::DoubleClickCell(&list->List(), 0);
    ASSERT_EQ(holder->sent.size(), 1u);
    EXPECT_EQ(holder->sent[0].name, "双击委托");
    EXPECT_EQ(holder->sent[0].value, "12345;证券买入;增强限价盘;10.5;1000;1000");
    EXPECT_EQ(holder->sent[0].code, "00700");
    EXPECT_EQ(holder->sent[0].market, 'H');
    // A security the quote store does not know: nothing. A click: nothing.
    CTestHooks::DoubleClickCell(&list->List(), 1);
    CTestHooks::PickCell(&list->List(), 0);
    EXPECT_EQ(holder->sent.size(), 1u);
    EXPECT_TRUE(Deletes().empty());
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}

TEST_F(HkOrdersList, TheOrdersPageShowsTheClickedOrdersDetails)
{
    Book();
    auto* page = Open<CJyStockQueryWnd>(CSablonView::ePageOrders);
    ASSERT_NE(page, nullptr);
    CJyStockQueryOrderWnd* orders = page->Orders();
    CJyStockQueryDetailWnd* details = page->Details();
    ASSERT_TRUE(orders && details);
    ASSERT_TRUE(Answered(orders));
    EXPECT_EQ(orders->StatusText(), "今日委托查询结果：共 3 条记录");
    EXPECT_EQ(details->StatusText(), "委托明细");
    EXPECT_EQ(details->List().GetItemCount(), 0);

    // The two lists share the height, half and half, the order list above.
    CRect upper, lower, client;
    orders->GetWindowRect(&upper);
    details->GetWindowRect(&lower);
    page->GetClientRect(&client);
    page->ClientToScreen(&client);
    EXPECT_GT(upper.Height(), 50);
    EXPECT_NEAR(upper.Height(), client.Height() / 2, 1);
    EXPECT_EQ(upper.top, client.top);
    EXPECT_EQ(lower.top, upper.bottom + CJyStockQueryWnd::kSeparator);
    EXPECT_EQ(lower.bottom, client.bottom);

    // A click: the order's steps, booked and then filled.
    CTestHooks::PickCell(&orders->List(), RowOf(orders->List(), filled));
    EXPECT_EQ(details->OrderId(), filled);
    ASSERT_TRUE(Answered(details));
    EXPECT_EQ(details->StatusText(), "委托明细查询结果：共 2 条记录");
    ASSERT_EQ(details->List().GetColumnCount(), 12);
    EXPECT_EQ(Shown(details->List()),
              (Lines{"港股|00700|腾讯控股|证券买入|20261217093015|360.000|100|0|100|" + CJyDict::GetOrderStatus("2")
                         + "|" + filled + "|H20001",
                     "港股|00700|腾讯控股|证券买入|20261217093015|351.000|100|100|0|" + CJyDict::GetOrderStatus("8")
                         + "|" + filled + "|H20001"}));
    // The cancelled order: booked, then cancelled.
    CTestHooks::PickCell(&orders->List(), RowOf(orders->List(), cancelled));
    ASSERT_TRUE(Answered(details));
    EXPECT_EQ(Shown(details->List(), {7, 8, 9}),
              (Lines{"0|200|" + CJyDict::GetOrderStatus("2"), "0|0|" + CJyDict::GetOrderStatus("6")}));
    // A double-click does nothing more than its click in this page.
    CTestHooks::DoubleClickCell(&orders->List(), RowOf(orders->List(), resting));
    ASSERT_TRUE(Answered(details));
    EXPECT_EQ(details->OrderId(), resting);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());

    // A refusal shows only in the lower status line.
    server.QueueAnswer("Details", "{\"errno\":\"7\",\"message\":\"系统繁忙，请稍后再试\"}");
    CTestHooks::PickCell(&orders->List(), RowOf(orders->List(), resting));
    ASSERT_TRUE(Answered(details));
    EXPECT_EQ(details->StatusText(), "系统繁忙，请稍后再试");
    EXPECT_EQ(details->List().GetItemCount(), 0);
    EXPECT_EQ(orders->StatusText(), "今日委托查询结果：共 3 条记录");

    // 查询 empties the details and restores their line before the orders
    // go out; a Details answer still on its way stays out of them.
    CTestHooks::PickCell(&orders->List(), RowOf(orders->List(), filled));
    ASSERT_TRUE(Answered(details));
    server.SetHoldAnswers(true);
    CTestHooks::PickCell(&orders->List(), RowOf(orders->List(), resting));
    const size_t queries = Queries("Order");
    CTestHooks::Click(CTestHooks::FindControl(orders, L::IDC_QUERY));
    EXPECT_EQ(details->List().GetItemCount(), 0);
    EXPECT_EQ(details->StatusText(), "委托明细");
    EXPECT_EQ(orders->StatusText(), CJyStockListPage::kQuerying);
    ASSERT_TRUE(Release([&] { return orders->StatusText() != CJyStockListPage::kQuerying; }));
    server.SetHoldAnswers(false);
    EXPECT_EQ(Queries("Order"), queries + 1);
    EXPECT_EQ(details->List().GetItemCount(), 0);
    EXPECT_EQ(details->StatusText(), "委托明细");
}
