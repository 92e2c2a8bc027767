#pragma once

#include "engine/JsonAnswer.h"
#include "engine/JsonBody.h"
#include "engine/TradeRequest.h"

#include <string>
#include <string_view>

namespace futures {

// The base of the futures plug-in's trade requests: the body's first two
// members, members written bare from texts, and one reading of every answer.
//
// A request whose members cannot make a valid body declines (nothing goes on
// the wire, the server answers it at once with errno -1). An answer that does
// not parse, is no object or lacks "errno" never counts as success: errno -1
// and "未知错误".
class CFuturesRequest : public CTradeRequest {
public:
    static const char* const kUnknownError; // "未知错误"
    static const char* const kInvalidBody;  // the message of a declined request

    // Reads every answer the base hands on, and also one that does not parse
    // (the base keeps that one to itself), so the request always hears of it.
    void _OnResponse(char* text, int length) override;
    void OnResponse(char* text, int length) final;

protected:
    CFuturesRequest(const std::string& kind, const std::string& name);

    // The derived class's reading of its answer. errno and message are set
    // already; parsed is false when the text was no JSON object.
    virtual void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) {}

    // The settings requests' "type": 0 read, 1 set, 2 reset; -1 for any
    // other text (such a request goes out with an empty body).
    static int SettingsType(const std::string& type);

    // A body holding "account_id" and the account's "session_id".
    CJsonBody BeginBody() const;
    // A member the server reads as a bare integer, from a text the request
    // holds, read by the one number reader ("12", "12.0"; within int). Typed
    // text is never written bare: a text that is no whole number writes 0
    // and makes Send decline.
    void BareInteger(CJsonBody& body, const char* key, const std::string& text, const char* gap = "");
    // Sends the body under the command, or declines when a member was bad.
    // True when it went out.
    bool Send(const std::string& command, const CJsonBody& body);

private:
    bool m_badMember = false;
    bool m_handled = false;
};

} // namespace futures
