// The history, movement and IPO pages of the securities view against the
// test trade server: the date range, column sorts, the deals merge, the
// movement texts, the IPO lists and the exports read back with xlrd.

#include "tests/hkstock/HkViewFixture.h"

#include "outside/brennic/JyDict.h"
#include "platform/core/Gbk.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"
#include "trade/common/HisDateRange.h"
#include "trade/hkstock/JyStockEIPOPublicWnd.h"
#include "trade/hkstock/JyStockEIPOPurchaseWnd.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/hkstock/JyStockQueryMovWnd.h"

#include <array>
#include <ctime>

using namespace sablon;
using Lines = std::vector<std::string>;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Writes one flat JSON object with string values. Nothing is escaped, so keys and values must not
// contain quotes or backslashes. A text longer than the opening brace means a field is already
// there and a comma is due.
std::string Object(const Fields& fields)
{
    std::string text = "{";
    for (const auto& [key, value] : fields)
        text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":\"" + value + "\"");
    return text + "}";
}

// Wraps the rows in the server's envelope for success, with errno "0". With no rows the list is
// simply empty.
std::string Ok(const std::vector<Fields>& rows)
{
    std::string list;
    for (const Fields& row : rows)
        list += (list.empty() ? "" : ",") + Object(row);
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[" + list + "]}}";
}

// A nonzero errno makes the answer a refusal, and the pages show its message word for word in the
// status line.
const char kRefused[] = "{\"errno\":\"7\",\"message\":\"系统繁忙，请稍后再试\"}";

// The id also becomes the last digit of the time: "1" gives 20261201. It therefore has to be a
// single digit for the time to look like a date.
Fields Deal(const std::string& id, const std::string& code, const std::string& side, const std::string& price,
            const std::string& qty)
{
    return {{"Market", "hk"},       {"OrderID", id},          {"TransactionAmount", "0"}, {"Time", "2026120" + id},
            {"StockCode", code},    {"StockName", "名" + code}, {"Side", side},            {"Price", price},
            {"FilledQuantity", qty}};
}

// An order whose four charges are `fees`.
Fields Order(const std::string& id, const std::string& price, const std::string& qty, const std::string& filled,
             const std::array<const char*, 4>& fees)
{
    return {{"OrderID", id},         {"DateTime", "20261201093000"}, {"Market", "hk"},
            {"StockCode", "00700"},  {"StockName", "腾讯控股"},       {"OrderSide", "Buy"},
            {"OrderPrice", price},   {"OrderQty", qty},              {"FilledQty", filled},
            {"OrderStatus", "5"},    {"OrderType", "LO"},            {"DepositCharge", fees[0]},
            {"Otherfees", fees[1]},  {"CommissionCharge", fees[2]},  {"TransferFee", fees[3]}};
}

// Opens the query pages at a fixed moment, so that the default date ranges can be written into the
// expectations as plain numbers.
class HkQueryPages : public HkViewFixture {
protected:
    void SetUp() override
    {
        HkViewFixture::SetUp();
        // A fatal failure in the base only leaves the base's SetUp, so it has to be asked for here
        // before the fixture is used any further.
        if (HasFatalFailure())
            return;
        // Noon of 17 December 2026, local time.
        std::tm noon {};
        // std::tm counts years from 1900 and months from 0, so 11 is December.
        noon.tm_year = 2026 - 1900;
        noon.tm_mon = 11;
        noon.tm_mday = 17;
        noon.tm_hour = 12;
        // Lets mktime find out whether daylight saving applies, so that noon is noon in any time
        // zone.
        noon.tm_isdst = -1;
        // The clock is set before the view exists, because the pages take their first date range
        // from it.
        scope.Loop().SetWallClock(int64_t(std::mktime(&noon)));
        MakeView(cash);
        CTestHooks::Reset();
    }

    // Jumps to the page and waits for the answer to the query it sends on opening, so an answer
    // meant for that query must be queued beforehand. Gives null if another page came up. EXPECT
    // is used because ASSERT cannot return from a function that yields a value.
    template <class Page>
    Page* Open(int id)
    {
        FromPage("跳转菜单", std::to_string(id));
        auto* page = dynamic_cast<Page*>(view->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        if (page)
            EXPECT_TRUE(Answered(page));
        return page;
    }
    bool Answered(CJyStockListPage* page)
    {
        // The status line reads kQuerying while an answer is outstanding. Any other text ends the
        // wait, be it a count, a server message or a refusal of the dates.
        return RunUntil([&] { return page->StatusText() != CJyStockListPage::kQuerying; });
    }
    // Works for refused queries too: their status line never stays at kQuerying, so the wait ends
    // at once.
    void Query(CJyStockListPage* page)
    {
        CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
        EXPECT_TRUE(Answered(page));
    }
    static void SetDate(CDateTimeCtrl& picker, int year, int month, int day)
    {
        SYSTEMTIME st {};
        st.wYear = WORD(year);
        st.wMonth = WORD(month);
        st.wDay = WORD(day);
        st.wHour = 8;
        ASSERT_TRUE(picker.SetTime(&st));
    }
    // The list as shown, cells joined by "|".
    static Lines Shown(CJyStockListPage* page)
    {
        Lines rows;
        // The history pages are read through their own CellText; for the other pages the cast
        // gives null and the list's item text is used.
        auto* history = dynamic_cast<CJyStockQueryHisWnd*>(page);
        CSortListCtrl& list = page->List();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            // The separator is written for empty cells as well, so a column keeps its place in the
            // joined row.
            for (int c = 0; c < list.GetColumnCount(); ++c)
                row += (c ? "|" : "") + (history ? history->CellText(r, c) : list.GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // Cuts one column out of the joined rows, which works as long as no cell contains "|".
    static Lines ColumnOf(CJyStockListPage* page, int column)
    {
        Lines texts;
        for (const std::string& row : Shown(page)) {
            size_t from = 0;
            // Steps past one separator per column: for column 2 the text starts after the second
            // "|".
            for (int c = 0; c < column; ++c)
                from = row.find('|', from) + 1;
            // In the last column find gives npos, and substr then simply runs to the end of the
            // row.
            texts.push_back(row.substr(from, row.find('|', from) - from));
        }
        return texts;
    }
    static int Arrow(CJyStockListPage* page, BOOL& ascending) { return page->List().GetSortArrow(&ascending); }
};

} // namespace

TEST_F(HkQueryPages, DatedPagesQueryAtMost90DaysAndSendNothingOnARefusal)
{
    struct Page {
        int id;
        const char* command;
    };
    // The command is the query name the page has to send.
    const Page pages[] = {{CSablonView::ePageHisDeals, "HisMatch"},
                          {CSablonView::ePageHisOrders, "HisOrder"},
                          {CSablonView::ePageEipoPublic, "EipoList"}};
    struct Case {
        int from[3], to[3];
        const char* refusal; // null: sent
    };
    // From 18 September to 17 December is 12 + 31 + 30 + 17 = 90 days, the longest range allowed;
    // one day earlier makes 91 and is refused. A begin after the end is refused with another text.
    // The last case repeats a good range, so that the list has rows again after two refusals.
    const Case cases[] = {
        {{2026, 12, 17}, {2026, 12, 17}, nullptr},
        {{2026, 9, 18}, {2026, 12, 17}, nullptr},
        {{2026, 9, 17}, {2026, 12, 17}, "查询时间段不能超过90天。"},
        {{2026, 12, 18}, {2026, 12, 17}, "参数[开始日期/结束日期]不合法。"},
        {{2026, 9, 18}, {2026, 12, 17}, nullptr},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.command);
        // The first query covers the last 30 days, and says so until the
        // answer comes.
        server.SetHoldAnswers(true);
        // Open is not used here: it would wait for an answer that the server is holding back.
        FromPage("跳转菜单", std::to_string(p.id));
        auto* page = dynamic_cast<CJyStockListPage*>(view->GetCurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        EXPECT_EQ(page->StatusText(), CJyStockListPage::kQuerying);
        // The blank line after the name makes this an exact match, so "EipoListEx" would not pass
        // for "EipoList".
        EXPECT_NE(LastReceived().find(std::string(p.command) + "\n\n"), std::string::npos);
        // 17 November to 17 December is 30 days, counted back from the clock set in SetUp.
        EXPECT_NE(LastReceived().find("\"begin_date\":\"20261117\",\"end_date\":\"20261217\""), std::string::npos)
            << LastReceived();
        server.SetHoldAnswers(false);
        server.ReleaseAnswer();
        ASSERT_TRUE(Answered(page));

        auto* history = dynamic_cast<CJyStockQueryHisWnd*>(page);
        auto* offers = dynamic_cast<CJyStockEIPOPublicWnd*>(page);
        // The two kinds of page share no accessor for their pickers. The pages in the table are
        // one or the other, so offers is set whenever history is null.
        CDateTimeCtrl& begin = history ? history->BeginPicker() : offers->BeginPicker();
        CDateTimeCtrl& end = history ? history->EndPicker() : offers->EndPicker();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.from[0] * 10000 + c.from[1] * 100 + c.from[2]);
            SetDate(begin, c.from[0], c.from[1], c.from[2]);
            SetDate(end, c.to[0], c.to[1], c.to[2]);
            const size_t sent = ReceivedCount();
            Query(page);
            if (c.refusal) {
                EXPECT_EQ(page->StatusText(), c.refusal);
                // The range is checked before anything is sent: the count of requests stands
                // still, and the rows of the previous query are gone.
                EXPECT_EQ(ReceivedCount(), sent);
                EXPECT_EQ(page->List().GetItemCount(), 0);
            } else {
                EXPECT_EQ(ReceivedCount(), sent + 1);
                char span[64];
                std::snprintf(span, sizeof span, "\"begin_date\":\"%04d%02d%02d\",\"end_date\":\"%04d%02d%02d\"",
                              c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]);
                EXPECT_NE(LastReceived().find(span), std::string::npos) << LastReceived();
                // Only the start of the text is compared, since the number of records differs from
                // page to page.
                EXPECT_EQ(page->StatusText().rfind("查询结果：共 ", 0), 0u) << page->StatusText();
            }
        }
        EXPECT_GT(page->List().GetItemCount(), 0);

        // An answer still on its way when a query is refused is not shown.
        server.SetHoldAnswers(true);
        // A bare click, because Query would wait for the answer held back here.
        CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
        ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        // The begin now lies one day after the end, so the second query is refused while the first
        // is still on its way.
        SetDate(begin, 2026, 12, 18);
        Query(page);
        server.SetHoldAnswers(false);
        server.ReleaseAnswer();
        // The condition is never true, so this just runs the loop for a while and gives the late
        // answer time to arrive.
        RunUntil([] { return false; }, 200);
        EXPECT_EQ(page->StatusText(), "参数[开始日期/结束日期]不合法。");
        EXPECT_EQ(page->List().GetItemCount(), 0);

        // A picker that cannot be read makes the range invalid.
        SetDate(begin, 2026, 12, 1);
        begin.DestroyWindow();
        // Nothing may be sent with a date that could not be read, so the count must not move.
        const size_t sent = ReceivedCount();
        Query(page);
        EXPECT_EQ(page->StatusText(), "参数[开始日期/结束日期]不合法。");
        EXPECT_EQ(ReceivedCount(), sent);
    }
}

TEST_F(HkQueryPages, AClickSortsByTheColumnAndANewAnswerComesInItsOwnOrder)
{
    auto* page = Open<CJyStockQueryHisOrderWnd>(CSablonView::ePageHisOrders);
    ASSERT_NE(page, nullptr);
    // The rows are chosen so that price, unfilled quantity and fees each sort them into an order
    // other than the answer's.
    const std::string answer = Ok({Order("O1", "10.00", "1000", "400", {"0.5", "1", "2.25", "0"}),
                                   Order("O2", "9.50", "200", "0", {"0", "0", "0", "0"}),
                                   Order("O3", "10.50", "50", "50", {"1", "0", "0", "0"})});
    server.QueueAnswer("HisOrder", answer);
    Query(page);
    EXPECT_EQ(page->StatusText(), "查询结果：共 3 条记录");
    ASSERT_EQ(page->List().GetColumnCount(), 17);
    const int price = 5, unfilled = 9, fees = 11, id = 14;
    // Unfilled is the quantity less the filled part: 1000 - 400 = 600, 200 - 0 = 200 and 50 - 50 =
    // 0.
    EXPECT_EQ(ColumnOf(page, unfilled), (Lines{"600", "200", "0"}));
    // The fees are the sum of the four charges with three decimals: 0.5 + 1 + 2.25 + 0 = 3.750.
    EXPECT_EQ(ColumnOf(page, fees), (Lines{"3.750", "0.000", "1.000"}));
    // The date and time arrive as one number, 20261201093000, and are shown in two columns.
    EXPECT_EQ(Shown(page)[0], CJyDict::GetMarketName("hk") + "|00700|腾讯控股|" + CJyDict::GetOrderSide("Buy") + "|"
                                  + CJyDict::GetOrderType("LO") + "|10.00|1000|400||600|" + CJyDict::GetOrderStatus("5")
                                  + "|3.750|2026-12-01|09:30:00|O1|H20001|");

    struct Click {
        int column;
        bool ascending;
        Lines ids;
    };
    // The first click on a column sorts upwards, and further clicks on it turn the order round.
    // Moving to another column starts upwards again, as the first click on the unfilled column
    // shows after a descending price. Prices are compared as numbers; as text "10.00" would come
    // before "9.50".
    const Click clicks[] = {
        {price, true, {"O2", "O1", "O3"}}, // 9.50 before 10.00
        {price, false, {"O3", "O1", "O2"}},
        {price, true, {"O2", "O1", "O3"}},
        {unfilled, true, {"O3", "O2", "O1"}},
        {unfilled, false, {"O1", "O2", "O3"}},
        {fees, true, {"O2", "O3", "O1"}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        CTestHooks::ClickHeader(&page->List(), c.column);
        BOOL ascending = FALSE;
        EXPECT_EQ(Arrow(page, ascending), c.column);
        EXPECT_EQ(ascending != FALSE, c.ascending);
        EXPECT_EQ(ColumnOf(page, id), c.ids);
    }
    // A new answer: in its own order, the arrow where it was.
    server.QueueAnswer("HisOrder", answer);
    Query(page);
    // The arrow is only kept, not applied: the rows stay as answered until the next click.
    EXPECT_EQ(ColumnOf(page, id), (Lines{"O1", "O2", "O3"}));
    BOOL ascending = FALSE;
    EXPECT_EQ(Arrow(page, ascending), fees);
    EXPECT_TRUE(ascending);
    // The next click on it turns it round.
    CTestHooks::ClickHeader(&page->List(), fees);
    // The kept arrow points upwards, so this click sorts downwards: 3.750, 1.000, 0.000.
    EXPECT_EQ(ColumnOf(page, id), (Lines{"O1", "O3", "O2"}));

    // A refusal shows the server's message; the list stays empty.
    server.QueueAnswer("HisOrder", kRefused);
    Query(page);
    EXPECT_EQ(page->StatusText(), "系统繁忙，请稍后再试");
    EXPECT_EQ(page->List().GetItemCount(), 0);
}

TEST_F(HkQueryPages, DealsMergePerStockAndComeBackWhenTheBoxIsCleared)
{
    auto* page = Open<CJyStockQueryHisDealWnd>(CSablonView::ePageHisDeals);
    ASSERT_NE(page, nullptr);
    // Two buys of 00700 stand on either side of a sale of 00005, so merging has to bring together
    // rows that are not neighbours.
    const std::string answer = Ok({Deal("1", "00700", "Buy", "10.000", "100"), Deal("2", "00005", "Sell", "50.000", "10"),
                                   Deal("3", "00700", "Buy", "10.200", "300")});
    server.QueueAnswer("HisMatch", answer);
    Query(page);
    const Lines detail = Shown(page);
    ASSERT_EQ(detail.size(), 3u);
    const std::string hk = CJyDict::GetMarketName("hk"), buy = CJyDict::GetOrderSide("Buy"),
                      sell = CJyDict::GetOrderSide("Sell");
    EXPECT_EQ(detail[0], hk + "|00700|名00700|" + buy + "|20261201|10.000|100|1|H20001");

    CWnd* box = CTestHooks::FindControl(page, CJyStockQueryHisWnd::IDC_MERGE);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsWindowVisible());
    CTestHooks::Click(box);
    // The merged price is weighted by quantity: (10.000 * 100 + 10.200 * 300) / 400 = 10.150. The
    // rows come in the order in which their stocks first appeared, and time and order id stay
    // empty because they belong to single deals.
    EXPECT_EQ(Shown(page), (Lines{hk + "|00700|名00700|" + buy + "||10.150|400||H20001",
                                  hk + "|00005|名00005|" + sell + "||50.000|10||H20001"}));
    EXPECT_EQ(page->StatusText(), "查询结果：共 2 条记录");
    // A new answer while merged arrives merged.
    server.QueueAnswer("HisMatch", answer);
    // The box stays ticked across a query, so three answered deals become two rows at once.
    Query(page);
    EXPECT_EQ(Shown(page).size(), 2u);
    // Cleared: every deal again, in the answer's order.
    CTestHooks::Click(box);
    // The single deals must have been kept beside the merged rows, since no new answer is queued
    // for this click.
    EXPECT_EQ(Shown(page), detail);
    EXPECT_EQ(page->StatusText(), "查询结果：共 3 条记录");
}

TEST_F(HkQueryPages, MovementsSpellOutTheirDirection)
{
    // Queued before Open, which sends the query. The rows cover a positive, a negative and a zero
    // amount, and a currency with a minus sign in it; fields left out have to show as empty cells.
    server.QueueAnswer("CashMov", Ok({{{"date", "20261201"}, {"tradedate", "20261202"}, {"valuedate", "20261203"},
                                       {"currency", "HKD"}, {"amount", "1200.50"}},
                                      {{"date", "d2"}, {"currency", "HKD"}, {"amount", "-300"}},
                                      {{"date", "d3"}, {"currency", "HKD"}, {"amount", "0"}},
                                      {{"date", "d4"}, {"currency", "US-D"}, {"amount", "-5"}}}));
    auto* cash = Open<CJyStockQueryCMovWnd>(CSablonView::ePageCashMov);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->StatusText(), "查询结果：共 4 条记录");
    // A positive amount reads 转入, a negative or zero one 转出. The minus sign gives way to a space,
    // in the currency too: "-5" and "US-D" become "转出 5(US D)". Zero has no sign to replace and so
    // no space.
    EXPECT_EQ(Shown(cash), (Lines{"20261201|20261202|20261203|转入 1200.50(HKD)", "d2|||转出 300(HKD)",
                                  "d3|||转出0(HKD)", "d4|||转出 5(US D)"}));

    server.QueueAnswer("StockMov", Ok({{{"market", "hk"}, {"stockcode", "00700"}, {"stockname", "腾讯控股"},
                                        {"date", "20261201"}, {"qty", "2000"}},
                                       {{"market", "us"}, {"qty", "-2000"}},
                                       {{"market", "sh"}, {"qty", "0"}}}));
    auto* stock = Open<CJyStockQuerySMovWnd>(CSablonView::ePageStockMov);
    ASSERT_NE(stock, nullptr);
    // Quantities follow the same rule, without a currency: 2000, -2000 and 0.
    EXPECT_EQ(Shown(stock), (Lines{CJyDict::GetMarketName("hk") + "|00700|腾讯控股|20261201|||转入 2000",
                                   CJyDict::GetMarketName("us") + "||||||转出 2000",
                                   CJyDict::GetMarketName("sh") + "||||||转出0"}));
    // Makes sure the dictionary really translates the market; otherwise the expectations above
    // would also hold for the raw code.
    EXPECT_NE(CJyDict::GetMarketName("hk"), "hk");

    // The book's own movements; two quick presses show them once.
    server.SetHoldAnswers(true);
    CTestHooks::Click(CTestHooks::FindControl(stock, CJyStockListPage::IDC_QUERY));
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    // The second press comes while the first answer is still held, so two queries are under way at
    // once.
    CTestHooks::Click(CTestHooks::FindControl(stock, CJyStockListPage::IDC_QUERY));
    server.SetHoldAnswers(false);
    // Answers are let go until none is held.
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(Answered(stock));
    RunUntil([] { return false; }, 200);
    // Two rows and not four: the answer to the first press must not be added to that of the
    // second.
    EXPECT_EQ(Shown(stock), (Lines{CJyDict::GetMarketName("hk") + "|00700|腾讯控股|20261203|20261203|20261203|转入 500",
                                   CJyDict::GetMarketName("us") + "|AAPL|苹果|20261208|20261208|20261208|转出 100"}));
    EXPECT_EQ(stock->StatusText(), "查询结果：共 2 条记录");

    server.QueueAnswer("StockMov", kRefused);
    Query(stock);
    EXPECT_EQ(stock->StatusText(), "系统繁忙，请稍后再试");
    EXPECT_EQ(stock->List().GetItemCount(), 0);
}

TEST_F(HkQueryPages, IpoListsShowOffersAndApplicationsAndTheirButtonsDoNothing)
{
    // Makes an offer in which only the code and the financing ratio vary.
    const auto offer = [](const std::string& code, const std::string& ratio) {
        return Fields{{"stock_code", code},    {"stock_name", "新股"}, {"offer_price", "12.5"},
                      {"app_fee_finance", "1"}, {"financial_interest_rate", "2"}, {"app_fee_cash", "3"},
                      {"default_financing_percentage", ratio}, {"app_date", "20261215"}, {"trade_date", "20261228"},
                      {"app_deadline", "d1"}, {"add_deadline_sf", "d2"}, {"currency", "HKD"}};
    };
    server.QueueAnswer("EipoList", Ok({offer("02888", "0"), offer("09999", "0.5")}));
    auto* offers = Open<CJyStockEIPOPublicWnd>(CSablonView::ePageEipoPublic);
    ASSERT_NE(offers, nullptr);
    const std::string hkd = CJyDict::GetCcyName("HKD");
    // The ratio decides the text in the fourth column: "0" gives 不可融资 and "0.5" gives 可融资.
    EXPECT_EQ(Shown(offers), (Lines{hkd + "|02888|新股|不可融资|12.5|1|2|3|0|20261215|20261228|d1|d2",
                                    hkd + "|09999|新股|可融资|12.5|1|2|3|0.5|20261215|20261228|d1|d2"}));
    // Counted before the click, so that a request sent by it would show up in the comparison
    // further down.
    const size_t sent = ReceivedCount();
    CTestHooks::Click(CTestHooks::FindControl(offers, CJyStockEIPOPublicWnd::IDC_APPLY));
    EXPECT_EQ(Shown(offers).size(), 2u);

    auto* mine = Open<CJyStockEIPOPurchaseWnd>(CSablonView::ePageEipoPurchase);
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->List().GetColumnCount(), 12);
    EXPECT_EQ(Shown(mine), (Lines{"02888|E0001|" + CJyDict::GetPurchaseType("0") + "|50.00|1000|12550.00|0|0.00|0|"
                                  + CJyDict::GetPurchaseStatus("0") + "|20261216101500|0"}));
    const size_t before = ReceivedCount();
    // The one request added is the query of the page just opened, so the apply button sent
    // nothing.
    EXPECT_EQ(before, sent + 1);
    for (UINT id : {CJyStockEIPOPurchaseWnd::IDC_CANCEL, CJyStockEIPOPurchaseWnd::IDC_CHANGE})
        CTestHooks::Click(CTestHooks::FindControl(mine, id));
    // The two commands go straight to the page, without a button, and must be just as quiet.
    mine->SendMessage(WM_COMMAND, 1000, 0);
    mine->SendMessage(WM_COMMAND, 1001, 0);
    // Gives a request that was sent after all the time to reach the server before the count is
    // compared.
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(ReceivedCount(), before);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(Shown(mine).size(), 1u);

    server.QueueAnswer("EipoListEx", kRefused);
    Query(mine);
    EXPECT_EQ(mine->StatusText(), "系统繁忙，请稍后再试");
    EXPECT_EQ(mine->List().GetItemCount(), 0);
}

TEST_F(HkQueryPages, EveryPageExportsItsRowsAsShown)
{
    struct Page {
        int id;
        const char* name;
        int sortBy; // -1: as answered
    };
    const Page pages[] = {{CSablonView::ePageHisDeals, "历史成交查询", 5},
                          {CSablonView::ePageHisOrders, "历史委托查询", 1},
                          {CSablonView::ePageCashMov, "现金提现查询", -1},
                          {CSablonView::ePageStockMov, "股票来往查询", -1},
                          {CSablonView::ePageEipoPublic, "公开招股查询", -1},
                          {CSablonView::ePageEipoPurchase, "我的申购查询", -1}};
    TempFolder folder;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        // The common base class is enough here, as reading, sorting and exporting all go through
        // it.
        auto* page = Open<CJyStockListPage>(p.id);
        ASSERT_NE(page, nullptr);
        if (p.sortBy >= 0) {
            // Two clicks leave the column sorted downwards, so the export is compared with a
            // sorted list and not just with the answer.
            CTestHooks::ClickHeader(&page->List(), p.sortBy);
            CTestHooks::ClickHeader(&page->List(), p.sortBy);
        }
        // Taken before the export, so the file is measured against what the list showed at that
        // moment.
        const Lines shown = Shown(page);
        ASSERT_GT(shown.size(), 0u);
        // Forgets the file names asked for by earlier pages, so exactly one is expected below.
        CTestHooks::Reset();
        const std::string path = folder.File(std::to_string(p.id) + ".xls");
        // The path has to be waiting before the export starts, because the save dialog is asked
        // inside that call.
        CTestHooks::QueueSaveFileAnswer(path);
        page->OnBnClickedExport();
        EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
        ASSERT_EQ(CTestHooks::SaveFileNames().size(), 1u);
        // The dialog is offered the page's title as file name; the path actually used is the
        // queued one.
        EXPECT_EQ(CTestHooks::SaveFileNames()[0], p.name);
        const auto sheets = ReadXlsBack(folder, path);
        ASSERT_EQ(sheets.size(), 1u);
        // One row more than the list has, for the headings.
        ASSERT_EQ(sheets[0].rows.size(), shown.size() + 1);
        std::string headings;
        for (int c = 0; c < page->List().GetColumnCount(); ++c)
            headings += (c ? "|" : "") + page->List().GetColumnText(c);
        Lines read;
        for (const auto& row : sheets[0].rows) {
            std::string line;
            // The cells are read back as UTF-8 and turned into GBK, the encoding in which they are
            // compared with the list's texts.
            for (size_t c = 0; c < row.size(); ++c)
                line += (c ? "|" : "") + core::gbk::FromUtf8(row[c]);
            read.push_back(line);
        }
        EXPECT_EQ(read[0], headings);
        // The order counts as well as the content, so a sorted page must be written in its sorted
        // order.
        EXPECT_EQ(Lines(read.begin() + 1, read.end()), shown);
    }
}
