// Trade connection: reading a large query answer, and pushes applied into a
// listener through a logged-in account on loopback.

#include <benchmark/benchmark.h>

#include "engine/GbkJsonReader.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "engine/XMLFile.h"
#include "platform/core/PollEventLoop.h"
#include "platform/core/Process.h"
#include "tests/peers/TestTradeServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kOrders = 5000;
constexpr int kPushes = 1000;

// An order query answer of kOrders records, about 2 MB of GBK JSON; every
// tenth name carries a trail byte 0x5C.
std::string OrderAnswer()
{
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

// A query request that reads the orders out of its answer.
class OrderQuery : public CTradeRequest {
public:
    void OnResponse(char* text, int length) override
    {
        Json::Value root;
        if (!CGbkJsonReader::Parse(text, size_t(length), root))
            return;
        const Json::Value& list = root["body"]["list"];
        count = 0;
        for (const Json::Value& order : list)
            count += order["order_id"].isString();
    }
    int count = 0;
};

void BM_ParseOrderAnswer(benchmark::State& state)
{
    const std::string answer = OrderAnswer();
    std::string text;
    for (auto _ : state) {
        text = answer;
        OrderQuery query;
        query._OnResponse(text.data(), int(text.size()));
        if (query.count != kOrders)
            state.SkipWithError("orders lost");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer.size()));
    state.counters["answer_bytes"] = double(answer.size());
}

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
    const fs::path home = fs::temp_directory_path() / ("orvel-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "config");
    setenv(core::process::kHomeVariable, home.c_str(), 1);

    core::PollEventLoop loop;
    core::EventLoop* previous = core::EventLoop::Install(&loop);
    {
        peers::TestTradeServer server;
        server.Start();
        {
            CXMLFile xml((home / "config" / "Server.xml").string(), 1);
            xml.SetKey("127.0.0.1", "本机", CServerSetting::kFuturesSection, "IP");
            xml.SetKey(int(server.Port()), "本机", CServerSetting::kFuturesSection, "PORT");
            xml.SaveFile();
        }
        CTradeComm* comm = CTradeComm::GetInstance();
        const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "bench");
        PushCounter view;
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
        if (!pump([&] { return comm->IsLogined(account) != 0; })) {
            state.SkipWithError("no login");
        } else {
            auto* listener = new CTradeRequest;
            listener->m_account = account;
            listener->m_name = "PushListener";
            listener->m_kind = CTradeServer::kFuturesServer;
            listener->m_oneShot = false;
            view.CommitRequest(listener);
            const std::string push = R"({"order_id":"100001","order_state":"全部成交","match_qty":"3",)"
                                     R"("match_price":"71225.00","contract_no":"CU2501"})";
            for (auto _ : state) {
                int64_t target = view.pushes + kPushes;
                for (int i = 0; i < kPushes; ++i)
                    server.SendPush(2, push);
                if (!pump([&] { return view.pushes >= target; }))
                    state.SkipWithError("pushes lost");
            }
            state.SetItemsProcessed(int64_t(state.iterations()) * kPushes);
        }
        comm->Delete();
    }
    core::EventLoop::Install(previous);
    unsetenv(core::process::kHomeVariable);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

} // namespace

BENCHMARK(BM_ParseOrderAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushesIntoListener)->Unit(benchmark::kMillisecond)->UseRealTime();
