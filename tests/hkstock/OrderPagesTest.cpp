/*
 * Drives the buy, sell and change-order pages through commands and clicks, and checks where each
 * word ends up and what the order entry then shows. A page is opened by its route and then
 * receives commands as if its own entry or orders list had sent them. Quotes are pushed in by
 * hand, while queries and order changes go to the test trade server, so the tests pump the loop
 * before reading a late field. A changed last query id is the sign that a list has asked the
 * server again.
 */
#include "tests/hkstock/HkEntryFixture.h"

#include "outside/brennic/Brennic.h"
#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/PasswordVerifier.h"
#include "tests/support/UnlockCases.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockChgOrderWnd.h"
#include "trade/hkstock/JyStockSellWnd.h"

#include <algorithm>

using namespace sablon;
using W = CJyStockOrderWnd;
using Lines = std::vector<std::string>;

namespace {

const CStock kTencent('H', "00700");

class HkOrderPages : public HkEntryFixture {
protected:
    // The view on the page of the route ("买入", "卖出", "改单").
    CJyStockOrderPage* Open(const char* route)
    {
        // The view is made once per test; later calls only route it to another page, so a loop
        // over routes works on one view.
        if (!view)
            MakeView(cash);
        FromParent("x", route, cash);
        // Null when the current page is not an order page, so callers assert the result before
        // using it.
        return dynamic_cast<CJyStockOrderPage*>(view->GetCurrentPage());
    }
    // A command from the page's order entry.
    static int FromEntry(CJyStockOrderPage* page, const std::string& word, const std::string& value,
                         const CStock& stock = CStock(), const Lines& params = {})
    {
        // The word travels with the entry as its sender. The returned number is the page's own
        // answer: 1 when the word was taken, 0 when it fell through to the base.
        CCommand command(word, CCmdVal(value), "");
        command.m_stock = stock;
        command.m_params = params;
        return CCommand::SendTo(page, &page->Entry(), &command);
    }
};

} // namespace

TEST_F(HkOrderPages, EachPageRoutesEachWordToItsChild)
{
    // Where each word goes: E entry, P panel, V the view (and up), O the
    // orders list, D deals, H holdings, B the base (nothing).
    struct Case {
        const char* word;
        const char* value;
        const char* buy;
        const char* sell;
        const char* change;
    };
    // Two letters mean that the word reaches both children. "刷新通知" is "OD" on the buy page, so its
    // orders and its deals are both read again, while the change page passes it to the entry and
    // the orders.
    const Case cases[] = {
        {"双击今日委托", "H1", "V", "B", "B"},
        {"双击持仓", "", "B", "E", "B"},
        {"切换股票", "", "P", "P", "P"},
        {"清除股票", "", "P", "P", "P"},
        {"点击价格", "1.5", "E", "E", "E"},
        {"双击委托", "H9;证券买入;限价盘;400.2;100;100", "B", "B", "E"},
        {"刷新通知", "0", "OD", "OH", "EO"},
        {"刷新可卖数量", "250", "B", "E", "B"},
        {"别的", "", "B", "B", "B"},
    };
    for (const char* route : {"买入", "卖出", "改单"}) {
        for (const Case& c : cases) {
            // One side is made a std::string because comparing two char pointers would compare
            // addresses.
            const std::string want = route == std::string("买入") ? c.buy : route == std::string("卖出") ? c.sell : c.change;
            SCOPED_TRACE(std::string(route) + " " + c.word + " -> " + want);
            CJyStockOrderPage* page = Open(route);
            ASSERT_NE(page, nullptr);
            W& entry = page->Entry();
            // The sellable quantity is told for the security the entry shows.
            if (c.word == std::string("刷新可卖数量"))
                entry.Picker().SetCurSelStock(kTencent);
            // The entry cuts the sellable quantity down to whole units: 250 with a unit of 100
            // gives the 200 expected below.
            CTestHooks::SetText(CTestHooks::FindControl(&entry, W::IDC_UNIT), "100");
            // Emptied so that the search for the word further down sees nothing from opening the
            // page or from an earlier case.
            parent->commands.clear();
            // The lists that a word reached re-read: their last query changes.
            std::vector<std::pair<char, CJyStockListPage*>> lists;
            // The letters match those in the table, so the last loop can look each list up in the
            // wanted string.
            if (auto* buy = dynamic_cast<CJyStockBuyWnd*>(page))
                lists = {{'O', &buy->OrdersList()}, {'D', &buy->DealsList()}};
            else if (auto* sell = dynamic_cast<CJyStockSellWnd*>(page))
                lists = {{'O', &sell->OrdersList()}, {'H', &sell->HoldList()}};
            else if (auto* change = dynamic_cast<CJyStockChgOrderWnd*>(page))
                lists = {{'O', &change->OrdersList()}};
            std::vector<int> queries;
            for (const auto& list : lists)
                queries.push_back(list.second->LastQueryId());
            const int result = FromEntry(page, c.word, c.value, kTencent);
            EXPECT_EQ(result, want == "B" ? 0 : 1);
            // The word is compared with the start of the recorded text, because a record may carry
            // more after it.
            const bool toView = std::any_of(parent->commands.begin(), parent->commands.end(),
                                            [&](const std::string& s) { return s.rfind(c.word, 0) == 0; });
            EXPECT_EQ(toView, want == "V");
            const std::string word = c.word;
            // A search and not a comparison, since "EO" also includes the entry.
            if (want.find('E') != std::string::npos) {
                if (word == "双击持仓")
                    EXPECT_EQ(entry.Picker().GetSelectedStockCode(), "00700");
                if (word == "点击价格")
                    EXPECT_EQ(entry.Text(W::IDC_PRICE), "1.500");
                if (word == "双击委托")
                    EXPECT_EQ(entry.Loaded().id, "H9");
                if (word == "刷新可卖数量")
                    EXPECT_EQ(entry.Text(W::IDC_MAX), "200");
            } else {
                // On the sell page the case after "刷新可卖数量" expects an empty maximum again, so the
                // 200 must not outlive the next Open.
                EXPECT_TRUE(entry.Loaded().id.empty());
                EXPECT_EQ(entry.Text(W::IDC_MAX), "");
            }
            if (want == "P") {
                // Both words carry 00700. Switching must take it over, while clearing must leave
                // the panel without a code in spite of it.
                const std::string code = CStock(page->Panel().GetStock()).GetCode();
                EXPECT_EQ(code, word == "切换股票" ? "00700" : "");
            }
            for (size_t i = 0; i < lists.size(); ++i)
                EXPECT_EQ(lists[i].second->LastQueryId() != queries[i], want.find(lists[i].first) != std::string::npos)
                    << lists[i].first;
            Idle();
        }
    }
}

TEST_F(HkOrderPages, TheSellPageLoadsADoubleClickedHoldingWithItsSellableQuantity)
{
    auto* page = dynamic_cast<CJyStockSellWnd*>(Open("卖出"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Entry().m_mode, W::eSell);
    CJyStockQueryHoldWnd& holds = page->HoldList();
    // The holdings are answered by the server after the page opens, so row 0 cannot be clicked
    // before the rows are in.
    ASSERT_TRUE(RunUntil([&] { return holds.List().GetItemCount() == 3; }));
    // The book's 00700: 1000 + 200 (T+1) + 300 (T+2) - 100 held - 50 frozen.
    EXPECT_EQ(holds.List().GetItemText(0, 4), "1350");
    CTestHooks::DoubleClickCell(&holds.List(), 0);
    W& entry = page->Entry();
    EXPECT_EQ(entry.Picker().GetSelectedStockCode(), "00700");
    EXPECT_EQ(CStock(page->Panel().GetStock()).GetCode(), "00700");
    // The panel's first quote fills the sell price and the unit; the
    // maximum is the holding's sellable quantity in whole units.
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    // Of the pushed prices 400.0, 399.8 and 400.2, the sell entry takes 399.8.
    EXPECT_EQ(entry.Text(W::IDC_PRICE), "399.800");
    EXPECT_EQ(entry.Text(W::IDC_UNIT), "100");
    ASSERT_TRUE(RunUntil([&] { return entry.Text(W::IDC_MAX) != ""; }));
    // 1350 sellable in units of 100 makes 13 whole units, so 1300.
    EXPECT_EQ(entry.Text(W::IDC_MAX), "1300");
    // "刷新通知" with the security re-reads the holdings, which tell the
    // entry the sellable quantity again.
    CTestHooks::SetText(CTestHooks::FindControl(&entry, W::IDC_MAX), "");
    // The maximum was blanked just above, otherwise the wait below would end at once on the old
    // 1300.
    CCommand refresh("刷新通知", CCmdVal(), "");
    refresh.m_stock = kTencent;
    CCommand::SendTo(page, &entry, &refresh);
    ASSERT_TRUE(RunUntil([&] { return entry.Text(W::IDC_MAX) != ""; }));
    EXPECT_EQ(entry.Text(W::IDC_MAX), "1300");
}

TEST_F(HkOrderPages, AnAcceptedChangeRefreshesTheOrdersAndStaysInChangeMode)
{
    // The limit of 390 lies below the 400.2 asked, so the buy rests unfilled and can still be
    // changed.
    quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
    const std::string id = PlaceLimitBuy(kTencent, 390, 300);
    ASSERT_FALSE(id.empty());

    auto* page = dynamic_cast<CJyStockChgOrderWnd*>(Open("改单"));
    ASSERT_NE(page, nullptr);
    W& entry = page->Entry();
    EXPECT_EQ(entry.Text(W::IDC_SEND), "改单");
    EXPECT_FALSE(entry.Markets().IsWindowEnabled());
    // The orders list hands the order over; the quote fills its price and
    // quantity and the maximum adds what the order has outstanding.
    CCommand load("双击委托", CCmdVal(id + ";证券买入;限价盘;390.000;300;300"), "");
    load.m_stock = kTencent;
    CCommand::SendTo(page, &page->OrdersList(), &load);
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    // The order's own 390 must win over the prices of the quote that has just arrived.
    EXPECT_EQ(entry.Text(W::IDC_PRICE), "390.000");
    EXPECT_EQ(entry.Text(W::IDC_QTY), "300");
    ASSERT_TRUE(RunUntil([&] { return entry.Text(W::IDC_MAX) != ""; }));
    EXPECT_NE(entry.Text(W::IDC_MAX), "0");

    CTestHooks::SetText(CTestHooks::FindControl(&entry, W::IDC_PRICE), "391.000");
    CTestHooks::SetText(CTestHooks::FindControl(&entry, W::IDC_QTY), "200");
    CTestHooks::Reset();
    // The answer is queued before the click because the dialog opens and closes inside it.
    CTestHooks::QueueModalAnswer(IDOK);
    // The count of requests so far is also the index of the next one, which is how the sent change
    // is picked out below.
    const size_t before = ReceivedCount();
    const int listed = page->OrdersList().LastQueryId();
    CTestHooks::Click(CTestHooks::FindControl(&entry, W::IDC_SEND));
    ASSERT_TRUE(Received(before));
    EXPECT_NE(server.ReceivedOf(peers::TestTradeServer::Kind::Request)[before].raw.find("DXR/OrderModify"),
              std::string::npos);
    const std::string sent = server.ReceivedOf(peers::TestTradeServer::Kind::Request)[before].raw;
    // The new price goes out under the old order id: the order is modified, not replaced by a
    // second one.
    EXPECT_NE(sent.find("\"order_price\":\"391.000\""), std::string::npos);
    EXPECT_NE(sent.find("\"order_id\":\"" + id + "\""), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return page->OrdersList().LastQueryId() != listed; }));
    // The list shows the order as changed.
    CJyStockQueryOrderWnd& orders = page->OrdersList();
    // The query id changes when the question goes out, not when the answer arrives, so the rows
    // need a second wait.
    ASSERT_TRUE(RunUntil([&] { return orders.StatusText() != CJyStockListPage::kQuerying; }));
    ASSERT_EQ(orders.List().GetItemCount(), 1);
    EXPECT_EQ(orders.List().GetItemText(0, CJyStockListPage::eColPrice), "391.000");
    EXPECT_EQ(orders.List().GetItemText(0, CJyStockListPage::eColQty), "200");
    // After success the entry keeps its mode and the loaded order, so the same order can be
    // changed once more.
    EXPECT_EQ(entry.m_mode, W::eChange);
    EXPECT_EQ(entry.Loaded().id, id);
    ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "委托结果");
}

TEST_F(HkOrderPages, ALimitOrderLoadedAfterAnAuctionOrderKeepsItsPrice)
{
    // 00005 besides 00700; both priced, so that the panel's subscription
    // answers inside the pick, as the quote server does.
    const CStock hsbc('H', "00005");
    HkQuotes::AddMarket('H', "港股", {{"00005", "汇丰控股", 0x0200, 3, 0, 400, 0, 0},
                                     {"00700", "腾讯控股", 0x0200, 3, 0, 100, 0, 0}});
    live.Price('H', "00700", 400.0f, 399.8f, 400.2f);
    live.Price('H', "00005", 62.5f, 62.45f, 62.55f);
    auto* page = dynamic_cast<CJyStockChgOrderWnd*>(Open("改单"));
    ASSERT_NE(page, nullptr);
    W& entry = page->Entry();
    // Hands an order over as the orders list does on a double-click, with the list as sender.
    const auto load = [&](const std::string& value, const CStock& stock) {
        CCommand command("双击委托", CCmdVal(value), "");
        command.m_stock = stock;
        CCommand::SendTo(page, &page->OrdersList(), &command);
    };
    // An auction order has no price of its own: the 0 shows as an empty field, and the field is
    // disabled.
    load("H1;证券买入;竞价盘;0;300;300", kTencent);
    EXPECT_EQ(entry.Text(W::IDC_PRICE), "");
    EXPECT_FALSE(entry.Price().IsWindowEnabled());

    // The limit order must undo both effects, enabling the field and filling in 62.550. This is
    // the order's price, not the 62.45 of the quote.
    load("H2;证券卖出;限价盘;62.550;400;400", hsbc);
    EXPECT_TRUE(entry.Price().IsWindowEnabled());
    EXPECT_EQ(entry.Text(W::IDC_PRICE), "62.550");
    EXPECT_EQ(entry.Text(W::IDC_QTY), "400");
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDYES); // the maximum may not be known yet
    CTestHooks::QueueModalAnswer(IDCANCEL);
    CTestHooks::Click(CTestHooks::FindControl(&entry, W::IDC_SEND));
    // An empty status line and one modal dialog show that the entry accepted the price and got as
    // far as asking. IDCANCEL then ends the attempt there.
    EXPECT_EQ(entry.Text(W::IDC_STATUS), "");
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 1u);
}

TEST_F(HkOrderPages, UnlockFromAnOrderPageAnswersOneOnlyForTheTradingPassword)
{
    CBrennic::Initial();
    // The password is remembered for the account the page is opened with, since the unlock is
    // checked against that type and id.
    CPasswordVerifier::Remember(cash.m_type, cash.m_id, "trade9");
    ASSERT_NE(Open("买入"), nullptr);
    ExpectUnlockTakesOnlyThePassword("trade9", [&] { return FromPage("解锁", ""); });
    // The verifier is reached through static calls and not through the fixture, so the entry is
    // taken out again by hand.
    CPasswordVerifier::Forget(cash.m_type, cash.m_id);
}
