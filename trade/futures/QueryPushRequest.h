#pragma once

#include "engine/TradeRequest.h"
#include "trade/futures/Flavour.h"

namespace futures {

// The account's push listener ("期货推送"): never sent, never answered; while
// the trade server keeps it, every push of the account goes to its delegate's
// OnResponseEx. Made a listener here so it cannot end up in the send queue.
class CQueryPushRequest : public CTradeRequest {
public:
    explicit CQueryPushRequest(const TRequestFamily& family = TFlavour::Current().family)
    {
        m_kind = family.kind;
        m_name = family.Name("推送");
        m_oneShot = false;
    }
};

} // namespace futures
