#pragma once

#include "trade/futures/JyHalvaneFrame.h"
#include "trade/futures/JyFuturesQueryDealWnd.h"

namespace futures {

// The frame of the today's deals page ("当日成交").
class CJyHalvaneDealWnd : public CJyHalvaneFrame {
public:
    explicit CJyHalvaneDealWnd(const TFlavour& flavour = TFlavour::Current());

    CJyFuturesQueryDealWnd& Deals() { return static_cast<CJyFuturesQueryDealWnd&>(*First()); }

protected:
    int Route(void* sender, CCommand* command) override;
};

} // namespace futures
