#pragma once

#include "trade/stock/StockRecords.h"

#include <string>
#include <vector>

namespace mirrel {

// The sections of a stock settlement statement as fixed-width GBK text, one
// per answer of the chain SettMoney, SettDeal, SettPosition, SettInterest:
// the head with the client line, the funds table in HKD, CNY and USD, the
// deals with the closing ones again, the positions, and the interest with the
// tabulation date. Widths count bytes, two per Chinese character.
class CStockStatementText {
public:
    // 162 characters alternating "-" and blank, then a line feed.
    static std::string SeparatorLine();
    // `type` "0" is a daily statement, anything else a monthly one.
    static std::string Head(const std::string& accountId, const std::string& clientName, const std::string& date,
                            const std::string& type);
    // Daily: 汇率, the day's balances and the rest; monthly: the period's
    // opening and closing balances and the rest. A currency without a record
    // shows zeros.
    static std::string Funds(const std::vector<TStockSettMoneyRecord>& rows, bool daily);
    static std::string Deals(const std::vector<TStockSettDealRecord>& rows);
    static std::string Positions(const std::vector<TStockSettPosRecord>& rows);
    // Ends with "制表日期" and the queried date.
    static std::string Interest(const std::vector<TStockSettInterestRecord>& rows, int queryDate);
};

} // namespace mirrel
