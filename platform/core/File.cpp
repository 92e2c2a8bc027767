#include "platform/core/File.h"

#include "platform/core/Gbk.h"
#include "platform/core/Str.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace core::file {

namespace {

// Seconds between 1601-01-01 and 1970-01-01, and FILETIME units per second.
constexpr INT64 kEpochDifference = 11644473600LL;
constexpr INT64 kUnitsPerSecond = 10000000LL;
constexpr INT64 kNanosecondsPerUnit = 100;
// Mode of a new file and folder before the umask, as open() and mkdir() use.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0777;
// A temporary file that will take the place of an existing one is made
// private until it has the original's rights.
constexpr mode_t kPrivateMode = 0600;
// Names tried for a temporary file, and the random letters in each.
constexpr int kTemporaryAttempts = 100;
constexpr int kTemporaryLetters = 6;
// Read chunk for whole files and text-mode I/O.
constexpr size_t kChunk = 64 * 1024;
// Bytes handed to one write call: a long file goes out in few calls (Linux
// takes up to about 2 GB at once).
constexpr size_t kWriteMax = size_t(1) << 30;

bool IsAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ToDisk(std::string_view gbkText) { return IsAscii(gbkText) ? std::string(gbkText) : gbk::ToUtf8(gbkText); }
std::string FromDisk(std::string_view name) { return IsAscii(name) ? std::string(name) : gbk::FromUtf8(name); }

bool EqualNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool PathExists(const std::string& native)
{
    struct stat st;
    return ::lstat(native.c_str(), &st) == 0;
}

bool StatPath(std::string_view path, struct stat& st) { return ::stat(ResolvePath(path).c_str(), &st) == 0; }

bool ModeReadOnly(mode_t mode) { return (mode & S_IWUSR) == 0; }

// True when the path names an existing file that is read-only.
bool ExistingReadOnly(const std::string& native)
{
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ModeReadOnly(st.st_mode);
}

// Opens a file, never a folder (that fails with EISDIR); -1 on failure. The
// size is that of what was opened, 0 when it cannot be told.
int OpenNotFolder(const std::string& native, int flags, off_t* size = nullptr)
{
    const int fd = ::open(native.c_str(), flags, kNewFileMode);
    if (fd < 0)
        return -1;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    if (size)
        *size = known ? st.st_size : 0;
    return fd;
}

// Creates a file named prefix + a few random characters that did not exist
// (O_EXCL), with the mode before the umask; its name goes to `path`. -1
// when none could be made.
int CreateTemporary(const std::string& prefix, mode_t mode, std::string& path)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        path = prefix;
        for (int i = 0; i < kTemporaryLetters; ++i)
            path += kLetters[pick(random)];
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size) {
        const ssize_t n = ::write(fd, data, std::min(size, kWriteMax));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

BOOL WriteWithFlags(std::string_view path, std::string_view data, int flags)
{
    const std::string native = ResolvePath(path);
    if (ExistingReadOnly(native)) {
        errno = EACCES;
        return FALSE;
    }
    const int fd = ::open(native.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        return FALSE;
    const bool ok = WriteAll(fd, data.data(), data.size());
    return (::close(fd) == 0 && ok) ? TRUE : FALSE;
}

// Text-mode stream over a file descriptor: "\n" goes out as "\r\n" and
// "\r\n" comes in as "\n".
struct TextStream {
    int fd = -1;
    std::string pending; // translated bytes; those from `taken` on are not yet handed out
    size_t taken = 0;
    bool heldCr = false; // a '\r' read at the end of a chunk, not yet decided

    static ssize_t Read(void* cookie, char* buf, size_t size)
    {
        auto* self = static_cast<TextStream*>(cookie);
        if (self->taken == self->pending.size()) {
            self->pending.clear();
            self->taken = 0;
        }
        while (self->pending.empty()) {
            char raw[kChunk];
            const ssize_t n = ::read(self->fd, raw, sizeof raw);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (n == 0) {
                if (!self->heldCr)
                    return 0;
                self->heldCr = false;
                self->pending = "\r";
                break;
            }
            for (ssize_t i = 0; i < n; ++i) {
                const char c = raw[i];
                if (self->heldCr) {
                    self->heldCr = false;
                    if (c == '\n') {
                        self->pending += '\n';
                        continue;
                    }
                    self->pending += '\r';
                }
                if (c == '\r')
                    self->heldCr = true;
                else
                    self->pending += c;
            }
        }
        const size_t n = std::min(size, self->pending.size() - self->taken);
        std::memcpy(buf, self->pending.data() + self->taken, n);
        self->taken += n;
        return ssize_t(n);
    }

    static ssize_t Write(void* cookie, const char* buf, size_t size)
    {
        auto* self = static_cast<TextStream*>(cookie);
        const std::string out = ToCrlf(std::string_view(buf, size));
        return WriteAll(self->fd, out.data(), out.size()) ? ssize_t(size) : -1;
    }

    static int Seek(void* cookie, off64_t* offset, int whence)
    {
        auto* self = static_cast<TextStream*>(cookie);
        const off_t at = ::lseek(self->fd, *offset, whence);
        if (at < 0)
            return -1;
        self->pending.clear();
        self->taken = 0;
        self->heldCr = false;
        *offset = at;
        return 0;
    }

    static int Close(void* cookie)
    {
        auto* self = static_cast<TextStream*>(cookie);
        const int r = ::close(self->fd);
        delete self;
        return r;
    }
};

} // namespace

std::string NativePath(std::string_view path)
{
    std::string out(path);
    for (size_t i = 0; i < out.size(); i += gbk::CharLength(out, i))
        if (out[i] == '\\')
            out[i] = '/';
    return ToDisk(out);
}

std::string ResolvePath(std::string_view path)
{
    const std::string native = NativePath(path);
    if (native.empty() || PathExists(native))
        return native;

    // Walk the parts; look each missing one up in its folder.
    std::string resolved = native[0] == '/' ? "/" : "";
    size_t pos = native[0] == '/' ? 1 : 0;
    while (pos <= native.size()) {
        size_t end = native.find('/', pos);
        if (end == std::string::npos)
            end = native.size();
        const std::string part = native.substr(pos, end - pos);
        const bool last = end >= native.size();
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (part != "." && part != ".." && !PathExists(candidate)) {
                const std::string folder = resolved.empty() ? "." : resolved;
                std::vector<std::string> matches;
                if (DIR* dir = ::opendir(folder.c_str())) {
                    while (const dirent* e = ::readdir(dir))
                        if (EqualNoCaseAscii(e->d_name, part))
                            matches.emplace_back(e->d_name);
                    ::closedir(dir);
                }
                if (matches.empty())
                    return resolved + native.substr(pos); // the rest keeps its spelling
                std::sort(matches.begin(), matches.end());
                candidate = resolved + matches.front();
            }
            resolved = candidate;
        }
        if (last)
            break;
        resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

BOOL Exists(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) ? TRUE : FALSE;
}

BOOL IsFolder(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

BOOL ReadFile(std::string_view path, std::string& data)
{
    data.clear();
    off_t size = 0;
    const int fd = OpenNotFolder(ResolvePath(path), O_RDONLY | O_CLOEXEC, &size);
    if (fd < 0)
        return FALSE;
    if (size > 0)
        data.reserve(size_t(size));
    char buf[kChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            data.clear();
            return FALSE;
        }
        if (n == 0)
            break;
        data.append(buf, size_t(n));
    }
    ::close(fd);
    return TRUE;
}

BOOL WriteFile(std::string_view path, std::string_view data) { return WriteWithFlags(path, data, O_TRUNC); }

BOOL AppendFile(std::string_view path, std::string_view data) { return WriteWithFlags(path, data, O_APPEND); }

BOOL WriteFileAtomic(std::string_view path, std::string_view data, WriteSync sync)
{
    return WriteFileAtomic(path, {FilePiece{data.data(), data.size()}}, sync);
}

BOOL WriteFileAtomic(std::string_view path, std::initializer_list<FilePiece> pieces, WriteSync sync)
{
    const std::string native = ResolvePath(path);
    // A file that is there keeps its rights exactly; a new one gets what
    // the user's umask leaves of the usual mode, as open() gives it.
    bool replacing = false;
    mode_t mode = kNewFileMode;
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ModeReadOnly(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
            return FALSE;
        }
        replacing = true;
        mode = st.st_mode & 07777;
    }
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string temp;
    const int fd = CreateTemporary(folder + "." + name + ".", replacing ? kPrivateMode : mode, temp);
    if (fd < 0)
        return FALSE;
    bool ok = !replacing || ::fchmod(fd, mode) == 0;
    off_t length = 0;
    for (const FilePiece& piece : pieces) {
        if (!ok)
            break;
        // A run of zeros is skipped over; the length set below fills it.
        ok = piece.data ? WriteAll(fd, static_cast<const char*>(piece.data), piece.size)
                        : ::lseek(fd, off_t(piece.size), SEEK_CUR) >= 0;
        length += off_t(piece.size);
    }
    ok = ok && ::ftruncate(fd, length) == 0;
    // Durable: the data reaches the disk before the name points at it, and
    // the folder's new entry after, so a power cut leaves the old file or
    // the new one, never an empty one under the name.
    const bool durable = sync == WriteSync::Durable;
    ok = ok && (!durable || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    // Cache: the old file goes first. Some file systems push a file renamed
    // over another to the disk before the rename returns (ext4 does, to
    // spare programs that never sync); a cache needs no such care, and a
    // crash in between leaves the name missing, which its reader handles
    // as it handles a short file.
    if (ok && !durable)
        ::unlink(native.c_str());
    if (ok && ::rename(temp.c_str(), native.c_str()) == 0) {
        const int dir = durable ? ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        if (dir >= 0) {
            // Some file systems cannot sync a folder; the file is in place either way.
            ::fsync(dir);
            ::close(dir);
        }
        return TRUE;
    }
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return FALSE;
}

BOOL CreateFolderChain(std::string_view path)
{
    const std::string native = ResolvePath(path);
    if (native.empty())
        return FALSE;
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos < native.size() && native[pos] != '/')
            continue;
        const std::string prefix = native.substr(0, pos);
        if (::mkdir(prefix.c_str(), kNewFolderMode) != 0 && errno != EEXIST)
            return FALSE;
    }
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

BOOL DeleteFile(std::string_view path)
{
    const std::string native = ResolvePath(path);
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return FALSE;
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ModeReadOnly(st.st_mode))) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return FALSE;
    }
    return ::unlink(native.c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveFolder(std::string_view path) { return ::rmdir(ResolvePath(path).c_str()) == 0 ? TRUE : FALSE; }

UINT64 ToFileTime(const timespec& t)
{
    const INT64 units = (INT64(t.tv_sec) + kEpochDifference) * kUnitsPerSecond + t.tv_nsec / kNanosecondsPerUnit;
    return units < 0 ? 0 : UINT64(units);
}

timespec FromFileTime(UINT64 t)
{
    timespec ts{};
    ts.tv_sec = time_t(INT64(t / kUnitsPerSecond) - kEpochDifference);
    ts.tv_nsec = long((t % kUnitsPerSecond) * kNanosecondsPerUnit);
    return ts;
}

BOOL GetLastWriteTime(std::string_view path, FILETIME& time)
{
    struct stat st;
    if (!StatPath(path, st))
        return FALSE;
    time = Split(ToFileTime(st.st_mtim));
    return TRUE;
}

BOOL SetLastWriteTime(std::string_view path, const FILETIME& time)
{
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // access time unchanged
    times[1] = FromFileTime(Join(time));
    return ::utimensat(AT_FDCWD, ResolvePath(path).c_str(), times, 0) == 0 ? TRUE : FALSE;
}

BOOL IsReadOnly(std::string_view path)
{
    struct stat st;
    return StatPath(path, st) && ModeReadOnly(st.st_mode) ? TRUE : FALSE;
}

BOOL SetReadOnly(std::string_view path, BOOL readOnly)
{
    const std::string native = ResolvePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return FALSE;
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return ::chmod(native.c_str(), mode & 07777) == 0 ? TRUE : FALSE;
}

FILE* Open(std::string_view path, const char* mode)
{
    if (!mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    bool binary = false, plus = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == 'b')
            binary = true;
        else if (*m == '+')
            plus = true;
        else if (*m == ',')
            break; // ",ccs=..." encodings are not used
    }
    int flags = O_CLOEXEC;
    switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    const std::string native = ResolvePath(path);
    if ((flags & (O_WRONLY | O_RDWR)) && ExistingReadOnly(native)) {
        errno = EACCES;
        return nullptr;
    }
    const int fd = OpenNotFolder(native, flags);
    if (fd < 0)
        return nullptr;
    // The stdio mode for fdopen: the access part only.
    std::string access(1, mode[0]);
    if (plus)
        access += '+';
    if (binary) {
        FILE* f = ::fdopen(fd, access.c_str());
        if (!f)
            ::close(fd);
        return f;
    }
    auto* stream = new TextStream;
    stream->fd = fd;
    const cookie_io_functions_t io{TextStream::Read, TextStream::Write, TextStream::Seek, TextStream::Close};
    FILE* f = ::fopencookie(stream, access.c_str(), io);
    if (!f) {
        ::close(fd);
        delete stream;
    }
    return f;
}

std::string ToCrlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string FromCrlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

bool MatchPattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative '*' matching with one back-tracking point, character-wise so
    // that a trail byte never matches a literal ASCII pattern character.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        const size_t len = gbk::CharLength(name, n);
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const size_t plen = gbk::CharLength(pattern, p);
            const bool same = pattern[p] == '?' ||
                              (plen == len && (len == 1 ? lower(pattern[p]) == lower(name[n])
                                                        : pattern.compare(p, plen, name.substr(n, len)) == 0));
            if (same) {
                p += pattern[p] == '?' ? 1 : plen;
                n += len;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP + 1;
        starN += gbk::CharLength(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<FindEntry> ListFolder(std::string_view folder, std::string_view pattern)
{
    std::vector<FindEntry> entries;
    const std::string native = ResolvePath(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.empty() ? "." : native.c_str()), ::closedir);
    if (!dir)
        return entries;
    const std::string prefix = native.empty() || native.back() == '/' ? native : native + '/';
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view diskName = e->d_name;
        if (diskName == "." || diskName == "..")
            continue;
        FindEntry entry;
        entry.name = FromDisk(diskName);
        if (!MatchPattern(entry.name, pattern))
            continue;
        struct stat st;
        if (::stat((prefix + e->d_name).c_str(), &st) != 0)
            continue; // vanished or a dangling link
        entry.folder = S_ISDIR(st.st_mode);
        entry.readOnly = ModeReadOnly(st.st_mode);
        entry.size = entry.folder ? 0 : UINT64(st.st_size);
        entry.writeTime = Split(ToFileTime(st.st_mtim));
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return str::CompareNoCase(a.name, b.name) < 0; });
    return entries;
}

} // namespace core::file
