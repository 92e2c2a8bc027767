#pragma once

#include "trade/common/GuardLock.h"
#include "trade/common/PushPlace.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class CRequestDelegate;
class CTradeRequest;

namespace tradecommon {

// The chain of standing queries a trade view runs before it rebuilds its
// account cache: one query at a time, each committed once the one before it
// was answered without an error, then the rebuild. A run is known by the id
// of the query it waits for, learnt before the query is committed (its
// answer may come inside the commit): an answer to anything else, an older
// run's included, changes nothing, so a new run simply takes over. A query
// is waited for until its answer comes, however late: it may sit in the
// account's queue behind a slow request for long before it goes out, and
// the link answers every request it took (a server answer, or 801 once the
// link is lost; an answer that stops coming on the wire loses the link after
// CTradeServer::kAnswerWaitMs). A failed step ends the run.
//
// Pushes heard while a run goes on are kept for its rebuild, each with its
// place among the run's answers (CPushPlace): the kinds of record answered
// after it, whose answers hold its effects already. While no run goes on
// nothing is kept (the next run's answers hold it all); a run that keeps
// more than kMaxKept pushes starts again, its answers then holding them.
//
// Once a run is over, the cache may not tell whether the positions answer
// already held what a push did to them (CFillLedger): the chain then asks
// that step again outside any run, one query at a time, and the cache loads
// its answer, which the same rule judges again. A new run drops the
// question: its own answers hold everything.
class CSessionChain {
public:
    // A push kept for the rebuild.
    struct TPush {
        int kind = 0;
        std::string json;
        CPushPlace place;
    };

    // What the view gives its chain.
    class CHost {
    public:
        // The query of the step (0 first) with the view's account, or null
        // when the chain has no such step.
        virtual CTradeRequest* MakeChainStep(int step) = 0;
        // The kinds of record the step's answer loads (CPushPlace::ERecords).
        virtual unsigned RecordsOfStep(int step) const = 0;
        // Every step was answered: rebuild the cache from the stored
        // answers, then apply the kept pushes in the order heard.
        virtual void RebuildFromChain(const std::vector<TPush>& pushes) = 0;
        // The step was answered with an error; the run is over.
        virtual void ChainStepFailed(int step) = 0;
        // The step asked again (AskAgain) was answered without an error:
        // load its list again.
        virtual void StepAnsweredAgain(int step) = 0;

    protected:
        ~CHost() = default;
    };

    // Room for the pushes of a run that waits long for its answers.
    static constexpr size_t kMaxKept = 4096;

    CSessionChain(CRequestDelegate& delegate, CHost& host, int steps);

    // Starts a new run at the first step; the old run's kept pushes go.
    void Start();
    // A query is waited for.
    bool IsRunning() const { return m_waitId != 0; }
    // What 刷新 does: a new run unless one goes on, which brings everything
    // a new one would.
    void Refresh()
    {
        if (!IsRunning())
            Start();
    }
    // An answer the view heard; true when it was the one the run, or the
    // step asked again, waited for.
    bool OnAnswer(const CTradeRequest& answer);
    // Asks the query of `step` again outside a run; its answer goes to
    // CHost::StepAnsweredAgain unless a run starts first.
    void AskAgain(int step);
    // A step asked again is waited for.
    bool IsAsking() const { return m_askId != 0; }
    // A push the view heard.
    void OnPush(int kind, const std::string& json);
    // A push as the session hands it over, read within the length the server
    // gave whatever follows it: kept for a run and queued in the cache.
    template <class Cache>
    void HearPush(Cache* cache, int kind, const char* text, int length)
    {
        if (!cache || !text || length < 0)
            return;
        const std::string push(text, strnlen(text, size_t(length)));
        OnPush(kind, push);
        cache->QueuePush(kind, push);
    }
    size_t KeptCount() const { return m_kept.size(); }
    // Runs started so far.
    int RunCount() const { return m_runs; }

    // How a run ends in an account cache: the answers the account stored,
    // then the kept pushes in the order heard, then one notice with
    // `allChanges` to the cache's owner. A rebuild asked for while one runs
    // (from that notice) does nothing.
    template <class Cache>
    void Rebuild(Cache* cache, const std::vector<TPush>& pushes, int allChanges)
    {
        if (m_rebuilding || !cache)
            return;
        CGuardLock lock(m_rebuilding);
        cache->Reload();
        for (const TPush& push : pushes)
            cache->QueuePush(push.kind, push.json, push.place);
        if (cache->TakeChanged())
            if (auto* owner = cache->Owner())
                owner->OnNotify(allChanges);
    }

    // After a cache tick: once no run goes on and no step asked again is
    // waited for, asks `holdsStep` again when the cache could not tell
    // whether the positions (holdings) answer held what a push did to them.
    template <class Cache>
    void AskAgainIfUnsure(Cache* cache, int holdsStep)
    {
        if (cache && !IsRunning() && !IsAsking() && cache->TakeHoldsToAsk())
            AskAgain(holdsStep);
    }
    // How the positions asked again end in the cache: loaded, then one
    // notice with `holdsChanges` to the cache's owner.
    template <class Cache>
    void ReloadHolds(Cache* cache, int holdsChanges)
    {
        if (!cache)
            return;
        cache->ReloadHolds();
        if (auto* owner = cache->Owner())
            owner->OnNotify(holdsChanges);
    }

private:
    void CommitStep();
    // Where a push heard now stands: every step from the one waited for on
    // is answered after it.
    CPushPlace PlaceNow() const;

    CRequestDelegate& m_delegate;
    CHost& m_host;
    const int m_steps;
    int m_step = 0;   // the step waited for: also how many were answered
    int m_waitId = 0; // the query waited for; 0: no run goes on
    int m_askId = 0;  // the step asked again waited for; 0: none
    int m_askStep = 0;
    int m_runs = 0;
    std::vector<TPush> m_kept;
    int m_rebuilding = 0;
};

} // namespace tradecommon
