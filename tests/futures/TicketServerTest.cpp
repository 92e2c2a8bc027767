// The quick ticket against the test trade server's futures book: a buy that
// crosses the quote is filled, the ticket shows "委托结果", and the book's
// order and deal pushes reach the account's cache.

#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/MarketInitAnswer.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryPushRequest.h"
#include "trade/futures/TradeConfig.h"

#include <sys/stat.h>

#include <memory>

using namespace futures;

namespace {

// Both the contracts and the markets are built for this one date, so the book and the quote server
// agree on the trading day.
constexpr int32_t kTradeDate = 20261217;

// What the futures view does with the account's pushes: queues them in the
// account's cache, which the cache tick applies.
class PushListener : public CRequestDelegate, public CCacheOwner {
public:
    void OnResponseEx(const int& kind, char* text, int length) override
    {
        // Until the cache pointer is set, answers are dropped. The text is copied with its
        // explicit length, so the queued push does not depend on a terminator or on the caller's
        // buffer.
        if (cache)
            cache->QueuePush(kind, std::string(text, size_t(length)));
    }
    // Flags are gathered and not cleared here, so an order and its deal reported on different
    // ticks still add up for the wait at the end of the test.
    void OnNotify(int& flags) override { notified |= flags; }
    // Starts as null because GetCache takes the listener itself as an argument; the test fills it
    // in from that call's result.
    CHalvaneCache* cache = nullptr;
    int notified = 0;
};

class TicketServerTest : public FuturesServerFixture {
protected:
    void Configure() override
    {
        // Comes first: the markets, the book and the test's own contract lookup all work from this
        // list.
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        // The book asks for prices through this callback, which reads the same quote server that
        // LoadLocalQuote copies from. The ask known to the ticket and the ask the book matches
        // against therefore have one source.
        auto book = std::make_unique<peers::FuturesBook>(contracts, [this](const peers::FuturesContract& c,
                                                                           peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
        // Has to happen before the move into AddBook, which leaves this pointer null.
        AddSampleAccounts(*book, "F80002");
        server.AddBook(std::move(book));
    }

    // The contract in the local quote store, with the test quote server's
    // prices, as the quote connection would have it.
    void LoadLocalQuote(const peers::FuturesContract& contract)
    {
        const std::string data = home.File("data") + "/";
        const std::string config = home.File("config") + "/";
        mkdir(data.c_str(), 0755);
        // The store is shared by the whole process, so it is released before it is pointed at this
        // test's folders.
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().SetFolders(data, config);
        MarketInitAnswer answer;
        answer.market = contract.market;
        answer.name = contract.exchange;
        answer.AddStockExchangeDay();
        answer.stocks.push_back({contract.Code(), contract.SecurityName(), 0x0600, uint8_t(contract.decimals), 0, 1, 0, 0});
        std::string bytes = answer.Build();
        // The security enters the store as an init answer's bytes. The CStock made further down
        // needs that entry, or it has no implementation to take the report.
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        peers::PeerQuote quote;
        ASSERT_TRUE(quotes.ReadQuote(contract.market, contract.Code(), quote));
        SStockReport report {};
        report.last = quote.last;
        report.bidPrice[0] = quote.bidPrice[0];
        report.askPrice[0] = quote.askPrice[0];
        report.minStep = float(contract.tick);
        // Drops the last two digits and keeps the two before them: 202612 gives 2026, then 26.
        report.futuresYearMonth = contract.yearMonth / 100 % 100;
        CStock stock(contract.market, contract.Code());
        ASSERT_TRUE(stock.GetImpl());
        stock.GetImpl()->ApplyReport(report);
        // Set last. A failed ASSERT above returns from this helper alone and not from the test, so
        // ask stays 0 and the test's own ASSERT_GT stops it.
        ask = quote.askPrice[0];
    }

    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;
    float ask = 0;
};

} // namespace

TEST_F(TicketServerTest, QuickBuyCrossingTheQuoteIsFilledAndItsPushesReachTheCache)
{
    const peers::FuturesContract* contract = peers::FuturesContracts::Find(contracts, "CL01");
    ASSERT_TRUE(contract);
    LoadLocalQuote(*contract);
    ASSERT_GT(ask, 0);
    CTradeConfig config;
    config.twiceConfirm = false;
    config.priceType = CJyFuturesOrderTicket::eOpposite;
    // Saved before the ticket window exists. With eOpposite a buy is expected to go out at the
    // ask, which is the price looked for in the result text.
    ASSERT_TRUE(config.Save());

    PushListener listener;
    listener.cache = CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), futuresAccount, &listener);
    // The cache tick on this test's loop.
    SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
    auto* subscribe = new CPushInsertRequest;
    subscribe->m_account = futuresAccount;
    // The subscription has to succeed before the order is placed, since the order and deal pushes
    // are what the test waits for.
    ASSERT_TRUE(Commit(subscribe));
    auto* pushes = new CQueryPushRequest;
    pushes->m_account = futuresAccount;
    // Committed through the listener, so the answers arrive in its OnResponseEx and from there go
    // into the cache's queue.
    listener.CommitRequest(pushes);

    // Message boxes left from earlier tests would satisfy the wait for the result, so they are
    // cleared before the ticket is made.
    CTestHooks::Reset();
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    CJyFuturesSdOrderWnd ticket(TFlavour::Futures());
    ASSERT_TRUE(ticket.CreateView(&frame));
    ticket.m_account = futuresAccount;
    ticket.ShowWindow(SW_SHOW);
    ticket.StartUp();
    auto* list = new CContractListInfoRequest(TFlavour::Futures().family);
    list->m_account = futuresAccount;
    ticket.CommitRequest(list);
    auto* picker = static_cast<CFutureComboEx*>(CTestHooks::FindControl(&ticket, IDC_TICKET_PICKER));
    // The picker is filled by the contract list's answer; a code set before that would find no
    // entry.
    ASSERT_TRUE(RunUntil([&] { return picker->GetCount() > 0; }));
    picker->SetFutureCode(contract->Listed());
    // The picker is given the listed form of the code, while the instrument has to report the
    // contract's own code.
    ASSERT_EQ(ticket.GetInstrument().GetCode(), contract->Code());

    CTestHooks::Click(CTestHooks::FindControl(&ticket, IDC_TICKET_BUY));
    // Either caption ends the wait. An order that is turned down then fails at once on the caption
    // check, with the box's text in the message, instead of running into the timeout.
    auto shown = [] {
        for (const auto& box : CTestHooks::MessageBoxes())
            if (box.caption == "委托结果" || box.caption == "委托提示")
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(shown));
    ASSERT_EQ(CTestHooks::MessageBoxes().back().caption, "委托结果") << CTestHooks::MessageBoxes().back().text;
    EXPECT_NE(CTestHooks::MessageBoxes().back().text.find(contract->Price(ask)), std::string::npos)
        << CTestHooks::MessageBoxes().back().text;

    // The order's push and its deal's may be applied on separate ticks.
    const int heard = CHalvaneCache::eOrders | CHalvaneCache::eMatches;
    // Both bits must be set: a plain non-zero test would pass after the order's push alone, with
    // the deal still to come.
    ASSERT_TRUE(RunUntil([&] { return (listener.notified & heard) == heard; })) << listener.notified;
    ASSERT_EQ(listener.cache->Orders().size(), 1u);
    ASSERT_EQ(listener.cache->Matches().size(), 1u);
    EXPECT_FALSE(listener.cache->Orders().front().ContractNo.empty());
    // Ties the deal to the order just placed, beyond there being one of each.
    EXPECT_EQ(listener.cache->Matches().front().OrderId, listener.cache->Orders().front().OrderId);
    // The ticket is a child of the frame, so it goes first.
    ticket.DestroyWindow();
    frame.DestroyWindow();
}
