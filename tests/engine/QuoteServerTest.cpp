#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/LittleEndian.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteRequest.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSite.h"
#include "engine/StockImpl.h"
#include "engine/StockNowRequestEx.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/VirtualLoopScope.h"
#include "tests/support/ProgramHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using peers::TestQuoteServer;

namespace {

constexpr int32_t kTradeDate = 20261216;
constexpr uint8_t kMinuteCommand = 66;
constexpr unsigned kMinutePacketSize = 22;

// A quote request that asks for a minute series of one security (or sends
// nothing when its command is 0), follows its pushes and counts callbacks.
class ProbeRequest : public QuoteRequest::CQuoteRequest {
public:
    ProbeRequest(BYTE market, const char* code, uint8_t command = kMinuteCommand)
        : m_stock(market, code)
        , m_command(command)
    {
    }

    void OnRequest(CQuoteServer* server) override
    {
        ++requests;
        if (!m_command)
            return;
        m_answered = false;
        char* packet = NewSRequest(char(m_command), kMinutePacketSize);
        WriteLE<uint16_t>(packet + 1, server->NextSerial());
        packet[3] = char(m_stock.m_market);
        std::memcpy(packet + 4, m_stock.m_code, strnlen(m_stock.m_code, 10));
        server->Send(packet, kMinutePacketSize);
    }
    void OnResult(CQuoteServer*, QuoteRequest::SRequest* answer, unsigned length) override
    {
        m_answered = true;
        ++results;
        lastAnswer.assign(reinterpret_cast<char*>(answer), length);
    }
    void OnMarketInit(CQuoteServer* server, unsigned char market) override
    {
        ++inits;
        if (market == m_stock.m_market)
            OnRequest(server);
    }
    void OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports) override
    {
        auto it = reports.find(m_stock);
        if (it == reports.end())
            return;
        ++pushes;
        lastPrice = it->second->last;
    }
    void OnGetReportStock(std::vector<CStock>& stocks) override { stocks.push_back(m_stock); }

    CStock m_stock;
    uint8_t m_command;
    int requests = 0, results = 0, inits = 0, pushes = 0;
    float lastPrice = 0;
    std::string lastAnswer;
};

// Records every state text the quote connection publishes.
class StateWatcher : public CRequestDelegate {
public:
    StateWatcher() { CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC), CAlterRequestProcessor::GetInstance()); }
    void OnReply(CRequest* request) override
    {
        texts.push_back(static_cast<CQuoteServer*>(static_cast<CAlterRequest*>(request)->m_data)->m_stateText);
    }
    std::vector<std::string> texts;
};

class QuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.Loop().SetAutoAdvance(false);
        CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
        AddMarkets(peer);
        ASSERT_TRUE(peer.Start());
        quote = std::make_unique<CQuoteServer>();
    }
    void TearDown() override
    {
        quote.reset();
        CQuoteStore::GetInstance().Release();
    }

    static void AddMarkets(TestQuoteServer& server)
    {
        for (const peers::PeerMarket& m : TestQuoteServer::SampleMarkets(kTradeDate))
            server.AddMarket(m);
    }
    static CServerSite Site(const TestQuoteServer& server, const char* name = "site")
    {
        return CServerSite(name, "127.0.0.1", server.Port(), false);
    }

    // Runs the loop and the quote tick until the condition holds or the
    // real deadline passes; the virtual clock moves by `stepMs` a pass.
    bool Pump(const std::function<bool()>& condition, int realMs = 5000, uint32_t stepMs = 0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        for (;;) {
            quote->OnTimer();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            scope.Loop().Skip(stepMs);
            scope.Loop().ProcessEvents(kPassWaitMs);
        }
    }
    // Moves the virtual clock on and runs one tick.
    void Skip(uint32_t ms)
    {
        scope.Loop().Skip(ms);
        quote->OnTimer();
    }
    bool Connected() const { return quote->m_state == CServerState::eConnected; }
    // Connected to the peer, with every market initialised.
    void ConnectAndInitialise()
    {
        quote->Connect(Site(peer));
        ASSERT_TRUE(Pump([&] { return Connected() && CQuoteStore::GetInstance().GetMarkets().size() == 3; }));
    }
    // The request with a reference kept by the test, committed.
    ProbeRequest* Commit(ProbeRequest* request)
    {
        request->AddRef();
        owner.CommitRequest(request, quote.get());
        return request;
    }

    static constexpr int kPassWaitMs = 5;

    VirtualLoopScope scope;
    ProgramHome home;
    TestQuoteServer peer;
    CRequestDelegate owner;
    std::unique_ptr<CQuoteServer> quote;
};

void WriteServerXml(const std::string& path, const std::vector<CServerSite>& sites)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n<行情主站>\n";
    for (const CServerSite& s : sites)
        out << "<" << s.m_name << " IP=\"" << s.m_address << "\" PORT=\"" << s.m_port << "\" />\n";
    out << "</行情主站>\n</ROOT>\n";
}

TEST_F(QuoteServerTest, FastestOfThreeSitesWinsAndRefusedOrSilentSitesLose)
{
    TestQuoteServer slow, refused;
    AddMarkets(slow);
    slow.SetLoginDelay(300);
    refused.SetLoginMode(TestQuoteServer::LoginMode::RefuseClose);
    peer.SetLoginDelay(30);
    ASSERT_TRUE(slow.Start());
    ASSERT_TRUE(refused.Start());
    WriteServerXml(home.File("config/Server.xml"),
                   {Site(slow, "slow"), Site(refused, "refused"), Site(peer, "fast")});
    StateWatcher watcher;

    quote->Connect();
    // The clock moves about as fast as real time, so the latencies count.
    ASSERT_TRUE(Pump([&] { return Connected(); }, 5000, kPassWaitMs));
    CServerSite site;
    ASSERT_TRUE(quote->GetConnectedSite(site));
    EXPECT_EQ(site.m_name, "fast");
    EXPECT_TRUE(Pump([&] { return slow.ConnectionCount() == 0; }));
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"连接中..", "已连接"}));
    EXPECT_EQ(peer.Logins().at(0).user, "Plumb");
    EXPECT_TRUE(peer.Errors().empty());
}

TEST_F(QuoteServerTest, FailedRoundsBackOffAndASilentSiteTimesOut)
{
    peer.SetLoginMode(TestQuoteServer::LoginMode::Silent);
    StateWatcher watcher;
    quote->Connect(Site(peer));
    ASSERT_TRUE(Pump([&] { return peer.Logins().size() == 1; }));
    Skip(CQuoteServer::kLoginTimeoutMs + 1);
    EXPECT_EQ(quote->m_stateText, "连接失败");

    peer.SetLoginMode(TestQuoteServer::LoginMode::Accept);
    Skip(CQuoteServer::kBackOffMs - 100);
    EXPECT_EQ(peer.AcceptedCount(), 1);    // still waiting
    Skip(200);
    ASSERT_TRUE(Pump([&] { return Connected(); }));
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"连接中..", "连接失败", "连接中..", "已连接"}));
}

TEST_F(QuoteServerTest, HeartbeatAfterFifteenSecondsAndDropAfterTwentyFiveSilent)
{
    ConnectAndInitialise();
    peer.SetAnswerHeartbeats(false);
    Skip(CQuoteServer::kHeartbeatMs + 1);
    ASSERT_TRUE(Pump([&] { return peer.HeartbeatCount() == 1; }));
    EXPECT_TRUE(Connected());

    Skip(CQuoteServer::kSilenceMs - CQuoteServer::kHeartbeatMs);
    EXPECT_EQ(quote->m_stateText, "连接断开");
    // A new round starts at once, and the market list is asked again.
    ASSERT_TRUE(Pump([&] { return Connected() && peer.RequestsOf(peers::quote::kMarketList).size() == 2; }));
}

TEST_F(QuoteServerTest, MarketListInitialisesOnlyChangedMarkets)
{
    ConnectAndInitialise();
    EXPECT_EQ(peer.InitRequests(), (std::vector<uint8_t>{0, 1, 65}));
    CMarketImpl* shanghai = CQuoteStore::GetInstance().FindMarket(0);
    ASSERT_NE(shanghai, nullptr);
    EXPECT_EQ(shanghai->StockCount(), 5u);

    peer.SetMarketVersion(1, kTradeDate + 1, 7);
    peer.DropAllConnections();
    ASSERT_TRUE(Pump([&] { return peer.RequestsOf(peers::quote::kMarketList).size() == 2 && peer.InitRequests().size() == 4; }));
    EXPECT_EQ(peer.InitRequests().back(), 1);
    ASSERT_TRUE(Pump([&] { return CQuoteStore::GetInstance().FindMarket(1)->m_version2 == 7; }));
    EXPECT_TRUE(peer.Errors().empty());
}

TEST_F(QuoteServerTest, SubscriptionFollowsRequestsAndPushesReachTheSecurities)
{
    ConnectAndInitialise();
    ProbeRequest* request = Commit(new ProbeRequest(1, "000002", 0));
    ASSERT_TRUE(Pump([&] { return peer.SubscriptionCount() == 1; }));
    ASSERT_EQ(peer.Subscription().size(), 1u);
    EXPECT_EQ(peer.Subscription()[0].code, "000002");

    peer.UpdateQuote(1, "000002", [](peers::PeerQuote& q) { q.last = 8.25f; });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return request->lastPrice == 8.25f; }));
    CStock stock(1, "000002");
    ASSERT_NE(stock.GetImpl(), nullptr);
    EXPECT_FLOAT_EQ(stock.GetImpl()->m_report->last, 8.25f);

    owner.CancelRequest(request->GetID());
    ASSERT_TRUE(Pump([&] { return peer.SubscriptionCount() == 2; }));
    EXPECT_TRUE(peer.Subscription().empty());
    request->Release();
}

TEST_F(QuoteServerTest, APushReachesEachSecurityOnceInKeyOrderWithItsLastReport)
{
    // Follows three securities and notes every push as it is handed on.
    class Recorder : public QuoteRequest::CQuoteRequest {
    public:
        void OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports) override
        {
            seen.clear();
            for (const auto& [stock, report] : reports)
                seen.emplace_back(stock.GetCode(), report->last.Get());
            ++pushes;
        }
        void OnGetReportStock(std::vector<CStock>& stocks) override
        {
            stocks.insert(stocks.end(), {CStock(0, "601318"), CStock(0, "600000"), CStock(0, "600519")});
        }
        std::vector<std::pair<std::string, float>> seen;
        int pushes = 0;
    };
    ConnectAndInitialise();
    auto* recorder = new Recorder;
    recorder->AddRef();
    owner.CommitRequest(recorder, quote.get());
    ASSERT_TRUE(Pump([&] { return recorder->pushes == 1; }));   // the snapshot
    ASSERT_EQ(quote->GetSubscription().size(), 3u);
    const uint16_t serial = quote->GetSubscriptionSerial();

    // Out of order, one security twice, and an index past the subscription.
    auto record = [](uint16_t index, float last) {
        peers::PeerSecurity security;
        security.quote.last = last;
        return peers::quote::ReportRecord(index, security, kTradeDate, 100000);
    };
    peer.SendPacketToAll(peers::quote::ReportPush(
        serial, {record(2, 46.0f), record(0, 7.6f), record(9, 1.0f), record(2, 47.0f)}));
    ASSERT_TRUE(Pump([&] { return recorder->pushes == 2; }));
    const std::vector<std::pair<std::string, float>> expected{{"600000", 7.6f}, {"601318", 47.0f}};
    EXPECT_EQ(recorder->seen, expected);
    EXPECT_FLOAT_EQ(CStock(0, "601318").NewPrice(), 47.0f);
    EXPECT_FLOAT_EQ(CStock(0, "600519").NewPrice(), 1500.0f);
    recorder->Release();
}

TEST_F(QuoteServerTest, AnswersRouteBySerialAndCancelOnlyWhileUnanswered)
{
    ConnectAndInitialise();
    ProbeRequest* answered = Commit(new ProbeRequest(0, "600000"));
    ASSERT_TRUE(Pump([&] { return answered->results == 1; }));
    ProbeRequest* waiting = Commit(new ProbeRequest(0, "NOSUCH"));   // the server never answers it
    ASSERT_TRUE(Pump([&] { return peer.RequestsOf(kMinuteCommand).size() == 2; }));
    uint16_t serial = peer.RequestsOf(kMinuteCommand).back().serial;

    owner.CancelRequest(answered->GetID());
    owner.CancelRequest(waiting->GetID());
    ASSERT_TRUE(Pump([&] { return peer.Cancels().size() == 1; }));
    EXPECT_EQ(peer.Cancels()[0].command, kMinuteCommand);
    EXPECT_EQ(peer.Cancels()[0].serial, serial);
    EXPECT_EQ(quote->GetPendingCount(), 0u);
    answered->Release();
    waiting->Release();
}

TEST_F(QuoteServerTest, EnvelopesGoodAndBad)
{
    peer.SetEnvelope(true);
    ConnectAndInitialise();   // the market list and initialisations came enveloped
    ProbeRequest* request = Commit(new ProbeRequest(0, "NOSUCH"));
    ASSERT_TRUE(Pump([&] { return peer.RequestsOf(kMinuteCommand).size() == 1; }));
    std::string answer = peers::quote::Header(kMinuteCommand, peer.RequestsOf(kMinuteCommand)[0].serial) + "abc";
    peer.SetEnvelope(false);

    // Lying raw lengths, an envelope inside an envelope, a broken stream: dropped.
    std::string broken = peers::quote::Envelope(answer);
    broken[broken.size() - 2] ^= 0x55;
    for (const std::string& bad : {peers::quote::Envelope(answer, uint32_t(answer.size() + 1)),
                                   peers::quote::Envelope(answer, 0xFFFFFFF0u),
                                   peers::quote::Envelope(peers::quote::Envelope(answer)), broken})
        peer.SendPacketToAll(bad);
    peer.SendPacketToAll(peers::quote::Envelope(answer));
    ASSERT_TRUE(Pump([&] { return request->results == 1; }));
    EXPECT_EQ(request->lastAnswer, answer);
    EXPECT_TRUE(Connected());
    request->Release();
}

TEST_F(QuoteServerTest, OneByteWritesAndAHostileLength)
{
    peer.SetSplitWrites(1, 0);
    ConnectAndInitialise();
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(65)->StockCount(), 3u);

    StateWatcher watcher;
    peer.SendHostileLength(0xFFFFFFF0u);
    ASSERT_TRUE(Pump([&] { return !watcher.texts.empty(); }));
    EXPECT_EQ(watcher.texts[0], "连接断开");
}

TEST_F(QuoteServerTest, RequestsCommittedWhileDownAreSentOnceAfterLogin)
{
    // Market 65 is new: its initialisation makes the request ask, once.
    ProbeRequest* first = Commit(new ProbeRequest(65, "CU2602"));
    ConnectAndInitialise();
    ASSERT_TRUE(Pump([&] { return first->results == 1; }));
    EXPECT_EQ(peer.RequestsOf(kMinuteCommand).size(), 1u);

    // Now the markets are current: nothing but the resend asks again, once
    // for the request committed while down and once for the series the
    // outage cut.
    quote->Close();
    ProbeRequest* second = Commit(new ProbeRequest(1, "000001"));
    quote->Connect(Site(peer));
    ASSERT_TRUE(Pump([&] { return second->results == 1 && first->results == 2; }));
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(peer.RequestsOf(kMinuteCommand).size(), 3u);
    EXPECT_TRUE(peer.Errors().empty());
    first->Release();
    second->Release();
}

TEST_F(QuoteServerTest, CountsBeyondTheirPacketAreClampedOrDropped)
{
    ConnectAndInitialise();
    ProbeRequest* request = Commit(new ProbeRequest(1, "000002", 0));
    ASSERT_TRUE(Pump([&] { return request->pushes == 1; }));   // the snapshot

    // A push announcing three records with room for two is dropped whole.
    peers::PeerSecurity security;
    security.quote.last = 99.0f;
    std::string record = peers::quote::ReportRecord(0, security, kTradeDate, 100000);
    peer.SendPacketToAll(peers::quote::ReportPush(peer.SubscriptionSerial(), {record, record}).replace(3, 2, "\3\0", 2));
    // A market list announcing 200 markets with room for one asks for that one.
    peers::PeerMarket unknown;
    unknown.id = 9;
    peer.SendPacketToAll(peers::quote::MarketListAnswer(300, {unknown}).replace(3, 1, "\xC8", 1));
    ASSERT_TRUE(Pump([&] { return peer.InitRequests().size() == 4; }));
    EXPECT_EQ(peer.InitRequests().back(), 9);
    EXPECT_EQ(request->pushes, 1);
    EXPECT_FLOAT_EQ(CStock(1, "000002").GetImpl()->m_report->last, 8.10f);
    request->Release();
}

TEST_F(QuoteServerTest, LoginWordComesFromTheSettings)
{
    std::ofstream(home.File("config/system.xml"))
        << "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT><行情登录><登录名 Default=\"Guest\" /></行情登录></ROOT>\n";
    peer.SetExpectedLoginWord("Guest");
    quote->Connect(Site(peer));
    ASSERT_TRUE(Pump([&] { return Connected(); }));
    EXPECT_EQ(peer.Logins().at(0).password, "Guest");
}

// Every morning the terminal starts with yesterday's markets on disk and
// the rows of its boards asked for before the link is up. The server is
// 150 ms away, so the first push of the subscription comes before the
// initialisations that the market list asked for; the rows still show the
// server's prices, before any of them trades.
TEST_F(QuoteServerTest, RowsKeepTheServersPricesWhenTheirMarketIsInitialisedAfterTheirFirstPush)
{
    const struct {
        const char* what;
        std::function<void(TestQuoteServer&)> change;
    } cases[] = {
        {"a new trade day", [](TestQuoteServer& server) { server.NewTradeDay(kTradeDate + 1); }},
        {"a security added",
         [](TestQuoteServer& server) {
             peers::PeerMarket shanghai = server.Markets().at(0);
             peers::PeerSecurity added = shanghai.securities.at(1);
             added.code = "600016";
             added.name = "民生银行";
             shanghai.securities.push_back(added);
             ++shanghai.version;
             server.AddMarket(shanghai);
         }},
    };
    const std::vector<CStock> rows = {CStock(0, "000001"), CStock(0, "600036"), CStock(0, "600519"),
                                      CStock(0, "601318")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestQuoteServer server;
        AddMarkets(server);
        ASSERT_TRUE(server.Start());
        quote = std::make_unique<CQuoteServer>();
        quote->Connect(Site(server));
        ASSERT_TRUE(Pump([&] { return Connected() && CQuoteStore::GetInstance().GetMarkets().size() == 3; }));
        // The program ends and starts again the next morning.
        quote.reset();
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().LoadMarkets();
        c.change(server);
        server.SetAnswerDelay(150);

        quote = std::make_unique<CQuoteServer>();
        auto* board = new QuoteRequest::CStockNowRequestEx;
        board->m_stocks = rows;
        board->AddRef();
        owner.CommitRequest(board, quote.get());
        quote->Connect(Site(server));
        const uint32_t version = server.Markets().at(0).version;
        auto priced = [&] {
            for (const CStock& row : rows) {
                peers::PeerQuote shown;
                if (!server.ReadQuote(row.m_market, row.GetCode(), shown) || row.NewPrice() != shown.last)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(Pump([&] {
            const CMarketImpl* shanghai = CQuoteStore::GetInstance().FindMarket(0);
            return shanghai && uint32_t(shanghai->m_version2) == version && priced();
        }, 3000));
        for (const CStock& row : rows)
            EXPECT_GT(row.NewPrice(), 0.0f) << row.GetCode();
        EXPECT_TRUE(server.Errors().empty());
        owner.CancelAllRequest();
        board->Release();
        quote.reset();
        CQuoteStore::GetInstance().Release();
    }
}

// A site that logs in fastest and then drops every link loses its turn to
// a sound site for a rest after each such link, longer each time in a row,
// so that the sound site's link is kept meanwhile.
TEST_F(QuoteServerTest, ASiteWhoseLinksDropSoonAfterTheirLoginLosesItsTurnToASoundSite)
{
    TestQuoteServer sound;
    AddMarkets(sound);
    sound.SetLoginDelay(40);
    ASSERT_TRUE(sound.Start());
    peer.SetCloseAfterPackets(2);   // the login answer and the market list's: then the link drops
    WriteServerXml(home.File("config/Server.xml"), {Site(peer, "flaky"), Site(sound, "sound")});
    auto onSound = [&] {
        CServerSite site;
        return quote->GetConnectedSite(site) && site.m_name == "sound";
    };

    quote->Connect();
    // The clock moves about as fast as real time, so the latencies count.
    ASSERT_TRUE(Pump(onSound, 5000, kPassWaitMs));
    EXPECT_FALSE(Pump([&] { return !Connected(); }, 300, kPassWaitMs));
    EXPECT_EQ(peer.Logins().size(), 1u);

    // Each time the sound site's lasting link drops, the flaky site takes
    // part in the round only once its rest is over: 15 s, then 30 s.
    const struct {
        uint32_t linkMs;   // how long the sound site's link lasted
        size_t logins;     // the flaky site's logins after the next round
    } rounds[] = {{CQuoteServer::kFirstSiteRestMs + 1000, 2},
                  {CQuoteServer::kFirstSiteRestMs + 1000, 2},
                  {CQuoteServer::kFirstSiteRestMs, 3}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.logins);
        Skip(round.linkMs);
        sound.DropAllConnections();
        ASSERT_TRUE(Pump([&] { return !Connected(); }));
        ASSERT_TRUE(Pump(onSound, 5000, kPassWaitMs));
        EXPECT_EQ(peer.Logins().size(), round.logins);
    }
    EXPECT_TRUE(peer.Errors().empty());
}

TEST(QuoteServerSerialTest, SerialsSkipZeroAndRestartAt256)
{
    CQuoteServer server;
    EXPECT_EQ(server.NextSerial(), 257);
    for (int serial = 258; serial <= 65535; ++serial)
        ASSERT_EQ(server.NextSerial(), serial);
    EXPECT_EQ(server.NextSerial(), 256);
    EXPECT_EQ(server.NextSerial(), 1);
}

} // namespace
