#pragma once

#include "trade/common/StockCancelPage.h"
#include "trade/hkstock/JyStockListPage.h"

class CListCtrl;

namespace sablon {

class CEntrustRequest;

// 撤单: today's orders that still have something outstanding, ticked and
// cancelled (撤单), or all those listed when 全撤 asks: one run the
// account's link sends one cancel at a time, stopping at a refusal
// (CStockCancelPage). 200 ms after a run that ended well (or found nothing
// ticked) the orders are read again. The page reads the orders itself;
// "刷新通知" changes nothing here.
class CJyStockCancelWnd : public CJyStockListPage, private tradecommon::CStockCancelPage {
public:
    static constexpr UINT IDD = 3019;
    enum : UINT {
        IDC_CANCEL = 3052,
        IDC_CANCEL_ALL = 3053,
    };
    // The one-shot timer of the re-read after a run.
    static constexpr UINT_PTR kRefreshTimer = 0;
    static constexpr UINT kRefreshDelayMs = 200;

    CJyStockCancelWnd();

    void OnInitialUpdate() override;
    void OnBnClickedQuery() override;
    void OnBnClickedCancel();
    void OnBnClickedCancelAll();
    void OnResponse(CRequest* request) override;

    // The cancel of an order row of the fifteen order columns: its 市场,
    // 证券代码, 委托价格, 委托数量 (the order's, not what is outstanding),
    // 交易类型, 操作 and 委托编号 texts.
    static tradecommon::CStockCancelItem ItemOfRow(CListCtrl& list, int row);
    // The delete request of a queued cancel, for the account.
    static CEntrustRequest* MakeDeleteRequest(const tradecommon::CStockCancelItem& item,
                                              const CTradeAccount& account);

protected:
    std::vector<std::string> Headings() const override { return OrderHeadings(); }
    int HeadingFlag() const override { return 0; }
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override { return ListRows(answer); }
    std::vector<std::string> ListRow(const TRow& row) const override;
    bool Shows(const TRow& row) const override;
    const char* CountFormat() const override { return "可撤单查询结果：共 %d 条记录"; }
    // The page has no 导出 button.
    const char* ExportName() const override { return ""; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;

private:
    CTradeRequest* MakeCancel(const tradecommon::CStockCancelItem& item) override;
    // Gone: an order list answered since the question, the page's own
    // reading, holds the order with nothing outstanding, or not at all.
    tradecommon::CCancelRows::TGone GoneSince() override;
    CTradeView& Page() override { return *this; }
    CListCtrl& OrderList() override { return m_list; }
    void EnableButtons(BOOL enable) override;
    // The queue is empty: buttons back, header box cleared, a re-read soon.
    void RunEnded() override;

    CButtonEx m_cancel;
    CButtonEx m_cancelAll;
};

} // namespace sablon
