#pragma once

#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "trade/stock/JyStockListPage.h"
#include "trade/stock/StockHoldTable.h"
#include "trade/stock/StockRecords.h"

#include <array>
#include <string>
#include <vector>

namespace mirrel {

// "资金持仓" (template 2015): the account's funds as seven totals in the
// currency picked in 货币, and below them the holdings table with live
// prices. A double-click on a holding switches to the sell page.
class CJyStockQueryCashHoldWnd : public CJyStockListPage {
public:
    enum : UINT {
        IDD = 2015,
        IDC_CURRENCY = 2046,
        IDC_BUYING_POWER = 2047, // 购买力
        IDC_BALANCE = 2048,      // 账户结余
        IDC_EQUITY = 2049,       // 总资产
        IDC_CREDIT = 2050,       // 信用额
        IDC_MORTGAGE = 2051,     // 按揭价值
        IDC_MARKET_VALUE = 2052, // 股票总市值
        IDC_FROZEN = 2053,       // 冻结资金
    };
    static constexpr int kTotals = 7;

    CJyStockQueryCashHoldWnd();

    static void RegisterTemplate(HINSTANCE module);

    void RefreshMoney();
    void RefreshHolds();
    void UpdateMoneySummary();
    void OnSelchangeCurrency();
    void OnReply(CRequest* request) override;

    // The seven boxes' texts for the funds and the selected record (-1:
    // none). Every amount counts at its record's rate over the selected one;
    // the "Base" row (already the sum of the others) is left out. No record,
    // or a selected rate not above 1e-6, gives "--" in every box.
    static std::array<std::string, kTotals> SummaryTexts(const std::vector<TStockMoneyRecord>& money, int selected);

    const CStockHoldTable& GetTable() const { return m_table; }

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    bool IsVirtual() const override { return false; }
    const char* ExportName() const override;
    void OnDblclkList() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CComboBox m_currency;
    std::vector<TStockMoneyRecord> m_money;
    CStockHoldTable m_table;
};

} // namespace mirrel
