#pragma once

#include "trade/futures/JyHalvaneFrame.h"
#include "trade/futures/JyFuturesQueryOrderWnd.h"

namespace futures {

// The frame of the today's orders page ("当日委托").
class CJyHalvaneOrderWnd : public CJyHalvaneFrame {
public:
    explicit CJyHalvaneOrderWnd(const TFlavour& flavour = TFlavour::Current());

    CJyFuturesQueryOrderWnd& Orders() { return static_cast<CJyFuturesQueryOrderWnd&>(*First()); }

protected:
    int Route(void* sender, CCommand* command) override;
};

} // namespace futures
