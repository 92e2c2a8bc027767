// The buy and sell pages, the funds and holdings page and the holdings
// list in the stock view, on a logged-in sample account: command routing,
// layout, the funds totals and the holdings with live prices.

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "tests/stock/StockQuoteFixture.h"
#include "tests/support/OrderAnswerBox.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockBuyWnd.h"
#include "trade/stock/JyStockQueryCashHoldWnd.h"
#include "trade/stock/JyStockQueryHoldWnd.h"
#include "trade/stock/JyStockSellWnd.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"
#include "trade/stock/StockHoldTable.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace mirrel;

namespace {

// Stands in for the window around the view and notes each view command it receives, so a test can
// see what the pages ask of the rest of the program.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1100, 600}, nullptr, 0); }
    ~Parent() override
    {
        // The view's window is a child of this one, and the fixture's TearDown has destroyed it
        // before the members go.
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<std::string> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            auto* c = reinterpret_cast<CCommand*>(lParam);
            // One text per command in the form name|route|value, which lets a test compare all
            // three at once. The return value 1 reports the command as handled.
            commands.push_back(c->m_name + "|" + c->m_route + "|" + c->m_value.GetText());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The fields not passed in are fixed small numbers, different from one another, so that each total
// below shows which of them went into it. Equity is twice the available amount.
TStockMoneyRecord Money(const char* no, const char* name, const char* rate, double available, double senior = 0)
{
    TStockMoneyRecord r;
    r.CurrencyNo = no;
    r.CurrencyName = name;
    r.TradeRate = rate;
    r.Available = available;
    r.Senior = senior;
    r.Equity = available * 2;
    r.Deposit = 10;
    r.PositionProfit = 5;
    r.FrozenDeposit = 1;
    r.FrozenFee = 2;
    return r;
}

} // namespace

TEST(StockFundsTotals, CountEachCurrencyAtItsRateAndLeaveTheBaseRowOut)
{
    const std::vector<TStockMoneyRecord> money = {Money("HKD", "港元", "1", 1000000, 100),
                                                   Money("USD", "美元", "7.8", 7800),
                                                   Money("Base", "基币", "1", 9999999)};
    // Index 0 selects HKD, so USD amounts are multiplied by 7.8. The second text is the first less
    // the senior 100, the third is the equity: 2,000,000 + 15,600 × 7.8. The last is the frozen
    // deposit and fee: 3 + 3 × 7.8 = 26.40. Counting the Base row would add 9,999,999 to the
    // first.
    auto hkd = CJyStockQueryCashHoldWnd::SummaryTexts(money, 0);
    EXPECT_EQ(hkd[0], "1,060,840.00"); // 1,000,000 + 7,800 × 7.8
    EXPECT_EQ(hkd[1], "1,060,740.00");
    EXPECT_EQ(hkd[2], "2,121,680.00");
    EXPECT_EQ(hkd[3], "100.00");
    EXPECT_EQ(hkd[4], "0.00");
    EXPECT_EQ(hkd[5], "132.00"); // (5 + 10) + (5 + 10) × 7.8
    EXPECT_EQ(hkd[6], "26.40");
    // With USD selected each amount is converted by its own rate and divided by that of USD:
    // 128,205.13 + 7,800.
    auto usd = CJyStockQueryCashHoldWnd::SummaryTexts(money, 1);
    EXPECT_EQ(usd[0], "136,005.13"); // 1,000,000 ÷ 7.8 + 7,800
    // The Base row stays selectable: at its rate 1, as HKD.
    EXPECT_EQ(CJyStockQueryCashHoldWnd::SummaryTexts(money, 2)[0], hkd[0]);

    // Three cases without a usable selection: a selected currency whose rate is 0 and cannot
    // divide, an empty list with index -1, and an index beyond the three rows. Each text is then a
    // dash pair, not a number.
    std::vector<TStockMoneyRecord> broken = money;
    broken[1].TradeRate = "0";
    for (const auto& texts : {CJyStockQueryCashHoldWnd::SummaryTexts(broken, 1),
                              CJyStockQueryCashHoldWnd::SummaryTexts({}, -1),
                              CJyStockQueryCashHoldWnd::SummaryTexts(money, 7)})
        for (const std::string& text : texts)
            EXPECT_EQ(text, "--");
}

TEST(StockHoldTable, AvailableQuantitiesAndPriceCells)
{
    // In sz the quantity on hold is taken from T1Qty: 600 − 100 = 500. In hk and us it is taken
    // from Qty: 1000 − 100 = 900.
    TStockHoldRecord sz;
    sz.market = "sz";
    sz.Qty = 1000;
    sz.T1Qty = 600;
    sz.QtyOnHold = 100;
    EXPECT_EQ(CStockHoldTable::Available(sz), 500);
    sz.market = "hk";
    EXPECT_EQ(CStockHoldTable::Available(sz), 900);
    sz.market = "us";
    EXPECT_EQ(CStockHoldTable::Available(sz), 900);

    // 最新价 in the security's digits; the other three from the price
    // received, whatever the digits shown.
    struct Case {
        int qty;
        double cost;
        float price;
        long precision;
        // In the first row the profit is (388.2 − 350) × 1000 = 38200, and 38.2 / 350 gives
        // 10.91%. In the second the value is 100000 × 0.1234 = 12340; the shown 0.12 would give
        // 12000. Without a cost the whole value counts as profit and the ratio is 0.00%, as there
        // is nothing to divide by.
        std::array<std::string, 4> cells; // 最新价, 盈亏比例%, 盈亏, 最新市值
    } const cases[] = {
        {1000, 350.0, 388.2f, 3, {"388.200", "10.91%", "38200.00", "388200.00"}},
        {100000, 0.10, 0.1234f, 2, {"0.12", "23.40%", "2340.00", "12340.00"}}, // finer than its digits
        {100, 0.0, 7.5f, 2, {"7.50", "0.00%", "750.00", "750.00"}},            // no cost: no ratio
        {100, 1.0, 7.5f, 9999, {"7.500000", "650.00%", "650.00", "750.00"}},   // digits kept to six
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(CStockHoldTable::PriceCells(c.qty, c.cost, c.price, c.precision), c.cells);
    }
}

namespace {

class StockTradePagesTest : public StockQuoteFixture {
protected:
    // The base logs the account in first, since the view loads its lists through that login. The
    // account command starts the loading, and the two waits end when the refresh is over and the
    // cache holds the three sample holdings, so a test starts with full lists.
    void SetUp() override
    {
        StockQuoteFixture::SetUp();
        CTestHooks::Reset();
        CMirrelView::RegisterTemplates();
        view = std::make_unique<CMirrelView>();
        ASSERT_TRUE(view->CreateView(&parent));
        view->MoveWindow(0, 0, 1080, 560, TRUE);
        view->ShowWindow(SW_SHOW);
        CCommand command("账号", CCmdVal(), "");
        command.m_account = account;
        ASSERT_EQ(view->OnCommandEx(&parent, &command), 1);
        ASSERT_TRUE(RunUntil([&] { return !view->IsRefreshBusy() && view->GetCache(); }));
        ASSERT_TRUE(RunUntil([&] {
            CStockCache* cache = view->GetCache();
            std::vector<TStockHoldRecord> holds;
            if (cache)
                cache->GetMergedHolds(holds);
            return holds.size() == 3;
        }));
    }
    void TearDown() override
    {
        // A SetUp that failed early leaves no view or one without a window, hence both checks. The
        // view goes before the base takes the login and the server away.
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        view.reset();
        CTestHooks::Reset();
        StockQuoteFixture::TearDown();
    }
    void Switch(int id)
    {
        // Goes through the tree as a user would, so the view's own page switching runs. The short
        // run of the loop lets the new page settle before the test reads it.
        HTREEITEM item = CMirrelView::FindItem(view->GetTree(), view->GetTree().GetRootItem(), id);
        ASSERT_NE(item, nullptr);
        view->GetTree().SelectItem(item);
        RunUntil([] { return false; }, 50);
    }
    static int Refresh(CTradeView& page, int flags)
    {
        // The flags travel as text and are bits: 2 stands for the orders, 4 for the deals and 8
        // for the holdings, so 10 means orders and holdings.
        CCommand notice("刷新通知", CCmdVal(std::to_string(flags)), "");
        return page.OnCommandEx(nullptr, &notice);
    }
    static int Row(CSortListCtrl& list, const std::string& code)
    {
        // The first column holds the code. The result is -1 when no row has it, and it is valid
        // only until the list is filled again.
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.GetItemText(r, 0) == code)
                return r;
        return -1;
    }

    Parent parent;
    std::unique_ptr<CMirrelView> view;
};

} // namespace

TEST_F(StockTradePagesTest, BuyPageRoutesRefreshesAndKeepsTheEntryWidth)
{
    // No switch is needed: the buy page is the one the view opens with.
    auto* buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->GetEntry().m_side, 0);
    EXPECT_EQ(buy->GetOrders().m_embedded, 1);
    EXPECT_EQ(buy->GetDeals().m_embedded, 1);

    // "刷新通知" reaches each list whose bit is set, and only those: the
    // cache's lists change here without a push, so a list shows them only
    // once it is told.
    CStockCache* cache = view->GetCache();
    ASSERT_NE(cache, nullptr);
    // Repeats one row so many times in an answer body shaped like the server's. The rows are
    // identical; the number of them is what the lists are checked for.
    auto rows = [](int count, const char* row) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? "," : "") + row;
        return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + list + "]}}";
    };
    ASSERT_TRUE(cache->ParseOrders(rows(3, R"({"Market":"hk","StockCode":"00700","OSQty":"100","OrderQty":"100",)"
                                           R"("OrderNo":"N","OrderSide":"Buy","InsertTime":"20261217093000"})")));
    ASSERT_TRUE(cache->ParseMatches(rows(2, R"({"MatchID":"M","MatchQty":"100","Market":"hk","StockCode":"00700",)"
                                            R"("OrderSide":"Buy","MatchTime":"20261217093000"})")));
    CSortListCtrl& orderList = buy->GetOrders().GetList();
    CSortListCtrl& dealList = buy->GetDeals().GetList();
    const int ordersBefore = orderList.GetItemCount(), dealsBefore = dealList.GetItemCount();
    // The old counts have to differ from the new 3 and 2, or an unchanged list could not be told
    // from a refreshed one.
    ASSERT_NE(ordersBefore, 3);
    ASSERT_NE(dealsBefore, 2);
    // Bit 1 belongs to neither list, so both keep their old rows although the cache has changed.
    EXPECT_EQ(Refresh(*buy, 1), 1);
    EXPECT_EQ(orderList.GetItemCount(), ordersBefore);
    EXPECT_EQ(dealList.GetItemCount(), dealsBefore);
    // The bits are sent one at a time. The deals follow here while the orders still show the old
    // count, which proves that the notice is not passed to both.
    EXPECT_EQ(Refresh(*buy, 4), 1);
    EXPECT_EQ(orderList.GetItemCount(), ordersBefore);
    EXPECT_EQ(dealList.GetItemCount(), 2);
    EXPECT_EQ(Refresh(*buy, 2), 1);
    EXPECT_EQ(orderList.GetItemCount(), 3);

    // "双击持仓" on the buy page goes to the base: no route, nowhere.
    CCommand holding("双击持仓", CCmdVal(), "");
    holding.m_stock = CStock('H', "00700");
    buy->OnCommandEx(nullptr, &holding);
    // The entry stays empty, as it was before: on this page the double-click loads nothing.
    EXPECT_TRUE(buy->GetEntry().GetCurrentStock().GetCode().empty());

    // Resizing: the entry keeps its width, the lists share the height.
    CRect entry;
    buy->GetEntry().GetWindowRect(&entry);
    buy->MoveWindow(0, 0, 1200, 700, TRUE);
    CRect after;
    buy->GetEntry().GetWindowRect(&after);
    EXPECT_EQ(after.Width(), entry.Width());
    CRect orders, deals;
    buy->GetOrders().GetWindowRect(&orders);
    buy->GetDeals().GetWindowRect(&deals);
    // Coordinates are whole numbers, so this means that the orders end at or above the top of the
    // deals.
    EXPECT_LT(orders.bottom, deals.top + 1);
    // The heights may differ by the separator and one pixel of rounding, no more.
    EXPECT_NEAR(orders.Height(), deals.Height(), CJyStockTradePage::kListSeparator + 1);

    // Dragging the separator moves it.
    CRect gap = buy->GetListSplit().GetGapRect();
    // The middle of the gap is the point least affected by rounding at its edges.
    CPoint from((gap.left + gap.right) / 2, (gap.top + gap.bottom) / 2);
    buy->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // Down, move and up are sent to the page itself, with the button flag set during the move as
    // in a real drag. The pointer ends 100 pixels higher, and the check below asks for more than
    // 50 of them.
    buy->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y - 100));
    buy->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y - 100));
    CRect dragged;
    buy->GetOrders().GetWindowRect(&dragged);
    EXPECT_LT(dragged.Height(), orders.Height() - 50);
}

TEST_F(StockTradePagesTest, HoldingsListLoadsTheEntryAndTheFundsPageShowsLivePrices)
{
    Switch(CMirrelView::ePageSell);
    auto* sell = dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage());
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->GetEntry().m_side, 1);
    CSortListCtrl& holds = sell->GetHolds().GetList();
    ASSERT_EQ(holds.GetItemCount(), 3);
    EXPECT_EQ(CTestHooks::GetText(CTestHooks::FindControl(&sell->GetHolds(), CJyStockListPage::IDC_COUNT)),
              "持仓查询：共 3 条记录");
    // The orders bit leaves the holdings alone; with the holdings bit the
    // live-price request is replaced.
    const int quoteId = sell->GetHolds().GetTable().GetQuoteId();
    EXPECT_EQ(Refresh(*sell, 2), 1);
    EXPECT_EQ(sell->GetHolds().GetTable().GetQuoteId(), quoteId);
    // 10 is 8 + 2. Compared with the call before, the holdings bit is the sole difference, so the
    // new id is due to it.
    EXPECT_EQ(Refresh(*sell, 10), 1);
    EXPECT_NE(sell->GetHolds().GetTable().GetQuoteId(), quoteId);
    const int tencent = Row(holds, "00700");
    ASSERT_GE(tencent, 0);
    EXPECT_EQ(holds.GetItemText(tencent, CStockHoldTable::eAvailable), "1000");
    // The live price arrives with the first notice of the quote request.
    ASSERT_TRUE(RunUntil([&] { return holds.GetItemText(tencent, CStockHoldTable::ePrice) != "-"; }));
    EXPECT_EQ(holds.GetItemText(tencent, CStockHoldTable::ePrice), "388.200");
    // 1000 shares at 388.2.
    EXPECT_EQ(holds.GetItemText(tencent, CStockHoldTable::eValue), "388200.00");

    // An unknown security keeps "-" and is not loaded by a double-click.
    const int unknown = Row(holds, "MSFT");
    ASSERT_GE(unknown, 0);
    EXPECT_EQ(holds.GetItemText(unknown, CStockHoldTable::ePrice), "-");
    CTestHooks::DoubleClickCell(&holds, unknown);
    EXPECT_TRUE(sell->GetEntry().GetCurrentStock().GetCode().empty());

    // A double-click loads the holding into the entry and the chart.
    parent.commands.clear();
    // The noted commands were cleared just before, so those found below stem from this
    // double-click.
    CTestHooks::DoubleClickCell(&holds, tencent);
    EXPECT_EQ(sell->GetEntry().GetCurrentStock().GetCode(), "00700");
    EXPECT_EQ(sell->GetEntry().GetMarketIndex(), 0);
    bool chart = false;
    // Looks for the chart command anywhere among the noted ones, so further commands and their
    // order do not matter.
    for (const std::string& c : parent.commands)
        chart = chart || c == "设置品种|行情.分析|分时或K线";
    EXPECT_TRUE(chart);

    // A resting sell of every AAPL share: nothing available, nothing loaded.
    CTestHooks::Click(CTestHooks::FindControl(&sell->GetEntry(), CJyStockOrderWnd::IDC_CLEAR));
    // The entry still held 00700. It has to be empty now, or the check after the next double-click
    // could not show that nothing was loaded.
    ASSERT_TRUE(sell->GetEntry().GetCurrentStock().GetCode().empty());
    auto* order = new CEntrustRequest;
    order->m_account = account;
    order->trade_type = 7;
    order->order_qty = 100;
    // A sell at 999, far above the quote of about 190, finds no buyer, so the order rests and
    // keeps its 100 shares on hold.
    order->order_price = 999;
    order->stock = CStock('9', "AAPL");
    // A plain delegate sends the order and nobody reads its answer here. The test waits for the
    // effect in the list instead: 100 held less 100 on hold leaves 0.
    CRequestDelegate sender;
    sender.CommitRequest(order);
    // The row is looked up again in each round, as a refresh may fill the list anew and move it.
    ASSERT_TRUE(RunUntil([&] { return holds.GetItemText(Row(holds, "AAPL"), CStockHoldTable::eAvailable) == "0"; }));
    CTestHooks::DoubleClickCell(&holds, Row(holds, "AAPL"));
    EXPECT_TRUE(sell->GetEntry().GetCurrentStock().GetCode().empty());

    // The funds and holdings page: HKD selected, the Base row left out.
    Switch(CMirrelView::ePageCashHold);
    auto* cash = dynamic_cast<CJyStockQueryCashHoldWnd*>(view->GetCurrentPage());
    ASSERT_NE(cash, nullptr);
    CWnd* currency = CTestHooks::FindControl(cash, CJyStockQueryCashHoldWnd::IDC_CURRENCY);
    EXPECT_EQ(CTestHooks::GetText(currency), "港币");
    EXPECT_EQ(CTestHooks::GetText(CTestHooks::FindControl(cash, CJyStockQueryCashHoldWnd::IDC_MORTGAGE)), "0.00");
    // HKD 1,000,000 + CNY 200,000 × 1.1 + USD 50,000 × 7.8.
    EXPECT_EQ(CTestHooks::GetText(CTestHooks::FindControl(cash, CJyStockQueryCashHoldWnd::IDC_BUYING_POWER)),
              "1,610,000.00");
    CSortListCtrl& list = cash->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    // The funds page has a table and a live-price request of its own, so its prices are awaited
    // separately from those of the sell page.
    const int first = cash->GetTable().GetQuoteId();
    EXPECT_GT(first, 0);
    ASSERT_TRUE(RunUntil([&] { return list.GetItemText(Row(list, "AAPL"), CStockHoldTable::ePrice) != "-"; }));
    EXPECT_EQ(list.GetItemText(Row(list, "AAPL"), CStockHoldTable::ePrice), "190.50");
    EXPECT_EQ(list.GetItemText(Row(list, "MSFT"), CStockHoldTable::ePrice), "-");
    Refresh(*cash, 8);
    // The holdings bit replaces the request here too, and the three rows remain.
    EXPECT_NE(cash->GetTable().GetQuoteId(), first);
    EXPECT_EQ(list.GetItemCount(), 3);

    // A double-click on a holding switches to the sell page.
    CTestHooks::DoubleClickCell(&list, 0);
    // Gives the view time to change the page before the current one is asked for.
    RunUntil([] { return false; }, 50);
    EXPECT_NE(dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage()), nullptr);
}

TEST_F(StockTradePagesTest, TheBuyAndSellPagesSendWhatTheBoxConfirmed)
{
    // Whatever reaches the entry while its box is open (the floating trade
    // area leaves the quote area and the pages live under it) changes what
    // the entry shows, never what goes out.
    struct Path {
        // One way of sending an order: the page, the index in the order type list, the exact text
        // of the confirmation box and the members expected in the request. The box and the request
        // are written out separately, so a difference between them shows.
        const char* what;
        int page;
        int type;
        const char* box;
        std::string members;
    };
    const Path paths[] = {
        {"buy, 限价盘", CMirrelView::ePageBuy, 4,
         "证 券 代 码：00700\n委 托 价 格：388.400\n委 托 数 量：100\n交 易 类 型：限价盘\n",
         ", \"market\":\"hk\", \"stock_code\":\"00700\", \"order_price\":\"388.400\", \"order_side\":\"Buy\", "
         "\"trade_type\":\"LO\", \"order_qty\":100"},
        // 竞价盘 sends the price in the box, and the confirmation shows it.
        {"sell, 竞价盘", CMirrelView::ePageSell, 3,
         "证 券 代 码：00700\n委 托 价 格：388.400\n委 托 数 量：100\n交 易 类 型：竞价盘\n",
         ", \"market\":\"hk\", \"stock_code\":\"00700\", \"order_price\":\"388.400\", \"order_side\":\"Sell\", "
         "\"trade_type\":\"AO\", \"order_qty\":100"},
    };
    // Longer than the usual five seconds of RunUntil, and spent only if the quote is late.
    constexpr int kQuoteWaitMs = 20000;
    using W = CJyStockOrderWnd;
    // Shared by reference with the lambdas below, which are built once but run later. It is set
    // anew in each run, so they act on the entry of the page shown at that time.
    W* entry = nullptr;
    const auto item = [&](UINT id) { return CTestHooks::FindControl(entry, id); };
    const auto notice = [](const char* topic, const CStock& stock) {
        CStock copy = stock;
        // The pointer refers to a local copy and is valid for the length of this call only.
        CAlterRequest::Notify(topic, &copy);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"a quote click of another market", [&] { notice("单击品种", CStock(1, "000001")); }},
        {"a keyboard-sprite pick of another market", [&] { notice("键盘切换品种", CStock('9', "AAPL")); }},
        {"the other side", [&] { CTestHooks::Click(item(entry->m_side == 0 ? W::IDC_SELL : W::IDC_BUY)); }},
        {"a deal pushed, the lists refilled", [&] {
             server.SendPush(3, "{\"MatchID\":\"990\",\"MatchQty\":\"100\",\"Market\":\"hk\",\"OrderSide\":"
                                "\"Buy\",\"StockCode\":\"00700\",\"MatchPrice\":\"388.4\"}");
             RunUntil([] { return false; }, 300);
         }},
        {"keys typed into the fields", [&] {
             CTestHooks::ChooseItem(item(W::IDC_ORDER_TYPE), 1);
             for (UINT id : {W::IDC_PRICE, W::IDC_QTY}) {
                 item(id)->SetFocus();
                 CTestHooks::TypeText("9");
             }
         }},
    };
    // A separate copy, so that the last entry can walk through kinds without meeting itself. With
    // the undisturbed run in front and the combined one at the end there are seven entries, which
    // makes fourteen runs over the two paths.
    auto disturbances = kinds;
    disturbances.insert(disturbances.begin(), {"nothing", [] {}});
    disturbances.push_back({"all of them", [&] {
                                for (const auto& kind : kinds)
                                    kind.second();
                            }});
    for (const Path& path : paths) {
        for (const auto& [what, disturb] : disturbances) {
            SCOPED_TRACE(std::string(path.what) + ", " + what);
            Switch(path.page);
            auto* page = dynamic_cast<CJyStockTradePage*>(view->GetCurrentPage());
            ASSERT_NE(page, nullptr);
            entry = &page->GetEntry();
            // The page's own side, should a run have turned it.
            CTestHooks::Click(item(path.page == CMirrelView::ePageBuy ? W::IDC_BUY : W::IDC_SELL));
            CTestHooks::ChooseItem(item(W::IDC_MARKET), 0);
            entry->Picker().SetCurSelStock(CStock('H', "00700"));
            // The quote first: the checks before the box read it. A loaded
            // machine may take a while; the wait ends as soon as it is there.
            ASSERT_TRUE(RunUntil([&] { return entry->IsQuoteFilled() != 0; }, kQuoteWaitMs));
            CTestHooks::ChooseItem(item(W::IDC_ORDER_TYPE), path.type);
            // Set after the stock and its quote are in, so the order is made of these values
            // whatever the entry filled in before.
            CTestHooks::SetText(item(W::IDC_PRICE), "388.400");
            CTestHooks::SetText(item(W::IDC_QTY), "100");
            // Done before the answers are queued, so that the boxes looked at later belong to this
            // run and not to the one before.
            CTestHooks::Reset();
            CTestHooks::QueueMessageBoxAnswer(IDYES); // should the maximum be below the quantity
            std::string box;
            // The callback runs while the box is open and before it is confirmed with IDOK. The
            // text is taken first and the entry changed after it, so box holds what was shown at
            // the moment of the confirmation.
            CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
                box = static_cast<CJYMsgBox&>(dialog).GetText();
                disturb();
            });
            // The count before the click is also the index of the new order in the list, which the
            // comparison below uses.
            const size_t sent = Received("OrderInsert").size();
            CTestHooks::Click(item(W::IDC_SEND));
            // Holds without a wait, because the click returns after the box has been answered.
            EXPECT_EQ(box, path.box);
            ASSERT_TRUE(RunUntil([&] { return Received("OrderInsert").size() > sent; }));
            // The whole request is compared with the values typed before the box, so a side,
            // stock, price, type or quantity taken from the changed entry fails.
            EXPECT_EQ(Received("OrderInsert")[sent], Expected("OrderInsert", path.members));
            // The answer names what was sent.
            ASSERT_TRUE(RunUntil([] { return OrderAnswerBox() != nullptr; }));
            // A box with another caption, such as a notice of a deal, may be the one found. The
            // stock code is looked for in an order result only.
            if (OrderAnswerBox()->caption == "委托结果") {
                EXPECT_NE(OrderAnswerBox()->text.find("证 券 代 码: 00700"), std::string::npos);
            }
        }
    }
}
