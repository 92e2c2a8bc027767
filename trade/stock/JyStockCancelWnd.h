#pragma once

#include "trade/common/StockCancelPage.h"
#include "trade/stock/JyStockListPage.h"

#include <string>
#include <vector>

class CRequest;

namespace mirrel {

class CEntrustRequest;

// "撤单": today's orders with an outstanding quantity, ticked and cancelled
// (撤单), or all those listed when 全撤 asks: one run the account's link
// sends one cancel at a time, stopping at a refusal (CStockCancelPage).
// Ticks of orders still listed survive a refill.
class CJyStockCancelWnd : public CJyStockListPage, private tradecommon::CStockCancelPage {
public:
    enum : UINT {
        IDD = 2009,
        IDC_CANCEL = 2020,
        IDC_CANCEL_ALL = 2021,
    };
    CJyStockCancelWnd();

    void OnInitialUpdate() override;
    void RefreshList();
    void OnBnClickedCancel();
    void OnBnClickedCancelAll();
    void OnResponse(CRequest* request) override;

    // The delete request of a queued cancel, for the account.
    static CEntrustRequest* MakeDeleteRequest(const tradecommon::CStockCancelItem& item, const CTradeAccount& account);

protected:
    void Refresh(int flags) override;
    std::vector<std::string> Headings(int mode) const override;
    bool IsVirtual() const override { return false; }
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CTradeRequest* MakeCancel(const tradecommon::CStockCancelItem& item) override;
    // Gone: the account's cache, which holds every answer and push heard,
    // shows nothing outstanding of the order.
    tradecommon::CCancelRows::TGone GoneSince() override;
    CTradeView& Page() override { return *this; }
    CListCtrl& OrderList() override { return m_list; }
    void EnableButtons(BOOL enable) override;
    void RunEnded() override;

    CButtonEx m_cancel;
    CButtonEx m_cancelAll;
};

} // namespace mirrel
