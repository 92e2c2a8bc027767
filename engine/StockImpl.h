#pragma once

// The entry of one security in the market database. Entries are owned by
// their market, in the market's stock order, and point into its blocks of
// static records and live reports; handles (CStock) find them by code.

#include "engine/StockRecords.h"
#include "platform/core/Types.h"

class CMarketImpl;

class CStockImpl {
public:
    BYTE m_market = 0;
    char m_code[kStockCodeField + 1] = {};      // at most 10 characters, terminated
    TStaticRecord* m_static = nullptr;
    TFinanceRecord* m_finance = nullptr;        // filled only from outside this system
    CMarketImpl* m_marketImpl = nullptr;
    TLiveReport* m_report = nullptr;
    BYTE m_priceChanged = 0;                    // a push changed the last price

    // Applies a pushed live report to this security's report.
    void ApplyReport(const SStockReport& pushed);
};
