/*
 * Runs the built updater as a separate process on a throwaway program folder and judges it from
 * outside, by exit code, update.log and the files left on disk. SetUp lays out an old program with
 * an update in a subfolder, and the tests then start the updater with the id of a child process
 * that plays the running program. The current folder is shared by the whole process, so TearDown
 * has to put it back. Both Orvel scripts write a file named started, whose text tells which
 * version was launched.
 */
#include "platform/core/File.h"
#include "platform/core/Process.h"

#include "tests/support/Pump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace core;

namespace {

// The updater as built, beside the test program.
std::string BuiltUpdater()
{
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the length becomes 0 and the path "/Kestrin.exe", which the existence check in SetUp
    // then reports.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, size_t(n > 0 ? n : 0))).parent_path().string() + "/Kestrin.exe";
}

// The result of ReadFile is dropped, so the polling lambdas can call this before the file exists.
std::string Read(const std::string& path)
{
    std::string text;
    file::ReadFile(path, text);
    return text;
}

// A program folder with an old program in it and an update unpacked beside
// it, the updater among the new files; the current folder moves into it so
// update.log lands there.
class KestrinTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedCwd = fs::current_path().string();
        fs::current_path(tmp.Path());
        program = tmp.File("prog");
        update = program + "/update";
        fs::create_directories(update + "/lib");
        fs::create_directories(program + "/lib");
        // A fatal failure in SetUp makes gtest skip the test body; TearDown still runs.
        ASSERT_TRUE(fs::exists(BuiltUpdater())) << BuiltUpdater();
        fs::copy_file(BuiltUpdater(), update + "/Kestrin.exe");

        // The program "Orvel" is a script that says it was started.
        ASSERT_TRUE(file::WriteFile(program + "/Orvel", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n"));
        fs::permissions(program + "/Orvel", fs::perms(0755));
        ASSERT_TRUE(file::WriteFile(program + "/Kestrin.ini", "[VERSION]\r\nversion=1.0\r\n"));
        ASSERT_TRUE(file::WriteFile(program + "/lib/data.txt", "old data"));
        // An unusual mode, so a kept mode can be told from one given to a newly created file.
        fs::permissions(program + "/lib/data.txt", fs::perms(0600));

        ASSERT_TRUE(file::WriteFile(update + "/Orvel", "#!/bin/sh\necho started new > \"$(dirname \"$0\")/started\"\n"));
        // Not executable on purpose: the new script can run only if the installed file has the
        // 0755 of the one it replaces.
        fs::permissions(update + "/Orvel", fs::perms(0644));
        ASSERT_TRUE(file::WriteFile(update + "/Kestrin.ini", "[VERSION]\r\nversion=2.0\r\n"));
        ASSERT_TRUE(file::WriteFile(update + "/lib/data.txt", "new data"));
        ASSERT_TRUE(file::WriteFile(update + "/lib/added.txt", "added"));
    }
    // Runs before tmp is destroyed, so the process has left the folder by then.
    void TearDown() override { fs::current_path(m_savedCwd); }

    TempFolder tmp;
    std::string program;
    std::string update;

private:
    std::string m_savedCwd;
};

TEST_F(KestrinTest, ReplacesTheFilesOnceTheProgramHasEndedAndStartsItAgain)
{
    // The running program is a child that waits for a signal.
    const int child = process::StartProcess({"sleep", "60"});
    ASSERT_GT(child, 0);
    const int kestrin = process::StartProcess({update + "/Kestrin.exe", std::to_string(child)});
    ASSERT_GT(kestrin, 0);

    // While the program runs, nothing is touched.
    ASSERT_TRUE(PumpUntil([&] { return Read("update.log").find(std::to_string(child)) != std::string::npos; }));
    // The wait for the id in update.log comes first; without it this could pass merely because the
    // updater had not begun.
    EXPECT_EQ(Read(program + "/lib/data.txt"), "old data");

    ::kill(child, SIGTERM);
    // An ended child keeps its process id until its parent collects it, so this comes before the
    // wait for the updater.
    process::WaitProcess(child);
    EXPECT_EQ(process::WaitProcess(kestrin), 0) << Read("update.log");

    EXPECT_EQ(Read(program + "/lib/data.txt"), "new data");
    EXPECT_EQ(Read(program + "/lib/added.txt"), "added");
    EXPECT_EQ(Read(program + "/Kestrin.ini"), "[VERSION]\r\nversion=2.0\r\n");
    // Replaced files keep their modes; the updater itself is not installed.
    EXPECT_EQ(fs::status(program + "/lib/data.txt").permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::status(program + "/Orvel").permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_FALSE(fs::exists(program + "/Kestrin.exe"));
    // The folder itself must remain, as is_empty throws for a missing path.
    EXPECT_TRUE(fs::is_empty(update));
    for (const auto& entry : fs::recursive_directory_iterator(program))
        EXPECT_EQ(entry.path().string().find(".kestrin-new"), std::string::npos) << entry.path();

    // The new program was started, detached.
    EXPECT_TRUE(PumpUntil([&] { return Read(program + "/started") == "started new\n"; }));
    EXPECT_NE(Read("update.log").find("Kestrin"), std::string::npos);
}

TEST_F(KestrinTest, RefusesAnythingButOneDecimalProcessId)
{
    // 99999999999 does not fit in 32 bits. The last row has a real id, so just the extra argument
    // can cause the refusal.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"12x"},
        {"-5"},
        {"0"},
        {"99999999999"},
        {std::to_string(::getpid()), "extra"},
    };
    for (const auto& args : bad) {
        std::vector<std::string> argv = {update + "/Kestrin.exe"};
        argv.insert(argv.end(), args.begin(), args.end());
        const int pid = process::StartProcess(argv);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(process::WaitProcess(pid), 2) << (args.empty() ? "" : args[0]);
    }
    EXPECT_EQ(Read(program + "/lib/data.txt"), "old data");
    EXPECT_TRUE(fs::exists(update + "/lib/added.txt"));
    EXPECT_FALSE(fs::exists(program + "/started"));
}

TEST_F(KestrinTest, ALinkInTheUpdateLeavesTheOldProgramWhole)
{
    fs::create_symlink("/etc/passwd", update + "/lib/evil");
    const int child = process::StartProcess({"true"});
    ASSERT_GT(child, 0);
    // Collected before the updater starts, so the updater is given the id of a program that has
    // already ended.
    process::WaitProcess(child);
    const int kestrin = process::StartProcess({update + "/Kestrin.exe", std::to_string(child)});
    ASSERT_GT(kestrin, 0);
    EXPECT_NE(process::WaitProcess(kestrin), 0);
    EXPECT_EQ(Read(program + "/lib/data.txt"), "old data");
    // An ordinary file of the same update: the link stops the whole update, not just its own copy.
    EXPECT_FALSE(fs::exists(program + "/lib/added.txt"));
    EXPECT_FALSE(fs::exists(program + "/lib/evil"));
    // The old program is started again.
    EXPECT_TRUE(PumpUntil([&] { return Read(program + "/started") == "started\n"; }));
}

} // namespace
