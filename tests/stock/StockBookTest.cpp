/*
 * Places, cancels and refuses stock orders through client requests against the fixture's server,
 * then checks both the direct answers and the pushes that follow. Requests go through Commit,
 * pushes gather in the window as pairs of kind and JSON text, and a listener must be committed
 * first for them to be awaited. Order state is read back separately, by querying the server and
 * letting the stock cache parse the answer.
 */
#include "engine/NumberText.h"
#include "engine/JsonAnswer.h"
#include "tests/stock/StockServerFixture.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/futures/QueryPushRequest.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/QueryMaxEntrustAmountRequest.h"
#include "trade/stock/StockCache.h"

using futures::TRequestFamily;
using namespace mirrel;

namespace {

class StockBookTest : public StockServerFixture {
protected:
    void Listen()
    {
        auto* listener = new futures::CQueryPushRequest(TRequestFamily::Stock());
        listener->m_account = account;
        window.CommitRequest(listener);
    }
    // Takes a reference for the caller, so the answer fields can still be read after Commit; each
    // caller must Release it. An action of 0 places an order, while 1 cancels the one named by id.
    CEntrustRequest* Order(int action, int tradeType, int qty, double price, const std::string& id = {})
    {
        auto* r = new CEntrustRequest;
        r->AddRef();
        r->action = action;
        r->trade_type = tradeType;
        r->order_qty = qty;
        r->order_price = price;
        r->stock = CStock('H', "00700");
        r->order_id = id;
        return r;
    }
    std::vector<int> PushKinds() const
    {
        std::vector<int> kinds;
        for (const auto& push : window.pushes)
            kinds.push_back(push.first);
        return kinds;
    }
    // The account's orders as the server lists them, read by the cache.
    std::vector<TStockOrderRecord> ServerOrders()
    {
        auto* query = new futures::CQueryOrderRequest(TRequestFamily::Stock());
        EXPECT_TRUE(Commit(query));
        CStockCache* cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, nullptr);
        // The cache reads what the query just stored under this account key, so the query has to
        // succeed first.
        EXPECT_TRUE(cache->ParseOrders(account.GetData("stock_order")));
        return cache->Orders();
    }
};

} // namespace

TEST_F(StockBookTest, ACrossingBuyFillsAtOnceAndARestingOneWaitsUntilDeleted)
{
    Listen();
    CEntrustRequest* crossing = Order(0, 6, 100, 388.4);
    ASSERT_TRUE(Commit(crossing));
    EXPECT_EQ(crossing->m_errno, 0) << crossing->m_message;
    EXPECT_FALSE(crossing->answer_order_id.empty());
    // Pushes arrive apart from the order's answer, so wait for them before checking their exact
    // sequence: two for the order, one for the deal, one for the funds.
    ASSERT_TRUE(RunUntil([&] { return window.pushes.size() >= 4; }));
    EXPECT_EQ(PushKinds(), (std::vector<int>{2, 2, 3, 1}));
    CJsonAnswer first, update;
    ASSERT_TRUE(first.Parse(window.pushes[0].second));
    ASSERT_TRUE(update.Parse(window.pushes[1].second));
    EXPECT_EQ(first["StreamId"].Text(), "0");
    EXPECT_EQ(first["OrderNo"].Text(), crossing->answer_order_id);
    EXPECT_EQ(update["OSQty"].Text(), "0");
    EXPECT_EQ(update["MatchPrice"].Text(), "388.400");
    // The funds push values the holdings as the funds answer does, at the
    // last price 388.2: 1,000 shares bought at 350 and 100 at 388.4.
    CJsonAnswer funds;
    ASSERT_TRUE(funds.Parse(window.pushes[3].second));
    EXPECT_EQ(funds["CurrencyNo"].Text(), "HKD");
    // 1,000 × (388.2 - 350) = 38,200, less 100 × (388.4 - 388.2) = 20, gives 38,180.
    EXPECT_NEAR(DecimalOr(funds["PositionProfit"].Text(), 0), 38180.0, 0.05); // the quote is a float
    // Equity exceeds the balance by the market value of the holdings: 1,100 × 388.2 = 427,020.
    EXPECT_NEAR(DecimalOr(funds["CurEquity"].Text(), 0) - DecimalOr(funds["CurBalance"].Text(), 0), 427020.0, 0.05);
    crossing->Release();

    // Drops the first order's pushes so the count and kinds below cover the resting order alone.
    window.pushes.clear();
    CEntrustRequest* resting = Order(0, 0, 200, 380);
    ASSERT_TRUE(Commit(resting));
    // Copied before Release, since the request may not outlive it; the cancels need the id later.
    const std::string id = resting->answer_order_id;
    resting->Release();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(RunUntil([&] { return window.pushes.size() >= 2; }));
    EXPECT_EQ(PushKinds(), (std::vector<int>{2, 1}));
    auto orders = ServerOrders();
    // The filled order is still listed, first, so the resting one is at index 1.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].orderNo, id);
    EXPECT_EQ(orders[1].osQty, 200);

    CEntrustRequest* cancel = Order(1, 0, 200, 380, id);
    ASSERT_TRUE(Commit(cancel));
    EXPECT_EQ(cancel->m_errno, 0) << cancel->m_message;
    cancel->Release();
    orders = ServerOrders();
    EXPECT_EQ(orders[1].osQty, 0);
    // Cancelled twice: refused.
    CEntrustRequest* again = Order(1, 0, 200, 380, id);
    // Commit still succeeds for a refused request; the refusal shows in m_errno.
    ASSERT_TRUE(Commit(again));
    EXPECT_EQ(again->m_errno, 1);
    again->Release();
}

TEST_F(StockBookTest, RefusalsAndLookups)
{
    CEntrustRequest* sell = Order(0, 7, 5000, 388);
    ASSERT_TRUE(Commit(sell));
    EXPECT_EQ(sell->m_errno, 1);
    EXPECT_EQ(sell->m_message, "可卖数量不足");
    EXPECT_TRUE(sell->answer_order_id.empty());
    sell->Release();

    auto* max = new CQueryMaxEntrustAmountRequest;
    max->AddRef();
    max->stock = CStock('H', "00700");
    max->side = "Sell";
    ASSERT_TRUE(Commit(max));
    EXPECT_EQ(max->m_errno, 0);
    // All 1,000 held shares remain sellable, so the refused sell above tied up none.
    EXPECT_EQ(max->max_qty, 1000);
    max->Release();

    auto* change = new futures::CChangePwdRequest(TRequestFamily::Stock());
    change->old_password = "00000000000000000000000000000000";
    change->new_password = "11111111111111111111111111111111";
    ASSERT_TRUE(Commit(change));
    // No reference was taken on this request, so its result is read from the window's latest
    // answer.
    EXPECT_EQ(window.answers.back().errNo, 1);
    EXPECT_EQ(window.answers.back().message, "旧的登录密码不正确！");
}
