#pragma once

#include "engine/TradeRequest.h"

// Waits for an account's link to go: answered with errno 1 once its trade
// server is closed.
class CTradeStatusRequest : public CTradeRequest {
public:
    static const char* const kName; // "交易状态"
    CTradeStatusRequest();
};
