#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <string>

namespace futures {

// The base of the three settlement statement queries: the body carries the
// statement's date ("%d" of YYYYMMDD) and type ("0" daily, "1" monthly); the
// answer's rows are the elements of "body"."list".
class CQuerySettRequest : public CFuturesRequest {
public:
    void OnRequest() override;

    std::string date;
    std::string type;

protected:
    CQuerySettRequest(const TFlavour& flavour, const char* name, const char* command);

    // The answer's row array; empty unless the answer succeeded and holds one.
    CJsonNode Rows(const CJsonAnswer& answer, bool parsed) const;

    const TFlavour* m_flavour;
    std::string m_command;
};

} // namespace futures
