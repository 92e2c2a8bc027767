#pragma once

namespace futures {

// The window an account cache tells of its changes: the plug-in's view of
// the account. The cache keeps a plain pointer to it; the owner's
// destruction clears that pointer in every cache that still names it, so no
// cache tick reaches an owner that is gone.
class CCacheOwner {
public:
    // Called once per cache tick that applied pushes, with the kinds of data
    // that changed (CHalvaneCache::EChange bits; 0 when none did), and by the
    // cache's owner itself when it rebuilds the cache.
    virtual void OnNotify(int& flags) = 0;

protected:
    CCacheOwner() = default;
    CCacheOwner(const CCacheOwner&) = delete;
    CCacheOwner& operator=(const CCacheOwner&) = delete;
    virtual ~CCacheOwner();
};

} // namespace futures
