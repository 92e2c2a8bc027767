#pragma once

#include "trade/common/ListModel.h"
#include "trade/stock/JyStockListPage.h"
#include "trade/stock/StockRecords.h"

class CRequest;

namespace mirrel {

// "今日委托": today's orders from the account's cache, newest first, with a
// summary by market, code and side (1000); a double-click on an order with
// an outstanding quantity offers to cancel it. Embedded in the buy and sell
// pages it shows the count line instead of 数据汇总.
class CJyStockQueryOrderWnd : public CJyStockListPage {
public:
    enum : UINT { IDD = 2004 };
    CJyStockQueryOrderWnd();

    void RefreshList();
    void OnResponse(CRequest* request) override;
    const tradecommon::CListModel<TStockOrderRecord>& Model() const { return m_model; }

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    int ShownRows() const override { return m_model.RowCount(); }
    std::string CellText(int row, int column) const override;
    const char* ExportName() const override;
    std::vector<std::pair<UINT, std::string>> Groupings() const override;
    void ApplyMode() override;
    const char* CountFormat() const override;
    void OnDblclkList() override;

private:
    tradecommon::CListModel<TStockOrderRecord> m_model;
};

} // namespace mirrel
