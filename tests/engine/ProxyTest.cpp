/*
 * Saves proxy settings, reads them back through CProxy, and then looks past it at the raw
 * attributes and the file modes. Types 3 and 4 keep a user name and password, types 1 and 2 do
 * not. The password in Proxy.xml is protected with a key held in a separate file, so reading it
 * back needs both files. The fixture's program home holds them, and the helpers read them there
 * directly.
 */
#include "engine/Proxy.h"

#include "engine/SetAsideFile.h"
#include "engine/UserSecret.h"
#include "engine/XMLFile.h"
#include "platform/core/Process.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/SetAsideCopies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class ProxyTest : public ::testing::Test {
protected:
    std::string ProxyXml() { return home.File("config") + "/Proxy.xml"; }
    std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Stored(const char* attribute)
    {
        CXMLFile xml(ProxyXml(), 1);
        return xml.GetKeyValue("设置", "代理", attribute, std::string("<none>"));
    }
    static mode_t Mode(const std::string& path)
    {
        // Zeroed first, because stat leaves it untouched when it fails: a missing file then gives
        // mode 0 and the comparison fails.
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }

    ProgramHome home;
};

CProxy Make(int type)
{
    CProxy p;
    p.m_inUse = 1;
    p.m_type = type;
    p.m_address = "proxy.lan";
    p.m_port = 3128;
    p.m_userName = "张三";
    // Mixes multi-byte characters, ASCII and a backslash, so that both the encoding and the
    // escaping are put to the test.
    p.m_password = "密码-Secret\\1";
    return p;
}

} // namespace

TEST_F(ProxyTest, PasswordIsStoredProtectedAndReadsBack)
{
    for (int type : {3, 4}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(Make(type).Save(), 1);
        CProxy read;
        read.Read();
        EXPECT_EQ(read.m_inUse, 1);
        EXPECT_EQ(read.m_type, type);
        EXPECT_EQ(read.m_address, "proxy.lan");
        EXPECT_EQ(read.m_port, 3128);
        EXPECT_EQ(read.m_userName, "张三");
        EXPECT_EQ(read.m_password, "密码-Secret\\1");

        // The ASCII part is searched for because it has the same bytes in GB2312 and UTF-8,
        // whichever the file uses.
        EXPECT_EQ(FileText(ProxyXml()).find("Secret"), std::string::npos);
        EXPECT_TRUE(CUserSecret::IsProtected(Stored("Password")));
        EXPECT_EQ(Mode(ProxyXml()), 0600u);
    }
    // The key lives outside the program's folders, for this user alone.
    const std::string key = CUserSecret::KeyPath();
    EXPECT_EQ(key, home.File("userdata") + "/Orvel/user.key");
    EXPECT_EQ(Mode(key), 0600u);
    EXPECT_EQ(Mode(home.File("userdata") + "/Orvel"), 0700u);
}

TEST_F(ProxyTest, TypesWithoutCredentialsKeepNone)
{
    for (int type : {1, 2}) {
        ASSERT_EQ(Make(type).Save(), 1);
        // Make fills in credentials for every type, so it is Save that drops them; the attributes
        // are still written, but empty.
        EXPECT_EQ(Stored("UserName"), "");
        EXPECT_EQ(Stored("Password"), "");
        CProxy read;
        // Read must overwrite what the object held before, even when the stored value is empty.
        read.m_userName = "stale";
        read.Read();
        EXPECT_EQ(read.m_type, type);
        EXPECT_EQ(read.m_userName, "");
        EXPECT_EQ(read.m_password, "");
    }
}

TEST_F(ProxyTest, OlderFilesAndMissingValues)
{
    {
        // The inner block ends this object before Read opens the same path, so the two never have
        // the file in hand together.
        CXMLFile xml(ProxyXml(), 0);
        xml.SetKey(1, "设置", "代理", "IsUse");
        xml.SetKey(3, "设置", "代理", "Type");
        xml.SetKey("u", "设置", "代理", "UserName");
        xml.SetKey("plain-old", "设置", "代理", "Password");
    }
    CProxy read;
    read.Read();
    EXPECT_EQ(read.m_password, "plain-old"); // written before passwords were protected
    EXPECT_EQ(read.m_port, 0);                // no Port attribute: 0, not the default 80
    EXPECT_EQ(read.m_address, "");

    // A protected value whose key is gone gives no password, not the cipher text.
    ASSERT_EQ(Make(4).Save(), 1);
    std::filesystem::remove(CUserSecret::KeyPath());
    // The object still holds "plain-old" from the read above, so an empty password here shows that
    // Read cleared it.
    read.Read();
    EXPECT_EQ(read.m_password, "");

    std::filesystem::remove(ProxyXml());
    CProxy none;
    none.Read();
    EXPECT_EQ(none.m_inUse, 0);
    EXPECT_EQ(none.m_type, 0);
    EXPECT_EQ(CProxy().m_port, CProxy::kDefaultPort);
}

// The proxy file names the user's proxy account: a damaged one, even one an
// older version left readable by all, is kept readable by the user alone.
TEST_F(ProxyTest, ADamagedFileAndItsCopyAreTheUsersAlone)
{
    // Empties the list of notices left by earlier tests in the same process, so that the single
    // one counted at the end is this file's.
    CSetAsideFile::TakeUntold();
    const std::string damaged = "<ROOT><代理><设置 IP=\"proxy.lan\" UserName=\"张三\"";
    std::ofstream(ProxyXml(), std::ios::binary) << damaged;
    // The mode of a newly created file depends on the umask; setting 0644 outright makes sure that
    // the file starts out readable by others.
    ASSERT_EQ(::chmod(ProxyXml().c_str(), 0644), 0);
    CProxy read;
    read.Read();
    EXPECT_EQ(read.m_address, "");
    const std::vector<std::string> copies = SetAsideCopies(ProxyXml());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(FileText(copies[0]), damaged);
    EXPECT_EQ(Mode(copies[0]), 0600u);
    // The original path is checked as well as the copy: a file is still there after the damaged
    // one was set aside, and it must be just as private.
    EXPECT_EQ(Mode(ProxyXml()), 0600u);
    EXPECT_EQ(CSetAsideFile::TakeUntold().size(), 1u);
}
