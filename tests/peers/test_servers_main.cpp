// Starts the test quote and trade servers on 127.0.0.1 and points a program
// folder at them, so that the terminal shows live-looking quotes and can log
// in to trade without a real server:
//
//   test_servers [--home DIR] [--quote-port N] [--trade-port N]
//
// With --home the folder's config/Server.xml lists the two servers. Runs
// until interrupted; the day up to the local time has traded when the
// servers start (started outside Shanghai's session, a clock of their own
// from 10:30), and the quotes tick once a second from then on. The futures markets
// (港交所期货, 纽约期货, 纽约商品, 新加坡) trade on the sample futures
// accounts, whose fills take the quote server's prices of the moment; so do
// the Hong Kong (港股) and US (美国股) markets and the Shenzhen and Shanghai
// stocks on the sample stock sub-accounts. Every tick the trade server
// works its orders against the new prices (large orders fill in parts),
// fires the conditional and stop-loss orders they reach and pushes funds
// that follow them; now and then the exchange refuses a futures order, and
// at midnight the day's orders expire.

#include "tests/peers/FuturesBook.h"
#include "tests/peers/HkBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/SecuritiesBook.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Fixed ports, so that a folder set up once keeps working.
constexpr uint16_t kDefaultQuotePort = 26001;
constexpr uint16_t kDefaultTradePort = 27001;
constexpr int kTickSeconds = 1;
// One futures or CFD order in this many is refused by the exchange.
constexpr int kRejectEvery = 10;
// The sample day: Shanghai's session. Outside it the servers keep a clock of
// their own that starts mid-morning, so that the charts always show a
// market at work.
constexpr int32_t kSessionOpen = 93000;
constexpr int32_t kSessionClose = 150000;
constexpr int32_t kDemoStart = 103000;
const char kSiteName[] = "本地站点";

struct Options {
    std::string home;
    uint16_t quotePort = kDefaultQuotePort;
    uint16_t tradePort = kDefaultTradePort;
};

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 65535)
        return false;
    port = uint16_t(v);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--home" && hasValue)
            options.home = argv[++i];
        else if (arg == "--quote-port" && hasValue && ParsePort(argv[i + 1], options.quotePort))
            ++i;
        else if (arg == "--trade-port" && hasValue && ParsePort(argv[i + 1], options.tradePort))
            ++i;
        else
            return false;
    }
    return true;
}

// The settings file format: declaration, the comment "1.0", then ROOT with
// one section per server family and one key per site. Written in GBK, as the
// declaration says.
bool WriteServerXml(const std::string& home, uint16_t quotePort, uint16_t tradePort)
{
    std::filesystem::path folder = std::filesystem::path(home) / "config";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto section = [](const char* name, uint16_t port) {
        return std::string("  <") + name + " ManualConnect=\"0\" DefaultSite=\"\">\n    <" + kSiteName
            + " IP=\"127.0.0.1\" PORT=\"" + std::to_string(port) + "\" />\n  </" + name + ">\n";
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n"
        + section("行情主站", quotePort) + section("期货主站", tradePort) + section("CFD主站", tradePort)
        + section("股票主站", tradePort) + "</ROOT>\n";
    std::filesystem::path temp = folder / "Server.xml.tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    std::filesystem::rename(temp, folder / "Server.xml", ec);
    return !ec;
}

int Seconds(int32_t hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

int32_t Hhmmss(int seconds)
{
    return seconds / 3600 % 24 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

void LocalNow(int32_t& date, int32_t& time)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--home DIR] [--quote-port N] [--trade-port N]\n", argv[0]);
        return 2;
    }

    // The servers' threads inherit the mask, so only this thread takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int32_t date, time;
    LocalNow(date, time);
    peers::TestQuoteServer quotes;
    for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(date))
        quotes.AddMarket(m);
    std::vector<peers::FuturesContract> contracts = peers::FuturesContracts::Sample(date);
    for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, date))
        quotes.AddMarket(m);
    const std::vector<peers::SecuritiesBook::Security> securities = peers::SecuritiesBook::SampleSecurities();
    for (const peers::PeerMarket& m : peers::SecuritiesBook::QuoteMarkets(securities, date))
        quotes.AddMarket(m);
    quotes.SetExpectedLoginWord({});
    // The day so far has traded: the charts open on the day's minutes.
    const bool inSession = time >= kSessionOpen && time <= kSessionClose;
    int clock = Seconds(inSession ? time : kDemoStart);
    quotes.RunSession(Hhmmss(clock));
    peers::TestTradeServer trade;
    auto futures = std::make_unique<peers::FuturesBook>(
        contracts, [&quotes](const peers::FuturesContract& c, peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
    for (const peers::FuturesBook::AccountSetup& account : peers::FuturesBook::SampleAccounts())
        futures->AddAccount(account);
    futures->SetRejectEvery(kRejectEvery);
    trade.AddBook(std::move(futures));
    // The CFD accounts trade the same contracts at the same quotes.
    auto cfd = std::make_unique<peers::FuturesBook>(
        contracts,
        [&quotes](const peers::FuturesContract& c, peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        },
        peers::FuturesBook::Form::Cfd);
    for (const peers::FuturesBook::AccountSetup& account : peers::FuturesBook::SampleCfdAccounts())
        cfd->AddAccount(account);
    cfd->SetRejectEvery(kRejectEvery);
    trade.AddBook(std::move(cfd));
    auto stocks = std::make_unique<peers::SecuritiesBook>(
        "DXR/Sub/", securities, peers::SecuritiesBook::QuotesOf(securities, quotes));
    for (const peers::SecuritiesBook::AccountSetup& account : peers::SecuritiesBook::SampleAccounts())
        stocks->AddAccount(account);
    trade.AddBook(std::move(stocks));
    // The Hong Kong securities accounts trade the same securities at the
    // same quotes.
    auto hongKong = std::make_unique<peers::HkBook>(peers::SecuritiesBook::QuotesOf(securities, quotes));
    for (const peers::HkBook::AccountSetup& account : peers::HkBook::SampleAccounts())
        hongKong->AddAccount(account);
    trade.AddBook(std::move(hongKong));
    if (!quotes.Start(options.quotePort) || !trade.Start(options.tradePort)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1 ports %u and %u\n", options.quotePort, options.tradePort);
        return 1;
    }
    std::printf("quote server on 127.0.0.1:%u, trade server on 127.0.0.1:%u\n", quotes.Port(), trade.Port());
    if (!options.home.empty()) {
        if (!WriteServerXml(options.home, quotes.Port(), trade.Port())) {
            std::fprintf(stderr, "cannot write %s/config/Server.xml\n", options.home.c_str());
            return 1;
        }
        std::printf("wrote %s/config/Server.xml\n", options.home.c_str());
    }
    std::fflush(stdout);

    timespec wait{kTickSeconds, 0};
    for (unsigned tick = 1;; ++tick) {
        int signal = sigtimedwait(&stopSignals, nullptr, &wait);
        if (signal == SIGINT || signal == SIGTERM)
            break;
        const int32_t day = date;
        LocalNow(date, time);
        if (date != day) {
            trade.EndOfDay();
            quotes.NewTradeDay(date);
        }
        clock = inSession ? Seconds(time) : clock + kTickSeconds;
        quotes.SetReportTime(date, Hhmmss(clock));
        quotes.Tick(tick);
        trade.Tick();
    }
    return 0;
}
