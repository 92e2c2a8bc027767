#pragma once

#include "engine/TradeView.h"
#include "trade/futures/Flavour.h"

#include <string>

class CTradeRequest;

namespace futures {

// One page of the trade parameters dialog. The dialog starts it, resets it
// after the user confirmed, and commits it on "确定"; for a commit that goes
// to the server it watches two flags until the answer is in.
//
// Answers are matched to requests by id: only the answer to the newest
// request the page sent updates its controls, and only the answer to the
// newest commit sets the commit flags, so a late reading answer is never
// taken for a commit's success.
class CParamTab : public CTradeView {
public:
    CParamTab(const TFlavour& flavour, TFlavour::ETab tab);

    // Creates the page as a child of the dialog from the build's template.
    int CreateView(CWnd* parent) override;
    void StartUp() override = 0;
    // Restores the defaults (here or at the server).
    virtual void Reset() = 0;
    // Sends or saves what the page shows.
    virtual void Commit() = 0;
    // True when a commit would send nothing new (the dialog then closes at once).
    virtual bool IsClean() const { return false; }

    // The commit: answered (or refused before anything went out), and
    // answered with success.
    bool IsCommitAnswered() const { return m_commitAnswered; }
    bool IsCommitSucceeded() const { return m_commitSucceeded; }

    // The integer a text begins with, read as atoi reads it (blanks, a
    // sign, digits; 0 for none) but held within int instead of overflowing.
    static int LeadingInt(const std::string& text);

    // The class name this build gives the page.
    const char* GetPageClassName() const;
    const TFlavour& Flavour() const { return m_flavour; }

protected:
    // Commits a reading or reset request; it becomes the newest.
    int CommitNewest(CTradeRequest* request);
    // Commits the page's commit request; clears the commit flags first.
    int CommitSend(CTradeRequest* request);
    // The commit was refused before anything was sent.
    void RefuseCommit();

    // Sorts an answer: false when it is stale (neither the newest request
    // nor the newest commit). Sets the commit flags for the commit's answer;
    // `apply` tells whether the controls take it, and a failure shows the
    // server's message as "提示".
    bool TakeAnswer(CTradeRequest* request, bool& apply);

    // One step up or down from a value, never past the ends of int.
    static int StepUp(int value);
    static int StepDown(int value);

    // Text of a control, trimmed of blanks.
    std::string TrimmedText(UINT id) const;

    static const char* const kErrorCaption; // "提示"

private:
    const TFlavour& m_flavour;
    TFlavour::ETab m_tab;
    int m_newestId = 0;
    int m_commitId = 0;
    bool m_commitAnswered = false;
    bool m_commitSucceeded = false;
};

} // namespace futures
