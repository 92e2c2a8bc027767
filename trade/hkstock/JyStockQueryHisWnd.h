#pragma once

#include "engine/TimeEx.h"
#include "platform/qt/Button.h"
#include "platform/qt/DateTimeCtrl.h"
#include "trade/hkstock/HkHistoryRows.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// The history deal and order pages: the deals or orders between two dates
// (at most 90 days, preset to the last 30) in a virtual list, in the
// answer's order until a heading is clicked; a click sorts the shown rows
// by that column (first ascending, then the other way round), numbers by
// value and texts byte by byte, and the arrow follows. A new answer comes
// in its own order and the arrow stays. The deals page can merge its deals
// per market, stock and side (股票合并). The twins are this one class over
// their description.
class CJyStockQueryHisWnd : public CJyStockListPage {
public:
    enum : UINT {
        IDC_BEGIN = 3016,
        IDC_END = 3017,
        IDC_MERGE = 3018,
    };

    // The fields an order row gains on arrival: the unfilled quantity and
    // the summed fees, as their columns show them.
    enum EHisOrderExtra { eHisUnfilled = records::eOrderFields, eHisFees, eHisOrderFields };

    // What the twins differ in.
    struct THistory {
        UINT dialog;
        std::vector<THisColumn> columns;
        CHkRequest* (*makeQuery)(const CTimeEx& begin, const CTimeEx& end);
        // The fields a row gains on arrival (none: null).
        void (*complete)(TRow& row);
        bool merges; // the 股票合并 box
        const char* exportName;
    };
    static const THistory kDeals;
    static const THistory kOrders;

    explicit CJyStockQueryHisWnd(const THistory& history);
    void OnInitialUpdate() override;

    CDateTimeCtrl& BeginPicker() { return m_begin; }
    CDateTimeCtrl& EndPicker() { return m_end; }
    const CHkHistoryRows& Shown() const { return m_shown; }
    std::string CellText(int row, int column) const;
    // A click on a heading, as the list reports it.
    void OnColumnClick(int column);
    // 股票合并 ticked or cleared.
    void OnMerge();

    // The order row's extra fields (its 未成交 and 交易手续费 texts).
    static void CompleteOrder(TRow& row);

protected:
    std::vector<std::string> Headings() const override;
    bool BeforeQuery() override;
    CHkRequest* MakeQuery() const override { return m_history.makeQuery(m_from, m_to); }
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override { return {}; }
    int ShowRows(const std::vector<TRow>& rows) override;
    const char* CountFormat() const override { return "查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return m_history.exportName; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    bool Merging() const;
    // Item count, redraw and column widths after the shown rows changed.
    void Refresh();

    const THistory& m_history;
    CDateTimeCtrl m_begin;
    CDateTimeCtrl m_end;
    CButton m_merge;
    CHkHistoryRows m_shown;
    CTimeEx m_from, m_to;
};

// 历史成交.
class CJyStockQueryHisDealWnd : public CJyStockQueryHisWnd {
public:
    static constexpr UINT IDD = 3008;
    CJyStockQueryHisDealWnd() : CJyStockQueryHisWnd(kDeals) {}
};

// 历史委托.
class CJyStockQueryHisOrderWnd : public CJyStockQueryHisWnd {
public:
    static constexpr UINT IDD = 3007;
    CJyStockQueryHisOrderWnd() : CJyStockQueryHisWnd(kOrders) {}
};

} // namespace sablon
