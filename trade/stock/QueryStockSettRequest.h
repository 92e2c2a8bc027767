#pragma once

#include "trade/stock/StockRequest.h"

#include <string>

namespace mirrel {

// The base of the four settlement statement queries: the body carries the
// statement's date and type as the settlement page set them; the answer's
// rows are the elements of "body"."list".
class CQueryStockSettRequest : public CStockRequest {
public:
    void OnRequest() override;

    std::string date;
    std::string type;

protected:
    CQueryStockSettRequest(const char* name, const char* command);

    enum ETake {
        eClear, // no answer to read, or a refusal: the rows go
        eKeep,  // a successful answer without rows: the rows stay
        eFill,  // the rows become the list's elements
    };
    ETake Take(const CJsonAnswer& answer, bool parsed, CJsonNode& list) const;

    std::string m_command;
};

} // namespace mirrel
