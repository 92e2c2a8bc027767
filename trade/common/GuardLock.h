#pragma once

namespace tradecommon {

// Holds a re-entry guard (a counter that is non-zero while held) for the
// life of the object: set before a call whose notifications the holder
// must not take for the user's, released however the call ends.
class CGuardLock {
public:
    explicit CGuardLock(int& guard) : m_guard(guard) { ++m_guard; }
    ~CGuardLock() { --m_guard; }
    CGuardLock(const CGuardLock&) = delete;
    CGuardLock& operator=(const CGuardLock&) = delete;

private:
    int& m_guard;
};

} // namespace tradecommon
