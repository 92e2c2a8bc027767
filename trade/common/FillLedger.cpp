/*
 * Keeps, per order, how much was matched, how much its deals add up to and how much the positions
 * answer already covers. Rows of the answers come first, through the Answered methods; pushes then
 * come through the Heard methods, and HeardDeal returns what is left to apply. Every change of an
 * order's figures is followed by Recount, which keeps the number of open changes that TakeQuestion
 * checks before it lets the positions be asked again.
 */
#include "trade/common/FillLedger.h"

#include "trade/common/ListCells.h"

#include <algorithm>
#include <cstdio>

namespace tradecommon {

void CFillLedger::Clear(bool positionsAnswered)
{
    m_positionsAnswered = positionsAnswered;
    m_doubtful = false;
    m_open = 0;
    m_orders.clear();
    m_ids.clear();
    m_unclaimed.clear();
}

std::string CFillLedger::Signature(const TDeal& deal)
{
    // The price as a number: "60.00" and "60" are one price.
    char price[32];
    std::snprintf(price, sizeof price, "%.10g", deal.price);
    std::string key(deal.order);
    // The NUL between fields keeps them apart: order "12" with time "3" must not give the key of
    // order "1" with time "23".
    key += '\0';
    key += deal.time;
    key += '\0';
    key += price;
    key += '\0';
    key += std::to_string(deal.quantity);
    return key;
}

CFillLedger::TOrderFills& CFillLedger::FillsOf(std::string_view order)
{
    auto found = m_orders.find(order);
    if (found == m_orders.end())
        found = m_orders.emplace(std::string(order), TOrderFills {}).first;
    // The reference survives later insertions, since an unordered_map never moves its elements;
    // only Clear ends it.
    return found->second;
}

void CFillLedger::Recount(bool wasOpen, const TOrderFills& fills)
{
    // `wasOpen` must be read before the figures change: m_open is unsigned and moves only when the
    // state flips, so a stale value would miscount it.
    const bool open = Open(fills);
    if (open && !wasOpen)
        ++m_open;
    else if (!open && wasOpen)
        --m_open;
}

void CFillLedger::AnsweredOrder(const std::string& order, int matched)
{
    // An order without a fill tells nothing.
    if (matched <= 0)
        return;
    TOrderFills& fills = FillsOf(order);
    const bool wasOpen = Open(fills);
    // The larger figure wins, so a smaller one told later cannot take fills back.
    fills.matched = std::max(fills.matched, matched);
    Recount(wasOpen, fills);
    // The orders answer is given before the positions answer.
    if (m_positionsAnswered)
        fills.inPositions = std::max(fills.inPositions, matched);
}

void CFillLedger::AnsweredDeal(const TDeal& deal)
{
    if (deal.id.empty())
        ++m_unclaimed[Signature(deal)];
    else if (!m_ids.emplace(deal.id).second)
        return; // a row listed twice is one deal
    TOrderFills& fills = FillsOf(deal.order);
    const bool wasOpen = Open(fills);
    AddQuantity(fills.dealt, std::max(deal.quantity, 0));
    Recount(wasOpen, fills);
    // The deals answer is given before the positions answer.
    if (m_positionsAnswered)
        fills.inPositions = std::max(fills.inPositions, fills.dealt);
}

void CFillLedger::HeardMatched(const std::string& order, int matched, CPushPlace place)
{
    // A push without a fill changes nothing its deals could not add up to.
    if (matched <= 0)
        return;
    TOrderFills& fills = FillsOf(order);
    const bool wasOpen = Open(fills);
    fills.matched = std::max(fills.matched, matched);
    // A push of no order is no change to wait for.
    fills.heard = fills.heard || !order.empty();
    Recount(wasOpen, fills);
    if (m_positionsAnswered && place.AnsweredAfter(CPushPlace::eHolds))
        fills.inPositions = std::max(fills.inPositions, matched);
}

int CFillLedger::HeldByNewOrder(std::string_view order, int ordered, int matched, bool working) const
{
    auto found = m_orders.find(order);
    const int dealt = found == m_orders.end() ? 0 : found->second.dealt;
    // An order for 10 with 4 matched and deals of 1 known holds 6 still to fill plus 3 awaiting
    // their deals, 9 in all; no longer working, it holds just the 3.
    int held = working ? std::max(QuantityDifference(ordered, matched), 0) : 0;
    AddQuantity(held, std::max(QuantityDifference(matched, dealt), 0));
    return held;
}

bool CFillLedger::Listed(const TDeal& deal)
{
    if (!deal.id.empty())
        return !m_ids.emplace(deal.id).second;
    auto row = m_unclaimed.find(Signature(deal));
    if (row == m_unclaimed.end() || row->second < 1)
        return false;
    // One row stands for one push: with two equal rows, the third equal push counts as a new deal.
    --row->second;
    return true;
}

CFillLedger::TEffect CFillLedger::HeardDeal(const TDeal& deal, CPushPlace place)
{
    if (Listed(deal))
        return {};
    TOrderFills& fills = FillsOf(deal.order);
    const bool wasOpen = Open(fills);
    const int from = fills.dealt;
    AddQuantity(fills.dealt, std::max(deal.quantity, 0));
    // A deal of no order is no change to wait for.
    fills.heard = fills.heard || !deal.order.empty();
    Recount(wasOpen, fills);
    if (place.AnsweredAfter(CPushPlace::eHolds))
        fills.inPositions = std::max(fills.inPositions, fills.dealt);
    TEffect effect;
    effect.addRow = !place.AnsweredAfter(CPushPlace::eDeals);
    // With 3 dealt before, 5 in the positions and a deal of 4, dealt becomes 7 and the move is 7 -
    // max(3, 5) = 2.
    effect.move = std::max(0, QuantityDifference(fills.dealt, std::max(from, fills.inPositions)));
    return effect;
}

void CFillLedger::MovedPositions(CPushPlace place)
{
    if (m_positionsAnswered && !place.AnsweredAfter(CPushPlace::eHolds))
        m_doubtful = true;
}

bool CFillLedger::TakeQuestion()
{
    // While a change is open the doubt stays set, so a later call can still take the question.
    if (!m_doubtful || m_open > 0)
        return false;
    m_doubtful = false;
    return true;
}

void CFillLedger::PositionsAnsweredAgain()
{
    m_positionsAnswered = true;
    m_doubtful = false;
    // Matched counts too: with 6 dealt and 10 matched, the late deal of 4 then moves nothing.
    for (auto& [order, fills] : m_orders)
        fills.inPositions = std::max({fills.inPositions, fills.dealt, fills.matched});
}

} // namespace tradecommon
