/*
 * Detaches a dying owner from the account caches, whatever its derived class.
 */
#include "trade/futures/CacheOwner.h"

#include "trade/futures/HalvaneCache.h"

namespace futures {

CCacheOwner::~CCacheOwner()
{
    CHalvaneCache::Detach(this);
}

} // namespace futures
