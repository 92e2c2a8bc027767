// Trade connection: reading a large query answer, and pushes applied into a
// listener through a logged-in account on loopback.

#include <benchmark/benchmark.h>

#include "engine/JsonAnswer.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "engine/XMLFile.h"
#include "platform/core/PollEventLoop.h"
#include "platform/core/Process.h"
#include "tests/peers/TestTradeServer.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOrders = 5000;
constexpr int kPushes = 1000;

// An order query answer of kOrders records, about 2 MB of GBK JSON; every
// tenth name carries a trail byte 0x5C.
std::string OrderAnswer()
{
    // Order ids run from 100000 to 104999. Each order has 23 members, as many as OrderRecord has
    // fields, so a member added here would be dropped by the readers' bound.
    std::string text = "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[";
    for (int i = 0; i < kOrders; ++i) {
        if (i)
            text += ',';
        std::string n = std::to_string(100000 + i);
        text += "{\"order_id\":\"" + n + "\",\"order_no\":\"OS" + n
            + "\",\"contract_no\":\"CU2501\",\"commodity_name\":\"" + (i % 10 ? "沪铜" : "\xCD\xF5\xD5\x5C")
            + "\",\"order_side\":\"B\",\"order_offset\":\"O\",\"order_type\":\"1\",\"order_price\":\"71230.00\","
              "\"order_qty\":\"3\",\"match_qty\":\"1\",\"match_price\":\"71225.00\",\"order_state\":\"部分成交\","
              "\"order_time\":\"2026-12-16 09:31:05\",\"cancel_time\":\"\",\"error_text\":\"\","
              "\"stop_price\":\"0\",\"float_price\":\"0\",\"profit_price\":\"0\",\"order_mode\":\"1\","
              "\"trade_date\":\"20261216\",\"currency\":\"CNY\",\"exchange\":\"SHFE\",\"remark\":\"委托备注\"}";
    }
    return text + "]}}";
}

// The fields of one order as a cache keeps them.
struct OrderRecord {
    // Filled by position in the order a reader visits the members, not by name.
    std::string fields[23];
};

// A query request that reads the orders out of its answer into records.
class OrderQuery : public CTradeRequest {
public:
    void OnResponse(char* text, int length) override
    {
        CJsonAnswer answer;
        if (!answer.Parse(text, size_t(length)))
            return;
        const CJsonNode list = answer["body"]["list"];
        // Resets every record to empty fields, so nothing from the previous run can remain in an
        // order that has fewer members.
        records.assign(list.Size(), OrderRecord());
        count = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const CJsonNode order = list[i];
            int field = 0;
            order.ForEachMember([&](const std::string&, const CJsonNode& value) {
                // Members beyond the 23rd are passed over, which keeps the write inside the array.
                if (field < 23)
                    records[i].fields[field++] = value.Text();
            });
            // Adds 1 for a record whose first field was filled. The benchmark compares the sum
            // with kOrders to see that no order came out empty.
            count += !records[i].fields[0].empty();
        }
    }
    std::vector<OrderRecord> records;
    int count = 0;
};

// The cheapest thing that touches every byte once: what any reader costs at
// least.
uint64_t BarePass(const std::string& text)
{
    uint64_t sum = 0;
    // Read as unsigned char so that GBK bytes above 0x7F add their value instead of a negative
    // number: 0xCD adds 205.
    for (unsigned char c : text)
        sum += c;
    return sum;
}

// Seconds a bare pass over the text takes, the best of a few.
double BarePassSeconds(const std::string& text)
{
    // Starts above any real time, so the first pass replaces it. Keeping the smallest of 20 passes
    // leaves out those slowed by other work on the machine.
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(BarePass(text));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs `read` once per iteration and prints its time per run against a bare
// pass over the same bytes.
template <class F>
void MeasureAgainstBarePass(benchmark::State& state, const std::string& text, F&& read)
{
    // Measured before the iteration loop, so the reference passes do not count towards the
    // benchmark's own time.
    const double bare = BarePassSeconds(text);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        read();
    // The mean wall time of one run in seconds; the max keeps the divisor from being zero. A mean
    // of 20 ms against a bare pass of 1 ms gives a ratio of 20. Since a mean is set against a best
    // time, disturbances during the loop raise the ratio.
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
    state.counters["bare_pass_us"] = bare * 1e6;
    state.counters["ratio_to_bare_pass"] = each / bare;
}

// The 5,000-order answer read into records through a request's answer hook.
void BM_ParseOrderAnswer(benchmark::State& state)
{
    const std::string answer = OrderAnswer();
    std::string text;
    OrderQuery query;
    MeasureAgainstBarePass(state, answer, [&] {
        // The answer hook takes a writable buffer, so every run starts from a fresh copy and the
        // original stays intact. The copy is part of the measured time.
        text = answer;
        query._OnResponse(text.data(), int(text.size()));
        // Guards the figure: a reader that lost orders would otherwise look faster than it is.
        if (query.count != kOrders)
            state.SkipWithError("orders lost");
    });
}

// The same answer through jsoncpp's DOM, the reader used before: the
// measurement the reader was chosen on. jsoncpp takes a trail byte 0x5C for
// an escape, so its copy has none.
void BM_ParseOrderAnswerJsoncpp(benchmark::State& state)
{
    std::string answer = OrderAnswer();
    // Replaces the 500 names that carry the byte, one per search, and ends when none is left. It
    // happens before the measurement starts, so it costs the parser nothing.
    for (size_t at; (at = answer.find("\xCD\xF5\xD5\x5C")) != std::string::npos;)
        answer.replace(at, 4, "沪铜");
    Json::CharReaderBuilder builder;
    // One reader serves all iterations, so its construction is not timed.
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::vector<OrderRecord> records;
    MeasureAgainstBarePass(state, answer, [&] {
        Json::Value root;
        if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr))
            state.SkipWithError("unreadable");
        const Json::Value& list = root["body"]["list"];
        records.assign(list.size(), OrderRecord());
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            int field = 0;
            // jsoncpp returns the names sorted, so fields[0] holds cancel_time here, not order_id,
            // and is empty for these orders. A check like the one on OrderQuery's count would
            // therefore fail. Each name is then looked up again to reach its value.
            for (const std::string& name : list[i].getMemberNames())
                if (field < 23)
                    records[i].fields[field++] = list[i][name].asString();
        }
    });
}

// A push of about 400 bytes as a plug-in's tick applies it: parsed and every
// member read.
void BM_ReadPush(benchmark::State& state)
{
    // Adjacent raw literals join into one object of 21 members, so the last two fields of the
    // record stay empty.
    const std::string push = R"({"order_id":"100001","order_no":"OS100001","contract_no":"CU2501",)"
                             R"("commodity_name":"沪铜","order_side":"B","order_offset":"O","order_type":"1",)"
                             R"("order_price":"71230.00","order_qty":"3","match_qty":"3","match_price":"71225.00",)"
                             R"("order_state":"全部成交","order_time":"2026-12-16 09:31:05","cancel_time":"",)"
                             R"("error_text":"","stop_price":"0","exchange":"SHFE","trade_date":"20261216",)"
                             R"("currency":"CNY","match_time":"09:31:06","remark":"委托备注"})";
    // Lives outside the measured lambda, so its strings can reuse their storage from one run to
    // the next.
    OrderRecord record;
    MeasureAgainstBarePass(state, push, [&] {
        CJsonAnswer answer;
        if (!answer.Parse(push))
            state.SkipWithError("unreadable");
        int field = 0;
        answer.Root().ForEachMember([&](const std::string&, const CJsonNode& value) {
            if (field < 23)
                record.fields[field++] = value.Text();
        });
    });
}

// Counts pushes and answers in separate hooks, so an answer arriving through OnResponse does not
// advance the number of pushes a run waits for.
class PushCounter : public CRequestDelegate {
public:
    void OnResponseEx(const int&, char*, int length) override
    {
        ++pushes;
        bytes += length;
    }
    void OnResponse(CRequest*) override { ++answers; }
    int64_t pushes = 0;
    int64_t bytes = 0;
    int answers = 0;
};

void BM_PushesIntoListener(benchmark::State& state)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps benchmarks running at the same time out of each other's
    // folder.
    const fs::path home = fs::temp_directory_path() / ("orvel-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "config");
    // Set before the trade connection is first asked for below; the 1 replaces a value already in
    // the environment.
    setenv(core::process::kHomeVariable, home.c_str(), 1);

    core::PollEventLoop loop;
    core::EventLoop* previous = core::EventLoop::Install(&loop);
    {
        peers::TestTradeServer server;
        server.Start();
        {
            // Written after Start, because the file needs the port the server listens on, and
            // before GetInstance, so that the address is on disk by then.
            CXMLFile xml((home / "config" / "Server.xml").string(), 1);
            xml.SetKey("127.0.0.1", "本机", CServerSetting::kFuturesSection, "IP");
            xml.SetKey(int(server.Port()), "本机", CServerSetting::kFuturesSection, "PORT");
            xml.SaveFile();
        }
        CTradeComm* comm = CTradeComm::GetInstance();
        const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "bench");
        PushCounter view;
        // Turns the loop and the trade timer until done() holds or 10 seconds have passed. The
        // condition is evaluated once more on return, so one that came true in the last turn still
        // counts as success.
        auto pump = [&](const std::function<bool()>& done) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                loop.ProcessEvents(1);
                comm->OnTimer();
            }
            return done();
        };
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = "pw";
        view.CommitRequest(login);
        // A failed login goes on to the clean-up below instead of returning, so the connection,
        // the loop, the environment and the folder are still put back.
        if (!pump([&] { return comm->IsLogined(account) != 0; })) {
            state.SkipWithError("no login");
        } else {
            auto* listener = new CTradeRequest;
            listener->m_account = account;
            listener->m_name = "PushListener";
            listener->m_kind = CTradeServer::kFuturesServer;
            // One listener is committed for the whole benchmark and has to take the pushes of
            // every iteration, so it must not end with the first.
            listener->m_oneShot = false;
            view.CommitRequest(listener);
            const std::string push = R"({"order_id":"100001","order_state":"全部成交","match_qty":"3",)"
                                     R"("match_price":"71225.00","contract_no":"CU2501"})";
            for (auto _ : state) {
                // Relative to the count so far: after 3,000 pushes the iteration waits for 4,000.
                // Sending is inside the timed loop as well, so the figure covers the way from the
                // server to the view.
                int64_t target = view.pushes + kPushes;
                for (int i = 0; i < kPushes; ++i)
                    server.SendPush(2, push);
                if (!pump([&] { return view.pushes >= target; }))
                    state.SkipWithError("pushes lost");
            }
            state.SetItemsProcessed(int64_t(state.iterations()) * kPushes);
        }
        // Done while the test server and the installed loop still exist; both go away after this.
        comm->Delete();
    }
    // The previous loop is put back before the local one is destroyed at the end of the function.
    core::EventLoop::Install(previous);
    unsetenv(core::process::kHomeVariable);
    std::error_code ignored;
    // The error code overload does not throw for a file it cannot remove, so a leftover folder
    // does not fail the benchmark.
    fs::remove_all(home, ignored);
}

} // namespace

BENCHMARK(BM_ParseOrderAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOrderAnswerJsoncpp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPush)->Unit(benchmark::kMicrosecond);
// The only one here measured in wall time, because it waits for the socket; the three above it
// work on text in memory.
BENCHMARK(BM_PushesIntoListener)->Unit(benchmark::kMillisecond)->UseRealTime();
