#pragma once

#include "trade/stock/JyStockListPage.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// "币种信息": the account's funds, one row per currency in the cache's order
// (the "Base" row included), refilled on the funds bit.
class CJyStockQueryCashWnd : public CJyStockListPage {
public:
    enum : UINT { IDD = 2008 };
    CJyStockQueryCashWnd();

    void RefreshList();

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    int ShownRows() const override { return int(m_money.size()); }
    std::string CellText(int row, int column) const override;
    const char* ExportName() const override;

private:
    std::vector<TStockMoneyRecord> m_money;
};

} // namespace mirrel
