#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/DateTimeCtrl.h"
#include "platform/qt/Static.h"
#include "trade/common/ListModel.h"

#include <string>
#include <vector>

class CRequest;

namespace mirrel {

// The history deal and order pages: two dates (the last 30 days preset), a
// query of the account's deals or orders between them, the rows newest first
// in a virtual list with a count line, summaries by market + code + side
// (1000) or by date, market, code and side (1001) ending in a 汇总 row, and
// export of what is shown. The twin (CHisDealTwin, CHisOrderTwin) gives what
// the two pages differ in. The pages query only when asked: they do not
// follow "刷新通知".
template <class TTwin>
class CJyStockHisPage : public CTradeView {
public:
    using TRecord = typename TTwin::TRecord;
    using TRequest = typename TTwin::TRequest;

    enum : UINT {
        IDD = TTwin::kTemplate,
        IDC_LIST = 2012,
        IDC_EXPORT = 2014,
        IDC_SUMMARY = 2015,
        IDC_BEGIN = 2016,
        IDC_END = 2017,
        IDC_QUERY = 2018,
        IDC_STATUS = 2019,
    };
    enum : UINT { ID_GROUP_STOCK = 1000, ID_GROUP_DAY = 1001 };

    CJyStockHisPage();

    // The page's template in the plug-in's module.
    static void RegisterTemplate(HINSTANCE module);

    void OnInitialUpdate() override;
    // The first query, with the preset dates.
    void StartUp() override;
    void OnResponse(CRequest* request) override;

    // 查询: the dates checked, then the request; a refusal sends nothing.
    void Query();
    // The summary modes: 0 detail, 1 by stock and side, 2 by day too.
    void ShowSummary(int mode);
    void LeaveSummary();

    int GetMode() const { return m_mode; }
    const tradecommon::CListModel<TRecord>& Model() const { return m_model; }
    CSortListCtrl& GetList() { return m_list; }
    int ShownRows() const { return m_model.RowCount(); }
    std::string CellText(int row, int column) const;
    std::string StatusText() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void OnBnClickedSummary();
    void SetHeadings();
    void ClearColumns();
    // The shown rows of the mode, then item count, redraw, column widths
    // and the count line.
    void Relist();
    void SetStatus(const std::string& text);

    CDateTimeCtrl m_begin;
    CDateTimeCtrl m_end;
    CButtonEx m_query;
    CButtonEx m_summary;
    CButtonEx m_export;
    CStatic m_status;
    CSortListCtrl m_list;
    int m_mode = 0;
    int m_columns = 0;
    tradecommon::CListModel<TRecord> m_model;
    TRecord m_total;
};

} // namespace mirrel
