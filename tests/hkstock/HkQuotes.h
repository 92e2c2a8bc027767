#pragma once

#include "engine/QuoteRequest.h"
#include "engine/QuoteStore.h"
#include "engine/RequestProcessor.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "tests/support/MarketInitAnswer.h"

#include <algorithm>
#include <string>
#include <vector>

// Stands for the quote server in the page tests: keeps the quote
// subscriptions committed while they live, drops the cancelled ones, and
// tells every subscriber when a price is put on a security. A new
// subscription's first notice comes before its commit returns, as the
// quote server's does.
class HkQuotes : public CRequestProcessor {
public:
    ~HkQuotes() override
    {
        for (CRequest* request : pending)
            request->Release();
    }
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != QUOTE_REQUEST_KIND)
            return 0;
        request->AddRef();
        pending.push_back(request);
        ++committed;
        if (CRequestDelegate* delegate = request->GetDelegate())
            delegate->OnReply(request);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        Drop([delegate](CRequest* r) { return r->GetDelegate() == delegate; });
    }
    void OnCancelRequest(int id) override
    {
        Drop([id](CRequest* r) { return r->GetID() == id; });
        cancelled.push_back(id);
    }
    int Create() override { return 1; }

    // A live report on the security (last, bid 1, ask 1), then every
    // subscriber is told.
    void Price(int market, const std::string& code, float last, float bid = 0, float ask = 0)
    {
        CStock stock(market, code);
        if (!stock.GetImpl())
            return;
        SStockReport report {};
        report.last = last;
        report.bidPrice[0] = bid;
        report.askPrice[0] = ask;
        stock.GetImpl()->ApplyReport(report);
        const std::vector<CRequest*> now = pending;
        for (CRequest* request : now)
            if (CRequestDelegate* delegate = request->GetDelegate())
                delegate->OnReply(request);
    }

    // Adds a market of the quote store.
    static void AddMarket(char id, const std::string& name, std::vector<MarketInitAnswer::Stock> stocks)
    {
        MarketInitAnswer market;
        market.market = uint8_t(id);
        market.name = name;
        market.AddStockExchangeDay();
        market.stocks = std::move(stocks);
        const std::string bytes = market.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
    }

    std::vector<CRequest*> pending;
    std::vector<int> cancelled;
    int committed = 0;

private:
    template <class Pred>
    void Drop(Pred pred)
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (pred(*it)) {
                (*it)->Release();
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
};
