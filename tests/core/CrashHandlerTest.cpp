#include "platform/core/CrashHandler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using core::CrashHandler;

namespace {

// A secret the faulting child holds on its stack and its heap; the dump must
// not carry it.
const char kSecret[] = "pw=Sesame-7731-session-5f1e";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

__attribute__((noinline)) void FaultWithSecret(int how)
{
    volatile char onStack[sizeof kSecret];
    std::memcpy(const_cast<char*>(onStack), kSecret, sizeof kSecret);
    char* onHeap = new char[sizeof kSecret];
    std::memcpy(onHeap, kSecret, sizeof kSecret);
    if (how == SIGSEGV) {
        volatile int* nowhere = reinterpret_cast<volatile int*>(uintptr_t(16));
        *nowhere = onStack[0];
    } else {
        std::raise(how);
    }
    delete[] onHeap;
}

} // namespace

TEST(CrashHandler, DumpLiesBesideTheProgramNamedUpToTheFirstDot)
{
    EXPECT_EQ(CrashHandler::DumpPathFor("/opt/q/Orvel"), "/opt/q/Orvel.dmp");
    EXPECT_EQ(CrashHandler::DumpPathFor("/opt/q/Orvel.exe"), "/opt/q/Orvel.dmp");
    EXPECT_EQ(CrashHandler::DumpPathFor("/opt/v1.2/Orvel.bin.x"), "/opt/v1.2/Orvel.dmp");
    EXPECT_EQ(CrashHandler::DumpPathFor("C:\\q\\Orvel.exe"), "C:\\q/Orvel.dmp");
    EXPECT_EQ(CrashHandler::DumpPathFor("/opt/q/.hidden"), "");
    EXPECT_EQ(CrashHandler::DumpPathFor("/opt/q/"), "");
}

// A child that faults writes a text report of mode 0600 with a backtrace and
// no memory contents, and still dies of the same signal.
TEST(CrashHandler, FaultingChildWritesItsReportAndDiesOfTheSignal)
{
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string dump = folder.File("Orvel.dmp");
        // A report left by an earlier crash, readable by all.
        { std::ofstream(dump) << "old"; }
        ::chmod(dump.c_str(), 0644);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!CrashHandler::Install(folder.File("Orvel.exe")))
                ::_exit(3);
            FaultWithSecret(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);

        struct stat st {};
        ASSERT_EQ(::stat(dump.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string text = ReadAll(dump);
        EXPECT_EQ(text.rfind("signal " + std::to_string(signal) + " (", 0), 0u) << text;
        EXPECT_NE(text.find("fault address 0x"), std::string::npos) << text;
        const size_t trace = text.find("backtrace:\n");
        ASSERT_NE(trace, std::string::npos) << text;
        EXPECT_GT(std::count(text.begin() + long(trace), text.end(), '\n'), 3) << text;
        EXPECT_EQ(text.find("Sesame"), std::string::npos) << text;
        EXPECT_EQ(text.find("old"), std::string::npos);
    }
}

// Whatever limit the user's shell gave, once the handler is in place the
// system writes no core of the program, and the program cannot be made to
// write one again.
TEST(CrashHandler, TurnsCoreDumpsOffForGood)
{
    TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit generous {RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &generous);
        ::prctl(PR_SET_DUMPABLE, 1);
        if (!CrashHandler::Install(folder.File("Orvel")))
            ::_exit(3);
        rlimit now {};
        ::getrlimit(RLIMIT_CORE, &now);
        if (now.rlim_cur != 0 || now.rlim_max != 0)
            ::_exit(4);
        if (::prctl(PR_GET_DUMPABLE) != 0)
            ::_exit(5);
        // A second install (another path) keeps it so.
        ::prctl(PR_SET_DUMPABLE, 1);
        if (!CrashHandler::Install(folder.File("Other")) || ::prctl(PR_GET_DUMPABLE) != 0)
            ::_exit(6);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3 install failed, 4 core limit, 5 still dumpable, 6 after a second install";
}
