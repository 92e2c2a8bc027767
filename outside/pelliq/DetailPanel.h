#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>
#include <vector>

namespace QuoteRequest {
class CDetailRequest;
}

// The day's trades of one security, newest first: time, price (in the
// rise or fall colour against the previous close), the lots of the trade
// and whether it was bought at the ask (B) or sold at the bid (S). The
// detail request brings the trades so far and every push that trades adds
// one at the top; it runs only while the panel is shown.
class CDetailPanel : public CQuoteView {
    DECLARE_DYNCREATE(CDetailPanel)
public:
    static constexpr const char* kTitle = "成交明细";

    struct TRow {
        std::string time, price, volume, side;
        COLORREF priceColour = 0, sideColour = 0;
    };

    CDetailPanel();
    ~CDetailPanel() override;

    void OnReply(CRequest* request) override;
    void RequestData() override;
    void OnDraw(CDC& dc) override;

    void SetStock(const CStock& stock);
    const CStock& GetStock() const { return m_stock; }
    void StopData();
    size_t GetTradeCount() const;
    // The newest `count` trades as drawn, newest first.
    std::vector<TRow> GetRows(size_t count) const;
    // The rows that fit the panel.
    size_t GetVisibleRows() const;
    // The width the panel needs for its columns.
    static int PreferredWidth();

protected:
    void OnShowWindow(BOOL show, UINT status) override;
    void OnDestroy() override;

private:
    void DropRequest();
    int LineHeight() const;

    CStock m_stock;
    QuoteRequest::CDetailRequest* m_request = nullptr;   // one reference held
    int m_requestId = 0;
};
