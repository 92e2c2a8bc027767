#include "engine/DataFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/LittleEndian.h"

namespace {

// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeEpochOffset = 116444736000000000ULL;
constexpr uint64_t kFileTimeTicksPerSecond = 10000000ULL;

bool ReadFd(int fd, std::string& data)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    data.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = read(fd, data.data() + done, data.size() - done);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += size_t(n);
    }
    data.resize(done);
    return done > 0;
}

bool ReadAll(const std::string& path, std::string& data)
{
    int fd = open(CDataFile::Resolve(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ReadFd(fd, data);
    close(fd);
    return ok;
}

// Writes into a temporary file beside the target and renames it over the
// target, so a crash or a full disk never leaves half a file behind.
bool WriteAll(const std::string& path, const void* head, size_t headLength, const void* data, size_t length)
{
    std::string target = CDataFile::Resolve(path);
    std::string temporary = target + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (auto [at, left] : {std::pair{static_cast<const char*>(head), headLength},
                            std::pair{static_cast<const char*>(data), length}}) {
        while (ok && left > 0) {
            ssize_t n = write(fd, at, left);
            if (n <= 0)
                ok = false;
            else {
                at += n;
                left -= size_t(n);
            }
        }
    }
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

bool IsReadOnly(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string CDataFile::Resolve(const std::string& path)
{
    std::string exact = path;
    for (char& c : exact) {
        if (c == '\\')
            c = '/';
    }
    struct stat st {};
    if (exact.empty() || stat(exact.c_str(), &st) == 0)
        return exact;
    size_t slash = exact.rfind('/');
    std::string folder = slash == std::string::npos ? "." : exact.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? exact : exact.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return exact;
    std::string found = exact;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = (slash == std::string::npos ? std::string() : exact.substr(0, slash + 1)) + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool CDataFile::ReadDataFile(int id, const std::string& path, std::string& data)
{
    data.clear();
    std::string bytes;
    if (!ReadAll(path, bytes))
        return false;
    if (id == kNoHeader) {
        data = std::move(bytes);
        return true;
    }
    // A file shorter than its header cannot be one of ours: treated as missing.
    if (bytes.size() < kHeaderSize)
        return false;
    if (ReadLE<int32_t>(bytes.data()) != id) {
        DeleteUnlessReadOnly(path);
        return false;
    }
    data.assign(bytes, kHeaderSize);
    return true;
}

bool CDataFile::ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    return ReadAll(path, data);
}

bool CDataFile::WriteDataFile(const void* data, int id, const std::string& path, size_t length)
{
    if (!data)
        return false;
    unsigned char header[kHeaderSize] = {};
    WriteLE<int32_t>(header, id);
    return WriteAll(path, header, id == kNoHeader ? 0 : kHeaderSize, data, length);
}

bool CDataFile::WriteFileWithTime(const std::string& path, const void* data, size_t length, uint64_t fileTime)
{
    if (!data && length)
        return false;
    if (!WriteAll(path, nullptr, 0, data, length))
        return false;
    if ((fileTime & 0xFFFFFFFFu) && (fileTime >> 32) && fileTime >= kFileTimeEpochOffset) {
        uint64_t since1970 = fileTime - kFileTimeEpochOffset;
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(since1970 / kFileTimeTicksPerSecond);
        times[1].tv_nsec = long(since1970 % kFileTimeTicksPerSecond) * 100;
        utimensat(AT_FDCWD, Resolve(path).c_str(), times, 0);
    }
    return true;
}

bool CDataFile::GetFileWriteTime(const std::string& path, uint64_t& fileTime)
{
    struct stat st {};
    if (stat(Resolve(path).c_str(), &st) != 0)
        return false;
    fileTime = uint64_t(st.st_mtim.tv_sec) * kFileTimeTicksPerSecond + uint64_t(st.st_mtim.tv_nsec) / 100
        + kFileTimeEpochOffset;
    return true;
}

bool CDataFile::DeleteUnlessReadOnly(const std::string& path)
{
    std::string real = Resolve(path);
    struct stat st {};
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (IsReadOnly(st))
        return true;
    return unlink(real.c_str()) == 0;
}
