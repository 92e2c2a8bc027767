#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/Button.h"
#include "trade/common/ConfirmedRun.h"
#include "trade/futures/ButtonRows.h"
#include "trade/futures/CacheRecords.h"
#include "trade/futures/Flavour.h"

#include <string>
#include <vector>

namespace futures {

class CEntrustRequest;

// Today's orders of one account, newest first, on a virtual list; "可撤"
// shows only those that can still be cancelled. "撤单" (or a double click)
// cancels the selected order, "全部撤单" every cancellable one: the cancels
// go to the account's link at once, which sends them one at a time and
// keeps them when the window goes. The selection follows the order id
// across refreshes, so a push that reorders rows never makes a cancel act
// on another order.
class CJyFuturesQueryOrderWnd : public CTradeView {
public:
    enum EColumn {
        eTime, eCode, eSide, eOffset, ePrice, eVolume, eMatched, eState, eRemark, eOrderNo, eName, eSystemNo,
        eId, // the CFD build's order id
    };
    static const char* const kExportName; // "当日委托记录"

    explicit CJyFuturesQueryOrderWnd(const TFlavour& flavour = TFlavour::Current());
    ~CJyFuturesQueryOrderWnd() override;

    // Set before the window is made: "可撤" starts checked.
    int m_startChecked = 0;

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;

    void Refresh();
    void OnCancellableClicked();
    void CancelSelected(bool fromButton);
    void CancelAll();
    void Export();

    // States "2" to "5" exactly.
    static bool Cancellable(const std::string& state);
    std::string CellText(int row, int column) const;
    int ColumnCount() const;

    // For the tests and the benchmarks.
    CSortListCtrl& List() { return m_list; }
    CButton& CancellableBox() { return m_cancellable; }
    const std::vector<TOrderRecord>& Shown() const { return m_shown; }
    // Cancels of a "全部撤单" run not answered yet.
    size_t AwaitedCancels() const { return m_run.Awaited(); }
    int SelectedRow() const;
    void Select(int row);
    // Copies, sorts and filters the orders and shows the row count.
    void ShowOrders(const std::vector<TOrderRecord>& orders);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Filter();
    void ShowRows(const std::string& selectedId);
    // A cancel of the order for the window's account.
    CEntrustRequest* MakeCancel(const std::string& orderId, const std::string& orderNo) const;

    const TFlavour& m_flavour;
    CButton m_cancellable;
    CMFCButtonEx m_cancel, m_cancelAllButton, m_export;
    CButtonRows m_buttonRows;
    CSortListCtrl m_list;
    std::vector<TOrderRecord> m_shown;
    std::vector<TOrderRecord> m_all;
    tradecommon::CConfirmedRun m_run; // of "全部撤单"
};

} // namespace futures
