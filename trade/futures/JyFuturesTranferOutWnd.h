#pragma once

#include "engine/TradeView.h"

namespace futures {

// The withdrawal form ("出金") of the bank transfer page: controls only; its
// button does nothing and nothing is sent.
class CJyFuturesTranferOutWnd : public CTradeView {
public:
    explicit CJyFuturesTranferOutWnd(UINT dialog);
};

} // namespace futures
