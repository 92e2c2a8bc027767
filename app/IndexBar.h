#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>
#include <vector>

// The middle of the status bar: a row of index quotes (name, last price,
// change, change in percent and turnover), kept current by one now-fields
// request while the bar is shown. A double-click opens the entry's chart.
class CIndexBar : public CQuoteView {
public:
    struct Entry {
        std::string name;
        RECT rect {};
        CStock stock;
    };

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // Follows the entries' securities with one now-fields request.
    void RequestData() override;
    void OnReply(CRequest* request) override;
    void OnDraw(CDC& dc) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    // The indexes the market database holds, in their fixed order.
    void FillEntries();
    void LayoutEntries(int cx, int cy);
    // Drops the now-fields request, keeping the market notice.
    void CancelQuotes();

    std::vector<Entry> m_entries;
    int m_requestId = 0;
};
