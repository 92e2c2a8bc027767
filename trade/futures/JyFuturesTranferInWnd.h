#pragma once

#include "engine/TradeView.h"

namespace futures {

// The deposit form ("入金") of the bank transfer page: controls only; its
// button does nothing and nothing is sent.
class CJyFuturesTranferInWnd : public CTradeView {
public:
    explicit CJyFuturesTranferInWnd(UINT dialog);
};

} // namespace futures
