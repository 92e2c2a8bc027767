#pragma once

#include "trade/futures/FuturesRequest.h"

#include <string>
#include <vector>

class CStock;

namespace sablon {

// One answer record of the securities server: its texts in the order the
// request's table names them, computed fields included.
using TRow = std::vector<std::string>;

// The base of the securities plug-in's trade requests (the stock family's
// kind, "股票交易": the account's trade server). Bodies come from CJsonBody: "account_id" and
// "session_id" first, then the command's own members, every value a quoted
// text. Answers are read once by the futures requests' reader: one that
// does not parse, is no object or carries no "errno" is errno -1 "未知错误",
// never an empty success. A request holding nothing valid to send declines,
// so its account's queue goes on.
class CHkRequest : public futures::CFuturesRequest {
protected:
    explicit CHkRequest(const char* name);

    // An accepted answer (errno 0): the request keeps what it needs.
    virtual void OnAccepted(const CJsonNode& body) {}
    // Any other answer, readable or not: what the request kept is dropped.
    virtual void OnRefused() {}

    // Row i from element i of the list, one text per key, in answer order;
    // a null key leaves its field empty for the request to compute.
    static void ReadRows(const CJsonNode& list, const char* const* keys, size_t count, std::vector<TRow>& rows);

private:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) final;
};

} // namespace sablon
