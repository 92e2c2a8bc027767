// Starts Engine against a program folder, connects to the quote sites of its
// config/Server.xml, optionally logs one trade account in, and prints what
// arrives: connection states, market initialisations, pushes per second,
// trade answers and trade pushes.
//
//   engine_watch --home DIR [--account TYPE:ID] [--query WORD] [--seconds N]
//
// The password of the account is read from the environment variable
// ORVEL_TRADE_PASSWORD, else from the first line of standard input, so that it
// never shows in the process list. Runs until interrupted or for N seconds.
// With tests/peers' test_servers:
//
//   test_servers --home /tmp/orvel &
//   echo secret | engine_watch --home /tmp/orvel --account 6:880001 --query QueryMoney

#include "engine/AlterRequest.h"
#include "engine/Engine.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/StockNowRequestEx.h"
#include "engine/System.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "platform/core/Gbk.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Process.h"
#include "platform/core/Str.h"
#include "tests/support/AccountQueryRequest.h"

#include <QGuiApplication>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Longest the loop waits in one pass, so that an interrupt is seen quickly.
constexpr int kPassWaitMs = 50;
// How often the push rate is printed.
constexpr auto kRateInterval = std::chrono::seconds(1);
const char kPasswordVariable[] = "ORVEL_TRADE_PASSWORD";

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// Prints GBK text on the terminal, which speaks UTF-8.
std::string Out(const std::string& gbk)
{
    return core::gbk::ToUtf8(gbk);
}

// One line of standard input; typed at a terminal, it is not echoed.
void ReadPassword(std::string& password)
{
    termios saved {};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "password: ");
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
}

struct Options {
    std::string home;
    CTradeAccount account;
    std::string query;
    int seconds = 0;
};

bool ParseAccount(const std::string& text, CTradeAccount& account)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    char* end = nullptr;
    long type = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || type < 1 || type > 9)
        return false;
    account = CTradeAccount(CTradeAccount::EType(type), CTradeAccount::ECashType(1), text.substr(colon + 1));
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (arg == "--home")
            options.home = value;
        else if (arg == "--account") {
            if (!ParseAccount(value, options.account))
                return false;
        } else if (arg == "--query")
            options.query = value;
        else if (arg == "--seconds")
            options.seconds = std::atoi(value.c_str());
        else
            return false;
    }
    return !options.home.empty() && options.seconds >= 0;
}

// Hears everything and prints it.
class Watcher : public CRequestDelegate {
public:
    explicit Watcher(const Options& options) : m_options(options) {}

    void Start()
    {
        CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC));
        CommitRequest(new CAlterRequest(kMarketInitTopic));
        if (!m_options.account.m_id.empty())
            Login();
    }

    void OnReply(CRequest* request) override
    {
        if (request->m_kind == ALTER_REQUEST_KIND)
            OnNotice(static_cast<CAlterRequest*>(request));
        else if (request->GetID() == m_board)
            ++m_pushes;
    }

    void OnResponse(CRequest* request) override
    {
        auto* trade = static_cast<CTradeRequest*>(request);
        // A successful answer goes to the request's own parser unread, so a
        // query shows what came rather than the pre-parsed code.
        if (auto* query = dynamic_cast<AccountQueryRequest*>(request); query && !query->m_text.empty())
            std::printf("trade answer %s: %s\n", Out(trade->m_name).c_str(), Out(query->m_text).c_str());
        else
            std::printf("trade answer %s: errno %d %s\n", Out(trade->m_name).c_str(), trade->m_errno,
                        Out(trade->m_message).c_str());
        if (trade->m_name == CTradeLoginRequest::kName && trade->m_errno == 0)
            OnLoggedIn();
    }

    void OnResponseEx(const int& kind, char* text, int length) override
    {
        std::printf("trade push %d: %s\n", kind, Out(std::string(text, size_t(length))).c_str());
    }

    // Prints the pushes of the last interval.
    void PrintRate()
    {
        if (m_board)
            std::printf("pushes/s: %d\n", m_pushes);
        m_pushes = 0;
    }

private:
    void OnNotice(CAlterRequest* notice)
    {
        if (notice->m_name == QUOTE_STATE_TOPIC) {
            std::printf("quote: %s\n", Out(CQuoteComm::GetInstance()->GetConnectedStateMsg()).c_str());
            return;
        }
        const BYTE id = notice->m_data ? *static_cast<BYTE*>(notice->m_data) : 0;
        if (CMarketImpl* market = CQuoteStore::GetInstance().FindMarket(id))
            std::printf("market %d initialised: %s, %zu securities\n", int(id), Out(market->m_name).c_str(),
                        market->StockCount());
        Subscribe();
    }

    // Follows every security of every market held.
    void Subscribe()
    {
        if (m_board)
            CancelRequest(m_board);
        auto* board = new QuoteRequest::CStockNowRequestEx;
        for (const auto& market : CQuoteStore::GetInstance().GetMarkets()) {
            for (const CStockImpl& entry : market->m_entries)
                board->m_stocks.push_back(CStock(entry.m_market, entry.m_code));
        }
        m_board = board->GetID();
        CommitRequest(board);
    }

    void Login()
    {
        std::string password;
        if (const char* value = std::getenv(kPasswordVariable))
            password = value;
        else
            ReadPassword(password);
        auto* login = new CTradeLoginRequest;
        login->m_account = m_options.account;
        login->m_password = password;
        std::fill(password.begin(), password.end(), '\0');
        CommitRequest(login);
    }

    void OnLoggedIn()
    {
        // Pushes come here while this listener stands.
        auto* listener = new AccountQueryRequest(m_options.account, "PushListener");
        listener->m_oneShot = false;
        CommitRequest(listener);
        if (!m_options.query.empty())
            CommitRequest(new AccountQueryRequest(m_options.account, m_options.query));
    }

    const Options& m_options;
    int m_board = 0;
    int m_pushes = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --home DIR [--account TYPE:ID] [--query WORD] [--seconds N]\n", argv[0]);
        return 2;
    }
    setenv(core::process::kHomeVariable, options.home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The time zone was read from the executable's folder while Engine
    // loaded; the folder given wins.
    CSystem settings;

    CEngine::Initial();
    {
        Watcher watcher(options);
        watcher.Start();
        CQuoteComm::GetInstance()->Connect();

        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::seconds(options.seconds);
        auto nextRate = Clock::now() + kRateInterval;
        core::MessageQueue& queue = core::MessageQueue::Instance();
        while (!g_stop && (options.seconds == 0 || Clock::now() < end)) {
            queue.PumpOnce(kPassWaitMs);
            if (Clock::now() >= nextRate) {
                watcher.PrintRate();
                nextRate += kRateInterval;
            }
        }
    }
    CEngine::Release();
    return 0;
}
