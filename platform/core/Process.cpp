/*
 * Answers where the program lives, starts and reaps other programs, and reads a hardware address.
 * Callers deal in GBK while the system side takes UTF-8, so paths and arguments are converted on
 * the way. StartProcess and SpawnDetached both lead to Spawn, where a flag decides about the
 * session and the inherited descriptors; an installed hook diverts SpawnDetached alone. The id a
 * start returns can go to WaitProcess to collect the exit code.
 */
#include "platform/core/Process.h"
#include "platform/core/ProcessTestHook.h"

#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/Str.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace core::process {

namespace {

// Bytes of an Ethernet hardware address.
constexpr int kMacLength = 6;

std::string ExecutablePath()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

std::string ToGbk(const std::string& disk) { return gbk::FromUtf8(disk); }

std::string ToDiskArg(const std::string& gbkText)
{
    // ASCII is the same in both encodings and goes back unconverted; one byte from 0x80 up sends
    // the whole text through the conversion.
    for (const char c : gbkText)
        if (static_cast<unsigned char>(c) >= 0x80)
            return gbk::ToUtf8(gbkText);
    return gbkText;
}

std::string HomeOverride()
{
    const char* home = std::getenv(kHomeVariable);
    if (!home || !*home)
        return {};
    std::string dir = ToGbk(home);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

} // namespace

std::string ProgramPath()
{
    const std::string exe = ExecutablePath();
    const std::string home = HomeOverride();
    if (home.empty())
        return ToGbk(exe);
    const size_t slash = exe.rfind('/');
    return home + "/" + ToGbk(slash == std::string::npos ? exe : exe.substr(slash + 1));
}

std::string ProgramDir()
{
    const std::string home = HomeOverride();
    if (!home.empty())
        return home;
    const std::string exe = ToGbk(ExecutablePath());
    // "/opt/app/run" gives "/opt/app" and "/run" gives "/"; without a slash, as when the path
    // could not be read, the answer is ".".
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

int CurrentProcessId() { return int(::getpid()); }

namespace {

// What a spawn does besides starting the program.
enum SpawnFlags : unsigned {
    kSpawnPlain = 0,
    kSpawnDetached = 1,  // own session, only the standard descriptors inherited
};

// The one road to posix_spawn: no shell, the argument vector as given (GBK
// arguments converted to UTF-8), default signal handling in the child.
int Spawn(const std::vector<std::string>& argv, unsigned flags, int* error)
{
    if (error)
        *error = 0;
    if (argv.empty() || argv[0].empty()) {
        if (error)
            *error = EINVAL;
        return -1;
    }
    // The byte of '/' never occurs inside a GBK character, but that of the backslash can be a
    // second byte, hence gbk::Find. A bare name skips ResolvePath and is left to the PATH search
    // of posix_spawnp.
    const bool isPath = argv[0].find('/') != std::string::npos || gbk::Find(argv[0], '\\') != std::string::npos;
    const std::string program = isPath ? file::ResolvePath(argv[0]) : argv[0];

    std::vector<std::string> args;
    args.reserve(argv.size());
    args.push_back(program);
    for (size_t i = 1; i < argv.size(); ++i)
        args.push_back(ToDiskArg(argv[i]));
    // These pointers refer into the strings of args, which must stay unchanged until the spawn
    // call; a null pointer ends the list.
    std::vector<char*> raw;
    for (auto& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    // The child starts with default signal handling and nothing blocked,
    // whatever this process has set up.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short attrFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (flags & kSpawnDetached) {
        attrFlags |= POSIX_SPAWN_SETSID;
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
    // Set last so that the session flag is included; without these flags the signal mask and
    // default set above would be ignored.
    posix_spawnattr_setflags(&attr, attrFlags);
    pid_t pid = -1;
    const int rc = isPath ? ::posix_spawn(&pid, program.c_str(), &actions, &attr, raw.data(), environ)
                          : ::posix_spawnp(&pid, program.c_str(), &actions, &attr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself and does not report it through errno.
    if (rc != 0) {
        if (error)
            *error = rc;
        return -1;
    }
    return int(pid);
}

// Created on first use and handed out by reference, so SetSpawnHook assigns the very object
// SpawnDetached tests.
SpawnHook& InstalledSpawnHook()
{
    static SpawnHook hook;
    return hook;
}

} // namespace

int StartProcess(const std::vector<std::string>& argv)
{
    return Spawn(argv, kSpawnPlain, nullptr);
}

int SpawnDetached(const std::vector<std::string>& argv, int* error)
{
    if (const SpawnHook& hook = InstalledSpawnHook())
        return hook(argv, error);
    return Spawn(argv, kSpawnDetached, error);
}

void SetSpawnHook(SpawnHook hook)
{
    InstalledSpawnHook() = std::move(hook);
}

int WaitProcess(int pid)
{
    int status = 0;
    pid_t r;
    // A signal that interrupts the wait only restarts it.
    do
        r = ::waitpid(pid_t(pid), &status, 0);
    while (r < 0 && errno == EINTR);
    if (r != pid_t(pid) || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string MacAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string text;
    // The loop ends at the first address formatted. Packet-family entries carry the hardware
    // address; those of another length or all zero are passed over.
    for (const ifaddrs* a = list; a && text.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != kMacLength)
            continue;
        bool zero = true;
        for (int i = 0; i < kMacLength; ++i)
            zero = zero && ll->sll_addr[i] == 0;
        if (zero)
            continue;
        const unsigned char* m = ll->sll_addr;
        text = str::Format("%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    ::freeifaddrs(list);
    return text;
}

} // namespace core::process
