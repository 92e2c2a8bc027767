#pragma once

#include "trade/futures/JyHalvaneFrame.h"
#include "trade/futures/JyFuturesPositionWnd.h"

namespace futures {

// The frame of the positions page ("持仓").
class CJyHalvanePositionWnd : public CJyHalvaneFrame {
public:
    explicit CJyHalvanePositionWnd(const TFlavour& flavour = TFlavour::Current());

    CJyFuturesPositionWnd& Positions() { return static_cast<CJyFuturesPositionWnd&>(*First()); }

protected:
    int Route(void* sender, CCommand* command) override;
};

} // namespace futures
