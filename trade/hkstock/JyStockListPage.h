#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/hkstock/HkRequest.h"

#include <string>
#include <vector>

namespace sablon {

// The frame of the securities plug-in's list pages: a status line, a 查询
// and an 导出 button over a sortable list. A page asks the trade server
// itself when it starts and when 查询 is pressed, shows "正在查询，请等待
// ......" meanwhile, and on the answer either the server's message or its
// rows and a count line. Only the answer to the last query it committed is
// applied, and an applied answer replaces the rows, so a second query never
// doubles them. 导出 writes the list as shown to an Excel file.
//
// A page says what it asks and shows: its headings, its request, how an
// answer's rows become list rows, its count line and export name.
class CJyStockListPage : public CTradeView {
public:
    enum : UINT {
        IDC_LIST = 3012,
        IDC_QUERY = 3013,
        IDC_EXPORT = 3014,
        IDC_STATUS = 3015,
    };
    static const char* const kQuerying; // "正在查询，请等待......"

    // The fifteen order columns of the cancel, deals and orders lists.
    enum EOrderColumn {
        eColMarket, eColCode, eColName, eColSide, eColType, eColPrice, eColQty, eColFilled, eColAveragePrice,
        eColOutstanding, eColStatus, eColTime, eColOrderId, eColAccount, eColMessage, eOrderColumns
    };
    static const std::vector<std::string>& OrderHeadings();
    // An order row of the "Order" or "Match" answer as those columns show it.
    static std::vector<std::string> OrderColumns(const TRow& order, const std::string& accountId);

    explicit CJyStockListPage(UINT dialog);

    void OnInitialUpdate() override;
    // The first query; 查询 runs it too.
    void StartUp() override;
    void OnResponse(CRequest* request) override;
    void OnBnClickedExport();
    // 查询: the query; a page that does more first overrides it.
    virtual void OnBnClickedQuery() { Query(); }

    // The rows of the last applied answer.
    const std::vector<TRow>& Rows() const { return m_rows; }
    CSortListCtrl& List() { return m_list; }
    std::string StatusText() const;
    // The id of the last query committed (0: none yet).
    int LastQueryId() const { return m_lastQuery; }
    // How many answers were applied so far: Rows() changes with it.
    int AppliedCount() const { return m_applied; }

protected:
    virtual std::vector<std::string> Headings() const = 0;
    // The third argument of SetHeadings: 0 for the cancel, funds and
    // holdings lists, 1 for the others.
    virtual int HeadingFlag() const { return 1; }
    // A new request for the page's query, on the heap.
    virtual CHkRequest* MakeQuery() const = 0;
    // The rows an accepted answer carries (moved out of the request).
    virtual std::vector<TRow> TakeRows(CHkRequest& answer) const = 0;
    // The list row of an answer row.
    virtual std::vector<std::string> ListRow(const TRow& row) const = 0;
    // Whether an answer row gets a list row (default: every one).
    virtual bool Shows(const TRow& row) const { return true; }
    // "...共 %d 条记录".
    virtual const char* CountFormat() const = 0;
    virtual const char* ExportName() const = 0;
    // A check made once the list is emptied and before the request is
    // made; false sends nothing (the page has said why in the status line)
    // and leaves no earlier query to be applied.
    virtual bool BeforeQuery() { return true; }
    // Shows the rows of an applied answer that Shows admits, in order; the
    // number of list rows. The list holds its own items unless a page keeps
    // them itself.
    virtual int ShowRows(const std::vector<TRow>& rows);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

    void Query();
    // Answers to the queries committed so far are no longer applied.
    void ForgetQuery() { m_lastQuery = 0; }
    void SetStatus(const std::string& text);
    // Shows `rows` with the count line of the rows listed.
    void ShowCounted(const std::vector<TRow>& rows);
    // The rows of a list answer, moved out of it.
    static std::vector<TRow> ListRows(CHkRequest& answer);
    // The layout of pages whose buttons stay where the dialog puts them:
    // the status line stretched to the right edge, the list below it.
    void LayoutBelowStatus(int cx, int cy);

    CSortListCtrl m_list;
    CButtonEx m_query;
    CButtonEx m_export;

    // Takes an answer's rows and shows them with the count line.
    void Apply(CHkRequest& answer);

private:
    std::vector<TRow> m_rows;
    int m_lastQuery = 0;
    int m_applied = 0;
};

} // namespace sablon
