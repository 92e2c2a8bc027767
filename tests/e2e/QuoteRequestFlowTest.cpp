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

#include <algorithm>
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

    // The server rebuilt market 1; the next connection initialises it
    // again. Each series asks once more: the changed one when its market is
    // initialised, the other once the markets are in.
    peer.SetMarketVersion(1, kTradeDate + 1, 2);
    quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
    ASSERT_TRUE(Pump([&] { return peer.InitRequests().size() == 4 && peer.RequestsOf(65).size() > details; }));
    ASSERT_TRUE(Pump([&] { return changed->m_answered && unchanged->m_answered; }));
    EXPECT_EQ(peer.InitRequests().back(), 1);
    EXPECT_EQ(peer.RequestsOf(65).size(), details + 1);
    EXPECT_EQ(peer.RequestsOf(81).size(), lines + 1);
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(1)->m_tradeDate, kTradeDate + 1);
}

// The series of one security, as kept by requests that followed it.
struct TSeries {
    CMinuteRequest* minute = nullptr;
    CKLineRequest* bars = nullptr;
    CDetailRequest* detail = nullptr;
    bool Answered() const { return minute->m_answered && bars->m_answered && detail->m_answered; }
};

// Two series are the same: minute by minute, bar by bar and tick by tick
// the same times, prices and day's totals (amounts as far as floats carry).
void ExpectSameSeries(const TSeries& kept, const TSeries& fresh)
{
    ASSERT_EQ(kept.minute->m_minutes.size(), fresh.minute->m_minutes.size());
    for (size_t i = 0; i < kept.minute->m_minutes.size(); ++i) {
        const TMinuteData &a = kept.minute->m_minutes[i], &b = fresh.minute->m_minutes[i];
        SCOPED_TRACE(b.m_time.FormatYYYYMMDD('-') + " " + b.m_time.FormatHHMM(':'));
        EXPECT_EQ(a.m_time, b.m_time);
        EXPECT_EQ(a.m_price, b.m_price);
        EXPECT_EQ(a.m_volume, b.m_volume);
    }
    ASSERT_EQ(kept.bars->m_klines.size(), fresh.bars->m_klines.size());
    for (size_t i = 0; i < kept.bars->m_klines.size(); ++i) {
        const CKLine &a = kept.bars->m_klines[i], &b = fresh.bars->m_klines[i];
        SCOPED_TRACE(b.m_time.FormatYYYYMMDD('-') + " " + b.m_time.FormatHHMM(':'));
        EXPECT_EQ(a.m_time, b.m_time);
        EXPECT_EQ(a.m_close, b.m_close);
        EXPECT_EQ(a.m_volume, b.m_volume);
        EXPECT_NEAR(a.m_amount, b.m_amount, 1e-4 * std::max(1.0f, b.m_amount));
    }
    ASSERT_EQ(kept.detail->m_details.size(), fresh.detail->m_details.size());
    for (size_t i = 0; i < kept.detail->m_details.size(); ++i) {
        EXPECT_EQ(kept.detail->m_details[i].m_time, fresh.detail->m_details[i].m_time) << i;
        EXPECT_EQ(kept.detail->m_details[i].m_values[CDetailRequest::kVolume],
                  fresh.detail->m_details[i].m_values[CDetailRequest::kVolume]) << i;
    }
}

class SeriesFlowTest : public QuoteRequestFlowTest {
protected:
    // Minute, K-line (of the period) and detail requests of the security,
    // committed.
    TSeries Follow(const CStock& stock, int period)
    {
        TSeries series{new CMinuteRequest, new CKLineRequest, new CDetailRequest};
        series.minute->m_stock = series.bars->m_stock = series.detail->m_stock = stock;
        series.bars->m_period = period;
        Commit(series.minute);
        Commit(series.bars);
        Commit(series.detail);
        return series;
    }
    // A trade of the security at the time, pushed.
    void Trade(const CStock& stock, int32_t time, float volume)
    {
        peer.SetReportTime(0, time);
        peer.UpdateQuote(stock.m_market, stock.GetCode(), [volume](peers::PeerQuote& q) {
            q.last += q.priceStep;
            q.open = q.open > 0 ? q.open : q.last;
            q.high = std::max(q.high, q.last);
            q.low = q.low > 0 ? std::min(q.low, q.last) : q.last;
            q.volume += volume;
            q.amount += volume * q.last;
        });
        peer.PushChanged();
    }
    // The series have taken every trade of the day the server knows of.
    bool TookTheDay(const TSeries& series, const CStock& stock)
    {
        peers::PeerQuote now;
        return peer.ReadQuote(stock.m_market, stock.GetCode(), now) && series.Answered()
            && !series.minute->m_minutes.empty() && series.minute->m_minutes.back().m_volume == now.volume
            && series.bars->m_lastVolume == now.volume && !series.detail->m_details.empty()
            && series.detail->m_details.back().m_values[CDetailRequest::kVolume] == now.volume;
    }
    // What the server answers now, asked afresh.
    TSeries Fresh(const CStock& stock, int period)
    {
        TSeries fresh = Follow(stock, period);
        EXPECT_TRUE(Pump([&] { return fresh.Answered(); }));
        return fresh;
    }
};

// An outage with trades in it: once the link is back the series hold the
// outage's trades where they happened (no minute missing, no bar holding
// them all), and the next trade adds only its own.
TEST_F(SeriesFlowTest, SeriesAskAgainAfterAnOutageSoItsTradesAreNeitherLostNorLumped)
{
    peer.RunSession(100000);
    const CStock stock(0, "600000");
    const TSeries kept = Follow(stock, 5);
    ASSERT_TRUE(Pump([&] { return kept.Answered(); }));

    quote->Close();
    peer.SetReportTime(0, 100530);
    peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.volume += 10000; q.amount += 10000 * q.last; });
    peer.SetReportTime(0, 101030);
    peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.volume += 10000; q.amount += 10000 * q.last; });
    quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
    // Each series asks again once the link is back.
    ASSERT_TRUE(Pump([&] {
        return peer.RequestsOf(66).size() == 2 && peer.RequestsOf(81).size() == 2 && peer.RequestsOf(65).size() == 2
            && kept.Answered();
    }));
    Trade(stock, 101130, 2000);
    ASSERT_TRUE(Pump([&] { return TookTheDay(kept, stock); }));

    ExpectSameSeries(kept, Fresh(stock, 5));
    EXPECT_EQ(peer.RequestsOf(66).size(), 3u);   // asked, asked again after the outage, afresh
}

// A new trade day begun while the link stays up (a terminal left running
// overnight): the first push of the new day initialises its market again,
// and every series starts the new day instead of taking its trades into the
// old one.
TEST_F(SeriesFlowTest, ANewTradeDayWhileConnectedRollsTheMarketAndItsSeries)
{
    peer.RunSession(150000);
    const CStock stock(0, "600000");
    const TSeries kept = Follow(stock, 10000);
    ASSERT_TRUE(Pump([&] { return TookTheDay(kept, stock); }));
    const size_t inits = peer.InitRequests().size();

    // A server that pushes a later date and keeps its market as it was is
    // taken at its word: the market is initialised once, not at every push.
    peer.SetReportTime(kTradeDate + 1, 150500);
    auto move = [&] {
        peers::PeerQuote now;
        peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.last += q.priceStep; });
        peer.PushChanged();
        peer.ReadQuote(0, "600000", now);
        return now.last;
    };
    move();
    ASSERT_TRUE(Pump([&] { return peer.InitRequests().size() == inits + 1 && kept.Answered(); }));
    move();
    const float last = move();
    ASSERT_TRUE(Pump([&] { return stock.NewPrice() == last; }));
    EXPECT_EQ(peer.InitRequests().size(), inits + 1);

    // A new day indeed.
    constexpr int32_t kNextDay = kTradeDate + 2;
    peer.NewTradeDay(kNextDay);
    Trade(stock, 93010, 3000);
    ASSERT_TRUE(Pump([&] {
        const CMarketImpl* market = CQuoteStore::GetInstance().FindMarket(0);
        return market && market->m_tradeDate == kNextDay && TookTheDay(kept, stock);
    }));
    EXPECT_EQ(peer.InitRequests().size(), inits + 2);
    EXPECT_EQ(peer.InitRequests().back(), 0);
    ASSERT_EQ(kept.minute->m_minutes.size(), 1u);
    EXPECT_EQ(kept.minute->m_minutes[0].m_time, CTimeEx(kNextDay, 93100));
    EXPECT_EQ(kept.minute->m_minutes[0].m_volume, 3000.0f);
    ASSERT_GE(kept.bars->m_klines.size(), 2u);
    EXPECT_EQ(kept.bars->m_klines.back().m_time, CTimeEx(kNextDay, 0));
    EXPECT_EQ(kept.bars->m_klines.back().m_volume, 3000.0f);
    ExpectSameSeries(kept, Fresh(stock, 10000));
}

// A market that stamps its auction at the open: the bar at 09:30 is the
// day's first, and a trade after the answer adds only its own volume to
// the bar of its time.
TEST_F(SeriesFlowTest, TheAuctionsBarAtTheOpenCountsInTheDaysTotals)
{
    peers::PeerMarket shanghai = TestQuoteServer::SampleMarkets(kTradeDate).at(0);
    shanghai.auctionAtOpen = true;
    peer.AddMarket(shanghai);
    const CStock stock(0, "600000");
    Trade(stock, 92500, 100000);   // the auction
    Trade(stock, 93010, 10000);
    for (int period : {1, 5}) {
        SCOPED_TRACE(period);
        const TSeries kept = Follow(stock, period);
        ASSERT_TRUE(Pump([&] { return TookTheDay(kept, stock); }));
        const CKLine& auction = kept.bars->m_klines.at(kept.bars->m_klines.size() - 2);
        EXPECT_EQ(auction.m_time, CTimeEx(kTradeDate, 93000));
        EXPECT_EQ(auction.m_volume, 100000.0f);

        Trade(stock, 93020 + period, 5000);
        ASSERT_TRUE(Pump([&] { return TookTheDay(kept, stock); }));
        // The minute bar to 09:31 holds 10,000 and this trade; the bar to
        // 09:35 the trade the first round pushed as well.
        EXPECT_EQ(kept.bars->m_klines.back().m_volume, period == 1 ? 15000.0f : 20000.0f);
        ExpectSameSeries(kept, Fresh(stock, period));
    }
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
