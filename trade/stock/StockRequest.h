#pragma once

#include "engine/Stock.h"
#include "trade/futures/FuturesRequest.h"

#include <string>

namespace mirrel {

// The base of the stock plug-in's own trade requests (the stock family's
// kind, "股票交易"): the futures requests' one reading of every answer (an
// answer that does not parse, is no object or lacks "errno" is errno -1
// "未知错误"), plus the stock bodies' wire texts.
class CStockRequest : public futures::CFuturesRequest {
public:
    // The security's wire market ("hk", "sz", "sh", "us"); empty when the
    // dictionary does not know its market.
    static std::string MarketText(const CStock& stock);

protected:
    explicit CStockRequest(const std::string& name);

    // "account_id" and "session_id", the second after `gap`.
    CJsonBody StockBody(const char* gap) const;
};

} // namespace mirrel
