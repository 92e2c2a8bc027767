#include "trade/common/FillLedger.h"

#include "trade/common/ListCells.h"

#include <algorithm>
#include <cstdio>

namespace tradecommon {

void CFillLedger::Clear(bool positionsAnswered)
{
    m_positionsAnswered = positionsAnswered;
    m_question = EQuestion::eNone;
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
    return found->second;
}

void CFillLedger::AnsweredOrder(const std::string& order, int matched)
{
    // The orders answer is given before the positions answer; an order
    // without a fill tells nothing.
    if (!m_positionsAnswered || matched <= 0)
        return;
    TOrderFills& fills = FillsOf(order);
    fills.inPositions = std::max(fills.inPositions, matched);
}

void CFillLedger::AnsweredDeal(const TDeal& deal)
{
    if (deal.id.empty())
        ++m_unclaimed[Signature(deal)];
    else if (!m_ids.emplace(deal.id).second)
        return; // a row listed twice is one deal
    TOrderFills& fills = FillsOf(deal.order);
    AddQuantity(fills.dealt, std::max(deal.quantity, 0));
    // The deals answer is given before the positions answer.
    if (m_positionsAnswered)
        fills.inPositions = std::max(fills.inPositions, fills.dealt);
}

void CFillLedger::HeardMatched(const std::string& order, int matched, CPushPlace place)
{
    if (place.AnsweredAfter(CPushPlace::eHolds))
        AnsweredOrder(order, matched);
}

int CFillLedger::HeldByNewOrder(std::string_view order, int ordered, int matched, bool working) const
{
    auto found = m_orders.find(order);
    const int dealt = found == m_orders.end() ? 0 : found->second.dealt;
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
    --row->second;
    return true;
}

CFillLedger::TEffect CFillLedger::HeardDeal(const TDeal& deal, CPushPlace place)
{
    if (Listed(deal))
        return {};
    TOrderFills& fills = FillsOf(deal.order);
    const int from = fills.dealt;
    AddQuantity(fills.dealt, std::max(deal.quantity, 0));
    if (place.AnsweredAfter(CPushPlace::eHolds))
        fills.inPositions = std::max(fills.inPositions, fills.dealt);
    TEffect effect;
    effect.addRow = !place.AnsweredAfter(CPushPlace::eDeals);
    effect.move = std::max(0, QuantityDifference(fills.dealt, std::max(from, fills.inPositions)));
    return effect;
}

void CFillLedger::MovedPositions(CPushPlace place)
{
    if (m_positionsAnswered && !place.AnsweredAfter(CPushPlace::eHolds) && m_question == EQuestion::eNone)
        m_question = EQuestion::eToAsk;
}

bool CFillLedger::TakeQuestion()
{
    if (m_question != EQuestion::eToAsk)
        return false;
    m_question = EQuestion::eAsked;
    return true;
}

void CFillLedger::PositionsAnsweredAgain()
{
    m_positionsAnswered = true;
    m_question = EQuestion::eAsked;
    for (auto& [order, fills] : m_orders)
        fills.inPositions = std::max(fills.inPositions, fills.dealt);
}

} // namespace tradecommon
