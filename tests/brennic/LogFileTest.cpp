/*
 * Checks that trading logs land in one file per account and day, directly in the program home's
 * log folder. CManageLog hands out one CLogFile per account id, AddLog appends a text under a day,
 * and PathFor tells where that day's file lies. The tests feed in awkward ids and days, then
 * blocked paths, and read the files back from a temporary home.
 */
#include "outside/brennic/LogFile.h"
#include "outside/brennic/ManageLog.h"

#include "tests/support/ProgramHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as written. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(LogFileTest, EveryAccountWritesItsOwnFileInsideTheLogFolder)
{
    ProgramHome home;
    // weakly_canonical also works where the path does not exist yet. Both sides of the later
    // comparisons go through it, so links and ".." cannot make equal folders look different.
    const fs::path folder = fs::weakly_canonical(fs::path(home.Path()) / "log");
    // A GBK id whose second character ends in the byte 0x5C ("\").
    const std::string gbkWithTrail5C = "\xCD\xF5\xD5\x5C" "01";
    // "a/b" and "a_b" are both here because simply replacing the slash with an underscore would
    // give them the same file.
    const std::string ids[] = {"10001", "../x", "a/b", "", gbkWithTrail5C, "a_b", "a-b", "..", "x.y"};

    std::set<std::string> files;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        CLogFile* log = CManageLog::GetInstance()->AddLogsFile(id);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(CManageLog::GetInstance()->AddLogsFile(id), log) << "one log per account";
        EXPECT_EQ(CManageLog::GetInstance()->GetLogsFile(id), log);
        log->AddLog({"20190604", "first " + id + "\r\n"});
        log->AddLog({"20190604", "second\r\n"});
        log->AddLog({"20190605", "next day\r\n"});

        const fs::path path = fs::weakly_canonical(log->PathFor("20190604"));
        EXPECT_EQ(path.parent_path(), folder);
        EXPECT_EQ(ReadAll(path.string()), "first " + id + "\r\nsecond\r\n");
        EXPECT_EQ(ReadAll(log->PathFor("20190605")), "next day\r\n");
        EXPECT_TRUE(files.insert(path.string()).second) << "shares a file with another id";
        // Plain ids keep their name; the others carry a hash.
        const std::string name = path.filename().string();
        const bool plain = id == "10001" || id == "a_b" || id == "a-b" || id.empty();
        // True when the first dot is the one of ".log". "10001_20190604.log" has 18 characters and
        // its first dot at 14, so it counts as plain. The other ids must have an earlier dot in
        // the name.
        EXPECT_EQ(name.find('.') == name.size() - 4, plain) << name;
    }
    EXPECT_EQ(fs::path(CManageLog::GetInstance()->GetLogsFile("10001")->PathFor("20190604")).filename(),
              "10001_20190604.log");
    // Nothing was written outside the folder.
    size_t inside = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
        if (entry.is_regular_file() && entry.path().extension() == ".log") {
            EXPECT_EQ(fs::weakly_canonical(entry.path()).parent_path(), folder) << entry.path();
            ++inside;
        }
    // Nine ids with two days each make 18 files.
    EXPECT_EQ(inside, std::size(ids) * 2);

    // A day that is not a plain date stays inside too, and apart from the
    // account part.
    CLogFile* log = CManageLog::GetInstance()->GetLogsFile("10001");
    for (const std::string day : {"../../evil", "_x", "2019/06"})
        EXPECT_EQ(fs::weakly_canonical(log->PathFor(day)).parent_path(), folder) << day;
    // Joined with a bare underscore, both pairs would give a_b_c.
    EXPECT_NE(CLogFile("a").PathFor("b_c"), CLogFile("a_b").PathFor("c"));
}

TEST(LogFileTest, NeverAddedMeansNoLogAndAFailedWriteLosesOnlyItsLine)
{
    ProgramHome home;
    EXPECT_EQ(CManageLog::GetInstance()->GetLogsFile("never-added"), nullptr);

    CLogFile log("20002");
    const std::string path = log.PathFor("20190604");
    // The log folder cannot be made while a file holds its name.
    fs::remove_all(fs::path(home.Path()) / "log");
    // The temporary stream closes at the end of the statement, so the file is in place before
    // AddLog runs.
    std::ofstream(home.File("log")) << "in the way";
    log.AddLog({"20190604", "lost\r\n"});
    EXPECT_FALSE(fs::exists(path));
    fs::remove(home.File("log"));
    // The same object writes again once the way is clear, so a failure does not stick, and the
    // lost line is not made up for later.
    log.AddLog({"20190604", "kept\r\n"});
    EXPECT_EQ(ReadAll(path), "kept\r\n");

    // A link planted where the file goes is not followed.
    CLogFile other("30003");
    const std::string target = home.File("elsewhere.txt");
    // The link can be created because the write before it made the log folder again. Its target
    // does not exist, so following the link would create it.
    fs::create_symlink(target, other.PathFor("20190604"));
    other.AddLog({"20190604", "line\r\n"});
    EXPECT_FALSE(fs::exists(target));
}
