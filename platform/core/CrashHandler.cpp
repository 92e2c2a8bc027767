#include "platform/core/CrashHandler.h"

#include "platform/core/File.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// The signals that mean the program cannot go on.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the dump file's path (the handler may not allocate).
constexpr size_t kMaxPath = 4096;
// Frames the backtrace goes back.
constexpr int kMaxFrames = 64;
// The handler's own stack, so that a stack overflow can still be reported.
constexpr size_t kAltStackSize = 64 * 1024;
// Only the user may read the dump.
constexpr mode_t kDumpMode = 0600;

char g_dumpPath[kMaxPath] = {};
char g_altStack[kAltStackSize];
bool g_installed = false;

// Async-signal-safe writing: raw write(2) and hand-made number formatting.
void Put(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

void PutDecimal(int fd, long value)
{
    char buffer[24];
    char* p = buffer + sizeof buffer;
    *--p = '\0';
    const bool negative = value < 0;
    unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    Put(fd, p);
}

void PutHex(int fd, uintptr_t value)
{
    char buffer[2 + 2 * sizeof(uintptr_t) + 1];
    char* p = buffer + sizeof buffer;
    *--p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    *--p = 'x';
    *--p = '0';
    Put(fd, p);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const int fd = g_dumpPath[0]
        ? ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kDumpMode)
        : -1;
    if (fd >= 0) {
        // An older dump of other rights keeps them through O_TRUNC.
        ::fchmod(fd, kDumpMode);
        Put(fd, "signal ");
        PutDecimal(fd, signal);
        Put(fd, " (");
        Put(fd, SignalName(signal));
        Put(fd, ")\ncode ");
        PutDecimal(fd, info ? info->si_code : 0);
        Put(fd, "\nfault address ");
        PutHex(fd, info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
        Put(fd, "\nprocess ");
        PutDecimal(fd, long(::getpid()));
        Put(fd, "\nbacktrace:\n");
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    Put(STDERR_FILENO, "fatal ");
    Put(STDERR_FILENO, SignalName(signal));
    if (fd >= 0) {
        Put(STDERR_FILENO, ", report written to ");
        Put(STDERR_FILENO, g_dumpPath);
    }
    Put(STDERR_FILENO, "\n");

    // The handler was reset to the default on entry: the signal raised
    // again (or the faulting instruction run again) ends the process the
    // way the signal would have without us.
    errno = savedErrno;
    if (signal == SIGABRT || !info || info->si_code <= 0)
        ::raise(signal);
}

// A core of the program would hold whatever its memory holds: password
// digests, session ids, the accounts' orders. The system is told to write
// none, now and after any later change of the limit.
bool ForbidCoreDumps()
{
    const rlimit none {0, 0};
    return ::setrlimit(RLIMIT_CORE, &none) == 0 && ::prctl(PR_SET_DUMPABLE, 0) == 0;
}

} // namespace

std::string CrashHandler::DumpPathFor(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : programPath.substr(0, slash);
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    return folder + "/" + name + ".dmp";
}

bool CrashHandler::Install(const std::string& programPath)
{
    const std::string dump = DumpPathFor(programPath);
    const std::string native = dump.empty() ? std::string() : file::NativePath(dump);
    if (native.empty() || native.size() >= kMaxPath)
        return false;
    // The path is swapped while the handlers are blocked, so a fault never
    // reads half of it.
    sigset_t fatal, old;
    sigemptyset(&fatal);
    for (const int signal : kFatalSignals)
        sigaddset(&fatal, signal);
    pthread_sigmask(SIG_BLOCK, &fatal, &old);
    std::memcpy(g_dumpPath, native.c_str(), native.size() + 1);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (!ForbidCoreDumps())
        return false;
    if (g_installed)
        return true;

    // The first backtrace loads the unwinder; done here, not in the handler.
    void* warm[1];
    ::backtrace(warm, 1);

    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    g_installed = true;
    return true;
}

} // namespace core
