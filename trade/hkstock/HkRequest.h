#pragma once

#include "engine/JsonAnswer.h"
#include "engine/JsonBody.h"
#include "engine/TradeRequest.h"

#include <string>
#include <vector>

class CStock;

namespace sablon {

// One answer record of the securities server: its texts in the order the
// request's table names them, computed fields last.
using TRow = std::vector<std::string>;

// The base of the securities plug-in's trade requests. Bodies come from
// CJsonBody: "account_id" and "session_id" first, then the command's own
// members, every value a quoted text. Every answer is read once here: one
// that does not parse, is no object or carries no "errno" is errno -1
// "未知错误", never an empty success. A request holding nothing valid to
// send declines, so its account's queue goes on.
class CHkRequest : public CTradeRequest {
public:
    static const char* const kKind;         // "股票交易": the account's trade server
    static const char* const kUnknownError; // "未知错误"
    static const char* const kInvalidBody;  // the message of a declined request

    void _OnResponse(char* text, int length) override;
    void OnResponse(char* text, int length) final;

    // A price as the server reads it: two decimals at precision 2, else
    // three.
    static std::string PriceText(double price, long precision);
    // The price text of a security's price; false for a price that is no
    // finite number.
    static bool PriceText(const CStock& stock, double price, std::string& text);
    // A date as "yyyymmdd".
    static std::string DateText(int year, int month, int day);

protected:
    explicit CHkRequest(const char* name);

    // {"account_id":..,"session_id":..
    CJsonBody BeginBody() const;
    // Sends the body under the command word, or declines when a member was
    // refused.
    void Send(const char* command, const CJsonBody& body);

    // An accepted answer (errno 0): the request keeps what it needs.
    virtual void OnAccepted(const CJsonNode& body) {}
    // Any other answer, readable or not: what the request kept is dropped.
    virtual void OnRefused() {}

    // Row i from element i of the list, one text per key, in answer order;
    // a null key leaves its field empty for the request to compute.
    static void ReadRows(const CJsonNode& list, const char* const* keys, size_t count, std::vector<TRow>& rows);

private:
    bool m_handled = false;
};

} // namespace sablon
