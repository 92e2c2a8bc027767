#include "engine/UserSecret.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

class UserSecretTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", home.Path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    TempFolder home;
};

} // namespace

TEST_F(UserSecretTest, ProtectsAndRecovers)
{
    for (const std::string& plain : {std::string("a"), std::string("十六字节的密码"), std::string(20, 'y'), std::string(100, 'x'),
                                    std::string("\0\x01", 2)}) {
        std::string stored = CUserSecret::Protect(plain);
        ASSERT_TRUE(CUserSecret::IsProtected(stored));
        if (plain.size() > 4) { // short ones may turn up in any text
            EXPECT_EQ(stored.find(plain), std::string::npos);
        }
        EXPECT_EQ(CUserSecret::Unprotect(stored), plain);
    }
    // A fresh IV each time: equal secrets do not look equal at rest.
    EXPECT_NE(CUserSecret::Protect("same"), CUserSecret::Protect("same"));
    EXPECT_EQ(CUserSecret::Protect(""), "");
    EXPECT_EQ(CUserSecret::Unprotect("legacy plain"), "legacy plain");
}

TEST_F(UserSecretTest, DamagedValuesAndKeysGiveNothing)
{
    std::string stored = CUserSecret::Protect("secret");
    std::string tampered = stored;
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string(CUserSecret::kMarker), std::string(CUserSecret::kMarker) + "!!!",
                                   std::string(CUserSecret::kMarker) + "QUJD", tampered}) {
        EXPECT_NE(CUserSecret::Unprotect(bad), "secret") << bad;
    }

    // A key file others can read is not trusted.
    chmod(CUserSecret::KeyPath().c_str(), 0644);
    EXPECT_EQ(CUserSecret::Unprotect(stored), "");
    EXPECT_EQ(CUserSecret::Protect("new"), "");
    chmod(CUserSecret::KeyPath().c_str(), 0600);
    EXPECT_EQ(CUserSecret::Unprotect(stored), "secret");

    // Under a lost key nothing decrypts, not even the one value in about 256
    // whose garbage happens to end in valid padding.
    std::vector<std::string> sealed;
    for (int i = 0; i < 2000; ++i)
        sealed.push_back(CUserSecret::Protect("pw" + std::to_string(i)));
    std::filesystem::remove(CUserSecret::KeyPath());
    int garbage = 0;
    for (const std::string& value : sealed)
        garbage += !CUserSecret::Unprotect(value).empty();
    EXPECT_EQ(garbage, 0);
}
