/*
 * Runs the engine against a quote server and a trade server on this machine, once for each route:
 * direct, through a SOCKS5 proxy and through an HTTP proxy. SetUp starts the servers, writes their
 * ports and the proxy settings to the program's configuration, and only then initialises the
 * engine. The test is one long sequence in which later steps use the connection, subscription and
 * login left by earlier ones. Window records what the engine reports, and PumpUntil runs the loop
 * until those records, or the engine's own state, show the expected result.
 */
#include "engine/AlterRequest.h"
#include "engine/Engine.h"
#include "engine/KLineRequest.h"
#include "engine/MarketImpl.h"
#include "engine/Proxy.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/StockNowRequestEx.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "engine/XMLFile.h"
#include "platform/core/Gbk.h"
#include "platform/core/Process.h"
#include "tests/peers/QuoteAnswers.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/proxy/ProxyProcess.h"
#include "tests/support/AccountQueryRequest.h"
#include "tests/support/Pump.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

using namespace QuoteRequest;

namespace {

constexpr int32_t kTradeDate = 20261216;
constexpr int kPushes = 1000;
// Real time allowed for one step; the proxies and the sanitizers are slow.
constexpr int kStepMs = 20000;
const CTradeAccount kFutures(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "880001");

enum class Route { Direct, Socks5, HttpConnect };

struct RouteCase {
    Route route;
    const char* name;
};

// Stands for the windows: counts notices and quote replies, keeps trade
// answers.
class Window : public CRequestDelegate {
public:
    void OnReply(CRequest* request) override
    {
        // Counted per request id, because one subscription is answered many times and the test
        // compares exact totals.
        ++replies[request->GetID()];
        // For this topic m_data points to a single byte, the id of the market.
        if (request->m_name == kMarketInitTopic)
            inits.push_back(*static_cast<BYTE*>(static_cast<CAlterRequest*>(request)->m_data));
    }
    void OnResponse(CRequest* request) override
    {
        auto* trade = static_cast<CTradeRequest*>(request);
        // The login is answered every tick while it runs (errno 1).
        if (trade->m_name == CTradeLoginRequest::kName && trade->m_errno == 1)
            return;
        // The three vectors grow together, one element per final answer, so the same index, or
        // back(), describes the same answer in each of them. LogIn and Query watch the size of
        // answers to see that theirs has come.
        answers.push_back(trade->m_name);
        errnos.push_back(trade->m_errno);
        if (auto* query = dynamic_cast<AccountQueryRequest*>(request))
            texts.push_back(query->m_text);
        else
            texts.push_back(trade->m_message);
    }
    int RepliesOf(int id) const
    {
        // Uses find because operator[] would insert a zero entry and is not allowed in a const
        // method.
        auto it = replies.find(id);
        return it == replies.end() ? 0 : it->second;
    }
    std::map<int, int> replies;
    std::vector<BYTE> inits;
    std::vector<std::string> answers;
    std::vector<int> errnos;
    std::vector<std::string> texts;
};

class EngineEndToEndTest : public ::testing::TestWithParam<RouteCase> {
protected:
    void SetUp() override
    {

        // Two markets: a stock market and a futures market.
        for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(kTradeDate)) {
            if (m.id == 0 || m.id == 65)
                quotes.AddMarket(m);
        }
        ASSERT_TRUE(quotes.Start());
        ASSERT_TRUE(trades.Start());
        {
            // The ports are known only once the servers have started, so the file is written after
            // both Start calls and before CEngine::Initial.
            CXMLFile xml(home.File("config/Server.xml"), 1);
            xml.SetKey("127.0.0.1", "本机", CServerSetting::kQuoteSection, "IP");
            xml.SetKey(int(quotes.Port()), "本机", CServerSetting::kQuoteSection, "PORT");
            xml.SetKey("127.0.0.1", "本机", CServerSetting::kFuturesSection, "IP");
            xml.SetKey(int(trades.Port()), "本机", CServerSetting::kFuturesSection, "PORT");
            ASSERT_EQ(xml.SaveFile(), 1);
        }
        if (GetParam().route != Route::Direct) {
            const bool socks = GetParam().route == Route::Socks5;
            proxy = std::make_unique<ProxyProcess>(socks ? ProxyProcess::eMicrosocks : ProxyProcess::eTinyproxy);
            ASSERT_TRUE(proxy->Ready()) << proxy->Error();
            CProxy settings;
            settings.m_inUse = 1;
            // In these settings type 2 selects SOCKS5 and type 1 the HTTP proxy.
            settings.m_type = socks ? 2 : 1;
            settings.m_address = "127.0.0.1";
            settings.m_port = proxy->Port();
            ASSERT_EQ(settings.Save(), 1);
        }
        CEngine::Initial();
    }
    void TearDown() override
    {
        // Requests are cancelled and the engine released while the servers still run; the servers
        // stop last, after their errors have been checked.
        window.CancelAllRequest();
        CEngine::Release();
        proxy.reset();
        // front() on an empty list is not reached: gtest evaluates the streamed message only when
        // the check fails.
        EXPECT_TRUE(quotes.Errors().empty()) << quotes.Errors().front();
        EXPECT_TRUE(trades.Errors().empty()) << trades.Errors().front();
        quotes.Stop();
        trades.Stop();
    }

    static CQuoteServer* Quote() { return CQuoteComm::GetInstance()->GetServer(); }

    // Logs the futures account in; its final answer's errno.
    int LogIn()
    {
        // Earlier answers stay in the vectors, so a new one is recognised by growth: with 2
        // answers stored, the wait ends at 3.
        const size_t before = window.answers.size();
        auto* login = new CTradeLoginRequest;
        login->m_account = kFutures;
        login->m_password = "pw";
        window.CommitRequest(login);
        // On a timeout -100 is returned instead of an errno, so a missing answer is not taken for
        // the 0 of a successful login.
        if (!PumpUntil([&] { return window.answers.size() > before; }, kStepMs))
            return -100;
        return window.errnos.back();
    }

    // Runs one query and returns the text of its answer (empty on a failure).
    std::string Query(int* errNo = nullptr)
    {
        const size_t before = window.answers.size();
        window.CommitRequest(new AccountQueryRequest(kFutures, "QueryMoney"));
        if (!PumpUntil([&] { return window.answers.size() > before; }, kStepMs))
            return "(no answer)";
        // errNo is written only when an answer came; after a timeout the caller's value stays as
        // it was.
        if (errNo)
            *errNo = window.errnos.back();
        return window.texts.back();
    }

    // Members are destroyed in reverse order, so the loop scope, declared first, outlives the
    // servers, the proxy and the window.
    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestQuoteServer quotes;
    peers::TestTradeServer trades;
    std::unique_ptr<ProxyProcess> proxy;
    Window window;
};

} // namespace

TEST_P(EngineEndToEndTest, QuotesAndTradeTravelTheWholeRoad)
{
    // Quotes: connect, initialise both markets.
    window.CommitRequest(new CAlterRequest(kMarketInitTopic));
    CQuoteComm::GetInstance()->Connect();
    // Exactly two notices are expected, one per market added in SetUp; a repeated notice seen in
    // the same pass would make the size 3 and the wait would not end.
    ASSERT_TRUE(PumpUntil([&] {
        return Quote()->m_state == CServerState::eConnected && window.inits.size() == 2;
    }, kStepMs));
    EXPECT_EQ(CQuoteStore::GetInstance().GetMarkets().size(), 2u);
    ASSERT_NE(CQuoteStore::GetInstance().FindMarket(65), nullptr);
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(65)->StockCount(), 3u);

    // Subscribe and apply a thousand pushes.
    const CStock gold(65, "AU2606");
    auto* board = new CStockNowRequestEx;
    board->m_stocks = {CStock(0, "600000"), gold};
    // The id returned here is the key under which Window counts this board's replies.
    const int boardId = window.CommitRequest(board);
    ASSERT_TRUE(PumpUntil([&] { return quotes.Subscription().size() == 2; }, kStepMs));
    // The commit tells the window once, the subscription's snapshot once more.
    ASSERT_TRUE(PumpUntil([&] { return window.RepliesOf(boardId) == 2; }, kStepMs));
    // The baseline is 2 at this point, so after the loop below the count has to reach 1002.
    const int told = window.RepliesOf(boardId);
    quotes.SetReportTime(kTradeDate, 100000);
    float last = 0;
    for (int i = 1; i <= kPushes; ++i) {
        // Prices run from 400.5 to 900.0 in steps of one half. A float holds these values exactly,
        // which lets the check below compare with equality.
        last = 400.0f + float(i) * 0.5f;
        quotes.UpdateQuote(65, "AU2606", [&](peers::PeerQuote& q) { q.last = last; });
        ASSERT_EQ(quotes.PushChanged(), 1);
    }
    // Every push must bring its own reply; if two were merged into one, the count would stay short
    // and the wait would time out.
    ASSERT_TRUE(PumpUntil([&] { return window.RepliesOf(boardId) == told + kPushes; }, kStepMs))
        << window.RepliesOf(boardId) - told << " pushes applied";
    EXPECT_EQ(gold.NewPrice(), last);

    // A K-line answer.
    auto* bars = new CKLineRequest;
    bars->m_stock = CStock(0, "600000");
    bars->m_period = 10000;
    // This extra reference keeps the request alive after it is answered, since the test still
    // reads m_answered and m_klines; the Release below gives it back.
    bars->AddRef();
    window.CommitRequest(bars);
    ASSERT_TRUE(PumpUntil([&] { return bars->m_answered; }, kStepMs));
    EXPECT_EQ(bars->m_klines.size(), quotes.BarsOf(0, "600000", 10000).size());
    bars->Release();

    // Trade: log a futures account in and run one query.
    ASSERT_EQ(LogIn(), 0);
    const std::string sessionId = trades.SessionIdOf(kFutures.m_id);
    EXPECT_FALSE(sessionId.empty());
    std::string answer = Query();
    // The server puts its session id into the answer, which shows that the query ran under the
    // login made just above.
    EXPECT_NE(answer.find("\"session_id\":\"" + sessionId + "\""), std::string::npos) << answer;

    // A push nobody listens to lands in the account's list store.
    trades.SendPush(2, R"({"order_id":"O1"})", kFutures.m_id);
    std::vector<std::string> orders;
    // The push belongs to no request, so Window hears nothing of it and the account's store has to
    // be polled.
    ASSERT_TRUE(PumpUntil([&] {
        kFutures.GetFData("push_order", orders);
        return !orders.empty();
    }, kStepMs));
    EXPECT_EQ(orders.back(), R"({"order_id":"O1"})");

    // The server drops the link with 802: requests are told there is no
    // link, quotes flow on, and the account logs in again.
    trades.SendLinkDrop(802);
    ASSERT_TRUE(PumpUntil([&] {
        CServerState state;
        CTradeComm::GetInstance()->GetServerState(kFutures, state);
        return state.m_state == CServerState::eClosed;
    }, kStepMs));
    int errNo = 0;
    Query(&errNo);
    EXPECT_EQ(errNo, CTradeRequest::kNotLoggedIn);

    // 500 differs from the 900 left by the last push, so the wait cannot be met by the old price.
    quotes.UpdateQuote(65, "AU2606", [&](peers::PeerQuote& q) { q.last = 500.0f; });
    ASSERT_EQ(quotes.PushChanged(), 1);
    ASSERT_TRUE(PumpUntil([&] { return gold.NewPrice() == 500.0f; }, kStepMs));

    // As the trade area does with a lost account: out, then in again.
    CTradeComm::GetInstance()->Logout(kFutures);
    ASSERT_EQ(LogIn(), 0) << core::gbk::ToUtf8(window.texts.back());
    const std::string secondSession = trades.SessionIdOf(kFutures.m_id);
    // A new id shows that the server opened a second session and the first was not reused.
    EXPECT_NE(secondSession, sessionId);
    answer = Query();
    EXPECT_NE(answer.find("\"session_id\":\"" + secondSession + "\""), std::string::npos) << answer;

    // The links rode the proxy: without it they are gone.
    if (proxy) {
        // Ends the proxy while both links are up. Both must leave the connected state; a link that
        // had bypassed the proxy would stay connected and fail the check. The direct route has no
        // proxy and skips this.
        proxy.reset();
        EXPECT_TRUE(PumpUntil([&] {
            CServerState trade;
            CTradeComm::GetInstance()->GetServerState(kFutures, trade);
            return Quote()->m_state != CServerState::eConnected && trade.m_state != CServerState::eConnected;
        }, kStepMs));
    }
}

// The last argument names each run after its route, so a failure reads Socks5 and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Routes, EngineEndToEndTest,
                         ::testing::Values(RouteCase{Route::Direct, "Direct"}, RouteCase{Route::Socks5, "Socks5"},
                                           RouteCase{Route::HttpConnect, "HttpConnect"}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });
