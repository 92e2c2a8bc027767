#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <vector>

class CMinuteChartView;
class CKLineChartView;
class CDetailPanel;
class CStockPane;

// The analysis page (分析): the minute chart or the K-line chart of one
// security, with the day's trades in a panel beside it. F5 or Enter switch
// between the two charts, F1 shows or hides the trades. Every command that
// carries a security moves all three to it; 分时图 also brings the minute
// chart back. Commands the page has no use for go back to the sender
// unanswered (0), or climb when they have a route. A pane whose window could
// not be made is missing (null), and the page works with the others.
class CAnalysisView : public CQuoteView {
    DECLARE_DYNCREATE(CAnalysisView)
public:
    static constexpr const char* kViewName = "分析";

    int OnCommandEx(void* sender, CCommand* command) override;
    void RequestData() override;

    void SetStock(const CStock& stock);
    const CStock& GetStock() const { return m_stock; }
    bool IsKLineShown() const { return m_kline; }
    void ShowKLine(bool show);
    bool IsDetailShown() const { return m_detailShown; }
    void ShowDetail(bool show);

    CMinuteChartView* GetMinuteChart() const { return m_minute; }
    CKLineChartView* GetKLineChart() const { return m_klines; }
    CDetailPanel* GetDetailPanel() const { return m_detail; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    template <class TPane>
    TPane* MakePane();
    // The panes that were made.
    std::vector<CStockPane*> Panes() const;
    // The chart shown; null when it could not be made.
    CQuoteView* CurrentChart() const;
    void Arrange();

    CStock m_stock;
    CMinuteChartView* m_minute = nullptr;
    CKLineChartView* m_klines = nullptr;
    CDetailPanel* m_detail = nullptr;
    bool m_kline = false;
    bool m_detailShown = true;
};
