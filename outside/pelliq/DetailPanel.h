#pragma once

#include "outside/pelliq/StockPane.h"

#include <string>
#include <vector>

// The day's trades of one security, newest first: time, price (in the
// rise or fall colour against the reference price: a contract's previous
// settlement, else the previous close), the lots of the trade and whether
// it was bought at the ask (B) or sold at the bid (S). The detail request
// brings the trades so far and every push that trades adds one at the top;
// it runs only while the panel is shown.
class CDetailPanel : public CStockPane {
    DECLARE_DYNCREATE(CDetailPanel)
public:
    static constexpr const char* kTitle = "成交明细";

    struct TRow {
        std::string time, price, volume, side;
        COLORREF priceColour = 0, sideColour = 0;
    };

    void OnReply(CRequest* request) override;
    void OnDraw(CDC& dc) override;

    size_t GetTradeCount() const;
    // The newest `count` trades as drawn, newest first.
    std::vector<TRow> GetRows(size_t count) const;
    // The rows that fit the panel.
    size_t GetVisibleRows() const;
    // The width the panel needs for its columns.
    static int PreferredWidth();

protected:
    void AskData() override;

private:
    int LineHeight() const;
};
