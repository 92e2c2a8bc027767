#pragma once

#include "tests/peers/TestTradeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Runs of a trade view's chain of standing queries against the test trade
// server, with pushes heard at a chosen place among the run's answers: the
// server holds the chain's queries back and answers each when released, so
// the answers given before the place are those of the account before the
// change, and those after it hold the change, as a real server's would. The
// pushes of the change may also be split: the first ones heard at the place,
// the others only after the run, as a server whose pushes lag behind its
// answers sends them (none at the place: the answers are ahead of them).
// With the server's answers held (SetHoldAnswers): a condition for the
// fixture's pump that lets them go one at a time and holds once the server
// has received more than `step` of a chain's queries (`words`) from its
// `from`-th request on, the last one's answer held, or once `over()`. What
// the trader sends next waits behind that query.
inline std::function<bool()> ReleaseUntilQuery(peers::TestTradeServer& server, std::vector<std::string> words,
                                               size_t from, size_t step, std::function<bool()> over)
{
    return [&server, words = std::move(words), from, step, over = std::move(over)] {
        const auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
        size_t queries = 0;
        for (size_t i = from; i < received.size(); ++i)
            queries += size_t(std::count(words.begin(), words.end(), received[i].word));
        if (queries > step || over())
            return true;
        if (server.HeldCount() > 0)
            server.ReleaseAnswer();
        return false;
    };
}

// The lines of figures only one side holds, each named by its side: what a
// failed comparison of the cache's figures with the server's shows.
inline std::string FiguresApart(const std::multiset<std::string>& cache, const std::multiset<std::string>& server)
{
    std::string apart;
    for (const std::string& line : cache)
        if (cache.count(line) != server.count(line))
            apart += "the cache's " + line + "\n";
    for (const std::string& line : server)
        if (cache.count(line) != server.count(line))
            apart += "the server's " + line + "\n";
    return apart;
}

class CPlacedPushes {
public:
    using Answers = std::map<std::string, std::string>; // by command word
    using Pushes = std::vector<std::pair<uint8_t, std::string>>;

    struct THooks {
        std::function<void()> refresh;                                 // starts a run
        std::function<bool()> running;                                // its chain waits
        std::function<bool(const std::function<bool()>&)> runUntil;   // the fixture's pump
        // Asks the account's server something and waits for the answer:
        // every push sent before it has been heard then.
        std::function<bool()> probe;
        std::function<bool()> applied; // the cache applied its queue and asks nothing
    };

    // `words`: the command words of the chain's queries; the pushes go to
    // the connections of `account`.
    CPlacedPushes(peers::TestTradeServer& server, std::string account, std::vector<std::string> words, THooks hooks)
        : m_server(server), m_account(std::move(account)), m_words(std::move(words)), m_hooks(std::move(hooks))
    {
    }
    size_t Steps() const { return m_words.size(); }

    void SetAnswers(const Answers& answers)
    {
        for (const auto& [word, text] : answers)
            m_server.SetAnswer(word, text);
    }

    // A run whose first `answered` answers are `before`'s, then the first
    // `heard` of `pushes`, then `after`'s answers, the other pushes after the
    // run; `answered` equal to Steps() hears them all after the run. True
    // once the run and the pushes were applied.
    bool Run(size_t answered, const Answers& before, const Answers& after, const Pushes& pushes,
             size_t heard = size_t(-1))
    {
        const Pushes first(pushes.begin(), pushes.begin() + std::ptrdiff_t(std::min(heard, pushes.size())));
        const Pushes later(pushes.begin() + std::ptrdiff_t(first.size()), pushes.end());
        SetAnswers(before);
        for (const std::string& word : m_words)
            m_server.HoldBack(word);
        m_hooks.refresh();
        bool held = true;
        for (size_t step = 0; step < Steps() && held; ++step) {
            held = m_hooks.runUntil([&] { return m_server.HeldBackCount() == 1; });
            EXPECT_TRUE(held) << "no query " << step << " to answer";
            if (step == answered)
                Change(after, first);
            m_server.ReleaseHeldBack();
        }
        for (const std::string& word : m_words)
            m_server.HoldBack(word, false);
        const bool done = held && m_hooks.runUntil([&] { return !m_hooks.running(); });
        EXPECT_TRUE(done) << "the run did not end";
        Change(after, answered >= Steps() ? pushes : later);
        return done && Settle();
    }

    // A run started once the change was made, nothing heard during it.
    bool CleanRun(const Answers& after)
    {
        SetAnswers(after);
        m_hooks.refresh();
        const bool done = m_hooks.runUntil([&] { return !m_hooks.running(); });
        EXPECT_TRUE(done) << "the clean run did not end";
        return done && Settle();
    }

    // One row of a table: whichever place among a run's answers the pushes
    // are heard at, and however many of them only after the run, the
    // figures after the run are those of a clean run started after the
    // change.
    void ExpectEveryPlace(const std::string& name, const Answers& before, const Answers& after, const Pushes& pushes,
                          const std::function<std::vector<std::string>()>& figures)
    {
        ASSERT_TRUE(CleanRun(after)) << name;
        const std::vector<std::string> expected = figures();
        for (size_t answered = 0; answered <= Steps(); ++answered) {
            for (size_t heard = answered < Steps() ? 0 : pushes.size(); heard <= pushes.size(); ++heard) {
                SCOPED_TRACE(name + ", " + std::to_string(heard) + " of its pushes heard after "
                             + std::to_string(answered) + " of " + std::to_string(Steps()) + " answers");
                ASSERT_TRUE(Run(answered, before, after, pushes, heard));
                EXPECT_EQ(figures(), expected);
            }
        }
    }

private:
    void Change(const Answers& after, const Pushes& pushes)
    {
        for (const auto& [kind, json] : pushes)
            m_server.SendPush(kind, json, m_account);
        SetAnswers(after);
    }
    bool Settle()
    {
        const bool heard = m_hooks.probe();
        EXPECT_TRUE(heard) << "the probe was not answered";
        const bool applied = heard && m_hooks.runUntil(m_hooks.applied);
        EXPECT_TRUE(applied) << "the cache still holds pushes";
        return applied;
    }

    peers::TestTradeServer& m_server;
    std::string m_account;
    std::vector<std::string> m_words;
    THooks m_hooks;
};
