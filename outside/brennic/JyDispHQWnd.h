#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"

#include <string>

class CDialogTemplate;

// The stock pages' quote panel: the security's name and code, last price,
// change and change rate, and five ask and five bid levels, following the
// quote server's pushes. The page hands it the security with "切换股票"
// (the old subscription is cancelled first; one security is followed at a
// time; the security it shows already is told again at once, below) and
// "清除股票". After every quote it sends its parent "个股行情"
// with the code as value and five parameters: p0 the last price, p1 the
// price a sell would take (bid 1), p2 the price a buy would take (ask 1),
// p3 the previous close, p4 the trading unit. A click on a price sends
// "点击价格" with that price. Each parameter and price is a "%.3f" text.
class CJyDispHQWnd : public CTradeView {
public:
    enum { IDD = 12950 };

    CJyDispHQWnd();
    ~CJyDispHQWnd() override;

    // The look; type 1 is the stock pages' panel (the only one so far).
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // Creates the panel as a child window of the page.
    BOOL Create(CWnd* parent);

    const CStock& GetStock() const { return m_stock; }
    // The id of the live subscription; 0 for none.
    int GetSubscriptionId() const { return m_requestId; }

    // The price line's change and change rate ("+0.120", "-1.25%"; one that
    // shows as zero has no sign) and their colour.
    struct THeadline {
        std::string change;
        std::string rate;
        COLORREF colour;
    };
    THeadline Headline() const;

    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;

    static CDialogTemplate Template();

    // Rows of the panel: the header (name, code), the price line, five
    // asks, five bids.
    static constexpr int kLevels = 5;
    static constexpr int kRowHeight = 18;
    static constexpr int kHeaderRows = 2;
    // Colours (COLORREF): up, down, unchanged, the lines between blocks.
    static constexpr COLORREF kUp = 0x0000E6;
    static constexpr COLORREF kDown = 0x009900;
    static constexpr COLORREF kFlat = 0x333333;
    static constexpr COLORREF kRule = 0xD0D0D0;
    static constexpr COLORREF kBack = 0xFFFFFF;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void Follow(const CStock& stock);
    void Stop();
    void Report();
    // The price shown on a row of the panel; 0 for a row without one.
    float PriceAtRow(int row) const;
    COLORREF ColourOf(float price) const;

    int m_type = 1;
    CStock m_stock;
    int m_requestId = 0;
};
