#pragma once

#include "engine/Request.h"
#include "engine/TradeAccount.h"

#include <string>

// The base of every request that goes to a trade server. It carries the
// account, the result code ("errno", 0 for success) and text ("message"),
// sends its command as the account type's path prefix + the command word,
// two line feeds and a JSON body, and pre-parses each answer before the
// derived class sees it.
class CTradeRequest : public CRequest {
public:
    // The answer given to requests whose account has no link to its server.
    static const char* const kNotLoggedInAnswer;
    static constexpr int kNotLoggedIn = 801;
    static constexpr int kSessionGone = 808; // answered to the delegate only
    // What a lost link tells of an order, a cancel or an amend (errno 801):
    // still queued, it never went and never goes later; on the wire, the
    // server may have taken it.
    static const char* const kOrderNotSent;
    static const char* const kOrderUnknown;

    CTradeRequest();
    CTradeRequest(const CTradeRequest&) = default;
    CTradeRequest& operator=(const CTradeRequest&) = default;
    ~CTradeRequest() override;

    // Builds its body and calls Request; called by the trade server that
    // serves it. A request that sends nothing (it called Decline, or found
    // nothing to send) is answered by the server at once with its errno and
    // message, so the account's queue goes on.
    virtual void OnRequest() {}
    // The derived class's parser of an answer (length bytes, not terminated).
    virtual void OnResponse(char* text, int length) {}
    // Reads "errno" and "message" and hands the answer on to OnResponse.
    virtual void _OnResponse(char* text, int length);

    // Sends prefix + path, two line feeds and the JSON body on the account's
    // link. Does nothing unless a trade server is serving this request.
    void Request(const std::string& path, const std::string& json);

    // Called from OnRequest instead of Request when the request holds nothing
    // valid to send: nothing goes on the wire and the server answers it at
    // once with this errno (made non-zero) and message.
    void Decline(int errNo, const std::string& message);

    // "DMR/Sub/" and the like for account types 1-9, else an empty text.
    static std::string PathPrefix(int accountType);

    CTradeAccount m_account;
    std::string m_message = "未知错误";
    int m_errno = -1;
    bool m_oneShot = true; // false: a push listener, kept and never sent
    // An order, a cancel or an amend: a lost link answers it with what
    // became of it (kOrderNotSent, kOrderUnknown) instead of "not logged in".
    bool m_changesOrders = false;
    // The text carries a password or its digest: every copy made to send
    // it is wiped once written (the derived class wipes its own members).
    bool m_carriesSecret = false;
    int m_spare = -1;

private:
    friend class CTradeServer;
    bool m_sent = false; // set by Request when the text went to the link
};
