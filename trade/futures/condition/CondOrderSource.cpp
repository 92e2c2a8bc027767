#include "trade/futures/condition/CondOrderSource.h"

#include "trade/futures/HalvaneCache.h"
#include "trade/futures/TradeConfig.h"

#include <algorithm>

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

// What the cache's list says of the order: unknown without a cache, gone
// when it is not listed or neither live nor fired.
template <class Live, class Fired>
CCondOrderSource::EHeldNow HeldNow(bool cached, const std::vector<TCondRecord>& orders, const std::string& id,
                                   Live live, Fired fired)
{
    if (!cached)
        return CCondOrderSource::eUnknown;
    const auto held = std::find_if(orders.begin(), orders.end(), [&](const TCondRecord& o) { return o.Id == id; });
    if (held == orders.end())
        return CCondOrderSource::eGone;
    if (live(*held))
        return CCondOrderSource::eLive;
    return fired(*held) ? CCondOrderSource::eFired : CCondOrderSource::eGone;
}

} // namespace

CCondOrderSource::EHeldNow CCondOrderSource::ConditionNow(const CTradeAccount& account, const std::string& id)
{
    std::vector<TCondRecord> conditions;
    const bool cached = GetConditions(account, conditions);
    return HeldNow(
        cached, conditions, id, [](const TCondRecord& c) { return c.State == kCondWaiting || c.State == kCondPaused; },
        [](const TCondRecord& c) { return c.State == kCondFired || c.State == kCondFiredByHand; });
}

CCondOrderSource::EHeldNow CCondOrderSource::StopLossNow(const CTradeAccount& account, const std::string& id)
{
    std::vector<TCondRecord> stops;
    const bool cached = GetStopLosses(account, stops);
    return HeldNow(cached, stops, id, IsActiveStopLoss, [](const TCondRecord& s) { return s.State == kStopFired; });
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
