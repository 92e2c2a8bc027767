#pragma once

#include "engine/RequestProcessor.h"
#include "engine/TradeRequest.h"
#include "platform/core/Wnd.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/futures/CacheFixture.h"
#include "tests/support/TempFolder.h"
#include "trade/futures/Flavour.h"

#include <string>
#include <vector>

class CDialog;
class CWnd;

// Stands in for the account's trade server: keeps the futures requests of
// one account and answers them when the test says so.
class SettlementDesk : public CRequestProcessor {
public:
    explicit SettlementDesk(std::string accountId) : m_accountId(std::move(accountId)) {}
    ~SettlementDesk() override;

    int OnCommitRequest(CRequest* request) override;
    void OnCancelRequest(CRequestDelegate* delegate) override;
    void OnCancelRequest(int id) override;
    int Create() override { return 1; }

    size_t Count() const { return m_kept.size(); }
    CTradeRequest& At(size_t index) const { return *m_kept.at(index); }
    // Answers the kept request with the JSON text, as the trade server does,
    // and drops it.
    void Answer(size_t index, const std::string& json);
    // {"errno":"0","message":"","body":{"list":[rows]}}
    static std::string List(const std::string& rows);
    // The next requests are answered inside their commits with these texts,
    // in order, as the trade server answers when the link is down.
    void AnswerInsideCommits(std::vector<std::string> answers) { m_inCommit = std::move(answers); }

    // Without a link a request is answered inside its commit with 801, as
    // the trade server answers when its account has no link.
    bool linked = true;

private:
    std::string m_accountId;
    std::vector<CTradeRequest*> m_kept;
    std::vector<std::string> m_inCommit;
};

// The query windows on the virtual clock, local time UTC, with their
// templates registered for both builds, an account with a cache and a trade
// server stand-in for it.
class QueryFixture : public CacheFixture {
protected:
    QueryFixture();
    ~QueryFixture() override;

    // Creates the window from the flavour's module, as the view does, inside
    // the host window.
    bool CreateFrom(const futures::TFlavour& flavour, CDialog& window, unsigned dialog);
    // The wall clock at that local (UTC) day and time.
    void SetDay(int year, int month, int day, int hour = 10);

    static CWnd* Control(CWnd& window, unsigned id);
    static std::string Text(CWnd& window, unsigned id);
    static void Click(CWnd& window, unsigned id);
    static void Type(CWnd& window, unsigned id, const std::string& text);
    // A click on the tab, as a user's.
    static void ChooseTab(CWnd& tabs, int index);
    // Message boxes shown so far: their texts.
    static std::vector<std::string> BoxTexts();
    // Runs posted messages (pop-up message boxes).
    void Settle();

    TempFolder folder;
    CWnd host; // the trade view's place
};
