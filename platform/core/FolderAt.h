#pragma once

// Files and folders reached through an open folder descriptor, never through
// a link: what unpacks or replaces files below a folder someone else may have
// written to (the update folder) uses these, so a planted link cannot steer a
// write or a removal outside it. Plain POSIX, nothing else of ours, so the
// updater can build this one source into itself.

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace core {

// Closes a descriptor when it goes.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() { Reset(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd = -1);
    // Gives the descriptor up without closing it.
    int Release();

private:
    int m_fd;
};

namespace folder_at {

// Writes all of `data`, going on after interrupted or short writes.
bool WriteAll(int fd, const char* data, size_t size);

// Opens the folder `name` below `dir`; with `create`, makes it first when
// missing (mode `mode`). -1 when it cannot be opened or is a link.
int OpenFolder(int dir, const std::string& name, bool create, mode_t mode = 0755);

// Opens the folders `parts[0] .. parts[count - 1]` one below the other,
// starting at `root` (which stays open). -1 on the first that fails.
int OpenFolders(int root, const std::vector<std::string>& parts, size_t count, bool create, mode_t mode = 0755);

// Removes everything below the folder open as `dir`, which stays. Links are
// removed, never followed; folders without the owner's write or search right
// are given it first so they can be emptied.
void RemoveBelow(int dir);

} // namespace folder_at

} // namespace core
