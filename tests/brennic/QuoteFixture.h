#pragma once

// A market database filled from the test quote server: its sample markets
// (Shanghai, Shenzhen, a futures market) plus Hong Kong and US markets,
// connected on the virtual loop.

#include "engine/AlterRequestProcessor.h"
#include "engine/ConfigStore.h"
#include "engine/EmbeddedResources.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "platform/core/File.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

class QuoteFixture : public ::testing::Test {
protected:
    static constexpr int32_t kTradeDate = 20261216;

    void SetUp() override
    {
        scope.Loop().SetAutoAdvance(false);
        CAlterRequestProcessor::GetInstance();
        // Only the stores of these tests may answer quote connections.
        CConfigStore::GetInstance().CancelAllRequest();
        CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
        // The pinyin table, so that securities get their initials.
        if (const EmbeddedResource* table = FindEmbeddedResource("py.dat")) {
            core::file::CreateFolderChain(home.File("config/"));
            core::file::WriteFile(home.File("config/") + CQuoteStore::kPinyinFile,
                                  std::string_view(reinterpret_cast<const char*>(table->data), table->size));
        }
        auto markets = peers::TestQuoteServer::SampleMarkets(kTradeDate);
        markets.push_back(Market(markets[0], 'H', "香港交易所", {{"00700", "腾讯控股", 388.2f}, {"00005", "汇丰控股", 62.5f}}));
        markets.push_back(Market(markets[0], '9', "美国股", {{"AAPL", "苹果", 190.5f}}));
        for (const peers::PeerMarket& m : markets)
            peer.AddMarket(m);
        ASSERT_TRUE(peer.Start());
        quote = std::make_unique<CQuoteServer>();
        quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
        ASSERT_TRUE(Pump([&] {
            return quote->m_state == CServerState::eConnected
                && CQuoteStore::GetInstance().GetMarkets().size() == markets.size();
        }));
    }
    void TearDown() override
    {
        quote.reset();
        CQuoteStore::GetInstance().Release();
        EXPECT_TRUE(peer.Errors().empty()) << peer.Errors().front();
    }

    // Runs the loop and the quote tick until the condition holds or the
    // real deadline passes.
    bool Pump(const std::function<bool()>& condition, int realMs = 5000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        for (;;) {
            quote->OnTimer();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            scope.Loop().ProcessEvents(5);
        }
    }

    struct Listed {
        const char* code;
        const char* name;
        float price;
    };
    // A market shaped like `like` with these stocks.
    static peers::PeerMarket Market(const peers::PeerMarket& like, uint8_t id, const char* name,
                                    const std::vector<Listed>& stocks)
    {
        peers::PeerMarket market = like;
        market.id = id;
        market.name = name;
        peers::PeerSecurity model = like.securities[1];
        market.securities.clear();
        for (const Listed& s : stocks) {
            peers::PeerSecurity security = model;
            security.code = s.code;
            security.name = s.name;
            security.quote.prevClose = security.quote.last = s.price;
            market.securities.push_back(security);
        }
        return market;
    }

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestQuoteServer peer;
    std::unique_ptr<CQuoteServer> quote;
};
