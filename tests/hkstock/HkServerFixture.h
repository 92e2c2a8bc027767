#pragma once

#include "engine/RequestDelegate.h"
#include "engine/Stock.h"
#include "engine/TradeAccount.h"
#include "engine/TradeRequest.h"
#include "tests/peers/HkBook.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// A window that commits trade requests and keeps each answered request.
class HkAnswerRecorder : public CRequestDelegate {
public:
    ~HkAnswerRecorder() override
    {
        for (CTradeRequest* r : answers)
            r->Release();
    }
    void OnResponse(CRequest* request) override
    {
        request->AddRef();
        answers.push_back(static_cast<CTradeRequest*>(request));
    }
    std::vector<CTradeRequest*> answers;
};

// The two sample securities accounts (type 2, "DXR/") logged in to a test
// trade server with the securities book, on the virtual clock. The book's
// quotes come from `quotes` (market and code to bid, ask and last).
class HkServerFixture : public ::testing::Test {
protected:
    struct Quote {
        float bid = 0, ask = 0, last = 0;
    };

    void SetUp() override;
    void TearDown() override;

    bool RunUntil(const std::function<bool()>& done, int realMs = 5000);
    // Commits the request (its account set here unless already set) and
    // waits for its answer; the answered request, kept by the recorder.
    CTradeRequest* Commit(CTradeRequest* request, const CTradeAccount& account);
    // Books a limit buy (trade type 6) of the security in the cash account;
    // the new order's id, empty when it was refused.
    std::string PlaceLimitBuy(const CStock& stock, double price, int qty);
    // The last request the server received, whole.
    std::string LastReceived() const;
    size_t ReceivedCount() const;

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestTradeServer server;
    CTradeAccount cash;
    CTradeAccount credit;
    HkAnswerRecorder window;
    std::map<std::string, Quote> quotes; // "hk/00700"
};
