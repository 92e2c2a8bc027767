#include "platform/core/IniFile.h"

#include "platform/core/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;

TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo)
{
    CIniFile ini;
    ini.Parse("top=ignored\r\n"
              "; a comment\r\n"
              "[VERSION]\r\n"
              "  version = 1.2.3  \r\n"
              "VERSION=second\r\n"
              "[更新提示]\n"
              "内容=a\\r\\nb\n"
              "quoted=\"  spaced  \"\n"
              "half=\"open\n"
              "bare line\n"
              "[ empty ]\r\n"
              "[Version]\r\n"
              "version=shadowed\r\n");
    struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"VERSION", "version", "1.2.3"},   // trimmed; the first key wins
        {"version", "VERSION", "1.2.3"},   // names ignore ASCII case
        {"更新提示", "内容", "a\\r\\nb"},  // backslashes stay as they are
        {"更新提示", "quoted", "  spaced  "},
        {"更新提示", "half", "\"open"},
        {"更新提示", "bare line", ""},
        {"empty", "x", "default"},
        {"none", "version", "default"},
        {"VERSION", "top", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;

    // Everything stays in file order for a reader that walks it.
    ASSERT_EQ(ini.Sections().size(), 4u);
    EXPECT_EQ(ini.Sections()[0].keys.size(), 2u);
    EXPECT_EQ(ini.Sections()[2].name, "empty");
    EXPECT_EQ(ini.Sections()[3].keys[0].value, "shadowed");
}

TEST(IniFile, KeepsLongValuesWholeAndGbkBytesIntact)
{
    TempFolder tmp;
    // "誠" ends in the byte of a backslash, "俔" in that of ']': neither ends a
    // name.
    const std::string long_value(10000, 'v');
    const std::string text = "[誠俔]\r\n表=" + long_value + "誠\r\nk=俔]\r\n";
    ASSERT_TRUE(file::WriteFile(tmp.File("UserDef.ini"), text));
    CIniFile ini;
    ASSERT_TRUE(ini.Load(tmp.File("UserDef.ini")));
    EXPECT_EQ(ini.GetString("誠俔", "表"), long_value + "誠");
    EXPECT_EQ(ini.GetString("誠俔", "k"), "俔]");
    EXPECT_FALSE(ini.Load(tmp.File("missing.ini")));
    EXPECT_TRUE(ini.Sections().empty());
}
