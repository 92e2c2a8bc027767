/*
 * Forwards to the futures account cache with the flavour fixed to CFD, so callers pass only the
 * list, account and owner.
 */
#include "trade/cfd/CorvexCache.h"

#include "trade/futures/Flavour.h"

namespace corvex {

CCorvexCache::CCacheList& CCorvexCache::GetCacheList()
{
    return futures::CHalvaneCache::GetCacheList();
}

futures::CHalvaneCache* CCorvexCache::GetCache(CCacheList& list, const CTradeAccount& account,
                                               futures::CCacheOwner* owner)
{
    return futures::CHalvaneCache::GetCache(list, account, owner, futures::TFlavour::Cfd());
}

} // namespace corvex
