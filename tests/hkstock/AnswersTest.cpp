/*
 * Feeds hand-written JSON answers straight into the Hong Kong stock requests and checks the error
 * code, message, rows and values they leave behind, with no server or link. A test builds a
 * request in a Held, passes text through Answer, and then reads the request's public fields.
 * ListAnswer wraps rows in a success envelope, and Holding supplies one row for it. Several tests
 * answer the same request twice, so that results left from a good answer would show up after a bad
 * one.
 */
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"
#include "trade/hkstock/QueryMoneyExRequest.h"
#include "trade/hkstock/QueryMoneyRequest.h"
#include "trade/hkstock/QueryOrderRequest.h"

#include <gtest/gtest.h>

#include <string>

using namespace sablon;
using namespace sablon::records;

namespace {

// Hands an answer to a request as its trade server does.
template <class T>
void Answer(T& request, std::string text)
{
    // The text is taken by value because the hook wants a writable buffer; the caller's string
    // stays untouched.
    request._OnResponse(text.data(), int(text.size()));
}

// Gives the request up through Release when the scope ends, including when a failed ASSERT leaves
// the test early. Don't copy a Held: both copies would release the same request.
template <class T>
struct Held {
    T* r = new T;
    ~Held() { r->Release(); }
    T* operator->() { return r; }
};

std::string ListAnswer(const std::string& items)
{
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[" + items + "]}}";
}

// The quantities differ from one another, so a sum that takes the wrong field gives a wrong total.
std::string Holding(const char* market)
{
    return std::string("{\"Market\":\"") + market
        + "\",\"StockCode\":\"00700\",\"StockName\":\"腾讯控股\",\"Qty\":\"1000\",\"T+1Qty\":\"200\","
          "\"T+2Qty\":\"300\",\"QtyOnHold\":\"100\",\"FreezeQty\":\"50\",\"DTDCQty\":\"0\",\"AvgPrice\":\"320.2\"}";
}

} // namespace

TEST(HkAnswers, HoldingsComputeTheTotalAndTheSellableQuantityByMarket)
{
    struct Case {
        const char* market;
        const char* total;
        const char* sellable;
    };
    // The total is 1000 + 200 + 300 = 1500 everywhere. For hk and us the sellable part is 1500 -
    // 100 on hold - 50 frozen = 1350. For sh and sz the 300 of T+2Qty don't count either, which
    // leaves 1050.
    const Case cases[] = {{"sh", "1500", "1050"}, {"sz", "1500", "1050"}, {"hk", "1500", "1350"}, {"us", "1500", "1350"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        Held<CQueryHoldRequest> hold;
        Answer(*hold.r, ListAnswer(Holding(c.market)));
        EXPECT_EQ(hold->m_errno, 0);
        ASSERT_EQ(hold->m_rows.size(), 1u);
        ASSERT_EQ(hold->m_rows[0].size(), size_t(eHoldFields));
        EXPECT_EQ(hold->m_rows[0][eHoldName], "腾讯控股");
        EXPECT_EQ(hold->m_rows[0][eHoldAvgPrice], "320.2");
        EXPECT_EQ(hold->m_rows[0][eHoldTotal], c.total);
        EXPECT_EQ(hold->m_rows[0][eHoldSellable], c.sellable);
    }
    // Quantities no holding reaches stay numbers, without overflow.
    Held<CQueryHoldRequest> huge;
    // The expected figures follow from limiting each quantity to 1,000,000,000,000,000 either way:
    // three of them make the total, and subtracting the negative hold adds a fourth to the
    // sellable quantity.
    Answer(*huge.r, ListAnswer("{\"Market\":\"hk\",\"Qty\":\"9223372036854775807\",\"T+1Qty\":\"9223372036854775807\","
                               "\"T+2Qty\":\"9223372036854775807\",\"QtyOnHold\":\"-9223372036854775807\"}"));
    ASSERT_EQ(huge->m_rows.size(), 1u);
    EXPECT_EQ(huge->m_rows[0][eHoldTotal], "3000000000000000");
    EXPECT_EQ(huge->m_rows[0][eHoldSellable], "4000000000000000");
}

TEST(HkAnswers, OrderDateTimesSplitIntoDateAndTimeAndShortOnesAreSafe)
{
    struct Case {
        const char* stamp;
        const char* date;
        const char* time;
    };
    // The date comes from the first eight characters and the time from the last six, so the two
    // may overlap: "20261217" gives the time 26:12:17 out of "261217".
    const Case cases[] = {
        {"20261217093015", "2026-12-17", "09:30:15"},
        {"20261217", "2026-12-17", "26:12:17"},
        // A part of another length is shown as it stands, as in the stock lists.
        {"093015", "093015", "09:30:15"},
        {"0930", "0930", "0930"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        Held<CQueryOrderRequest> orders;
        Answer(*orders.r, ListAnswer(std::string("{\"OrderID\":\"H1\",\"DateTime\":\"") + c.stamp + "\"}"));
        ASSERT_EQ(orders->m_rows.size(), 1u);
        ASSERT_EQ(orders->m_rows[0].size(), size_t(eOrderFields));
        EXPECT_EQ(orders->m_rows[0][eOrderDate], c.date);
        EXPECT_EQ(orders->m_rows[0][eOrderTime], c.time);
        EXPECT_EQ(orders->m_rows[0][eOrderId], "H1");
    }
}

TEST(HkAnswers, RefusalsKeepTheMessageAndEmptyTheLists)
{
    // The error code may come as a JSON string or as a number; both must read as 5.
    for (const char* code : {"\"5\"", "5"}) {
        SCOPED_TRACE(code);
        const std::string refused = std::string("{\"errno\":") + code + ",\"message\":\"资金不足\"}";
        Held<CEntrustRequest> order;
        // A stale id must not survive a refusal, or it would pass for the id of a new order.
        order->m_newOrderId = "old";
        Answer(*order.r, refused);
        EXPECT_EQ(order->m_errno, 5);
        EXPECT_EQ(order->m_message, "资金不足");
        EXPECT_EQ(order->m_newOrderId, "");

        Held<CQueryOrderRequest> orders;
        Answer(*orders.r, ListAnswer("{\"OrderID\":\"H1\"}"));
        ASSERT_EQ(orders->m_rows.size(), 1u);
        Answer(*orders.r, refused);
        EXPECT_EQ(orders->m_errno, 5);
        EXPECT_TRUE(orders->m_rows.empty());

        Held<CQueryMaxEntrustAmountRequest> most;
        Answer(*most.r, "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"max_num\":\"3000\"}}");
        EXPECT_EQ(most->m_maxQty, 3000);
        Answer(*most.r, refused);
        EXPECT_EQ(most->m_maxQty, 0);
    }
}

TEST(HkAnswers, UnreadableAnswersAreUnknownErrorsNeverEmptySuccess)
{
    // In turn: text cut off midway, a root that is no object, a missing errno, and an errno that
    // is no scalar. The third has a valid empty list, yet without an errno it doesn't count as
    // success.
    const std::string broken[] = {"{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[",
                                  "[1,2]", "{\"message\":\"成功\",\"body\":{\"list\":[]}}", "{\"errno\":{}}"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        Held<CQueryMoneyExRequest> money;
        // One row is loaded first, so the empty list below proves that the unreadable answer
        // cleared it.
        Answer(*money.r, ListAnswer("{\"Currency\":\"HKD\"}"));
        ASSERT_EQ(money->m_rows.size(), 1u);
        Answer(*money.r, text);
        EXPECT_EQ(money->m_errno, -1);
        EXPECT_EQ(money->m_message, "未知错误");
        EXPECT_TRUE(money->m_rows.empty());
    }
}

TEST(HkAnswers, CurrencyTotalsFundsRecordAndMaximumAreRead)
{
    Held<CQueryMoneyExRequest> money;
    Answer(*money.r, ListAnswer("{\"OpenBalance\":\"1\",\"AvailableBalance\":\"1000.005\",\"CashOnHold\":\"250.5\","
                                "\"ExRate\":\"7.8\",\"Currency\":\"USD\"},{\"AvailableBalance\":\"abc\"}"));
    ASSERT_EQ(money->m_rows.size(), 2u);
    // 1000.005 + 250.5 = 1250.505, shown rounded up to two decimals; OpenBalance is not part of
    // the sum. In the second row "abc" counts as zero and the absent currency becomes an empty
    // text.
    EXPECT_EQ(money->m_rows[0][eExTotal], "1250.51");
    EXPECT_EQ(money->m_rows[0][eExRate], "7.8");
    EXPECT_EQ(money->m_rows[0][eExCurrency], "USD");
    EXPECT_EQ(money->m_rows[1][eExTotal], "0.00");
    EXPECT_EQ(money->m_rows[1][eExCurrency], "");

    Held<CQueryMoneyRequest> funds;
    Answer(*funds.r, "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"AvailableBalance\":\"10\",\"Currency\":\"HKD\","
                     "\"AvailableBalanceOthers\":\"7\"}}");
    // The record is read by position, so fields absent from the answer still keep their places
    // among the 22.
    ASSERT_EQ(funds->m_record.size(), 22u);
    EXPECT_EQ(funds->m_record[0], "10");
    EXPECT_EQ(funds->m_record[10], "HKD");
    EXPECT_EQ(funds->m_record[21], "7");

    // An empty or absent list is no rows; a number or a huge text is read
    // safely.
    Held<CQueryOrderRequest> orders;
    Answer(*orders.r, "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{}}");
    EXPECT_EQ(orders->m_errno, 0);
    EXPECT_TRUE(orders->m_rows.empty());
    Held<CQueryMaxEntrustAmountRequest> most;
    Answer(*most.r, "{\"errno\":0,\"message\":\"成功\",\"body\":{\"max_num\":5000000000}}");
    // Five billion doesn't fit in 32 bits, so this also checks the width of the quantity.
    EXPECT_EQ(most->m_maxQty, 5000000000LL);
}
