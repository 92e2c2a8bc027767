#pragma once

// A lock that copies of the program sharing one program folder take before
// they write a set of files that belong together, so that no two of them
// write the set at once. It is an flock on a lock file beside the set: the
// system drops it when its holder ends or dies, so a crashed copy never keeps
// it. It never waits: a copy that finds it taken gives its work up (a writer
// leaves the other's set standing, a reader reads nothing), and the user
// interface is never held up by another copy. Two locks of one file exclude
// each other also within one process.
//
// Where the lock file cannot be made (a folder that may not be written to),
// the lock is neither held nor taken: the caller goes on without it, as no
// copy can take it there.

#include <string_view>

namespace core::file {

class FileLock {
public:
    // Tries once to take the lock of the file at the path (GBK; made when
    // missing). Held until destruction.
    explicit FileLock(std::string_view path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Another holder has the lock: the work it guards is given up.
    bool Taken() const { return m_taken; }

private:
    int m_fd = -1;
    bool m_taken = false;
};

} // namespace core::file
