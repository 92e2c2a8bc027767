// The cancel page: ticked rows cancelled one at a time, a refusal ending the
// run, the re-read 200 ms after a run, and the cancel each row makes.

#include "tests/hkstock/HkTodayFixture.h"

#include "platform/qt/TestHooks.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/JyStockCancelWnd.h"

using namespace sablon;

namespace {

class HkCancelPage : public HkTodayFixture {
protected:
    CJyStockCancelWnd* OpenCancel()
    {
        auto* page = Open<CJyStockCancelWnd>(CSablonView::ePageCancel);
        if (page) {
            EXPECT_TRUE(Answered(page));
        }
        return page;
    }
    static bool Enabled(CJyStockCancelWnd* page)
    {
        return CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL)->IsWindowEnabled()
            && CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL_ALL)->IsWindowEnabled();
    }
    static bool BoxShown(const char* caption)
    {
        for (const auto& box : CTestHooks::MessageBoxes())
            if (box.caption == caption)
                return true;
        return false;
    }
    // The re-read comes exactly 200 ms after the run ended.
    void ExpectRereadAfter200ms(CJyStockCancelWnd* page)
    {
        const int query = page->LastQueryId();
        scope.Advance(199);
        EXPECT_EQ(page->LastQueryId(), query);
        scope.Advance(1);
        EXPECT_NE(page->LastQueryId(), query);
        EXPECT_EQ(page->StatusText(), CJyStockListPage::kQuerying);
    }
};

const char kAccepted[] = "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"order_id\":\"x\"}}";

} // namespace

TEST_F(HkCancelPage, ThreeTickedRowsTheSecondRefused)
{
    const std::string a = Rest(100), b = Rest(200), c = Rest(300);
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StatusText(), "可撤单查询结果：共 3 条记录");
    EXPECT_EQ(Shown(page->List(), {CJyStockListPage::eColOrderId, CJyStockListPage::eColOutstanding}),
              (Lines{a + "|100", b + "|200", c + "|300"}));
    // The second is cancelled behind the page's back: the server refuses it.
    auto* gone = CJyStockCancelWnd::MakeDeleteRequest(CJyStockCancelWnd::ItemOfRow(page->List(), 1), cash);
    ASSERT_EQ(Commit(gone, cash)->m_errno, 0);
    const size_t queries = Queries("Order");

    for (int row = 0; row < 3; ++row)
        CTestHooks::TickRow(&page->List(), row, true);
    server.SetHoldAnswers(true);
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL));
    EXPECT_FALSE(Enabled(page));
    ASSERT_TRUE(Release([&] { return BoxShown("撤单提示"); }));
    server.SetHoldAnswers(false);

    const auto deletes = Deletes();
    ASSERT_EQ(deletes.size(), 3u); // the one behind the page's back, then a and b
    EXPECT_NE(deletes[1].find("\"order_id\":\"" + a + "\""), std::string::npos);
    EXPECT_NE(deletes[2].find("\"order_id\":\"" + b + "\""), std::string::npos);
    const auto& box = CTestHooks::MessageBoxes().back();
    // The refusal names the cancel the link did not send after it.
    EXPECT_EQ(box.text, "委托不可撤\r\n以下未发出：\r\n撤单 00700 买入 300股 300.000 委托编号" + c);
    EXPECT_EQ(box.type & 0xF0u, UINT(MB_ICONEXCLAMATION));
    EXPECT_TRUE(Enabled(page));
    // The third never goes, and the list is not read again.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(Deletes().size(), 3u);
    EXPECT_EQ(Queries("Order"), queries);
    EXPECT_EQ(page->List().GetItemCount(), 3);
}

TEST_F(HkCancelPage, CancelAllSendsEachRowsOwnCancelAndRereads200msLater)
{
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    // A partly filled sell at auction limit, a filled order (not listed),
    // and a buy of a type the dictionary does not know.
    server.QueueAnswer("Order",
                       Ok(OrderRow({{"OrderID", "P1"}, {"OrderSide", "Sell"}, {"OrderType", "ALO"}, {"FilledQty", "60"},
                                    {"OSQty", "40"}}) + "," +
                          OrderRow({{"OrderID", "P2"}, {"FilledQty", "100"}, {"OSQty", "0"}}) + "," +
                          OrderRow({{"OrderID", "P3"}, {"OrderType", "XYZ"}, {"OrderPrice", "9.800"}})));
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
    ASSERT_TRUE(Answered(page));
    EXPECT_EQ(page->StatusText(), "可撤单查询结果：共 2 条记录");
    EXPECT_EQ(Shown(page->List(), {CJyStockListPage::eColOrderId, CJyStockListPage::eColQty,
                                   CJyStockListPage::eColOutstanding}),
              (Lines{"P1|100|40", "P3|100|100"}));
    EXPECT_EQ(Shown(page->List(), {CJyStockListPage::eColSide, CJyStockListPage::eColType}),
              (Lines{"证券卖出|竞价限价盘", "证券买入|XYZ"}));

    server.QueueAnswer("OrderDelete", kAccepted);
    server.QueueAnswer("OrderDelete", kAccepted);
    server.SetHoldAnswers(true);
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL_ALL));
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "确定撤销所有委托?");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "提示");
    EXPECT_TRUE(page->List().GetCheck(0) && page->List().GetCheck(1));
    ASSERT_TRUE(Release([&] { return Enabled(page); }));
    server.SetHoldAnswers(false);

    // The order's quantity (not what is outstanding) and the code of its
    // type and side: ALO sell is 3, an unknown type buys as 增强限价盘 (0).
    const auto deletes = Deletes();
    ASSERT_EQ(deletes.size(), 2u);
    for (const char* member : {"\"order_price\":\"10.500\"", "\"order_side\":\"Sell\"", "\"trade_type\":\"ALO\"",
                               "\"order_qty\":\"100\"", "\"order_id\":\"P1\""})
        EXPECT_NE(deletes[0].find(member), std::string::npos) << member << " in " << deletes[0];
    for (const char* member : {"\"order_price\":\"9.800\"", "\"order_side\":\"Buy\"", "\"trade_type\":\"ELO\"",
                               "\"order_id\":\"P3\""})
        EXPECT_NE(deletes[1].find(member), std::string::npos) << member << " in " << deletes[1];
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_FALSE(page->List().GetHeaderCheck());
    ExpectRereadAfter200ms(page);
    ASSERT_TRUE(Answered(page));
    EXPECT_EQ(page->StatusText(), "可撤单查询结果：共 0 条记录");
}

// 全撤 cancels the orders listed when it asked: the list read again under
// the question shows a newer order, which was never asked about and stays.
TEST_F(HkCancelPage, CancelAllLeavesAnOrderListedUnderTheQuestion)
{
    const std::string a = Rest(100), b = Rest(200);
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->List().GetItemCount(), 2);
    std::string c;
    CTestHooks::QueueMessageBoxAnswer(IDYES, [&] {
        c = Rest(300);
        page->OnBnClickedQuery();
        ASSERT_TRUE(Answered(page));
    });
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL_ALL));
    ASSERT_EQ(Shown(page->List(), {CJyStockListPage::eColOrderId}), (Lines{a, b, c}));
    EXPECT_TRUE(page->List().GetCheck(0) && page->List().GetCheck(1));
    EXPECT_FALSE(page->List().GetCheck(2));
    ASSERT_TRUE(Release([&] { return Enabled(page); }));
    const auto deletes = Deletes();
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_NE(deletes[0].find("\"order_id\":\"" + a + "\""), std::string::npos);
    EXPECT_NE(deletes[1].find("\"order_id\":\"" + b + "\""), std::string::npos);
    ExpectRereadAfter200ms(page);
    ASSERT_TRUE(Answered(page));
    EXPECT_EQ(Shown(page->List(), {CJyStockListPage::eColOrderId}), Lines{c});
}

// 全撤 right after a single 撤单: the page reads its list again 200 ms after
// the run, and empties it to do so, while the trader is asked. An order
// asked about is left out only when an answer says it is gone: the one
// whose cancel was accepted, or one the list read since shows with nothing
// outstanding. A list still being read says nothing.
TEST_F(HkCancelPage, CancelAllRightAfterACancelWhileTheListIsReadAgain)
{
    enum EReading { eStillOut, eInWithTheOthers, eInWithBFilled };
    for (EReading reading : {eStillOut, eInWithTheOthers, eInWithBFilled}) {
        SCOPED_TRACE(int(reading));
        CTestHooks::Reset();
        const std::string a = Rest(100), b = Rest(200), c = Rest(300);
        CJyStockCancelWnd* page = OpenCancel();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(Shown(page->List(), {CJyStockListPage::eColOrderId}), (Lines{a, b, c}));
        CTestHooks::TickRow(&page->List(), 0, true);
        CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL));
        ASSERT_TRUE(Release([&] { return Enabled(page); }));
        const size_t before = Deletes().size();

        CTestHooks::QueueMessageBoxAnswer(IDYES, [&] {
            if (reading == eInWithBFilled)
                server.QueueAnswer("Order", Ok(OrderRow({{"OrderID", b}, {"FilledQty", "200"}, {"OSQty", "0"}}) + ","
                                               + OrderRow({{"OrderID", c}, {"OrderQty", "300"}})));
            server.SetHoldAnswers(reading == eStillOut);
            scope.Advance(CJyStockCancelWnd::kRefreshDelayMs);
            EXPECT_EQ(page->StatusText(), CJyStockListPage::kQuerying);
            if (reading != eStillOut) {
                ASSERT_TRUE(Answered(page));
            }
        });
        CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL_ALL));
        ASSERT_TRUE(Release([&] { return Enabled(page); }));
        server.SetHoldAnswers(false);
        while (server.ReleaseAnswer()) {
        }
        const auto deletes = Deletes();
        Lines cancelled;
        for (size_t i = before; i < deletes.size(); ++i)
            for (const std::string& id : {a, b, c})
                if (deletes[i].find("\"order_id\":\"" + id + "\"") != std::string::npos)
                    cancelled.push_back(id);
        EXPECT_EQ(cancelled, reading == eInWithBFilled ? Lines{c} : (Lines{b, c}));
        EXPECT_FALSE(BoxShown("撤单提示")) << CTestHooks::MessageBoxes().back().text;
    }
}

TEST_F(HkCancelPage, ARowsCancelCarriesItsTypeAndSideCode)
{
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* type;
        const char* side;
        int code;
    };
    const Case cases[] = {
        {"ELO", "Buy", 0},  {"ELO", "Sell", 1}, {"ALO", "Buy", 2},   {"ALO", "Sell", 3},  {"AO", "Buy", 4},
        {"AO", "Sell", 5},  {"LO", "Buy", 6},   {"LO", "Sell", 7},   {"SLO", "Buy", 8},   {"SLO", "Sell", 9},
        {"?", "Sell", 1},   {"LO", "Short", -1}, {"", "", -1},
    };
    std::string rows;
    for (const Case& c : cases)
        rows += (rows.empty() ? "" : ",") + OrderRow({{"OrderType", c.type}, {"OrderSide", c.side}});
    server.QueueAnswer("Order", Ok(rows));
    page->OnBnClickedQuery();
    ASSERT_TRUE(Answered(page));
    ASSERT_EQ(page->List().GetItemCount(), int(std::size(cases)));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        const auto item = CJyStockCancelWnd::ItemOfRow(page->List(), row);
        EXPECT_EQ(item.tradeType, cases[row].code);
        EXPECT_EQ(item.qty, 100);
        EXPECT_DOUBLE_EQ(item.price, 10.5);
        EXPECT_EQ(item.orderId, "12345");
        EXPECT_EQ(item.stock.m_market, 'H');
        EXPECT_EQ(item.stock.GetCode(), "00700");
    }
    // A side the server cannot read is not sent: the run ends at once with
    // the request's own refusal.
    CTestHooks::TickRow(&page->List(), 11, true);
    page->OnBnClickedCancel();
    ASSERT_TRUE(Release([&] { return BoxShown("撤单提示"); }));
    EXPECT_TRUE(Deletes().empty());
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "请求参数无效");
    EXPECT_TRUE(Enabled(page));
}

TEST_F(HkCancelPage, NothingTickedOrAnEmptyListAsksFirstAndRereads)
{
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StatusText(), "可撤单查询结果：共 0 条记录");
    const int query = page->LastQueryId();

    // 全撤 answered No: nothing.
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    page->OnBnClickedCancelAll();
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    scope.Advance(500);
    EXPECT_EQ(page->LastQueryId(), query);

    // 全撤 on the empty list: the prompt, then the list read again.
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    page->OnBnClickedCancelAll();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 2u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, "请先选择需要撤单的委托");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].caption, "提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].type & 0xFu, UINT(MB_OK));
    EXPECT_TRUE(Enabled(page));
    EXPECT_FALSE(page->List().GetHeaderCheck());
    ExpectRereadAfter200ms(page);
    ASSERT_TRUE(Answered(page));

    // 撤单 with rows and none ticked: the same.
    Rest(100);
    page->OnBnClickedQuery();
    ASSERT_TRUE(Answered(page));
    ASSERT_EQ(page->List().GetItemCount(), 1);
    CTestHooks::Reset();
    page->OnBnClickedCancel();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "请先选择需要撤单的委托");
    EXPECT_TRUE(Deletes().empty());
    ExpectRereadAfter200ms(page);
    ASSERT_TRUE(Answered(page));

    // "刷新通知" changes nothing here.
    const int last = page->LastQueryId();
    const std::string status = page->StatusText();
    CCommand refresh("刷新通知", CCmdVal(std::string("15")), "");
    CCommand::SendTo(page, view, &refresh);
    scope.Advance(500);
    EXPECT_EQ(page->LastQueryId(), last);
    EXPECT_EQ(page->StatusText(), status);
}

TEST_F(HkCancelPage, OverlappingQueriesNeverCancelAnOrderTwice)
{
    const std::string a = Rest(100), b = Rest(200);
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    // Two presses while the server holds its answers.
    server.SetHoldAnswers(true);
    page->OnBnClickedQuery();
    page->OnBnClickedQuery();
    ASSERT_TRUE(Release([&] { return page->StatusText() != CJyStockListPage::kQuerying; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(page->List().GetItemCount(), 2);
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    page->OnBnClickedCancelAll();
    ASSERT_TRUE(Release([&] { return Enabled(page); }));
    server.SetHoldAnswers(false);
    const auto deletes = Deletes();
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_NE(deletes[0].find(a), std::string::npos);
    EXPECT_NE(deletes[1].find(b), std::string::npos);
    EXPECT_TRUE(CTestHooks::MessageBoxes().size() == 1u);
}

// Through Engine and the test trade server: a resting order is listed with
// what is outstanding, cancelled from the page, and gone from the re-read
// list.
using HkTodayE2E = HkCancelPage;

TEST_F(HkTodayE2E, ARestingOrderIsCancelledFromTheCancelPage)
{
    const std::string id = Rest(500, 290.5);
    CJyStockCancelWnd* page = OpenCancel();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->List().GetItemCount(), 1);
    EXPECT_EQ(Shown(page->List(), {CJyStockListPage::eColMarket, CJyStockListPage::eColCode,
                                   CJyStockListPage::eColPrice, CJyStockListPage::eColQty,
                                   CJyStockListPage::eColOutstanding, CJyStockListPage::eColOrderId,
                                   CJyStockListPage::eColAccount}),
              Lines{"港股|00700|290.500|500|500|" + id + "|H20001"});
    CTestHooks::TickRow(&page->List(), 0, true);
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockCancelWnd::IDC_CANCEL));
    ASSERT_TRUE(RunUntil([&] {
        return page->StatusText() == "可撤单查询结果：共 0 条记录" && Enabled(page);
    }));
    EXPECT_EQ(page->List().GetItemCount(), 0);
    ASSERT_EQ(Deletes().size(), 1u);
    EXPECT_NE(Deletes()[0].find("\"order_qty\":\"500\""), std::string::npos);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}
