// What the trader confirms at once outlives the window that confirmed it,
// in the terminal against the test trade servers: every run kind (全部平仓,
// 全部撤单, the stock and the Hong Kong 全撤) with, at each step of the run
// (its step-th request on the wire, unanswered, the server slow), the page
// changed, the trade area floated or docked, the account switched, or the
// link lost. Each request of the run goes out exactly once, or the trader
// is told, by name, which did not.

#include "tests/app-e2e/TradeAreaE2E.h"

#include "tests/peers/HkBook.h"
#include "tests/peers/SecuritiesBook.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/JyFuturesQueryOrderWnd.h"
#include "trade/futures/JyHalvaneWnd.h"
#include "trade/futures/ListTemplates.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/StockCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace areae2e;

// The run's requests each heard of its answer.
struct Answers : CRequestDelegate {
    void OnResponse(CRequest* request) override { errnos.push_back(static_cast<CTradeRequest*>(request)->m_errno); }
    std::vector<int> errnos;
};

enum ERunKind { eCloseAll, eCancelAllFutures, eCancelAllStock, eCancelAllHk };
enum EEvent { ePageChange, eFloat, eDock, eSwitch, eLinkLost };
const char* const kEventNames[] = {"page change", "float", "dock", "account switch", "link lost"};
// Each run holds three requests.
constexpr size_t kRunLength = 3;
// Every event at every step, and one case more.
constexpr int kCases = 5 * int(kRunLength) + 1;

class ConfirmedRuns : public TradeAreaE2E {
protected:
    void AddBooks() override
    {
        // Every futures contract quoted a tick either side of its starting
        // price: a close at the market fills at once.
        auto book = std::make_unique<peers::FuturesBook>(
            peers::FuturesContracts::Sample(kTradeDate), [](const peers::FuturesContract& c, peers::PeerQuote& q) {
                q.last = float(c.startPrice);
                q.bidPrice[0] = float(c.startPrice - c.tick);
                q.askPrice[0] = float(c.startPrice + c.tick);
                q.bidVolume[0] = q.askVolume[0] = 1000;
                return true;
            });
        // Each case an account of its own, fresh, in the whole process
        // too (the accounts' stores live as long): "F80001-0-1" ...
        for (int n = 1; n <= kCases; ++n)
            for (peers::FuturesBook::AccountSetup setup : peers::FuturesBook::SampleAccounts()) {
                setup.id += Suffix(n);
                book->AddAccount(setup);
            }
        futures.AddBook(std::move(book));
        // 00700 at 388.2: a buy at 380 rests.
        const auto quote = [](const std::string&, const std::string&, peers::PeerQuote& q) {
            q.last = 388.2f;
            q.bidPrice[0] = 388.0f;
            q.askPrice[0] = 388.4f;
            return true;
        };
        auto securities = std::make_unique<peers::SecuritiesBook>("DXR/Sub/", peers::SecuritiesBook::SampleSecurities(),
                                                                   quote);
        for (int n = 1; n <= kCases; ++n) {
            peers::SecuritiesBook::AccountSetup setup = peers::SecuritiesBook::SampleAccounts()[0];
            setup.id += Suffix(n);
            securities->AddAccount(setup);
        }
        stock.AddBook(std::move(securities));
        auto hk = std::make_unique<peers::HkBook>(quote);
        hk->SetClock("20261217093015");
        for (int n = 1; n <= kCases; ++n) {
            peers::HkBook::AccountSetup setup = peers::HkBook::SampleAccounts()[0];
            setup.id += Suffix(n);
            hk->AddAccount(setup);
        }
        stock.AddBook(std::move(hk));
    }

    // The run kind of the test on: each test its own.
    ERunKind m_kind = eCloseAll;
    std::string Suffix(int n) const { return "-" + std::to_string(int(m_kind)) + "-" + std::to_string(n); }

    struct TKind {
        int type;
        const char* id;
        const char* password;
        int page;      // where the run starts
        int otherPage; // the page changed to
        const char* word; // the requests of the run on the wire
    };
    static const TKind& KindOf(ERunKind kind)
    {
        static const TKind kinds[] = {
            {6, "F80001", "futures1", futures::CFuturesView::ePageTrade, futures::CFuturesView::ePageDeals, "OrderInsert"},
            {6, "F80001", "futures1", futures::CFuturesView::ePageTrade, futures::CFuturesView::ePageDeals, "OrderDelete"},
            {5, "S50001", "stock1", mirrel::CMirrelView::ePageCancel, mirrel::CMirrelView::ePageDeals, "OrderDelete"},
            {2, "H20001", "hkcash1", sablon::CSablonView::ePageCancel, sablon::CSablonView::ePageDeals, "OrderDelete"},
        };
        return kinds[kind];
    }

    // Commits a request straight to the account's link and waits for it.
    bool Commit(CTradeRequest* request)
    {
        Answers answers;
        answers.CommitRequest(request);
        return RunUntil([&] { return !answers.errnos.empty(); }) && answers.errnos[0] == 0;
    }
    // What the run acts on: three positions bought at the market, or three
    // orders resting below it.
    void Prepare(ERunKind kind, const CTradeAccount& account)
    {
        const char* const contracts[] = {"CL01", "NG01", "GC01"};
        for (size_t i = 0; i < kRunLength; ++i) {
            if (kind == eCloseAll || kind == eCancelAllFutures) {
                const peers::FuturesContract* c = peers::FuturesContracts::Find(m_contracts, contracts[i]);
                ASSERT_NE(c, nullptr);
                auto* order = new futures::CEntrustRequest(futures::TFlavour::Futures());
                order->m_account = account;
                order->action = 0;
                order->contract_no = contracts[i];
                order->order_mode = "0";
                order->order_side = "B";
                order->order_offset = "O";
                order->order_qty = int(i) + 1;
                if (kind == eCloseAll) {
                    order->order_type = futures::TFlavour::Futures().marketOrderType;
                    order->order_price = "市价";
                } else {
                    order->order_type = futures::TFlavour::Futures().limitOrderType;
                    order->order_price = c->Price(c->startPrice / 2);
                }
                ASSERT_TRUE(Commit(order)) << contracts[i];
            } else if (kind == eCancelAllStock) {
                auto* order = new mirrel::CEntrustRequest;
                order->m_account = account;
                order->trade_type = 0;
                order->order_qty = 100 * int(i + 1);
                order->order_price = 380;
                order->stock = CStock('H', "00700");
                ASSERT_TRUE(Commit(order));
            } else {
                auto* order = new sablon::CEntrustRequest;
                order->m_account = account;
                order->m_mode = sablon::CEntrustRequest::eInsert;
                order->m_tradeType = 0;
                order->m_stock = CStock('H', "00700");
                order->m_price = 300;
                order->m_qty = 100 * int(i + 1);
                ASSERT_TRUE(Commit(order));
            }
        }
    }
    tradecommon::CTreePageView* View() const { return dynamic_cast<tradecommon::CTreePageView*>(area->GetCurrentView()); }
    // The rows the run is started from, once they show all it acts on.
    CListCtrl* RunList(ERunKind kind)
    {
        CTradeView* page = View() ? View()->GetCurrentPage() : nullptr;
        switch (kind) {
        case eCloseAll:
            if (auto* trade = dynamic_cast<futures::CJyHalvaneWnd*>(page))
                return &trade->Positions().List();
            break;
        case eCancelAllFutures:
            if (auto* trade = dynamic_cast<futures::CJyHalvaneWnd*>(page))
                return &trade->Orders().List();
            break;
        case eCancelAllStock:
            if (auto* cancel = dynamic_cast<mirrel::CJyStockCancelWnd*>(page))
                return &cancel->GetList();
            break;
        case eCancelAllHk:
            if (auto* cancel = dynamic_cast<sablon::CJyStockCancelWnd*>(page))
                return &cancel->List();
            break;
        }
        return nullptr;
    }
    // The trader starts the run, answering 是 where asked.
    void Start(ERunKind kind)
    {
        CTradeView* page = View()->GetCurrentPage();
        const futures::TFlavour& flavour = futures::TFlavour::Futures();
        switch (kind) {
        case eCloseAll: {
            auto& positions = dynamic_cast<futures::CJyHalvaneWnd*>(page)->Positions();
            CTestHooks::Click(CTestHooks::FindControl(&positions, flavour.lists.positionIds[futures::ePosCloseAll]));
            break;
        }
        case eCancelAllFutures: {
            auto& orders = dynamic_cast<futures::CJyHalvaneWnd*>(page)->Orders();
            CTestHooks::QueueMessageBoxAnswer(IDYES);
            CTestHooks::Click(CTestHooks::FindControl(&orders, flavour.lists.orderIds[futures::eOrdCancelAll]));
            break;
        }
        case eCancelAllStock:
            CTestHooks::QueueMessageBoxAnswer(IDYES);
            CTestHooks::Click(CTestHooks::FindControl(page, mirrel::CJyStockCancelWnd::IDC_CANCEL_ALL));
            break;
        case eCancelAllHk:
            CTestHooks::QueueMessageBoxAnswer(IDYES);
            CTestHooks::Click(CTestHooks::FindControl(page, sablon::CJyStockCancelWnd::IDC_CANCEL_ALL));
            break;
        }
    }
    // The run's requests the server has taken so far, their bodies.
    std::vector<std::string> RunRequests(TestTradeServer& server, const char* word, size_t from) const
    {
        std::vector<std::string> bodies;
        const auto received = server.ReceivedOf(TestTradeServer::Kind::Request);
        for (size_t i = from; i < received.size(); ++i)
            if (received[i].word == word)
                bodies.push_back(received[i].body);
        return bodies;
    }

    const std::vector<peers::FuturesContract> m_contracts = peers::FuturesContracts::Sample(kTradeDate);

    // One run, with the event at its step-th request; its accounts are the
    // case's own (`n`).
    void RunCase(ERunKind kind, EEvent event, size_t step, int n);
    void RunTable(ERunKind kind)
    {
        int n = 0;
        for (EEvent event : {ePageChange, eFloat, eDock, eSwitch, eLinkLost})
            for (size_t step = 0; step < kRunLength; ++step)
                RunCase(kind, event, step, ++n);
    }
};

void ConfirmedRuns::RunCase(ERunKind kind, EEvent event, size_t step, int n)
{
    SCOPED_TRACE(std::string(kEventNames[event]) + " at step " + std::to_string(step));
    CTestHooks::Reset();
    frame.reset();
    MakeArea();
    const TKind& k = KindOf(kind);
    TestTradeServer& server = ServerFor(k.type);
    const std::string suffix = Suffix(n);
    const CTradeAccount other = Account(6, "F80002" + suffix);
    if (event == eSwitch) {
        QueueLogin(other, "futures2");
        Press(CTradeToolbar::kLogin);
    }
    const CTradeAccount account = Account(k.type, k.id + suffix);
    QueueLogin(account, k.password);
    Press(CTradeToolbar::kLogin);
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(View()->m_account == account);
    // The view's start-up queries are over before the orders are placed.
    ASSERT_TRUE(RunUntil([&] {
        if (auto* f = dynamic_cast<futures::CFuturesView*>(View()))
            return f->GetCache() && !f->GetChain().IsRunning();
        if (auto* m = dynamic_cast<mirrel::CMirrelView*>(View()))
            return m->GetCache() && !m->GetChain().IsRunning();
        return true;
    }));
    Prepare(kind, account);
    ASSERT_TRUE(View()->SwitchToItem(k.page, nullptr));
    ASSERT_TRUE(RunUntil([&] { return RunList(kind) && RunList(kind)->GetItemCount() == int(kRunLength); }, 10000))
        << (RunList(kind) ? RunList(kind)->GetItemCount() : -1) << " rows; " << [&] {
               std::string words;
               for (const auto& r : server.ReceivedOf(TestTradeServer::Kind::Request))
                   words += r.word + " ";
               return words;
           }();
    RunUntil([] { return false; }, 300); // the start-up's last answers

    // The server is slow: it answers only when let.
    const size_t from = server.ReceivedOf(TestTradeServer::Kind::Request).size();
    const size_t boxesBefore = CTestHooks::MessageBoxes().size();
    server.SetHoldAnswers(true);
    Start(kind);
    // Lets the answers go one at a time until the step-th request of the
    // run is on the wire, its answer held. What is held is read before
    // what was received: every answer held then is one to an earlier
    // request when the step-th has not come yet.
    ASSERT_TRUE(RunUntil([&] {
        const int held = server.HeldCount();
        const size_t received = RunRequests(server, k.word, from).size();
        if (received > step)
            return held > 0;
        if (held > 0)
            server.ReleaseAnswer();
        return false;
    }, 10000));
    ASSERT_EQ(RunRequests(server, k.word, from).size(), step + 1);

    switch (event) {
    case ePageChange: ASSERT_TRUE(View()->SwitchToItem(k.otherPage, nullptr)); break;
    case eFloat: area->SetFloating(true); break;
    case eDock:
        area->SetFloating(true);
        area->SetFloating(false);
        break;
    case eSwitch: Choose(other); break;
    case eLinkLost:
        QueueCancel(); // the login asked for again
        server.SendLinkDrop(802);
        break;
    }
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    const size_t sent = event == eLinkLost ? step + 1 : kRunLength;
    RunUntil([&] { return RunRequests(server, k.word, from).size() >= sent; }, 10000);
    RunUntil([] { return false; }, 500);
    const auto bodies = RunRequests(server, k.word, from);
    ASSERT_EQ(bodies.size(), sent);
    std::vector<std::string> distinct = bodies;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a request went out twice";

    // What the trader was told.
    std::vector<std::string> notSent, unknown, other_;
    for (size_t i = boxesBefore; i < CTestHooks::MessageBoxes().size(); ++i) {
        const std::string& text = CTestHooks::MessageBoxes()[i].text;
        if (text.rfind(CTradeRequest::kOrderNotSent, 0) == 0)
            notSent.push_back(text);
        else if (text.rfind(CTradeRequest::kOrderUnknown, 0) == 0)
            unknown.push_back(text);
        else if (text != "确定撤销所有委托?")
            other_.push_back(text);
    }
    EXPECT_TRUE(other_.empty()) << other_.front();
    if (event == eLinkLost) {
        EXPECT_EQ(unknown.size(), 1u);
        EXPECT_EQ(notSent.size(), kRunLength - step - 1);
        for (const std::string& text : notSent)
            EXPECT_GT(text.size(), std::string(CTradeRequest::kOrderNotSent).size() + 4) << "names its order";
    } else {
        EXPECT_TRUE(notSent.empty() && unknown.empty());
    }
    if (event == eSwitch)
        Choose(account);
    if (kind == eCloseAll && event != eLinkLost) {
        // Every position closed: none is left in the account's lists.
        auto* view = dynamic_cast<futures::CFuturesView*>(View());
        ASSERT_NE(view, nullptr);
        std::vector<futures::THoldRecord> holds;
        EXPECT_TRUE(RunUntil([&] {
            view->GetCache()->GetHoldList(holds);
            return holds.empty();
        })) << holds.size() << " positions left";
    }
    std::vector<CTradeAccount> in;
    comm->GetLoginTradeAccount(in);
    for (const CTradeAccount& a : in)
        comm->Logout(a);
}

// Each run kind a test of its own, its accounts its own.
template <ERunKind Kind>
class RunOf : public ConfirmedRuns {
protected:
    RunOf() { m_kind = Kind; }
};
using CloseAll = RunOf<eCloseAll>;
using FuturesCancelAll = RunOf<eCancelAllFutures>;
using StockCancelAll = RunOf<eCancelAllStock>;
using HongKongCancelAll = RunOf<eCancelAllHk>;

TEST_F(CloseAll, EveryCloseGoesOutOnceWhateverHappensToItsWindow)
{
    RunTable(m_kind);
}

TEST_F(FuturesCancelAll, EveryCancelGoesOutOnceWhateverHappensToItsWindow)
{
    RunTable(m_kind);
}

TEST_F(StockCancelAll, EveryCancelGoesOutOnceWhateverHappensToItsPage)
{
    RunTable(m_kind);
}

TEST_F(HongKongCancelAll, EveryCancelGoesOutOnceWhateverHappensToItsPage)
{
    RunTable(m_kind);
}

// A refusal the server gives in its answer only (the stock test server's
// "购买力不足", no push) to an order whose page went while it queued: the
// account's view shows it, naming the order; the order went out once.
TEST_F(StockCancelAll, ARefusalWhosePageWentIsShownByTheView)
{
    CTestHooks::Reset();
    MakeArea();
    const CTradeAccount account = Account(5, "S50001" + Suffix(kCases));
    QueueLogin(account, "stock1");
    Press(CTradeToolbar::kLogin);
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(View()->SwitchToItem(mirrel::CMirrelView::ePageBuy, nullptr));
    stock.SetHoldAnswers(true);
    auto* order = new mirrel::CEntrustRequest;
    order->m_account = account;
    order->trade_type = 0;
    order->order_qty = 100000;
    order->order_price = 388.2;
    order->stock = CStock('H', "00700");
    View()->GetCurrentPage()->CommitRequest(order);
    ASSERT_TRUE(View()->SwitchToItem(mirrel::CMirrelView::ePageOrders, nullptr));
    core::MessageQueue::Instance().DispatchPending(); // the buy page goes
    const size_t boxes = CTestHooks::MessageBoxes().size();
    stock.SetHoldAnswers(false);
    while (stock.ReleaseAnswer()) {
    }
    ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "委托提示");
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "00700 买入 100000股 388.200\r\n购买力不足");
    EXPECT_EQ(RunRequests(stock, "OrderInsert", 0).size(), 1u);
}

} // namespace
