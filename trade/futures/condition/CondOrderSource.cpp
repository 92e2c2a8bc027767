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

int CCondOrderSource::DefaultPriceType()
{
    return CTradeConfig::Load().priceType;
}

} // namespace futures
