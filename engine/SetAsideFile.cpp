#include "engine/SetAsideFile.h"

#include "engine/AlterRequest.h"
#include "engine/MD5_CTX.h"
#include "platform/core/EventLoop.h"
#include "platform/core/File.h"
#include "platform/core/FolderAt.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode of a copy while it is written, before it takes the original's.
constexpr mode_t kWritingMode = 0600;
// Names tried for one copy in the same second.
constexpr int kMaxNames = 100;

std::vector<CSetAsideFile::TCopy>& Untold()
{
    static std::vector<CSetAsideFile::TCopy> copies;
    return copies;
}

// What was kept of a file: the digest of the bytes last copied, and the copy.
struct TKept {
    std::string digest;
    std::string copy;
};

std::map<std::string, TKept>& Kept()
{
    static std::map<std::string, TKept> kept;
    return kept;
}

std::string Stamp()
{
    const std::time_t now = std::time_t(core::EventLoop::Current().WallSeconds());
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::string CSetAsideFile::Keep(const std::string& path, const std::string& bytes)
{
    const std::string native = core::file::ResolvePath(path);
    const std::string digest = MD5_CTX::HexDigest(bytes);
    // The file as it was kept and not replaced since (a reader that could
    // not write it over, or one that reads it once more before it does):
    // no second copy, nor a second word to the user.
    if (const auto kept = Kept().find(native); kept != Kept().end() && kept->second.digest == digest)
        return kept->second.copy;
    struct stat original {};
    const mode_t mode = ::stat(native.c_str(), &original) == 0 ? (original.st_mode & 07777) : kWritingMode;
    const std::string stamped = path + "." + Stamp();
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string copy = stamped + (n == 1 ? std::string() : "-" + std::to_string(n)) + kSuffix;
        const std::string target = core::file::ResolvePath(copy);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kWritingMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        bool ok = core::folder_at::WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(target.c_str());
            return {};
        }
        Kept()[native] = {digest, copy};
        Untold().push_back({path, copy});
        CAlterRequest::Notify(kTopic, nullptr);
        return copy;
    }
    return {};
}

std::vector<CSetAsideFile::TCopy> CSetAsideFile::TakeUntold()
{
    std::vector<TCopy> copies;
    copies.swap(Untold());
    return copies;
}
