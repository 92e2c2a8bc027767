#include "trade/futures/condition/CondOrderSource.h"

#include "trade/futures/HalvaneCache.h"
#include "trade/futures/TradeConfig.h"

namespace futures {

bool CCondOrderSource::GetConditions(const CTradeAccount& account, std::vector<TCondRecord>& out)
{
    out.clear();
    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), account);
    if (!cache)
        return false;
    cache->GetConditionList(out);
    return true;
}

bool CCondOrderSource::GetStopLosses(const CTradeAccount& account, std::vector<TCondRecord>& out)
{
    out.clear();
    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), account);
    if (!cache)
        return false;
    cache->GetStopLossList(out);
    return true;
}

namespace {

// Conditional-order states: waiting and paused ones may be amended; fired
// ones (by the price or time, or by hand) may only be deleted.
const char* const kCondWaiting = "0";
const char* const kCondPaused = "3";
const char* const kCondFired = "1";
const char* const kCondFiredByHand = "4";
// The stop-loss state of a fired order.
const char* const kStopFired = "1";

const TCondRecord* FindId(const std::vector<TCondRecord>& orders, const std::string& id)
{
    for (const TCondRecord& order : orders)
        if (order.Id == id)
            return &order;
    return nullptr;
}

} // namespace

CCondOrderSource::EHeldNow CCondOrderSource::ConditionNow(const CTradeAccount& account, const std::string& id)
{
    std::vector<TCondRecord> conditions;
    if (!GetConditions(account, conditions))
        return eUnknown;
    const TCondRecord* held = FindId(conditions, id);
    if (!held)
        return eGone;
    if (held->State == kCondWaiting || held->State == kCondPaused)
        return eLive;
    return held->State == kCondFired || held->State == kCondFiredByHand ? eFired : eGone;
}

CCondOrderSource::EHeldNow CCondOrderSource::StopLossNow(const CTradeAccount& account, const std::string& id)
{
    std::vector<TCondRecord> stops;
    if (!GetStopLosses(account, stops))
        return eUnknown;
    const TCondRecord* held = FindId(stops, id);
    if (!held)
        return eGone;
    if (IsActiveStopLoss(*held))
        return eLive;
    return held->State == kStopFired ? eFired : eGone;
}

const char* CCondOrderSource::HeldNowText(EHeldNow now)
{
    switch (now) {
    case eFired: return "已触发";
    case eGone: return "已删除";
    default: return "";
    }
}

int CCondOrderSource::DefaultPriceType()
{
    return CTradeConfig::Load().priceType;
}

} // namespace futures
