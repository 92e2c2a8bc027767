// The whole program against the local test servers, as scripts/run.sh
// starts it: the time from starting the process to the first quote on
// screen, and the longest the user-interface thread then goes without
// turning its loop while the test quote server pushes a burst and a long
// answer (a market of 65,000 securities) arrives.
//
// Each run starts this program again as the terminal (see StartupChild):
// the clock runs from the spawn, so loading the libraries and starting Qt
// count, as they do for a user.

#include "bench/app/StartupChild.h"

#include "tests/peers/FuturesContracts.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/SecuritiesBook.h"
#include "tests/peers/TestQuoteServer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// The pushes of the burst: every tick moves a third of the securities.
constexpr int kBurstTicks = 50;

int32_t Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The quote server of scripts/run.sh, started once for the program; null
// when it cannot listen.
peers::TestQuoteServer* Quotes()
{
    static peers::TestQuoteServer* quotes = [] {
        auto* server = new peers::TestQuoteServer;
        const int32_t date = Today();
        for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(date))
            server->AddMarket(m);
        for (const peers::PeerMarket& m :
             peers::FuturesContracts::Markets(peers::FuturesContracts::Sample(date), date))
            server->AddMarket(m);
        for (const peers::PeerMarket& m :
             peers::SecuritiesBook::QuoteMarkets(peers::SecuritiesBook::SampleSecurities(), date))
            server->AddMarket(m);
        server->SetExpectedLoginWord({});
        return server->Start() ? server : nullptr;
    }();
    return quotes;
}

// The long answer: the initialisation of a market the server never listed.
const std::string& LongAnswer()
{
    static const std::string answer = [] {
        peers::PeerMarket market;
        market.id = kLongAnswerMarket;
        market.name = "长市场";
        market.tradeDate = Today();
        market.periods = {{market.tradeDate, 93000, market.tradeDate, 150000}};
        for (int i = 0; i < kLongAnswerSecurities; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "L%06d", i);
            peers::PeerSecurity security;
            security.code = code;
            security.name = "长市场证券";
            market.securities.push_back(security);
        }
        return peers::quote::InitAnswer(market);
    }();
    return answer;
}

// A program folder as scripts/run.sh leaves it before the first start: the
// server list names the test server, and the sample watch list waits for
// its import.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-start-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        std::filesystem::create_directories(m_path + "/config");
        std::ofstream(m_path + "/config/Server.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n  <行情主站>\n    <本地站点 IP=\"127.0.0.1\" PORT=\""
            << Quotes()->Port() << "\" />\n  </行情主站>\n</ROOT>\n";
        std::filesystem::copy_file(ORVEL_SAMPLE_WATCH_LIST, m_path + "/config/UserDef.ini");
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    // The live reports the last start left: a quote shown from them would
    // not be this start's.
    void DropReports() const
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path + "/data", ignored))
            if (entry.path().filename() == "Report.dat")
                std::filesystem::remove(entry.path(), ignored);
    }

private:
    std::string m_path;
};

// One start of the terminal in a child process, read line by line.
class Run {
public:
    Run(const Folder& folder, const char* mode)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_read = fds[0];
        // The child gets the writing end only.
        fcntl(m_read, F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        const std::string home = "ORVEL_HOME=" + folder.Path();
        std::vector<std::string> env {home, "QT_QPA_PLATFORM=offscreen"};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("ORVEL_HOME=", 0) != 0 && std::string_view(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string flag = kChildFlag;
        std::string how = mode;
        char* argv[] = {self.data(), flag.data(), const_cast<char*>(fd.c_str()), how.data(), nullptr};
        m_start = std::chrono::steady_clock::now();
        if (posix_spawn(&m_pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        close(fds[1]);
    }
    ~Run()
    {
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_read >= 0)
            close(m_read);
    }
    // The next line the child writes; empty at its end or after the timeout.
    std::string Line()
    {
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd wait {m_read, POLLIN, 0};
            if (m_read < 0 || poll(&wait, 1, kRunLimitMs) <= 0)
                return {};
            char chunk[256];
            const ssize_t n = read(m_read, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            m_buffer.append(chunk, size_t(n));
        }
    }
    double SecondsSinceStart() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    pid_t m_pid = -1;
    int m_read = -1;
    std::string m_buffer;
    std::chrono::steady_clock::time_point m_start;
};

// Arg 0: a folder's first start (the markets come from the server); arg 1:
// a later start (they are on disk, the reports are not).
void BM_StartToFirstQuote(benchmark::State& state)
{
    peers::TestQuoteServer* quotes = Quotes();
    if (!quotes) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    const bool later = state.range(0) != 0;
    double longestGapMs = 0;
    double firstQuoteMs = 0;
    for (auto _ : state) {
        Folder folder;
        if (later) {
            // An earlier start filled the data folder; its reports go once
            // it has ended (it writes them as it ends).
            {
                Run earlier(folder, kQuoteOnly);
                earlier.Line();
            }
            folder.DropReports();
        }
        Run run(folder, kWatchLoop);
        if (run.Line() != kQuoteShown) {
            state.SkipWithError("no quote on screen");
            break;
        }
        const double seconds = run.SecondsSinceStart();
        state.SetIterationTime(seconds);
        firstQuoteMs += seconds * 1000;
        // Then a burst of pushes and the long answer, while the child
        // watches its loop.
        for (int tick = 0; tick < kBurstTicks; ++tick)
            quotes->Tick(unsigned(tick));
        quotes->SendPacketToAll(LongAnswer());
        const std::string stall = run.Line();
        if (stall.rfind(kLongestGap, 0) != 0) {
            state.SkipWithError("the loop was not watched to the end");
            break;
        }
        longestGapMs = std::max(longestGapMs, std::atof(stall.c_str() + std::strlen(kLongestGap)));
    }
    state.counters["first_quote_ms"] = firstQuoteMs / double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["longest_loop_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_StartToFirstQuote)
    ->ArgName("later_start")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == kChildFlag)
        return StartupChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
