// Live-report pushes through the whole quote path: a loopback session reads
// packets of 50 reports, the quote server matches them to its subscription of
// a 5,000-security market, applies each to the security's live report and
// hands the batch to the subscribed request, which tells its window which
// securities changed. Printed beside it: a bare decode of the same packets
// (framing and every report read once, nothing applied), and the ratio.

#include "bench/BenchHome.h"
#include "bench/InstructionCounter.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSite.h"
#include "engine/StockNowRequestEx.h"
#include "engine/StockRecords.h"
#include "platform/core/EventLoop.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The burst narrows a security's index to uint16_t, so this must not exceed 65,536; the codes made
// from it run from 600000 to 604999.
constexpr int kSecurities = 5000;
constexpr int kReportsPerPacket = 50;
constexpr int kPacketsPerBurst = 20;
constexpr int32_t kTradeDate = 20261216;
// The quote tick of the program's thread timer.
constexpr auto kTickPeriod = std::chrono::milliseconds(100);
// Passes of the bare decode timed for one figure.
constexpr int kBarePasses = 2000;

// A window following every security of the market: counts the notices and
// the securities they name.
class Board : public CRequestDelegate {
public:
    // The cast is unchecked, so a Board may only be given to CStockNowRequestEx requests. A call
    // adds one notice however many securities it names; m_changed gives their number.
    void OnReply(CRequest* request) override
    {
        ++notices;
        changed += int64_t(static_cast<QuoteRequest::CStockNowRequestEx*>(request)->m_changed.size());
    }
    int64_t notices = 0;
    int64_t changed = 0;
};

// Turns the event loop until done() holds and returns true, or returns false once 20 seconds have
// passed. The condition is tested before the clock, so a call whose condition already holds
// returns without processing events.
bool Pump(CQuoteServer& quote, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Static, so the tick period runs on across calls: a wait that ends after 30 ms does not
    // restart it, and a later call ticks once 100 ms have passed since the last tick.
    static auto lastTick = std::chrono::steady_clock::now();
    while (!done()) {
        auto now = std::chrono::steady_clock::now();
        if (now > deadline)
            return false;
        if (now - lastTick >= kTickPeriod) {
            lastTick = now;
            quote.OnTimer();
        }
        core::EventLoop::Current().ProcessEvents(1);
    }
    return true;
}

// What reading the packets costs without the quote path: the framing walked
// and every field of every report read once.
double BareDecodeNsPerReport(const std::vector<std::string>& burst)
{
    // Joins the burst into one buffer before the clock starts. Each body is preceded by its size
    // as four bytes in host order, which the loop below copies back the same way.
    std::string stream;
    for (const std::string& body : burst) {
        const uint32_t length = uint32_t(body.size());
        stream.append(reinterpret_cast<const char*>(&length), sizeof length);
        stream += body;
    }
    constexpr size_t kPushHeader = 5;
    double sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kBarePasses; ++pass) {
        for (size_t at = 0; at + sizeof(uint32_t) <= stream.size();) {
            uint32_t length;
            std::memcpy(&length, stream.data() + at, sizeof length);
            const char* body = stream.data() + at + sizeof length;
            // The count lies low byte first in bytes 3 and 4 of the body: 50 reports are 0x32 and
            // 0x00, which gives 50. The records follow from byte 5.
            const size_t count = uint16_t(uint8_t(body[3]) | uint8_t(body[4]) << 8);
            for (size_t i = 0; i < count; ++i) {
                SStockReport report;
                // Copied out because a record can start at any byte of the stream, aligned or not.
                // The sum over its fields, handed to DoNotOptimize after each pass, keeps the
                // compiler from dropping the reads.
                std::memcpy(&report, body + kPushHeader + i * sizeof report, sizeof report);
                sum += report.index.Get() + report.last.Get() + report.volume.Get() + report.bidPrice[0].Get();
            }
            at += sizeof length + length;
        }
        benchmark::DoNotOptimize(sum);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // 2,000 passes over 20 packets of 50 reports make 2,000,000 reports to divide by.
    return ns / (double(kBarePasses) * kPacketsPerBurst * kReportsPerPacket);
}

void BM_QuotePushes(benchmark::State& state)
{
    BenchHome home;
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
        // The same market id and code as the peer's security, so that the subscription names
        // exactly what the peer lists.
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
        // The inner scope destroys the board first and then the quote server, while the peer
        // outside it is still running.
        CQuoteServer quote;
        quote.Connect(CServerSite("bench", "127.0.0.1", peer.Port(), false));
        auto* request = new QuoteRequest::CStockNowRequestEx;
        request->m_stocks = stocks;
        Board board;
        // The request is committed only after this wait, when the market has reached the store.
        bool ready = Pump(quote, [&] { return CQuoteStore::GetInstance().FindMarket(0) != nullptr; });
        board.CommitRequest(request, &quote);
        // Two rounds naming all 5,000 securities bring changed to 10,000. Waiting for both here
        // keeps them out of the measured counts.
        ready = ready && Pump(quote, [&] { return board.changed >= 2 * kSecurities; });   // the commit and the snapshot
        if (!ready) {
            state.SkipWithError("no connection to the test quote server");
            return;
        }

        // Built once the subscription is answered, because every packet carries the peer's
        // subscription serial. Each iteration then sends these same bytes again.
        std::vector<std::string> burst;
        for (int p = 0; p < kPacketsPerBurst; ++p) {
            std::vector<std::string> records;
            for (int r = 0; r < kReportsPerPacket; ++r) {
                // Steps through the market by sevens. The running number goes from 0 to 999 and 7
                // shares no factor with 5,000, so the burst names 1,000 different securities:
                // number 715 gives 5,005, which wraps to index 5.
                int index = (p * kReportsPerPacket + r) * 7 % kSecurities;
                market.securities[index].quote.last = 10.0f + float(p) * 0.01f;
                records.push_back(peers::quote::ReportRecord(uint16_t(index), market.securities[index], kTradeDate, 100000));
            }
            burst.push_back(peers::quote::ReportPush(peer.SubscriptionSerial(), records));
        }

        InstructionCounter instructions;
        instructions.Start();
        const auto start = std::chrono::steady_clock::now();
        const int64_t startNotices = board.notices;
        const int64_t startChanged = board.changed;
        for (auto _ : state) {
            // Counts on one notice per packet: with 40 notices so far the iteration ends at 60. If
            // packets shared a notice, the target would be missed and Pump would give up after its
            // 20 seconds.
            const int64_t target = board.notices + kPacketsPerBurst;
            for (const std::string& packet : burst)
                peer.SendPacketToAll(packet);
            if (!Pump(quote, [&] { return board.notices >= target; })) {
                state.SkipWithError("pushes stopped arriving");
                break;
            }
        }
        instructions.Stop();
        const double wallNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        const int64_t packets = board.notices - startNotices;
        // Taken from what the notices named, not from what was sent, so the time per report is
        // divided by the changes that reached the board.
        const int64_t reports = board.changed - startChanged;
        state.SetItemsProcessed(reports);
        state.counters["packets/s"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
        // Stays 0 when the loop broke off before any report arrived, which avoids a division by
        // zero.
        const double perReport = reports > 0 ? wallNs / double(reports) : 0;
        // Runs after both the instruction counter and the wall clock have been read, so the bare
        // decode does not count towards the quote path.
        const double bare = BareDecodeNsPerReport(burst);
        state.counters["ns/report"] = perReport;
        state.counters["bare_decode_ns/report"] = bare;
        state.counters["ratio_to_bare_decode"] = bare > 0 ? perReport / bare : 0;
        if (instructions.Available() && reports > 0)
            state.counters["instructions/report"] = double(instructions.Count()) / double(reports);
    }
    CQuoteStore::GetInstance().Release();
}

} // namespace

// Wall time is the basis for the iterations and the rates, since an iteration includes waiting for
// packets to come over the socket.
BENCHMARK(BM_QuotePushes)->Unit(benchmark::kMillisecond)->UseRealTime();
