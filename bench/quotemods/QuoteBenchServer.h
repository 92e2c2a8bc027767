#pragma once

#include "bench/BenchHome.h"
#include "engine/Engine.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSite.h"
#include "engine/Stock.h"
#include "platform/core/MessageQueue.h"
#include "tests/peers/TestQuoteServer.h"

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

// Runs the program's loop until `done`; false when 30 s pass first.
inline bool PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        core::MessageQueue::Instance().PumpOnce(1);
    }
    return true;
}

// Engine started in a scratch program folder and connected to a test quote
// server that serves one market, pushing reports of the date and time
// given; Ready once every security of the market is loaded. Engine and the
// server stop again when it goes.
class QuoteBenchServer {
public:
    QuoteBenchServer(const char* prefix, peers::PeerMarket market, int32_t reportDate, int32_t reportTime)
        : m_home(prefix)
        , m_market(std::move(market))
    {
        if (!m_home.Made())
            return;
        m_peer.AddMarket(m_market);
        m_peer.SetReportTime(reportDate, reportTime);
        if (!m_peer.Start())
            return;
        CEngine::Initial();
        m_started = true;
        CServerSite site("bench", "127.0.0.1", m_peer.Port(), false);
        CQuoteComm::GetInstance()->Connect(site);
        m_ready = PumpUntil([&] {
            const CMarketImpl* loaded = CQuoteStore::GetInstance().FindMarket(m_market.id);
            return loaded && loaded->StockCount() == m_market.securities.size();
        });
    }
    ~QuoteBenchServer()
    {
        if (m_started)
            CEngine::Release();
        m_peer.Stop();
    }
    QuoteBenchServer(const QuoteBenchServer&) = delete;
    QuoteBenchServer& operator=(const QuoteBenchServer&) = delete;

    bool Ready() const { return m_ready; }
    const peers::PeerMarket& Market() const { return m_market; }
    peers::TestQuoteServer& Peer() { return m_peer; }
    // The market's securities, in the server's order.
    std::vector<CStock> Stocks() const
    {
        std::vector<CStock> stocks;
        for (const peers::PeerSecurity& s : m_market.securities)
            stocks.emplace_back(char(m_market.id), s.code);
        return stocks;
    }

private:
    BenchHome m_home;
    peers::PeerMarket m_market;
    peers::TestQuoteServer m_peer;
    bool m_started = false;
    bool m_ready = false;
};
