// The history pages' summaries group through a key index; their rows and
// order must be those of the plain walk: each row, newest first, takes in
// every later row of its group in place, and the taken rows go.

#include "trade/common/ListModel.h"
#include "trade/stock/HisDealTwin.h"
#include "trade/stock/HisOrderTwin.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

// The rule for which rows belong together, written as a comparison. It must name the same fields
// as the key built in Indexed, or the two results differ for reasons that have nothing to do with
// the index.
template <class TRecord>
bool SameGroup(const TRecord& p, const TRecord& q, bool byDay)
{
    return p.Market == q.Market && p.StockCode == q.StockCode && p.OrderSide == q.OrderSide &&
           (!byDay || p.date == q.date);
}

// The walk of the summary as a person would write it, O(n²).
template <class TTwin>
std::vector<typename TTwin::TRecord> Walk(std::vector<typename TTwin::TRecord> rows, bool byDay)
{
    // q moves on only when nothing was taken. After an erase the next row has slid into position q
    // and still has to be compared with p.
    for (size_t p = 0; p < rows.size(); ++p)
        for (size_t q = p + 1; q < rows.size();) {
            if (SameGroup(rows[p], rows[q], byDay)) {
                // Absorb needs rows[q], so it runs before the erase. As q is greater than p, the
                // erase leaves rows[p] where it is.
                TTwin::Absorb(rows[p], rows[q]);
                rows.erase(rows.begin() + long(q));
            } else {
                ++q;
            }
        }
    return rows;
}

// Runs the same rows through the list model's own grouping. The result is compared with Walk,
// which adds no totals, so Shown is expected to return the group rows alone although AddTotals is
// passed in.
template <class TTwin>
std::vector<typename TTwin::TRecord> Indexed(const std::vector<typename TTwin::TRecord>& rows, bool byDay)
{
    using TRecord = typename TTwin::TRecord;
    tradecommon::CListModel<TRecord> model;
    model.Fill(rows);
    model.Group(
        [byDay](const TRecord& r) {
            // The separator keeps neighbouring fields from running together: without it, "1" +
            // "23" and "12" + "3" would give one key.
            return (byDay ? r.date + '\x01' : std::string()) + r.Market + '\x01' + r.StockCode + '\x01' + r.OrderSide;
        },
        TTwin::Absorb, TTwin::AddTotals);
    return model.Shown();
}

// The id tells which row of a group stayed and in what order the groups stand; the other fields
// are the merged ones. They are compared as text, so the formatting has to agree too.
std::vector<std::string> Texts(const std::vector<TStockHisDealRecord>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.MatchID + "/" + r.MatchQty + "/" + r.TradeAmount + "/" + r.MatchPrice);
    return out;
}

std::vector<std::string> Texts(const std::vector<TStockHisOrderRecord>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.OrderNo + "/" + r.OrderQty + "/" + r.OrderPrice + "/" + r.MatchQty + "/" + r.matchAmount + "/" +
                      r.MatchPrice);
    return out;
}

} // namespace

TEST(StockHisSummary, KeyIndexGivesTheRowsAndOrderOfThePlainWalk)
{
    // A fixed seed gives the same rows on every run, so a difference can be reproduced.
    std::mt19937 random(38);
    std::vector<TStockHisDealRecord> deals;
    std::vector<TStockHisOrderRecord> orders;
    // Two markets, five codes and two sides make at most 20 groups, or 60 with the three dates.
    // With 400 rows, merging is certain in both groupings.
    for (int i = 0; i < 400; ++i) {
        const std::string market = random() % 2 ? "hk" : "sz";
        const std::string code = std::to_string(random() % 5);
        const std::string side = random() % 2 ? "Buy" : "Sell";
        const std::string date = "2024-03-0" + std::to_string(1 + random() % 3);
        const std::string qty = std::to_string(100 * (random() % 4)); // zero quantities too
        const std::string price = std::to_string(10 + int(random() % 300) / 100.0);
        TStockHisDealRecord d;
        d.MatchID = std::to_string(i);
        d.Market = market;
        d.StockCode = code;
        d.OrderSide = side;
        d.date = date;
        d.MatchQty = qty;
        d.TradeAmount = std::to_string(std::stod(qty) * std::stod(price));
        d.MatchPrice = price;
        deals.push_back(d);
        TStockHisOrderRecord o;
        o.OrderNo = std::to_string(i);
        o.Market = market;
        o.StockCode = code;
        o.OrderSide = side;
        o.date = date;
        o.OrderQty = qty;
        o.OrderPrice = price;
        o.MatchQty = std::to_string(100 * (random() % 2));
        // Just the agreement of the two ways is tested, so the amount need not be quantity times
        // price. It is zero whenever the matched quantity is.
        o.matchAmount = o.MatchQty == "0" ? "0.00" : price;
        o.MatchPrice = price;
        orders.push_back(o);
    }
    for (bool byDay : {false, true}) {
        EXPECT_EQ(Texts(Indexed<CHisDealTwin>(deals, byDay)), Texts(Walk<CHisDealTwin>(deals, byDay)));
        EXPECT_EQ(Texts(Indexed<CHisOrderTwin>(orders, byDay)), Texts(Walk<CHisOrderTwin>(orders, byDay)));
    }
    // No merged price reads "nan", whatever the quantities.
    for (const auto& row : Indexed<CHisOrderTwin>(orders, false))
        EXPECT_EQ(row.MatchPrice.find("nan"), std::string::npos);
}
