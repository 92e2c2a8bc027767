// The query page and its funds and settlement statement windows, headless:
// templates, controls, scripted message boxes and save dialogs, the virtual
// clock; trade answers come from a stand-in for the account's server.

#include "platform/core/File.h"
#include "engine/Command.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/support/Pump.h"
#include "tests/futures/QueryFixture.h"
#include "tests/futures/ViewFixture.h"
#include "trade/futures/JyFuturesQueryWnd.h"
#include "trade/futures/QueryText.h"
#include "trade/futures/StatementText.h"
#include "trade/futures/TextSave.h"

#include <QImage>
#include <QWidget>

#include <tuple>

using namespace futures;

namespace {

// The error number is a string here and a plain number in the not-logged-in answer further down;
// both forms must count as failures.
const char* const kSettError = "{\"errno\":\"7\",\"message\":\"没有结算单\"}";

// The base row's deposit of 2500 on an equity of 10000 gives the risk degree of 25.00% that is
// looked for below. The USD row has no Senior, so that cell shows 0.00.
std::string MoneyRows()
{
    return "{\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"Equity\":\"10000\",\"Deposit\":\"2500\",\"Senior\":\"300\"},"
           "{\"CurrencyNo\":\"USD\",\"TradeRate\":\"7.1\",\"Equity\":\"1000\",\"Deposit\":\"100\"}";
}

// Both balance pairs are in the answer, so it serves a daily statement and a monthly one alike.
std::string SettMoneyRows()
{
    return "{\"AccountNo\":\"A\",\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"PreBalance\":\"9000\",\"Balance\":\"9500\","
           "\"InitialBalance\":\"8000\",\"FinalBalance\":\"9600\",\"Equity\":\"10000\",\"Deposit\":\"2500\"}";
}

// One deal, whose side and offset the caller chooses. It carries opening details in any case, so
// an open can be sent with the same fields as a close.
std::string SettDealRows(const char* side, const char* openClose)
{
    return std::string("{\"deal_time\":\"2024-02-29 10:01:00\",\"exchange\":\"HKEX\",\"contract\":\"HSI2403\",\"side\":\"") +
           side + "\",\"openclose\":\"" + openClose +
           "\",\"price\":\"16010\",\"qty\":\"1\",\"turnover\":\"800500\",\"fee\":\"30\",\"closeprofit\":\"150\",\"no\":\"M1\","
           "\"open_time\":\"2024-02-28 14:00:01\",\"open_price\":\"15900\",\"prev_settprice\":\"15950\"}";
}

// Two buys of one contract, so the summary has something to add up. The contract comes in two
// parts, "HSI" and "2403", which the statement shows joined as HSI2403.
std::string SettPositionRows(const char* buy)
{
    auto row = [&](const char* qty, const char* price) {
        return std::string("{\"exchange_no\":\"HKEX\",\"commodity_no\":\"HSI\",\"contract_no\":\"2403\",\"side\":\"") + buy +
               "\",\"qty\":\"" + qty + "\",\"open_price\":\"" + price +
               "\",\"match_time\":\"2024-02-29 09:30:00\",\"prev_settprice\":\"99\",\"settprice\":\"104\","
               "\"profit\":\"10\",\"deposit\":\"500\",\"turnover\":\"0\"}";
    };
    return row("2", "100.0") + "," + row("1", "103.0");
}

// Pixels of the control's picture drawn in red and in blue.
std::pair<int, int> RedAndBlue(CWnd& window, CWnd* control, const std::string& path)
{
    // -1 is no possible count: it fails the checks for "more than 20" and for "exactly 0" alike,
    // so a missing picture cannot pass as one without colour.
    if (!control || !CTestHooks::Grab(&window, path))
        return {-1, -1};
    QImage picture(QString::fromStdString(path));
    QWidget* face = qtbridge::WidgetBackend::Of(window.GetSafeHwnd())->Widget();
    QWidget* item = qtbridge::WidgetBackend::Of(control->GetSafeHwnd())->Widget();
    // The picture shows the whole window, so the control's corner is mapped into the window's
    // coordinates first. Cutting the area to the picture keeps pixelColor within range. One widget
    // unit is taken as one pixel.
    const QRect area = QRect(item->mapTo(face, QPoint(0, 0)), item->size()) & picture.rect();
    int red = 0, blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Only strong colours count: pure red (255, 0, 0) does, while white, black and grey
            // fail because their three parts are equal. The comparison adds 0 or 1 for each pixel.
            red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    return {red, blue};
}

// The edit's text as the window shows it: CRLF line ends.
std::string Shown(const std::string& text)
{
    return core::file::ToCrlf(text);
}

class QueryWindowsTest : public QueryFixture {
protected:
    // A cache with Base and USD funds for an account of the flavour.
    void MakeFundedCache(const TFlavour& flavour)
    {
        MakeCache(flavour);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with whatever the cache holds.
        ASSERT_TRUE(cache->LoadMoney(ListAnswer(MoneyRows())));
    }

    // Runs a whole chain: funds, deals, positions answered in turn.
    void AnswerChain(SettlementDesk& desk, const char* side, const char* openClose, const char* buy)
    {
        // Exactly one query may wait at each step. None would mean that the chain stopped, and two
        // that a link was sent early or an older chain is still running.
        ASSERT_EQ(desk.Count(), 1u);
        desk.Answer(0, SettlementDesk::List(SettMoneyRows()));
        ASSERT_EQ(desk.Count(), 1u);
        desk.Answer(0, SettlementDesk::List(SettDealRows(side, openClose)));
        ASSERT_EQ(desk.Count(), 1u);
        desk.Answer(0, SettlementDesk::List(SettPositionRows(buy)));
        // The positions are the last link, so their answer must not send anything more.
        EXPECT_EQ(desk.Count(), 0u);
    }
};

} // namespace

TEST_F(QueryWindowsTest, FundsWindowShowsOnlyTodaysFunds)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    // The clock is set to 1 March 2024, which makes 20240229 yesterday and 20240301 today in the
    // dates typed below.
    SetDay(2024, 3, 1);
    MakeFundedCache(flavour);
    CJyFuturesQueryMoneyWnd money(flavour);
    money.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, money, form.money));
    EXPECT_EQ(Text(money, form.hint), "日期格式为YYYYMMDD，如20240101。");
    const std::string picture = folder.File("hint.png");

    // Yesterday: refused in red, nothing shown; a second wrong date changes nothing.
    for (const char* date : {"20240229", "20230301"}) {
        Type(money, form.dateEdit, date);
        Click(money, form.query);
        // Flag 0 goes with the red refusal and flag 1 with the normal blue hint; the pixel counts
        // below check that the drawn colour follows the flag.
        EXPECT_EQ(money.HintFlag(), 0);
        EXPECT_EQ(Text(money, form.hint), CJyFuturesQueryMoneyWnd::kTodayOnly);
        EXPECT_EQ(Text(money, form.text), "");
    }
    auto [red, blue] = RedAndBlue(money, Control(money, form.hint), picture);
    // The limit is low on purpose: it shows that text was drawn in that colour without depending
    // on the font's exact shapes.
    EXPECT_GT(red, 20);
    EXPECT_EQ(blue, 0);

    // Empty: the blue hint again, and the table of the cache's funds.
    std::vector<TMoneyRecord> rows;
    // The expected table is made from the same cache with the same function as the window's. This
    // test checks that the window shows it; the bytes of the table itself are compared in the text
    // tests.
    cache->GetMoneyList(rows);
    const std::string table = CJyFuturesQueryMoneyWnd::FundsText(rows);
    Type(money, form.dateEdit, "");
    Click(money, form.query);
    EXPECT_EQ(money.HintFlag(), 1);
    EXPECT_EQ(Text(money, form.hint), money.HintText());
    EXPECT_EQ(Text(money, form.text), Shown(table));
    std::tie(red, blue) = RedAndBlue(money, Control(money, form.hint), picture);
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, 20);
    // The base column's risk degree and "优先资金" from the records.
    EXPECT_NE(table.find("风险度          |            25.00% |\n"), std::string::npos);
    EXPECT_NE(table.find("优先资金        |            300.00 |              0.00 |"), std::string::npos);

    // Today's date, and any length but eight, count as today.
    for (const char* date : {"20240301", "2024030"}) {
        Type(money, form.dateEdit, date);
        Click(money, form.query);
        // "2024030" has seven characters, so it is not refused as a wrong date but gives the same
        // table as no date.
        EXPECT_EQ(Text(money, form.text), Shown(table)) << date;
    }
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}

TEST_F(QueryWindowsTest, FundsWindowWithoutCacheShowsNothing)
{
    const TFlavour& flavour = TFlavour::Cfd();
    SetDay(2024, 3, 1);
    CJyFuturesQueryMoneyWnd money(flavour);
    // No cache was made for this account, so the query finds no funds to show. The text must stay
    // empty rather than become a table of zeros.
    money.m_account = CTradeAccount(CTradeAccount::EType(4), CTradeAccount::ECashType(1), "NOCACHE");
    ASSERT_TRUE(CreateFrom(flavour, money, flavour.query.money));
    Click(money, flavour.query.query);
    EXPECT_EQ(Text(money, flavour.query.text), "");
}

TEST_F(QueryWindowsTest, SaveAsTextWritesTheTextWholeOrNotAtAll)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    SetDay(2024, 3, 1);
    MakeFundedCache(flavour);
    CJyFuturesQueryMoneyWnd money(flavour);
    money.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, money, form.money));

    // Nothing to save.
    money.SaveAsText();
    EXPECT_EQ(BoxTexts(), std::vector<std::string> {CTextSave::kNothingToSave});
    // With an empty window the message comes before any file dialog, so no file name has been
    // offered yet.
    EXPECT_TRUE(CTestHooks::SaveFileNames().empty());

    Click(money, form.query);
    const std::string shown = Text(money, form.text);
    ASSERT_FALSE(shown.empty());

    // Cancel writes nothing.
    const std::string path = folder.File("资金.txt");
    // The dialog takes its answer from this queue, so the answer must be there before saving
    // starts. An empty one stands for Cancel.
    CTestHooks::QueueSaveFileAnswer("");
    money.SaveAsText();
    EXPECT_FALSE(core::file::Exists(path));

    // The text with CRLF line ends, then "\r\n".
    CTestHooks::QueueSaveFileAnswer(path);
    money.SaveAsText();
    std::string written;
    ASSERT_TRUE(core::file::ReadFile(path, written));
    EXPECT_EQ(written, shown + "\r\n");
    // The first "\n-" must be the tail of the first "\r\n-": with "\r\n-" at 40, "\n-" is at 41. A
    // bare line feed before a dashed line would be found earlier and break the match.
    EXPECT_EQ(written.find("\n-"), written.find("\r\n-") + 1);
    // The name is offered at each dialog, cancelled or not, so it is listed twice here.
    EXPECT_EQ(CTestHooks::SaveFileNames(), (std::vector<std::string> {"资金状况", "资金状况"}));

    // A path that cannot be written: the message and no file.
    const std::string bad = folder.File("missing/资金.txt");
    // The folder "missing" was never made, so the file cannot be opened for writing.
    CTestHooks::QueueSaveFileAnswer(bad);
    money.SaveAsText();
    EXPECT_FALSE(core::file::Exists(bad));
    EXPECT_EQ(BoxTexts().back(), CTextSave::kOpenFailed);
    // The two messages are the one for nothing to save and this one: neither Cancel nor the
    // successful save raised any.
    EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(QueryWindowsTest, StatementDatesAsTyped)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    SetDay(2024, 3, 1); // a leap year
    MakeCache(flavour);
    SettlementDesk desk(account.m_id);
    CJyFuturesQueryBillWnd bill(flavour);
    bill.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, bill, form.bill));
    // The hint says what an empty date asks: the last day settled.
    EXPECT_EQ(Text(bill, form.hint), "日期格式为YYYYMMDD，如20240101。不填日期则查询上一结算日。");

    const char* const wrong = CJyFuturesQueryBillWnd::kWrongDate;
    const char* const unsettled = CJyFuturesQueryBillWnd::kNotSettled;
    struct Case {
        bool monthly;
        const char* typed;
        const char* sent;    // null: nothing goes out
        const char* refusal; // the message refusing the date; null: none
    };
    // An empty daily date means the day before the clock's: 1 March 2024 gives 20240229. An empty
    // monthly date means the running month, 202403. A typed date needs eight digits for a day and
    // six for a month, and a day must also lie before today.
    const Case cases[] = {
        {false, "", "20240229", nullptr},     {false, "20240228", "20240228", nullptr},
        {false, "2024022", nullptr, wrong},
        {true, "", "202403", nullptr},        {true, "202312", "202312", nullptr},
        {true, "20231", nullptr, wrong},
        // Today is not settled yet, nor is any later day.
        {false, "20240301", nullptr, unsettled}, {false, "20240302", nullptr, unsettled},
        {false, "20250101", nullptr, unsettled},
        // Of the right length but no date's digits.
        {false, "2024022a", nullptr, wrong}, {false, "+2024022", nullptr, wrong},
        {true, "2023.1", nullptr, wrong},
    };
    for (const Case& c : cases) {
        Click(bill, c.monthly ? form.monthly : form.daily);
        Type(bill, form.dateEdit, c.typed);
        // Messages pile up over the cases, so each case compares with the count from before its
        // own click.
        const size_t boxes = CTestHooks::MessageBoxes().size();
        Click(bill, form.query);
        if (c.sent) {
            ASSERT_EQ(desk.Count(), 1u) << c.typed;
            // The cast to a reference throws if another kind of request was sent first, and that
            // fails the test.
            auto& request = dynamic_cast<CQuerySettMoneyRecordRequest&>(desk.At(0));
            EXPECT_EQ(request.date, c.sent);
            EXPECT_EQ(request.type, c.monthly ? "1" : "0");
            EXPECT_EQ(request.m_name, "查询结算单资金记录");
            // An accepted date stays in the edit as typed, even when it is empty and a default was
            // sent in its place. A refused one is cleared.
            EXPECT_EQ(Text(bill, form.dateEdit), c.typed);
            // Takes the query off the desk unanswered; otherwise the next case would find two
            // waiting.
            desk.OnCancelRequest(desk.At(0).GetID());
        } else {
            EXPECT_EQ(desk.Count(), 0u) << c.typed;
            EXPECT_EQ(Text(bill, form.dateEdit), "") << c.typed;
        }
        EXPECT_EQ(CTestHooks::MessageBoxes().size(), boxes + (c.refusal ? 1 : 0)) << c.typed;
        if (c.refusal) {
            EXPECT_EQ(CTestHooks::MessageBoxes().back().text, c.refusal);
        }
    }
    // The last case was a monthly one, so the hint and the offered file name must be those of the
    // monthly statement.
    EXPECT_EQ(Text(bill, form.hint), bill.MonthlyHint());
    EXPECT_EQ(bill.DefaultName(), "结算单(月结)");
}

TEST_F(QueryWindowsTest, StatementChainBuildsTheTextSectionBySection)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        const TFlavour::TQueryForm& form = flavour->query;
        const bool cfd = flavour->build == TFlavour::eCfd;
        SetDay(2024, 3, 1);
        MakeCache(*flavour);
        account.SetData("client_name", "期货测试甲");
        SettlementDesk desk(account.m_id);
        CJyFuturesQueryBillWnd bill(*flavour);
        bill.m_account = account;
        ASSERT_TRUE(CreateFrom(*flavour, bill, form.bill));

        // Both kinds run in the same window one after the other. The comparisons below are with
        // the whole text, so anything left of the daily statement would fail the monthly round.
        for (bool monthly : {false, true}) {
            Click(bill, monthly ? form.monthly : form.daily);
            Click(bill, form.query);
            ASSERT_EQ(desk.Count(), 1u);
            const std::string date = monthly ? "202403" : "20240229";
            const std::string type = monthly ? "1" : "0";

            // Each answer adds its section and sends the next query.
            auto& money = dynamic_cast<CQuerySettMoneyRecordRequest&>(desk.At(0));
            // Answer takes the request off the desk, and its rows are read after that. The extra
            // reference keeps it alive until the matching Release; the deals and positions below
            // do the same.
            money.AddRef();
            desk.Answer(0, SettlementDesk::List(SettMoneyRows()));
            // The expected text is built from the rows the request itself parsed. It grows by one
            // section per answer, in the order head, funds, deals, positions.
            const std::string head = CStatementText::Head(account.m_id, "期货测试甲", date, type);
            const std::string funds = CStatementText::Funds(money.rows, !monthly);
            money.Release();
            EXPECT_EQ(Text(bill, form.text), Shown(head + funds));
            ASSERT_EQ(desk.Count(), 1u);
            auto& deals = dynamic_cast<CQuerySettDealRecordRequest&>(desk.At(0));
            // The edit was left empty, so this date was worked out when the chain began. The later
            // links must carry the same date and type.
            EXPECT_EQ(deals.date, date);
            EXPECT_EQ(deals.type, type);
            deals.AddRef();
            desk.Answer(0, SettlementDesk::List(SettDealRows("S", "C")));
            const std::string dealText = CStatementText::Deals(deals.rows, form);
            deals.Release();
            EXPECT_EQ(Text(bill, form.text), Shown(head + funds + dealText));
            // The close is listed in the close details, as 卖/平 or as the codes.
            EXPECT_NE(dealText.find(cfd ? "|       S|     16010|       1|" : "|      卖|     16010|       1|"),
                      std::string::npos);
            // The search starts at the close details heading, so the count line of the deals table
            // above cannot satisfy it.
            EXPECT_NE(dealText.find("共    1 条|\n- - -", dealText.find("平仓明细")), std::string::npos);

            ASSERT_EQ(desk.Count(), 1u);
            auto& positions = dynamic_cast<CQuerySettPosDetailRequest&>(desk.At(0));
            positions.AddRef();
            desk.Answer(0, SettlementDesk::List(SettPositionRows("B")));
            const std::string positionText =
                CStatementText::Positions(positions.rows, form, monthly ? 202403 : 20240229);
            positions.Release();
            EXPECT_EQ(Text(bill, form.text), Shown(head + funds + dealText + positionText));
            // Two lots at 100 and one at 103 give 3 bought at (200 + 103) / 3 = 101.0000. Nothing
            // was sold, so the sell side shows 0 and 0.0000.
            EXPECT_NE(positionText.find("|   HSI2403|       3|  101.0000|       0|    0.0000|"), std::string::npos);
            EXPECT_EQ(desk.Count(), 0u);
            // Daily statements show the day's balances, monthly ones the period's.
            EXPECT_EQ(funds.find("上日结存") != std::string::npos, !monthly);
            EXPECT_EQ(funds.find("期初结存") != std::string::npos, monthly);
        }
    }
}

TEST_F(QueryWindowsTest, FailedLinkClearsTheTextAndEndsTheChain)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    SetDay(2024, 3, 1);
    MakeCache(flavour);
    SettlementDesk desk(account.m_id);
    CJyFuturesQueryBillWnd bill(flavour);
    bill.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, bill, form.bill));

    // The good answers in the order of the chain; the index of each is the number of links
    // answered before it.
    const std::string answers[] = {SettlementDesk::List(SettMoneyRows()),
                                   SettlementDesk::List(SettDealRows("B", "O")),
                                   SettlementDesk::List(SettPositionRows("B"))};
    // The failing link moves along the chain: 0 fails the funds, 1 the deals and 2 the positions,
    // with good answers for the links before it.
    for (size_t failing = 0; failing < 3; ++failing) {
        Click(bill, form.query);
        for (size_t link = 0; link < failing; ++link)
            desk.Answer(0, answers[link]);
        ASSERT_EQ(desk.Count(), 1u);
        const size_t boxes = CTestHooks::MessageBoxes().size();
        desk.Answer(0, kSettError);
        // Sections already shown by the earlier links must go as well, so a failed chain never
        // leaves half a statement on screen.
        EXPECT_EQ(Text(bill, form.text), "") << failing;
        EXPECT_EQ(desk.Count(), 0u) << failing;
        // The message is not checked right after the answer but waited for, because it is shown
        // from the message loop. The limit of 2000 ends the wait if it never comes.
        ASSERT_TRUE(PumpUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }, 2000)) << failing;
        EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "没有结算单");
        EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "提示");
        EXPECT_EQ(CTestHooks::MessageBoxes().back().type, 48u);
    }
}

TEST_F(QueryWindowsTest, FailuresAnsweredInsideTheCommitAreShownAndClearTheStatement)
{
    const std::string notLoggedIn = "{\"errno\":801,\"message\":\"未登录\"}";
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build);
        const TFlavour::TQueryForm& form = flavour->query;
        SetDay(2024, 3, 1);
        MakeCache(*flavour);
        SettlementDesk desk(account.m_id);
        CJyFuturesQueryBillWnd bill(*flavour);
        bill.m_account = account;
        ASSERT_TRUE(CreateFrom(*flavour, bill, form.bill));
        const std::vector<std::string> answers = {SettlementDesk::List(SettMoneyRows()),
                                                  SettlementDesk::List(SettDealRows("B", "O"))};
        for (size_t failing = 0; failing < 3; ++failing) {
            // With failing = 1 the script is the funds answer and then the error; with 2 the deals
            // answer comes in between.
            std::vector<std::string> inCommit(answers.begin(), answers.begin() + long(failing));
            inCommit.push_back(notLoggedIn);
            // The script must be in place before the click, because each query is answered while
            // it is still being committed. The next link is then sent from within the handling of
            // the one before, and the whole chain is over when Click returns.
            desk.AnswerInsideCommits(inCommit);
            const size_t boxes = CTestHooks::MessageBoxes().size();
            Click(bill, form.query);
            // An answer inside the commit is the hard case: code that runs after the commit must
            // not put back text that the failure has cleared.
            EXPECT_EQ(Text(bill, form.text), "") << failing;
            EXPECT_EQ(desk.Count(), 0u) << failing;
            ASSERT_TRUE(PumpUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }, 2000)) << failing;
            EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "未登录");
        }
    }
}

// Without a link the statement's first query is answered inside its
// commit: the chain ends there with the server's message.
TEST_F(QueryWindowsTest, AnAnswerThatComesInsideTheCommitEndsTheChain)
{
    const TFlavour& flavour = TFlavour::Futures();
    SetDay(2024, 3, 1);
    MakeCache(flavour);
    SettlementDesk desk(account.m_id);
    // Without a link no query stays on the desk, so there is nothing to answer by hand as in the
    // other tests.
    desk.linked = false;
    CJyFuturesQueryBillWnd bill(flavour);
    bill.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, bill, flavour.query.bill));
    Click(bill, flavour.query.query);
    // The message still comes through the loop, although the failure itself was known inside the
    // commit.
    ASSERT_TRUE(PumpUntil([&] { return !CTestHooks::MessageBoxes().empty(); }, 2000));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "没有登录交易服务器！");
    EXPECT_EQ(desk.Count(), 0u);
}

TEST_F(QueryWindowsTest, AnswersOfAnOlderChainAreIgnored)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    SetDay(2024, 3, 1);
    MakeCache(flavour);
    SettlementDesk desk(account.m_id);
    CJyFuturesQueryBillWnd bill(flavour);
    bill.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, bill, form.bill));

    Type(bill, form.dateEdit, "20240228");
    Click(bill, form.query); // the older chain
    Type(bill, form.dateEdit, "");
    Click(bill, form.query); // the newer one
    // The second click does not take the first query back, so both wait, the older at index 0.
    ASSERT_EQ(desk.Count(), 2u);
    // This answers the older chain. It is a good answer, but it must neither show text nor send a
    // deals query.
    desk.Answer(0, SettlementDesk::List(SettMoneyRows()));
    EXPECT_EQ(Text(bill, form.text), "");
    ASSERT_EQ(desk.Count(), 1u); // nothing sent for the older chain
    // The older query has left the desk, so index 0 is now the newer one. Its date, 20240229 and
    // not 20240228, shows below which chain was kept.
    desk.Answer(0, SettlementDesk::List(SettMoneyRows()));
    EXPECT_NE(Text(bill, form.text).find("日  期: 20240229(日结)"), std::string::npos);
    ASSERT_EQ(desk.Count(), 1u);

    // A change of kind drops the running chain, failures included.
    Click(bill, form.monthly);
    // Changing the kind clears the text at once, without waiting for the query still on the desk.
    EXPECT_EQ(Text(bill, form.text), "");
    // The deals query of the dropped chain now fails. Nothing may follow from it: no further query
    // and no message waiting to be shown.
    desk.Answer(0, kSettError);
    EXPECT_EQ(desk.Count(), 0u);
    EXPECT_EQ(bill.GetPendingPopCount(), 0u);
}

TEST_F(QueryWindowsTest, QueryPageSwitchesTabsAndExportsTheOneInFront)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        const TFlavour::TQueryForm& form = flavour->query;
        // The lists of messages and offered file names are compared whole below, so what the other
        // build's round left must go first.
        CTestHooks::Reset();
        SetDay(2024, 3, 1);
        MakeFundedCache(*flavour);
        SettlementDesk desk(account.m_id);
        CJyFuturesQueryWnd page(*flavour);
        page.m_account = account;
        ASSERT_TRUE(CreateFrom(*flavour, page, flavour->view.queryPage));
        page.MoveWindow(0, 0, 700, 500);
        page.StartUp();
        ASSERT_EQ(page.Tab().GetItemCount(), 2);
        EXPECT_TRUE(page.MoneyWnd().IsWindowVisible());
        EXPECT_FALSE(page.BillWnd().IsWindowVisible());
        // The account was set on the page before it was created; its inner windows must have
        // received it.
        EXPECT_EQ(page.MoneyWnd().m_account, account);

        Click(page.MoneyWnd(), form.query);
        const std::string funds = Text(page.MoneyWnd(), form.text);
        ASSERT_FALSE(funds.empty());

        // The statement tab in front: an empty statement has nothing to save.
        ChooseTab(page.Tab(), CJyFuturesQueryWnd::eBillTab);
        EXPECT_FALSE(page.MoneyWnd().IsWindowVisible());
        EXPECT_TRUE(page.BillWnd().IsWindowVisible());
        Click(page, form.exportButton);
        EXPECT_EQ(BoxTexts(), std::vector<std::string> {CTextSave::kNothingToSave});

        Click(page.BillWnd(), form.query);
        // The codes come from the flavour, as the two builds write a close and a buy differently.
        AnswerChain(desk, "S", flavour->query.closeCode, flavour->query.buyCode);
        const std::string statement = Text(page.BillWnd(), form.text);
        ASSERT_FALSE(statement.empty());

        // Back and forth: both texts stay.
        ChooseTab(page.Tab(), CJyFuturesQueryWnd::eMoneyTab);
        EXPECT_TRUE(page.MoneyWnd().IsWindowVisible());
        ChooseTab(page.Tab(), CJyFuturesQueryWnd::eBillTab);
        // The windows are only hidden and shown, so neither may lose its text or ask again when
        // its tab comes to the front.
        EXPECT_EQ(Text(page.MoneyWnd(), form.text), funds);
        EXPECT_EQ(Text(page.BillWnd(), form.text), statement);

        // "导出" saves the tab in front under its name.
        const std::string billPath = folder.File(std::string(flavour->moduleName) + "-bill.txt");
        CTestHooks::QueueSaveFileAnswer(billPath);
        Click(page, form.exportButton);
        // The change of kind clears the statement, so the export that follows gives the message
        // and opens no dialog.
        Click(page.BillWnd(), form.monthly);
        Click(page, form.exportButton); // nothing to save now
        Click(page.BillWnd(), form.query);
        AnswerChain(desk, "S", flavour->query.closeCode, flavour->query.buyCode);
        // Cancelling is enough here: the offered name is recorded in any case, and that shows the
        // switch to the monthly name.
        CTestHooks::QueueSaveFileAnswer("");
        Click(page, form.exportButton);
        ChooseTab(page.Tab(), CJyFuturesQueryWnd::eMoneyTab);
        const std::string fundsPath = folder.File(std::string(flavour->moduleName) + "-funds.txt");
        CTestHooks::QueueSaveFileAnswer(fundsPath);
        Click(page, form.exportButton);
        // Five exports gave three names, because the two with an empty statement never reached the
        // dialog. The names follow the tab in front and the kind of statement.
        EXPECT_EQ(CTestHooks::SaveFileNames(), (std::vector<std::string> {"结算单(日结)", "结算单(月结)", "资金状况"}));
        std::string written;
        ASSERT_TRUE(core::file::ReadFile(billPath, written));
        // Written before the statement was changed to monthly, the file must still hold the daily
        // text as it was shown then.
        EXPECT_EQ(written, statement + "\r\n");
        ASSERT_TRUE(core::file::ReadFile(fundsPath, written));
        EXPECT_EQ(written, funds + "\r\n");

        // "刷新通知" changes nothing.
        CCommand notice("刷新通知", CCmdVal(15), "");
        EXPECT_EQ(page.OnCommandEx(nullptr, &notice), 0);
        EXPECT_EQ(Text(page.MoneyWnd(), form.text), funds);
        page.DestroyWindow();
    }
}

TEST_F(QueryWindowsTest, ViewMakesTheQueryPageAsPageSevenInBothBuilds)
{
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SetDay(2024, 3, 1);
        MakeFundedCache(*flavour);
        ViewParent parent;
        ViewPtr view = MakeView(*flavour, parent, &account);
        // The page is made through the view here, not directly as in the tests above, so this also
        // covers the view's choice of page class and the passing on of the account.
        view->SwitchTo(CFuturesView::ePageQuery, "查询", nullptr);
        auto* page = dynamic_cast<CJyFuturesQueryWnd*>(view->GetCurrentPage());
        // The cast gives null if the view made another kind of page; stopping here avoids using
        // that pointer below.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tab().GetItemCount(), 2);
        EXPECT_EQ(page->MoneyWnd().m_account, account);
        Click(page->MoneyWnd(), flavour->query.query);
        EXPECT_NE(Text(page->MoneyWnd(), flavour->query.text).find("风险度"), std::string::npos);
        // The view goes while its parent still exists. The messages it leaves in the queue are
        // then run, so that none reaches the next build's round.
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
    }
}
