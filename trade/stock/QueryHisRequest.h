#pragma once

#include "engine/TimeEx.h"
#include "trade/stock/StockRequest.h"

#include <string>

namespace mirrel {

// The base of the two history queries: the body carries the begin and end
// dates as YYYYMMDD; the answer's rows are the elements of "body"."list".
class CQueryHisRequest : public CStockRequest {
public:
    void OnRequest() override;

    CTimeEx begin_date;
    CTimeEx end_date;

protected:
    CQueryHisRequest(const char* name, const char* command);

    // The answer's row array; empty unless the answer succeeded and holds one.
    static CJsonNode Rows(const CJsonAnswer& answer, bool parsed, int errNo);

    std::string m_command;
};

} // namespace mirrel
