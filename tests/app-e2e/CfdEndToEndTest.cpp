// The CFD plug-in end to end: a CFD sample account (type 4) and a futures
// one logged in through Engine to the test trade server, each with its
// plug-in's view running at once. The CFD chain fills the account cache; on
// the CFD view's trade page the quick ticket buys at market, and the pushes
// bring the position and (on the deals page) the deal after the next cache
// tick; a resting limit order is cancelled from the orders window with its
// id and number and leaves the cancellable list after its push. A large
// order fills in parts as the market ticks; the position list closes and
// the orders window cancels everything in the CFD form. The test reaches
// the plug-in's windows only through their control ids and the view's and
// frames' inline accessors.

#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/System.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "engine/ViewFactory.h"
#include "engine/XMLFile.h"
#include "outside/brennic/Brennic.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/PeerJson.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/cfd/Corvex.h"
#include "trade/cfd/CorvexView.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/ComboBox.h"
#include "trade/futures/Halvane.h"
#include "trade/futures/HalvaneView.h"
#include "trade/futures/JyFuturesOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"
#include "trade/futures/JyHalvaneFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

using futures::TFlavour;
using peers::TestTradeServer;

constexpr int32_t kTradeDate = 20261217;
// The CFD build's controls: the quick ticket's contract list, price box
// and buy button; the list of each list window and the orders' 撤单.
constexpr UINT kContractList = 5021;
constexpr UINT kPrice = 5011;
constexpr UINT kQuantity = 5012;
constexpr UINT kBuy = 5052;
constexpr UINT kSell = 5050;
constexpr UINT kClose = 5099;     // "平仓"
constexpr UINT kSellLots = 5126;  // "可开<=%d  可平 %d" of a sell
constexpr UINT kList = 5020;
constexpr UINT kCancel = 5035;
constexpr UINT kCancelAll = 5037;
constexpr UINT kQuickClose = 5039;
constexpr WPARAM kMarketMode = 3; // "市价" in the price box

CTradeAccount Account(int type, const std::string& id)
{
    return CTradeAccount(CTradeAccount::EType(type), CTradeAccount::ECashType(0), id);
}

// A parent that takes every command a view or ticket sends up.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT {0, 0, 1200, 700}, nullptr, 0); }
    ~Parent() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<std::string> commands;
    std::string banner;   // the last "标题"

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            const CCommand* command = reinterpret_cast<CCommand*>(lParam);
            commands.push_back(command->m_name);
            if (command->m_name == "标题")
                banner = command->m_value.GetText();
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CfdEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        scope.Loop().SetAutoAdvance(false);
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        // The books price at the quote server's prices; it need not listen,
        // its quotes move only when a test moves them.
        for (const peers::PeerMarket& market : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(market);
        auto quoteOf = [this](const peers::FuturesContract& c, peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        };
        auto futuresBook = std::make_unique<peers::FuturesBook>(contracts, quoteOf);
        for (const auto& setup : peers::FuturesBook::SampleAccounts())
            futuresBook->AddAccount(setup);
        auto cfdBook = std::make_unique<peers::FuturesBook>(contracts, quoteOf, peers::FuturesBook::Form::Cfd);
        for (const auto& setup : peers::FuturesBook::SampleCfdAccounts())
            cfdBook->AddAccount(setup);
        server.AddBook(std::move(futuresBook));
        server.AddBook(std::move(cfdBook));
        ASSERT_TRUE(server.Start());
        CXMLFile xml(home.File("config") + "/Server.xml", 1);
        for (const char* section : {CServerSetting::kFuturesSection, CServerSetting::kCfdSection}) {
            xml.SetKey("127.0.0.1", "上海站点", section, "IP");
            xml.SetKey(int(server.Port()), "上海站点", section, "PORT");
        }
        ASSERT_EQ(xml.SaveFile(), 1);

        // The quote database: the sample futures markets, and "期货" with
        // the Hong Kong, New York energy and A50 groups.
        CQuoteStore& store = CQuoteStore::GetInstance();
        store.Release();
        store.SetFolders(CSystem::GetDataDir(), CSystem::GetConfigDir());
        for (const peers::PeerMarket& market : peers::FuturesContracts::Markets(contracts, kTradeDate)) {
            const std::string bytes = peers::quote::InitAnswer(market);
            store.ApplyInitAnswer(bytes.data(), bytes.size());
        }
        // Each contract's live report as the quote server first pushes it:
        // its opening price, one tick either side, its futures year.
        for (const peers::FuturesContract& c : contracts) {
            CStock stock(c.market, c.Code());
            ASSERT_TRUE(stock.GetImpl()) << c.Code();
            SStockReport report {};
            report.last = float(c.startPrice);
            report.bidPrice[0] = float(c.startPrice - c.tick);
            report.askPrice[0] = float(c.startPrice + c.tick);
            report.minStep = float(c.tick);
            report.futuresYearMonth = c.yearMonth;
            stock.GetImpl()->ApplyReport(report);
        }
        std::ofstream(CSystem::GetDataDir() + CBlockStore::kMarketFile, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
               "<Market><港交所 MarketClass=\"100-0X0600\" ClassType=\"0X0600\"/>"
               "<CME能源 MarketClass=\"103-0X0600\" ClassType=\"0X0600\"/>"
               "<中国A50指数 MarketClass=\"107-0X0600\" ClassType=\"0X0600\"/></Market>";
        CBlockStore& blocks = CBlockStore::GetInstance();
        blocks.Reset();
        blocks.SetFolders(CSystem::GetDataDir(), CSystem::GetConfigDir());
        blocks.ReadMarketFile();
        comm->Create();
        CAlterRequestProcessor::GetInstance();
        CBrennic::Initial();
        halvane::CHalvane::Initial();
        corvex::CCorvex::Initial();
    }
    void TearDown() override
    {
        for (CWnd* view : views) {
            if (view->GetSafeHwnd())
                view->DestroyWindow();
            delete view;
        }
        core::MessageQueue::Instance().DispatchPending();
        comm->Delete();
        comm->SetCurAccount(CTradeAccount());
        for (const std::string& error : server.Errors())
            ADD_FAILURE() << error;
        server.Stop();
        CBlockStore::GetInstance().Reset();
        CQuoteStore::GetInstance().Release();
        CTestHooks::Reset();
    }

    bool RunUntil(const std::function<bool()>& done, int realMs = 5000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            PumpUntil(done, 5);
            if (!done())
                scope.Advance(CTradeComm::kTickMs);
            if (ticked)
                ticked->OnTimer();
        }
        return true;
    }

    int LogIn(const CTradeAccount& account, const std::string& password)
    {
        struct Waiter : CRequestDelegate {
            void OnResponse(CRequest* request) override
            {
                errnos.push_back(static_cast<CTradeRequest*>(request)->m_errno);
            }
            std::vector<int> errnos;
        } waiter;
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = password;
        waiter.CommitRequest(login);
        RunUntil([&] { return !waiter.errnos.empty() && waiter.errnos.back() != 1; });
        return waiter.errnos.empty() ? -100 : waiter.errnos.back();
    }

    // The plug-in's view for the account, made by name as the trade area
    // makes it.
    CWnd* OpenView(const char* viewName, const CTradeAccount& account)
    {
        CCommand start("账号", CCmdVal(), "");
        start.m_account = account;
        CWnd* view = CViewFactory::CreateSubView(viewName, &parent, &start, 0);
        if (view)
            views.push_back(view);
        return view;
    }

    // The words the server got on the account's behalf, in order.
    std::vector<std::string> WordsOf(const std::string& prefix) const
    {
        std::vector<std::string> words;
        for (const TestTradeServer::Received& r : server.ReceivedOf(TestTradeServer::Kind::Request))
            if (r.prefix == prefix)
                words.push_back(r.word);
        return words;
    }
    std::string LastBody(const std::string& word) const
    {
        std::string body;
        for (const TestTradeServer::Received& r : server.ReceivedOf(TestTradeServer::Kind::Request))
            if (r.prefix == "DPR/Sub/" && r.word == word)
                body = r.body;
        return body;
    }

    static int Rows(CWnd* list) { return list ? int(list->SendMessage(LVM_GETITEMCOUNT)) : -1; }
    static BOOL PressKey(CWnd* view, UINT vk)
    {
        MSG msg {};
        msg.hwnd = view->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return view->PreTranslateMessage(&msg);
    }

    // The CFD account logged in, its view open on the trade page with its
    // chain done; null on failure.
    corvex::CCorvexView* OpenCfd()
    {
        const CTradeAccount cfd = Account(4, "C70001");
        if (LogIn(cfd, "cfd1") != 0)
            return nullptr;
        auto* view = dynamic_cast<corvex::CCorvexView*>(OpenView("CFD交易", cfd));
        if (!view)
            return nullptr;
        // Shown, as the trade area shows the current account's view: the
        // banner comes with the chain's end.
        view->ShowWindow(SW_SHOW);
        // The plug-in arms its cache tick once per process, on the loop of
        // the first test that opens a view; a later test of the same run
        // ticks the cache itself.
        return RunUntil([&] {
                   ticked = view->GetCache();
                   return ticked && !parent.banner.empty();
               })
            ? view
            : nullptr;
    }
    // The CFD view on its trade page, with the page's two lists.
    struct TTradePage {
        corvex::CCorvexView* view = nullptr;
        futures::CHalvaneCache* cache = nullptr;
        futures::CJyHalvaneFrame* page = nullptr;
        CWnd* positions = nullptr;
        CWnd* orders = nullptr;
    };
    bool OpenCfdTradePage(TTradePage& open)
    {
        open.view = OpenCfd();
        if (!open.view)
            return false;
        open.cache = open.view->GetCache();
        open.page = static_cast<futures::CJyHalvaneFrame*>(open.view->GetCurrentPage());
        open.positions = CTestHooks::FindControl(open.page->First(), kList);
        open.orders = CTestHooks::FindControl(open.page->Second(), kList);
        return open.positions && open.orders;
    }
    const peers::FuturesContract& Crude() const
    {
        return *std::find_if(contracts.begin(), contracts.end(), [](const auto& c) { return c.commodity == "CL"; });
    }
    // The quick ticket of the trade page sends an order for CL: at the
    // market, or at the price typed.
    void Buy(futures::CJyHalvaneFrame* page, int quantity, const std::string& price = std::string())
    {
        CWnd* ticket = &page->Container().Quick();
        auto* list = static_cast<CComboBox*>(CTestHooks::FindControl(ticket, kContractList));
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string text;
            list->GetLBText(i, text);
            if (text.size() > 4 && text.substr(text.size() - 4) == Crude().Code())
                CTestHooks::ChooseItem(list, i);
        }
        CTestHooks::SetText(CTestHooks::FindControl(ticket, kQuantity), std::to_string(quantity));
        if (price.empty())
            CTestHooks::FindControl(ticket, kPrice)->SendMessage(CB_SETCURSEL, kMarketMode);
        else
            CTestHooks::SetText(CTestHooks::FindControl(ticket, kPrice), price);
        CTestHooks::QueueModalAnswer(IDOK);
        CTestHooks::Click(CTestHooks::FindControl(ticket, kBuy));
    }
    void MoveCrude(float bidPrice, float askPrice, float askVolume = 0)
    {
        ASSERT_TRUE(quotes.UpdateQuote(Crude().market, Crude().Code(), [&](peers::PeerQuote& q) {
            q.bidPrice[0] = bidPrice;
            q.askPrice[0] = askPrice;
            q.last = (bidPrice + askPrice) / 2;
            if (askVolume > 0)
                q.askVolume[0] = askVolume;
        }));
    }
    // The banner's figure in US dollars after a label: "持仓盈亏 … (美元%.2f …".
    std::string BannerUsd(const std::string& label) const
    {
        const size_t at = parent.banner.find(label);
        const size_t usd = at == std::string::npos ? at : parent.banner.find("(美元", at);
        if (usd == std::string::npos)
            return std::string();
        const size_t from = usd + std::string("(美元").size();
        return parent.banner.substr(from, parent.banner.find(' ', from) - from);
    }
    int HeldLots(const futures::CHalvaneCache& cache) const
    {
        int lots = 0;
        for (const futures::THoldRecord& hold : cache.RawHolds())
            lots += hold.TradeVol;
        return lots;
    }
    std::vector<std::string> BodiesOf(const std::string& word) const
    {
        std::vector<std::string> bodies;
        for (const TestTradeServer::Received& r : server.ReceivedOf(TestTradeServer::Kind::Request))
            if (r.prefix == "DPR/Sub/" && r.word == word)
                bodies.push_back(r.body);
        return bodies;
    }

    static const futures::TOrderRecord* OrderOf(const futures::CHalvaneCache& cache, const std::string& id)
    {
        for (const futures::TOrderRecord& order : cache.Orders())
            if (order.OrderId == id)
                return &order;
        return nullptr;
    }

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestQuoteServer quotes;
    TestTradeServer server;
    std::vector<peers::FuturesContract> contracts;
    CTradeComm* comm = CTradeComm::GetInstance();
    Parent parent;
    std::vector<CWnd*> views;
    futures::CHalvaneCache* ticked = nullptr;
};

} // namespace

TEST_F(CfdEndToEnd, CfdAccountTradesFromItsQuickTicketBesideAFuturesAccount)
{
    const CTradeAccount cfd = Account(4, "C70001");
    const CTradeAccount futuresAccount = Account(6, "F80001");
    ASSERT_EQ(LogIn(cfd, "cfd1"), 0);
    ASSERT_EQ(LogIn(futuresAccount, "futures1"), 0);

    // Both plug-ins' views at once, each with its own chain.
    auto* cfdView = dynamic_cast<corvex::CCorvexView*>(OpenView("CFD交易", cfd));
    auto* futuresView = dynamic_cast<halvane::CHalvaneView*>(OpenView("期货交易", futuresAccount));
    ASSERT_TRUE(cfdView);
    ASSERT_TRUE(futuresView);
    ASSERT_TRUE(RunUntil([&] {
        const std::vector<std::string> cfdWords = WordsOf("DPR/Sub/");
        const std::vector<std::string> futuresWords = WordsOf("DMR/Sub/");
        return std::count(cfdWords.begin(), cfdWords.end(), "Hold") == 1 &&
               std::count(futuresWords.begin(), futuresWords.end(), "Loss") == 1;
    }));
    RunUntil([] { return false; }, 200);
    // The chain's queries, among what the trade page asks for itself.
    const std::vector<std::string> chainWords = {"PushInsert", "ContractList", "Money", "Order",
                                                 "Match",      "Hold",         "Cond",  "Loss"};
    std::vector<std::string> chain;
    for (const std::string& word : WordsOf("DPR/Sub/"))
        if (std::find(chainWords.begin(), chainWords.end(), word) != chainWords.end())
            chain.push_back(word);
    EXPECT_EQ(chain, (std::vector<std::string> {"PushInsert", "ContractList", "Money", "Order", "Match", "Hold"}));
    futures::CHalvaneCache* cache = cfdView->GetCache();
    ASSERT_TRUE(cache);
    ASSERT_NE(futuresView->GetCache(), nullptr);
    EXPECT_NE(futuresView->GetCache(), cache);
    EXPECT_EQ(cache->Flavour().build, TFlavour::eCfd);
    EXPECT_EQ(cache->Contracts().size(), contracts.size());
    std::vector<futures::TMoneyRecord> money;
    cache->GetMoneyList(money);
    EXPECT_FALSE(money.empty());
    EXPECT_TRUE(cache->RawHolds().empty());

    // The trade page: the CFD quick ticket beside the positions and the
    // cancellable orders.
    ASSERT_EQ(cfdView->GetCurrentPageId(), futures::CFuturesView::ePageTrade);
    auto* page = static_cast<futures::CJyHalvaneFrame*>(cfdView->GetCurrentPage());
    CWnd* ticket = &page->Container().Quick();
    auto* list = static_cast<CComboBox*>(CTestHooks::FindControl(ticket, kContractList));
    ASSERT_TRUE(list);
    std::vector<std::string> items;
    for (int i = 0; i < list->GetCount(); ++i) {
        std::string text;
        list->GetLBText(i, text);
        items.push_back(text);
    }
    EXPECT_EQ(items.size(), 5u) << "HSI, MHI, CL, NG and CN";
    auto crude = std::find_if(items.begin(), items.end(),
                              [](const std::string& item) { return item.size() > 4 && item.substr(item.size() - 4) == "CL01"; });
    ASSERT_NE(crude, items.end());
    const peers::FuturesContract& crudeContract =
        *std::find_if(contracts.begin(), contracts.end(), [](const auto& c) { return c.commodity == "CL"; });

    // Market buy of one crude contract, confirmed in the box.
    CTestHooks::ChooseItem(list, int(crude - items.begin()));
    CTestHooks::FindControl(ticket, kPrice)->SendMessage(CB_SETCURSEL, kMarketMode);
    CTestHooks::QueueModalAnswer(IDOK);
    CTestHooks::Click(CTestHooks::FindControl(ticket, kBuy));
    CWnd* positions = CTestHooks::FindControl(page->First(), kList);
    CWnd* orders = CTestHooks::FindControl(page->Second(), kList);
    ASSERT_TRUE(positions && orders);
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 1 && cache->Matches().size() == 1; }));
    peers::PeerJson body;
    ASSERT_TRUE(peers::PeerJson::Parse(LastBody("OrderInsert"), body));
    EXPECT_EQ(body.Str("commodity_no"), "CL01");
    EXPECT_EQ(body.Str("contract_no"), std::to_string(crudeContract.yearMonth));
    EXPECT_EQ(body.Str("order_type"), "2");
    EXPECT_EQ(body.Str("order_price"), "市价");
    EXPECT_NE(LastBody("OrderInsert").find("\t\t\t\"order_type\""), std::string::npos);
    ASSERT_EQ(cache->RawHolds().size(), 1u);
    EXPECT_EQ(cache->RawHolds()[0].CommodityNo, "CL");
    EXPECT_EQ(cache->RawHolds()[0].TradeVol, 1);
    EXPECT_EQ(cache->Matches()[0].SystemNo, "") << "CFD deals carry no system number";
    EXPECT_EQ(Rows(orders), 0) << "a filled order is no longer cancellable";

    // The deal on today's deals page (F3).
    ASSERT_TRUE(PressKey(cfdView, VK_F3));
    ASSERT_EQ(cfdView->GetCurrentPageId(), futures::CFuturesView::ePageDeals);
    auto* dealsPage = static_cast<futures::CJyHalvaneFrame*>(cfdView->GetCurrentPage());
    CWnd* deals = CTestHooks::FindControl(dealsPage->First(), kList);
    ASSERT_TRUE(deals);
    EXPECT_TRUE(RunUntil([&] { return Rows(deals) == 1; }));

    // Back on the trade page: a limit buy far below the ask rests, and the
    // orders window cancels it with its id and number.
    ASSERT_TRUE(PressKey(cfdView, VK_F1));
    page = static_cast<futures::CJyHalvaneFrame*>(cfdView->GetCurrentPage());
    ticket = &page->Container().Quick();
    orders = CTestHooks::FindControl(page->Second(), kList);
    list = static_cast<CComboBox*>(CTestHooks::FindControl(ticket, kContractList));
    CTestHooks::ChooseItem(list, int(crude - items.begin()));
    CTestHooks::SetText(CTestHooks::FindControl(ticket, kPrice), "50");
    CTestHooks::QueueModalAnswer(IDOK);
    CTestHooks::Click(CTestHooks::FindControl(ticket, kBuy));
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 1; }));
    ASSERT_EQ(cache->Orders().size(), 2u);
    auto working = std::find_if(cache->Orders().begin(), cache->Orders().end(),
                                [](const futures::TOrderRecord& order) { return order.OrderState == "2"; });
    ASSERT_NE(working, cache->Orders().end());
    const futures::TOrderRecord resting = *working;
    EXPECT_EQ(resting.OrderType, "1");
    ASSERT_FALSE(resting.SystemNo.empty()) << "the CFD order number, from the order's first push";
    CTestHooks::PickCell(orders, 0);
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::Click(CTestHooks::FindControl(page->Second(), kCancel));
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 0; }));
    EXPECT_EQ(LastBody("OrderDelete"), "{\"account_id\":\"C70001\",\"session_id\":\"" + server.SessionIdOf("C70001") +
                                           "\",\"order_id\":\"" + resting.OrderId + "\",\"order_no\":\"" +
                                           resting.SystemNo + "\"}");
    const futures::TOrderRecord* cancelled = OrderOf(*cache, resting.OrderId);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->OrderState, "9");
    // The futures account went on beside it, untouched.
    EXPECT_TRUE(futuresView->GetCache()->Orders().empty());
}

TEST_F(CfdEndToEnd, LargeOrderFillsInPartsAsTheMarketTicksAndTheFundsFollow)
{
    TTradePage open;
    ASSERT_TRUE(OpenCfdTradePage(open));
    auto [view, cache, page, positions, orders] = open;

    // Two lots shown at the ask of 70.01: five at the market fill two now.
    MoveCrude(69.99f, 70.01f, 2);
    Buy(page, 5);
    // The order's first push and its partly filled one may come on separate
    // cache ticks: wait for the state the fill leaves.
    ASSERT_TRUE(RunUntil([&] {
        return Rows(positions) == 1 && Rows(orders) == 1 && !cache->Orders().empty() &&
               cache->Orders().back().OrderState == "4";
    }));
    EXPECT_EQ(HeldLots(*cache), 2);

    server.Tick();
    server.Tick();
    ASSERT_TRUE(RunUntil([&] { return HeldLots(*cache) == 5 && Rows(orders) == 0; }));
    EXPECT_EQ(cache->Orders().back().OrderState, "B");
    EXPECT_EQ(cache->Orders().back().MatchVol, "5");
    EXPECT_EQ(cache->Matches().size(), 3u);
    EXPECT_EQ(Rows(positions), 1) << "the parts are one position";

    // The banner's position profit follows the price: 0.50 × 5 lots × 1000.
    MoveCrude(70.50f, 70.52f);
    server.Tick();
    EXPECT_TRUE(RunUntil([&] { return BannerUsd("持仓盈亏") == "2500.00"; })) << parent.banner;

    ASSERT_TRUE(PressKey(view, VK_F3));
    auto* dealsPage = static_cast<futures::CJyHalvaneFrame*>(view->GetCurrentPage());
    CWnd* deals = CTestHooks::FindControl(dealsPage->First(), kList);
    EXPECT_TRUE(RunUntil([&] { return Rows(deals) == 3; }));
}

TEST_F(CfdEndToEnd, PositionListClosesAndCancelAllSendsEachOrdersNumber)
{
    TTradePage open;
    ASSERT_TRUE(OpenCfdTradePage(open));
    auto [view, cache, page, positions, orders] = open;
    Buy(page, 2);
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 1; }));

    // 快捷平仓 on the row: the close names the quote code, no commodity.
    CTestHooks::PickCell(positions, 0);
    CTestHooks::Click(CTestHooks::FindControl(page->First(), kQuickClose));
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 0; }));
    peers::PeerJson close;
    ASSERT_TRUE(peers::PeerJson::Parse(BodiesOf("OrderInsert").back(), close));
    EXPECT_EQ(close.Str("commodity_no"), "");
    EXPECT_EQ(close.Str("contract_no"), Crude().Code());
    EXPECT_EQ(close.Str("order_offset"), "C");
    EXPECT_EQ(close.Str("order_side"), "S");
    EXPECT_EQ(HeldLots(*cache), 0);

    // Two resting limits; 全部撤单 cancels both, one at a time, each with
    // its id and its own number.
    Buy(page, 1, "50");
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 1; }));
    Buy(page, 1, "51");
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 2; }));
    std::map<std::string, std::string> numbers;   // by order id
    for (const futures::TOrderRecord& order : cache->Orders())
        if (order.OrderState == "2")
            numbers[order.OrderId] = order.SystemNo;
    ASSERT_EQ(numbers.size(), 2u);
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::Click(CTestHooks::FindControl(page->Second(), kCancelAll));
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 0; }));
    const std::vector<std::string> cancels = BodiesOf("OrderDelete");
    ASSERT_EQ(cancels.size(), 2u);
    for (const std::string& text : cancels) {
        peers::PeerJson body;
        ASSERT_TRUE(peers::PeerJson::Parse(text, body));
        ASSERT_TRUE(numbers.count(body.Str("order_id"))) << text;
        EXPECT_EQ(body.Str("order_no"), numbers[body.Str("order_id")]) << text;
        EXPECT_EQ(OrderOf(*cache, body.Str("order_id"))->OrderState, "9");
    }
    for (const auto& box : CTestHooks::MessageBoxes())
        EXPECT_NE(box.caption, "委托提示") << box.text;
}

// A resting close freezes the lot the quick ticket could close; 全部撤单
// gives it back, and the ticket shows it closable again as the position
// list shows it available.
TEST_F(CfdEndToEnd, AfterCancelAllTheQuickTicketCanCloseWhatThePositionHoldsAgain)
{
    TTradePage open;
    ASSERT_TRUE(OpenCfdTradePage(open));
    auto [view, cache, page, positions, orders] = open;
    Buy(page, 1);
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 1; }));
    auto& ticket = page->Container().Quick();
    CWnd* sellLots = CTestHooks::FindControl(&ticket, kSellLots);
    auto closable = [&](const char* lots) {
        const std::string text = CTestHooks::GetText(sellLots);
        return text.size() > 6 && text.substr(text.size() - 6) == std::string("可平 ") + lots;
    };
    ASSERT_TRUE(RunUntil([&] { return closable("1"); })) << CTestHooks::GetText(sellLots);

    // A sell far above the market closing the lot rests and freezes it.
    CTestHooks::Click(CTestHooks::FindControl(&ticket, kClose));
    CTestHooks::SetText(CTestHooks::FindControl(&ticket, kQuantity), "1");
    CTestHooks::SetText(CTestHooks::FindControl(&ticket, kPrice), Crude().Price(Crude().startPrice * 2));
    CTestHooks::QueueModalAnswer(IDOK);
    CTestHooks::Click(CTestHooks::FindControl(&ticket, kSell));
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 1; }));
    ASSERT_TRUE(RunUntil([&] { return closable("0"); })) << CTestHooks::GetText(sellLots);

    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::Click(CTestHooks::FindControl(page->Second(), kCancelAll));
    ASSERT_TRUE(RunUntil([&] { return Rows(orders) == 0; }));
    EXPECT_TRUE(RunUntil([&] { return closable("1"); })) << CTestHooks::GetText(sellLots);
    EXPECT_EQ(CTestHooks::GetText(sellLots).rfind("可开<=", 0), 0u);
}

// A position closed by a double click hands its contract ("CL2701") to the
// quick ticket, which finds it among the quote database's contracts (CL01):
// the ticket keeps its prices and buys again without the contract being
// chosen again.
TEST_F(CfdEndToEnd, APositionClosedByDoubleClickLeavesTheQuickTicketReadyToBuyItAgain)
{
    TTradePage open;
    ASSERT_TRUE(OpenCfdTradePage(open));
    auto [view, cache, page, positions, orders] = open;
    Buy(page, 2);
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 1; }));

    CTestHooks::QueueMessageBoxAnswer(IDOK);
    CTestHooks::DoubleClickCell(positions, 0);
    ASSERT_TRUE(RunUntil([&] { return Rows(positions) == 0 && HeldLots(*cache) == 0; }));
    ASSERT_EQ(BodiesOf("OrderInsert").size(), 2u);

    auto& ticket = page->Container().Quick();
    EXPECT_EQ(ticket.GetInstrument().GetCode(), Crude().Code());
    EXPECT_GT(std::atof(ticket.GetButtonPrice(true).c_str()), 1.0) << "the prices follow the contract";
    CTestHooks::SetText(CTestHooks::FindControl(&ticket, kQuantity), "1");
    CTestHooks::FindControl(&ticket, kPrice)->SendMessage(CB_SETCURSEL, kMarketMode);
    CTestHooks::QueueModalAnswer(IDOK);
    CTestHooks::Click(CTestHooks::FindControl(&ticket, kBuy));
    ASSERT_TRUE(RunUntil([&] { return HeldLots(*cache) == 1; }));
    const std::vector<std::string> inserts = BodiesOf("OrderInsert");
    ASSERT_EQ(inserts.size(), 3u);
    peers::PeerJson body;
    ASSERT_TRUE(peers::PeerJson::Parse(inserts.back(), body));
    EXPECT_EQ(body.Str("commodity_no"), Crude().Code());
    EXPECT_EQ(body.Str("contract_no"), std::to_string(Crude().yearMonth));
    EXPECT_EQ(body.Str("order_side"), "B");
    EXPECT_EQ(body.Str("order_offset"), "O");
    for (const auto& box : CTestHooks::MessageBoxes())
        EXPECT_EQ(box.text.find("请输入有效合约代码"), std::string::npos) << box.text;
}

TEST_F(CfdEndToEnd, TheViewFillsAfterAnAnswerHeldTwentySecondsAndAQueryQueuedBehindASlowRequest)
{
    const CTradeAccount cfd = Account(4, "C70001");
    ASSERT_EQ(LogIn(cfd, "cfd1"), 0);
    // Another window's slow request goes first: the chain's first query
    // waits 20 s in the account's queue behind it.
    struct Slow : CTradeRequest {
        explicit Slow(const CTradeAccount& account)
        {
            m_account = account;
            m_kind = CTradeServer::ServerNameOf(account.m_type);
            m_name = "Slow";
        }
        void OnRequest() override { Request(m_name, "{}"); }
    };
    CRequestDelegate window;
    server.HoldBack("Slow");
    window.CommitRequest(new Slow(cfd));
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    server.HoldBack("Slow", false);
    // And the chain's funds query, once sent, is answered 20 s later.
    server.HoldBack("Money");
    auto* view = dynamic_cast<corvex::CCorvexView*>(OpenView("CFD交易", cfd));
    ASSERT_TRUE(view);
    view->ShowWindow(SW_SHOW);
    auto runFor = [&](DWORD ms) {
        const DWORD until = GetTickCount() + ms;
        RunUntil([&] { return int32_t(GetTickCount() - until) >= 0; }, 20000);
    };
    runFor(20000);
    EXPECT_EQ(WordsOf("DPR/Sub/"), (std::vector<std::string> {"Slow"}));
    ASSERT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    runFor(20000);
    server.HoldBack("Money", false);
    ASSERT_TRUE(server.ReleaseHeldBack());

    ASSERT_TRUE(RunUntil([&] {
        ticked = view->GetCache();
        return ticked && !parent.banner.empty();
    }));
    futures::CHalvaneCache* cache = view->GetCache();
    EXPECT_EQ(cache->Contracts().size(), contracts.size());
    std::vector<futures::TMoneyRecord> money;
    cache->GetMoneyList(money);
    EXPECT_FALSE(money.empty());
    const std::vector<std::string> words = WordsOf("DPR/Sub/");
    EXPECT_EQ(std::count(words.begin(), words.end(), "Hold"), 1);
}
