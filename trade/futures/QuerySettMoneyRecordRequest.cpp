/*
 * Copies the funds rows of a settlement statement as text, one record per element of the answer's
 * list, and derives a risk ratio for the "Base" row. The figures stay text; DecimalOr turns two of
 * them into numbers for that ratio alone.
 */
#include "trade/futures/QuerySettMoneyRecordRequest.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"

namespace futures {

CQuerySettMoneyRecordRequest::CQuerySettMoneyRecordRequest(const TFlavour& flavour)
    : CQuerySettRequest(flavour, "查询结算单资金记录", "SettMoney")
{
}

void CQuerySettMoneyRecordRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    // Without the clear, resize would keep old records, and a riskRatio from an earlier answer
    // could survive, since the loop does not always write it.
    rows.clear();
    CJsonNode list = Rows(answer, parsed);
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TSettMoneyRecord& r = rows[i];
        r.accountNo = row.Text("AccountNo");
        r.currencyNo = row.Text("CurrencyNo");
        r.tradeRate = row.Text("TradeRate");
        r.preBalance = row.Text("PreBalance");
        r.preEquity = row.Text("PreEquity");
        r.cashIn = row.Text("CashInValue");
        r.cashOut = row.Text("CashOutValue");
        r.fee = row.Text("Fee");
        r.deposit = row.Text("Deposit");
        r.frozenFee = row.Text("FrozenFee");
        r.frozenDeposit = row.Text("FrozenDeposit");
        r.closeProfit = row.Text("CloseProfit");
        r.positionProfit = row.Text("PositionProfit");
        r.balance = row.Text("Balance");
        r.equity = row.Text("Equity");
        r.available = row.Text("Available");
        r.inSenior = row.Text("InSenior");
        r.initialBalance = row.Text("InitialBalance");
        r.finalBalance = row.Text("FinalBalance");
        const double equity = DecimalOr(r.equity, 0);
        // Equity must be above 0 as it is the divisor: deposit 2500 and equity 10000 give
        // "25.00%". Otherwise riskRatio stays empty.
        if (r.currencyNo == "Base" && equity > 0)
            r.riskRatio = core::str::Format("%.2f%%", DecimalOr(r.deposit, 0) / equity * 100);
    }
}

} // namespace futures
