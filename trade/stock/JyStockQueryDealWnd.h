#pragma once

#include "trade/common/ListModel.h"
#include "trade/stock/JyStockListPage.h"
#include "trade/stock/StockRecords.h"

namespace mirrel {

// "今日成交": today's deals from the account's cache, newest first, with
// summaries by order number (1000) or by market, code and side (1001).
// Embedded in the buy page it shows the count line instead of 数据汇总.
class CJyStockQueryDealWnd : public CJyStockListPage {
public:
    enum : UINT { IDD = 2005 };
    CJyStockQueryDealWnd();

    void RefreshList();
    const tradecommon::CListModel<TStockDealRecord>& Model() const { return m_model; }

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    int ShownRows() const override { return m_model.RowCount(); }
    std::string CellText(int row, int column) const override;
    const char* ExportName() const override;
    std::vector<std::pair<UINT, std::string>> Groupings() const override;
    void ApplyMode() override;
    const char* CountFormat() const override;

private:
    tradecommon::CListModel<TStockDealRecord> m_model;
};

} // namespace mirrel
