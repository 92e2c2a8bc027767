#pragma once

#include "engine/TradeView.h"

namespace futures {

// The bank card form ("修改银行卡") of the bank transfer page: controls only; its
// button does nothing and nothing is sent.
class CJyFuturesTranferBankWnd : public CTradeView {
public:
    explicit CJyFuturesTranferBankWnd(UINT dialog);
};

} // namespace futures
