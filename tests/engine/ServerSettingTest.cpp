/*
 * Exercises reading, choosing and saving quote sites spread over two XML files. The tests write
 * Server.xml (shipped sites) and UserServer.xml (the user's sites and choices) under a program
 * home, then let a settings object merge them. Reading comes first, since the default site and the
 * connection round are derived from the merged list. Saving goes to the user's file, and a second
 * object reads it back to prove the round trip. The last test checks the address rule on its own,
 * without files.
 */
#include "engine/ServerSetting.h"

#include "engine/XMLFile.h"
#include "platform/core/Process.h"
#include "tests/support/ProgramHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const char* const kSection = CServerSetting::kQuoteSection;

class ServerSettingTest : public ::testing::Test {
protected:
    std::string Config(const char* name) { return home.File("config") + "/" + name; }

    // Opens the file anew for each site and closes it on return. Nothing here saves explicitly, so
    // the tests rely on the edit being on disk once the object is gone.
    void AddSite(const char* file, const char* section, const char* name, const char* ip, const char* port)
    {
        CXMLFile xml(Config(file), 0);
        xml.SetKey(ip, name, section, "IP");
        xml.SetKey(port, name, section, "PORT");
    }

    // Marks user-defined sites with a star, so one comparison covers order, names and origin.
    std::vector<std::string> Names(const CServerSetting& s)
    {
        std::vector<std::string> names;
        for (const CServerSite& site : s.m_sites)
            names.push_back(site.m_name + (site.m_userDefined ? "*" : ""));
        return names;
    }

    // gtest builds a new fixture for each test, so sites written by one test do not come from the
    // home object of another.
    ProgramHome home;
};

} // namespace

TEST_F(ServerSettingTest, ShippedSitesFirstThenTheUsersAndTheChoice)
{
    AddSite("Server.xml", kSection, "深圳站点", "10.0.0.1", "6001");
    AddSite("Server.xml", kSection, "上海站点", "10.0.0.2", "6001");
    // Same name as a quote site but in another section: its address must not leak into the quote
    // list.
    AddSite("Server.xml", CServerSetting::kFuturesSection, "上海站点", "10.0.0.9", "7001");
    AddSite("UserServer.xml", kSection, "我的站点", "192.168.1.5", "abc");
    AddSite("UserServer.xml", kSection, "深圳站点", "6.6.6.6", "1"); // shadowed by the shipped one
    AddSite("Server.xml", kSection, "坏站点", "q.example:1 HTTP/1.1\r\nX: y", "6001"); // no host: left out
    {
        // The inner scope ends the XML object before the settings are read from the same file.
        CXMLFile user(Config("UserServer.xml"), 0);
        user.SetSectionValue(1, kSection, "ManualConnect");
        user.SetSectionValue("上海站点", kSection, "DefaultSite");
    }

    CServerSetting setting;
    setting.Read(kSection);
    EXPECT_EQ(Names(setting), (std::vector<std::string>{"深圳站点", "上海站点", "我的站点*"}));
    EXPECT_EQ(setting.m_sites[0].m_address, "10.0.0.1");
    EXPECT_EQ(setting.m_sites[0].m_port, 6001);
    EXPECT_EQ(setting.m_sites[0].m_connectTime, CServerSite::kNotMeasured);
    EXPECT_EQ(setting.m_sites[2].m_port, 0); // not a number
    EXPECT_TRUE(setting.m_manualConnect);
    EXPECT_EQ(setting.m_defaultSite, "上海站点");
    ASSERT_EQ(setting.RoundSites().size(), 1u);
    EXPECT_EQ(setting.RoundSites()[0].m_address, "10.0.0.2");

    setting.m_manualConnect = false;
    EXPECT_EQ(setting.RoundSites().size(), 3u);
}

TEST_F(ServerSettingTest, DefaultSiteFallsBackToTheFirstOrNothing)
{
    {
        CXMLFile user(Config("UserServer.xml"), 0);
        user.SetSectionValue("不存在", kSection, "DefaultSite");
        user.SetSectionValue(1, kSection, "ManualConnect");
    }
    CServerSetting empty;
    empty.Read(kSection);
    // Filled with a known name to show that a failed GetDefaultSite leaves its output argument
    // alone.
    CServerSite site("unchanged", "", 1, false);
    EXPECT_EQ(empty.m_defaultSite, "");
    EXPECT_FALSE(empty.GetDefaultSite(site));
    EXPECT_EQ(site.m_name, "unchanged");
    EXPECT_TRUE(empty.RoundSites().empty());

    // The stored choice still names a site that does not exist, so the first site in the list
    // takes its place.
    AddSite("Server.xml", kSection, "杭州站点", "10.0.0.3", "6001");
    CServerSetting one;
    one.Read(kSection);
    EXPECT_EQ(one.m_defaultSite, "杭州站点");
    ASSERT_TRUE(one.GetDefaultSite(site));
    EXPECT_EQ(site.m_address, "10.0.0.3");
}

TEST_F(ServerSettingTest, SaveWritesOnlyTheUsersSitesAndRoundTrips)
{
    AddSite("Server.xml", kSection, "深圳站点", "10.0.0.1", "6001");
    AddSite("UserServer.xml", kSection, "深圳站点", "6.6.6.6", "1"); // dropped on reading, lost on saving
    CServerSetting setting;
    setting.Read(kSection);
    setting.m_sites.push_back(CServerSite("家里", "192.168.0.2", 7000, true));
    // The new site has to be in the list before it is chosen: the default is kept by name and
    // looked up among the sites.
    setting.SetDefaultSite(setting.m_sites.back());
    setting.m_manualConnect = true;
    ASSERT_EQ(setting.Save(kSection), 1);

    // A fresh object, so what it holds can come from the files alone.
    CServerSetting again;
    again.Read(kSection);
    EXPECT_EQ(Names(again), (std::vector<std::string>{"深圳站点", "家里*"}));
    EXPECT_EQ(again.m_sites[0].m_address, "10.0.0.1");
    EXPECT_EQ(again.m_sites[1].m_port, 7000);
    EXPECT_TRUE(again.m_manualConnect);
    EXPECT_EQ(again.m_defaultSite, "家里");

    // Only shipped sites: the choice is written, no site element.
    CServerSetting shipped;
    shipped.Read(CServerSetting::kFuturesSection);
    shipped.m_sites = {CServerSite("上海站点", "10.0.0.9", 7001, false)};
    ASSERT_EQ(shipped.Save(CServerSetting::kFuturesSection), 1);
    CXMLFile user(Config("UserServer.xml"), 1);
    std::vector<std::string> keys;
    EXPECT_EQ(user.GetKeyNames(CServerSetting::kFuturesSection, keys), 1);
    EXPECT_TRUE(keys.empty());
    // The fallback "x" tells a missing value from a stored "0".
    EXPECT_EQ(user.GetSectionValue(CServerSetting::kFuturesSection, "ManualConnect", std::string("x")), "0");
}

TEST(ServerSite, OnlyHostNamesAndIpAddressesAreAddresses)
{
    // An IPv6 address needs its brackets, which keep its colons apart from a port. One trailing
    // dot is accepted, as in a fully qualified host name.
    for (const char* good : {"quote.example.com", "localhost", "127.0.0.1", "a-b_c.d", "host.", "[::1]",
                             "[2001:db8::8:800:200c:417a]", "[::ffff:10.0.0.1]"})
        EXPECT_TRUE(CServerSite::IsValidAddress(good)) << good;
    // Empty labels, ports, user parts, paths, blanks and line breaks are refused, as is a
    // bracketed text that is no IPv6 address.
    for (const char* bad : {"", ".", "a..b", ".a", "a b", "a\r\nb", "a:80", "::1", "[::1", "[nothost]", "[]",
                            "user@host", "host/path", "主站.example", "a\tb"})
        EXPECT_FALSE(CServerSite::IsValidAddress(bad)) << bad;
    // The limit is 253 characters in total; the accepted text is one single label, so no shorter
    // limit per label applies.
    EXPECT_FALSE(CServerSite::IsValidAddress(std::string(254, 'a')));
    EXPECT_TRUE(CServerSite::IsValidAddress(std::string(253, 'a')));
}
