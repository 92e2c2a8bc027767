/*
 * Sends real request objects through the fixture's server and checks what comes back, so that
 * building a request, the server's order book and parsing the answer are tested together. Place
 * enters, changes or cancels an order on the cash account, and Orders reads the day's list back to
 * show the effect. Prices come from the quotes a test sets before it trades, and the ids the
 * server hands out link later changes and cancels to earlier orders. Steps within a test build on
 * each other: list positions, cash and holdings depend on what was placed before.
 */
#include "tests/hkstock/HkServerFixture.h"

#include "engine/Stock.h"
#include "engine/TimeEx.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryCashMovRequest.h"
#include "trade/hkstock/QueryDealRequest.h"
#include "trade/hkstock/QueryEipoAppListRequest.h"
#include "trade/hkstock/QueryEipoListRequest.h"
#include "trade/hkstock/QueryHisDealRequest.h"
#include "trade/hkstock/QueryHisOrderRequest.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"
#include "trade/hkstock/QueryMoneyExRequest.h"
#include "trade/hkstock/QueryMoneyRequest.h"
#include "trade/hkstock/QueryOrderDetailRequest.h"
#include "trade/hkstock/QueryOrderRequest.h"
#include "trade/hkstock/QueryStockMovRequest.h"

#include <functional>

using namespace sablon;
using namespace sablon::records;

namespace {

// The market code that CStock takes for the securities in these tests.
constexpr int kHongKong = 'H';

class HkBookRoundTrip : public HkServerFixture {
protected:
    // Yields null when Commit returns nothing or a request of another type, so callers check the
    // result before they read it. Tests go on using a result after later requests, for example its
    // m_newOrderId.
    template <class T>
    T* Ask(T* request, const CTradeAccount& account)
    {
        return dynamic_cast<T*>(Commit(request, account));
    }
    // The trade types used here are 6 for a limit buy, 7 for a sell and 0 for another order type.
    // The id names the order to change or cancel and stays empty for a new one.
    CEntrustRequest* Place(int mode, int tradeType, double price, int qty, const std::string& id = {})
    {
        auto* r = new CEntrustRequest;
        r->m_mode = mode;
        r->m_tradeType = tradeType;
        r->m_stock = CStock(kHongKong, "00700");
        r->m_price = price;
        r->m_qty = qty;
        r->m_orderId = id;
        return Ask(r, cash);
    }
    // Returns a copy of the rows as they stand now, so a test must call it again after a change.
    // No answer and no orders both give an empty list.
    std::vector<TRow> Orders()
    {
        auto* r = Ask(new CQueryOrderRequest, cash);
        return r ? r->m_rows : std::vector<TRow>();
    }
};

} // namespace

TEST_F(HkBookRoundTrip, TheLoginCarriesTheAccountKindAndEveryListParsesIntoRows)
{
    EXPECT_EQ(cash.GetData("account_type"), "1");
    EXPECT_EQ(credit.GetData("account_type"), "2");
    EXPECT_EQ(credit.GetData("client_name"), "港股信用户");
    EXPECT_FALSE(cash.GetData("session_id").empty());

    const CTimeEx begin(2026, 11, 17, 0, 0, 0), end(2026, 12, 17, 0, 0, 0);
    // Each request is made only when its turn comes, and the common base class lets one loop check
    // the different kinds. The date lambdas hold references to begin and end, which outlive the
    // table.
    struct Case {
        const char* what;
        std::function<CHkListRequest*()> make;
        size_t rows, fields;
    };
    const Case cases[] = {
        {"MoneyEx", [] { return new CQueryMoneyExRequest; }, 3, eMoneyExFields},
        {"Hold", [] { return new CQueryHoldRequest; }, 3, eHoldFields},
        {"Order", [] { return new CQueryOrderRequest; }, 0, eOrderFields},
        {"Match", [] { return new CQueryDealRequest; }, 0, eOrderFields},
        {"HisMatch", [&] { return new CQueryHisDealRequest(begin, end); }, 4, 12},
        {"HisOrder", [&] { return new CQueryHisOrderRequest(begin, end); }, 3, eOrderFields},
        {"CashMov", [] { return new CQueryCashMovRequest; }, 2, 7},
        {"StockMov", [] { return new CQueryStockMovRequest; }, 2, 7},
        {"EipoList", [&] { return new CQueryEipoListRequest(begin, end); }, 1, 18},
        {"EipoListEx", [] { return new CQueryEipoAppListRequest; }, 1, 14},
        {"Details",
         [] {
             // The detail query asks about one order, so its id must be set before the request is
             // committed.
             auto* r = new CQueryOrderDetailRequest;
             r->m_orderId = "H0902";
             return r;
         },
         1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* answer = dynamic_cast<CHkListRequest*>(Commit(c.make(), cash));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->m_errno, 0) << answer->m_message;
        ASSERT_EQ(answer->m_rows.size(), c.rows);
        for (const TRow& row : answer->m_rows) {
            ASSERT_EQ(row.size(), c.fields);
            EXPECT_FALSE(row[0].empty());
        }
    }
    auto* hold = Ask(new CQueryHoldRequest, cash);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->m_rows[0][eHoldCode], "00700");
    EXPECT_EQ(hold->m_rows[0][eHoldSellable], "1350");
    auto* history = Ask(new CQueryHisOrderRequest(begin, end), cash);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->m_rows[1][eOrderDate], "2026-12-10");
    EXPECT_EQ(history->m_rows[1][eOrderTime], "14:05:12");
    // Asked for the credit account, to show that the answer follows the account and not just the
    // session of the cash account.
    auto* funds = Ask(new CQueryMoneyRequest, credit);
    ASSERT_NE(funds, nullptr);
    ASSERT_EQ(funds->m_record.size(), 22u);
    EXPECT_EQ(funds->m_record[0], "1500000.00");
    auto* most = Ask(new CQueryMaxEntrustAmountRequest(CStock(kHongKong, "00700"), 400), cash);
    ASSERT_NE(most, nullptr);
    // 1,000,000 in cash at a price of 400 buys 2500.
    EXPECT_EQ(most->m_maxQty, 2500);
}

TEST_F(HkBookRoundTrip, CrossingOrdersFillAtOnceOthersRestUntilChangedOrCancelled)
{
    // The first price is the bid and the second the ask: buys fill at 400.2 and sells at 399.8.
    quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
    // Below the ask: rests, its cash held.
    CEntrustRequest* resting = Place(CEntrustRequest::eInsert, 6, 390, 100);
    ASSERT_NE(resting, nullptr);
    ASSERT_EQ(resting->m_errno, 0) << resting->m_message;
    auto orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    // Status "2" is a resting order, "8" a filled one and "6" a cancelled one, as the steps of
    // this test show.
    EXPECT_EQ(orders[0][eOrderStatus], "2");
    EXPECT_EQ(orders[0][eOrderOSQty], "100");
    EXPECT_EQ(orders[0][eOrderDateTime], "20261217093015");
    EXPECT_EQ(orders[0][eOrderTime], "09:30:15");

    // Changed up to the ask: fills there at once.
    CEntrustRequest* changed = Place(CEntrustRequest::eModify, 6, 401, 200, resting->m_newOrderId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->m_errno, 0) << changed->m_message;
    orders = Orders();
    EXPECT_EQ(orders[0][eOrderStatus], "8");
    EXPECT_EQ(orders[0][eOrderFilledQty], "200");
    EXPECT_EQ(orders[0][eOrderAveragePrice], "400.200");
    auto* deals = Ask(new CQueryDealRequest, cash);
    ASSERT_NE(deals, nullptr);
    EXPECT_EQ(deals->m_rows.size(), 1u);

    // A sell at the bid fills there; a filled order cannot be cancelled.
    CEntrustRequest* sold = Place(CEntrustRequest::eInsert, 7, 399, 100);
    ASSERT_NE(sold, nullptr);
    EXPECT_EQ(sold->m_errno, 0);
    EXPECT_EQ(Orders()[1][eOrderAveragePrice], "399.800");
    CEntrustRequest* late = Place(CEntrustRequest::eDelete, 7, 399, 100, sold->m_newOrderId);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->m_errno, 1);
    EXPECT_EQ(late->m_message, "委托不可撤");

    // A resting sell is cancelled.
    CEntrustRequest* offer = Place(CEntrustRequest::eInsert, 7, 450, 100);
    ASSERT_NE(offer, nullptr);
    CEntrustRequest* cancelled = Place(CEntrustRequest::eDelete, 7, 450, 100, offer->m_newOrderId);
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->m_errno, 0);
    EXPECT_EQ(Orders()[2][eOrderStatus], "6");

    // More than the account can sell, or pay for, is refused.
    CEntrustRequest* tooMany = Place(CEntrustRequest::eInsert, 7, 450, 100000);
    ASSERT_NE(tooMany, nullptr);
    EXPECT_EQ(tooMany->m_errno, 1);
    EXPECT_EQ(tooMany->m_message, "可卖数量不足");
    CEntrustRequest* tooDear = Place(CEntrustRequest::eInsert, 6, 390, 1000000);
    ASSERT_NE(tooDear, nullptr);
    EXPECT_EQ(tooDear->m_message, "可用资金不足");
    EXPECT_EQ(Orders().size(), 3u);
}

TEST_F(HkBookRoundTrip, AChangeKeepsTheOrdersSecuritySideAndTypeAndMaxQtyIsTheCashOverThePrice)
{
    quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
    CEntrustRequest* resting = Place(CEntrustRequest::eInsert, 6, 390, 100);
    ASSERT_NE(resting, nullptr);
    ASSERT_EQ(resting->m_errno, 0);
    // Another order type (ELO for LO) or side (a sell) is refused; the order stays.
    for (int code : {0, 7}) {
        // The price of 391 differs from the resting 390, so the price check after the loop would
        // catch a refused change that was applied in part.
        CEntrustRequest* changed = Place(CEntrustRequest::eModify, code, 391, 100, resting->m_newOrderId);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->m_errno, 1) << code;
        EXPECT_EQ(changed->m_message, "改单不可更改证券、方向或类型");
    }
    EXPECT_EQ(Orders()[0][eOrderPrice], "390.000");
    // A typed price at the float ask crosses.
    CEntrustRequest* crossing = Place(CEntrustRequest::eModify, 6, 400.2, 100, resting->m_newOrderId);
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->m_errno, 0);
    EXPECT_EQ(Orders()[0][eOrderStatus], "8");
    // 1,000,000 - 40,020 left, at 400.2.
    auto* most = Ask(new CQueryMaxEntrustAmountRequest(CStock(kHongKong, "00700"), 400.2), cash);
    ASSERT_NE(most, nullptr);
    // 959,980 / 400.2 is about 2398.75, cut to whole shares and not to lots of 100. If the 39,000
    // held for the order at 390 were still blocked, the answer would be 2301.
    EXPECT_EQ(most->m_maxQty, 2398);
}

TEST_F(HkBookRoundTrip, HistoryAnswersHoldEarlierDaysAndTodaysTradesInsideTheRange)
{
    quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
    // One order fills and one rests, so today has two orders but a single deal, and the two
    // history queries must differ.
    CEntrustRequest* bought = Place(CEntrustRequest::eInsert, 6, 401, 100);
    ASSERT_NE(bought, nullptr);
    ASSERT_EQ(bought->m_errno, 0) << bought->m_message;
    CEntrustRequest* resting = Place(CEntrustRequest::eInsert, 6, 390, 100);
    ASSERT_NE(resting, nullptr);

    struct Case {
        CTimeEx begin, end;
        std::vector<std::string> orderIds, dealIds, offers;
    };
    // The server assigns these ids, so the table can only be built after both orders are answered.
    const std::string today1 = bought->m_newOrderId, today2 = resting->m_newOrderId;
    const Case cases[] = {
        // Today: both orders of today, the deal of the one that filled.
        {CTimeEx(2026, 12, 17, 0, 0, 0), CTimeEx(2026, 12, 17, 0, 0, 0), {today1, today2}, {today1}, {}},
        // Earlier days: seeded deals first, then the filled orders'.
        {CTimeEx(2026, 11, 30, 0, 0, 0), CTimeEx(2026, 12, 1, 0, 0, 0), {"H0901"}, {"H0801", "H0802", "H0901"}, {}},
        {CTimeEx(2026, 12, 15, 0, 0, 0), CTimeEx(2026, 12, 16, 0, 0, 0), {"H0903"}, {}, {"02888"}},
        {CTimeEx(2026, 11, 1, 0, 0, 0), CTimeEx(2026, 11, 29, 0, 0, 0), {}, {}, {"09999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin.GetDatelong());
        auto* orders = Ask(new CQueryHisOrderRequest(c.begin, c.end), cash);
        auto* deals = Ask(new CQueryHisDealRequest(c.begin, c.end), cash);
        auto* offers = Ask(new CQueryEipoListRequest(c.begin, c.end), cash);
        // All three answers are needed before any rows are read; a missing one ends the test here.
        ASSERT_TRUE(orders && deals && offers);
        std::vector<std::string> orderIds, dealIds, offerCodes;
        for (const TRow& row : orders->m_rows)
            orderIds.push_back(row[eOrderId]);
        for (const TRow& row : deals->m_rows)
            dealIds.push_back(row[1]);
        for (const TRow& row : offers->m_rows)
            offerCodes.push_back(row[0]);
        // Whole lists are compared, so the order of the rows counts as well as their content.
        EXPECT_EQ(orderIds, c.orderIds);
        EXPECT_EQ(dealIds, c.dealIds);
        EXPECT_EQ(offerCodes, c.offers);
    }
    // Movements in and out, whatever the day.
    auto* cashMoves = Ask(new CQueryCashMovRequest, cash);
    ASSERT_NE(cashMoves, nullptr);
    ASSERT_EQ(cashMoves->m_rows.size(), 2u);
    // The amount carries the direction in its sign: money out is negative, money in has no sign.
    EXPECT_EQ(cashMoves->m_rows[0][4], "-20000.00");
    EXPECT_EQ(cashMoves->m_rows[1][4], "5000.00");
}
