#pragma once

#include "engine/Command.h"
#include "engine/RequestDelegate.h"
#include "platform/core/Wnd.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/ProgramHome.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The program as far as the quote modules need it, once for the whole run:
// a program folder whose Server.xml names the test quote server (whose
// morning has traded), Engine started and connected to it, and the four
// modules started in the program's order (and released in its order at the
// end).
class QuoteModsEnvironment {
public:
    static constexpr int32_t kTradeDate = 20261216;
    // The sample markets have traded up to the lunch break when the run
    // starts (three trades a minute per security).
    static constexpr int32_t kMorningEnd = 113000;

    static QuoteModsEnvironment& Get();
    // Starts everything on first use; false when the quote connection or
    // the markets did not come up.
    bool Start();
    void Stop();

    peers::TestQuoteServer& Peer() { return m_peer; }
    const ProgramHome& Home() const { return *m_home; }
    // The Server.xml the run started with.
    const std::string& ServerList() const { return m_serverList; }

private:
    std::unique_ptr<ProgramHome> m_home;
    peers::TestQuoteServer m_peer;
    std::string m_serverList;
    bool m_started = false;
};

// Pumps the messages, timers and sockets until the condition holds.
bool Pump(const std::function<bool()>& done, int timeoutMs = 5000);

// A top-level window standing in for the main frame and the areas: it
// records every command that reaches it and answers 获取品种集 and 窗口状态
// as the quote and trade areas do.
class HostFrame : public CWnd {
public:
    struct Received {
        CWnd* sender = nullptr;
        std::string route;
        std::string name;
        std::string value;
        CStock stock;
        std::vector<CStock> stocks;
        CTradeAccount account;
    };

    HostFrame();
    ~HostFrame() override;

    std::vector<Received> received;
    std::vector<WPARAM> keys;   // key-downs that climbed to the host
    CStock current;
    std::vector<CStock> set;
    int windowState = 1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The default watch list holds these securities while the scope lives, and
// is empty again after (a new program folder's).
class WatchListScope {
public:
    explicit WatchListScope(std::vector<CStock> stocks);
    ~WatchListScope();
    const std::vector<CStock>& Stocks() const { return m_stocks; }

private:
    std::vector<CStock> m_stocks;
};

// Counts the publications of one notice topic and keeps the last security.
class NoticeCounter : public CRequestDelegate {
public:
    explicit NoticeCounter(const std::string& topic);
    void OnReply(CRequest* request) override;

    int count = 0;
    CStock stock;

private:
    std::string m_topic;
};
