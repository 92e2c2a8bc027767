#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>

namespace QuoteRequest {
class CMinuteRequest;
}

// The minute chart of one security: a title line (code, name, last price,
// change), the day's price line and its average over the previous close,
// with the price scale on the left. The minute request keeps the line
// current through the live reports; it runs only while the chart is shown.
class CMinuteChartView : public CQuoteView {
    DECLARE_DYNCREATE(CMinuteChartView)
public:
    static constexpr const char* kViewName = "分析";

    CMinuteChartView();
    ~CMinuteChartView() override;

    // 分时图, 设置品种 and any command carrying a security show that
    // security; route-less commands stop here, the rest go up.
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;
    void RequestData() override;
    void OnDraw(CDC& dc) override;

    // Shows the security (asks for its minutes when the chart is shown).
    void SetStock(const CStock& stock);
    const CStock& GetStock() const { return m_stock; }
    // The minutes of the current answer; 0 before the first.
    size_t GetMinuteCount() const;
    // Cancels the minute request until the next RequestData.
    void StopData();
    void DrawChart(CDC& dc, const RECT& area);
    // The colours of the price line and of its average.
    static COLORREF PriceLineColour();
    static COLORREF AverageLineColour();

protected:
    void OnShowWindow(BOOL show, UINT status) override;
    void OnDestroy() override;

private:
    void DropRequest();
    std::string TitleText() const;

    CStock m_stock;
    QuoteRequest::CMinuteRequest* m_request = nullptr;   // one reference held
    int m_requestId = 0;
};
