#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/MFCButtonEx.h"
#include "trade/futures/Flavour.h"

namespace futures {

// The narrow bar beside the order tickets: its one button hides the ticket
// area ("隐藏窗体" "0", the button then shows ">") and shows it again ("1",
// "<"). The page frame does the layout.
class CJyFuturesLineWnd : public CTradeView {
public:
    static constexpr COLORREF kFrameColour = 14342874;      // RGB 218, 218, 218
    static constexpr COLORREF kHoverFrameColour = 12632256; // RGB 192, 192, 192
    static constexpr COLORREF kHoverTextColour = 15307098;  // RGB 90, 145, 233

    explicit CJyFuturesLineWnd(const TFlavour& flavour = TFlavour::Current());

    int CreateView(CWnd* parent) override;
    void OnInitialUpdate() override;
    void OnClicked();

    int IsShown() const { return m_shown; }
    CMFCButtonEx& Button() { return m_button; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    const TFlavour& m_flavour;
    int m_shown = 1;
    CMFCButtonEx m_button;
};

} // namespace futures
