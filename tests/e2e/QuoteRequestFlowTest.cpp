#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/ConfigStore.h"
#include "engine/DetailRequest.h"
#include "engine/FileRequest.h"
#include "engine/KLineRequest.h"
#include "engine/MinuteRequest.h"
#include "engine/NowFieldRequest.h"
#include "engine/PowerRequest.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "engine/StockNowRequestEx.h"
#include "platform/core/File.h"
#include "tests/peers/QuoteAnswers.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

using peers::TestQuoteServer;
using namespace QuoteRequest;
namespace file = core::file;

namespace {

constexpr int32_t kTradeDate = 20261216;

// Counts the notices of the requests it committed.
class Owner : public CRequestDelegate {
public:
    void OnReply(CRequest* request) override { ++replies[request->GetID()]; }
    int RepliesOf(const CRequest* request) const
    {
        auto it = replies.find(request->GetID());
        return it == replies.end() ? 0 : it->second;
    }
    std::map<int, int> replies;
};

std::string ServerList(const char* site, uint16_t port)
{
    return std::string("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n<行情主站>\n<") + site
        + " IP=\"127.0.0.1\" PORT=\"" + std::to_string(port) + "\" />\n</行情主站>\n</ROOT>\n";
}

class QuoteRequestFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.Loop().SetAutoAdvance(false);
        CAlterRequestProcessor::GetInstance();
        // An engine started earlier in this process left the program's own
        // store listening for quote connections (the notice bus keeps its
        // subscriptions for good); only the stores of these tests may answer.
        CConfigStore::GetInstance().CancelAllRequest();
        CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
        for (const peers::PeerMarket& m : TestQuoteServer::SampleMarkets(kTradeDate))
            peer.AddMarket(m);
        ASSERT_TRUE(peer.Start());
        quote = std::make_unique<CQuoteServer>();
        quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
        ASSERT_TRUE(Pump([&] { return quote->m_state == CServerState::eConnected && MarketCount() == 3; }));
    }
    void TearDown() override
    {
        owner.CancelAllRequest();
        quote.reset();
        for (CRequest* request : kept)
            request->Release();
        CQuoteStore::GetInstance().Release();
        EXPECT_TRUE(peer.Errors().empty()) << peer.Errors().front();
    }

    static size_t MarketCount() { return CQuoteStore::GetInstance().GetMarkets().size(); }

    // Runs the loop and the quote tick until the condition holds or the
    // real deadline passes.
    bool Pump(const std::function<bool()>& condition, int realMs = 5000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        for (;;) {
            quote->OnTimer();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            scope.Loop().ProcessEvents(kPassWaitMs);
        }
    }
    // Commits the request and keeps a reference so the test can read it.
    template <typename R>
    R* Commit(R* request)
    {
        request->AddRef();
        kept.push_back(request);
        owner.CommitRequest(request);
        return request;
    }
    bool Told(const CRequest* request, int times = 1)
    {
        return Pump([&] { return owner.RepliesOf(request) >= times; });
    }

    static constexpr int kPassWaitMs = 5;

    VirtualLoopScope scope;
    ProgramHome home;
    TestQuoteServer peer;
    Owner owner;
    std::unique_ptr<CQuoteServer> quote;
    std::vector<CRequest*> kept;
};

TEST_F(QuoteRequestFlowTest, EveryRequestKindGetsItsAnswer)
{
    // The morning has traded: three trades a minute up to 10:00.
    peer.RunSession(100000);
    const CStock stock(0, "600000");
    auto* minute = new CMinuteRequest;
    minute->m_stock = stock;
    auto* bars = new CKLineRequest;
    bars->m_stock = stock;
    bars->m_period = 10000;
    auto* ticks = new CKLineRequest;
    ticks->m_stock = stock;
    auto* detail = new CDetailRequest;
    detail->m_stock = stock;
    auto* power = new CPowerRequest;
    power->m_stock = stock;
    auto* field = new CNowFieldRequest(NOWFIELD_NEWPRICE);
    field->m_stocks = {stock, CStock(1, "000002")};
    const std::string data = "line 1\nline 2\n";
    peer.SetFile("Test\\notes.txt", data, true, 0x01DB'0000'0000'0000ull);
    auto* fetched = new CFileRequest("notes.txt", "Test\\", home.File("config/"));
    for (CQuoteRequest* r : std::initializer_list<CQuoteRequest*>{minute, bars, ticks, detail, power, field, fetched})
        Commit(r);

    ASSERT_TRUE(Pump([&] {
        return minute->m_answered && bars->m_answered && ticks->m_answered && detail->m_answered
            && owner.RepliesOf(power) && owner.RepliesOf(field) && fetched->m_received;
    }));
    for (CQuoteRequest* told : std::initializer_list<CQuoteRequest*>{minute, bars, ticks, detail})
        EXPECT_GE(owner.RepliesOf(told), 1) << told->m_name;
    EXPECT_EQ(owner.RepliesOf(fetched), 0);   // a file only lands on disk
    const size_t trades = 30 * 3;
    EXPECT_EQ(minute->m_minutes.size(), 30u);
    EXPECT_EQ(bars->m_klines.size(), size_t(peers::PricePath::kHistoryDays + 1));
    EXPECT_EQ(ticks->m_klines.size(), trades);
    EXPECT_EQ(detail->m_details.size(), trades);
    EXPECT_EQ(power->m_list.size(), 1u);
    ASSERT_EQ(field->m_values.size(), 2u);
    peers::PeerQuote vanke;
    ASSERT_TRUE(peer.ReadQuote(1, "000002", vanke));
    EXPECT_EQ(std::bit_cast<float>(field->m_values[1].m_value), vanke.last);
    std::string written;
    file::ReadFile(home.File("config/notes.txt"), written);
    EXPECT_EQ(written, data);

    // The now-field and ex-rights requests are gone; the series stay.
    EXPECT_EQ(quote->GetPendingCount(), 5u);
}

TEST_F(QuoteRequestFlowTest, LiveReportsFollowTheSubscription)
{
    auto* board = new CStockNowRequestEx;
    board->m_stocks = {CStock(0, "600000"), CStock(65, "AU2606")};
    Commit(board);
    EXPECT_EQ(owner.RepliesOf(board), 1);   // told at once, from the database
    // A new subscriber gets a snapshot of what it asked for.
    ASSERT_TRUE(Pump([&] { return peer.Subscription().size() == 2 && owner.RepliesOf(board) == 2; }));

    peer.SetReportTime(kTradeDate, 100000);
    peer.UpdateQuote(65, "AU2606", [](peers::PeerQuote& q) { q.last = 481.5f; });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return owner.RepliesOf(board) == 3; }));
    EXPECT_EQ(board->m_changed, (std::set<CStock>{CStock(65, "AU2606")}));
    EXPECT_EQ(CStock(65, "AU2606").NewPrice(), 481.5f);

    auto* minute = new CMinuteRequest;
    minute->m_stock = CStock(0, "600036");
    Commit(minute);
    ASSERT_TRUE(Pump([&] { return minute->m_answered && peer.Subscription().size() == 3; }));
    const size_t answered = minute->m_minutes.size();
    peer.SetReportTime(kTradeDate, 100500);   // a later minute
    peer.UpdateQuote(0, "600036", [](peers::PeerQuote& q) {
        q.last = 35.5f;
        q.volume += 1000;
    });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return !minute->m_minutes.empty() && minute->m_minutes.back().m_price == 35.5f; }));
    EXPECT_GT(minute->m_minutes.size(), answered);

    owner.CancelRequest(board->GetID());
    ASSERT_TRUE(Pump([&] { return peer.Subscription().size() == 1; }));
    owner.CancelRequest(minute->GetID());
    ASSERT_TRUE(Pump([&] { return peer.Subscription().empty(); }));
}

TEST_F(QuoteRequestFlowTest, RequestsAskAgainAfterTheirMarketIsInitialised)
{
    auto* changed = new CDetailRequest;
    changed->m_stock = CStock(1, "000001");
    auto* unchanged = new CKLineRequest;
    unchanged->m_stock = CStock(0, "600000");
    unchanged->m_period = 5;
    Commit(changed);
    Commit(unchanged);
    ASSERT_TRUE(Pump([&] { return changed->m_answered && unchanged->m_answered; }));
    size_t details = peer.RequestsOf(65).size(), lines = peer.RequestsOf(81).size();

    // The server rebuilt market 1; the next connection initialises it again.
    peer.SetMarketVersion(1, kTradeDate + 1, 2);
    quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
    ASSERT_TRUE(Pump([&] { return peer.InitRequests().size() == 4 && peer.RequestsOf(65).size() > details; }));
    ASSERT_TRUE(Pump([&] { return changed->m_answered; }));
    EXPECT_EQ(peer.InitRequests().back(), 1);
    EXPECT_EQ(peer.RequestsOf(81).size(), lines);
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(1)->m_tradeDate, kTradeDate + 1);
}

TEST_F(QuoteRequestFlowTest, ServerListIsRefreshedOnlyByAWholeValidList)
{
    const std::string path = home.File("config/Server.xml");
    const std::string old = ServerList("旧主站", 9000);
    ASSERT_TRUE(file::WriteFile(path, old));
    CConfigStore store;
    store.Start(home.File("config/"));

    // Each refresh is followed by a probe request on the same link: once the
    // probe is answered, the file answer before it has been handled.
    auto refresh = [&] {
        CAlterRequest::Notify(CConfigStore::kQuoteConnectedTopic, nullptr);
        auto* probe = new CPowerRequest;
        probe->m_stock = CStock(0, "600000");
        Commit(probe);
        return Told(probe);
    };
    auto current = [&] {
        std::string text;
        file::ReadFile(path, text);
        return text;
    };

    peer.SetFile("Test\\Server.XML", "<ROOT><行情主站>", false, 0);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(current(), old);

    // A list nested far deeper than any settings file is refused unparsed.
    std::string deep = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<ROOT><行情主站>";
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    peer.SetFile("Test\\Server.XML", deep, false, 0);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(current(), old);

    const std::string fresh = ServerList("新主站", 9100);
    peer.SetFile("Test\\Server.XML", fresh, true, 0x01DB'1234'0000'0000ull);
    peer.SetFileAnswerCut(7);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(current(), old);

    peer.SetFileAnswerCut(0);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(current(), fresh);
    CServerSetting setting;
    setting.Read(CServerSetting::kQuoteSection);
    ASSERT_EQ(setting.m_sites.size(), 1u);
    EXPECT_EQ(setting.m_sites[0].m_name, "新主站");
    EXPECT_EQ(peer.RequestsOf(18).size(), 4u);
}

} // namespace
