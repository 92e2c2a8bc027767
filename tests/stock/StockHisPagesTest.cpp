// The history deal and order pages against the test trade server: the last
// 30 days queried at once, the range check before anything is sent, rows
// newest first with their count, refusals, the two summaries with their
// arithmetic and 汇总 row, a new answer inside a summary, and export.

#include "StockServerFixture.h"

#include "outside/brennic/SortListCtrl.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "trade/stock/JyStockQueryHisDealWnd.h"
#include "trade/stock/JyStockQueryHisOrderWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"

#include "tests/support/Pump.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"

#include <ctime>
#include <memory>

using namespace mirrel;
using Past = peers::SecuritiesPast;

namespace {

// A visible popup that the pages are created in. At 900 by 500 it is larger than the 880 by 480
// that Make gives a page.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 500}, nullptr, 0); }
};

// The market picks the currency and the stock name: "hk" gives HKD and 腾讯控股, any other value gives
// CNY and 平安银行. The order number is "O" before the deal id, so deal 4 shows O4 in the list. The
// parameters put amount before price, but the record takes price first and amount last, so keep
// both orders in mind when adding a field.
Past::HisDeal Deal(const char* id, const char* time, const char* market, const char* code, const char* qty,
                   const char* amount, const char* price)
{
    return {id, qty, market, "O" + std::string(id), market == std::string("hk") ? "HKD" : "CNY", "Buy", code,
            market == std::string("hk") ? "腾讯控股" : "平安银行", time, price, "1.00", amount};
}

// The parameters go quantity then price, while the record takes each price before its quantity,
// for the order and for the match alike. Every order is in CNY, the hk ones too, and the remark
// ends in the order number so that rows can be told apart.
Past::HisOrder Order(const char* no, const char* time, const char* market, const char* code, const char* side,
                     const char* qty, const char* price, const char* matchQty, const char* matchPrice)
{
    return {no, market, code, "股票", "LO", side, price, qty, matchPrice, matchQty, "4", time, "CNY", "备注" + std::string(no)};
}

// Reads as many cells as the list has columns at the moment of the call. Comparing the result with
// a literal vector therefore checks the column count as well, which changes between the detail
// list and a summary.
std::vector<std::string> Row(CSortListCtrl& list, int row)
{
    std::vector<std::string> texts;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        texts.push_back(list.GetItemText(row, c));
    return texts;
}

std::vector<std::string> Column(CSortListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

// Each test makes its own page through Make, after it has pinned the day and set up the server.
// The page is kept in deals or orders so that TearDown can destroy it at a known point.
class StockHisPagesTest : public StockServerFixture {
protected:
    // Two deals and two orders per stock, so that a summary by stock has something to merge. The
    // expected rows in the tests are worked out from these numbers, so a change here changes them.
    void SeedBook(peers::SecuritiesBook& book) override
    {
        Past& past = book.Past();
        // Deals 1 and 2 give 1000.50 + 2001.25 = 3001.75 over 300 shares. Deals 3 and 4 repeat the
        // figures in the other market, so the two groups differ only in how the average is
        // rounded.
        past.AddDeal(stockId, Deal("1", "20240310093000", "sz", "000001", "100", "1000.50", "10.005"));
        past.AddDeal(stockId, Deal("2", "20240312100000", "sz", "000001", "200", "2001.25", "10.006"));
        past.AddDeal(stockId, Deal("3", "20240312110000", "hk", "00700", "100", "1000.50", "10.005"));
        past.AddDeal(stockId, Deal("4", "20240313110000", "hk", "00700", "200", "2001.25", "10.006"));
        past.AddDeal(stockId, Deal("5", "20231001110000", "hk", "00700", "900", "9000.00", "10.000")); // too early
        past.AddOrder(stockId, Order("11", "20240311093000", "sz", "000001", "Buy", "100", "10.00", "100", "10.00"));
        // Orders 12 to 14 have no matched quantity. The 00005 group thus has a matched total of
        // zero, which is the case where an average match price would be divided by zero.
        past.AddOrder(stockId, Order("12", "20240312093000", "sz", "000001", "Buy", "300", "11.00", "0", "0.00"));
        past.AddOrder(stockId, Order("13", "20240312100000", "hk", "00005", "Sell", "400", "62.500", "0", "0.000"));
        past.AddOrder(stockId, Order("14", "20240313100000", "hk", "00005", "Sell", "800", "62.000", "0", "0.000"));
    }
    // The pages go first, while the hooks and the base fixture they were made under are still in
    // place. The base TearDown comes last.
    void TearDown() override
    {
        deals.reset();
        orders.reset();
        CTestHooks::Reset();
        StockServerFixture::TearDown();
    }
    // Creates the page, shows it and starts it, in that order. StartUp already sends the first
    // query, so the pinned day and any hold on the server's answers must be set before this is
    // called.
    template <class Page>
    std::unique_ptr<Page> Make()
    {
        CMirrelView::RegisterTemplates();
        auto page = std::make_unique<Page>();
        page->m_account = account;
        // Create looks the dialog template up by number in the module that is the current resource
        // handle. The handle is switched to the page's module just for that call and put back, so
        // that later lookups are not affected.
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
        EXPECT_TRUE(page->Create(Page::IDD, &parent));
        AfxSetResourceHandle(before);
        page->MoveWindow(0, 0, 880, 480, TRUE);
        page->ShowWindow(SW_SHOW);
        page->StartUp();
        return page;
    }
    // Sets a date picker through its own window message, as the control would take it from any
    // caller. GDT_VALID says that the structure holds a date and not the empty state.
    static void SetDate(CWnd& page, UINT id, int year, int month, int day)
    {
        SYSTEMTIME st{};
        st.wYear = WORD(year);
        st.wMonth = WORD(month);
        st.wDay = WORD(day);
        CTestHooks::FindControl(&page, id)->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
    }
    // Switches a page from the detail list to a summary. The page must be in mode 0, because in a
    // summary the same button cancels it. The menu answer is queued before the click, since the
    // click opens the menu. A wait that runs out does not fail here; the caller's checks on the
    // list do.
    template <class Page>
    void Summarise(Page& page, UINT command)
    {
        CTestHooks::QueueMenuAnswer(command);
        CTestHooks::Click(CTestHooks::FindControl(&page, Page::IDC_SUMMARY));
        PumpUntil([&] { return page.GetMode() != 0; }, 2000);
    }
    // Copies the requests received so far that carry this word. The count includes the query sent
    // by StartUp, so a test compares it with an earlier count or allows for that first one.
    std::vector<peers::TestTradeServer::Received> Sent(const char* word) const
    {
        std::vector<peers::TestTradeServer::Received> out;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            if (r.word == word)
                out.push_back(r);
        return out;
    }

    // Declared before the pages, so that it is destroyed after them.
    Parent parent;
    std::unique_ptr<CJyStockQueryHisDealWnd> deals;
    std::unique_ptr<CJyStockQueryHisOrderWnd> orders;
};

} // namespace

TEST_F(StockHisPagesTest, NewPageQueriesTheLastThirtyDaysAtOnceAndListsNewestFirst)
{
    // 2024 is a leap year: from 14 February to 15 March is 15 days in February and 15 in March,
    // which gives the begin date 20240214 expected below.
    PinDay(2024, 3, 15);
    // The hold has to be on before the page exists. Otherwise the answer could arrive before the
    // waiting text is checked.
    server.SetHoldAnswers(true);
    deals = Make<CJyStockQueryHisDealWnd>();
    EXPECT_EQ(deals->StatusText(), "正在查询，请等待......");
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(deals->StatusText(), "正在查询，请等待......");
    ASSERT_EQ(Sent("HisMatch").size(), 1u);
    EXPECT_NE(Sent("HisMatch")[0].body.find("\"begin_date\":\"20240214\", \"end_date\":\"20240315\""),
              std::string::npos)
        << Sent("HisMatch")[0].body;
    // Released in this order, later answers go out at once and the one already held is sent by
    // hand.
    server.SetHoldAnswers(false);
    server.ReleaseAnswer();
    // Waits for any text other than the waiting one, so that an error message ends the wait and is
    // then shown by the next check.
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() != "正在查询，请等待......"; }));
    EXPECT_EQ(deals->StatusText(), "查询结果：共 4 条记录");
    CSortListCtrl& list = deals->GetList();
    ASSERT_EQ(list.GetColumnCount(), 14);
    // Deals 2 and 3 are of the same day, at 10:00 and 11:00, so the order 3 before 2 shows that
    // the time counts and not just the date. Deal 5 lies outside the 30 days and is not listed.
    EXPECT_EQ(Column(list, 10), (std::vector<std::string>{"4", "3", "2", "1"}));
    // The received time 20240313110000 is split into a date and a time cell, and the side, market
    // and currency codes are shown as their Chinese names.
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"2024-03-13", "11:00:00", "00700", "腾讯控股", "证券买入", "200",
                                                      "10.006", "2001.25", "1.00", "O4", "4", "港股",
                                                      stockId, "港币"}));
}

TEST_F(StockHisPagesTest, RangeCheckedBeforeAnythingIsSent)
{
    PinDay(2024, 3, 15);
    orders = Make<CJyStockQueryHisOrderWnd>();
    ASSERT_TRUE(RunUntil([&] { return orders->StatusText() == "查询结果：共 4 条记录"; }));
    // The limit is on the difference of the two dates. From 16 December 2023 to 15 March 2024 is
    // 15 + 31 + 29 + 15 = 90 days and passes; one day earlier makes 91 and is refused.
    struct Case {
        int by, bm, bd, ey, em, ed;
        const char* status; // null: the query goes out
    } const cases[] = {
        {2024, 3, 15, 2024, 3, 15, nullptr},
        {2023, 12, 16, 2024, 3, 15, nullptr}, // 90 days
        {2023, 12, 15, 2024, 3, 15, "查询时间段不能超过90天。"},
        {2024, 3, 16, 2024, 3, 15, "参数[开始日期/结束日期]不合法。"},
    };
    // All cases run on one page, so their order matters: the second case brings back all four
    // orders, and the two refused cases after it expect to find those four rows still listed.
    for (const Case& c : cases) {
        SetDate(*orders, CJyStockQueryHisOrderWnd::IDC_BEGIN, c.by, c.bm, c.bd);
        SetDate(*orders, CJyStockQueryHisOrderWnd::IDC_END, c.ey, c.em, c.ed);
        const size_t before = Sent("HisOrder").size();
        CTestHooks::Click(CTestHooks::FindControl(orders.get(), CJyStockQueryHisOrderWnd::IDC_QUERY));
        // A refusal is checked right after the click without pumping, so the page has to set its
        // status within the click itself.
        if (c.status) {
            EXPECT_EQ(orders->StatusText(), c.status);
            EXPECT_EQ(Sent("HisOrder").size(), before);
            EXPECT_EQ(orders->GetList().GetItemCount(), 4); // the rows stay
            continue;
        }
        // The former status also begins with 查询结果. The wait relies on the click having replaced it
        // with the waiting text; if the old line stayed, this would pass before the answer came.
        ASSERT_TRUE(RunUntil([&] { return orders->StatusText().find("查询结果") == 0; }));
        ASSERT_EQ(Sent("HisOrder").size(), before + 1);
        // The same day holds none of the seeded orders; 90 days back all.
        EXPECT_EQ(orders->GetList().GetItemCount(), c.bd == 15 ? 0 : 4);
    }
}

TEST_F(StockHisPagesTest, RefusedAndUnreadableAnswersKeepTheRows)
{
    PinDay(2024, 3, 15);
    deals = Make<CJyStockQueryHisDealWnd>();
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() == "查询结果：共 4 条记录"; }));
    CWnd* query = CTestHooks::FindControl(deals.get(), CJyStockQueryHisDealWnd::IDC_QUERY);

    // A queued answer takes the place of the seeded one for the next HisMatch request. With an
    // error number other than 0, the server's own message becomes the status.
    server.QueueAnswer("HisMatch", "{\"errno\":\"5\",\"message\":\"系统繁忙\"}");
    CTestHooks::Click(query);
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() == "系统繁忙"; }));
    EXPECT_EQ(deals->GetList().GetItemCount(), 4);

    // The text breaks off inside the list, so it cannot be parsed and carries no message to show.
    // The page falls back to its general error text.
    server.QueueAnswer("HisMatch", "{\"errno\":\"0\",\"body\":{\"list\":[");
    CTestHooks::Click(query);
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() == "未知错误"; }));
    EXPECT_EQ(deals->GetList().GetItemCount(), 4);

    // An empty answer empties the list; its summary is one 汇总 row.
    server.QueueAnswer("HisMatch", "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[]}}");
    CTestHooks::Click(query);
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() == "查询结果：共 0 条记录"; }));
    Summarise(*deals, CJyStockQueryHisDealWnd::ID_GROUP_STOCK);
    EXPECT_EQ(deals->StatusText(), "查询结果：共 1 条记录");
    // With nothing to add up, the totals are "0" for the quantity and "0.00" for the amount. The
    // total row is counted in the status line, hence 1 record.
    EXPECT_EQ(Row(deals->GetList(), 0),
              (std::vector<std::string>{"汇总", "", "", "0", "", "0.00", ""}));
}

TEST_F(StockHisPagesTest, DealSummariesMergeByStockOrByDayAndComeBack)
{
    PinDay(2024, 3, 15);
    deals = Make<CJyStockQueryHisDealWnd>();
    ASSERT_TRUE(RunUntil([&] { return deals->StatusText() == "查询结果：共 4 条记录"; }));
    CSortListCtrl& list = deals->GetList();
    CWnd* summary = CTestHooks::FindControl(deals.get(), CJyStockQueryHisDealWnd::IDC_SUMMARY);

    Summarise(*deals, CJyStockQueryHisDealWnd::ID_GROUP_STOCK);
    ASSERT_FALSE(CTestHooks::Menus().empty());
    EXPECT_EQ(CTestHooks::Menus().back(), (std::vector<std::string>{"市场+代码+委托方向", "日期+市场+代码+委托方向"}));
    EXPECT_EQ(CTestHooks::GetText(summary), "取消汇总");
    ASSERT_EQ(list.GetColumnCount(), 7);
    ASSERT_EQ(list.GetItemCount(), 3);
    // 3001.75 / 300 = 10.00583, shown with three decimals for the hk stock. The group comes first
    // because its newest deal, number 4, is newer than either sz deal.
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"00700", "腾讯控股", "证券买入", "300", "10.006", "3001.75", "港股"}));
    // The same average of 10.00583 is shown with two decimals for the sz stock, as 10.01.
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"000001", "平安银行", "证券买入", "300", "10.01", "3001.75", "深股通"}));
    EXPECT_EQ(Row(list, 2)[0], "汇总");
    EXPECT_EQ(Row(list, 2)[3], "600");
    EXPECT_EQ(Row(list, 2)[5], "6003.50");
    EXPECT_EQ(deals->StatusText(), "查询结果：共 3 条记录");

    // A new answer inside the summary arrives grouped; the button stays.
    CTestHooks::Click(CTestHooks::FindControl(deals.get(), CJyStockQueryHisDealWnd::IDC_QUERY));
    // The first request was sent by StartUp, so the second is the one from this click. Both
    // conditions are needed, as the status line already began with 查询结果 before it.
    ASSERT_TRUE(RunUntil([&] { return Sent("HisMatch").size() == 2 && deals->StatusText().find("查询结果") == 0; }));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(CTestHooks::GetText(summary), "取消汇总");

    // Export writes the summary columns and the 汇总 row.
    TempFolder folder;
    // The queued name has no extension; the file is read back with .xls added. The name recorded
    // by the hook below is the one the page proposed.
    CTestHooks::QueueSaveFileAnswer(folder.File("历史汇总"));
    CTestHooks::Click(CTestHooks::FindControl(deals.get(), CJyStockQueryHisDealWnd::IDC_EXPORT));
    ASSERT_FALSE(CTestHooks::SaveFileNames().empty());
    EXPECT_EQ(CTestHooks::SaveFileNames().back(), "历史成交查询");
    // The page side works with GBK text, while the reader takes and returns UTF-8, so the path and
    // the expected cells are converted.
    const auto sheets = ReadXlsBack(folder, core::gbk::ToUtf8(folder.File("历史汇总.xls")));
    ASSERT_EQ(sheets.size(), 1u);
    // One header row, two groups and the total row.
    ASSERT_EQ(sheets[0].rows.size(), 4u);
    EXPECT_EQ(sheets[0].rows[0].size(), 7u);
    EXPECT_EQ(sheets[0].rows[3][0], core::gbk::ToUtf8("汇总"));

    // 取消汇总, then by day: the days stay apart.
    CTestHooks::Click(summary);
    // Cancelling takes effect within the click. Only choosing a grouping from the menu needs the
    // pumping that Summarise does.
    EXPECT_EQ(deals->GetMode(), 0);
    EXPECT_EQ(CTestHooks::GetText(summary), "数据汇总");
    EXPECT_EQ(Column(list, 10), (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_EQ(deals->StatusText(), "查询结果：共 4 条记录");
    Summarise(*deals, CJyStockQueryHisDealWnd::ID_GROUP_DAY);
    ASSERT_EQ(list.GetColumnCount(), 8);
    // No two of the four deals share both day and stock, so none merge: deals 2 and 3 have the
    // same date but different markets. The total row has an empty date cell, and with it the
    // status counts 5.
    EXPECT_EQ(Column(list, 0),
              (std::vector<std::string>{"2024-03-13", "2024-03-12", "2024-03-12", "2024-03-10", ""}));
    EXPECT_EQ(deals->StatusText(), "查询结果：共 5 条记录");
}

TEST_F(StockHisPagesTest, OrderSummaryWeighsPricesAndNeverShowsNan)
{
    PinDay(2024, 3, 15);
    orders = Make<CJyStockQueryHisOrderWnd>();
    ASSERT_TRUE(RunUntil([&] { return orders->StatusText() == "查询结果：共 4 条记录"; }));
    CSortListCtrl& list = orders->GetList();
    ASSERT_EQ(list.GetColumnCount(), 16);
    EXPECT_EQ(Column(list, 12), (std::vector<std::string>{"14", "13", "12", "11"}));
    // For 00005 the order price is weighted by quantity: (400 × 62.500 + 800 × 62.000) / 1200 =
    // 74600 / 1200 = 62.167. Nothing was matched, so its average match price must read 0.000 and
    // not the result of 0 / 0.
    Summarise(*orders, CJyStockQueryHisOrderWnd::ID_GROUP_STOCK);
    ASSERT_EQ(list.GetColumnCount(), 9);
    ASSERT_EQ(list.GetItemCount(), 3);
    // 证券代码 证券名称 委托方向 委托数量 委托价格 成交数量 成交金额 成交均价 交易市场
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"00005", "股票", "证券卖出", "1200", "62.167", "0", "0.00",
                                                      "0.000", "港股"}));
    // (100 × 10.00 + 300 × 11.00) / 400 = 10.75 for the order price. Only the first order was
    // matched, so the average match price is 1000.00 / 100 = 10.00 and the unmatched 300 shares do
    // not pull it down.
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"000001", "股票", "证券买入", "400", "10.75", "100", "1000.00",
                                                      "10.00", "深股通"}));
    // Quantities and the matched amount are added across the groups, 1200 + 400 = 1600. The price
    // cells stay empty, as an average over different stocks would mean nothing.
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"汇总", "", "", "1600", "", "100", "1000.00", "", ""}));
}
