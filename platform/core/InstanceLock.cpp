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

namespace {

// The file beside the lock through which copies look one at a time.
constexpr const char* kGateSuffix = ".gate";

int OpenLockFile(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
}

// Held while one copy looks and joins; let go when it goes out of scope.
class Gate {
public:
    explicit Gate(const std::string& path) : m_fd(OpenLockFile(path))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Gate()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

bool InstanceLock::Join()
{
    if (m_path.empty())
        return false;
    const Gate gate(m_path + kGateSuffix);
    if (!gate.Held())
        return false;
    if (m_fd < 0) {
        m_fd = OpenLockFile(m_path);
        if (m_fd < 0)
            return false;
    } else {
        // Looking again: step out first, so our own hold is not counted.
        ::flock(m_fd, LOCK_UN);
    }
    // Alone when nobody else holds it at all; the shared hold that follows
    // is what the next copy sees. Behind the gate no other copy can look
    // between the two.
    const bool alone = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    if (::flock(m_fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return alone;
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
