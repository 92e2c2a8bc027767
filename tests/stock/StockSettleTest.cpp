// The settlement statement page against the test trade server: its date
// rules, the chain SettMoney → SettDeal → SettPosition → SettInterest, the
// statement compared byte for byte with golden texts, and a second query or
// a change of kind while a chain runs.

#include "StockServerFixture.h"

#include "platform/core/Gbk.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/LabelFit.h"
#include "trade/stock/JyStockSettleWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockStatementText.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

using namespace mirrel;
using Past = peers::SecuritiesPast;

namespace {

// One small statement: HKD and USD funds (no CNY record), five deals of which
// two close earlier positions, two positions and two interest records.
Past::Statement SmallStatement()
{
    Past::Statement s;
    s.money = {
        {"HKD", "1.000000000", "1000100.50", "1002100.50", "998000.00", "998500.00", "950000.25", "1500.00",
         "600.00", "35.80", "0.00", "0.00", "0.00", "5000.00", "2000.00", "0.00", "0.00", "990000.00", "1000100.50"},
        {"USD", "7.812345678", "50010.00", "50110.00", "50000.00", "50000.00", "49000.00", "-20.00", "100.00",
         "3.50", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "49800.00", "50010.00"},
    };
    // Deals 102 and 104 carry an open time and an open price; the other three leave both empty,
    // which puts blank cells into the golden text too.
    s.deals = {
        {"101", "HKD", "20240314093015", "hk", "00700", "腾讯控股", "Buy", "388.200", "100", "38820.00", "25.50",
         "0.00", "1", "", ""},
        {"102", "HKD", "20240314094500", "hk", "00700", "腾讯控股", "Sell", "390.000", "200", "78000.00", "30.10",
         "1200.00", "2", "20240301100000", "384.000"},
        {"103", "USD", "20240314100102", "us", "AAPL", "苹果", "Buy", "190.50", "10", "1905.00", "1.00", "0.00", "3",
         "", ""},
        {"104", "USD", "20240314133000", "us", "AAPL", "苹果", "Sell", "192.00", "20", "3840.00", "2.50", "300.00",
         "4", "20240220093000", "177.00"},
        {"105", "HKD", "20240314150000", "hk", "00005", "汇丰控股", "Buy", "62.500", "400", "25000.00", "10.20",
         "0.00", "5", "", ""},
    };
    s.positions = {
        {"hk", "00700", "腾讯控股", "HKD", "900", "350.000", "388.600", "20240301100000"},
        {"us", "AAPL", "苹果", "USD", "90", "180.00", "191.80", "20240220093000"},
    };
    s.interest = {
        {"20240314", "950000.25", "日息", "0.0100", "HKD", "0.26"},
        {"20240314", "49000.00", "日息", "0.0200", "USD", "0.03"},
    };
    return s;
}

// A statement of another day, told apart by its one deal.
Past::Statement OtherStatement()
{
    // Its 平安银行 deal and its CNY funds do not occur in SmallStatement, so a search for either name
    // tells which of the two statements a page shows.
    Past::Statement s;
    s.money = {{"CNY", "0.900000000", "10.00", "10.00", "10.00", "10.00", "10.00", "0.00", "0.00", "0.00", "0.00",
                "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "10.00"}};
    s.deals = {{"900", "CNY", "20240229100000", "sz", "000001", "平安银行", "Buy", "11.20", "100", "1120.00", "5.00",
                "0.00", "9", "", ""}};
    return s;
}

std::string GoldenPath(const std::string& name)
{
    return std::string(ORVEL_STOCK_GOLDEN) + "/" + name;
}

// The golden text (kept as UTF-8) in GBK. ORVEL_WRITE_GOLDEN=1 writes what
// the code makes instead, for a person to read through before committing.
std::string Golden(const std::string& name, const std::string& made)
{
    // The variable counts as set whatever its value, even 0. The made text is then returned as the
    // expected one, so the comparison passes and the written file has to be judged by eye.
    if (std::getenv("ORVEL_WRITE_GOLDEN")) {
        std::ofstream(GoldenPath(name), std::ios::binary) << core::gbk::ToUtf8(made);
        return made;
    }
    // Binary mode keeps the line ends as they are stored, which a byte for byte comparison needs.
    // A file that cannot be opened gives an empty text, so the test fails at the comparison and
    // not here.
    std::ifstream in(GoldenPath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return core::gbk::FromUtf8(text.str());
}

// Builds the expected statement without page or server: the rows of SmallStatement are turned into
// the page's record types, and the same text functions are called in the order head, funds, deals,
// positions, interest. Type "0" is the daily kind with a date of eight digits, "1" the monthly
// kind with six.
std::string Statement(const std::string& type, int queryDate)
{
    const Past::Statement s = SmallStatement();
    // The records as the page's requests hold them, read from the same rows.
    std::vector<TStockSettMoneyRecord> money;
    for (const Past::SettMoney& m : s.money)
        money.push_back({"A1", m.currency, m.rate, m.balance, m.equity, m.preBalance, m.preEquity, m.available,
                         m.closeProfit, m.positionProfit, m.fee, m.deposit, m.frozenFee, m.frozenDeposit, m.cashIn,
                         m.cashOut, m.senior, m.inSenior, m.initialBalance, m.finalBalance});
    // Turns 20240314093015 into 2024-03-14. A stamp shorter than eight characters comes back
    // unchanged, so the empty open time of an opening deal stays empty.
    auto date = [](const std::string& stamp) {
        return stamp.size() < 8 ? stamp : stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
    };
    // Turns 20240314093015 into 09:30:15. A stamp without all fourteen digits has no time and
    // gives an empty text.
    auto time = [](const std::string& stamp) {
        return stamp.size() < 14 ? std::string() : stamp.substr(8, 2) + ":" + stamp.substr(10, 2) + ":" + stamp.substr(12, 2);
    };
    std::vector<TStockSettDealRecord> deals;
    for (const Past::SettDeal& d : s.deals)
        deals.push_back({d.orderId, d.currency, date(d.dealTime), time(d.dealTime), d.market, d.code, d.name, d.side,
                         d.price, d.qty, d.turnover, d.fee, d.closeProfit, d.no, date(d.openTime), time(d.openTime),
                         d.openPrice});
    std::vector<TStockSettPosRecord> positions;
    for (const Past::SettPosition& p : s.positions)
        positions.push_back({p.market, p.code, p.name, p.currency, p.qty, p.price, p.settPrice, date(p.matchTime)});
    std::vector<TStockSettInterestRecord> interest;
    for (const Past::SettInterest& i : s.interest)
        interest.push_back({date(i.date), i.senior, i.type, i.rate, i.currency, i.amount});
    const std::string dateText = std::to_string(queryDate);
    return CStockStatementText::Head("A1", "证券测试甲", dateText, type) +
           CStockStatementText::Funds(money, type == "0") + CStockStatementText::Deals(deals) +
           CStockStatementText::Positions(positions) + CStockStatementText::Interest(interest, queryDate);
}

// A visible top-level window for the page to live in, a little larger than the 880 by 480 the page
// is given.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 500}, nullptr, 0); }
};

// The book's today, far from the seeded statements: its recent days are
// its own.
constexpr int kBookYear = 2025, kBookMonth = 6, kBookDay = 10;

class StockSettleTest : public StockServerFixture {
protected:
    // Runs inside the base SetUp, after stockId is set and before the server starts, so the
    // statements are filed under this test's account. The daily dates are those the tests ask for:
    // 20240314, 20240229 and 20230228 as the day before a pinned day, 20240313 as a typed one. The
    // monthly statement is filed under six digits.
    void SeedBook(peers::SecuritiesBook& book) override
    {
        book.Past().SetStatement(stockId, "0", "20240314", SmallStatement());
        book.Past().SetStatement(stockId, "0", "20240229", OtherStatement());
        book.Past().SetStatement(stockId, "0", "20230228", OtherStatement());
        book.Past().SetStatement(stockId, "1", "202403", SmallStatement());
        book.Past().SetStatement(stockId, "0", "20240313", OtherStatement());
        // The book's clock is separate from the one PinDay sets for the page. A test that wants
        // both on the same day pins the page to this date.
        book.SetClock([] { return Noon(kBookYear, kBookMonth, kBookDay); });
    }
    void TearDown() override
    {
        // The page goes first, while the trade engine and the server it talks to are still there;
        // the base then removes those.
        page.reset();
        CTestHooks::Reset();
        StockServerFixture::TearDown();
    }

    void MakePage()
    {
        CMirrelView::RegisterTemplates();
        // The new page is constructed before the assignment destroys the former one, so for a
        // moment a test that calls this in a loop has two.
        page = std::make_unique<CJyStockSettleWnd>();
        page->m_account = account;
        // The dialog template is looked up through the resource handle, so the module's handle is
        // put in place for Create and the former one is restored afterwards.
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(CMirrel::kModuleName));
        ASSERT_TRUE(page->Create(CJyStockSettleWnd::IDD, &parent));
        AfxSetResourceHandle(before);
        page->MoveWindow(0, 0, 880, 480, TRUE);
        page->ShowWindow(SW_SHOW);
        page->StartUp();
    }
    CWnd* Control(UINT id) { return CTestHooks::FindControl(page.get(), id); }
    void Query(const std::string& typed)
    {
        CTestHooks::SetText(Control(CJyStockSettleWnd::IDC_DATE), typed);
        CTestHooks::Click(Control(CJyStockSettleWnd::IDC_QUERY));
    }
    // The words of the settlement requests received so far.
    std::vector<std::string> SettWords() const
    {
        // The server's list grows over the whole test. A test with several queries therefore
        // compares with a count taken earlier, or counts the words of the earlier chains as well.
        std::vector<std::string> words;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            if (r.word.rfind("Sett", 0) == 0)
                words.push_back(r.word);
        return words;
    }
    std::string LastSettBody() const
    {
        // Each later match overwrites the earlier one, so the newest settlement request wins;
        // without any the result is empty.
        std::string body;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            if (r.word.rfind("Sett", 0) == 0)
                body = r.body;
        return body;
    }
    std::string Shown() { return CTestHooks::GetText(Control(CJyStockSettleWnd::IDC_TEXT)); }
    // Takes the 制表日期 heading as the sign of a complete statement. The text of an earlier query
    // would satisfy it too, so a wait on it relies on the page having dropped that text when the
    // new query began.
    bool Done() { return page->Statement().find("制表日期") != std::string::npos; }

    Parent parent;
    std::unique_ptr<CJyStockSettleWnd> page;
};

} // namespace

TEST(StockStatementText, GoldenDailyAndMonthly)
{
    for (const char* type : {"0", "1"}) {
        const std::string name = std::string(type) == "0" ? "statement-daily.txt" : "statement-monthly.txt";
        // The query date has the form of its kind: 20240314 for a day, 202403 for a month.
        const std::string made = Statement(type, std::string(type) == "0" ? 20240314 : 202403);
        EXPECT_EQ(made, Golden(name, made)) << name;
    }
}

TEST_F(StockSettleTest, DateRulesPickTheDayAndSendNothingOnARefusal)
{
    // An empty field means the day before the pinned one: 15 March gives 14 March, and 1 March
    // gives 29 February in 2024 but 28 February in 2023. The pinned day itself is refused when
    // typed, while an earlier day is sent as it stands.
    struct Case {
        int y, m, d;
        const char* typed;
        const char* date; // the date sent, null when nothing goes out
    } const cases[] = {
        {2024, 3, 15, "", "20240314"},
        {2024, 3, 1, "", "20240229"},  // leap year
        {2023, 3, 1, "", "20230228"},
        {2024, 3, 15, "20240315", nullptr}, // today
        {2024, 3, 15, "20240313", "20240313"},
    };
    for (const Case& c : cases) {
        PinDay(c.y, c.m, c.d);
        MakePage();
        const size_t before = SettWords().size();
        Query(c.typed);
        if (!c.date) {
            // The condition never holds, so the loop runs for the full 200 ms. That gives a
            // request sent by mistake the time to reach the server before the count is compared.
            RunUntil([] { return false; }, 200);
            EXPECT_EQ(SettWords().size(), before) << c.typed;
            EXPECT_EQ(CTestHooks::GetText(Control(CJyStockSettleWnd::IDC_DATE)), "");
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return Done(); })) << c.y << c.m << c.d;
        // Done() has seen the whole chain by now, so this body is that of its last request: the
        // date has to survive all the steps, not just the first.
        EXPECT_NE(LastSettBody().find(std::string("\"date\":\"") + c.date + "\",\"type\":\"0\""), std::string::npos)
            << LastSettBody();
        EXPECT_NE(page->Statement().find(std::string("日  期: ") + c.date + "(日结)"), std::string::npos);
    }

    // Seven digits: the format message, nothing sent.
    PinDay(2024, 3, 15);
    MakePage();
    EXPECT_EQ(page->DailyHint(), "日期格式为YYYYMMDD，如20240101。不填日期则查询当日。");
    const size_t before = SettWords().size();
    Query("2024031");
    ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "查询日期格式错误，请重新输入！");
    EXPECT_EQ(SettWords().size(), before);

    // An empty month asks for the current YYYYMM.
    CTestHooks::Click(Control(CJyStockSettleWnd::IDC_MONTHLY));
    Query("");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_NE(LastSettBody().find("\"date\":\"202403\",\"type\":\"1\""), std::string::npos) << LastSettBody();
    // For a month the page keeps the date as a number of six digits.
    EXPECT_EQ(page->QueryDate(), 202403);
}

TEST_F(StockSettleTest, ChainInOrderShowsTheGoldenStatement)
{
    PinDay(2024, 3, 15);
    MakePage();
    Query("");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    // The server's own record gives the order. The full list is compared, so a repeated or an
    // additional settlement request fails as well as a missing one.
    EXPECT_EQ(SettWords(), (std::vector<std::string>{"SettMoney", "SettDeal", "SettPosition", "SettInterest"}));
    EXPECT_NE(LastSettBody().find("\"date\":\"20240314\",\"type\":\"0\"}"), std::string::npos) << LastSettBody();
    // The page's statement is the golden one but for the account's id.
    std::string expected = Golden("statement-daily.txt", Statement("0", 20240314));
    const std::string id = "客户号: " + std::string("A1");
    std::string shown = page->Statement();
    // The golden text was made for the id A1, so its field is found by that id and then
    // overwritten with the one of this run.
    const size_t at = expected.find(id);
    ASSERT_NE(at, std::string::npos);
    char line[64];
    // The field is padded to 28 bytes on the right, so A1 is followed by 26 blanks. As the new
    // line has the same length as the old one, the replacement shifts nothing after it; this holds
    // while the id is at most 28 bytes long.
    std::snprintf(line, sizeof line, "客户号: %-28s", stockId.c_str());
    expected.replace(at, std::string(line).size(), line);
    EXPECT_EQ(shown, expected);
    // The checks above read the page's statement; this one reads the text control, so it also
    // covers the step from the one to the other.
    EXPECT_NE(Shown().find("制表日期: 20240314"), std::string::npos);
}

TEST_F(StockSettleTest, ARefusalEmptiesTheBoxEndsTheChainAndShowsTheServersMessage)
{
    PinDay(2024, 3, 15);
    MakePage();
    // Compares the newest message box only, so a box left from an earlier step with another text
    // does not end the wait.
    auto told = [this](const char* text) {
        return RunUntil([&] {
            return !CTestHooks::MessageBoxes().empty() && CTestHooks::MessageBoxes().back().text == text;
        });
    };
    // The third step is refused, so funds and deals have already arrived when the chain breaks.
    // The test can then show that this partial data does not reach the box.
    server.QueueAnswer("SettPosition", "{\"errno\":\"7\",\"message\":\"查询失败\"}");
    Query("");
    ASSERT_TRUE(told("查询失败"));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "提示");
    // Time for a SettInterest request to arrive, had the page gone on after the refusal.
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(SettWords(), (std::vector<std::string>{"SettMoney", "SettDeal", "SettPosition"}));
    EXPECT_EQ(Shown(), "");

    // A day without a statement is refused: the box stays empty and the
    // server says why.
    Query("20240101");
    ASSERT_TRUE(told("没有20240101的日结单"));
    RunUntil([] { return false; }, 200);
    // Three requests of the first chain and one of this query, which is refused at SettMoney and
    // goes no further.
    EXPECT_EQ(SettWords().size(), 4u);
    EXPECT_EQ(page->Statement(), "");
}

TEST_F(StockSettleTest, TheBooksRecentDaysHaveStatementsSoTheDefaultQueryShowsOne)
{
    // The page's day equals the book's here, so the empty query asks for 20250609, a day for which
    // SeedBook stores nothing.
    PinDay(kBookYear, kBookMonth, kBookDay);
    MakePage();
    Query("");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_NE(page->Statement().find("日  期: 20250609(日结)"), std::string::npos);
    // The account's holding, as it stands, is the statement's position.
    EXPECT_NE(page->Statement().find("腾讯控股"), std::string::npos);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());

    CTestHooks::Click(Control(CJyStockSettleWnd::IDC_MONTHLY));
    Query("");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_NE(page->Statement().find("日  期: 202506(月结)"), std::string::npos);

    // Seven days back is the last one; the eighth is refused.
    CTestHooks::Click(Control(CJyStockSettleWnd::IDC_DAILY));
    // Counted from 10 June, seven days back is 3 June and eight days back is 2 June.
    Query("20250603");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    Query("20250602");
    ASSERT_TRUE(RunUntil([&] {
        return !CTestHooks::MessageBoxes().empty() && CTestHooks::MessageBoxes().back().text == "没有20250602的日结单";
    }));
}

TEST_F(StockSettleTest, ASecondQueryOrAKindChangeMidChainShowsOnlyTheNewestChain)
{
    PinDay(2024, 3, 15);
    MakePage();
    server.SetHoldAnswers(true);
    Query("20240313"); // the other statement: one deal of 平安银行
    // One held answer proves that the first chain has sent its funds request and is still waiting,
    // so the next query surely falls in the middle of it.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    Query(""); // 20240314
    // The first chain's funds answer comes, then the second chain runs.
    server.SetHoldAnswers(false);
    // Holding is switched off before this loop, so the requests that the released answers set off
    // are answered directly and do not pile up again.
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    // 平安银行 occurs in the dropped statement alone and 腾讯控股 in the wanted one alone, so the two
    // checks together exclude a mixture as well as the wrong chain.
    EXPECT_EQ(page->Statement().find("平安银行"), std::string::npos);
    EXPECT_NE(page->Statement().find("腾讯控股"), std::string::npos);
    EXPECT_NE(page->Statement().find("日  期: 20240314(日结)"), std::string::npos);

    // A switch to 月结单 mid-chain: the chain is dropped, nothing is shown.
    server.SetHoldAnswers(true);
    Query("20240313");
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    CTestHooks::Click(Control(CJyStockSettleWnd::IDC_MONTHLY));
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    // The released answer still reaches the page. The wait gives it time to do harm before the
    // statement is checked to be empty, which also shows that the full statement of the step
    // before is gone.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(page->Statement(), "");
    // The monthly chain then runs with the monthly rows (no 汇率 row).
    Query("202403");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_NE(page->Statement().find("(月结)"), std::string::npos);
    EXPECT_EQ(page->Statement().find("汇率"), std::string::npos);
    EXPECT_NE(page->Statement().find("期初结存"), std::string::npos);
}

// A picture of the page with a statement (label "screens"): the date hint
// shows its three lines whole, above the buttons, as on the futures page.
TEST_F(StockSettleTest, ScreenOfTheStatementPage)
{
    // An empty variable counts as not set, since the picture's path is built from it.
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    PinDay(2024, 3, 15);
    MakePage();
    Query("");
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_TRUE(CTestHooks::Grab(page.get(), std::string(folder) + "/stock_statement.png"));
    // The helper returns the labels whose text does not fit, so a failure prints which ones they
    // are.
    EXPECT_EQ(ClippedLabels(page.get()), std::vector<std::string>());
    RECT hint, query;
    Control(CJyStockSettleWnd::IDC_HINT)->GetWindowRect(&hint);
    Control(CJyStockSettleWnd::IDC_QUERY)->GetWindowRect(&query);
    // Both rectangles are in screen coordinates, so they can be compared directly.
    EXPECT_LE(hint.bottom, query.top);
}
