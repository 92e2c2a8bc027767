#pragma once

#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"
#include "engine/TradeAccount.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// A stock sub-account (type 5, the first sample account with its funds and
// holdings, and 10 MSFT, which the market database does not know) logged in to the test trade server, whose securities book
// prices its fills with the test quote server's quotes; the market
// database filled from that quote server (its sample markets, the Hong
// Kong and US markets of the book, and the Shenzhen B share 200001), and
// the stock cache's tick on the virtual clock.
class StockQuoteFixture : public ::testing::Test {
protected:
    static constexpr int32_t kTradeDate = 20261216;
    static constexpr const char* kPassword = "stock-pw";

    void SetUp() override;
    void TearDown() override;

    // Runs the quote and trade ticks, the sockets and posted messages until
    // done() or a real deadline.
    bool RunUntil(const std::function<bool()>& done, int realMs = 30000);
    // The requests the trade server received, whole, and their words.
    std::vector<std::string> Received(const std::string& word) const;
    // The expected body of a request: account and session, then members.
    std::string Expected(const char* word, const std::string& members) const;

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestQuoteServer quotePeer;
    peers::TestTradeServer server;
    std::unique_ptr<CQuoteServer> quote;
    std::string stockId;
    CTradeAccount account;
};
