#pragma once

#include "engine/Stock.h"
#include "trade/hkstock/HoldQuotes.h"
#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// The holdings list of the sell page: the account's holdings with live
// prices. A double-click on a holding hands its security to the page
// ("双击持仓"); after each answer the page hears the sellable quantity of
// every row of the security that the order entry shows ("刷新可卖数量"),
// which the entry's "刷新通知" names.
class CJyStockQueryHoldWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3017;
    CJyStockQueryHoldWnd();

    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    void OnReply(CRequest* request) override;
    void OnNMDblclkList();

    const CHoldQuotes& Quotes() const { return m_quotes; }
    const CStock& Holder() const { return m_holder; }

protected:
    std::vector<std::string> Headings() const override { return CHoldQuotes::Headings(); }
    int HeadingFlag() const override { return 0; }
    CHkRequest* MakeQuery() const override;
    // Only the holdings with a quantity are listed.
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override { return CHoldQuotes::ListRow(row); }
    const char* CountFormat() const override { return "持仓查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "当日委托记录"; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CHoldQuotes m_quotes;
    CStock m_holder;
};

} // namespace sablon
