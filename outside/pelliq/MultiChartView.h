#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <array>
#include <vector>

class CMinuteChartView;

// Four small minute charts side by side: the current security and the
// three after it in the quote area's security set.
class CMultiChartView : public CQuoteView {
    DECLARE_DYNCREATE(CMultiChartView)
public:
    static constexpr const char* kViewName = "多股同列";
    static constexpr int kCharts = 4;

    // Any command with a security set takes it; a security alone starts the
    // page there within the set it holds. Route-less commands it has no use
    // for go back unanswered.
    int OnCommandEx(void* sender, CCommand* command) override;
    void RequestData() override;

    CMinuteChartView* GetChart(int index) const;
    const std::vector<CStock>& GetStocks() const { return m_stocks; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;

private:
    void ShowPage(const CStock& first);
    void LayoutCharts(int cx, int cy);

    std::array<CMinuteChartView*, kCharts> m_charts{};
    std::vector<CStock> m_stocks;
};
