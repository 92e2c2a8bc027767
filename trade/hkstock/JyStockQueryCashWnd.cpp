/*
 * Supplies the list page with the MoneyEx query, the headings and the turning of each answer row
 * into cells. The cells of ListRow have to keep the order of Headings, since the two are matched
 * by position alone.
 */
#include "trade/hkstock/JyStockQueryCashWnd.h"

#include "outside/brennic/JyDict.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryMoneyExRequest.h"

namespace sablon {

CJyStockQueryCashWnd::CJyStockQueryCashWnd()
    : CJyStockListPage(IDD)
{
}

std::vector<std::string> CJyStockQueryCashWnd::Headings() const
{
    return {"货币", "汇价", "总金额", "可用金额", "冻结金额", "账户结余", "现金转账额", "T1交收", "T1结余",
            "今日买入", "今日卖出"};
}

CHkRequest* CJyStockQueryCashWnd::MakeQuery() const
{
    return new CQueryMoneyExRequest;
}

std::vector<TRow> CJyStockQueryCashWnd::TakeRows(CHkRequest& answer) const
{
    // The rows are moved out, so the answer no longer holds them; a request of another type gives
    // an empty list.
    auto* money = dynamic_cast<CQueryMoneyExRequest*>(&answer);
    return money ? std::move(money->m_rows) : std::vector<TRow>();
}

std::vector<std::string> CJyStockQueryCashWnd::ListRow(const TRow& row) const
{
    using namespace records;
    // A short row yields no cells.
    if (row.size() < eMoneyExFields)
        return {};
    return {CJyDict::GetCcyName(row[eExCurrency]), row[eExRate],       row[eExTotal],      row[eExAvailable],
            row[eExCashOnHold],                    row[eExLedgerBalance], row[eExCashMov], row[eExT1Settle],
            row[eExT1Balance],                     row[eExTodayBuy],   row[eExTodaySell]};
}

} // namespace sablon
