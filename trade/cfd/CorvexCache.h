#pragma once

#include "trade/futures/HalvaneCache.h"

namespace corvex {

// The CFD plug-in's account caches: the futures account cache read the CFD
// way (orders' "OrderNo", deals without "SystemNo" and "AddOne", positions
// without amount, no conditional or stop-loss orders), in this plug-in's own
// process-wide list with its own 300 ms tick, apart from the futures
// plug-in's.
class CCorvexCache {
public:
    using CCacheList = futures::CHalvaneCache::CCacheList;

    static CCacheList& GetCacheList();
    // The account's cache under the CFD flavour, which `owner` now owns.
    static futures::CHalvaneCache* GetCache(CCacheList& list, const CTradeAccount& account,
                                            futures::CCacheOwner* owner);
};

} // namespace corvex
