/*
 * Opens, fills and empties folders through descriptors, so that a name is looked up in a folder
 * already held open. OpenFolders walks down by calling OpenFolder once per part, with a
 * CFileDescriptor owning the current level, and RemoveBelow calls itself for each subfolder it can
 * open. Failures come back as -1 or false, except in RemoveBelow, which reports nothing and goes
 * on with the next entry.
 */
#include "platform/core/FolderAt.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// A folder below another, opened for reading and for the *at calls.
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Rights the owner needs on a folder to list it and remove its entries.
constexpr mode_t kEmptyingRights = S_IRWXU;

} // namespace

void CFileDescriptor::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int CFileDescriptor::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

namespace folder_at {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int OpenFolder(int dir, const std::string& name, bool create, mode_t mode)
{
    // EEXIST passes whatever the name stands for; the flags of the open below then refuse a plain
    // file or a link.
    if (create && ::mkdirat(dir, name.c_str(), mode) != 0 && errno != EEXIST)
        return -1;
    return ::openat(dir, name.c_str(), kFolderOpenFlags);
}

int OpenFolders(int root, const std::vector<std::string>& parts, size_t count, bool create, mode_t mode)
{
    // The duplicate keeps the caller's root open, and a count of 0 returns just that duplicate. In
    // the loop the child is opened before Reset closes its parent; a failure stores -1, which ends
    // the walk.
    CFileDescriptor dir(::dup(root));
    for (size_t i = 0; i < count && i < parts.size() && dir.Get() >= 0; ++i)
        dir.Reset(OpenFolder(dir.Get(), parts[i], create, mode));
    return dir.Release();
}

void RemoveBelow(int dir)
{
    struct stat self {};
    if (::fstat(dir, &self) == 0 && (self.st_mode & kEmptyingRights) != kEmptyingRights)
        ::fchmod(dir, (self.st_mode & 07777) | kEmptyingRights);

    const int listFd = ::dup(dir);
    DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    // Names are gathered before the first removal, as readdir may skip entries of a folder that
    // changes under it.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    ::closedir(list);

    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            CFileDescriptor sub(::openat(dir, name.c_str(), kFolderOpenFlags));
            if (sub.Get() >= 0)
                RemoveBelow(sub.Get());
            ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dir, name.c_str(), 0);
        }
    }
}

} // namespace folder_at

} // namespace core
