#include "platform/core/Process.h"

#include "platform/core/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <unistd.h>

using namespace core;

TEST(Process, ProgramFolderFollowsTheExecutableOrTheOverride)
{
    const char* saved = std::getenv(process::kHomeVariable);
    const std::string savedValue = saved ? saved : "";
    unsetenv(process::kHomeVariable);

    const std::string dir = process::ProgramDir();
    const std::string path = process::ProgramPath();
    EXPECT_TRUE(file::IsFolder(dir));
    EXPECT_EQ(path.rfind(dir + "/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "core_tests");

    setenv(process::kHomeVariable, "/opt/orvel/", 1);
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
    const int pid = process::StartProcess({"touch", name});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(process::WaitProcess(pid), 0);
    EXPECT_TRUE(file::Exists(name));
    EXPECT_FALSE(file::Exists(tmp.File("y")));

    const int failing = process::StartProcess({"/bin/false"});
    ASSERT_GT(failing, 0);
    EXPECT_EQ(process::WaitProcess(failing), 1);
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
