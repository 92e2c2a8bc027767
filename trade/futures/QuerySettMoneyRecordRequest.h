#pragma once

#include "trade/futures/QuerySettRequest.h"

#include <vector>

namespace futures {

// One funds row of a settlement statement: one per currency and one "Base".
struct TSettMoneyRecord {
    std::string accountNo, currencyNo, tradeRate, preBalance, preEquity, unused6;
    std::string cashIn, cashOut, fee, deposit, frozenFee, frozenDeposit;
    std::string closeProfit, positionProfit, balance, equity, available, unused18;
    std::string inSenior;
    std::string riskRatio; // "Base" row only: Deposit / Equity as "25.00%"
    std::string initialBalance, finalBalance;
};

// The statement's funds ("查询结算单资金记录", "SettMoney").
class CQuerySettMoneyRecordRequest : public CQuerySettRequest {
public:
    explicit CQuerySettMoneyRecordRequest(const TFlavour& flavour = TFlavour::Current());

    std::vector<TSettMoneyRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
