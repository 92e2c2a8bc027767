#include "platform/core/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// Only the owner may reach the lock folder and file.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// The runtime folder of this user: XDG_RUNTIME_DIR when it is set, else a
// folder of our own under /tmp that must belong to us and not be a link.
std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        return runtime;
    const std::string folder = "/tmp/orvel-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

// A file name from any text: safe bytes stay, others become %XX, so two
// names never share a lock file.
std::string SafeName(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' || b == '_') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        }
    }
    return out;
}

} // namespace

InstanceLock::InstanceLock(std::string_view name)
{
    const std::string folder = LockFolder();
    if (!folder.empty())
        m_path = folder + "/orvel-" + SafeName(name) + ".lock";
}

InstanceLock::~InstanceLock() { Unlock(); }

bool InstanceLock::TryLock()
{
    if (m_fd >= 0)
        return true;
    if (m_path.empty())
        return false;
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace core
