#pragma once

#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// 我的申购: the account's IPO applications. Cancelling and changing are not
// offered: 撤单 and 修改 do nothing, nor does a right click in the list.
class CJyStockEIPOPurchaseWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3021;
    enum : UINT {
        IDC_CANCEL = 3052,
        IDC_CHANGE = 3055,
    };

    CJyStockEIPOPurchaseWnd();
    void OnInitialUpdate() override;

protected:
    std::vector<std::string> Headings() const override;
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override;
    const char* CountFormat() const override { return "查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "我的申购查询"; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CButtonEx m_cancel;
    CButtonEx m_change;
};

} // namespace sablon
