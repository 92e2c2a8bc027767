#pragma once

#include "engine/TradeView.h"
#include "platform/qt/TabCtrl.h"
#include "trade/futures/JyFuturesTranferBankWnd.h"
#include "trade/futures/JyFuturesTranferInWnd.h"
#include "trade/futures/JyFuturesTranferOutWnd.h"

namespace futures {

// The bank transfer page: a tab control over the deposit, withdrawal and
// bank card forms. There is no bank transfer: the view's menu has no item
// for this page and its forms send nothing.
class CJyFuturesTranferWnd : public CTradeView {
public:
    enum : UINT { IDC_TAB = 12110 };
    enum ETab { eDeposit, eWithdrawal, eBankCard, eTabs };
    // Templates: the container, then the three forms.
    explicit CJyFuturesTranferWnd(const unsigned (&dialogs)[4]);

    void OnInitialUpdate() override;
    void StartUp() override;

    CTabCtrl& GetTab() { return m_tab; }
    CTradeView& GetForm(int index);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowForm(int index);

    CTabCtrl m_tab;
    CJyFuturesTranferInWnd m_deposit;
    CJyFuturesTranferOutWnd m_withdrawal;
    CJyFuturesTranferBankWnd m_bankCard;
    unsigned m_dialogs[4];
};

} // namespace futures
