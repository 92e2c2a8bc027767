// Who an account cache tells of its changes: the account's latest view; a
// view that is gone is told nothing, and its cache lives on for the next.

#include "tests/futures/CacheFixture.h"
#include "trade/cfd/CorvexCache.h"

#include <memory>

using namespace futures;

namespace {

const char kOrderPush[] = R"({"OrderId":"A1","CommodityNo":"CL","ContractNo":"1906","Direct":"B","Offset":"O",)"
                          R"("OrderVol":"1","OrderState":"1"})";

using CacheLifetimeTest = CacheFixture;

TEST_F(CacheLifetimeTest, TheAccountsNextViewTakesTheCacheOver)
{
    // On the heap so that the test can destroy this view while the cache is still in use.
    auto first = std::make_unique<TestCacheOwner>();
    CHalvaneCache::CCacheList& list = CHalvaneCache::GetCacheList();
    EXPECT_EQ(&list, &CHalvaneCache::GetCacheList());
    MakeCache();
    // MakeCache has already bound the cache to the fixture's owner. Asking again for the same
    // account must return the same object and only change whom it tells.
    CHalvaneCache* mine = CHalvaneCache::GetCache(list, account, first.get());
    EXPECT_EQ(mine, cache);
    EXPECT_EQ(mine->Owner(), first.get());

    // Another account's cache in the same list ticks on its own.
    const CTradeAccount other(CTradeAccount::EType(4), CTradeAccount::ECashType(1), account.m_id);
    // The id and cash type equal the first account's, so the lookup has to tell the two caches
    // apart by account type.
    TestCacheOwner otherView;
    CHalvaneCache* theirs = CHalvaneCache::GetCache(list, other, &otherView, TFlavour::Cfd());
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(CHalvaneCache::Find(list, other), theirs);

    TestCacheOwner second;
    EXPECT_EQ(CHalvaneCache::GetCache(list, account, &second), mine);
    EXPECT_EQ(CHalvaneCache::Find(list, account), mine);
    EXPECT_EQ(mine->Owner(), &second);

    // The order push raises eOrders. The empty funds push changes nothing but still leads to a
    // notification, with flags 0, so a view must expect calls without change bits.
    mine->QueuePush(CHalvaneCache::ePushOrder, kOrderPush);
    theirs->QueuePush(CHalvaneCache::ePushMoney, "{}");
    Tick();
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(second.calls, std::vector<int> {CHalvaneCache::eOrders});
    EXPECT_EQ(otherView.calls, std::vector<int> {0});

    // The old view going later leaves the new one in charge.
    first.reset();
    // A view that goes may clear the cache's owner only if it is still the current one. Otherwise
    // destroying the first view would cut off the second.
    EXPECT_EQ(mine->Owner(), &second);
    mine->QueuePush(CHalvaneCache::ePushOrder, kOrderPush);
    Tick();
    EXPECT_EQ(second.calls.size(), 2u);
}

TEST_F(CacheLifetimeTest, TheCfdPluginsCachesReadTheCfdWay)
{
    const CTradeAccount cfd(CTradeAccount::EType(4), CTradeAccount::ECashType(1), "C" + account.m_id);
    TestCacheOwner view;
    corvex::CCorvexCache::CCacheList& list = corvex::CCorvexCache::GetCacheList();
    CHalvaneCache* mine = corvex::CCorvexCache::GetCache(list, cfd, &view);
    ASSERT_NE(mine, nullptr);
    // Compared by address: the cache has to refer to the one shared CFD flavour, not to a copy of
    // it.
    EXPECT_EQ(&mine->Flavour(), &TFlavour::Cfd());
    EXPECT_EQ(corvex::CCorvexCache::GetCache(list, cfd, &view), mine);
    EXPECT_EQ(CHalvaneCache::Find(list, cfd), mine);
    // Both numbers are given and differ, so the result shows which one is read: the CFD flavour
    // puts OrderNo "N1" into SystemNo and passes over "S1".
    mine->QueuePush(CHalvaneCache::ePushOrder,
                    R"({"OrderId":"A1","CommodityNo":"CL","ContractNo":"1906","OrderNo":"N1","SystemNo":"S1"})");
    Tick();
    ASSERT_EQ(mine->Orders().size(), 1u);
    EXPECT_EQ(mine->Orders()[0].SystemNo, "N1");
}

TEST_F(CacheLifetimeTest, AViewThatIsGoneIsToldNothing)
{
    auto view = std::make_unique<TestCacheOwner>();
    MakeCache();
    CHalvaneCache::CCacheList& list = CHalvaneCache::GetCacheList();
    ASSERT_EQ(CHalvaneCache::GetCache(list, account, view.get()), cache);
    cache->QueuePush(CHalvaneCache::ePushOrder, kOrderPush);
    // The view goes between queueing and the tick, so the tick must find no owner rather than a
    // dangling pointer.
    view.reset();
    EXPECT_EQ(cache->Owner(), nullptr);

    // The pushes are still applied; the cache stays in the list.
    Tick();
    EXPECT_EQ(cache->Orders().size(), 1u);
    EXPECT_EQ(CHalvaneCache::Find(list, account), cache);

    TestCacheOwner next;
    EXPECT_EQ(CHalvaneCache::GetCache(list, account, &next), cache);
    EXPECT_EQ(cache->Orders().size(), 1u);
    cache->QueuePush(CHalvaneCache::ePushMoney, "{}");
    Tick();
    // Only the funds push is told. The order applied while nobody was listening is in the list,
    // but its eOrders bit is not kept for the next view.
    EXPECT_EQ(next.calls, std::vector<int> {0});
}

} // namespace
