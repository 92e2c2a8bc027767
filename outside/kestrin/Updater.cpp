/*
 * Waits for the program to end, swaps in the files from the update folder and starts the program
 * again. Run drives the steps in a fixed order: it finds both folders from its own path, waits,
 * has Collect list the files, has Stage copy them beside their targets, and then renames the
 * copies into place. A failure while collecting or staging removes the copies and starts the old
 * program; a failed rename is logged and the remaining files are still tried. Run sets the two
 * folder members before it calls the methods that read them.
 */
#include "outside/kestrin/Updater.h"

#include "platform/core/FolderAt.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

using CFd = core::CFileDescriptor;

namespace {

// Names the updater knows.
constexpr const char* kSelfName = "Kestrin.exe";
constexpr const char* kUpdateFolderName = "update";
constexpr const char* kProgramName = "Orvel";
constexpr const char* kLogFile = "update.log";
// Suffix of a new file copied beside its target before the renames.
constexpr const char* kStagingSuffix = ".kestrin-new";
// How often the program's end is looked for.
constexpr int kPollMs = 100;
// Decimal digits of the largest process id accepted (INT_MAX).
constexpr size_t kMaxPidDigits = 10;
// Bytes copied at a time.
constexpr size_t kCopyChunk = 64 * 1024;

// "/a/b" gives "/a", "/a" gives "/" and a bare name gives ".". An empty path also gives ".", so
// Run tests the update folder for emptiness itself.
std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameNoCase(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

std::vector<std::string> Parts(const std::string& relative)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const size_t end = slash == std::string::npos ? relative.size() : slash;
        if (end > start)
            parts.push_back(relative.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool Copy(int from, int to)
{
    std::string buffer(kCopyChunk, '\0');
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!core::folder_at::WriteAll(to, buffer.data(), size_t(n)))
            return false;
    }
}

// True when the process has ended: gone, or a zombie nobody collected yet.
bool HasEnded(int pid)
{
    // Signal 0 delivers nothing and just tests for the process. Other errors, such as a missing
    // permission, mean that it still exists.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* stat = std::fopen(path, "re");
    if (!stat)
        return false;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    const std::string text(line, n);
    // The process name stands in parentheses and may contain some itself, so the last one marks
    // its end: in "42 (a) b) Z 1" the state is Z, two characters further on.
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X';
}

} // namespace

int CUpdater::ParsePid(const std::string& text)
{
    // Ten digits fit easily in a long long, so the sum cannot overflow before the range test;
    // 2147483648 passes here and is refused there. Zero and negative numbers must not get through,
    // because kill reads them as groups of processes.
    if (text.empty() || text.size() > kMaxPidDigits)
        return 0;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value > 0 && value <= INT_MAX ? int(value) : 0;
}

void CUpdater::Log(const std::string& message) const
{
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "[%y-%m-%d , %H:%M:%S] ", &local);
    CFd log(::open(kLogFile, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (log.Get() < 0)
        return;
    const std::string line = std::string(stamp) + "Kestrin: " + message + "\r\n";
    core::folder_at::WriteAll(log.Get(), line.data(), line.size());
}

bool CUpdater::WaitForExit(int pid) const
{
    // 60000 ms in steps of 100 gives up to 600 checks, with a last one after the final sleep.
    for (int waited = 0; waited < kWaitLimitMs; waited += kPollMs) {
        if (HasEnded(pid))
            return true;
        ::usleep(kPollMs * 1000);
    }
    return HasEnded(pid);
}

bool CUpdater::Collect(int dir, const std::string& prefix, std::vector<TFile>& files) const
{
    // closedir closes the descriptor it was given, so the stream gets a duplicate and the caller's
    // dir stays usable.
    const int listFd = ::dup(dir);
    DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    ::closedir(list);

    for (const std::string& name : names) {
        // An empty prefix marks the top folder: the updater's own file is left out there, but a
        // file of that name in a subfolder is collected.
        if (prefix.empty() && name == kSelfName)
            continue;
        // A link is examined itself, not its target, so it ends in the refusal below and stops the
        // whole update.
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        const std::string relative = prefix + name;
        if (S_ISDIR(st.st_mode)) {
            CFd sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.Get() < 0 || !Collect(sub.Get(), relative + "/", files))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            files.push_back({relative});
        } else {
            Log("更新目录中有链接或特殊文件,拒绝更新: " + relative);
            return false;
        }
    }
    return true;
}

bool CUpdater::Stage(const TFile& file, std::string& staged) const
{
    const std::vector<std::string> parts = Parts(file.relative);
    if (parts.empty())
        return false;
    CFd updateRoot(::open(m_updateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    CFd programRoot(::open(m_programFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (updateRoot.Get() < 0 || programRoot.Get() < 0)
        return false;
    CFd sourceDir(core::folder_at::OpenFolders(updateRoot.Get(), parts, parts.size() - 1, false));
    CFd targetDir(core::folder_at::OpenFolders(programRoot.Get(), parts, parts.size() - 1, true));
    if (sourceDir.Get() < 0 || targetDir.Get() < 0)
        return false;
    const std::string& name = parts.back();
    CFd source(::openat(sourceDir.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat sourceStat {};
    if (source.Get() < 0 || ::fstat(source.Get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return false;

    // A file that is replaced keeps its mode; a new one takes the update's.
    mode_t mode = sourceStat.st_mode & 0777;
    struct stat targetStat {};
    if (::fstatat(targetDir.Get(), name.c_str(), &targetStat, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(targetStat.st_mode))
            return false;
        mode = targetStat.st_mode & 07777;
    }

    // A copy left by an interrupted run has to go first, because O_EXCL refuses a name that
    // exists. Being in the target's folder lets the later rename swap the file in one step.
    const std::string stagedName = name + kStagingSuffix;
    ::unlinkat(targetDir.Get(), stagedName.c_str(), 0);
    CFd out(::openat(targetDir.Get(), stagedName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600));
    if (out.Get() < 0)
        return false;
    // Set as soon as the copy exists, so that Run can remove it even when the copying below fails.
    staged = m_programFolder + "/" + file.relative + kStagingSuffix;
    // The mode comes after the data because writing can clear set-id bits, and the sync puts the
    // contents on disk before a rename can make them current.
    return Copy(source.Get(), out.Get()) && ::fchmod(out.Get(), mode) == 0 && ::fsync(out.Get()) == 0;
}

void CUpdater::Unstage(const std::vector<std::string>& staged) const
{
    for (const std::string& path : staged)
        ::unlink(path.c_str());
}

void CUpdater::EmptyUpdateFolder() const
{
    CFd dir(::open(m_updateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() >= 0)
        core::folder_at::RemoveBelow(dir.Get());
}

bool CUpdater::StartProgram() const
{
    const std::string program = m_programFolder + "/" + kProgramName;
    std::vector<char> arg0(program.begin(), program.end());
    arg0.push_back('\0');
    char* argv[] = {arg0.data(), nullptr};

    // The program starts with no blocked signals, default signal handling and a session of its
    // own, and descriptors from 3 upwards are closed, so in these respects it does not depend on
    // what the updater inherited.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        Log("无法启动程序 " + program + ": " + std::strerror(rc));
        return false;
    }
    Log("已启动程序 " + program);
    return true;
}

int CUpdater::Run(int argc, char** argv)
{
    const int pid = argc == 2 ? ParsePid(argv[1]) : 0;
    if (pid == 0) {
        Log("参数无效,应为: Kestrin.exe <进程号>");
        return kBadArguments;
    }

    char self[PATH_MAX];
    // readlink adds no terminator, so the text is built from the length. A failure gives an empty
    // update folder, which the test below refuses.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    m_updateFolder = n > 0 ? Folder(std::string(self, size_t(n))) : std::string();
    m_programFolder = Folder(m_updateFolder);
    // /opt/x/Update/Kestrin.exe gives the update folder /opt/x/Update, accepted whatever its
    // letter case, and the program folder /opt/x.
    if (m_updateFolder.empty() || !SameNoCase(LastPart(m_updateFolder), kUpdateFolderName) ||
        m_programFolder == m_updateFolder) {
        Log("不在程序的 update 目录中运行,拒绝更新");
        return kNotInUpdateFolder;
    }

    Log("等待进程 " + std::to_string(pid) + " 结束");
    if (!WaitForExit(pid)) {
        Log("进程 " + std::to_string(pid) + " 未结束,放弃更新");
        return kStillRunning;
    }

    std::vector<TFile> files;
    bool staged = false;
    std::vector<std::string> stagedPaths;
    {
        CFd updateRoot(::open(m_updateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        staged = updateRoot.Get() >= 0 && Collect(updateRoot.Get(), std::string(), files);
    }
    // Stops at the first failure. A path can come back even from a failed Stage and is kept for
    // Unstage.
    for (size_t i = 0; staged && i < files.size(); ++i) {
        std::string path;
        staged = Stage(files[i], path);
        if (!path.empty())
            stagedPaths.push_back(path);
        if (!staged)
            Log("无法准备文件 " + files[i].relative);
    }
    // The update folder is not emptied on this path, so its files remain for another run.
    if (!staged) {
        Unstage(stagedPaths);
        Log("更新未完成,原程序未改动");
        StartProgram();
        return kStagingFailed;
    }
    Log("已准备 " + std::to_string(files.size()) + " 个文件");

    bool renamed = true;
    // Getting here means that Stage succeeded for each file, so stagedPaths and files have the
    // same length and order. With no files the loop does nothing and the program is simply started
    // again.
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string target = m_programFolder + "/" + files[i].relative;
        if (::rename(stagedPaths[i].c_str(), target.c_str()) != 0) {
            Log("无法替换文件 " + files[i].relative + ": " + std::strerror(errno));
            ::unlink(stagedPaths[i].c_str());
            renamed = false;
        } else {
            Log("已替换文件 " + files[i].relative);
        }
    }
    EmptyUpdateFolder();
    Log("已清空更新目录");
    StartProgram();
    return renamed ? kDone : kRenameFailed;
}
