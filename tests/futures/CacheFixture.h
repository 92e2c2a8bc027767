#pragma once

#include "engine/TradeAccount.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneCache.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

// Stands in for the account's view: notes every notification.
class TestCacheOwner : public futures::CCacheOwner {
public:
    void OnNotify(int& flags) override { calls.push_back(flags); }
    std::vector<int> calls;
};

// The process-wide cache list set up before the test's virtual loop exists,
// so the product's own tick runs on a loop these tests never turn; each test
// arms the same tick on its virtual loop instead.
struct CacheListFirst {
    CacheListFirst() { futures::CHalvaneCache::GetCacheList(); }
};

// 2019-06-08 13:20:00 UTC.
inline std::time_t CacheFixedClock() { return 1560000000; }

// A cache of a fresh account on the virtual clock, with its log file in a
// temporary program folder, local time UTC and a fixed log clock.
class CacheFixture : public ::testing::Test {
protected:
    CacheFixture();
    ~CacheFixture() override;

    // A cache of a new account of the flavour's type, owned by `owner`.
    futures::CHalvaneCache* MakeCache(const futures::TFlavour& flavour = futures::TFlavour::Futures());
    // One cache tick on the virtual clock.
    void Tick() { scope.Advance(futures::CHalvaneCache::kTickMs); }
    // What the account's log file holds for the fixed day.
    std::string LogText() const;
    std::vector<std::string> LogLines() const;

    // {"errno":"0","message":"","body":{"list":[rows]}}
    static std::string ListAnswer(const std::string& rows);

    static constexpr const char* kStamp = "2019-06-08 13:20:00";

    CacheListFirst listFirst;
    VirtualLoopScope scope;
    ProgramHome home;
    TestCacheOwner owner;
    CTradeAccount account;
    futures::CHalvaneCache* cache = nullptr;

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};
