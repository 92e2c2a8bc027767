// The cache tick: the queued pushes applied to the cache's lists.

#include "engine/JsonAnswer.h"
#include "outside/brennic/WireCodes.h"
#include "trade/common/ListCells.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>

namespace futures {

namespace {

// Order states after which an order holds nothing any more.
bool IsFinal(const std::string& state)
{
    for (const char* final : wire::futures_order_state::kFinal)
        if (state == final)
            return true;
    return false;
}

std::string ContractKey(const std::string& commodity, const std::string& contract)
{
    std::string key = commodity;
    key += '\0';
    key += contract;
    return key;
}

// The member's text when the push has it; the value stays otherwise.
void AssignIfPresent(const CJsonNode& push, const char* name, std::string& value)
{
    const CJsonNode member = push[name];
    if (member.Exists())
        value = member.Text();
}

} // namespace

void CHalvaneCache::OnTimer()
{
    if (m_queue.empty())
        return;
    std::vector<TPushItem> items;
    items.swap(m_queue);
    if (!m_indexed)
        IndexLists();

    m_inTick = true;
    int flags = 0;
    ForEachPush(items, [&](int kind, const CJsonNode& push, CPushPlace heard) {
        const CPushPlace place = heard.Without(m_unanswered);
        switch (kind) {
        case ePushMoney: flags |= ApplyMoney(push, place); break;
        case ePushOrder: flags |= ApplyOrder(push, place); break;
        case ePushMatch: flags |= ApplyMatch(push, place); break;
        case ePushCondState: flags |= ApplyCondState(push, place); break;
        case ePushAddCond: flags |= ApplyAddCond(push, place); break;
        case ePushAddLoss: flags |= ApplyAddLoss(push, place); break;
        default: break; // kinds the cache does not keep
        }
    });
    if (m_holdsDirty)
        MergeHolds();
    m_inTick = false;
    FlushLog();

    if (m_owner)
        m_owner->OnNotify(flags);
}

tradecommon::CFillLedger::TDeal CHalvaneCache::DealOf(const TMatchRecord& match)
{
    return {match.MatchNo, match.OrderId, match.MatchDateTime, match.MatchNo.empty() ? Decimal(match.MatchPrice) : 0,
            Whole(match.MatchVol)};
}

void CHalvaneCache::IndexLists()
{
    m_orderIndex.clear();
    m_orderIndex.reserve(m_orders.size());
    for (size_t i = 0; i < m_orders.size(); ++i)
        m_orderIndex.emplace(m_orders[i].OrderId, i); // the first row of an id wins
    m_fills.Clear(!(m_unanswered & CPushPlace::eHolds));
    for (const TOrderRecord& order : m_orders)
        m_fills.AnsweredOrder(order.OrderId, Whole(order.MatchVol));
    for (const TMatchRecord& match : m_matches)
        m_fills.AnsweredDeal(DealOf(match));
    m_indexed = true;
}

int CHalvaneCache::ApplyMoney(const CJsonNode& push, CPushPlace place)
{
    // A funds push overwrites its currency's row whole.
    if (!place.MayChange(CPushPlace::eFunds))
        return 0;
    TMoneyRecord* updated = nullptr;
    const int flags = ApplyMoneyPush(push, m_money, updated);
    if (updated)
        LogMoney(*updated);
    return flags;
}

const std::vector<size_t>& CHalvaneCache::HoldsOf(const std::string& commodity, const std::string& contract)
{
    if (!m_holdsIndexed) {
        m_holdIndex.clear();
        for (size_t i = 0; i < m_rawHolds.size(); ++i)
            m_holdIndex[ContractKey(m_rawHolds[i].CommodityNo, m_rawHolds[i].ContractNo)].push_back(i);
        m_holdsIndexed = true;
    }
    static const std::vector<size_t> kNone;
    auto it = m_holdIndex.find(ContractKey(commodity, contract));
    return it == m_holdIndex.end() ? kNone : it->second;
}

void CHalvaneCache::EraseHold(size_t index)
{
    m_rawHolds.erase(m_rawHolds.begin() + std::ptrdiff_t(index));
    m_holdsIndexed = false;
}

bool CHalvaneCache::Freeze(const TOrderRecord& order, int volume, int sign)
{
    int remaining = volume;
    bool changed = false;
    for (size_t index : HoldsOf(order.CommodityNo, order.ContractNo)) {
        if (remaining < 1)
            break;
        THoldRecord& hold = m_rawHolds[index];
        if (hold.Direct == order.Direct)
            continue;
        // Freezing takes what is not frozen yet, releasing what is frozen;
        // neither goes below 0 or beyond the volume.
        const int room = sign > 0 ? hold.TradeVol - hold.FrozenVol : hold.FrozenVol;
        const int step = std::max(0, std::min(room, remaining));
        if (step == 0)
            continue;
        hold.FrozenVol += sign > 0 ? step : -step;
        remaining -= step;
        changed = true;
    }
    if (changed)
        m_holdsDirty = true;
    return changed;
}

int CHalvaneCache::ApplyOrder(const CJsonNode& push, CPushPlace place)
{
    // The order row is the orders answer's and the lots a close order holds
    // the positions answer's: each effect is left to its answer when that
    // came after the push. The orders are answered before the positions, so
    // an order push the orders answer is newer than changes nothing; the
    // matched quantity it tells is in the positions answer.
    const std::string id = push.Text("OrderId");
    const CJsonNode matched = push["MatchVol"];
    if (matched.Exists())
        m_fills.HeardMatched(id, Whole(matched.Text()), place);
    if (!place.MayChange(CPushPlace::eOrders))
        return 0;
    const bool mayFreeze = place.MayChange(CPushPlace::eHolds);
    auto found = m_orderIndex.find(id);
    if (found != m_orderIndex.end()) {
        TOrderRecord& row = m_orders[found->second];
        // An order's state only moves forward: stored pushes replayed onto
        // an answer that already holds their effect change nothing. A push
        // that does not tell the matched volume keeps the row's.
        if (IsFinal(row.OrderState) || (matched.Exists() && Whole(matched.Text()) < Whole(row.MatchVol)))
            return 0;
        int flags = eOrders;
        row.SystemNo = push.Text(m_flavour->cache.orderSystemNo);
        row.OrderState = push.Text("OrderState");
        row.MatchPrice = push.Text("MatchPrice");
        if (matched.Exists())
            row.MatchVol = matched.Text();
        row.ErrorText = push.Text("ErrorText");
        // A close order that ends gives back what it holds and did not fill.
        if (row.Offset == "C" && IsFinal(row.OrderState) && mayFreeze) {
            const int unfilled = std::max(0, tradecommon::QuantityDifference(Whole(row.OrderVol), Whole(row.MatchVol)));
            if (unfilled > 0 && Freeze(row, unfilled, -1)) {
                flags |= eHolds;
                m_fills.MovedPositions(place);
            }
        }
        LogOrder(row);
        return flags;
    }

    TOrderRecord row;
    row.CommodityNo = push.Text("CommodityNo");
    row.ContractNo = push.Text("ContractNo");
    row.OrderType = push.Text("OrderType");
    row.Direct = push.Text("Direct");
    row.Offset = push.Text("Offset");
    row.OrderPrice = push.Text("OrderPrice");
    row.OrderVol = push.Text("OrderVol");
    row.OrderId = id;
    // The number comes with the order's first push: a CFD cancel names it,
    // and an order that rests after one push must be cancellable.
    row.SystemNo = push.Text(m_flavour->cache.orderSystemNo);
    row.InsertDateTime = push.Text("InsertDateTime");
    row.OrderState = push.Text("OrderState");
    // A first push may already tell the order refused, with its reason, or
    // filled: the row shows it as the next answer would.
    row.MatchPrice = push.Text("MatchPrice");
    row.MatchVol = push.Text("MatchVol");
    row.ErrorText = push.Text("ErrorText");
    row.Remark = push.Text("Remark");
    row.Decimal = Places(push.Text("Decimal"));
    row.Name = push.Text("Name");
    int flags = eOrders;
    if (row.Offset == "C") {
        // A close order holds what it still has to close, and what it
        // closed before its deals came: each deal takes its lots off the
        // frozen ones. One that is over holds nothing else.
        const int held =
            m_fills.HeldByNewOrder(id, Whole(row.OrderVol), Whole(row.MatchVol), !IsFinal(row.OrderState));
        if (held > 0 && mayFreeze && Freeze(row, held, 1))
            m_fills.MovedPositions(place);
        flags |= eHolds;
    }
    m_orderIndex.emplace(id, m_orders.size());
    m_orders.push_back(std::move(row));
    LogOrder(m_orders.back());
    return flags;
}

int CHalvaneCache::ApplyMatch(const CJsonNode& push, CPushPlace place)
{
    TMatchRecord deal;
    deal.CommodityNo = push.Text("CommodityNo");
    deal.ContractNo = push.Text("ContractNo");
    deal.Direct = push.Text("Direct");
    deal.Offset = push.Text("Offset");
    if (m_flavour->cache.matchSystemNo)
        deal.SystemNo = push.Text("SystemNo");
    deal.MatchNo = push.Text("MatchNo");
    deal.MatchPrice = push.Text("MatchPrice");
    deal.MatchVol = push.Text("MatchVol");
    deal.MatchFee = push.Text("MatchFee");
    deal.MatchDateTime = push.Text("MatchDateTime");
    deal.OrderId = push.Text("OrderId");
    if (m_flavour->cache.matchSystemNo)
        deal.AddOne = push.Text("AddOne");
    deal.Name = push.Text("Name");
    deal.Decimal = Places(push.Text("Decimal"));
    // A deal listed already (by the deals answer or an earlier push) is in
    // the positions too; else it moves them by what the positions answer
    // lacks of it.
    const tradecommon::CFillLedger::TEffect effect = m_fills.HeardDeal(DealOf(deal), place);
    int vol = effect.move;
    if (!effect.addRow && vol < 1)
        return 0;

    const bool movesPositions = vol > 0;
    if (movesPositions && deal.Offset == "O") {
        THoldRecord hold;
        hold.CommodityNo = deal.CommodityNo;
        hold.ContractNo = deal.ContractNo;
        hold.Direct = deal.Direct;
        hold.Name = deal.Name;
        hold.TradePrice = Decimal(deal.MatchPrice);
        hold.TradeVol = vol;
        hold.Deposit = Decimal(push.Text("Deposit"));
        hold.Decimals = deal.Decimal + m_flavour->cache.holdExtraDecimals;
        if (m_flavour->cache.holdAmount)
            hold.Amount = vol * hold.TradePrice;
        if (m_holdsIndexed)
            m_holdIndex[ContractKey(hold.CommodityNo, hold.ContractNo)].push_back(m_rawHolds.size());
        m_rawHolds.push_back(std::move(hold));
    } else if (movesPositions && deal.Offset == "C") {
        // The lots a known close order holds were frozen for it; a close
        // not known yet took none of them, and its own are settled when it
        // is known.
        Close(deal, vol, m_orderIndex.count(deal.OrderId) != 0);
    }
    if (movesPositions) {
        m_holdsDirty = true;
        m_fills.MovedPositions(place);
    }
    if (!effect.addRow)
        return eHolds;
    m_matches.push_back(std::move(deal));
    LogMatch(m_matches.back());
    return movesPositions ? eMatches | eHolds : eMatches;
}

void CHalvaneCache::Close(const TMatchRecord& deal, int vol, bool takesFrozen)
{
    // A closing deal takes the oldest lots of the positions it closes, as
    // the servers do: each raw row it takes from loses volume and amount at
    // its own price, and the merge averages what stays. With `takesFrozen`
    // as many of the frozen lots as it closes were held for it and are
    // frozen no more; the rest stay frozen, on the first rows left (frozen
    // volume never goes below 0). Positions closed out are removed.
    const std::vector<size_t>& holds = HoldsOf(deal.CommodityNo, deal.ContractNo);
    int frozen = 0;
    for (size_t index : holds)
        if (m_rawHolds[index].Direct != deal.Direct)
            tradecommon::AddQuantity(frozen, std::max(0, m_rawHolds[index].FrozenVol));
    int stillFrozen = takesFrozen ? frozen - std::min(frozen, vol) : frozen;
    std::vector<size_t> closed;
    for (size_t index : holds) {
        THoldRecord& hold = m_rawHolds[index];
        if (hold.Direct == deal.Direct)
            continue;
        const int take = std::min(std::max(hold.TradeVol, 0), vol);
        if (take > 0) {
            hold.TradeVol -= take;
            vol -= take;
            if (m_flavour->cache.holdAmount)
                hold.Amount -= take * hold.TradePrice;
            if (hold.TradeVol < 1)
                closed.push_back(index);
        }
        hold.FrozenVol = std::min(std::max(hold.TradeVol, 0), stillFrozen);
        stillFrozen -= hold.FrozenVol;
    }
    std::sort(closed.begin(), closed.end());
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        EraseHold(*it);
}

std::string CHalvaneCache::PushCode(const CJsonNode& push) const
{
    if (m_flavour->cache.pushCodeWithCommodity)
        return push.Text("Commodity") + push.Text("Contract");
    return push.Text("Contract");
}

int CHalvaneCache::ApplyCondState(const CJsonNode& push, CPushPlace place)
{
    // The state code that deletes a conditional or stop-loss order.
    static const char kDeleted[] = "2";
    if (push["CondId"].Exists()) {
        const std::string id = push.Text("CondId");
        // A conditional order's: the conditions answer's record.
        if (!place.MayChange(CPushPlace::eConditions))
            return 0;
        auto row = std::find_if(m_conditions.begin(), m_conditions.end(),
                                [&](const TCondRecord& cond) { return cond.Id == id; });
        if (row != m_conditions.end()) {
            row->State = push.Text("Trigger");
            AssignIfPresent(push, "Remark", row->Remark);
            AssignIfPresent(push, "TriggerTime", row->TriggerTime);
            LogCondition(*row);
            if (row->State == kDeleted)
                m_conditions.erase(row);
        }
        return eConditions;
    }
    const std::string id = push.Text("LossId");
    if (!place.MayChange(CPushPlace::eStopLosses))
        return 0;
    auto row = std::find_if(m_stopLosses.begin(), m_stopLosses.end(),
                            [&](const TCondRecord& loss) { return loss.Id == id; });
    if (row != m_stopLosses.end()) {
        AssignIfPresent(push, "Trigger", row->State);
        AssignIfPresent(push, "LossVol", row->OrderVol);
        AssignIfPresent(push, "StopPrice", row->StopPrice);
        LogStopLoss(*row);
        if (row->State == kDeleted)
            m_stopLosses.erase(row);
    }
    return eHolds;
}

int CHalvaneCache::ApplyAddCond(const CJsonNode& push, CPushPlace place)
{
    const std::string id = push.Text("CondId");
    if (!place.MayChange(CPushPlace::eConditions))
        return 0;
    auto found = std::find_if(m_conditions.begin(), m_conditions.end(),
                              [&](const TCondRecord& cond) { return cond.Id == id; });
    TCondRecord added;
    TCondRecord& row = found != m_conditions.end() ? *found : added;
    row.Id = id;
    row.Code = PushCode(push);
    row.Direct = push.Text("Direct");
    row.Offset = push.Text("Offset");
    row.OrderType = push.Text("OrderType");
    row.OrderVol = push.Text("OrderVol");
    row.InsertTime = push.Text("InsertTime");
    row.State = "0";
    row.CondType = push.Text("CondType");
    if (row.CondType == "0") {
        row.CondPriceType = push.Text("CondPriceType");
        row.CondCondition = push.Text("CondCondition");
        row.CondPrice = push.Text("CondPrice");
    } else {
        row.CondTime = push.Text("CondTime");
    }
    row.StopPrice = push.Text("StopPrice");
    row.ProfitPrice = push.Text("ProfitPrice");
    row.FloatPrice = push.Text("FloatPrice");
    row.TimeInForce = push.Text("TimeInForce");
    if (found == m_conditions.end()) {
        m_conditions.push_back(std::move(added));
        LogCondition(m_conditions.back());
    } else {
        LogCondition(row);
    }
    return eOrders | eConditions;
}

int CHalvaneCache::ApplyAddLoss(const CJsonNode& push, CPushPlace place)
{
    // The trigger code of a changed stop-loss order, which keeps its state.
    static const char kChanged[] = "3";
    const std::string id = push.Text("LossId");
    const std::string trigger = push.Text("Trigger");
    if (!place.MayChange(CPushPlace::eStopLosses))
        return 0;
    auto found = std::find_if(m_stopLosses.begin(), m_stopLosses.end(),
                              [&](const TCondRecord& loss) { return loss.Id == id; });
    // A push for an order listed already changes that row rather than
    // adding a second one.
    TCondRecord added;
    TCondRecord& row = found != m_stopLosses.end() ? *found : added;
    if (found == m_stopLosses.end()) {
        row.Id = id;
        row.State = trigger;
        row.Code = PushCode(push);
        row.Direct = push.Text("Direct");
    } else if (trigger != kChanged) {
        row.State = trigger;
    }
    row.OrderVol = push.Text("LossVol");
    row.InsertTime = push.Text("InsertTime");
    row.StopPrice = push.Text("StopPrice");
    row.ProfitPrice = push.Text("ProfitPrice");
    row.FloatPrice = push.Text("FloatPrice");
    row.TimeInForce = push.Text("TimeInForce");
    row.OrderType1 = push.Text("OrderType1");
    row.OrderType2 = push.Text("OrderType2");

    // The line tells what the push said.
    TCondRecord line = row;
    line.State = trigger;
    line.Code = PushCode(push);
    line.Direct = push.Text("Direct");
    if (found == m_stopLosses.end())
        m_stopLosses.push_back(std::move(added));
    LogStopLoss(line);
    return eHolds;
}

} // namespace futures
