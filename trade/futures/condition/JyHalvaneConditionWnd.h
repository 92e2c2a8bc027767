#pragma once

#include "trade/futures/JyHalvaneFrame.h"
#include "trade/futures/condition/JyFuturesConditionWnd.h"

namespace futures {

// The frame of the conditional-orders page ("条件单"), futures build only.
class CJyHalvaneConditionWnd : public CJyHalvaneFrame {
public:
    CJyHalvaneConditionWnd();

    CJyFuturesConditionWnd& Conditions() { return static_cast<CJyFuturesConditionWnd&>(*First()); }

    // Lets the futures view build this page and the positions window open
    // the stop-loss dialog: the view and the positions live in the library
    // both builds share, these windows only in the futures plug-in.
    static void Install();

protected:
    int Route(void* sender, CCommand* command) override;
};

} // namespace futures
