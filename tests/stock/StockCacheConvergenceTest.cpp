// The stock account cache agrees with the server's book whatever order its
// pushes and the answers of the view's runs come in: a small model of the
// book makes seeded random changes, their pushes fall at random places
// among the answers, and at the end the cache holds what the book holds.

#include "engine/TradeAccount.h"
#include "tests/support/CacheConvergence.h"
#include "tests/support/JsonTexts.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/StockCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

using namespace mirrel;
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

std::string HoldingLine(const std::string& code, int qty, int frozen, double price)
{
    return "holding " + code + " " + std::to_string(qty) + " frozen " + std::to_string(frozen) + " price "
        + Millionths(price);
}

// The server's book of one stock account: funds in HKD, holdings per code
// at their average price, today's orders and deals. Each change returns its
// pushes.
class CBook {
public:
    TChange Funds(int available)
    {
        m_available = available;
        return {{1, Object({Text("Rate", "1"), Text("CurrencyNo", "HKD"), Text("CurEquity", "5000.00"),
                            Text("CurAvailable", Figure("%.2f", available))})}};
    }

    TChange NewOrder(int code, const char* side, int qty)
    {
        const std::string number = std::to_string(++m_serial);
        m_orders[number] = TOrder {code, side, qty, 0, qty, 0, "2"};
        if (side == std::string(kSell))
            m_holdings[kCodes[code]].frozen += qty;
        return {{2, OrderJson(number)}};
    }

    // Fills `qty` shares of a working order at `price`: its order push and
    // its deal push, the order's first when `orderFirst`. `numbered`: the
    // deal has an id.
    TChange Fill(const std::string& number, int qty, int price, bool numbered, int second, bool orderFirst)
    {
        TOrder& order = m_orders[number];
        order.matched += qty;
        order.outstanding = order.qty - order.matched;
        order.stream += 1;
        order.status = order.outstanding > 0 ? "5" : "6";
        THolding& holding = m_holdings[kCodes[order.code]];
        if (order.side == kBuy) {
            holding.price = (holding.price * holding.qty + double(price) * qty) / (holding.qty + qty);
            holding.qty += qty;
        } else {
            holding.qty -= qty;
            holding.frozen -= qty;
            if (holding.qty == 0)
                m_holdings.erase(kCodes[order.code]);
        }
        const std::string id = numbered ? std::to_string(9000 + ++m_serial) : std::string();
        const std::string time = "09:31:0" + std::to_string(second);
        m_deals.push_back(Object({Text("MatchID", id), Text("MatchQty", std::to_string(qty)), Text("Market", "hk"),
                                  Text("OrderNo", number), Text("Currency", "HKD"), Text("OrderSide", order.side),
                                  Text("StockCode", kCodes[order.code]), Text("StockName", "n"),
                                  Text("MatchTime", time), Text("MatchPrice", std::to_string(price) + ".000")}));
        m_dealLines.push_back("deal " + id + " order " + number + " " + order.side + " " + std::to_string(qty) + " at "
                              + std::to_string(price));
        const convergence::TPush orderPush {2, OrderJson(number)};
        const convergence::TPush dealPush {3, m_deals.back()};
        return orderFirst ? TChange {orderPush, dealPush} : TChange {dealPush, orderPush};
    }

    TChange Cancel(const std::string& number)
    {
        TOrder& order = m_orders[number];
        if (order.side == kSell)
            m_holdings[kCodes[order.code]].frozen -= order.outstanding;
        order.outstanding = 0;
        order.stream += 1;
        order.status = "8";
        return {{2, OrderJson(number)}};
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
        switch (random() % 5) {
        case 0: return Funds(900 + int(random() % 200));
        case 1: {
            const int code = int(random() % 2);
            auto held = m_holdings.find(kCodes[code]);
            const int free = held == m_holdings.end() ? 0 : (held->second.qty - held->second.frozen) / kLot;
            if (free > 0 && random() % 2 == 0)
                return NewOrder(code, kSell, kLot * (1 + int(random() % free)));
            return NewOrder(code, kBuy, kLot * (1 + int(random() % 3)));
        }
        case 2:
        case 3: {
            if (working.empty())
                return {};
            const std::string number = working[random() % working.size()];
            const int lots = m_orders[number].outstanding / kLot;
            // Deals without an id at one second and price may look alike.
            return Fill(number, kLot * (1 + int(random() % lots)), 10 + int(random() % 3), random() % 2 == 0,
                        int(random() % 2), random() % 2 == 0);
        }
        default: return working.empty() ? TChange {} : Cancel(working[random() % working.size()]);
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
    };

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
                                   const std::vector<TRun>& runs, std::mt19937& random)
    {
        static int serial = 0;
        const CTradeAccount account(CTradeAccount::EType(5), CTradeAccount::ECashType(1),
                                    "CONVERGE" + std::to_string(++serial));
        CStockCache* cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, &owner);
        convergence::Drive(*cache, account, changes, runs, kStepRecords,
                           [&](size_t step, size_t changed) {
                               account.SetData(kStepKeys[step], books[changed].Answers()[step]);
                           },
                           random);
        return Figures(*cache);
    }

    Owner owner;
};

} // namespace

TEST_F(StockCacheConvergenceTest, StockCacheEndsAsTheBookWhateverOrderPushesAndAnswersComeIn)
{
    convergence::ExpectEverySeedConverges(
        CBook(), kStepRecords.size(), [](CBook& book, std::mt19937& random) { return book.RandomChange(random); },
        [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
            return Drive(books, changes, runs, random);
        });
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
    };
    convergence::ExpectCasesConverge(
        CBook(), cases, [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
            return Drive(books, changes, runs, random);
        });
}
