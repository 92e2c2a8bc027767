#pragma once

#include "engine/TradeAccount.h"
#include "trade/common/PushPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Drives an account cache through a sequence of changes to the server's
// book as a trade view hears them: the pushes of every change in the order
// the server sends them, and runs of the view's chain of queries whose
// answers fall at chosen places among those pushes. A change is in the book
// from its first push on, so an answer given between two pushes of one
// change already holds that change: its later pushes come after the answer
// that holds them. Pushes sent while no view listens are kept by the
// account and replayed at every rebuild.
//
// The cache is CHalvaneCache or CStockCache: Reload, QueuePush with a place
// and OnTimer.
namespace convergence {

// A few hundred seeds take seconds.
constexpr unsigned kSeeds = 300;

struct TPush {
    int kind = 0;
    std::string json;
};

// One change to the book: the pushes the server sends for it, in order.
using TChange = std::vector<TPush>;

// One run of the chain. Pushes from the end of the run before (or the
// start) up to `start` are heard by a live view (a refresh) or, with
// `newView`, kept by the account (no view listened until a new one
// started). Answer j comes after the first answers[j] pushes.
struct TRun {
    size_t start = 0;
    bool newView = true;
    std::vector<size_t> answers;
};

// The account's list store key of a push kind, as Engine keeps pushes that
// nobody listened to.
inline const char* StoreKey(int kind)
{
    switch (kind) {
    case 1: return "push_money";
    case 2: return "push_order";
    case 3: return "push_match";
    case 7: return "push_condloss";
    case 8: return "push_addcond";
    case 9: return "push_addloss";
    default: return nullptr;
    }
}

// One to three runs at random places among `pushes` pushes, the first one
// the view's start, the others refreshes or new views.
inline std::vector<TRun> RandomRuns(std::mt19937& random, size_t pushes, size_t steps)
{
    std::vector<TRun> runs(1 + random() % 3);
    size_t from = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        TRun& run = runs[r];
        run.newView = r == 0 || random() % 2 == 0;
        run.start = from + random() % (pushes - from + 1);
        for (size_t j = 0; j < steps; ++j)
            run.answers.push_back(run.start + random() % (pushes - run.start + 1));
        std::sort(run.answers.begin(), run.answers.end());
        from = run.answers.back();
    }
    return runs;
}

// Hands `changes` to `cache` as placed by `runs`. `stepRecords[j]` are the
// kinds of record answer j loads (tradecommon::CPushPlace); `answer(j, n)`
// stores in the account the answer of step j as the book stood after its
// first n changes. The cache ticks at random between pushes and once at the
// end.
template <class Cache>
void Drive(Cache& cache, const CTradeAccount& account, const std::vector<TChange>& changes,
           const std::vector<TRun>& runs, const std::vector<unsigned>& stepRecords,
           const std::function<void(size_t step, size_t changes)>& answer, std::mt19937& random)
{
    struct TSent {
        TPush push;
        size_t change;
    };
    std::vector<TSent> sent;
    for (size_t c = 0; c < changes.size(); ++c)
        for (const TPush& push : changes[c])
            sent.push_back({push, c});
    // The changes in the book once the first `at` pushes were sent.
    const auto changesBefore = [&](size_t at) { return at == 0 ? 0 : sent[at - 1].change + 1; };
    const auto hear = [&](size_t i, tradecommon::CPushPlace place) {
        cache.QueuePush(sent[i].push.kind, sent[i].push.json, place);
        if (random() % 3 == 0)
            cache.OnTimer();
    };

    size_t next = 0;
    for (const TRun& run : runs) {
        for (; next < run.start; ++next) {
            if (run.newView) {
                if (const char* key = StoreKey(sent[next].push.kind))
                    account.SetFData(key, sent[next].push.json);
            } else {
                hear(next, {});
            }
        }
        // Heard while the run goes on: applied to the lists of the last
        // rebuild, and kept for this one with the answers still to come.
        std::vector<std::pair<size_t, tradecommon::CPushPlace>> kept;
        for (; next < run.answers.back(); ++next) {
            unsigned after = tradecommon::CPushPlace::eNone;
            for (size_t j = 0; j < stepRecords.size(); ++j)
                if (run.answers[j] > next)
                    after |= stepRecords[j];
            kept.emplace_back(next, tradecommon::CPushPlace(after));
            hear(next, {});
        }
        for (size_t j = 0; j < stepRecords.size(); ++j)
            answer(j, changesBefore(run.answers[j]));
        cache.Reload();
        for (const auto& [i, place] : kept)
            cache.QueuePush(sent[i].push.kind, sent[i].push.json, place);
        if (random() % 2 == 0)
            cache.OnTimer();
    }
    for (; next < sent.size(); ++next)
        hear(next, {});
    cache.OnTimer();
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
    const char* name;
    std::vector<std::function<TChange(Book&)>> changes;
    std::vector<TRun> runs;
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
// fails, which it names.
template <class Book, class Change, class Drive>
void ExpectEverySeedConverges(const Book& start, size_t steps, Change change, Drive drive)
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
}

// Every case, its changes made on `start` and heard as its runs place them,
// driven as above.
template <class Book, class Drive>
void ExpectCasesConverge(const Book& start, const std::vector<TCase<Book>>& cases, Drive drive)
{
    for (const TCase<Book>& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TChange> changes;
        const std::vector<Book> books = Play(start, c.changes, changes);
        std::mt19937 random(1);
        EXPECT_EQ(drive(books, changes, c.runs, random), books.back().Figures());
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
