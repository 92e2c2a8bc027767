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
    // What a run that stopped at a refusal (m_run) answers the requests of
    // it the link did not send; the refusal's message has named them.
    static constexpr int kRunStopped = -803;
    static const char* const kRunStoppedText; // "前一笔被拒绝，未发出"
    // What heads the names of those requests in the refusal's message.
    static const char* const kNotSentHead;    // "以下未发出："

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

    // Names what the trader confirmed for the boxes that tell of it
    // (contract, side, lots and price of an order; the order a cancel is
    // for); empty for other requests.
    virtual std::string Describe() const { return std::string(); }
    // An order, a cancel, an amend or another change the trader confirmed:
    // never replaced, never dropped with its window; once the window has
    // gone its answer goes to the account's keeper (CTradeServer::SetKeeper).
    bool IsConfirmed() const { return m_changesOrders || m_confirmed; }
    // The box the trader is shown of this answer, as its window shows it
    // (m_shown): a lost link's word always, a refusal's message, a
    // success's text; false for none (and for a request of a stopped run,
    // whose refusal named it). `named`: the text also names the request
    // (the account's view shows it far from its window).
    bool AnswerBox(std::string& caption, std::string& text, bool named) const;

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
    // A change the trader confirmed that is no order (a password change):
    // kept like one, though a lost link answers it as any other request.
    bool m_confirmed = false;
    // Nonzero: one of a run of confirmed requests handed to the link
    // together that stops at its first refusal; the link sends none of the
    // rest (kRunStopped) and names them in the refusal's message.
    int m_run = 0;
    // How the window that asked shows the answer, so that the account's
    // view shows it the same way when the window has gone.
    struct TShown {
        std::string caption = "委托提示"; // of every box that tells of it
        bool refusal = true;              // a refusal is shown (a lost link's word always is)
        std::string success;              // what a success shows; empty: nothing
    };
    TShown m_shown;
    int m_spare = -1;

private:
    friend class CTradeServer;
    bool m_sent = false; // set by Request when the text went to the link
};
