// The stock list pages on a cache filled from answers: order of rows,
// summaries, "刷新通知" bits, the currency page, export and the cancel page.

#include "engine/Command.h"
#include "engine/RequestProcessor.h"
#include "engine/TradeAccount.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "trade/common/ListExport.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/RequestFamily.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/JyStockQueryCashWnd.h"
#include "trade/stock/JyStockQueryDealWnd.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

// Wraps rows in the envelope of a successful answer. Several rows are joined by the caller with
// commas, and an empty string gives an empty list.
std::string List(const std::string& rows)
{
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}

// Takes the outstanding, ordered and matched quantities separately and does not check them against
// each other; callers keep outstanding + matched = ordered. The outstanding quantity is what
// decides in these tests whether an order can be cancelled.
std::string Order(const char* no, const char* time, int os, int qty, int matched, double price = 10,
                  const char* code = "000001", const char* side = "Buy", const char* type = "AO")
{
    return std::string("{\"Market\":\"sz\",\"StockCode\":\"") + code + "\",\"StockName\":\"平安银行\",\"OSQty\":\""
        + std::to_string(os) + "\",\"OrderQty\":\"" + std::to_string(qty) + "\",\"MatchQty\":\""
        + std::to_string(matched) + "\",\"StreamId\":\"1\",\"OrderNo\":\"" + no + "\",\"OrderSide\":\"" + side
        + "\",\"OrderType\":\"" + type + "\",\"OrderStatus\":\"2\",\"OrderPrice\":\"" + std::to_string(price)
        + "\",\"MatchPrice\":\"0\",\"InsertTime\":\"" + time + "\",\"Currency\":\"CNY\"}";
}

// The time goes in as given. Some tests pass only the time of day, such as 093001, others a full
// date and time, so one list should keep to one form for the newest-first order to mean anything.
std::string Deal(int id, const char* no, const char* time, int qty, double price, const char* side = "Buy",
                 const char* code = "000001")
{
    return "{\"MatchID\":\"" + std::to_string(id) + "\",\"MatchQty\":\"" + std::to_string(qty)
        + "\",\"Market\":\"sz\",\"OrderNo\":\"" + no + "\",\"Currency\":\"CNY\",\"OrderSide\":\"" + side
        + "\",\"StockCode\":\"" + code + "\",\"StockName\":\"平安银行\",\"MatchTime\":\"" + time
        + "\",\"MatchPrice\":\"" + std::to_string(price) + "\"}";
}

// Does nothing when the cache reports a change. The tests pass the notice to the page themselves
// through Notify, and so decide when a page refreshes and with which bits.
class Owner : public futures::CCacheOwner {
public:
    void OnNotify(int&) override {}
};

// A visible popup for the pages to be created in, large enough for the 700 by 400 that Make gives
// them.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 500}, nullptr, 0); }
};

// Keeps the stock requests committed to it, answering none.
class HeldTradeRequests : public CRequestProcessor {
public:
    // Gives back the reference that OnCommitRequest took on each kept request.
    ~HeldTradeRequests() override
    {
        for (CRequest* request : held)
            request->Release();
    }
    // Returns 1 for a request it has taken and 0 for one of another kind. The extra reference
    // keeps the request alive after the page has let go of it, so that a test can read its fields
    // or hand it back as an answer.
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != futures::TRequestFamily::Stock().kind)
            return 0;
        request->AddRef();
        held.push_back(request);
        return 1;
    }
    int Create() override { return 1; }
    std::vector<CRequest*> held;
};

std::vector<std::string> Column(CSortListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

// The length follows the list's current columns, so a comparison also checks that the right set of
// columns is shown.
std::vector<std::string> Row(CSortListCtrl& list, int row)
{
    std::vector<std::string> texts;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        texts.push_back(list.GetItemText(row, c));
    return texts;
}

// The cache is filled directly by parsing answers, so no server is needed. A test usually fills
// it, makes a page, changes the cache and then sends the notice, looking at the list after each
// step.
class StockListPagesTest : public ::testing::Test {
protected:
    StockListPagesTest()
    {
        // The counter gives each test in the run its own account, L1, L2 and so on. The cache is
        // fetched by account, so without this a test could find the rows of the one before.
        static int run = 0;
        CMirrelView::RegisterTemplates();
        CTestHooks::Reset();
        account = CTradeAccount(CTradeAccount::EType(5), CTradeAccount::ECashType(1), "L" + std::to_string(++run));
        cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, &owner);
    }
    ~StockListPagesTest() override
    {
        // The owner is a member and is destroyed right after this body, so it must be detached
        // from the cache here.
        CStockCache::Detach(&owner);
        CTestHooks::Reset();
    }

    // The account and the embedded flag are set before Create and StartUp. An embedded page shows
    // a count line and has no summary button; one opened from the menu is the other way round.
    template <class Page>
    std::unique_ptr<Page> Make(int embedded = 0)
    {
        auto page = std::make_unique<Page>();
        page->m_account = account;
        page->m_embedded = embedded;
        // The template is searched in the current resource module, so the page's module is made
        // current for Create alone and the former one is restored before the result is checked.
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
        const BOOL created = page->Create(Page::IDD, &parent);
        AfxSetResourceHandle(before);
        EXPECT_TRUE(created);
        page->MoveWindow(0, 0, 700, 400, TRUE);
        page->ShowWindow(SW_SHOW);
        page->StartUp();
        return page;
    }
    // Sends a page the notice in the form of a command whose value is the bits as decimal text. In
    // these tests bit 2 refreshes the order pages and bit 4 the deal page. The return value is 1
    // even when the bits do not concern the page.
    static int Notify(CTradeView& page, int flags)
    {
        CCommand notice("刷新通知", CCmdVal(std::to_string(flags)), "");
        return page.OnCommandEx(nullptr, &notice);
    }
    static CWnd* Control(CWnd& page, UINT id) { return CTestHooks::FindControl(&page, id); }
    // 数据汇总 and the grouping chosen from its menu (posted, as a menu's
    // command is).
    static void Summarise(CJyStockListPage& page, UINT command)
    {
        // Queued before the click, because the click opens the menu that takes this answer.
        CTestHooks::QueueMenuAnswer(command);
        CTestHooks::Click(Control(page, CJyStockListPage::IDC_SUMMARY));
        // The chosen command is handled only once messages are pumped. The loop gives up after 50
        // rounds without failing, which leaves it to the caller's checks to show that the mode did
        // not change.
        for (int i = 0; i < 50 && page.GetMode() == 0; ++i)
            CTestHooks::Pump(10);
    }

    Owner owner;
    Parent parent;
    CTradeAccount account;
    // Not owned by the fixture: it comes from the cache list, and the destructor only detaches
    // from it.
    CStockCache* cache = nullptr;
};

} // namespace

TEST_F(StockListPagesTest, OrdersNewestFirstRefreshedOnlyOnTheirBit)
{
    // A and C have the same time, which tests that the sort keeps equal rows in the order of the
    // cache.
    ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 100, 100, 0) + ","
                                        + Order("B", "20261217101500", 100, 100, 0) + ","
                                        + Order("C", "20261217093000", 0, 100, 100))));
    auto page = Make<CJyStockQueryOrderWnd>();
    CSortListCtrl& list = page->GetList();
    EXPECT_EQ(list.GetColumnCount(), 17);
    EXPECT_EQ(Column(list, 13), (std::vector<std::string>{"B", "A", "C"})); // equal times: cache order
    // From the menu: 数据汇总 shown, no count line.
    EXPECT_TRUE(Control(*page, CJyStockListPage::IDC_SUMMARY)->IsWindowVisible());
    EXPECT_FALSE(Control(*page, CJyStockListPage::IDC_COUNT)->IsWindowVisible());

    // An answer replaces the cached orders and is not added to them, so after the refresh D stands
    // alone.
    ASSERT_TRUE(cache->ParseOrders(List(Order("D", "20261217110000", 100, 100, 0))));
    // 4 | 1 | 8 is every bit of 15 except 2, the one for orders. The list still shows the three
    // old rows although the cache already holds D.
    EXPECT_EQ(Notify(*page, 4 | 1 | 8), 1); // not the orders bit: nothing changes
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(Notify(*page, 15), 1);
    EXPECT_EQ(Column(list, 13), (std::vector<std::string>{"D"}));

    // Embedded: the count line and no summary button.
    auto embedded = Make<CJyStockQueryOrderWnd>(1);
    EXPECT_FALSE(Control(*embedded, CJyStockListPage::IDC_SUMMARY)->IsWindowVisible());
    EXPECT_TRUE(Control(*embedded, CJyStockListPage::IDC_COUNT)->IsWindowVisible());
    EXPECT_EQ(CTestHooks::GetText(Control(*embedded, CJyStockListPage::IDC_COUNT)), "今日委托查询：共 1 条记录");
}

TEST_F(StockListPagesTest, DealsSummaryByOrderAndBackWithRefreshInBetween)
{
    // Three fills of one order, so that grouping by order number leaves one row and the total.
    ASSERT_TRUE(cache->ParseMatches(List(Deal(1, "9", "093001", 100, 10.00) + "," + Deal(2, "9", "093002", 200, 10.10)
                                         + "," + Deal(3, "9", "093003", 300, 10.20))));
    auto page = Make<CJyStockQueryDealWnd>();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    CWnd* summary = Control(*page, CJyStockListPage::IDC_SUMMARY);

    // What the first grouping means depends on the page: here it is the order number, while on the
    // order page it merges by stock and side.
    Summarise(*page, CJyStockListPage::ID_GROUP_FIRST);
    ASSERT_FALSE(CTestHooks::Menus().empty());
    EXPECT_EQ(CTestHooks::Menus().back(), (std::vector<std::string>{"委托编号", "市场+代码+委托方向"}));
    EXPECT_EQ(page->GetMode(), 1);
    EXPECT_EQ(CTestHooks::GetText(summary), "取消汇总");
    ASSERT_EQ(list.GetColumnCount(), 8);
    ASSERT_EQ(list.GetItemCount(), 2);
    // 100 × 10.00 + 200 × 10.10 + 300 × 10.20 = 6080, and 6080 / 600 = 10.133, shown as 10.13. A
    // plain average of the three prices would give 10.10.
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"000001", "平安银行", "证券买入", "600", "10.13", "6080.00", "9",
                                                      "深股通"}));
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"汇总", "", "", "600", "", "6080.00", "", ""}));

    // A new fill of another order arrives: regrouped, the mode stays.
    ASSERT_TRUE(cache->ParseMatches(List(Deal(1, "9", "093001", 100, 10.00) + "," + Deal(4, "8", "100000", 50, 11))));
    // The answer before this replaced the fills: fills 2 and 3 of order 9 are gone and order 8 has
    // one. The page must group the new rows again and not return to the detail list.
    Notify(*page, 4);
    EXPECT_EQ(CTestHooks::GetText(summary), "取消汇总");
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"000001", "000001", "汇总"}));
    // 100 shares of order 9 and 50 of order 8. The old 600 would show here if the summary had not
    // been rebuilt.
    EXPECT_EQ(list.GetItemText(2, 3), "150");

    // 取消汇总: every row back, newest first, the detail columns.
    CTestHooks::Click(summary);
    EXPECT_EQ(page->GetMode(), 0);
    EXPECT_EQ(CTestHooks::GetText(summary), "数据汇总");
    EXPECT_EQ(list.GetColumnCount(), 11);
    // Order 8 was filled at 10:00:00 and order 9 at 09:30:01, so 8 comes first. These are the
    // refreshed fills and not those listed when the summary was opened.
    EXPECT_EQ(Column(list, 7), (std::vector<std::string>{"8", "9"}));
}

TEST_F(StockListPagesTest, EmptySummaryAndExportOfWhatIsShown)
{
    auto page = Make<CJyStockQueryOrderWnd>();
    CSortListCtrl& list = page->GetList();
    CWnd* exportButton = Control(*page, CJyStockListPage::IDC_EXPORT);
    // The cache has no orders for this account, so the export stops with a message before it asks
    // for a file name.
    CTestHooks::Click(exportButton);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "列表中没有记录需要保存！");

    // A summary of nothing still has its total row, so the list is no longer empty and the same
    // export button now has something to write.
    Summarise(*page, CJyStockListPage::ID_GROUP_FIRST);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"汇总", "", "", "0", "", "0", "0.00", "", ""}));

    TempFolder folder;
    // Clears the message box recorded by the first export, so that the empty check further down
    // speaks only of the second.
    CTestHooks::Reset();
    CTestHooks::QueueSaveFileAnswer(folder.File("汇总表"));
    CTestHooks::Click(exportButton);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    // The GBK name is a UTF-8 name on disk.
    EXPECT_TRUE(core::file::Exists(folder.File("汇总表.xls")));
    // The reader works in UTF-8, so the GBK path and the expected cells are converted for it.
    const auto sheets = ReadXlsBack(folder, core::gbk::ToUtf8(folder.File("汇总表.xls")));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 2u);
    EXPECT_EQ(sheets[0].rows[0][0], core::gbk::ToUtf8("证券代码"));
    EXPECT_EQ(sheets[0].rows[1][0], core::gbk::ToUtf8("汇总"));
    // The matched amount keeps its two decimals in the file, as it is shown in the list.
    EXPECT_EQ(sheets[0].rows[1][6], "0.00");
}

TEST_F(StockListPagesTest, UnfilledOrdersOfOneStockMergeAndASummaryRowNeverCancels)
{
    ASSERT_TRUE(cache->ParseOrders(List(Order("1", "20261217093000", 100, 100, 0, 10.00) + ","
                                        + Order("2", "20261217093100", 300, 300, 0, 10.20))));
    auto page = Make<CJyStockQueryOrderWnd>();
    Summarise(*page, CJyStockListPage::ID_GROUP_FIRST);
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // (100 × 10.00 + 300 × 10.20) / 400 = 4060 / 400 = 10.15. With nothing matched, the average
    // match price is 0.00 and not the result of 0 / 0.
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"000001", "平安银行", "证券买入", "400", "10.15", "0", "0.00",
                                                      "0.00", "深股通"}));
    // Row 0 stands for two orders and row 1 is the total, so neither names a single order to
    // cancel. A double click on either must not ask, even though both merged orders are
    // outstanding.
    for (int row : {0, 1})
        CTestHooks::DoubleClickCell(&list, row);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}

TEST_F(StockListPagesTest, OrdersDoubleClickAsksOnlyForOutstandingOrders)
{
    // F is completely filled, O has 40 of 100 left. O is the newer one and therefore stands in row
    // 0.
    ASSERT_TRUE(cache->ParseOrders(List(Order("F", "20261217093000", 0, 100, 100) + ","
                                        + Order("O", "20261217093100", 40, 100, 60, 10.20))));
    auto page = Make<CJyStockQueryOrderWnd>(1);
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(Column(list, 13), (std::vector<std::string>{"O", "F"}));
    CTestHooks::DoubleClickCell(&list, 1); // filled: nothing asked
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());

    // The answer must be waiting before the double click, as the question is asked inside it.
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    CTestHooks::DoubleClickCell(&list, 0);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "撤单提示");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "是否要对 000001 平安银行 进行撤单？");
    EXPECT_EQ(page->GetPendingPopCount(), 0u); // declined: nothing sent, nothing answered
}

TEST_F(StockListPagesTest, TheOrderAskedAboutIsTheOneCancelledThoughTheListRefillsMeanwhile)
{
    // Created before the page, so it is there to take the cancel request and is destroyed after
    // the page.
    HeldTradeRequests server;
    ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 100, 100, 0, 10.00) + ","
                                        + Order("B", "20261217093100", 300, 300, 0, 10.20))));
    auto page = Make<CJyStockQueryOrderWnd>(1);
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(Column(list, 13), (std::vector<std::string>{"B", "A"}));
    // While the question is open a newer order arrives and the cache's
    // refresh fills the list again: row 0 is now C.
    CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
        // This runs while the message box is open. A failed assertion here leaves only the lambda,
        // not the test.
        ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 100, 100, 0, 10.00) + ","
                                            + Order("B", "20261217093100", 300, 300, 0, 10.20) + ","
                                            + Order("C", "20261217093200", 500, 500, 0, 9.90))));
        Notify(*page, 2);
    });
    // Row 0 is B at the time of the click. The page has to remember the order itself, since after
    // the answer the same row number belongs to C.
    CTestHooks::DoubleClickCell(&list, 0);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "是否要对 000001 平安银行 进行撤单？");
    EXPECT_EQ(Column(list, 13), (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(server.held.size(), 1u);
    // The request is checked by number, quantity and price: B has 300 at 10.20, while C would give
    // 500 at 9.90.
    auto* cancel = dynamic_cast<CEntrustRequest*>(server.held[0]);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->order_id, "B");
    EXPECT_EQ(cancel->order_qty, 300);
    EXPECT_DOUBLE_EQ(cancel->order_price, 10.20);
}

TEST_F(StockListPagesTest, CurrencyPageShowsTheRateAsReceivedAndTheRiskAsAPercentage)
{
    ASSERT_TRUE(cache->LoadMoney(List("{\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"Equity\":\"400\",\"Deposit\":"
                                      "\"100\"},{\"CurrencyNo\":\"HKD\",\"TradeRate\":\"1\",\"Equity\":\"400\",\"Deposit\":"
                                      "\"100\",\"Available\":\"300\"},"
                                      "{\"CurrencyNo\":\"USD\",\"TradeRate\":\"7.80\",\"Equity\":\"0\"}")));
    auto page = Make<CJyStockQueryCashWnd>();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetColumnCount(), 15);
    std::vector<std::string> rates = Column(list, 1);
    // The rate must appear exactly as it was received, with its trailing zero. It is searched for
    // in the whole column, so the test does not depend on the order of the currencies.
    EXPECT_NE(std::find(rates.begin(), rates.end(), "7.80"), rates.end());
    // The "Base" row carries Deposit ÷ Equity = 0.25.
    std::vector<std::string> risks = Column(list, 14);
    EXPECT_NE(std::find(risks.begin(), risks.end(), "25.00%"), risks.end()) << risks.size();
    const int rows = list.GetItemCount();
    // None of these bits is the one for money, so the page takes the notice, returns 1 and keeps
    // its rows.
    EXPECT_EQ(Notify(*page, 2 | 4 | 8), 1);
    EXPECT_EQ(list.GetItemCount(), rows);
}

TEST_F(StockListPagesTest, CancelPageListsOutstandingOrdersAndKeepsTicks)
{
    ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 100, 100, 0) + ","
                                        + Order("B", "20261217093100", 40, 100, 60) + ","
                                        + Order("C", "20261217093200", 0, 100, 100))));
    auto page = Make<CJyStockCancelWnd>();
    CSortListCtrl& list = page->GetList();
    // B is partly filled with 40 left and still belongs here; C has nothing left and is not
    // listed.
    EXPECT_EQ(Column(list, 13), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(CTestHooks::GetText(Control(*page, CJyStockListPage::IDC_COUNT)), "查询结果：共 2 条记录");

    // Nothing ticked.
    CTestHooks::Click(Control(*page, CJyStockCancelWnd::IDC_CANCEL));
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "请先选择需要撤单的委托");
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "提示");
    // 全撤 answered No: nothing ticked, nothing sent.
    CTestHooks::Reset();
    // Queued before the click on 全撤, which asks its question at once. The reset before it makes
    // the box count start again from zero.
    CTestHooks::QueueMessageBoxAnswer(IDNO);
    CTestHooks::Click(Control(*page, CJyStockCancelWnd::IDC_CANCEL_ALL));
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "确定撤销所有委托?");
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));

    // A refill keeps the tick of B, still listed; A went.
    CTestHooks::TickRow(&list, 0, true);
    // Both rows are ticked, B in row 0 and A in row 1, so that the refill below can show whether
    // ticks follow the order or the row number.
    CTestHooks::TickRow(&list, 1, true);
    // D is new and comes on top, B is unchanged and A is now filled, so A leaves the list.
    ASSERT_TRUE(cache->ParseOrders(List(Order("D", "20261217100000", 100, 100, 0) + ","
                                        + Order("B", "20261217093100", 40, 100, 60) + ","
                                        + Order("A", "20261217093000", 0, 100, 100))));
    Notify(*page, 2);
    EXPECT_EQ(Column(list, 13), (std::vector<std::string>{"D", "B"}));
    // D takes the row where B was ticked and must not inherit the tick. The tick moves with B to
    // row 1.
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
}

// 全撤 cancels the orders listed when it asked. While the question is open
// the cache fills the list again: a newer order arrives, which was never
// asked about and stays, and an order asked about fills, which is not sent.
TEST_F(StockListPagesTest, CancelAllCancelsTheOrdersListedWhenItAsked)
{
    // Keeps the cancel requests without answering them, so the test can see what was sent and give
    // the answer when it chooses.
    HeldTradeRequests server;
    ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 100, 100, 0, 10.00) + ","
                                        + Order("B", "20261217093100", 300, 300, 0, 10.20))));
    auto page = Make<CJyStockCancelWnd>();
    CSortListCtrl& list = page->GetList();
    ASSERT_EQ(Column(list, 13), (std::vector<std::string>{"B", "A"}));
    CTestHooks::QueueMessageBoxAnswer(IDYES, [&] {
        // The three outcomes in one refill: A is filled, B is unchanged and C is new. Of the two
        // orders asked about, just B can still be cancelled.
        ASSERT_TRUE(cache->ParseOrders(List(Order("A", "20261217093000", 0, 100, 100, 10.00) + ","
                                            + Order("B", "20261217093100", 300, 300, 0, 10.20) + ","
                                            + Order("C", "20261217093200", 500, 500, 0, 9.90))));
        Notify(*page, 2);
    });
    CTestHooks::Click(Control(*page, CJyStockCancelWnd::IDC_CANCEL_ALL));
    // The refill has already happened by the time the click returns. C heads the list but has no
    // tick, which shows that the run works from the orders remembered before the question.
    ASSERT_EQ(Column(list, 13), (std::vector<std::string>{"C", "B"}));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
    ASSERT_EQ(server.held.size(), 1u);
    auto* cancel = dynamic_cast<CEntrustRequest*>(server.held[0]);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->order_id, "B");
    EXPECT_EQ(cancel->order_qty, 300);
    // B's answer ends the run: nothing more goes out.
    cancel->m_errno = 0;
    // The answer is handed to the page directly, with error number 0 for success. The request is
    // still valid because the held list has its own reference. With no further order to send, the
    // page enables the button again.
    page->OnResponse(cancel);
    EXPECT_EQ(server.held.size(), 1u);
    EXPECT_TRUE(Control(*page, CJyStockCancelWnd::IDC_CANCEL_ALL)->IsWindowEnabled());
}

// Pictures of the four pages, for a person to look at (label "screens").
TEST_F(StockListPagesTest, ListScreens)
{
    // Without a target folder, or with an empty one, the test is skipped and not failed, so
    // ordinary runs write no pictures.
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    const std::string dir = std::string(folder) + "/";
    // One order untouched, one partly filled and one completely filled, with both sides and two
    // stocks, so that the pictures show different kinds of rows.
    ASSERT_TRUE(cache->ParseOrders(List(Order("OS101", "20261217093000", 100, 100, 0, 10.00) + ","
                                        + Order("OS102", "20261217093100", 40, 100, 60, 10.20, "000002", "Sell", "LO")
                                        + "," + Order("OS103", "20261217093200", 0, 300, 300, 10.50))));
    // The fills agree with the orders above: 100 + 200 make the 300 of OS103, and 60 is the
    // matched part of OS102.
    ASSERT_TRUE(cache->ParseMatches(List(Deal(1, "OS103", "20261217093201", 100, 10.40) + ","
                                         + Deal(2, "OS103", "20261217093202", 200, 10.55) + ","
                                         + Deal(3, "OS102", "20261217093150", 60, 10.20, "Sell", "000002"))));
    ASSERT_TRUE(cache->LoadMoney(List("{\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"Equity\":\"50000\",\"Deposit\":"
                                      "\"12500\",\"Available\":\"37500\"},{\"CurrencyNo\":\"HKD\",\"TradeRate\":\"1\","
                                      "\"Equity\":\"30000\",\"Available\":\"20000\"},{\"CurrencyNo\":\"USD\","
                                      "\"TradeRate\":\"7.80\",\"Equity\":\"2564.10\",\"Available\":\"2243.59\"}")));
    auto orders = Make<CJyStockQueryOrderWnd>();
    // Gives the page time to paint before its picture is taken; the same is done before each of
    // the other pictures.
    CTestHooks::Pump(50);
    EXPECT_TRUE(CTestHooks::Grab(orders.get(), dir + "stock_orders.png"));
    auto deals = Make<CJyStockQueryDealWnd>();
    // On the deal page the second grouping is by market, code and side, so the two fills of OS103
    // become one row.
    Summarise(*deals, CJyStockListPage::ID_GROUP_SECOND);
    CTestHooks::Pump(50);
    EXPECT_TRUE(CTestHooks::Grab(deals.get(), dir + "stock_deals_summary.png"));
    auto embedded = Make<CJyStockQueryDealWnd>(1);
    CTestHooks::Pump(50);
    EXPECT_TRUE(CTestHooks::Grab(embedded.get(), dir + "stock_deals_embedded.png"));
    auto cash = Make<CJyStockQueryCashWnd>();
    CTestHooks::Pump(50);
    EXPECT_TRUE(CTestHooks::Grab(cash.get(), dir + "stock_currency.png"));
    auto cancel = Make<CJyStockCancelWnd>();
    // One row is ticked so that the picture shows a ticked box next to an empty one.
    CTestHooks::TickRow(&cancel->GetList(), 0, true);
    CTestHooks::Pump(50);
    EXPECT_TRUE(CTestHooks::Grab(cancel.get(), dir + "stock_cancel.png"));
}
