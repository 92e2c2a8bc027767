#pragma once

// A per-user lock for the single-instance check. The lock is an flock on a
// file named after the given name in the user's runtime folder; it is held
// until Unlock, destruction or the process's end (the system drops it even
// when the process dies), so a crashed instance never blocks the next one.

#include <string>
#include <string_view>

namespace core {

class InstanceLock {
public:
    explicit InstanceLock(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object now holds the lock (also when it held it
    // already); false when another holder has it or the file cannot be made.
    bool TryLock();
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }

    // Where the lock file lives.
    const std::string& FilePath() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace core
