#pragma once

#include "trade/hkstock/JyStockListPage.h"

#include <string>
#include <vector>

class CCommand;

namespace sablon {

// The lower half of the 今日委托 page: the fills and states of one order,
// read with Details when its holder passes on "查询委托明细" (the value is
// the order id); "清除委托明细" empties it. No 查询 button; the status line
// says "委托明细" until the first answer.
class CJyStockQueryDetailWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3010;
    static const char* const kIdleText; // "委托明细"

    CJyStockQueryDetailWnd();

    void OnInitialUpdate() override;
    // Nothing to read before an order is clicked.
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    // The order whose details were asked for last.
    const std::string& OrderId() const { return m_orderId; }

protected:
    std::vector<std::string> Headings() const override;
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override { return ListRows(answer); }
    std::vector<std::string> ListRow(const TRow& row) const override;
    const char* CountFormat() const override { return "委托明细查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "委托明细查询"; }

private:
    std::string m_orderId;
};

} // namespace sablon
