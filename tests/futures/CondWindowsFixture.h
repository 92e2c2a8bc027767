#pragma once

#include "engine/EmbeddedResources.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/StockImpl.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/TestHooks.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/MarketInitAnswer.h"
#include "trade/futures/HalvaneCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The futures account F80001 on the test trade server's futures book, and
// the client's quote board holding the contract the windows quote ("CL01" in
// 纽约期货, listed as "CL2701"), with prices the test sets.
class CondWindowsFixture : public FuturesServerFixture {
protected:
    static constexpr int32_t kTradeDate = 20261217;
    static constexpr uint8_t kNewYork = 103; // 纽约期货, where CL is quoted

    void Configure() override
    {
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        auto book = std::make_unique<peers::FuturesBook>(
            contracts, [this](const peers::FuturesContract& c, peers::PeerQuote& q) {
                return quotes.ReadQuote(c.market, c.Code(), q);
            });
        AddSampleAccounts(*book, "F80001");
        server.AddBook(std::move(book));
    }

    void SetUp() override
    {
        FuturesServerFixture::SetUp();
        CTestHooks::Reset();
        const std::string config = home.File("config") + "/";
        const EmbeddedResource* pinyin = FindEmbeddedResource("py.dat");
        ASSERT_NE(pinyin, nullptr);
        std::ofstream(config + "py.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(pinyin->data), std::streamsize(pinyin->size));
        Store().Release();
        Store().SetFolders(home.File("data") + "/", config);
        MarketInitAnswer market;
        market.market = kNewYork;
        market.name = "纽约期货";
        market.AddStockExchangeDay();
        market.stocks = {{"CL01", "美原油2701", 0x0600, 0, 0, 1, 0, 0}, {"NG01", "天然气2701", 0x0600, 3, 0, 1, 0, 0}};
        const std::string bytes = market.Build();
        Store().ApplyInitAnswer(bytes.data(), bytes.size());
    }

    void TearDown() override
    {
        Store().Release();
        CTestHooks::Reset();
        FuturesServerFixture::TearDown();
    }

    static CQuoteStore& Store() { return CQuoteStore::GetInstance(); }

    // The account's cache, emptied: the windows read it as the view keeps it.
    futures::CHalvaneCache* FreshCache()
    {
        futures::CHalvaneCache* cache =
            futures::CHalvaneCache::GetCache(futures::CHalvaneCache::GetCacheList(), futuresAccount, nullptr);
        cache->Reset();
        return cache;
    }
    // A query answer listing these rows (JSON objects).
    static std::string ListAnswer(const std::vector<std::string>& rows)
    {
        std::string list;
        for (const std::string& row : rows)
            list += (list.empty() ? "" : ",") + row;
        return "{\"errno\":0,\"message\":\"\",\"body\":{\"list\":[" + list + "]}}";
    }

    // The client's report of a quoted contract.
    void SetQuote(const char* code, float last, float bid, float ask, float tick)
    {
        CMarketImpl* market = Store().FindMarket(kNewYork);
        ASSERT_NE(market, nullptr);
        CStockImpl* entry = market->FindStock(code);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->m_report, nullptr);
        entry->m_report->last = last;
        entry->m_report->bidPrice[0] = bid;
        entry->m_report->askPrice[0] = ask;
        entry->m_report->minStep = tick;
    }

    // The server's market moves: one quote of the contract, its bid and ask
    // `half` below and above the last price, which the server's conditions
    // and stops see at once.
    void MoveServerQuote(const std::string& code, float last, float half)
    {
        ASSERT_TRUE(quotes.UpdateQuote(kNewYork, code, [&](peers::PeerQuote& q) {
            q.last = last;
            q.bidPrice[0] = last - half;
            q.askPrice[0] = last + half;
        }));
        server.Tick();
    }

    // The requests the server received with this command word, in order.
    std::vector<peers::TestTradeServer::Received> Sent(const std::string& word) const
    {
        std::vector<peers::TestTradeServer::Received> out;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            if (r.word == word)
                out.push_back(r);
        return out;
    }

    static CWnd* Item(CDialog& d, UINT id) { return CTestHooks::FindControl(&d, id); }
    static std::string TextOf(CDialog& d, UINT id) { return CTestHooks::GetText(Item(d, id)); }
    static void SetTextOf(CDialog& d, UINT id, const std::string& text) { CTestHooks::SetText(Item(d, id), text); }
    static void ClickOn(CDialog& d, UINT id) { CTestHooks::Click(Item(d, id)); }

    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;
};
