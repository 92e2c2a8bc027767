#pragma once

#include "engine/Stock.h"
#include "trade/hkstock/JyStockListPage.h"

#include <string>
#include <vector>

class CCommand;

namespace sablon {

// Today's orders in the fifteen order columns, embedded by the pages that
// hold it; the holder sets the mode before creating the dialog:
//  0 (今日委托 page): every order; a click sends the holder "查询委托明细"
//    with the order's 委托编号;
//  1 (buy and sell pages): every order; a double-click on an order with
//    something outstanding asks and cancels it; 200 ms after an accepted
//    cancel the holder gets "刷新通知" with the order's security;
//  2 (change-order page): only orders with something outstanding; a
//    double-click on one whose security the quote store knows sends the
//    holder "双击委托" with that security and the value
//    "委托编号;操作;交易类型;委托价格;委托数量;未成交".
// 查询 first sends the holder "清除委托明细"; the holder's "刷新通知" reads
// the orders again.
class CJyStockQueryOrderWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3009;
    enum EMode { eModeQuery = 0, eModeBuySell = 1, eModeChange = 2 };
    // The one-shot timer of a re-read after a cancel.
    static constexpr UINT_PTR kRefreshTimer = 0;
    static constexpr UINT kRefreshDelayMs = 200;

    static const char* const kRefreshCommand;     // "刷新通知"
    static const char* const kDetailsCommand;     // "查询委托明细"
    static const char* const kClearDetailsCommand; // "清除委托明细"
    static const char* const kChangeCommand;      // "双击委托"

    CJyStockQueryOrderWnd();

    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    void OnBnClickedQuery() override;
    // NM_CLICK and NM_DBLCLK of the list.
    void OnNMClickList();
    void OnNMDblclkList();

    // Set by the holder before the dialog is created.
    int m_mode = eModeQuery;
    // The security of the last order cancelled by double-click.
    CStock m_stock;

protected:
    std::vector<std::string> Headings() const override { return OrderHeadings(); }
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override { return ListRows(answer); }
    std::vector<std::string> ListRow(const TRow& row) const override;
    bool Shows(const TRow& row) const override;
    const char* CountFormat() const override;
    const char* ExportName() const override { return "今日委托查询"; }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(UINT_PTR id) override;

private:
    // The selected row, or -1.
    int SelectedRow();
    void SendParent(CCommand& command);
    void CancelRow(int row);
    void ChangeRow(int row);
};

} // namespace sablon
