// Live-report pushes through the whole quote path: a loopback session reads
// packets of 50 reports, the quote server matches them to its subscription of
// a 5,000-security market, applies each to the security's live report and
// hands the batch to the subscribed request.

#include "bench/InstructionCounter.h"
#include "engine/QuoteRequest.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSite.h"
#include "platform/core/EventLoop.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr int kSecurities = 5000;
constexpr int kReportsPerPacket = 50;
constexpr int kPacketsPerBurst = 20;
constexpr int32_t kTradeDate = 20261216;

// Wants every security of the market and counts the pushes it is handed.
class AllStocksRequest : public QuoteRequest::CQuoteRequest {
public:
    explicit AllStocksRequest(std::vector<CStock> stocks) : m_stocks(std::move(stocks)) {}
    void OnGetReportStock(std::vector<CStock>& stocks) override
    {
        stocks.insert(stocks.end(), m_stocks.begin(), m_stocks.end());
    }
    void OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports) override
    {
        ++packets;
        records += reports.size();
    }

    std::vector<CStock> m_stocks;
    int64_t packets = 0;
    int64_t records = 0;
};

// A scratch program folder, removed afterwards.
class ScratchHome {
public:
    ScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchHome()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool Pump(CQuoteServer& quote, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        quote.OnTimer();
        core::EventLoop::Current().ProcessEvents(1);
    }
    return true;
}

void BM_QuotePushes(benchmark::State& state)
{
    ScratchHome home;
    setenv("ORVEL_HOME", home.Path().c_str(), 1);
    std::filesystem::create_directories(home.File("config"));
    std::filesystem::create_directories(home.File("data"));
    CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));

    peers::PeerMarket market;
    market.id = 0;
    market.name = "bench";
    market.tradeDate = kTradeDate;
    market.periods = {{kTradeDate, 93000, kTradeDate, 150000}};
    std::vector<CStock> stocks;
    for (int i = 0; i < kSecurities; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        peers::PeerSecurity s;
        s.code = code;
        s.quote.last = 10.0f;
        market.securities.push_back(s);
        stocks.emplace_back(0, code);
    }
    peers::TestQuoteServer peer;
    peer.AddMarket(market);
    peer.SetExpectedLoginWord({});
    if (!peer.Start()) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    {
        CQuoteServer quote;
        quote.Connect(CServerSite("bench", "127.0.0.1", peer.Port(), false));
        auto* request = new AllStocksRequest(stocks);
        request->AddRef();
        CRequestDelegate owner;
        bool ready = Pump(quote, [&] { return CQuoteStore::GetInstance().FindMarket(0) != nullptr; });
        owner.CommitRequest(request, &quote);
        ready = ready && Pump(quote, [&] { return request->records == kSecurities; });   // the snapshot
        if (!ready) {
            state.SkipWithError("no connection to the test quote server");
            request->Release();
            return;
        }

        std::vector<std::string> burst;
        for (int p = 0; p < kPacketsPerBurst; ++p) {
            std::vector<std::string> records;
            for (int r = 0; r < kReportsPerPacket; ++r) {
                int index = (p * kReportsPerPacket + r) * 7 % kSecurities;
                market.securities[index].quote.last = 10.0f + float(p) * 0.01f;
                records.push_back(peers::quote::ReportRecord(uint16_t(index), market.securities[index], kTradeDate, 100000));
            }
            burst.push_back(peers::quote::ReportPush(peer.SubscriptionSerial(), records));
        }

        InstructionCounter instructions;
        instructions.Start();
        int64_t start = request->packets;
        for (auto _ : state) {
            int64_t target = request->packets + kPacketsPerBurst;
            for (const std::string& packet : burst)
                peer.SendPacketToAll(packet);
            if (!Pump(quote, [&] { return request->packets >= target; })) {
                state.SkipWithError("pushes stopped arriving");
                break;
            }
        }
        instructions.Stop();
        int64_t packets = request->packets - start;
        state.SetItemsProcessed(packets);
        state.counters["packets/s"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
        if (instructions.Available() && packets > 0)
            state.counters["instructions/report"] = double(instructions.Count()) / double(packets * kReportsPerPacket);
        request->Release();
    }
    CQuoteStore::GetInstance().Release();
    unsetenv("ORVEL_HOME");
}

} // namespace

BENCHMARK(BM_QuotePushes)->Unit(benchmark::kMillisecond);
