/*
 * Reads the funds rows of a settlement statement. The base class sends the query and judges the
 * answer, and OnAnswer fills one record per list element with the texts as they came.
 */
#include "trade/stock/QuerySettMoneyRecordRequest.h"

namespace mirrel {

const char* const CQuerySettMoneyRecordRequest::kName = "查询结算单资金记录";

CQuerySettMoneyRecordRequest::CQuerySettMoneyRecordRequest()
    : CQueryStockSettRequest(kName, "SettMoney")
{
}

void CQuerySettMoneyRecordRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode list;
    const ETake take = Take(answer, parsed, list);
    if (take == eClear)
        rows.clear();
    // Both remaining outcomes end here: eClear has just emptied the rows, and eKeep leaves them
    // standing.
    if (take != eFill)
        return;
    // The resize does not reset records that already exist, so a field left out of the loop would
    // show a value from the previous statement.
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockSettMoneyRecord& r = rows[i];
        r.AccountNo = row.Text("AccountNo");
        r.CurrencyNo = row.Text("CurrencyNo");
        r.TradeRate = row.Text("TradeRate");
        r.Balance = row.Text("Balance");
        r.Equity = row.Text("Equity");
        r.PreBalance = row.Text("PreBalance");
        r.PreEquity = row.Text("PreEquity");
        r.Available = row.Text("Available");
        r.CloseProfit = row.Text("CloseProfit");
        r.PositionProfit = row.Text("PositionProfit");
        r.Fee = row.Text("Fee");
        r.Deposit = row.Text("Deposit");
        r.FrozenFee = row.Text("FrozenFee");
        r.FrozenDeposit = row.Text("FrozenDeposit");
        r.CashInValue = row.Text("CashInValue");
        r.CashOutValue = row.Text("CashOutValue");
        r.Senior = row.Text("Senior");
        r.InSenior = row.Text("InSenior");
        r.InitialBalance = row.Text("InitialBalance");
        r.FinalBalance = row.Text("FinalBalance");
    }
}

} // namespace mirrel
