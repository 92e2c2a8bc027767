#pragma once

#include "trade/stock/JyStockListPage.h"
#include "trade/stock/StockHoldTable.h"

namespace mirrel {

// The holdings list of the sell page (template 2014): the holdings table
// with live prices, the count line and 导出数据. A double-click on a holding
// with an available quantity hands its security to the page ("双击持仓").
class CJyStockQueryHoldWnd : public CJyStockListPage {
public:
    enum : UINT { IDD = 2014 };
    CJyStockQueryHoldWnd();

    static void RegisterTemplate(HINSTANCE module);

    void RefreshHolds();
    void OnReply(CRequest* request) override;

    const CStockHoldTable& GetTable() const { return m_table; }

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    bool IsVirtual() const override { return false; }
    const char* ExportName() const override;
    const char* CountFormat() const override;
    void OnDblclkList() override;

private:
    CStockHoldTable m_table;
};

} // namespace mirrel
