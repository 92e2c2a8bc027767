#pragma once

#include "engine/RequestDelegate.h"
#include "engine/TradeAccount.h"
#include "engine/TradeRequest.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace peers {
class FuturesBook;
}

// A window that commits trade requests and notes each answer.
class AnswerRecorder : public CRequestDelegate {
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
    std::vector<Answer> answers;
};

// A futures account (type 6) and a CFD account (type 4) logged in to one test
// trade server through the trade manager, on the virtual clock.
class FuturesServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Called before the server starts: may add books and change the futures
    // account's id and password.
    virtual void Configure() {}
    // For Configure: the book's sample accounts ("F80001"/"futures1",
    // "F80002"/"futures2"), each under an id of this test's own ("F80002-7"),
    // and the futures account the one of `sampleId`.
    void AddSampleAccounts(peers::FuturesBook& book, const std::string& sampleId);

    // Runs the trade tick and the sockets until done() or a real deadline.
    bool RunUntil(const std::function<bool()>& done, int realMs = 5000);
    // Commits the request (its account already set) and waits for its answer.
    bool Commit(CTradeRequest* request);
    // The last request the server received, whole ("DMR/Sub/Money\n\n{...}").
    std::string LastReceived() const;
    size_t ReceivedCount() const;

    // Error notes of the server other than those the test expects.
    std::vector<std::string> m_expectedErrors;

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestTradeServer server;
    std::string futuresId;        // default: a fresh id with '"', '\\' and a trail byte 0x5C
    std::string password = "pw"; // as typed
    CTradeAccount futuresAccount;
    CTradeAccount cfdAccount;
    AnswerRecorder window;

private:
    int m_run = 0;
};
