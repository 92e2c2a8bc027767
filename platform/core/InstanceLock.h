#pragma once

// A per-user lock for the single-instance check. Every copy that runs holds
// a shared flock on a file named after the given name in the user's runtime
// folder, also a copy that was told another one runs and went on: while
// any of them runs, the next copy hears of it. The lock is held until
// Unlock, destruction or the process's end (the system drops it even when
// the process dies), so a crashed copy never blocks the next one. Copies
// look and join one at a time, through a second file beside the first.

#include <string>
#include <string_view>

namespace core {

class InstanceLock {
public:
    explicit InstanceLock(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Joins the copies holding the lock. True when no other copy holds it
    // (also when this object had joined already and is still alone); false
    // when another one does, or when the files cannot be made.
    bool Join();
    void Unlock();
    bool IsJoined() const { return m_fd >= 0; }

    // Where the lock file lives.
    const std::string& FilePath() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace core
