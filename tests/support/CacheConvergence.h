#pragma once

#include "engine/TradeAccount.h"
#include "trade/common/PushPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

// Drives an account cache through a sequence of changes to the server's
// book as a trade view hears them: the pushes of every change in the order
// the server sends them, and runs of the view's chain of queries whose
// answers fall at chosen places among those pushes. Pushes sent while no
// view listens are kept by the account and replayed at every rebuild.
//
// Every answer, the runs' and the positions (holdings) the cache asks again
// alike, lands by one rule:
// - An answer given between two pushes of one change holds that change: its
//   later pushes come after the answer that holds them.
// - An answer may be one change ahead of the pushes (a server whose pushes
//   leave through a queue of their own): it holds the change after the last
//   one heard of, whose pushes all come later. Answers never go back: each
//   holds at least what the one before it held.
// The cache asks the positions again (TakeHoldsToAsk) whenever it likes
// outside a run; the answer lands at once or a few pushes later, inside a
// change now and then, ahead of one now and then. A new run or a new view
// drops a question still open. An ask needs a push that changed the
// positions after the positions answer before it: per rebuild, the asks are
// never more than the positions answers such a push followed.
//
// The cache is CHalvaneCache or CStockCache: Reload, QueuePush with a place,
// OnTimer, TakeHoldsToAsk and ReloadHolds.
namespace convergence {

// A few hundred seeds take seconds.
constexpr unsigned kSeeds = 300;

struct TPush {
    int kind = 0;
    std::string json;
    // It changes the positions (holdings) or their frozen lots in the book:
    // a deal, a push of a closing order.
    bool positions = false;
    // The kinds of placing it makes where a live view hears it (not when
    // kept unheard and replayed): counted there.
    std::vector<const char*> lands {};
};

// One change to the book: the pushes the server sends for it, in order.
using TChange = std::vector<TPush>;

// How often each kind of change and of placing its pushes was made, over
// all seeds: a kind the generator never makes fails the test rather than
// passing it silently. Figures (the asks) are kept beside.
class CKinds {
public:
    void Count(const std::string& kind) { ++m_counts[kind]; }
    size_t Of(const std::string& kind) const
    {
        auto found = m_counts.find(kind);
        return found == m_counts.end() ? 0 : found->second;
    }
    void ExpectEach(const std::vector<std::string>& kinds) const
    {
        for (const std::string& kind : kinds)
            EXPECT_GT(Of(kind), 0u) << "never generated: " << kind;
    }
    // A figure kept at its largest.
    void Most(const std::string& figure, size_t value) { m_most[figure] = std::max(m_most[figure], value); }
    // Every count and figure, a line each.
    std::string Report() const
    {
        std::string text;
        for (const auto& [kind, count] : m_counts)
            text += "  " + std::to_string(count) + "  " + kind + "\n";
        for (const auto& [figure, value] : m_most)
            text += "  at most " + std::to_string(value) + "  " + figure + "\n";
        return text;
    }

private:
    std::map<std::string, size_t> m_counts;
    std::map<std::string, size_t> m_most;
};

// Counts `kind` in `kinds`, when there are any.
inline void Count(CKinds* kinds, const char* kind)
{
    if (kinds)
        kinds->Count(kind);
}

// One deal of a fill: its quantity, its price, whether it has an id, the
// second it was made in.
struct TDealPart {
    int quantity = 0;
    double price = 0;
    bool numbered = true;
    int second = 0;
};

// Kinds of change both books make.
inline const char kSeveralDeals[] = "a fill reported by several deals";
inline const char kTwoPrices[] = "an order matched against two resting orders, at two prices";
inline const char kNoId[] = "a deal without an id";
inline const char kFirstRefused[] = "a first push already refused";
inline const char kFirstFilled[] = "a first push already filled";
inline const char kAsTestServer[] = "an order placed and filled as the test server books it";
// Kinds of push both books make, counted where a live view hears them.
inline const char kDealFirst[] = "a deal heard before its working order's push";
inline const char kDealBeforeFirstPush[] = "a deal heard before its order's first push";
inline const char kFirstPushLost[] = "an order's first push lost, its later pushes heard";

// How an order filled at once is first heard of: its first push before its
// deals, after them, or lost.
enum class EFirst { eHeard, eAfterDeals, eLost };

// The kinds a fill of `parts` makes.
inline void CountFill(CKinds* kinds, const std::vector<TDealPart>& parts)
{
    if (parts.size() > 1)
        Count(kinds, kSeveralDeals);
    if (parts.size() > 1 && parts[0].price != parts[1].price)
        Count(kinds, kTwoPrices);
    for (const TDealPart& part : parts)
        if (!part.numbered)
            Count(kinds, kNoId);
}

// Kinds of placing that the driver makes, whatever the cache, each counted
// where it lands.
inline const char kAnswerAhead[] = "an answer holding a change whose pushes all come after it";
inline const char kAnswerInAChange[] = "an answer given while a change is open across it";
inline const char kKeptUnheard[] = "pushes kept while no view listened, replayed by a new view";
inline const char kRefresh[] = "a refresh of a live view";
inline const char kAskedAgain[] = "the positions asked again and answered";
inline const char kAskedInAChange[] = "the positions asked again, answered while a change is open across it";
inline const char kAskedAhead[] = "the positions asked again, answered ahead of a change's pushes";
inline const char kAskedTwice[] = "the positions asked again after an asked answer";
// Orders the trader places while a new view's start-up queries run: their
// pushes heard on either side of the orders answer.
inline const char kOrderBeforeItsAnswerAtStart[] =
    "an order's push heard while a new view's start-up queries run, before the orders answer";
inline const char kOrderAfterItsAnswerAtStart[] =
    "an order's push heard while a new view's start-up queries run, after the orders answer";
inline const std::vector<std::string> kPlacings {kAnswerAhead,
                                                 kAnswerInAChange,
                                                 kKeptUnheard,
                                                 kRefresh,
                                                 kAskedAgain,
                                                 kAskedInAChange,
                                                 kAskedAhead,
                                                 kAskedTwice,
                                                 kOrderBeforeItsAnswerAtStart,
                                                 kOrderAfterItsAnswerAtStart};
// Figures the driver keeps.
inline const char kAsksInARebuild[] = "asks of the positions in one rebuild";

// One run of the chain. Pushes from the end of the run before (or the
// start) up to `start` are heard by a live view (a refresh) or, with
// `newView`, kept by the account (no view listened until a new one
// started). Answer j comes after the first answers[j] pushes; with bit j of
// `ahead` it holds one change more than was heard of.
struct TRun {
    size_t start = 0;
    bool newView = true;
    std::vector<size_t> answers;
    unsigned ahead = 0;
};

// Where an asked positions answer lands, for a written-out case: after the
// first `at` pushes (or where it was asked, when that is later), holding one
// change more than was heard of with `ahead`.
struct TAsked {
    size_t at = 0;
    bool ahead = false;
};

// The push kind of an order, at both servers.
constexpr int kOrderPush = 2;

// The account's list store key of a push kind, as Engine keeps pushes that
// nobody listened to.
inline const char* StoreKey(int kind)
{
    switch (kind) {
    case 1: return "push_money";
    case kOrderPush: return "push_order";
    case 3: return "push_match";
    case 7: return "push_condloss";
    case 8: return "push_addcond";
    case 9: return "push_addloss";
    default: return nullptr;
    }
}

// One to three runs at random places among `pushes` pushes, the first one
// the view's start, the others refreshes or new views; one answer in four
// ahead of the pushes. Mostly the runs end within the first two thirds of
// the pushes: the cache applies the rest on its own.
inline std::vector<TRun> RandomRuns(std::mt19937& random, size_t pushes, size_t steps)
{
    if (random() % 4 != 0)
        pushes = pushes * 2 / 3;
    std::vector<TRun> runs(1 + random() % 3);
    size_t from = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        TRun& run = runs[r];
        run.newView = r == 0 || random() % 2 == 0;
        run.start = from + random() % (pushes - from + 1);
        for (size_t j = 0; j < steps; ++j) {
            run.answers.push_back(run.start + random() % (pushes - run.start + 1));
            if (random() % 4 == 0)
                run.ahead |= 1u << j;
        }
        std::sort(run.answers.begin(), run.answers.end());
        from = run.answers.back();
    }
    return runs;
}

// Hands `changes` to `cache` as placed by `runs`. `stepRecords[j]` are the
// kinds of record answer j loads (tradecommon::CPushPlace); `answer(j, n)`
// stores in the account the answer of step j as the book stood after its
// first n changes. The cache ticks at random between pushes, mostly after
// the last push of a change, and at the end; after a tick outside a run it
// may ask for the positions again, answered where `asked` says (a written
// case: the cache then ticks after every push) or at random.
template <class Cache>
void Drive(Cache& cache, const CTradeAccount& account, const std::vector<TChange>& changes,
           const std::vector<TRun>& runs, const std::vector<unsigned>& stepRecords,
           const std::function<void(size_t step, size_t changes)>& answer, std::mt19937& random,
           CKinds* kinds = nullptr, const std::vector<TAsked>* asked = nullptr)
{
    struct TSent {
        const TPush* push;
        size_t change;
    };
    std::vector<TSent> sent;
    std::vector<size_t> ends; // of each change: how many pushes were sent once it was
    for (size_t c = 0; c < changes.size(); ++c) {
        for (const TPush& push : changes[c])
            sent.push_back({&push, c});
        ends.push_back(sent.size());
    }
    const auto count = [&](const char* kind) { Count(kinds, kind); };
    // The changes in the book once the first `at` pushes were sent.
    const auto changesBefore = [&](size_t at) { return at == 0 ? 0 : sent[at - 1].change + 1; };
    const auto betweenChanges = [&](size_t at) {
        return at == 0 || at >= sent.size() || sent[at].change != sent[at - 1].change;
    };
    size_t holdsStep = 0;
    while (holdsStep + 1 < stepRecords.size() && !(stepRecords[holdsStep] & tradecommon::CPushPlace::eHolds))
        ++holdsStep;

    constexpr size_t kNone = size_t(-1);
    size_t held = 0; // changes the latest answer holds
    // The answer of step `step` landing after the first `at` pushes, one
    // change ahead with `ahead`: stored, and how many changes it holds.
    const auto land = [&](size_t step, size_t at, bool ahead) {
        const size_t heard = changesBefore(at);
        held = std::max(held, std::min(changes.size(), heard + (ahead ? 1 : 0)));
        answer(step, held);
        return held > heard;
    };

    size_t askedAt = kNone; // where the positions asked again are answered
    bool askedAhead = false;
    size_t scripted = 0;
    bool running = false; // a run of the chain goes on
    // Since the last rebuild: the asks, and the positions answers that a
    // push changing the positions followed (`touched`: the latest one was).
    size_t asks = 0;
    size_t followed = 0;
    bool touched = false;
    const auto rebuilt = [&](bool touchedAfterTheAnswer) {
        if (kinds)
            kinds->Most(kAsksInARebuild, asks);
        asks = 0;
        touched = touchedAfterTheAnswer;
        followed = touched ? 1 : 0;
    };
    const auto answerAsked = [&](size_t at) {
        if (askedAt != at)
            return;
        askedAt = kNone;
        count(kAskedAgain);
        if (!betweenChanges(at))
            count(kAskedInAChange);
        if (land(holdsStep, at, askedAhead))
            count(kAskedAhead);
        if (asks > 1)
            count(kAskedTwice);
        cache.ReloadHolds();
        touched = false;
    };
    const auto tick = [&](size_t at) {
        cache.OnTimer();
        if (running || askedAt != kNone || !cache.TakeHoldsToAsk())
            return;
        ++asks;
        EXPECT_LE(asks, followed) << "the positions asked again though no push changed them after their answer";
        // As any answer lands: at once, or a few pushes later.
        size_t when = at;
        askedAhead = false;
        if (asked && scripted < asked->size()) {
            when = std::max(at, (*asked)[scripted].at);
            askedAhead = (*asked)[scripted++].ahead;
        } else if (!asked) {
            when = at + (random() % 2 == 0 ? 0 : random() % 6);
            askedAhead = random() % 4 == 0;
        }
        askedAt = std::min(when, sent.size());
        answerAsked(at);
    };
    // A tick now and then between pushes, and mostly once the pushes of a
    // change are in, as one read brings them.
    const auto hear = [&](size_t i, tradecommon::CPushPlace place) {
        answerAsked(i);
        const TPush& push = *sent[i].push;
        cache.QueuePush(push.kind, push.json, place);
        for (const char* kind : push.lands)
            count(kind);
        if (!running && push.positions && !touched) {
            touched = true;
            ++followed;
        }
        const bool changeIn = betweenChanges(i + 1);
        if (asked || (changeIn ? random() % 4 != 0 : random() % 3 == 0))
            tick(i + 1);
    };

    size_t next = 0;
    for (const TRun& run : runs) {
        if (run.newView)
            askedAt = kNone; // the view that asked is gone
        if (next < run.start)
            count(run.newView ? kKeptUnheard : kRefresh);
        for (; next < run.start; ++next) {
            if (!run.newView)
                hear(next, {});
            else if (const char* key = StoreKey(sent[next].push->kind))
                account.SetFData(key, sent[next].push->json);
        }
        // A question asked before the run is answered before its first
        // query; one answered later is the new run's to ignore.
        answerAsked(next);
        askedAt = kNone;
        running = true;
        // Heard while the run goes on: applied to the lists of the last
        // rebuild, and kept for this one with the answers still to come.
        std::vector<std::pair<size_t, tradecommon::CPushPlace>> kept;
        bool touchedAfterTheAnswer = false;
        for (; next < run.answers.back(); ++next) {
            unsigned after = tradecommon::CPushPlace::eNone;
            for (size_t j = 0; j < stepRecords.size(); ++j)
                if (run.answers[j] > next)
                    after |= stepRecords[j];
            kept.emplace_back(next, tradecommon::CPushPlace(after));
            if (run.newView && sent[next].push->kind == kOrderPush)
                count(after & tradecommon::CPushPlace::eOrders ? kOrderBeforeItsAnswerAtStart
                                                               : kOrderAfterItsAnswerAtStart);
            if (next >= run.answers[holdsStep] && sent[next].push->positions)
                touchedAfterTheAnswer = true;
            hear(next, {});
        }
        for (size_t j = 0; j < stepRecords.size(); ++j) {
            const size_t at = run.answers[j];
            if (land(j, at, (run.ahead >> j) & 1))
                count(kAnswerAhead);
            if (!betweenChanges(at))
                count(kAnswerInAChange);
        }
        cache.Reload();
        rebuilt(touchedAfterTheAnswer);
        for (const auto& [i, place] : kept)
            cache.QueuePush(sent[i].push->kind, sent[i].push->json, place);
        running = false;
        if (asked || random() % 2 == 0)
            tick(next);
    }
    for (; next < sent.size(); ++next)
        hear(next, {});
    // The server is quiet: whatever the cache still asks is answered at
    // once, and it asks nothing more.
    for (int round = 0; round < 3; ++round) {
        answerAsked(sent.size());
        tick(sent.size());
    }
    EXPECT_EQ(askedAt, kNone) << "the cache still asks once the server is quiet";
    rebuilt(false);
}

// The book after each of `steps`, the first `start`; `changes` gets their
// pushes.
template <class Book>
std::vector<Book> Play(const Book& start, const std::vector<std::function<TChange(Book&)>>& steps,
                       std::vector<TChange>& changes)
{
    std::vector<Book> books {start};
    for (const auto& step : steps) {
        books.push_back(books.back());
        changes.push_back(step(books.back()));
    }
    return books;
}

// The book after each of 6 to 23 seeded random changes `change(book,
// random)` makes (an empty one, which could not be made, does not count).
template <class Book, class Change>
std::vector<Book> RandomPlay(const Book& start, std::mt19937& random, Change change, std::vector<TChange>& changes)
{
    std::vector<Book> books {start};
    const size_t count = 6 + random() % 18;
    while (changes.size() < count) {
        Book next = books.back();
        TChange made = change(next, random);
        if (made.empty())
            continue;
        changes.push_back(std::move(made));
        books.push_back(std::move(next));
    }
    return books;
}

// A named case: changes made one after another on a book, heard as `runs`
// place them.
template <class Book>
struct TCase {
    TCase(const char* name, std::vector<std::function<TChange(Book&)>> changes, std::vector<TRun> runs,
          std::vector<TAsked> asked = {})
        : name(name), changes(std::move(changes)), runs(std::move(runs)), asked(std::move(asked))
    {
    }
    const char* name;
    std::vector<std::function<TChange(Book&)>> changes;
    std::vector<TRun> runs;
    // Where the positions asked again are answered, in turn; at once when
    // none is left.
    std::vector<TAsked> asked;
};

// The number of pushes of `changes`.
inline size_t PushCount(const std::vector<TChange>& changes)
{
    size_t count = 0;
    for (const TChange& change : changes)
        count += change.size();
    return count;
}

// Every seed: random changes of `start` that `change(book, random)` makes,
// heard in random runs of a chain of `steps` queries. `drive(books, changes,
// runs, random)` hands the changes to a fresh cache and returns its figures,
// which must be the last book's Figures(). Stops at the first seed that
// fails, which it names. Then every kind of `expected` must have been made:
// the books and `drive` count them in `kinds`.
template <class Book, class Change, class Drive>
void ExpectEverySeedConverges(const Book& start, size_t steps, Change change, Drive drive, const CKinds& kinds,
                              const std::vector<std::string>& expected)
{
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<TChange> changes;
        const std::vector<Book> books = RandomPlay(start, random, change, changes);
        const std::vector<TRun> runs = RandomRuns(random, PushCount(changes), steps);
        EXPECT_EQ(drive(books, changes, runs, random), books.back().Figures());
        if (::testing::Test::HasFailure())
            return;
    }
    kinds.ExpectEach(expected);
    std::printf("%s", kinds.Report().c_str());
}

// Every case, its changes made on `start` and heard as its runs and asks
// place them: `drive(books, changes, runs, random, asked)` as above.
template <class Book, class Drive>
void ExpectCasesConverge(const Book& start, const std::vector<TCase<Book>>& cases, Drive drive)
{
    for (const TCase<Book>& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TChange> changes;
        const std::vector<Book> books = Play(start, c.changes, changes);
        std::mt19937 random(1);
        EXPECT_EQ(drive(books, changes, c.runs, random, &c.asked), books.back().Figures());
    }
}

// A number as printf writes it in `format`.
inline std::string Figure(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A price or an amount as a whole number of millionths, which two ways of
// averaging the same lots agree on.
inline std::string Millionths(double value)
{
    return std::to_string(std::llround(value * 1e6));
}

} // namespace convergence
