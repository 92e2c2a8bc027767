/*
 * Checks the process helpers on the real system by starting small programs, changing the
 * environment and reading what the programs leave behind. A start returns a pid for WaitProcess to
 * turn into an exit code, or -1 if it failed. The home variable and the spawn hook affect the
 * whole process, so the tests that change them put them back at the end.
 */
#include "platform/core/Process.h"
#include "platform/core/ProcessTestHook.h"

#include "platform/core/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

using namespace core;

TEST(Process, ProgramFolderFollowsTheExecutableOrTheOverride)
{
    const char* saved = std::getenv(process::kHomeVariable);
    // Copied because the pointer from getenv may not survive the unsetenv; afterwards the pointer
    // itself is only tested for null.
    const std::string savedValue = saved ? saved : "";
    unsetenv(process::kHomeVariable);

    const std::string dir = process::ProgramDir();
    const std::string path = process::ProgramPath();
    EXPECT_TRUE(file::IsFolder(dir));
    EXPECT_EQ(path.rfind(dir + "/", 0), 0u) << path;
    // Ties the test to the name of its own binary: renaming the test program means changing this
    // and the path expected below.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "core_tests");

    setenv(process::kHomeVariable, "/opt/orvel/", 1);
    // The trailing slash of the override is dropped, so the path gets just one. The file name
    // still comes from the running program.
    EXPECT_EQ(process::ProgramDir(), "/opt/orvel");
    EXPECT_EQ(process::ProgramPath(), "/opt/orvel/core_tests");

    if (saved)
        setenv(process::kHomeVariable, savedValue.c_str(), 1);
    else
        unsetenv(process::kHomeVariable);
}

TEST(Process, StartsAProgramWithoutAShell)
{
    TempFolder tmp;
    // Shell characters in an argument reach the program as they are.
    const std::string name = tmp.File("a b;echo x>y");
    // The name has no folder, so the program is looked up through PATH.
    const int pid = process::StartProcess({"touch", name});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(process::WaitProcess(pid), 0);
    EXPECT_TRUE(file::Exists(name));
    EXPECT_FALSE(file::Exists(tmp.File("y")));

    const int failing = process::StartProcess({"/bin/false"});
    ASSERT_GT(failing, 0);
    EXPECT_EQ(process::WaitProcess(failing), 1);
    // A program that cannot be run is reported by the start itself, not by an exit code later. An
    // empty argument list fails the same way.
    EXPECT_EQ(process::StartProcess({tmp.File("no-such-program")}), -1);
    EXPECT_EQ(process::StartProcess({}), -1);
}

TEST(Process, MacAddressIsEmptyOrSixHexPairs)
{
    const std::string mac = process::MacAddress();
    if (!mac.empty()) {
        EXPECT_TRUE(std::regex_match(mac, std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}"))) << mac;
    }
    EXPECT_GT(process::CurrentProcessId(), 0);
    EXPECT_EQ(process::CurrentProcessId(), int(getpid()));
}

TEST(Process, DetachedSpawnPassesNoOtherDescriptorsAndHonoursTheHook)
{
    TempFolder tmp;
    // A descriptor this process would leak to a child that inherits.
    const int leaky = ::open(tmp.Path().c_str(), O_RDONLY);
    ASSERT_GE(leaky, 0);
    const std::string out = tmp.File("fds");
    // In the shell $$ is its own pid, so the script looks for the descriptor's number among its
    // own: for 5 it tests /proc/$$/fd/5. The answer goes to a file for the test to read.
    const std::string script = "[ -e /proc/$$/fd/" + std::to_string(leaky) + " ] && echo leaked > '" + out +
                               "' || echo closed > '" + out + "'";
    // Starts at -1 so that the 0 below proves a successful spawn writes it.
    int error = -1;
    const int pid = process::SpawnDetached({"/bin/sh", "-c", script}, &error);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(process::WaitProcess(pid), 0);
    ::close(leaky);
    std::string text;
    ASSERT_TRUE(file::ReadFile(out, text));
    EXPECT_EQ(text, "closed\n");

    EXPECT_EQ(process::SpawnDetached({tmp.File("no-such-program")}, &error), -1);
    EXPECT_EQ(error, ENOENT);

    std::vector<std::string> recorded;
    // While the hook is set it takes the place of the real spawn, and the caller gets its return
    // value and error code unchanged.
    process::SetSpawnHook([&](const std::vector<std::string>& argv, int* err) {
        recorded = argv;
        *err = EACCES;
        return -1;
    });
    EXPECT_EQ(process::SpawnDetached({"/x/Kestrin.exe", "42"}, &error), -1);
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(recorded, (std::vector<std::string> {"/x/Kestrin.exe", "42"}));
    // The hook refers to a local vector, so it has to be removed before the test returns.
    process::SetSpawnHook(nullptr);
}
