#pragma once

#include "engine/RequestDelegate.h"
#include "engine/TradeAccount.h"
#include "engine/TradeRequest.h"
#include "tests/peers/SecuritiesBook.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A window that commits trade requests and notes each answer.
class StockAnswers : public CRequestDelegate {
public:
    struct Answer {
        std::string name;
        int errNo = 0;
        std::string message;
    };
    void OnResponse(CRequest* request) override
    {
        auto* trade = static_cast<CTradeRequest*>(request);
        answers.push_back({trade->m_name, trade->m_errno, trade->m_message});
    }
    void OnResponseEx(const int& kind, char* text, int length) override
    {
        pushes.push_back({kind, std::string(text ? text : "", text && length > 0 ? size_t(length) : 0)});
    }
    std::vector<Answer> answers;
    std::vector<std::pair<int, std::string>> pushes;
};

// Quotes the securities book trades against, set by the test.
class FixedQuotes {
public:
    void Set(const std::string& code, float last, float bid, float ask);
    bool Read(const std::string& market, const std::string& code, peers::PeerQuote& out) const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, peers::PeerQuote> m_quotes;
};

// A stock sub-account (type 5) logged in to a test trade server with the
// securities book, on the virtual clock. Its id holds '"', '\' and a GBK
// character with the trail byte 0x5C, so every body shows its escaping.
class StockServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds to the book before the server starts (earlier days, statements).
    virtual void SeedBook(peers::SecuritiesBook& book) {}

    // Noon local time of a day, and the test's local clock pinned to it.
    static std::time_t Noon(int year, int month, int day);
    void PinDay(int year, int month, int day) { scope.Loop().SetWallClock(int64_t(Noon(year, month, day))); }

    // Runs the trade tick and the sockets until done() or a real deadline.
    bool RunUntil(const std::function<bool()>& done, int realMs = 5000);
    // Commits the request (its account set here) and waits for its answer.
    bool Commit(CTradeRequest* request);
    // The last request the server received, whole ("DXR/Sub/Money\n\n{...}").
    std::string LastReceived() const;
    size_t ReceivedCount() const;

    // Error notes of the server other than those the test expects.
    std::vector<std::string> m_expectedErrors;

    static constexpr const char* kPassword = "stock-pw";

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestTradeServer server;
    FixedQuotes quotes;
    std::string stockId;
    CTradeAccount account;
    StockAnswers window;
};
