#pragma once

// The entry of one security in the market database. Entries are owned by
// their market, in the market's stock order, and point into its blocks of
// static records and live reports; handles (CStock) find them by code.

#include "engine/StockRecords.h"
#include "platform/core/Types.h"

#include <cmath>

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

// How the quote board tells zero and positive values; shared by the files
// that make up CStock and its entry.
namespace stockvalue {
// Values within this distance of zero count as zero throughout the quote board.
constexpr double kNearZero = 0.000001;
// Zero as the board tests it: from 0 up to twice the distance; a negative
// value is not zero.
inline bool IsZero(double x)
{
    return std::fabs(x - kNearZero) <= kNearZero;
}
inline bool IsPositive(double x)
{
    return x > kNearZero;
}
} // namespace stockvalue
