/*
 * Opens the connection, look and watch-list dialogs through the view factory, works their controls
 * and checks the settings files, the style, the watch list and the quote connection behind them.
 * Saved settings are read back through fresh CProxy and CServerSetting objects or from the files,
 * so a check sees what was stored and not what the dialog still holds. The settings and the
 * connection outlive a single test, so a test that changes them sets them back at its end.
 * Connection changes arrive while Pump runs and are therefore waited for.
 */
#include "engine/Command.h"
#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Proxy.h"
#include "engine/QuoteComm.h"
#include "engine/ServerSite.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/Lumeth.h"
#include "outside/lumeth/QuoteLinkWatcher.h"
#include "outside/ostrand/CommDialog.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "outside/ostrand/StyleDialog.h"
#include "outside/ostrand/WatchEditDialog.h"
#include "platform/core/File.h"
#include "platform/core/Rect.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/QuotePackets.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace ostrand;

namespace {

class DialogsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests need no check of their own
    // that the environment runs.
    void SetUp() override { ASSERT_TRUE(QuoteModsEnvironment::Get().Start()); }

    HostFrame host;
};

TEST_F(DialogsTest, EachClickOpensOneConnectionDialogAtThePoint)
{
    CCommand check("检测", CCmdVal(), "");
    // The two parameters are the point: the first becomes the dialog's left edge and the second
    // its bottom edge, so with 300 and 500 the dialog stands above the point.
    check.m_params = {"300", "500"};
    auto* first = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, &check));
    ASSERT_NE(first, nullptr);
    CRect at;
    first->GetWindowRect(&at);
    EXPECT_EQ(at.left, 300);
    EXPECT_EQ(at.bottom, 500);
    EXPECT_EQ(first->GetDlgItemText(kCommSite), "本机");

    // A second click closes the first window; a point that is no number
    // leaves the dialog where it was made.
    check.m_params = {"30x", "40"};
    auto* second = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, &check));
    ASSERT_NE(second, nullptr);
    // The first dialog has lost its window, but its C++ object is still there. That is why its
    // handle can be asked for here and why both objects are deleted below.
    EXPECT_EQ(first->GetSafeHwnd(), nullptr);
    EXPECT_EQ(COneDialog::Current(CCommDialog::kViewName), second);
    second->GetWindowRect(&at);
    // A reading that stopped at the x would turn 30x into 30 and put the left edge there.
    EXPECT_NE(at.left, 30);
    delete first;
    delete second;
    EXPECT_EQ(COneDialog::Current(CCommDialog::kViewName), nullptr);
}

TEST_F(DialogsTest, ConnectionSettingsNeverShowThePassword)
{
    CProxy stored;
    stored.m_inUse = 0;
    stored.m_type = 3;
    stored.m_address = "127.0.0.1";
    stored.m_port = 8080;
    stored.m_userName = "trader";
    stored.m_password = "s3cret";
    ASSERT_EQ(stored.Save(), 1);

    auto* dialog = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDlgItemText(kCommProxyUser), "trader");
    EXPECT_EQ(dialog->GetDlgItemText(kCommProxyPassword), "");
    EXPECT_EQ(dialog->GetDlgItemText(kCommProxyPort), "8080");

    // Saved with the field left empty: the stored password stays.
    dialog->SetDlgItemText(kCommProxyPort, "8081");
    CTestHooks::Click(dialog->GetDlgItem(kCommSave));
    // A separate object reads the settings again, so the port and the password below come from the
    // store and not from the dialog's fields.
    CProxy read;
    read.Read();
    EXPECT_EQ(read.m_port, 8081);
    EXPECT_EQ(read.m_password, "s3cret");

    // A typed password replaces it and is cleared from the screen.
    dialog->SetDlgItemText(kCommProxyPassword, "n3w");
    EXPECT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(dialog->GetDlgItemText(kCommProxyPassword), "");
    read.Read();
    EXPECT_EQ(read.m_password, "n3w");

    // A proxy in use without a port it can reach is not saved.
    dialog->CheckDlgButton(kCommUseProxy, BST_CHECKED);
    dialog->SetDlgItemText(kCommProxyPort, "99999");
    EXPECT_FALSE(dialog->SaveSettings());
    // The box was ticked in the dialog, so reading 0 back shows that the refused save did not
    // store the tick either.
    read.Read();
    EXPECT_EQ(read.m_inUse, 0);
    delete dialog;
    // A newly made CProxy is written over the test's one, so that later tests do not start from
    // its user name and password.
    CProxy().Save();
}

// 设置 saves the site choice and the proxy together or not at all, and says
// why when it saves nothing.
TEST_F(DialogsTest, ConnectionSettingsSaveWholeOrNotAtAllAndSayWhy)
{
    CProxy stored;
    stored.m_type = 1;
    stored.m_address = "10.0.0.9";
    stored.m_port = 8080;
    ASSERT_EQ(stored.Save(), 1);
    const std::string config = QuoteModsEnvironment::Get().Home().File("config") + "/";
    // Whole file contents are compared rather than parsed values, so a partial rewrite of either
    // file shows up as well.
    auto bytes = [&](const char* name) {
        std::string data;
        core::file::ReadFile(config + name, data);
        return data;
    };
    // The first four rows are refused for what was typed. The last has valid fields and fails at
    // the write of the site file, while the proxy file can still be written, so it covers the case
    // where one half could be saved without the other.
    struct {
        const char* what;
        bool inUse;
        const char* address;
        const char* port;
        bool siteFileReadOnly;
        const char* said;
    } cases[] = {
        {"a port above 65535", true, "10.0.0.9", "99999", false, "代理端口无效"},
        {"no port", true, "10.0.0.9", "", false, "代理端口无效"},
        {"a port that is no number, proxy off", false, "10.0.0.9", "80a", false, "代理端口无效"},
        {"no address", true, "", "3128", false, "请填写代理地址"},
        {"the site file cannot be written", true, "10.0.0.9", "3128", true, "无法写入配置文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sitesBefore = bytes(CServerSetting::kUserFile);
        const std::string proxyBefore = bytes(CProxy::kFile);
        if (c.siteFileReadOnly) {
            ASSERT_TRUE(core::file::SetReadOnly(config + CServerSetting::kUserFile, TRUE));
        }
        auto* dialog = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, nullptr));
        ASSERT_NE(dialog, nullptr);
        // The site part alone would save; the proxy part cannot.
        dialog->CheckDlgButton(kCommManual, BST_CHECKED);
        dialog->CheckDlgButton(kCommUseProxy, c.inUse ? BST_CHECKED : BST_UNCHECKED);
        dialog->SetDlgItemText(kCommProxyAddress, c.address);
        dialog->SetDlgItemText(kCommProxyPort, c.port);
        CTestHooks::Click(dialog->GetDlgItem(kCommSave));
        // The reason is looked for inside the result text, so the dialog may say more around it.
        EXPECT_NE(dialog->GetDlgItemText(kCommResult).find(c.said), std::string::npos)
            << dialog->GetDlgItemText(kCommResult);
        EXPECT_EQ(bytes(CServerSetting::kUserFile), sitesBefore);
        EXPECT_EQ(bytes(CProxy::kFile), proxyBefore);
        // Cleared after each case, whether or not it was set: the next dialog and the good save
        // after the loop need a site file that can be written.
        core::file::SetReadOnly(config + CServerSetting::kUserFile, FALSE);
        delete dialog;
    }

    // All in order: both are saved, and the dialog says so.
    auto* dialog = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, nullptr));
    ASSERT_NE(dialog, nullptr);
    dialog->CheckDlgButton(kCommManual, BST_CHECKED);
    dialog->CheckDlgButton(kCommUseProxy, BST_CHECKED);
    // Only the port is typed. The address comes from the proxy stored at the start of the test,
    // which the refused saves left as it was; without one, this save would be refused too.
    dialog->SetDlgItemText(kCommProxyPort, "3128");
    EXPECT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(dialog->GetDlgItemText(kCommResult), "设置已保存");
    CProxy read;
    read.Read();
    EXPECT_EQ(read.m_inUse, 1);
    EXPECT_EQ(read.m_port, 3128);
    CServerSetting sites;
    sites.Read(CServerSetting::kQuoteSection);
    EXPECT_TRUE(sites.m_manualConnect);
    delete dialog;
    CProxy().Save();
    // The manual choice is switched off again, or later tests would start with the site choice
    // this one made.
    sites.m_manualConnect = false;
    sites.Save(CServerSetting::kQuoteSection);
}

TEST_F(DialogsTest, LookChoiceSetsTheSchemeAndTellsTheFrame)
{
    const int step = CStyle::GetFontSize();
    auto* dialog = dynamic_cast<CStyleDialog*>(CViewFactory::CreateSubView("外观设置", &host, nullptr));
    ASSERT_NE(dialog, nullptr);
    // Picks a size that differs from the current one, so that the choice is a real change: step 1
    // gives 2, and steps 0 and 2 give 1.
    const int other = step == 1 ? 2 : 1;
    CTestHooks::ChooseItem(dialog->GetDlgItem(kStyleFontSize), other);
    EXPECT_EQ(CStyle::GetFontSize(), other);
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].name, "更改颜色方案");
    EXPECT_EQ(host.received[0].value, "外观设置");
    EXPECT_EQ(host.received[0].route, "");
    EXPECT_EQ(host.received[0].sender, dialog);
    // The old size is chosen through the same control, which puts the shared style back for the
    // tests that follow.
    CTestHooks::ChooseItem(dialog->GetDlgItem(kStyleFontSize), step);
    EXPECT_EQ(CStyle::GetFontSize(), step);
    delete dialog;
}

TEST_F(DialogsTest, WatchListDialogAddsAndRemovesTheCurrentSecurity)
{
    host.current = CStock(0, "600036");
    auto* dialog = dynamic_cast<CWatchEditDialog*>(CViewFactory::CreateSubView("自选设置", &host, nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStock().GetCode(), "600036");
    // This block is made once, before the click, and still sees what the dialog adds and removes
    // later: blocks of the same name work on the same list.
    CBlock watch(CBlockStore::kDefaultWatchList);
    ASSERT_FALSE(watch.IsStockIn(host.current));

    CTestHooks::Click(dialog->GetDlgItem(kWatchAdd));
    EXPECT_TRUE(watch.IsStockIn(host.current));
    EXPECT_FALSE(dialog->AddToList());   // already there
    // No save is asked for between the click and this reading, so adding a security has to write
    // the file at once.
    std::ifstream saved(QuoteModsEnvironment::Get().Home().File("config/UserDefStock.xml"));
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("600036"), std::string::npos);

    CTestHooks::Click(dialog->GetDlgItem(kWatchRemove));
    EXPECT_FALSE(watch.IsStockIn(host.current));
    EXPECT_FALSE(dialog->RemoveFromList());
    delete dialog;
}

TEST_F(DialogsTest, QuoteLinkIsAnnouncedOnceAndTheMissingListChangesNothing)
{
    CQuoteLinkWatcher* watcher = CLumeth::GetLinkWatcher();
    ASSERT_NE(watcher, nullptr);
    // An exact count, which holds as long as the link has not been announced a second time before
    // this test runs. The test that reconnects counts from its own starting value instead.
    EXPECT_EQ(watcher->GetAnnouncements(), 1);
    peers::TestQuoteServer& peer = QuoteModsEnvironment::Get().Peer();
    // Engine fetched the server list; the test server has none to give.
    ASSERT_TRUE(Pump([&] { return !peer.RequestsOf(peers::quote::kFile).empty(); }));
    // The condition is never true, so Pump runs to its limit of 200. That gives an answer to the
    // file request time to arrive before the list is compared.
    Pump([] { return false; }, 200);
    std::ifstream list(QuoteModsEnvironment::Get().Home().File("config/Server.xml"), std::ios::binary);
    std::stringstream text;
    text << list.rdbuf();
    EXPECT_EQ(text.str(), QuoteModsEnvironment::Get().ServerList());
    EXPECT_EQ(watcher->GetAnnouncements(), 1);
}

}

namespace {

TEST_F(DialogsTest, DisconnectAndConnectActOnTheQuoteConnection)
{
    CQuoteLinkWatcher* watcher = CLumeth::GetLinkWatcher();
    const int announced = watcher->GetAnnouncements();
    auto* dialog = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetDlgItemText(kCommSite), "本机");

    CTestHooks::Click(dialog->GetDlgItem(kCommClose));
    // An empty site field is how the dialog shows that no site is connected. Closing takes effect
    // while messages are pumped, so it is waited for.
    EXPECT_TRUE(Pump([&] { return dialog->GetDlgItemText(kCommSite).empty(); }));
    EXPECT_NE(dialog->GetDlgItemText(kCommState), "已连接");

    // Connected again: the state follows the notices, and the new
    // connection is announced once more.
    CTestHooks::Click(dialog->GetDlgItem(kCommConnect));
    EXPECT_TRUE(Pump([&] { return dialog->GetDlgItemText(kCommSite) == "本机"; }, 10000));
    EXPECT_EQ(dialog->GetDlgItemText(kCommState), "已连接");
    EXPECT_EQ(watcher->GetAnnouncements(), announced + 1);
    delete dialog;
}

// The menu entries 断开连接, 连接主站 and 通讯设置 reach the dialog with
// their words, when it is made and when the quote area hands them to the
// window it keeps, and each does what it names.
TEST_F(DialogsTest, MenuWordsDisconnectConnectAndOpenTheSettings)
{
    CCommand disconnect("断开", CCmdVal(), "");
    auto* dialog = dynamic_cast<CCommDialog*>(CViewFactory::CreateSubView("通讯", &host, &disconnect));
    ASSERT_NE(dialog, nullptr);
    // Creating the dialog with this command is enough to disconnect; no button is clicked. The
    // dialog's field is waited for first, and then the engine itself is asked.
    EXPECT_TRUE(Pump([&] { return dialog->GetDlgItemText(kCommSite).empty(); }));
    CServerSite site;
    EXPECT_FALSE(CQuoteComm::GetInstance()->GetConnectedSite(site));

    CCommand connect("连接", CCmdVal(), "");
    EXPECT_EQ(CCommand::SendTo(dialog, &host, &connect), 1);
    EXPECT_TRUE(Pump([&] { return CQuoteComm::GetInstance()->GetConnectedSite(site); }, 10000));
    // The engine's state and the dialog's field are waited for one after the other, because the
    // field is filled in by a notice that may come later than the connection.
    EXPECT_TRUE(Pump([&] { return dialog->GetDlgItemText(kCommSite) == "本机"; }));

    CCommand settings("设置", CCmdVal(), "");
    EXPECT_EQ(CCommand::SendTo(dialog, &host, &settings), 1);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(kCommSiteChoice)) << "the settings take the focus";
    EXPECT_TRUE(CQuoteComm::GetInstance()->GetConnectedSite(site)) << "and the connection stays";
    delete dialog;
}

}
