#pragma once

#include "engine/TradeView.h"
#include "platform/qt/Button.h"
#include "platform/qt/TabCtrl.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/JyFuturesQueryBillWnd.h"
#include "trade/futures/JyFuturesQueryMoneyWnd.h"

namespace futures {

// Page 7 of the trade view, "查询": a tab control over the funds window
// ("资金状况") and the settlement statement window ("结算单"), both made
// with the page and shown one at a time, and "导出", which saves the text of
// the tab in front. The CFD build uses this page with its own templates.
class CJyFuturesQueryWnd : public CTradeView {
public:
    enum ETab { eMoneyTab = 0, eBillTab = 1 };

    explicit CJyFuturesQueryWnd(const TFlavour& flavour = TFlavour::Current());
    ~CJyFuturesQueryWnd() override;

    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    CJyFuturesQueryMoneyWnd& MoneyWnd() { return m_money; }
    CJyFuturesQueryBillWnd& BillWnd() { return m_bill; }
    CTabCtrl& Tab() { return m_tab; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void ShowTab(int index);
    // The screen ratio the view keeps: "0" moves the windows lower.
    static bool TallTabs();

    const TFlavour& m_flavour;
    CTabCtrl m_tab;
    CButton m_export;
    CJyFuturesQueryMoneyWnd m_money;
    CJyFuturesQueryBillWnd m_bill;
};

} // namespace futures
