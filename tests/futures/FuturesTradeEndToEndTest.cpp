// End to end: the sample account F80002 logged in through Engine on the test
// trade server (its book priced by the test quote server), and the "期货交易"
// view made as the trade area makes it. The trade page's banner, positions
// and orders follow what the user does from its tickets and lists.

#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/futures/ViewFixture.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/MarketInitAnswer.h"
#include "tests/peers/PeerJson.h"
#include "tests/support/AccountQueryRequest.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyHalvaneDealWnd.h"
#include "trade/futures/JyHalvaneWnd.h"
#include "trade/futures/ListTemplates.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/TradeConfig.h"
#include "engine/TradeStatusRequest.h"
#include "tests/support/AskAnswers.h"
#include "tests/support/PlacedPushes.h"
#include "platform/core/VirtualKeys.h"
#include "trade/futures/JyFuturesQueryWnd.h"
#include "trade/futures/condition/JyHalvaneConditionWnd.h"

#include <sys/stat.h>

#include <QImage>
#include <cstdlib>
#include <map>
#include <set>

using namespace futures;

namespace {

constexpr int32_t kTradeDate = 20261217;

class FuturesTradeEndToEnd : public FuturesServerFixture {
protected:
    void Configure() override
    {
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        auto book = std::make_unique<peers::FuturesBook>(contracts, [this](const peers::FuturesContract& c,
                                                                           peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
        AddSampleAccounts(*book, "F80002");
        server.AddBook(std::move(book));
    }
    void SetUp() override
    {
        FuturesServerFixture::SetUp();
        CTestHooks::Reset();
        // The cache tick on this test's loop.
        CHalvaneCache::GetCacheList();
        SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
    }
    void TearDown() override
    {
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
        CQuoteStore::GetInstance().Release();
        FuturesServerFixture::TearDown();
        CTestHooks::Reset();
    }

    // The contract in the client's quote store with the quote server's prices.
    void LoadLocalQuote(const peers::FuturesContract& contract)
    {
        const std::string data = home.File("data") + "/";
        const std::string config = home.File("config") + "/";
        mkdir(data.c_str(), 0755);
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().SetFolders(data, config);
        MarketInitAnswer answer;
        answer.market = contract.market;
        answer.name = contract.exchange;
        answer.AddStockExchangeDay();
        answer.stocks.push_back(
            {contract.Code(), contract.SecurityName(), 0x0600, uint8_t(contract.decimals), 0, 1, 0, 0});
        std::string bytes = answer.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        peers::PeerQuote quote;
        ASSERT_TRUE(quotes.ReadQuote(contract.market, contract.Code(), quote));
        SStockReport report {};
        report.last = quote.last;
        report.bidPrice[0] = quote.bidPrice[0];
        report.askPrice[0] = quote.askPrice[0];
        report.minStep = float(contract.tick);
        report.futuresYearMonth = contract.yearMonth / 100 % 100;
        CStock stock(contract.market, contract.Code());
        ASSERT_TRUE(stock.GetImpl());
        stock.GetImpl()->ApplyReport(report);
        bid = quote.bidPrice[0];
    }
    std::string LastBanner() const
    {
        for (auto it = parent.commands.rbegin(); it != parent.commands.rend(); ++it)
            if (it->rfind("标题=", 0) == 0)
                return *it;
        return std::string();
    }
    CJyHalvaneWnd* TradePage() const { return dynamic_cast<CJyHalvaneWnd*>(view->GetCurrentPage()); }
    // The banner's figure in US dollars after a label: "持仓盈亏 … (美元%.2f …".
    std::string BannerUsd(const std::string& label) const
    {
        const std::string banner = LastBanner();
        const size_t at = banner.find(label);
        const size_t usd = at == std::string::npos ? at : banner.find("(美元", at);
        if (usd == std::string::npos)
            return std::string();
        const size_t from = usd + std::string("(美元").size();
        return banner.substr(from, banner.find(' ', from) - from);
    }
    // The quote server's prices for the contract: a best bid and ask, the
    // last between them, and the volume shown at the ask when given.
    void MoveQuote(const peers::FuturesContract& contract, float bidPrice, float askPrice, float askVolume = 0)
    {
        ASSERT_TRUE(quotes.UpdateQuote(contract.market, contract.Code(), [&](peers::PeerQuote& q) {
            q.bidPrice[0] = bidPrice;
            q.askPrice[0] = askPrice;
            q.last = (bidPrice + askPrice) / 2;
            if (askVolume > 0)
                q.askVolume[0] = askVolume;
        }));
    }
    const TOrderRecord* LastOrder() const
    {
        const auto& orders = view->GetCache()->Orders();
        return orders.empty() ? nullptr : &orders.back();
    }
    // Buys one lot from the trade page's quick ticket, at the price typed
    // (none: the ticket's own price).
    void QuickBuy(const std::string& typed = std::string())
    {
        CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
        if (!typed.empty())
            CTestHooks::SetText(CTestHooks::FindControl(&ticket, IDC_TICKET_PRICE), typed);
        CTestHooks::Click(CTestHooks::FindControl(&ticket, IDC_TICKET_BUY));
    }

    // CL01 with its local quote, and settings that send at the opposite
    // price without asking twice.
    const peers::FuturesContract* PrepareCrude()
    {
        const peers::FuturesContract* contract = peers::FuturesContracts::Find(contracts, "CL01");
        if (!contract)
            return nullptr;
        LoadLocalQuote(*contract);
        CTradeConfig config;
        config.twiceConfirm = false;
        config.priceType = CJyFuturesOrderTicket::eOpposite;
        return config.Save() ? contract : nullptr;
    }
    // The rows the server's own answer to `word` lists for the account.
    std::vector<peers::PeerJson> BookRows(const char* word)
    {
        auto* query = new AccountQueryRequest(futuresAccount, word);
        query->AddRef();
        EXPECT_TRUE(Commit(query));
        peers::PeerJson answer;
        EXPECT_TRUE(peers::PeerJson::Parse(query->m_text, answer)) << query->m_text;
        query->Release();
        const peers::PeerJson* body = answer.Find("body");
        const peers::PeerJson* list = body ? body->Find("list") : nullptr;
        return list ? list->items : std::vector<peers::PeerJson>();
    }
    // Sends an order at the market for `lots` of `contract`; the server
    // takes it.
    void OrderAtMarket(const char* contract, const char* side, const char* offset, int lots)
    {
        auto* request = new CEntrustRequest(TFlavour::Futures());
        request->m_account = futuresAccount;
        request->action = 0;
        request->contract_no = contract;
        request->order_mode = "0";
        request->order_type = TFlavour::Futures().marketOrderType;
        request->order_price = "市价";
        request->order_side = side;
        request->order_offset = offset;
        request->order_qty = lots;
        ASSERT_TRUE(Commit(request));
        ASSERT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;
    }
    // The 当日成交 page lists `count` deals, and no order was refused.
    void ExpectDealsAndNoRefusal(size_t count)
    {
        view->SwitchTo(CFuturesView::ePageDeals, "当日成交", nullptr);
        auto* deals = dynamic_cast<CJyHalvaneDealWnd*>(view->GetCurrentPage());
        ASSERT_NE(deals, nullptr);
        EXPECT_EQ(deals->Deals().Shown().size(), count);
        for (const auto& box : CTestHooks::MessageBoxes())
            EXPECT_NE(box.caption, "委托提示") << box.text;
    }

    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;
    ViewParent parent;
    ViewPtr view;
    float bid = 0;
};

} // namespace

TEST_F(FuturesTradeEndToEnd, TradePageScreen)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
    auto* picker = static_cast<CFutureComboEx*>(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    picker->SetFutureCode(contract->Listed());
    QuickBuy();
    ASSERT_TRUE(RunUntil([&] { return TradePage()->Positions().List().GetItemCount() == 1; }));
    QuickBuy(contract->Price(bid * 0.5));
    ASSERT_TRUE(RunUntil([&] { return TradePage()->Orders().Shown().size() == 1; }));
    const std::string path = std::string(folder) + "/HalvaneView-trade-page.png";
    ASSERT_TRUE(CTestHooks::Grab(view.get(), path));
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

TEST_F(FuturesTradeEndToEnd, BuySeeTheRowsCancelARestingOrderAndCloseEverything)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);

    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_NE(TradePage(), nullptr);
    // The chain ends with a full refresh: the banner and the (empty) lists.
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    const std::string banner = LastBanner();
    EXPECT_NE(banner.find("期货测试乙"), std::string::npos) << banner;
    CJyFuturesPositionWnd& positions = TradePage()->Positions();
    CJyFuturesQueryOrderWnd& orders = TradePage()->Orders();
    EXPECT_EQ(positions.List().GetItemCount(), 0);
    EXPECT_TRUE(orders.Shown().empty());

    // The quick ticket on the trade page: the contract, then a buy that
    // crosses the quote.
    CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
    auto* picker = static_cast<CFutureComboEx*>(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    picker->SetFutureCode(contract->Listed());
    QuickBuy();
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 1; }));
    EXPECT_EQ(positions.List().GetItemText(0, 0), contract->Listed());
    EXPECT_EQ(positions.List().GetItemText(0, 3), "1");
    ASSERT_TRUE(RunUntil([&] { return LastBanner() != banner; }));

    // A limit far under the market rests and shows under 可撤; it is
    // cancelled from the list.
    QuickBuy(contract->Price(bid * 0.5));
    ASSERT_TRUE(RunUntil([&] { return orders.Shown().size() == 1; }));
    const std::string resting = orders.Shown()[0].OrderId;
    orders.Select(0);
    CTestHooks::Click(CTestHooks::FindControl(&orders, TFlavour::Futures().lists.orderIds[eOrdCancel]));
    ASSERT_TRUE(RunUntil([&] { return orders.Shown().empty(); }));
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& box : CTestHooks::MessageBoxes())
            if (box.caption == "撤单提示")
                return true;
        return false;
    }));

    // 全部平仓 empties the positions.
    CTestHooks::Click(CTestHooks::FindControl(&positions, TFlavour::Futures().lists.positionIds[ePosCloseAll]));
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 0; }));
    EXPECT_TRUE(RunUntil([&] { return positions.ActionButton(CJyFuturesPositionWnd::eCloseAll).IsWindowEnabled(); }));

    // Today's deals: the buy and the close.
    ExpectDealsAndNoRefusal(2);
}

// Resting opens take margin: the quick ticket's 可开 drops while two rest,
// and once 全部撤单 has cancelled them it shows what it showed before, with
// no second 查可开.
TEST_F(FuturesTradeEndToEnd, AfterCancelAllTheQuickTicketCanOpenWhatItCouldBefore)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    CJyFuturesQueryOrderWnd& orders = TradePage()->Orders();
    CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
    auto* picker = static_cast<CFutureComboEx*>(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    picker->SetFutureCode(contract->Listed());
    // "可开<=%d  可平 %d": the openable lots, -1 before an answer.
    auto openable = [&] {
        const std::string text = CTestHooks::GetText(CTestHooks::FindControl(&ticket, IDC_TICKET_BUY_QTY));
        const std::string head = "可开<=";
        return text.rfind(head, 0) == 0 ? std::atoi(text.c_str() + head.size()) : -1;
    };
    CTestHooks::Click(CTestHooks::FindControl(&ticket, IDC_TICKET_MAXQTY));   // 查可开
    ASSERT_TRUE(RunUntil([&] { return openable() > 2; }));
    const int before = openable();

    QuickBuy(contract->Price(bid * 0.5));
    ASSERT_TRUE(RunUntil([&] { return orders.Shown().size() == 1; }));
    QuickBuy(contract->Price(bid * 0.5));
    ASSERT_TRUE(RunUntil([&] { return orders.Shown().size() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return openable() >= 0 && openable() < before; })) << openable();

    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::Click(CTestHooks::FindControl(&orders, TFlavour::Futures().lists.orderIds[eOrdCancelAll]));
    ASSERT_TRUE(RunUntil([&] { return orders.Shown().empty(); }));
    EXPECT_TRUE(RunUntil([&] { return openable() == before; })) << openable() << " " << before;
}

// A page change builds new tickets: the quick ticket of the deals page and
// of the trade page built again keep the contract the trader chose, priced,
// and a buy from there goes for it without choosing it again.
TEST_F(FuturesTradeEndToEnd, TheQuickTicketKeepsItsContractAcrossPageChanges)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    auto pickerOf = [](CJyHalvaneFrame& page) {
        return static_cast<CFutureComboEx*>(CTestHooks::FindControl(&page.Container().Quick(), IDC_TICKET_PICKER));
    };
    CFutureComboEx* picker = pickerOf(*TradePage());
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    for (int i = 0; i < picker->GetCount(); ++i) {
        std::string item;
        picker->GetLBText(i, item);
        if (item == contract->Listed())
            CTestHooks::ChooseItem(picker, i);
    }
    ASSERT_EQ(picker->GetCode(), contract->Listed());

    view->SwitchTo(CFuturesView::ePageDeals, "当日成交", nullptr);
    auto* deals = dynamic_cast<CJyHalvaneFrame*>(view->GetCurrentPage());
    ASSERT_NE(deals, nullptr);
    EXPECT_TRUE(RunUntil([&] { return pickerOf(*deals)->GetCode() == contract->Listed(); }));
    view->SwitchTo(CFuturesView::ePageTrade, "交易", nullptr);
    ASSERT_NE(TradePage(), nullptr);
    picker = pickerOf(*TradePage());
    ASSERT_TRUE(RunUntil([&] { return picker->GetCode() == contract->Listed(); }));
    EXPECT_EQ(CTestHooks::GetText(picker), contract->Listed());
    CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
    EXPECT_EQ(ticket.GetInstrument().GetCode(), contract->Code());
    EXPECT_GT(std::atof(ticket.GetButtonPrice(true).c_str()), 1.0) << "the prices follow the contract";

    QuickBuy();
    ASSERT_TRUE(RunUntil([&] { return TradePage()->Positions().List().GetItemCount() == 1; }));
    EXPECT_EQ(TradePage()->Positions().List().GetItemText(0, 0), contract->Listed());
    for (const auto& box : CTestHooks::MessageBoxes())
        EXPECT_NE(box.caption, "委托提示") << box.text;
}

TEST_F(FuturesTradeEndToEnd, PartialFillAndTriggeredStopFollowThroughPositionsOrdersDealsAndFunds)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    // Two lots shown at the ask of 70.01.
    MoveQuote(*contract, 69.99f, 70.01f, 2);

    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    CJyFuturesPositionWnd& positions = TradePage()->Positions();
    CJyFuturesQueryOrderWnd& orders = TradePage()->Orders();
    CJyFuturesSdOrderWnd& ticket = TradePage()->Container().Quick();
    auto* picker = static_cast<CFutureComboEx*>(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    picker->SetFutureCode(contract->Listed());

    // Five lots: two now, the order partly filled and still cancellable.
    CTestHooks::SetText(CTestHooks::FindControl(&ticket, IDC_TICKET_QTY), "5");
    QuickBuy();
    // The order's first push and its partly filled one may come on separate
    // cache ticks: wait for the state the fill leaves.
    ASSERT_TRUE(RunUntil([&] {
        return positions.List().GetItemCount() == 1 && orders.Shown().size() == 1 &&
               orders.Shown()[0].OrderState == "4";
    }));
    EXPECT_EQ(positions.List().GetItemText(0, 3), "2");
    EXPECT_EQ(orders.Shown()[0].MatchVol, "2");

    // The next two ticks fill the rest: the order leaves 可撤, filled.
    server.Tick();
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemText(0, 3) == "4"; }));
    server.Tick();
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemText(0, 3) == "5" && orders.Shown().empty(); }));
    ASSERT_TRUE(LastOrder());
    EXPECT_EQ(LastOrder()->OrderState, "B");
    EXPECT_EQ(LastOrder()->MatchVol, "5");
    EXPECT_EQ(LastOrder()->MatchPrice, "70.01");
    EXPECT_EQ(view->GetCache()->Matches().size(), 3u);

    // The banner's position profit follows the price: 0.50 × 5 lots × 1000.
    MoveQuote(*contract, 70.50f, 70.52f);
    server.Tick();
    ASSERT_TRUE(RunUntil([&] { return BannerUsd("持仓盈亏") == "2500.00"; })) << LastBanner();

    // A stop-loss at 70.20 guards the five lots and shows in their row.
    auto* stop = new CAddStopProfitRequest(TFlavour::Futures().family);
    stop->m_account = futuresAccount;
    stop->contract_no = contract->Code();
    stop->order_side = "B";
    stop->order_qty = "5";
    stop->order_mode = "0";
    stop->stop_price = "70.20";
    ASSERT_TRUE(Commit(stop));
    ASSERT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;
    ASSERT_TRUE(RunUntil([&] {
        return positions.List().GetItemText(0, CJyFuturesPositionWnd::eStopCell).rfind("70.20/5/", 0) == 0;
    })) << positions.List().GetItemText(0, CJyFuturesPositionWnd::eStopCell);

    // The price falls through it: the stop fires at the market (the default
    // settings) and closes the position at the bid.
    MoveQuote(*contract, 70.09f, 70.11f);
    server.Tick();
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 0; }));
    ASSERT_TRUE(LastOrder());
    EXPECT_EQ(LastOrder()->Offset, "C");
    EXPECT_EQ(LastOrder()->OrderState, "B");
    EXPECT_EQ(LastOrder()->Remark, "止损触发");
    std::vector<TCondRecord> stops;
    view->GetCache()->GetStopLossList(stops);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].State, "1");
    // Closed at 70.09 what was bought at 70.01: 0.08 × 5 × 1000.
    ASSERT_TRUE(RunUntil([&] { return BannerUsd("平仓盈亏") == "400.00" && BannerUsd("持仓盈亏") == "0.00"; }))
        << LastBanner();

    // Three parts of the buy and the stop's close.
    ExpectDealsAndNoRefusal(4);
}

// A double-click close asks first; while the question is open the position
// above the one asked about is closed, and the rows move up. 确定 closes the
// position asked about, not the one that came to stand in its row.
TEST_F(FuturesTradeEndToEnd, DoubleClickCloseSendsThePositionAskedAboutAfterTheRowsMoved)
{
    ASSERT_TRUE(PrepareCrude());
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    CJyFuturesPositionWnd& positions = TradePage()->Positions();
    auto order = [&](const char* contract, const char* side, const char* offset, int lots) {
        OrderAtMarket(contract, side, offset, lots);
    };
    auto rows = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < positions.List().GetItemCount(); ++row)
            shown.push_back(positions.List().GetItemText(row, CJyFuturesPositionWnd::eCode) + " " +
                            positions.List().GetItemText(row, CJyFuturesPositionWnd::eSide) + " " +
                            positions.List().GetItemText(row, CJyFuturesPositionWnd::eAvailable));
        return shown;
    };
    order("NG01", "B", "O", 2);
    order("CL01", "S", "O", 1);
    order("GC01", "B", "O", 3);
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 3; }));
    ASSERT_EQ(rows(), (std::vector<std::string>{"NG2701 买 2", "CL2701 卖 1", "GC2701 买 3"}));

    // Asked about CL; meanwhile NG is closed and GC moves into CL's row.
    positions.Select(1);
    const size_t received = ReceivedCount();
    CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
        order("NG01", "S", "C", 2);
        ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 2; }));
        ASSERT_EQ(rows(), (std::vector<std::string>{"CL2701 卖 1", "GC2701 买 3"}));
    });
    CTestHooks::DoubleClickCell(&positions.List(), 1, 0);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "要对 CL2701 的空头持仓,进行市价全平？");
    ASSERT_TRUE(RunUntil([&] { return positions.List().GetItemCount() == 1; }));
    EXPECT_EQ(rows(), std::vector<std::string>{"GC2701 买 3"});
    // Two orders went out after the question: NG's close, then CL's.
    const auto sent = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    std::vector<std::string> inserts;
    for (size_t i = received; i < sent.size(); ++i)
        if (sent[i].raw.find("OrderInsert") != std::string::npos)
            inserts.push_back(sent[i].raw);
    ASSERT_EQ(inserts.size(), 2u);
    for (const char* part : {"\"contract_no\":\"CL01\"", "\"order_side\":\"B\"", "\"order_offset\":\"C\""})
        EXPECT_NE(inserts[1].find(part), std::string::npos) << inserts[1];
    EXPECT_NE(inserts[1].find("\"order_qty\":1"), std::string::npos) << inserts[1];
    ExpectDealsAndNoRefusal(5);
}

// 刷新 while the trader works: a close order placed and an older one
// cancelled between the orders answer and the positions answer, a condition
// firing while the positions answer is slow and another between the
// conditions answer and the stop-loss answer. Once the run is over the
// positions' 持仓/可用 and the conditions' states are the book's own.
TEST_F(FuturesTradeEndToEnd, PushesHeardBetweenTheRefreshAnswersCountOnce)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    MoveQuote(*contract, 69.99f, 70.01f, 10);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning() && !LastBanner().empty(); }));
    CJyFuturesPositionWnd& positions = TradePage()->Positions();

    auto order = [&](const char* side, const char* offset, int lots, const std::string& limit) {
        auto* o = new CEntrustRequest(TFlavour::Futures());
        o->m_account = futuresAccount;
        o->action = 0;
        o->contract_no = contract->Code();
        o->order_mode = "0";
        o->order_type = limit.empty() ? "1" : "2";
        o->order_price = limit.empty() ? "0" : limit;
        o->order_side = side;
        o->order_offset = offset;
        o->order_qty = lots;
        return o;
    };
    auto condition = [&](const char* price) {
        auto* c = new CAddConditionRequest(TFlavour::Futures().family);
        c->m_account = futuresAccount;
        c->contract_no = contract->Code();
        c->order_side = "B";
        c->order_offset = "O";
        c->order_price = "0";
        c->order_qty = "1";
        c->cond1 = "1"; // the last price
        c->cond2 = "1"; // at or above
        c->cond3 = price;
        c->order_mode = "0";
        return c;
    };
    // Three lots held, one of them by a resting close order; two waiting
    // conditions above the market.
    ASSERT_TRUE(Commit(order("B", "O", 3, "")));
    const std::string far = contract->Price(bid * 2);
    ASSERT_TRUE(Commit(order("S", "C", 1, far)));
    ASSERT_TRUE(Commit(condition("70.50")));
    ASSERT_TRUE(Commit(condition("71.00")));
    ASSERT_TRUE(RunUntil([&] {
        std::vector<TCondRecord> conditions;
        view->GetCache()->GetConditionList(conditions);
        return conditions.size() == 2 && positions.List().GetItemCount() == 1
            && positions.List().GetItemText(0, 4) == "2";
    }));
    ASSERT_TRUE(LastOrder());
    const std::string resting = LastOrder()->OrderId;

    // 刷新, the orders answer slow: the trader's new close order and cancel
    // go out behind it, before the positions query.
    server.HoldBack("Order");
    server.HoldBack("Hold");
    server.HoldBack("Loss");
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    CCommand::SendTo(view.get(), &parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    // The order from a ticket, the cancel from the orders list.
    const size_t answered = window.answers.size();
    window.CommitRequest(order("S", "C", 2, far));
    AnswerRecorder ordersList;
    auto* cancel = new CEntrustRequest(TFlavour::Futures());
    cancel->m_account = futuresAccount;
    cancel->action = 1;
    cancel->order_id = resting;
    ordersList.CommitRequest(cancel);
    ASSERT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(RunUntil([&] {
        return window.answers.size() == answered + 1 && ordersList.answers.size() == 1
            && server.HeldBackCount() == 1;
    }));
    EXPECT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;
    EXPECT_EQ(ordersList.answers.back().errNo, 0) << ordersList.answers.back().message;

    // The positions answer slow: the first condition fires and buys a lot.
    MoveQuote(*contract, 70.59f, 70.61f, 10);
    server.Tick();
    ASSERT_TRUE(server.ReleaseHeldBack());
    // The conditions are answered, the stop-loss orders slow: the second
    // condition fires.
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    MoveQuote(*contract, 71.09f, 71.11f, 10);
    server.Tick();
    ASSERT_TRUE(server.ReleaseHeldBack());
    for (const char* word : {"Order", "Hold", "Loss"})
        server.HoldBack(word, false);
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));

    // The book's own figures.
    int held = 0, frozen = 0;
    for (const peers::PeerJson& row : BookRows("Hold"))
        if (row.Str("Direct") == "B") {
            held += std::stoi(row.Str("TradeVol"));
            frozen += std::stoi(row.Str("FrozenVol"));
        }
    EXPECT_EQ(held, 5);
    EXPECT_EQ(frozen, 2);
    std::map<std::string, std::string> states;
    for (const peers::PeerJson& row : BookRows("Cond"))
        states[row.Str("CondId")] = row.Str("CondState");
    ASSERT_EQ(states.size(), 2u);

    ASSERT_TRUE(RunUntil([&] {
        return view->GetCache()->Queue().empty() && positions.List().GetItemCount() == 1
            && positions.List().GetItemText(0, 3) == std::to_string(held);
    }));
    EXPECT_EQ(positions.List().GetItemText(0, 4), std::to_string(held - frozen));
    std::vector<TCondRecord> conditions;
    view->GetCache()->GetConditionList(conditions);
    std::map<std::string, std::string> shown;
    for (const TCondRecord& row : conditions)
        shown[row.Id] = row.State;
    EXPECT_EQ(shown, states);
}

// CL bought at 67.12, then at 68.35, and half of it closed: the server
// closes the older lot, and the row shows the lot left at its own price,
// as the positions answer does, without a 刷新.
TEST_F(FuturesTradeEndToEnd, APartlyClosedPositionShowsTheLotsLeftAtTheirOwnPrice)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->IsRefreshBusy(); }));
    CJyFuturesPositionWnd& positions = TradePage()->Positions();
    const auto shown = [&](const char* lots, const char* average) {
        return RunUntil([&] {
            return view->GetCache()->Queue().empty() && !view->GetChain().IsAsking()
                && positions.List().GetItemCount() == 1
                && positions.List().GetItemText(0, CJyFuturesPositionWnd::eVolume) == lots
                && positions.List().GetItemText(0, CJyFuturesPositionWnd::eAverage) == average;
        });
    };
    MoveQuote(*contract, 67.10f, 67.12f);
    OrderAtMarket("CL01", "B", "O", 1);
    ASSERT_TRUE(shown("1", "67.1200"));
    MoveQuote(*contract, 68.33f, 68.35f);
    OrderAtMarket("CL01", "B", "O", 1);
    ASSERT_TRUE(shown("2", "67.7350"));
    MoveQuote(*contract, 68.80f, 68.82f);
    OrderAtMarket("CL01", "S", "C", 1);
    EXPECT_TRUE(shown("1", "68.3500")) << positions.List().GetItemText(0, CJyFuturesPositionWnd::eAverage);

    // The server's own rows say the same.
    double lots = 0, amount = 0;
    for (const peers::PeerJson& row : BookRows("Hold")) {
        lots += std::stod(row.Str("TradeVol"));
        amount += std::stod(row.Str("TradeVol")) * std::stod(row.Str("TradePrice"));
    }
    ASSERT_EQ(lots, 1);
    EXPECT_DOUBLE_EQ(amount, 68.35);
}

// The server's pushes leave through a queue of their own, behind its
// answers: an answer, the refresh's and the positions asked again alike, may
// hold changes whose pushes all come after it. After fills at three prices,
// a 刷新, and closes beside a resting close order (the server closes free
// lots only, not the oldest), the positions, their frozen lots and their
// price are the server's once it is quiet, without another 刷新.
TEST_F(FuturesTradeEndToEnd, PushesBehindTheAnswersEndAsTheServersPositions)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
    ASSERT_TRUE(RunUntil([&] { return !LastBanner().empty() && !view->GetChain().IsRunning(); }));
    CJyFuturesPositionWnd& positions = TradePage()->Positions();
    server.SetPushesBehindAnswers(true);

    // Each order's pushes come after the next answer: once the order
    // before it shows and the cache has asked what it asks, the trader goes
    // on.
    size_t placed = 0;
    const auto settle = [&] {
        ++placed;
        ASSERT_TRUE(RunUntil([&] {
            return view->GetCache()->Orders().size() + 1 >= placed && view->GetCache()->Queue().empty()
                && !view->GetChain().IsAsking() && !view->GetChain().IsRunning();
        }));
    };
    const auto atMarket = [&](const char* side, const char* offset, int lots, float ask) {
        MoveQuote(*contract, ask - 0.02f, ask);
        OrderAtMarket("CL01", side, offset, lots);
        settle();
    };
    atMarket("B", "O", 1, 67.12f);
    atMarket("B", "O", 1, 68.35f);
    atMarket("B", "O", 2, 69.02f);
    // A close far above the market rests, holding the first lot.
    auto* resting = new CEntrustRequest(TFlavour::Futures());
    resting->m_account = futuresAccount;
    resting->action = 0;
    resting->contract_no = contract->Code();
    resting->order_mode = "0";
    resting->order_type = "2";
    resting->order_price = contract->Price(bid * 2);
    resting->order_side = "S";
    resting->order_offset = "C";
    resting->order_qty = 1;
    ASSERT_TRUE(Commit(resting));
    settle();
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    CCommand::SendTo(view.get(), &parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));
    atMarket("S", "C", 2, 69.52f);
    atMarket("B", "O", 1, 70.02f);
    atMarket("S", "C", 1, 70.52f);

    // The server goes quiet; its own rows.
    server.FlushPushes();
    int held = 0, frozen = 0;
    double amount = 0;
    for (const peers::PeerJson& row : BookRows("Hold")) {
        ASSERT_EQ(row.Str("Direct"), "B");
        held += std::stoi(row.Str("TradeVol"));
        frozen += std::stoi(row.Str("FrozenVol"));
        amount += std::stoi(row.Str("TradeVol")) * std::stod(row.Str("TradePrice"));
    }
    ASSERT_EQ(held, 2);
    ASSERT_EQ(frozen, 1);
    EXPECT_TRUE(RunUntil([&] {
        return server.WaitingPushCount() == 0 && view->GetCache()->Queue().empty() && !view->GetChain().IsAsking()
            && positions.List().GetItemCount() == 1
            && positions.List().GetItemText(0, CJyFuturesPositionWnd::eVolume) == std::to_string(held)
            && positions.List().GetItemText(0, CJyFuturesPositionWnd::eAvailable) == std::to_string(held - frozen);
    })) << positions.List().GetItemText(0, CJyFuturesPositionWnd::eVolume) << " lots, "
        << positions.List().GetItemText(0, CJyFuturesPositionWnd::eAvailable) << " free";
    std::vector<THoldRecord> holds;
    view->GetCache()->GetHoldList(holds);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_NEAR(holds[0].TradePrice, amount / held, 1e-6);
}

// Orders the trader places while a new view's start-up queries still run:
// the link sends them behind whichever query is out, and the server's
// pushes follow each answer or wait behind the next. Each time a new view,
// and five orders behind its n-th query: an open filled at once, an open and
// a close that rest (the close holds a lot), an open filled at once on
// another contract and a close filled at once beside the resting one. Once
// the server is quiet, without a 刷新, the cache holds the server's orders,
// positions and frozen lots.
TEST_F(FuturesTradeEndToEnd, OrdersPlacedWhileTheStartUpQueriesRunEndAsTheServers)
{
    const auto order = [&](const char* code, const char* side, const char* offset, int lots, bool atMarket) {
        const peers::FuturesContract* c = peers::FuturesContracts::Find(contracts, code);
        auto* request = new CEntrustRequest(TFlavour::Futures());
        request->m_account = futuresAccount;
        request->action = 0;
        request->contract_no = code;
        request->order_mode = "0";
        request->order_type = atMarket ? TFlavour::Futures().marketOrderType : TFlavour::Futures().limitOrderType;
        // A limit at half or twice the starting price rests.
        const double rests = *side == 'B' ? c->startPrice / 2 : c->startPrice * 2;
        request->order_price = atMarket ? std::string("市价") : c->Price(rests);
        request->order_side = side;
        request->order_offset = offset;
        request->order_qty = lots;
        window.CommitRequest(request);
    };
    using Figures = std::multiset<std::string>;
    const auto positionLine = [](const std::string& key, int lots, int frozen) {
        return "position " + key + " " + std::to_string(lots) + " frozen " + std::to_string(frozen);
    };
    // The server's orders and positions (lots and frozen lots per contract
    // and direction), a line each, and the cache's.
    const auto bookFigures = [&] {
        Figures lines;
        for (const peers::PeerJson& row : BookRows("Order"))
            lines.insert("order " + row.Str("OrderId") + " " + row.Str("OrderState") + " " + row.Str("MatchVol"));
        std::map<std::string, std::pair<int, int>> positions;
        for (const peers::PeerJson& row : BookRows("Hold")) {
            auto& [lots, frozen] = positions[row.Str("CommodityNo") + row.Str("ContractNo") + row.Str("Direct")];
            lots += std::stoi(row.Str("TradeVol"));
            frozen += std::stoi(row.Str("FrozenVol"));
        }
        for (const auto& [key, figures] : positions)
            lines.insert(positionLine(key, figures.first, figures.second));
        return lines;
    };
    const auto cacheFigures = [&] {
        Figures lines;
        for (const TOrderRecord& row : view->GetCache()->Orders())
            lines.insert("order " + row.OrderId + " " + row.OrderState + " " + row.MatchVol);
        std::vector<THoldRecord> holds;
        view->GetCache()->GetHoldList(holds);
        for (const THoldRecord& row : holds)
            lines.insert(positionLine(row.CommodityNo + row.ContractNo + row.Direct, row.TradeVol, row.FrozenVol));
        return lines;
    };
    const std::vector<std::string> words {"ContractList", "Money", "Order", "Match", "Hold", "Cond", "Loss"};
    for (bool behind : {false, true})
        for (size_t step = 0; step <= words.size(); ++step) {
            SCOPED_TRACE(std::string(behind ? "pushes behind the answers" : "pushes after each answer")
                         + ", the orders behind query " + std::to_string(step));
            view.reset();
            server.SetPushesBehindAnswers(behind);
            server.SetHoldAnswers(true);
            const size_t from = ReceivedCount();
            view = MakeView(TFlavour::Futures(), parent, &futuresAccount);
            ASSERT_TRUE(RunUntil(ReleaseUntilQuery(server, words, from, step, [&] {
                return !view->GetChain().IsRunning();
            })));
            const size_t answered = window.answers.size();
            order("CL01", "B", "O", 2, true);
            order("NG01", "B", "O", 1, false);
            order("CL01", "S", "C", 1, false);
            order("GC01", "S", "O", 1, true);
            order("CL01", "S", "C", 1, true);
            server.SetHoldAnswers(false);
            while (server.ReleaseAnswer()) {
            }
            ASSERT_TRUE(RunUntil([&] {
                return !view->GetChain().IsRunning() && window.answers.size() == answered + 5;
            }));
            for (size_t i = answered; i < window.answers.size(); ++i)
                ASSERT_EQ(window.answers[i].errNo, 0) << window.answers[i].message;
            // The server goes quiet.
            server.SetPushesBehindAnswers(false);
            const Figures book = bookFigures();
            EXPECT_TRUE(RunUntil([&] {
                return view->GetCache()->Queue().empty() && !view->GetChain().IsAsking() && cacheFigures() == book;
            })) << FiguresApart(cacheFigures(), book);
        }
}

// The link drops while a box or dialog of the view is open, and whatever
// runs in that box's loop takes the view away (the trade area never does
// while the box is open, but the frame closing might): once the box ends,
// nothing of the view, its page or the window that asked is touched.
TEST_F(FuturesTradeEndToEnd, TheLinkDropsWhileABoxOfTheViewIsOpen)
{
    const peers::FuturesContract* contract = PrepareCrude();
    ASSERT_TRUE(contract);
    CJyHalvaneConditionWnd::Install();
    const CTradeConfig config = CTradeConfig::Load();
    auto start = [&](const TFlavour& flavour) {
        const bool futures = flavour.build == TFlavour::eFutures;
        view = MakeView(flavour, parent, futures ? &futuresAccount : &cfdAccount);
        ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));
        if (!futures)
            return;
        auto* picker = static_cast<CFutureComboEx*>(
            CTestHooks::FindControl(&TradePage()->Container().Quick(), IDC_TICKET_PICKER));
        ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
        picker->SetFutureCode(contract->Listed());
    };
    // A position to close and save.
    start(TFlavour::Futures());
    QuickBuy();
    ASSERT_TRUE(RunUntil([&] { return TradePage()->Positions().List().GetItemCount() == 1; }));
    view.reset();

    parent.takeAway = [this] { view.reset(); };
    auto dropTheLink = [this] {
        CTradeStatusRequest status;
        view->OnResponse(&status);
        EXPECT_TRUE(RunUntil([&] { return !view; }));
    };
    auto ticketText = [this](UINT id, const std::string& text) {
        CTestHooks::SetText(CTestHooks::FindControl(&TradePage()->Container().Quick(), id), text);
    };
    auto positionsList = [this]() -> CWnd* { return &TradePage()->Positions().List(); };
    struct Case {
        const char* name;
        EAsk how;
        std::function<void(CTradeConfig&)> configure;
        std::function<void()> open;
        bool cfdToo = false; // the CFD view too, where its pages have it
    };
    const TFlavour& f = TFlavour::Futures();
    const Case cases[] = {
        {"参数设置", EAsk::Dialog, {}, [&] { PressKey(*view, VK_F8); }, true},
        {"交易解锁", EAsk::Dialog, {}, [&] {
             CCommand unlock("解锁", CCmdVal(), "");
             CCommand::SendTo(view.get(), view->GetCurrentPage(), &unlock);
         }},
        {"下单确认", EAsk::Dialog, [](CTradeConfig& c) { c.twiceConfirm = true; }, [&] { QuickBuy(); }},
        {"价格偏离", EAsk::Box, [](CTradeConfig& c) { c.pointConfirm = true; c.pointValue = "1"; },
         [&] { QuickBuy(contract->Price(bid * 0.5)); }},
        {"数量有误", EAsk::Box, {}, [&] {
             ticketText(IDC_TICKET_QTY, "0");
             QuickBuy();
         }},
        {"全部撤单", EAsk::BoxYes, {}, [&] {
             const TFlavour& built = view->Flavour();
             CTestHooks::Click(CTestHooks::FindControl(&TradePage()->Orders(), built.lists.orderIds[eOrdCancelAll]));
         }, true},
        {"双击平仓", EAsk::Box, {}, [&] { CTestHooks::DoubleClickCell(positionsList(), 0, 0); }},
        {"导出", EAsk::SaveAs, {}, [&] {
             CTestHooks::Click(CTestHooks::FindControl(&TradePage()->Positions(), f.lists.positionIds[ePosExport]));
         }},
        {"止损止盈", EAsk::Dialog, {}, [&] {
             CTestHooks::PickCell(positionsList(), 0, CJyFuturesPositionWnd::eStopCell);
         }},
        {"修改密码", EAsk::Box, {}, [&] {
             view->SwitchTo(CFuturesView::ePagePassword, "修改密码", nullptr);
             CTestHooks::Click(CTestHooks::FindControl(view->GetCurrentPage(), view->Flavour().view.password.ok));
         }, true},
        {"结算单日期", EAsk::Box, {}, [&] {
             view->SwitchTo(CFuturesView::ePageQuery, "查询", nullptr);
             auto& bill = dynamic_cast<CJyFuturesQueryWnd&>(*view->GetCurrentPage()).BillWnd();
             CTestHooks::SetText(CTestHooks::FindControl(&bill, f.query.dateEdit), "2019");
             bill.SendMessage(WM_COMMAND, MAKEWPARAM(f.query.query, BN_CLICKED),
                              LPARAM(CTestHooks::FindControl(&bill, f.query.query)->GetSafeHwnd()));
         }},
    };
    std::vector<std::pair<const Case*, const TFlavour*>> runs;
    for (const Case& c : cases) {
        runs.emplace_back(&c, &f);
        if (c.cfdToo)
            runs.emplace_back(&c, &TFlavour::Cfd());
    }
    for (const auto& [run, flavour] : runs) {
        const Case& c = *run;
        SCOPED_TRACE(std::string(c.name) + " " + flavour->moduleName);
        CTradeConfig settings = config;
        if (c.configure)
            c.configure(settings);
        ASSERT_TRUE(settings.Save());
        start(*flavour);
        CTestHooks::Reset();
        AnswerNextAsk(c.how, dropTheLink, home.File("positions.xls"));
        c.open();
        EXPECT_FALSE(view);
        EXPECT_EQ(AsksShown(c.how), 1u);
        view.reset();
        parent.commands.clear();
    }
    CFuturesView::SetPageMaker(nullptr);
    CJyFuturesPositionWnd::SetStopLossOpener(nullptr);
}
