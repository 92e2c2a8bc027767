#pragma once

#include "engine/TradeRequest.h"

// Asks the trade manager to log an account out; answered at once with 0
// "登出成功".
class CTradeLogoutRequest : public CTradeRequest {
public:
    static const char* const kName; // "交易登出"
    CTradeLogoutRequest();
};
