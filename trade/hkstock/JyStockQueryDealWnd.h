#pragma once

#include "trade/hkstock/JyStockListPage.h"

#include <string>
#include <vector>

class CCommand;

namespace sablon {

// 今日成交, also the deals list of the buy page: the Match answer's rows
// that have filled quantity, in the fifteen order columns. The hidden
// check box 股票合并 folds the deals of one security and side into one
// row; a new answer always arrives unmerged. Its holder's "刷新通知" reads
// the deals again.
class CJyStockQueryDealWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3006;
    enum : UINT { IDC_MERGE = 3018 };

    CJyStockQueryDealWnd();

    int OnCommandEx(void* sender, CCommand* command) override;
    // 股票合并 clicked: the deals of the last answer again, merged when the
    // box is checked.
    void OnBnClickedMerge();

    // The rows shown (the deals, or their merge).
    const std::vector<TRow>& ShownRows() const { return m_shown; }

    // Folds each row into the first earlier one of the same market, code
    // and side: quantities added, order and average prices weighed by
    // their quantities ("%.3f"; 0.000 when the quantities add up to 0);
    // every other field stays the first row's.
    static void Merge(std::vector<TRow>& rows);

protected:
    std::vector<std::string> Headings() const override { return OrderHeadings(); }
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override;
    const char* CountFormat() const override { return "今日成交查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "今日成交查询"; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnResponse(CRequest* request) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    std::vector<TRow> m_shown;
    CButton m_merge;
};

} // namespace sablon
