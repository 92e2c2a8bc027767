#pragma once

#include "engine/QuoteView.h"

class CConnectBar;
class CIndexBar;
class CNoticeBar;

// The bar along the bottom of the main frame: the quote connection's state
// at the left, a row of index quotes in the middle and a clock at the
// right. Its height follows the status font.
class CStatusView : public CQuoteView {
public:
    // Lays the three out again on the command 重排 (sent by the indicator
    // when its text changes); other commands climb.
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnDraw(CDC& dc) override;

    CConnectBar* GetConnectBar() const { return m_connect; }
    CIndexBar* GetIndexBar() const { return m_index; }
    CNoticeBar* GetNoticeBar() const { return m_clock; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    void MeasureText();
    void Layout(int cx, int cy);

    CSize m_textSize;
    CIndexBar* m_index = nullptr;
    CNoticeBar* m_clock = nullptr;
    CConnectBar* m_connect = nullptr;
};
