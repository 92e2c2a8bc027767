// Our leaks are reported even when Qt's event loop is on the stack: the
// suppressions of Qt's own leaks must not hide them. The leak happens in a
// child run of this program, whose LeakSanitizer report the parent reads.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kChildVariable[] = "ORVEL_LEAK_CHILD";
constexpr int kLeakedBlocks = 8;
constexpr size_t kLeakedSize = 77;

// Allocates and forgets, on purpose.
__attribute__((noinline)) void LeakInQtCallback()
{
    for (int i = 0; i < kLeakedBlocks; ++i) {
        volatile char* block = new char[kLeakedSize];
        block[0] = 1;
    }
}

} // namespace

TEST(LeakReport, ChildLeaksInAQtCallback)
{
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "run as a child by LeakReport.OursAreReportedUnderQtsLoop";
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] {
        LeakInQtCallback();
        loop.quit();
    });
    loop.exec();
}

TEST(LeakReport, OursAreReportedUnderQtsLoop)
{
#if !defined(__SANITIZE_ADDRESS__) || !defined(ORVEL_LSAN_OPTIONS)
    GTEST_SKIP() << "LeakSanitizer is in the sanitizer build only";
#else
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // The child runs with the options every test runs with.
    const std::string command = std::string("env ") + kChildVariable + "=1 ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS='"
        + ORVEL_LSAN_OPTIONS + "' '" + self + "' --gtest_filter=LeakReport.ChildLeaksInAQtCallback 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << output;
    EXPECT_NE(output.find("detected memory leaks"), std::string::npos) << output;
    EXPECT_NE(output.find("LeakInQtCallback"), std::string::npos) << output;
    const std::string ours = "Direct leak of " + std::to_string(kLeakedBlocks * kLeakedSize) + " byte(s) in "
        + std::to_string(kLeakedBlocks) + " object(s)";
    EXPECT_NE(output.find(ours), std::string::npos) << output;
#endif
}
