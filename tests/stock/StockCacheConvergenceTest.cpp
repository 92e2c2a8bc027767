// The stock account cache agrees with the server's book whatever order its
// pushes and the answers of the view's runs come in: a small model of the
// book makes seeded random changes, their pushes fall at random places
// among the answers, and at the end the cache holds what the book holds.

#include "engine/TradeAccount.h"
#include "outside/brennic/WireCodes.h"
#include "tests/support/CacheConvergence.h"
#include "tests/support/JsonTexts.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/StockCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

using namespace mirrel;
using convergence::EFirst;
using convergence::Figure;
using convergence::Millionths;
using convergence::TChange;
using convergence::TRun;
using testjson::List;
using testjson::Object;
using testjson::Text;

namespace {

const char* const kCodes[] = {"00700", "00005"};
const char kBuy[] = "Buy";
const char kSell[] = "Sell";
// Shares trade in lots of this many.
constexpr int kLot = 100;

// Kinds of change the book makes, each counted when made.
using namespace convergence; // the kinds both books make
const char kSellAcrossPrices[] = "a sell of a holding bought at several prices";
const char kSellCancelled[] = "a sell cancelled, its shares given back";
const char kCancelAsked[] = "a cancel asked: a new status without a fill";
const char kSellDealBeforeFirstBesideHeld[] =
    "a sell's deal heard before its order's first push, beside shares another sell holds";

namespace status = wire::stock_order_status;

std::string HoldingLine(const std::string& code, int qty, int frozen, double price)
{
    return "holding " + code + " " + std::to_string(qty) + " frozen " + std::to_string(frozen) + " price "
        + Millionths(price);
}

// One deal of a fill: its shares, its price, whether it has an id, its
// second.
using TPart = convergence::TDealPart;

// The server's book of one stock account: funds in HKD, holdings per code
// at their average price (a sell keeps it), today's orders and deals. A
// working sell holds its shares frozen. Each change returns its pushes and
// counts its kinds.
class CBook {
public:
    explicit CBook(convergence::CKinds* kinds = nullptr) : m_kinds(kinds) {}

    TChange Funds(int available)
    {
        m_available = available;
        return {{1, MoneyPush()}};
    }

    // A working order; a sell holds its shares, which must be free.
    TChange NewOrder(int code, const char* side, int qty)
    {
        const std::string number = std::to_string(++m_serial);
        m_orders[number] = TOrder {code, side, qty, 0, qty, 0, status::kSent};
        if (side == std::string(kSell))
            m_holdings[kCodes[code]].frozen += qty;
        return {OrderPush(number)};
    }

    // An order refused at once: its one push says so.
    TChange Refuse(int code, const char* side, int qty)
    {
        const std::string number = std::to_string(++m_serial);
        m_orders[number] = TOrder {code, side, qty, 0, 0, 0, status::kRejected};
        Count(kFirstRefused);
        return {OrderPush(number)};
    }

    // Fills `parts` of a working order: its order push at `orderAt` among
    // the deals' pushes.
    TChange Fill(const std::string& number, const std::vector<TPart>& parts, size_t orderAt)
    {
        TOrder& order = m_orders[number];
        std::vector<convergence::TPush> deals;
        for (const TPart& part : parts) {
            if (order.side == kSell)
                m_holdings[kCodes[order.code]].frozen -= part.quantity;
            deals.push_back(BookDeal(number, part));
        }
        order.stream += 1;
        order.status = order.outstanding > 0 ? status::kPartFilled : status::kFilled;
        CountFill(parts);
        orderAt = std::min(orderAt, deals.size());
        for (size_t i = 0; i < orderAt; ++i)
            deals[i].lands.push_back(convergence::kDealFirst);
        deals.insert(deals.begin() + std::ptrdiff_t(orderAt), OrderPush(number));
        return deals;
    }
    // The same with one deal, the order's push first or last.
    TChange Fill(const std::string& number, int qty, double price, bool numbered, int second, bool orderFirst)
    {
        return Fill(number, {{qty, price, numbered, second}}, orderFirst ? 0 : 1);
    }

    // An order filled in full at once (a sell of free shares only). As the
    // test server books it: sent, filled, the deals, the funds; else its one
    // push already says it is filled, its deals after it. `first`: that
    // first push comes after the deals (not as the test server), or is lost
    // (as it).
    TChange PlaceFilled(int code, const char* side, int qty, const std::vector<TPart>& parts, bool asTestServer,
                        EFirst first = EFirst::eHeard)
    {
        if (side == std::string(kSell) && Free(code) < qty)
            return {};
        const bool besideHeld = side == std::string(kSell) && m_holdings[kCodes[code]].frozen > 0;
        const std::string number = std::to_string(++m_serial);
        m_orders[number] = TOrder {code, side, qty, 0, qty, 0, status::kSent};
        const convergence::TPush sent = OrderPush(number);
        std::vector<convergence::TPush> pushes;
        for (const TPart& part : parts)
            pushes.push_back(BookDeal(number, part));
        TOrder& order = m_orders[number];
        order.status = status::kFilled;
        CountFill(parts);
        // Deals heard before the order's first push: a sell's takes none of
        // the shares another sell holds. (As the test server books it, the
        // push that says it is filled comes before them, lost first or not.)
        if (first == EFirst::eAfterDeals)
            for (convergence::TPush& deal : pushes) {
                deal.lands.push_back(convergence::kDealBeforeFirstPush);
                if (besideHeld)
                    deal.lands.push_back(kSellDealBeforeFirstBesideHeld);
            }
        if (asTestServer) {
            Count(kAsTestServer);
            order.stream = 1;
            // The deals come after the push that says it is filled.
            pushes.insert(pushes.begin(), OrderPush(number));
            if (first != EFirst::eLost)
                pushes.insert(pushes.begin(), sent);
            pushes.push_back({1, MoneyPush()});
        } else {
            Count(kFirstFilled);
            pushes.insert(first == EFirst::eAfterDeals ? pushes.end() : pushes.begin(), OrderPush(number));
        }
        if (first == EFirst::eLost)
            pushes.front().lands.push_back(convergence::kFirstPushLost);
        return pushes;
    }

    // A cancel asked for a working order, which still works.
    TChange AskCancel(const std::string& number)
    {
        TOrder& order = m_orders[number];
        order.stream += 1;
        order.status = order.matched > 0 ? status::kPartCancelSent : status::kCancelSent;
        Count(kCancelAsked);
        return {OrderPush(number)};
    }

    TChange Cancel(const std::string& number)
    {
        TOrder& order = m_orders[number];
        if (order.side == kSell) {
            m_holdings[kCodes[order.code]].frozen -= order.outstanding;
            Count(kSellCancelled);
        }
        order.outstanding = 0;
        order.stream += 1;
        order.status = order.matched > 0 ? status::kPartCancelled : status::kCancelled;
        return {OrderPush(number)};
    }

    // The answers of the chain's steps: funds, orders, deals, holdings.
    std::vector<std::string> Answers() const
    {
        const std::string money = Figure("%.2f", m_available);
        std::vector<std::string> orders, holdings;
        for (const auto& [number, order] : m_orders)
            orders.push_back(OrderJson(number));
        for (const auto& [code, holding] : m_holdings)
            holdings.push_back(Object({Text("Qty", std::to_string(holding.qty)), Text("T1Qty", "0"),
                                       Text("T2Qty", "0"), Text("QtyOnHold", std::to_string(holding.frozen)),
                                       Text("Market", "hk"), Text("Currency", "HKD"), Text("StockCode", code),
                                       Text("StockName", "n"), Text("AvgPrice", Figure("%.12g", holding.price)),
                                       Text("NewPrice", "12"), Text("PositionProfit", "0")}));
        return {List({Object({Text("CurrencyNo", "HKD"), Text("TradeRate", "1"), Text("Available", money)}),
                      Object({Text("CurrencyNo", "Base"), Text("TradeRate", "1"), Text("Available", money)})}),
                List(orders), List(m_deals), List(holdings)};
    }

    // What the cache must show, as Figures() reads it.
    std::vector<std::string> Figures() const
    {
        const std::string money = Figure("%.2f", m_available);
        std::vector<std::string> lines {"funds HKD " + money, "funds Base " + money};
        for (const auto& [number, order] : m_orders)
            lines.push_back("order " + number + " " + order.side + " status " + order.status + " outstanding "
                            + std::to_string(order.outstanding) + " matched " + std::to_string(order.matched));
        lines.insert(lines.end(), m_dealLines.begin(), m_dealLines.end());
        for (const auto& [code, holding] : m_holdings)
            lines.push_back(HoldingLine(code, holding.qty, holding.frozen, holding.price));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // A seeded random change, none when the one drawn cannot be made.
    TChange RandomChange(std::mt19937& random)
    {
        std::vector<std::string> working;
        for (const auto& [number, order] : m_orders)
            if (order.outstanding > 0)
                working.push_back(number);
        const int code = int(random() % 2);
        // Mostly a sell beside one that works.
        const bool sells = Free(code) >= kLot && (Frozen(code) > 0 || random() % 2 == 0);
        switch (random() % 7) {
        case 0: return Funds(900 + int(random() % 200));
        case 1: {
            if (sells)
                return NewOrder(code, kSell, kLot * (1 + int(random() % (Free(code) / kLot))));
            return NewOrder(code, kBuy, kLot * (1 + int(random() % 3)));
        }
        case 2:
        case 3: {
            if (working.empty())
                return {};
            const std::string number = working[random() % working.size()];
            const int lots = m_orders[number].outstanding / kLot;
            const std::vector<TPart> parts = RandomParts(random, kLot * (1 + int(random() % lots)));
            return Fill(number, parts, random() % (parts.size() + 1));
        }
        case 4: {
            if (working.empty())
                return {};
            const std::string number = working[random() % working.size()];
            const std::string& now = m_orders[number].status;
            const bool asked = now == status::kCancelSent || now == status::kPartCancelSent;
            return random() % 3 == 0 && !asked ? AskCancel(number) : Cancel(number);
        }
        case 5: return Refuse(code, random() % 2 ? kBuy : kSell, kLot * (1 + int(random() % 3)));
        default: {
            // Now and then its first push comes after its deals or is lost;
            // mostly so for a sell beside one that works.
            const int qty = sells ? kLot * (1 + int(random() % (Free(code) / kLot))) : kLot * (1 + int(random() % 3));
            const bool beside = sells && Frozen(code) > 0 && random() % 2 == 0;
            const bool asTestServer = !beside && random() % 2 == 0;
            const EFirst first = beside || random() % 3 == 0
                ? (asTestServer ? EFirst::eLost : EFirst::eAfterDeals)
                : EFirst::eHeard;
            return PlaceFilled(code, sells ? kSell : kBuy, qty, RandomParts(random, qty), asTestServer, first);
        }
        }
    }

private:
    struct TOrder {
        int code = 0;
        std::string side;
        int qty = 0, matched = 0, outstanding = 0, stream = 0;
        std::string status;
    };
    struct THolding {
        int qty = 0, frozen = 0;
        double price = 0;
        std::set<double> bought; // the prices of the buys since it was opened
    };

    // `qty` shares as one deal or, now and then, two at two prices; deals
    // without an id at one second and price may look alike.
    static std::vector<TPart> RandomParts(std::mt19937& random, int qty)
    {
        const auto part = [&](int shares) {
            return TPart {shares, 10.0 + double(random() % 3), random() % 2 == 0, int(random() % 2)};
        };
        if (qty < 2 * kLot || random() % 2 == 0)
            return {part(qty)};
        const int first = kLot * (1 + int(random() % (qty / kLot - 1)));
        return {part(first), part(qty - first)};
    }

    int Free(int code) const
    {
        auto held = m_holdings.find(kCodes[code]);
        return held == m_holdings.end() ? 0 : held->second.qty - held->second.frozen;
    }
    int Frozen(int code) const
    {
        auto held = m_holdings.find(kCodes[code]);
        return held == m_holdings.end() ? 0 : held->second.frozen;
    }

    void Count(const char* kind) { convergence::Count(m_kinds, kind); }
    void CountFill(const std::vector<TPart>& parts) { convergence::CountFill(m_kinds, parts); }

    // One deal of the order: a buy adds its shares at the holding's average
    // price, a sell takes them and keeps the average.
    convergence::TPush BookDeal(const std::string& number, const TPart& part)
    {
        TOrder& order = m_orders[number];
        order.matched += part.quantity;
        order.outstanding -= part.quantity;
        THolding& holding = m_holdings[kCodes[order.code]];
        if (order.side == kBuy) {
            holding.price = (holding.price * holding.qty + part.price * part.quantity) / (holding.qty + part.quantity);
            holding.qty += part.quantity;
            holding.bought.insert(part.price);
        } else {
            if (holding.bought.size() > 1)
                Count(kSellAcrossPrices);
            holding.qty -= part.quantity;
            if (holding.qty == 0)
                m_holdings.erase(kCodes[order.code]);
        }
        const std::string id = part.numbered ? std::to_string(9000 + ++m_serial) : std::string();
        const std::string time = "09:31:0" + std::to_string(part.second);
        m_deals.push_back(Object({Text("MatchID", id), Text("MatchQty", std::to_string(part.quantity)),
                                  Text("Market", "hk"), Text("OrderNo", number), Text("Currency", "HKD"),
                                  Text("OrderSide", order.side), Text("StockCode", kCodes[order.code]),
                                  Text("StockName", "n"), Text("MatchTime", time),
                                  Text("MatchPrice", Figure("%.3f", part.price))}));
        m_dealLines.push_back("deal " + id + " order " + number + " " + order.side + " " + std::to_string(part.quantity)
                              + " at " + Figure("%.0f", part.price));
        return {3, m_deals.back(), true};
    }

    // The order's push; a sell's changes the shares it holds.
    convergence::TPush OrderPush(const std::string& number) const
    {
        return {2, OrderJson(number), m_orders.at(number).side == kSell};
    }

    std::string MoneyPush() const
    {
        return Object({Text("Rate", "1"), Text("CurrencyNo", "HKD"), Text("CurEquity", "5000.00"),
                       Text("CurAvailable", Figure("%.2f", m_available))});
    }

    std::string OrderJson(const std::string& number) const
    {
        const TOrder& order = m_orders.at(number);
        return Object({Text("Market", "hk"), Text("StockCode", kCodes[order.code]), Text("StockName", "n"),
                       Text("OSQty", std::to_string(order.outstanding)), Text("OrderQty", std::to_string(order.qty)),
                       Text("MatchQty", std::to_string(order.matched)), Text("StreamId", std::to_string(order.stream)),
                       Text("OrderType", "0"), Text("ErrorText", ""), Text("Remark", ""), Text("OrderNo", number),
                       Text("Currency", "HKD"), Text("OrderSide", order.side), Text("InsertTime", "09:30:00"),
                       Text("OrderStatus", order.status), Text("OrderPrice", "11.000"),
                       Text("MatchPrice", order.matched ? "11.000" : "0")});
    }

    convergence::CKinds* m_kinds;
    int m_serial = 0;
    int m_available = 1000;
    std::map<std::string, THolding> m_holdings;
    std::map<std::string, TOrder> m_orders;
    std::vector<std::string> m_deals;
    std::vector<std::string> m_dealLines;
};

class Owner : public futures::CCacheOwner {
public:
    void OnNotify(int&) override {}
};

// What a trader reads off the cache, one line per figure, sorted.
std::vector<std::string> Figures(const CStockCache& cache)
{
    std::vector<std::string> lines;
    for (const TStockMoneyRecord& row : cache.Money())
        lines.push_back("funds " + row.CurrencyNo + " " + Figure("%.2f", row.Available));
    for (const TStockOrderRecord& row : cache.Orders())
        lines.push_back("order " + row.orderNo + " " + row.side + " status " + row.status + " outstanding "
                        + std::to_string(row.osQty) + " matched " + std::to_string(row.matchQty));
    for (const TStockDealRecord& row : cache.Deals())
        lines.push_back("deal " + row.matchId + " order " + row.orderNo + " " + row.side + " "
                        + std::to_string(row.matchQty) + " at " + Figure("%.0f", row.matchPrice));
    std::vector<TStockHoldRecord> holdings;
    cache.GetMergedHolds(holdings);
    for (const TStockHoldRecord& row : holdings)
        lines.push_back(HoldingLine(row.code, row.Qty, row.QtyOnHold, row.AvgPrice));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The kinds of record each step of the stock chain loads, and the account's
// keys of their answers.
using Place = tradecommon::CPushPlace;
const std::vector<unsigned> kStepRecords {Place::eFunds, Place::eOrders, Place::eDeals, Place::eHolds};
const char* const kStepKeys[] = {"stock_money", "stock_order", "stock_match", "stock_hold"};

class StockCacheConvergenceTest : public ::testing::Test {
protected:
    ~StockCacheConvergenceTest() override { CStockCache::Detach(&owner); }

    // The book's changes heard by a fresh account's cache as `runs` place
    // them; the cache's figures at the end.
    std::vector<std::string> Drive(const std::vector<CBook>& books, const std::vector<TChange>& changes,
                                   const std::vector<TRun>& runs, std::mt19937& random,
                                   convergence::CKinds* kinds = nullptr,
                                   const std::vector<convergence::TAsked>* asked = nullptr)
    {
        static int serial = 0;
        const CTradeAccount account(CTradeAccount::EType(5), CTradeAccount::ECashType(1),
                                    "CONVERGE" + std::to_string(++serial));
        CStockCache* cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, &owner);
        convergence::Drive(
            *cache, account, changes, runs, kStepRecords,
            [&](size_t step, size_t changed) { account.SetData(kStepKeys[step], books[changed].Answers()[step]); },
            random, kinds, asked);
        return Figures(*cache);
    }

    Owner owner;
};

} // namespace

TEST_F(StockCacheConvergenceTest, StockCacheEndsAsTheBookWhateverOrderPushesAndAnswersComeIn)
{
    std::vector<std::string> expected {kSeveralDeals,  kTwoPrices,     kDealFirst,        kDealBeforeFirstPush,
                                       kFirstPushLost, kNoId,          kFirstRefused,     kFirstFilled,
                                       kAsTestServer,  kSellAcrossPrices, kSellCancelled, kCancelAsked,
                                       kSellDealBeforeFirstBesideHeld};
    expected.insert(expected.end(), convergence::kPlacings.begin(), convergence::kPlacings.end());
    convergence::CKinds kinds;
    convergence::ExpectEverySeedConverges(
        CBook(&kinds), kStepRecords.size(),
        [](CBook& book, std::mt19937& random) { return book.RandomChange(random); },
        [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
            return Drive(books, changes, runs, random, &kinds);
        },
        kinds, expected);
}

// Cases the random runs make too, each written out once.
TEST_F(StockCacheConvergenceTest, ReportedCases)
{
    const auto fourAnswers = [](size_t at) { return std::vector<size_t>(4, at); };
    const auto buy300 = [](CBook& b) { return b.NewOrder(0, kBuy, 300); };
    const std::vector<convergence::TCase<CBook>> cases = {
        // 300 held, a sell of 100 fills: its order push comes after the
        // deals answer and before the holdings answer, which holds the
        // fill, its deal after the run (the order the test stock server
        // sends them in).
        {"a fill split around the holdings answer",
         {buy300, [](CBook& b) { return b.Fill("1", 300, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kSell, 100); },
          [](CBook& b) { return b.Fill("3", 100, 11, true, 0, true); }},
         {{0, true, fourAnswers(0)}, {4, false, {4, 4, 4, 5}}}},
        // 300 held, a buy of 100 fills with a deal without an id: the deals
        // answer lists it when its push comes.
        {"a deal without an id the deals answer lists already",
         {buy300, [](CBook& b) { return b.Fill("1", 300, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kBuy, 100); },
          [](CBook& b) { return b.Fill("3", 100, 11, false, 0, true); }},
         {{0, true, fourAnswers(0)}, {4, false, fourAnswers(5)}}},
        // Bought 100 at 10 and 100 at 12, sold 100: what stays held keeps
        // the average price.
        {"a partly sold holding",
         {[](CBook& b) { return b.NewOrder(0, kBuy, 100); },
          [](CBook& b) { return b.Fill("1", 100, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kBuy, 100); },
          [](CBook& b) { return b.Fill("3", 100, 12, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kSell, 100); },
          [](CBook& b) { return b.Fill("5", 100, 11, true, 1, false); }},
         {{0, true, fourAnswers(0)}}},
        // A buy of 200 filled by two deals of 100, the holdings answered
        // between them: 200 held, not 300.
        {"a buy filled by two deals, the holdings answered between them",
         {[](CBook& b) { return b.NewOrder(0, kBuy, 200); },
          [](CBook& b) { return b.Fill("1", {{100, 10}, {100, 10}}, 2); }},
         {{0, true, {1, 1, 1, 2}}}},
        // 300 held; a sell of 100 is placed just before the holdings
        // answer, which holds its shares already, its push after the run.
        {"the holdings answer holds a sell whose push comes later",
         {buy300, [](CBook& b) { return b.Fill("1", 300, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kSell, 100); }},
         {{3, true, fourAnswers(3), 1u << 3}}},
        // 100 held, a buy of 200 filled by two deals of 100 before its
        // order's push, the holdings asked again answered between the deals:
        // 300 held, not 400.
        {"the holdings asked again answered between a buy's two deals",
         {[](CBook& b) { return b.NewOrder(0, kBuy, 100); },
          [](CBook& b) { return b.Fill("1", 100, 10, true, 0, true); }, [](CBook& b) { return b.NewOrder(0, kBuy, 200); },
          [](CBook& b) { return b.Fill("3", {{100, 10}, {100, 10}}, 2); }},
         {{0, true, fourAnswers(0)}},
         {{5, false}}},
        // 300 held, a working sell of 100, then a sell of 200 filled at once,
        // its deal before its first push, or its first push lost: 100
        // frozen.
        {"a sell's deal before its order's first push, beside a working sell",
         {buy300, [](CBook& b) { return b.Fill("1", 300, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kSell, 100); },
          [](CBook& b) { return b.PlaceFilled(0, kSell, 200, {{200, 11}}, false, EFirst::eAfterDeals); }},
         {{0, true, fourAnswers(0)}}},
        {"a sell's first push lost, beside a working sell",
         {buy300, [](CBook& b) { return b.Fill("1", 300, 10, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, kSell, 100); },
          [](CBook& b) { return b.PlaceFilled(0, kSell, 200, {{200, 11}}, true, EFirst::eLost); }},
         {{0, true, fourAnswers(0)}}},
    };
    convergence::ExpectCasesConverge(CBook(), cases,
                                     [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random,
                                         const std::vector<convergence::TAsked>* asked) {
                                         return Drive(books, changes, runs, random, nullptr, asked);
                                     });
}
