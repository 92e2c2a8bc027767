#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/QuerySettDealRecordRequest.h"
#include "trade/futures/QuerySettMoneyRecordRequest.h"
#include "trade/futures/QuerySettPosDetailRequest.h"

#include <string>
#include <vector>

namespace futures {

// The sections of a settlement statement as fixed-width text: the head (the
// two settlement methods, the client line), the funds table, the deals with
// their close details, and the positions with a summary per contract. The
// form says which codes mark a close and a buy and how wide the close
// details' last columns are.
class CStatementText {
public:
    // `type` "0" is a daily statement, anything else a monthly one.
    static std::string Head(const std::string& accountId, const std::string& clientName, const std::string& date,
                            const std::string& type);
    // Daily statements show the rates and the day's balances, monthly ones
    // the period's opening and closing balances.
    static std::string Funds(const std::vector<TSettMoneyRecord>& rows, bool daily);
    static std::string Deals(const std::vector<TSettDealRecord>& rows, const TFlavour::TQueryForm& form);
    // Ends with the tabulation date, the statement's query date.
    static std::string Positions(const std::vector<TSettPosRecord>& rows, const TFlavour::TQueryForm& form,
                                 int queryDate);
};

} // namespace futures
