#pragma once

#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// 币种信息: one row per currency of the account, with its exchange rate
// and cash figures, from the MoneyEx answer.
class CJyStockQueryCashWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3012;
    CJyStockQueryCashWnd();

protected:
    std::vector<std::string> Headings() const override;
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override;
    const char* CountFormat() const override { return "查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "多资金查询"; }
};

} // namespace sablon
