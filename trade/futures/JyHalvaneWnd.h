#pragma once

#include "trade/futures/JyHalvaneFrame.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/JyFuturesQueryOrderWnd.h"

namespace futures {

// The frame of the trade page ("交易"): positions above today's orders, the latter filtered to
// cancellable orders from the start.
class CJyHalvaneWnd : public CJyHalvaneFrame {
public:
    explicit CJyHalvaneWnd(const TFlavour& flavour = TFlavour::Current());

    CJyFuturesPositionWnd& Positions() { return static_cast<CJyFuturesPositionWnd&>(*First()); }
    CJyFuturesQueryOrderWnd& Orders() { return static_cast<CJyFuturesQueryOrderWnd&>(*Second()); }

protected:
    int Route(void* sender, CCommand* command) override;
};

} // namespace futures
