#include "platform/core/FileLock.h"

#include "platform/core/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace core::file {

namespace {

// Mode of a new lock file before the umask: it holds nothing, any copy of
// any user that may write the folder may take it.
constexpr mode_t kLockFileMode = 0666;

} // namespace

FileLock::FileLock(std::string_view path)
{
    // Read-only is enough for flock, so a lock file another user made can be
    // taken too.
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return;
    }
    m_taken = errno == EWOULDBLOCK;
    ::close(fd);
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace core::file
