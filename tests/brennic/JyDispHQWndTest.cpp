// The quote panel against the test quote server.

#include "outside/brennic/JyDispHQWnd.h"

#include "BrennicScreens.h"

#include "QuoteFixture.h"

#include "engine/Command.h"
#include "platform/core/File.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// A stock page: holds the panel and records what it is told.
class Page : public CWnd {
public:
    // Holds copies of the command's fields, because the command belongs to its sender, often as a
    // local variable, and may be gone after the message.
    struct Told {
        std::string name, value;
        std::vector<std::string> params;
    };
    std::vector<Told> told;

    Page() { CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 260, 280}, nullptr, 0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_VIEW_COMMAND carries a CCommand pointer in lParam. It is recorded and answered with 1
        // here, without going on to CWnd.
        if (message == WM_VIEW_COMMAND) {
            auto* command = reinterpret_cast<CCommand*>(lParam);
            told.push_back({command->m_name, command->m_value.GetText(), command->m_params});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class JyDispHQWndTest : public QuoteFixture {
protected:
    void TearDown() override
    {
        // The panel is destroyed before the base fixture takes down the quote side that feeds it.
        panel.reset();
        QuoteFixture::TearDown();
    }

    // Sends the panel the same command a page would. The value holds only the code, and m_stock
    // carries the market with it.
    void Switch(const CStock& stock)
    {
        CCommand command("切换股票", CCmdVal(stock.GetCode()), "");
        command.m_stock = stock;
        CCommand::SendTo(panel.get(), &page, &command);
    }

    // Counts the quote messages for one code at one last price. params[0] is the last price as
    // text, and the test for empty params comes first so that the index is valid.
    int QuotesFor(const std::string& code, const std::string& last) const
    {
        int n = 0;
        for (const Page::Told& t : page.told)
            n += t.name == "个股行情" && t.value == code && !t.params.empty() && t.params[0] == last;
        return n;
    }

    // The page is declared before the panel, so it is still there when the panel is destroyed.
    Page page;
    std::unique_ptr<CJyDispHQWnd> panel = std::make_unique<CJyDispHQWnd>();
};

} // namespace

TEST_F(JyDispHQWndTest, FollowsPushesAndKeepsOneSubscriptionAcrossASwitch)
{
    panel->SetType(1);
    ASSERT_TRUE(panel->Create(&page));
    panel->MoveWindow(0, 0, 240, 12 * CJyDispHQWnd::kRowHeight);

    Switch(CStock(0, "600000"));
    // The subscription reaches the peer only as messages are pumped, so the test waits for it and
    // does not check at once.
    ASSERT_TRUE(Pump([&] { return peer.Subscription().size() == 1; }));
    const int first = panel->GetSubscriptionId();
    EXPECT_NE(first, 0);

    peer.SetReportTime(kTradeDate, 100000);
    peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) {
        q.last = 10.55f;
        q.askPrice[0] = 10.56f;
        q.bidPrice[0] = 10.54f;
    });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return QuotesFor("600000", "10.550") > 0; }));
    // This reference points into the page's vector and holds only until another command is
    // recorded, so the params are checked before the next Switch.
    const Page::Told& told = page.told.back();
    ASSERT_EQ(told.params.size(), 5u);
    EXPECT_EQ(told.params[1], "10.540"); // a sell takes the bid
    EXPECT_EQ(told.params[2], "10.560"); // a buy takes the ask

    // The same security again keeps its subscription and tells its quote
    // again at once; another one replaces it.
    const int quotes = QuotesFor("600000", "10.550");
    // Nothing is pumped between this Switch and the two checks, so the repeated quote has to come
    // from within the command itself.
    Switch(CStock(0, "600000"));
    EXPECT_EQ(panel->GetSubscriptionId(), first);
    EXPECT_EQ(QuotesFor("600000", "10.550"), quotes + 1);
    Switch(CStock(1, "000001"));
    ASSERT_TRUE(Pump([&] {
        const auto now = peer.Subscription();
        // One entry with market 1 means the old subscription was replaced, not joined by a second
        // one.
        return now.size() == 1 && now[0].market == 1;
    }));
    EXPECT_NE(panel->GetSubscriptionId(), first);
    // Both securities change before a single push. Once 12.340 has arrived, a count of zero for
    // 10.600 shows that the dropped security is no longer passed on.
    peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.last = 10.60f; });
    peer.UpdateQuote(1, "000001", [](peers::PeerQuote& q) { q.last = 12.34f; });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return QuotesFor("000001", "12.340") > 0; }));
    EXPECT_EQ(QuotesFor("600000", "10.600"), 0);

    // A click on a price hands it to the page.
    page.told.clear();
    CTestHooks::Pump();
    // Rows count from 0 and the click lands four pixels below the top of row 1, which shows the
    // last price, so the page should get 12.340.
    const int lastRow = 1;
    ::SendMessage(panel->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(20, lastRow * CJyDispHQWnd::kRowHeight + 4));
    ASSERT_FALSE(page.told.empty());
    EXPECT_EQ(page.told.back().name, "点击价格");
    EXPECT_EQ(page.told.back().value, "12.340");

    // Clearing ends the subscription.
    CCommand clear("清除股票", CCmdVal(""), "");
    CCommand::SendTo(panel.get(), &page, &clear);
    // The panel's id drops to 0 at once, while the peer hears of it only after pumping.
    EXPECT_EQ(panel->GetSubscriptionId(), 0);
    ASSERT_TRUE(Pump([&] { return peer.Subscription().empty(); }));
}

// The headline measures as the quote list does: a contract against its
// previous settlement, a stock against its previous close. A last price a
// float hair off the reference shows a change of zero, without a sign and
// flat; a real change keeps its sign and colour.
TEST_F(JyDispHQWndTest, TheHeadlineMeasuresAgainstTheReferenceTheListUses)
{
    panel->SetType(1);
    ASSERT_TRUE(panel->Create(&page));
    peer.SetReportTime(kTradeDate, 100000);
    // 600519 has a settlement of 1400 but is measured against its close: 1510 - 1500 = +10, and 10
    // / 1500 = 0.67%. The contract goes the other way: 72600 - 72700 = -100, or -0.14%, although
    // it stands above its close of 72000. The two cases 0.00001 off 7.52 must round to a plain
    // 0.000 with no sign.
    const struct {
        uint8_t market;
        const char* code;
        float prevClose, prevSettle, last;
        const char* change;
        const char* rate;
        COLORREF colour;
    } cases[] = {
        {0, "600000", 7.52f, 0, 7.52f - 0.00001f, "0.000", "0.00%", CJyDispHQWnd::kFlat},
        {0, "600000", 7.52f, 0, 7.52f + 0.00001f, "0.000", "0.00%", CJyDispHQWnd::kFlat},
        {0, "600000", 7.52f, 0, 7.40f, "-0.120", "-1.", CJyDispHQWnd::kDown},
        {0, "600000", 7.52f, 0, 7.64f, "+0.120", "+1.", CJyDispHQWnd::kUp},
        {0, "600519", 1500, 1400, 1510, "+10.000", "+0.67%", CJyDispHQWnd::kUp},
        {65, "CU2602", 72000, 72700, 72600, "-100.000", "-0.14%", CJyDispHQWnd::kDown},
        {65, "CU2602", 72700, 72000, 72000, "0.000", "0.00%", CJyDispHQWnd::kFlat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.change);
        Switch(CStock(c.market, c.code));
        peer.UpdateQuote(c.market, c.code, [&](peers::PeerQuote& q) {
            q.prevClose = c.prevClose;
            q.prevSettle = c.prevSettle;
            q.last = c.last;
        });
        peer.PushChanged();
        // Several cases in a row use the same code, so the code alone would already match the
        // previous case's quote. Waiting for the last price and the close too makes sure the new
        // figures are in.
        ASSERT_TRUE(Pump([&] {
            const CStock& shown = panel->GetStock();
            return shown.GetCode() == c.code && shown.NewPrice() == c.last && shown.PrevClose() == c.prevClose;
        }));
        const CJyDispHQWnd::THeadline line = panel->Headline();
        EXPECT_EQ(line.change, c.change);
        // rfind with position 0 tests for a prefix. The entries "-1." and "+1." thus leave the
        // decimals open, while the longer ones fix the whole rate.
        EXPECT_EQ(line.rate.rfind(c.rate, 0), 0u) << line.rate;
        EXPECT_EQ(line.colour, c.colour);
    }
}

TEST_F(JyDispHQWndTest, ScreenGrab)
{
    const std::string folder = ScreensFolder();
    if (folder.empty())
        GTEST_SKIP() << "ORVEL_SCREENS_DIR not set";
    panel->SetType(1);
    ASSERT_TRUE(panel->Create(&page));
    panel->MoveWindow(0, 0, 240, 12 * CJyDispHQWnd::kRowHeight);
    Switch(CStock(0, "600000"));
    peer.SetReportTime(kTradeDate, 100000);
    // Sets the last price one percent above the previous close, so the picture shows a rise.
    peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.last = q.prevClose * 1.01f; });
    peer.PushChanged();
    // The first command told to the page is the sign that a quote has arrived. Grabbing earlier
    // could catch a panel without figures.
    ASSERT_TRUE(Pump([&] { return !page.told.empty(); }));
    const std::string path = folder + "/quote-panel.png";
    EXPECT_TRUE(CTestHooks::Grab(panel.get(), path));
    EXPECT_TRUE(core::file::Exists(path));
}
