/*
 * Checks the funds page and the holdings list by feeding JSON answers through the trade server and
 * prices through live, then reading the text the controls show. The builders at the top compose
 * the answers. OpenFunds queues three of them, jumps to the funds page and waits for its requests,
 * after which a test pushes prices, chooses currencies or refreshes. The last test creates the
 * holdings list directly under the parent window and reads the commands that parent receives.
 */
#include "tests/hkstock/HkEntryFixture.h"

#include "engine/StockNowRequestEx.h"
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"
#include "trade/hkstock/JyStockQueryHoldWnd.h"
#include "trade/hkstock/SablonResourceScope.h"

using namespace sablon;
using P = CJyStockQueryCashHoldWnd;
using Lines = std::vector<std::string>;

namespace {

// The body is spliced in as it is, so it must already be valid JSON.
std::string Ok(const std::string& body)
{
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":" + body + "}";
}
// No rows give {"list":[]}, a successful answer without records rather than an error.
std::string List(const Lines& rows)
{
    std::string list;
    for (const std::string& row : rows)
        list += (list.empty() ? "" : ",") + row;
    return Ok("{\"list\":[" + list + "]}");
}
// The ledger figure is what the funds page shows as the balance of a currency other than the base
// one: 5000.00 appears as "5,000.00".
std::string Currency(const char* code, const char* rate, const char* ledger = "5000.00")
{
    return std::string("{\"AvailableBalance\":\"4000.00\",\"LedgerBalance\":\"") + ledger
        + "\",\"CashOnHold\":\"10.00\",\"ExRate\":\"" + rate + "\",\"Currency\":\"" + code
        + "\",\"PurchasingPower\":\"3000.00\"}";
}
// These figures differ from those in Currency (purchasing power 9000 against 3000), so the shown
// text tells which answer a field was filled from.
std::string Money(const char* currency)
{
    return Ok(std::string("{\"AvailableBalance\":\"10000.00\",\"CashOnHold\":\"500.00\",\"TodayBuy\":\"100.00\","
                          "\"TodaySell\":\"50.00\",\"DueTomorrow\":\"25.00\",\"CreditLimit\":\"200000.00\","
                          "\"MarginableValue\":\"12345.60\",\"Currency\":\"")
              + currency + "\",\"PurchasingPower\":\"9000.00\"}");
}
// The code also serves as the name, so a listed row shows it in two cells. Quantities and cost are
// passed as text, as they stand in the answer.
std::string Holding(const std::string& market, const std::string& code, const std::string& qty,
                    const std::string& cost = "90", const std::string& t1 = "0")
{
    return "{\"Market\":\"" + market + "\",\"StockCode\":\"" + code + "\",\"StockName\":\"" + code + "\",\"Qty\":\""
        + qty + "\",\"T+1Qty\":\"" + t1 + "\",\"AvgPrice\":\"" + cost + "\"}";
}

class HkHoldings : public HkEntryFixture {
protected:
    // The funds page of the account, its three answers queued.
    P* OpenFunds(const CTradeAccount& account, const std::string& moneyEx, const std::string& money,
                 const std::string& hold)
    {
        // A second call in the same test keeps the view and sends the account again, so the page
        // is opened anew while prices already known to the quote side remain.
        if (!view)
            MakeView(account);
        else
            FromParent("账号", "", account);
        SettleBuyPage();
        // The answers are queued only after the buy page has settled and before the jump, because
        // the funds page sends its requests as it opens.
        server.QueueAnswer("MoneyEx", moneyEx);
        server.QueueAnswer("Money", money);
        server.QueueAnswer("Hold", hold);
        // Taken before the jump, so the wait below counts only requests sent from here on.
        const size_t before = ReceivedCount();
        FromPage("跳转菜单", std::to_string(CSablonView::ePageCashHold));
        auto* page = dynamic_cast<P*>(view->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(Received(before, 3));
        Idle();
        return page;
    }
    // Reads the cells as shown, so a comparison covers formatting and empty cells too.
    static Lines Row(CSortListCtrl& list, int row)
    {
        Lines cells;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            cells.push_back(list.GetItemText(row, c));
        return cells;
    }
};

} // namespace

// With both prices at 100 the value is 10 * 100 * 1 + 1 * 100 * 7.8 = 1780, and the assets are
// 9975 + 1780 = 11755. Running both row orders proves that the rate follows the row's market and
// not its position.
TEST_F(HkHoldings, TotalsAreConvertedByEachRowsMarketAndTheShownCurrency)
{
    const Lines orders[] = {{Holding("hk", "00700", "10"), Holding("us", "AAPL", "1")},
                            {Holding("us", "AAPL", "1"), Holding("hk", "00700", "10")}};
    bool priced = false;
    for (const Lines& order : orders) {
        SCOPED_TRACE(order[0]);
        P* page = OpenFunds(cash, List({Currency("HKD", "1.0000"), Currency("USD", "7.8000")}), Money("HKD"),
                            List(order));
        ASSERT_NE(page, nullptr);
        // The Money answer is in HKD, which is the first row of the currency list, hence index 0
        // as base and as selection.
        EXPECT_EQ(page->BaseIndex(), 0);
        EXPECT_EQ(page->Currencies().GetCurSel(), 0);
        // Balance = 10000 + 25 + 50 - 100; before any price the totals are
        // empty, and prices known already (the second round) come with the
        // subscription's first answer.
        EXPECT_EQ(page->FieldText(P::IDC_BALANCE), "9,975.000");
        EXPECT_EQ(page->FieldText(P::IDC_POWER), "9,000.00");
        EXPECT_EQ(page->FieldText(P::IDC_FROZEN), "500.00");
        EXPECT_EQ(page->FieldText(P::IDC_VALUE), priced ? "1,780.00" : "");
        priced = true;
        ASSERT_EQ(page->List().GetItemCount(), 2);
        live.Price('H', "00700", 100.0f);
        live.Price('9', "AAPL", 100.0f);
        EXPECT_EQ(page->FieldText(P::IDC_VALUE), "1,780.00");
        EXPECT_EQ(page->FieldText(P::IDC_ASSETS), "11,755.00");
        // The US dollar: its own row's figures and 1780 / 7.8.
        CTestHooks::ChooseItem(&page->Currencies(), 1);
        // 1780 / 7.8 = 228.205, shown as 228.21; added to the ledger balance of 5000 it gives the
        // assets below.
        EXPECT_EQ(page->FieldText(P::IDC_VALUE), "228.21");
        EXPECT_EQ(page->FieldText(P::IDC_BALANCE), "5,000.00");
        EXPECT_EQ(page->FieldText(P::IDC_ASSETS), "5,228.21");
        EXPECT_EQ(page->FieldText(P::IDC_CREDIT), "N / A");
    }
}

// The Money answer carries the same credit figures in every case, so "N / A" results from the
// account type or the chosen currency and not from missing data.
TEST_F(HkHoldings, CreditFiguresOnlyForACreditAccountsBaseCurrency)
{
    struct Case {
        const CTradeAccount* account;
        int currency;
        const char* credit;
        const char* margin;
    };
    const Case cases[] = {{&credit, 0, "200,000.00", "12,345.60"}, {&credit, 1, "N / A", "N / A"},
                          {&cash, 0, "N / A", "N / A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account->m_id + "/" + std::to_string(c.currency));
        P* page = OpenFunds(*c.account, List({Currency("HKD", "1"), Currency("USD", "7.8")}), Money("HKD"), List({}));
        ASSERT_NE(page, nullptr);
        // The page opens on index 0, so only another currency has to be chosen.
        if (c.currency != 0)
            CTestHooks::ChooseItem(&page->Currencies(), c.currency);
        EXPECT_EQ(page->FieldText(P::IDC_CREDIT), c.credit);
        EXPECT_EQ(page->FieldText(P::IDC_MARGIN), c.margin);
    }
}

TEST_F(HkHoldings, OnlyHeldSecuritiesAreListedAndQuoted)
{
    // No holdings: no quote request; a currency change then shows 0.00 and
    // the balance.
    P* page = OpenFunds(cash, List({Currency("HKD", "1"), Currency("USD", "7.8")}), Money("HKD"),
                        List({Holding("hk", "00700", "0")}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->List().GetItemCount(), 0);
    EXPECT_EQ(live.committed, 0);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "");
    // Index 0 is selected already, yet choosing it recalculates the totals: the blank value turns
    // into 0.00.
    CTestHooks::ChooseItem(&page->Currencies(), 0);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "0.00");
    EXPECT_EQ(page->FieldText(P::IDC_ASSETS), "9,975.00");

    // A zero row among others is neither listed nor quoted; T+1 counts.
    page = OpenFunds(cash, List({Currency("HKD", "1"), Currency("USD", "0")}), Money("HKD"),
                     List({Holding("hk", "00700", "0", "90", "200"), Holding("us", "AAPL", "0"),
                           Holding("sh", "600000", "1000", "0")}));
    ASSERT_NE(page, nullptr);
    // AAPL has neither quantity nor T+1 quantity and drops out. 00700 stays because of its 200 at
    // T+1 alone.
    ASSERT_EQ(page->List().GetItemCount(), 2);
    EXPECT_EQ(page->List().GetItemText(0, 3), "200");
    // One subscription covers both listed securities; there is no request per row.
    ASSERT_EQ(live.pending.size(), 1u);
    auto* subscription = dynamic_cast<QuoteRequest::CStockNowRequestEx*>(live.pending[0]);
    ASSERT_NE(subscription, nullptr);
    EXPECT_EQ(subscription->m_stocks.size(), 2u);

    // A price fills the live cells; a cost of 0 has no ratio.
    live.Price(0, "600000", 7.5f);
    // 1000 * 7.50 gives 7500.00 in value, and with a cost of 0 the whole of it is profit. The
    // ratio would divide by that cost, so it shows "--".
    EXPECT_EQ(Row(page->List(), 1), (Lines{"沪股通", "600000", "600000", "1000", "1000", "", "0", "7.50", "7500.00",
                                          "7500.00", "--", "", "0", ""}));
    live.Price('H', "00700", 100.0f);
    // (100 - 90) / 90 = 11.11%, the gain measured against the cost price.
    EXPECT_EQ(page->List().GetItemText(0, 10), "11.11%");
    // The same price again rewrites nothing.
    page->List().SetItemText(0, 8, std::string("kept"));
    // The marker put into the cell would be lost if the row were written again.
    live.Price('H', "00700", 100.0f);
    EXPECT_EQ(page->List().GetItemText(0, 8), "kept");

    // A shown currency of rate 0 converts nothing: "--".
    CTestHooks::ChooseItem(&page->Currencies(), 1);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "--");
    EXPECT_EQ(page->FieldText(P::IDC_ASSETS), "--");

    // 刷新 asks again and replaces the subscription (the old one cancelled).
    const int old = page->Quotes().RequestId();
    // Only the holdings answer is queued; the other two requests of the refresh get the server's
    // own answers.
    server.QueueAnswer("Hold", List({Holding("hk", "00700", "5")}));
    const size_t before = ReceivedCount();
    CTestHooks::Click(CTestHooks::FindControl(page, P::IDC_REFRESH));
    ASSERT_TRUE(Received(before, 3));
    Idle();
    EXPECT_EQ(page->List().GetItemCount(), 1);
    EXPECT_EQ(live.cancelled, std::vector<int>{old});
    EXPECT_EQ(live.pending.size(), 1u);
    // The refresh also puts the selection back to the first currency, although USD was chosen
    // above.
    EXPECT_EQ(page->Currencies().GetCurSel(), 0);

    // A double-click on a holding asks the view for the sell page.
    CTestHooks::DoubleClickCell(&page->List(), 0);
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageSell);
}

// Guards against totals built from holdings that are no longer listed: 10 * 100 = 1000.00 is shown
// first and must disappear when the refresh is refused.
TEST_F(HkHoldings, AFailedHoldingsRefreshLeavesNoOldHoldingInTheTotals)
{
    P* page = OpenFunds(cash, List({Currency("HKD", "1")}), Money("HKD"), List({Holding("hk", "00700", "10")}));
    ASSERT_NE(page, nullptr);
    live.Price('H', "00700", 100.0f);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "1,000.00");

    server.QueueAnswer("Hold", "{\"errno\":\"5\",\"message\":\"持仓查询失败\"}");
    const size_t before = ReceivedCount();
    CTestHooks::Click(CTestHooks::FindControl(page, P::IDC_REFRESH));
    // The refresh sends all three requests; only the holdings one is refused.
    ASSERT_TRUE(Received(before, 3));
    Idle();
    EXPECT_EQ(page->List().GetItemCount(), 0);
    // Blank means that the totals are not known, as before the first price; 0.00 would claim an
    // empty account.
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "");
    EXPECT_EQ(page->FieldText(P::IDC_ASSETS), "");
    // The old subscription's next price counts nothing, nor does a currency
    // change: the list is empty.
    live.Price('H', "00700", 120.0f);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "");
    CTestHooks::ChooseItem(&page->Currencies(), 0);
    EXPECT_EQ(page->FieldText(P::IDC_VALUE), "0.00");
    // With no holdings the assets equal the balance, but have two decimals instead of three:
    // "9,975.00" plus "0" is "9,975.000".
    EXPECT_EQ(page->FieldText(P::IDC_ASSETS) + "0", page->FieldText(P::IDC_BALANCE)); // "%.2f" of "%.3f"
}

// Uses the list without a view, so the parent's command log holds just what the list itself sends
// up.
TEST_F(HkHoldings, TheHoldingsListTellsTheSellableQuantityOfTheHoldersSecurity)
{
    CJyStockQueryHoldWnd list;
    {
        // The scope covers only the Create call and ends with this block.
        CSablonResourceScope scope;
        ASSERT_TRUE(list.Create(CJyStockQueryHoldWnd::IDD, parent.get()));
    }
    list.m_account = cash;
    list.ShowWindow(SW_SHOW);
    auto refresh = [&](const CStock& holder, const std::string& answer) {
        // Cleared for each round, so the comparisons below see only the commands of the latest
        // refresh.
        parent->commands.clear();
        server.QueueAnswer("Hold", answer);
        CCommand command("刷新通知", CCmdVal(), "");
        command.m_stock = holder;
        // A changed id proves that the command started a new query. Without that check the wait
        // below could end at once on the previous round's status.
        const int before = list.LastQueryId();
        CCommand::SendTo(&list, parent.get(), &command);
        EXPECT_NE(list.LastQueryId(), before);
        EXPECT_TRUE(RunUntil([&] { return list.StatusText() != CJyStockListPage::kQuerying; }));
    };
    const CStock tencent('H', "00700");
    // Two rows of the holder's security: one report each, in answer order.
    refresh(tencent, List({Holding("hk", "00700", "300"), Holding("us", "AAPL", "5"), Holding("hk", "00700", "200"),
                           Holding("hk", "00700", "0")}));
    // 300 and 200 are reported separately, not as a sum of 500. The AAPL row is another security,
    // and the row of quantity 0 is neither reported nor counted among the 3 records.
    EXPECT_EQ(parent->commands, (Lines{"刷新可卖数量=300@", "刷新可卖数量=200@"}));
    EXPECT_EQ(list.StatusText(), "持仓查询结果：共 3 条记录");
    EXPECT_EQ(list.List().GetItemCount(), 3);
    // A security not held: none.
    refresh(CStock('H', "00005"), List({Holding("hk", "00700", "300")}));
    EXPECT_TRUE(parent->commands.empty());
    // A refusal shows its message, not an old count over an empty list.
    refresh(tencent, "{\"errno\":\"4\",\"message\":\"会话已过期\"}");
    EXPECT_TRUE(parent->commands.empty());
    EXPECT_EQ(list.StatusText(), "会话已过期");
    EXPECT_EQ(list.List().GetItemCount(), 0);

    // A double-click on a held security hands it up; on a security the
    // quote store does not know, nothing.
    refresh(CStock(), List({Holding("hk", "00700", "300"), Holding("hk", "09999", "100")}));
    CTestHooks::DoubleClickCell(&list.List(), 0);
    // The refresh above had an empty holder and so reported no quantity, which leaves the
    // double-click's command alone in the log.
    EXPECT_EQ(parent->commands, Lines{"双击持仓=@"});
    parent->commands.clear();
    CTestHooks::DoubleClickCell(&list.List(), 1);
    EXPECT_TRUE(parent->commands.empty());
    // The list is a local object and its parent outlives it, so its window is destroyed while the
    // object still exists.
    list.DestroyWindow();
}
