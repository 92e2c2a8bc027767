// A stock sub-account trading end to end: the test quote and trade
// servers, the account logged in through Engine, the stock view with its
// buy, cancel and sell pages, the quote panel's price, pushes into the
// lists, the banner and live prices from the ticking quote server.

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/PeerJson.h"
#include "tests/stock/StockQuoteFixture.h"
#include "tests/support/AccountQueryRequest.h"
#include "tests/support/PlacedPushes.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockBuyWnd.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/JyStockSellWnd.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"
#include "trade/stock/StockHoldTable.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

// Order list columns: 证券代码, 未成交, 委托编号.
constexpr int kOrderCode = 1;
constexpr int kOrderOutstanding = 11;
constexpr int kOrderNo = 13;

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "trade area", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1100, 600}, nullptr, 0); }
    ~Parent() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<std::string> titles;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            auto* c = reinterpret_cast<CCommand*>(lParam);
            if (c->m_name == "标题")
                titles.push_back(c->m_value.GetText());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StockTradeEndToEndTest : public StockQuoteFixture {
protected:
    void TearDown() override
    {
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        view.reset();
        CTestHooks::Reset();
        StockQuoteFixture::TearDown();
    }
    // The account's view, shown and logged in; its chain of queries runs.
    void LogIn()
    {
        CMirrelView::RegisterTemplates();
        view = std::make_unique<CMirrelView>();
        ASSERT_TRUE(view->CreateView(&parent));
        view->MoveWindow(0, 0, 1080, 560, TRUE);
        view->ShowWindow(SW_SHOW);
        CCommand login("账号", CCmdVal(), "");
        login.m_account = account;
        ASSERT_EQ(view->OnCommandEx(&parent, &login), 1);
    }
    void Switch(int id)
    {
        HTREEITEM item = CMirrelView::FindItem(view->GetTree(), view->GetTree().GetRootItem(), id);
        ASSERT_NE(item, nullptr);
        view->GetTree().SelectItem(item);
        RunUntil([] { return false; }, 50);
    }
    static int Row(CSortListCtrl& list, int column, const std::string& text)
    {
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.GetItemText(r, column) == text)
                return r;
        return -1;
    }
    bool BoxCaptioned(const std::string& caption, size_t after) const
    {
        const auto& boxes = CTestHooks::MessageBoxes();
        for (size_t i = after; i < boxes.size(); ++i)
            if (boxes[i].caption == caption)
                return true;
        return false;
    }
    // Buys 00700 through the buy page's entry at the given price; the new
    // order's result box text.
    std::string Buy(CJyStockBuyWnd& buy, const std::string& price, int qty)
    {
        CJyStockOrderWnd& entry = buy.GetEntry();
        CTestHooks::SetText(CTestHooks::FindControl(&entry, CJyStockOrderWnd::IDC_PRICE), price);
        CTestHooks::SetText(CTestHooks::FindControl(&entry, CJyStockOrderWnd::IDC_QTY), std::to_string(qty));
        const size_t before = CTestHooks::MessageBoxes().size();
        CTestHooks::QueueMessageBoxAnswer(IDYES); // in case the maximum is not back yet
        CTestHooks::QueueModalAnswer(IDOK);
        CTestHooks::Click(CTestHooks::FindControl(&entry, CJyStockOrderWnd::IDC_SEND));
        EXPECT_TRUE(RunUntil([&] { return BoxCaptioned("委托结果", before) || BoxCaptioned("委托提示", before); }));
        const CTestHooks::MessageBoxCall box = CTestHooks::MessageBoxes().back();
        EXPECT_EQ(box.caption, "委托结果") << box.text;
        CTestHooks::Reset();
        return box.text;
    }
    static std::string OrderIdOf(const std::string& result)
    {
        const std::string label = "委 托 单 号: ";
        const size_t at = result.find(label);
        if (at == std::string::npos)
            return {};
        std::string id = result.substr(at + label.size());
        while (!id.empty() && id.back() == ' ')
            id.pop_back();
        return id;
    }

    // The server's own row of 00700, asked now: quantity, frozen shares and
    // average price (-1 and 0 when it lists none).
    struct THolding {
        int qty = -1, onHold = -1;
        double average = 0;
    };
    THolding BookHolding()
    {
        THolding holding;
        for (const peers::PeerJson& row : BookRows("Hold"))
            if (row.Str("StockCode") == "00700") {
                holding.qty = std::stoi(row.Str("Qty"));
                holding.onHold = std::stoi(row.Str("QtyOnHold"));
                holding.average = std::stod(row.Str("AvgPrice"));
            }
        return holding;
    }
    // The rows of the server's own answer to `word`, asked now.
    std::vector<peers::PeerJson> BookRows(const char* word)
    {
        struct Ask : CRequestDelegate {
            void OnResponse(CRequest*) override { answered = true; }
            bool answered = false;
        } ask;
        auto* query = new AccountQueryRequest(account, word);
        query->AddRef();
        ask.CommitRequest(query);
        EXPECT_TRUE(RunUntil([&] { return ask.answered; }));
        peers::PeerJson answer;
        EXPECT_TRUE(peers::PeerJson::Parse(query->m_text, answer)) << query->m_text;
        query->Release();
        const peers::PeerJson* body = answer.Find("body");
        const peers::PeerJson* list = body ? body->Find("list") : nullptr;
        return list ? list->items : std::vector<peers::PeerJson>();
    }
    // A limit order for 00700 at the quote: at the ask or the bid, so it
    // fills at once, or far from them, so it rests.
    CEntrustRequest* LimitOrder(bool buy, int qty, bool rests)
    {
        peers::PeerQuote quote;
        EXPECT_TRUE(quotePeer.ReadQuote('H', "00700", quote));
        auto* order = new CEntrustRequest;
        order->m_account = account;
        order->action = 0;
        order->trade_type = buy ? 6 : 7; // a limit order
        order->order_qty = qty;
        order->order_price = rests ? (buy ? quote.bidPrice[0] / 2 : quote.askPrice[0] * 2)
                                   : (buy ? quote.askPrice[0] : quote.bidPrice[0]);
        order->stock = CStock('H', "00700");
        return order;
    }

    Parent parent;
    std::unique_ptr<CMirrelView> view;
};

} // namespace

TEST_F(StockTradeEndToEndTest, BuyCancelAndHoldingsAgainstTheTestServers)
{
    CTestHooks::Reset();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return !view->IsRefreshBusy() && view->GetCache(); }));

    // The buy page with its lists filled from the cache.
    auto* buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        return CTestHooks::GetText(CTestHooks::FindControl(&buy->GetOrders(), CJyStockListPage::IDC_COUNT))
            == "今日委托查询：共 0 条记录";
    }));

    // A Hong Kong security picked in the quote area; its price from the
    // quote panel: a buy takes the ask.
    CStock tencent('H', "00700");
    CAlterRequest::Notify("单击品种", &tencent);
    CJyStockOrderWnd& entry = buy->GetEntry();
    CWnd* price = CTestHooks::FindControl(&entry, CJyStockOrderWnd::IDC_PRICE);
    ASSERT_TRUE(RunUntil([&] { return !CTestHooks::GetText(price).empty(); }));
    EXPECT_EQ(CTestHooks::GetText(price), "388.400");
    EXPECT_EQ(CTestHooks::GetText(CTestHooks::FindControl(&entry, CJyStockOrderWnd::IDC_UNIT)), "100");

    // A crossing buy: 委托结果, then the pushes put it into both lists and
    // the banner follows at the next tick.
    parent.titles.clear();
    const std::string crossed = OrderIdOf(Buy(*buy, "388.400", 100));
    ASSERT_FALSE(crossed.empty());
    CSortListCtrl& orders = buy->GetOrders().GetList();
    CSortListCtrl& deals = buy->GetDeals().GetList();
    // The order's pushes may come over more than one cache tick: its last
    // state leaves nothing outstanding.
    ASSERT_TRUE(RunUntil([&] {
        const int at = Row(orders, kOrderNo, crossed);
        return at >= 0 && deals.GetItemCount() == 1 && orders.GetItemText(at, kOrderOutstanding) == "0";
    }));
    EXPECT_EQ(orders.GetItemText(Row(orders, kOrderNo, crossed), kOrderCode), "00700");
    ASSERT_TRUE(RunUntil([&] { return !parent.titles.empty(); }));
    EXPECT_NE(parent.titles.back().find("您的购买力"), std::string::npos);
    // The funds push of the fill values the holdings as the funds answer
    // does: 1,000 of the 1,100 shares of 00700 were bought at 350.
    const auto& money = view->GetCache()->Money();
    const auto hkd = std::find_if(money.begin(), money.end(), [](const auto& r) { return r.CurrencyNo == "HKD"; });
    ASSERT_NE(hkd, money.end());
    EXPECT_GT(hkd->PositionProfit, 10000.0);
    EXPECT_GT(hkd->Equity, hkd->Available);

    // A resting buy, cancelled from the cancel page.
    const std::string resting = OrderIdOf(Buy(*buy, "385.000", 200));
    ASSERT_FALSE(resting.empty());
    ASSERT_TRUE(RunUntil([&] { return Row(orders, kOrderNo, resting) >= 0; }));
    EXPECT_EQ(orders.GetItemText(Row(orders, kOrderNo, resting), kOrderOutstanding), "200");
    Switch(CMirrelView::ePageCancel);
    auto* cancel = dynamic_cast<CJyStockCancelWnd*>(view->GetCurrentPage());
    ASSERT_NE(cancel, nullptr);
    CSortListCtrl& open = cancel->GetList();
    ASSERT_TRUE(RunUntil([&] { return Row(open, kOrderNo, resting) >= 0; }));
    CTestHooks::TickRow(&open, Row(open, kOrderNo, resting), true);
    CTestHooks::Click(CTestHooks::FindControl(cancel, CJyStockCancelWnd::IDC_CANCEL));
    ASSERT_TRUE(RunUntil([&] { return Row(open, kOrderNo, resting) < 0; }));
    EXPECT_FALSE(BoxCaptioned("撤单提示", 0));

    Switch(CMirrelView::ePageBuy);
    buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    CSortListCtrl& after = buy->GetOrders().GetList();
    // The cancel's push may reach the cache a tick after the cancel page
    // dropped the row.
    EXPECT_TRUE(RunUntil([&] {
        const int at = Row(after, kOrderNo, resting);
        return at >= 0 && after.GetItemText(at, kOrderOutstanding) == "0";
    }));

    // The sell page's holdings: the bought shares, at live prices.
    Switch(CMirrelView::ePageSell);
    auto* sell = dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage());
    ASSERT_NE(sell, nullptr);
    CSortListCtrl& holds = sell->GetHolds().GetList();
    ASSERT_TRUE(RunUntil([&] {
        const int row = Row(holds, CStockHoldTable::eCode, "00700");
        return row >= 0 && holds.GetItemText(row, CStockHoldTable::eQty) == "1100"
            && holds.GetItemText(row, CStockHoldTable::ePrice) != "-";
    }));
    const int row = Row(holds, CStockHoldTable::eCode, "00700");
    const std::string first = holds.GetItemText(row, CStockHoldTable::ePrice);
    // The quote server ticks until 00700's last price moves; the row follows.
    unsigned seed = 1;
    ASSERT_TRUE(RunUntil([&] {
        if (holds.GetItemText(row, CStockHoldTable::ePrice) != first)
            return true;
        quotePeer.Tick(seed++);
        return false;
    }, 30000));
    peers::PeerQuote now;
    ASSERT_TRUE(quotePeer.ReadQuote('H', "00700", now));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f", now.last);
    EXPECT_EQ(holds.GetItemText(row, CStockHoldTable::ePrice), expected);
}

// 刷新 while the trader works: a sell placed and an older one cancelled
// between the orders answer and the holdings answer. Once the run is over
// the holding's 持仓数量/可用数量 are the book's own.
TEST_F(StockTradeEndToEndTest, OrdersHeardBetweenTheRefreshAnswersCountOnce)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning() && view->GetCache(); }));

    // What the trader sends from the sell page and from the cancel page,
    // and the answers.
    struct Desk : CRequestDelegate {
        void OnResponse(CRequest* request) override
        {
            answers.push_back(static_cast<CTradeRequest*>(request)->m_errno);
        }
        std::vector<int> answers;
    } desk, cancels;
    auto sell = [&](int qty) {
        auto* order = new CEntrustRequest;
        order->AddRef();
        order->m_account = account;
        order->action = 0;
        order->trade_type = 7; // a limit sell, far above the market: it rests
        order->order_qty = qty;
        order->order_price = 500;
        order->stock = CStock('H', "00700");
        return order;
    };
    CEntrustRequest* first = sell(100);
    desk.CommitRequest(first);
    ASSERT_TRUE(RunUntil([&] { return desk.answers.size() == 1; }));
    ASSERT_EQ(desk.answers[0], 0);
    const std::string resting = first->answer_order_id;
    first->Release();
    ASSERT_FALSE(resting.empty());
    auto frozen = [&] {
        for (const TStockHoldRecord& hold : view->GetCache()->MergedHolds())
            if (hold.code == "00700")
                return hold.QtyOnHold;
        return -1;
    };
    ASSERT_TRUE(RunUntil([&] { return frozen() == 100; }));

    // 刷新, the orders answer slow: the new sell and the cancel go out behind
    // it, before the holdings query.
    server.HoldBack("Order");
    server.HoldBack("Hold");
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    view->OnCommandEx(&parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    CEntrustRequest* second = sell(200);
    desk.CommitRequest(second);
    second->Release();
    CEntrustRequest* cancel = sell(100);
    cancel->action = 1;
    cancel->order_id = resting;
    cancels.CommitRequest(cancel);
    cancel->Release();
    ASSERT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(RunUntil([&] {
        return desk.answers.size() == 2 && cancels.answers.size() == 1 && server.HeldBackCount() == 1;
    }));
    EXPECT_EQ(desk.answers, (std::vector<int> {0, 0}));
    EXPECT_EQ(cancels.answers, (std::vector<int> {0}));
    ASSERT_TRUE(server.ReleaseHeldBack());
    server.HoldBack("Order", false);
    server.HoldBack("Hold", false);
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));

    // The book's own figures, and the sell page's holdings list.
    const THolding book = BookHolding();
    const int held = book.qty, onHold = book.onHold;
    EXPECT_EQ(onHold, 200);
    ASSERT_TRUE(RunUntil([&] { return view->GetCache()->Queue().empty(); }));
    Switch(CMirrelView::ePageSell);
    auto* page = dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    CSortListCtrl& holds = page->GetHolds().GetList();
    ASSERT_TRUE(RunUntil([&] { return Row(holds, CStockHoldTable::eCode, "00700") >= 0; }));
    const int row = Row(holds, CStockHoldTable::eCode, "00700");
    EXPECT_EQ(holds.GetItemText(row, CStockHoldTable::eQty), std::to_string(held));
    EXPECT_EQ(holds.GetItemText(row, CStockHoldTable::eAvailable), std::to_string(held - onHold));
}

// The server's pushes leave through a queue of their own, behind its
// answers: an answer, the refresh's and the holdings asked again alike, may
// hold orders whose pushes all come after it. After buys at two prices, a
// resting sell, sells filled at once beside it and a 刷新, the holding's
// quantity, frozen shares and average price are the server's once it is
// quiet, without another 刷新.
TEST_F(StockTradeEndToEndTest, PushesBehindTheAnswersEndAsTheServersHoldings)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning() && view->GetCache(); }));
    server.SetPushesBehindAnswers(true);
    struct Desk : CRequestDelegate {
        void OnResponse(CRequest* request) override
        {
            answers.push_back(static_cast<CTradeRequest*>(request)->m_errno);
        }
        std::vector<int> answers;
    } desk;
    // Each order's pushes come after the next answer: once the order before
    // it shows and the cache has asked what it asks, the trader goes on.
    const size_t listed = view->GetCache()->Orders().size();
    size_t placed = 0;
    const auto order = [&](bool buy, int qty, bool rests) {
        desk.CommitRequest(LimitOrder(buy, qty, rests));
        ++placed;
        ASSERT_TRUE(RunUntil([&] { return desk.answers.size() == placed; }));
        ASSERT_EQ(desk.answers.back(), 0);
        ASSERT_TRUE(RunUntil([&] {
            return view->GetCache()->Orders().size() + 1 >= listed + placed && view->GetCache()->Queue().empty()
                && !view->GetChain().IsAsking() && !view->GetChain().IsRunning();
        }));
    };
    order(true, 100, false);
    quotePeer.Tick(1);
    order(true, 200, false);
    order(false, 100, true);
    order(false, 100, false);
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    view->OnCommandEx(&parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));
    quotePeer.Tick(2);
    order(true, 100, false);
    order(false, 200, false);

    // The server goes quiet; its own row.
    server.FlushPushes();
    const THolding book = BookHolding();
    ASSERT_EQ(book.onHold, 100);
    const auto holding = [&] {
        for (const TStockHoldRecord& hold : view->GetCache()->MergedHolds())
            if (hold.code == "00700")
                return hold;
        return TStockHoldRecord {};
    };
    EXPECT_TRUE(RunUntil([&] {
        return server.WaitingPushCount() == 0 && view->GetCache()->Queue().empty() && !view->GetChain().IsAsking()
            && holding().Qty == book.qty && holding().QtyOnHold == book.onHold;
    })) << holding().Qty << " held, " << holding().QtyOnHold << " frozen";
    EXPECT_NEAR(holding().AvgPrice, book.average, 1e-6);
}

// Orders the trader places while a new view's start-up queries still run:
// the link sends them behind whichever query is out, and the server's
// pushes follow each answer or wait behind the next. Each time a new view,
// and four orders behind its n-th query: a buy filled at once, a buy and a
// sell that rest (the sell holds shares), a sell filled at once beside it.
// Once the server is quiet, without a 刷新, the cache holds the server's
// orders and holding.
TEST_F(StockTradeEndToEndTest, OrdersPlacedWhileTheStartUpQueriesRunEndAsTheServers)
{
    using Figures = std::multiset<std::string>;
    const auto bookFigures = [&] {
        Figures lines;
        for (const peers::PeerJson& row : BookRows("Order"))
            lines.insert("order " + row.Str("OrderNo") + " " + row.Str("OrderStatus") + " " + row.Str("MatchQty"));
        const THolding holding = BookHolding();
        lines.insert("holding " + std::to_string(holding.qty) + " frozen " + std::to_string(holding.onHold));
        return lines;
    };
    const auto cacheFigures = [&] {
        Figures lines;
        for (const TStockOrderRecord& row : view->GetCache()->Orders())
            lines.insert("order " + row.orderNo + " " + row.status + " " + std::to_string(row.matchQty));
        int qty = -1, onHold = -1;
        for (const TStockHoldRecord& hold : view->GetCache()->MergedHolds())
            if (hold.code == "00700") {
                qty = hold.Qty;
                onHold = hold.QtyOnHold;
            }
        lines.insert("holding " + std::to_string(qty) + " frozen " + std::to_string(onHold));
        return lines;
    };
    struct Desk : CRequestDelegate {
        void OnResponse(CRequest*) override { ++answers; }
        size_t answers = 0;
    } desk;
    const auto order = [&](bool buy, int qty, bool rests) { desk.CommitRequest(LimitOrder(buy, qty, rests)); };
    const std::vector<std::string> words {"Money", "Order", "Match", "Hold"};
    for (bool behind : {false, true})
        for (size_t step = 0; step <= words.size(); ++step) {
            SCOPED_TRACE(std::string(behind ? "pushes behind the answers" : "pushes after each answer")
                         + ", the orders behind query " + std::to_string(step));
            if (view && view->GetSafeHwnd())
                view->DestroyWindow();
            view.reset();
            server.SetPushesBehindAnswers(behind);
            server.SetHoldAnswers(true);
            const size_t from = server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
            ASSERT_NO_FATAL_FAILURE(LogIn());
            ASSERT_TRUE(RunUntil(ReleaseUntilQuery(server, words, from, step, [&] {
                return !view->GetChain().IsRunning();
            })));
            const size_t answered = desk.answers;
            order(true, 200, false);
            order(true, 100, true);
            order(false, 100, true);
            order(false, 100, false);
            server.SetHoldAnswers(false);
            while (server.ReleaseAnswer()) {
            }
            ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning() && desk.answers == answered + 4; }));
            // The server goes quiet.
            server.SetPushesBehindAnswers(false);
            const Figures book = bookFigures();
            EXPECT_TRUE(RunUntil([&] {
                return view->GetCache()->Queue().empty() && !view->GetChain().IsAsking() && cacheFigures() == book;
            })) << FiguresApart(cacheFigures(), book);
        }
}
