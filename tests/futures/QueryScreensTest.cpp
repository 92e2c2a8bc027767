// Pictures of the query page's two tabs with their tables, for a person to
// check that the fixed-width columns line up (label "screens").

#include "platform/qt/WidgetBackend.h"
#include "tests/futures/QueryFixture.h"
#include "tests/support/LabelFit.h"
#include "tests/support/Pump.h"
#include "trade/futures/JyFuturesQueryWnd.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <vector>

using namespace futures;

namespace {

// ORVEL_SCREENS_DIR picks the folder when it is set and not empty; otherwise the pictures go to
// the test's temporary folder, so the test runs without any setup. Missing parent folders are made
// too, and a folder that cannot be made throws, which fails the test.
std::string ScreensFolder(const TempFolder& fallback)
{
    const char* out = std::getenv("ORVEL_SCREENS_DIR");
    const std::string folder = out && *out ? out : fallback.Path();
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TEST_F(QueryFixture, ScreenGrabOfTheQueryTabs)
{
    const TFlavour& flavour = TFlavour::Futures();
    const TFlavour::TQueryForm& form = flavour.query;
    SetDay(2024, 3, 1);
    MakeCache(flavour);
    // The funds tab builds its table from this cache, so it must be loaded before the query button
    // is clicked. Only the statement tab sends queries to the desk below.
    ASSERT_TRUE(cache->LoadMoney(ListAnswer(
        "{\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"Equity\":\"10000\",\"Deposit\":\"2500\",\"Available\":\"7500\"},"
        "{\"CurrencyNo\":\"USD\",\"TradeRate\":\"7.1\",\"Equity\":\"1000\",\"Deposit\":\"100\"}")));
    account.SetData("client_name", "期货测试甲");
    SettlementDesk desk(account.m_id);
    CJyFuturesQueryWnd page(flavour);
    page.m_account = account;
    ASSERT_TRUE(CreateFrom(flavour, page, flavour.view.queryPage));
    page.MoveWindow(0, 0, 1400, 700);
    Click(page.MoneyWnd(), form.query);

    const std::string folder = ScreensFolder(this->folder);
    // The condition never holds, so the loop runs for its whole limit and pending layout and
    // painting get done before the grab.
    PumpUntil([] { return false; }, 20); // real time: the clock here is virtual
    ASSERT_TRUE(CTestHooks::Grab(&page, folder + "/futures-query-funds.png"));
    EXPECT_EQ(ClippedLabels(&page), std::vector<std::string>());

    ChooseTab(page.Tab(), CJyFuturesQueryWnd::eBillTab);
    Click(page.BillWnd(), form.query);
    ASSERT_EQ(desk.Count(), 1u);
    // The window sends its next query only after the one before is answered, so the waiting query
    // is at index 0 each time: funds, then deals, then positions.
    desk.Answer(0, SettlementDesk::List(
                       "{\"CurrencyNo\":\"Base\",\"TradeRate\":\"1\",\"PreBalance\":\"9000\",\"Balance\":\"9500\","
                       "\"Equity\":\"10000\",\"Deposit\":\"2500\",\"Available\":\"7500\"}"));
    desk.Answer(0, SettlementDesk::List(
                       "{\"deal_time\":\"2024-02-29 10:01:00\",\"exchange\":\"HKEX\",\"contract\":\"HSI2403\","
                       "\"side\":\"S\",\"openclose\":\"C\",\"price\":\"16010\",\"qty\":\"1\",\"turnover\":\"800500\","
                       "\"fee\":\"30\",\"closeprofit\":\"150\",\"no\":\"M1\",\"open_time\":\"2024-02-28 14:00:01\","
                       "\"open_price\":\"15900\",\"prev_settprice\":\"15950\"}"));
    desk.Answer(0, SettlementDesk::List(
                       "{\"exchange_no\":\"HKEX\",\"commodity_no\":\"HSI\",\"contract_no\":\"2403\",\"side\":\"B\","
                       "\"qty\":\"2\",\"open_price\":\"100\",\"match_time\":\"2024-02-29 09:30:00\","
                       "\"prev_settprice\":\"99\",\"settprice\":\"104\",\"profit\":\"10\",\"deposit\":\"500\"}"));
    PumpUntil([] { return false; }, 20);
    ASSERT_TRUE(CTestHooks::Grab(&page, folder + "/futures-query-statement.png"));
    // Every label and hint shows whole: the date hint takes three lines.
    EXPECT_EQ(ClippedLabels(&page), std::vector<std::string>());

    // Columns line up as drawn: every "|" of the funds table where the
    // header's is, Chinese labels or not.
    auto* edit = qobject_cast<QPlainTextEdit*>(
        qtbridge::WidgetBackend::Of(Control(page.MoneyWnd(), form.text)->GetSafeHwnd())->Widget());
    ASSERT_NE(edit, nullptr);
    QTextDocument* document = edit->document();
    std::vector<int> columns;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int bar = int(block.text().indexOf(QLatin1Char('|')));
        if (bar < 0)
            continue;
        // A cursor's position counts from the start of the document, so the bar's offset in its
        // line is added to the block's own position. The cursor's rectangle then gives the x where
        // the bar is really drawn, which counting characters would not show beside Chinese labels.
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + bar);
        columns.push_back(edit->cursorRect(cursor).x());
    }
    // Lines without a bar were skipped above, so this count makes sure that a table with lost rows
    // does not pass the comparison below.
    ASSERT_EQ(columns.size(), 16u);
    for (int x : columns)
        EXPECT_NEAR(x, columns.front(), 1);
    page.DestroyWindow();
}
