#pragma once

#include "engine/TradeView.h"

namespace sablon {

// The blank page the view makes once, at its first start-up; it is never
// shown or switched to.
class CJyStockStartPage : public CTradeView {
public:
    CJyStockStartPage();
    // Creates its dialog (the view's own template) as a child of the parent.
    virtual int CreatePage(CWnd* parent);
};

} // namespace sablon
