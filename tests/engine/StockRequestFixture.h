#pragma once

// A quote request for one security of a loaded market (600000 of market 0),
// answering to a delegate that counts its notices.

#include "engine/Stock.h"
#include "engine/StockRecords.h"
#include "tests/engine/MarketFixture.h"
#include "tests/engine/QuoteAnswerHelpers.h"

#include <map>

template <class Request>
class StockRequestFixture : public MarketFixture {
protected:
    void SetUp() override
    {
        MarketFixture::SetUp();
        Init(ThreeStocks(0));
        request.m_stock = CStock(0, "600000");
        request.m_delegate = &owner;
    }
    // Hands the request a round of live reports holding this one push.
    void Report(SStockReport push)
    {
        std::map<CStock, SStockReport*> reports{{request.m_stock, &push}};
        request.OnReport(nullptr, reports);
    }
    Request request;
    ReplyCounter owner;
};
