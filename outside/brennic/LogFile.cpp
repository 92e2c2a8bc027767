#include "outside/brennic/LogFile.h"

#include "engine/MD5_CTX.h"
#include "engine/System.h"
#include "platform/core/Gbk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hex digits of the id's digest appended to a replaced name: enough to keep
// the ids of one installation apart.
constexpr size_t kHashDigits = 10;
// Logs hold the user's orders: readable by the user alone.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

bool IsKept(char c, bool underscore)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || (underscore && c == '_');
}

// Characters outside the kept set become `filler`; when any did, '.' and a
// short hash of the original follow. '.' never appears in a name kept as it
// was, so a hashed name cannot equal one.
std::string Sanitise(const std::string& text, char filler, bool underscore)
{
    std::string name;
    bool replaced = false;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = core::gbk::CharLength(text, pos);
        if (length == 1 && IsKept(text[pos], underscore)) {
            name += text[pos];
        } else {
            name += filler;
            replaced = true;
        }
        pos += length;
    }
    if (replaced)
        name += "." + MD5_CTX::HexDigest(text).substr(0, kHashDigits);
    return name;
}

} // namespace

CLogFile::CLogFile(std::string account) : m_account(std::move(account)) {}

std::string CLogFile::SafeName(const std::string& text)
{
    return Sanitise(text, '_', true);
}

std::string CLogFile::LogFolder()
{
    return CSystem::GetProgramDir() + "/log";
}

std::string CLogFile::PathFor(const std::string& day) const
{
    // The day's safe form never holds '_' (it is replaced like any other
    // character), so the last '_' always splits account and day.
    return LogFolder() + "/" + SafeName(m_account) + "_" + Sanitise(day, '-', false) + ".log";
}

void CLogFile::AddLog(const tagCache& line)
{
    if (line.text.empty())
        return;
    const std::string folder = LogFolder();
    ::mkdir(folder.c_str(), kFolderMode); // already there is fine; open tells the rest
    const std::string path = PathFor(line.day);
    // Append only, and never through a link planted in the folder.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0)
        return;
    const char* data = line.text.data();
    size_t left = line.text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break; // the rest of this line is lost; the next line tries again
        data += written;
        left -= size_t(written);
    }
    ::close(fd);
}
