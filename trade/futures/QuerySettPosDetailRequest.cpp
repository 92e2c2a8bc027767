/*
 * Copies the positions of a settlement statement into text records, taking the array from the base
 * class's Rows and replacing the records of the previous answer.
 */
#include "trade/futures/QuerySettPosDetailRequest.h"

#include "trade/futures/QuerySettDealRecordRequest.h"

namespace futures {

CQuerySettPosDetailRequest::CQuerySettPosDetailRequest(const TFlavour& flavour)
    : CQuerySettRequest(flavour, "查询结算单持仓明细", "SettPosition")
{
}

void CQuerySettPosDetailRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    rows.clear();
    CJsonNode list = Rows(answer, parsed);
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TSettPosRecord& r = rows[i];
        r.exchangeNo = row.Text("exchange_no");
        // The two parts are joined without a separator: "CL" and "2406" become "CL2406".
        r.contract = row.Text("commodity_no") + row.Text("contract_no");
        const std::string side = row.Text("side");
        // Shares the deal query's wording, so that a side reads alike in both lists.
        r.side = m_flavour->settlementCodeTexts ? CQuerySettDealRecordRequest::SideText(side) : side;
        r.qty = row.Text("qty");
        r.openPrice = row.Text("open_price");
        r.matchTime = row.Text("match_time");
        r.prevSettPrice = row.Text("prev_settprice");
        r.settPrice = row.Text("settprice");
        r.profit = row.Text("profit");
        r.deposit = row.Text("deposit");
        r.turnover = row.Text("turnover");
    }
}

} // namespace futures
