/*
 * Logs in to a test trade server through a SOCKS5 and an HTTP proxy that both want a password. The
 * server's address and the proxy settings are saved under a temporary home and not handed to the
 * login, so the login succeeds only if they are found there. HomeScope therefore has to exist
 * before anything is saved, and each round saves its proxy settings before it commits the login.
 */
#include "engine/Proxy.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"
#include "platform/core/Process.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/proxy/ProxyProcess.h"
#include "tests/support/Pump.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Points the program and user folders at a temporary home for one test.
class HomeScope {
public:
    // The home member is built before this body runs, so its path can be used here.
    HomeScope()
    {
        setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", home.File("userdata").c_str(), 1);
        std::filesystem::create_directories(home.File("config"));
    }
    // The variables are cleared while the folder still exists; the home member is destroyed after
    // this body.
    ~HomeScope()
    {
        unsetenv(core::process::kHomeVariable);
        unsetenv("XDG_DATA_HOME");
    }
    TempFolder home;
};

class LoginWatcher : public CRequestDelegate {
public:
    // The cast is unchecked, so this delegate may commit trade requests only.
    void OnResponse(CRequest* request) override { last = static_cast<CTradeRequest*>(request)->m_errno; }
    // Stands for no answer yet; it must differ from the 0 and 2 that the test waits for.
    int last = -100;
};

} // namespace

// The whole chain as a user sets it up: Proxy.xml with the password stored
// protected, a SOCKS5 or HTTP proxy that wants it, and a trade login behind.
TEST(TradeLoginThroughProxy, SavedProxySettingsCarryTheLogin)
{
    VirtualLoopScope scope;
    HomeScope scoped;
    const TempFolder& home = scoped.home;

    peers::TestTradeServer trade;
    ASSERT_TRUE(trade.Start());
    {
        CXMLFile xml(home.File("config") + "/Server.xml", 1);
        xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(trade.Port()), "上海站点", CServerSetting::kFuturesSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    const struct {
        ProxyProcess::EKind kind;
        int type;
    } proxies[] = {{ProxyProcess::eMicrosocks, 4}, {ProxyProcess::eNcatHttp, 3}};

    CTradeComm* comm = CTradeComm::GetInstance();
    comm->Create();
    int n = 0;
    for (const auto& p : proxies) {
        SCOPED_TRACE(p.type);
        ProxyProcess proxy(p.kind, "trader", "Pa55-word_x");
        ASSERT_TRUE(proxy.Ready()) << proxy.Error();
        CProxy settings;
        settings.m_inUse = 1;
        settings.m_type = p.type;
        settings.m_address = "127.0.0.1";
        settings.m_port = proxy.Port();
        settings.m_userName = "trader";
        settings.m_password = "Pa55-word_x";
        ASSERT_EQ(settings.Save(), 1);

        // A new account for each round, p0 and then p1, so the session id compared below cannot be
        // left over from the round before.
        const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "p" + std::to_string(n++));
        LoginWatcher watcher;
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = "pw";
        watcher.CommitRequest(login);
        // A result of 2 also ends the wait, so a failed login is reported by the next check
        // without using up the time limit.
        EXPECT_TRUE(PumpUntil([&] { return watcher.last == 0 || watcher.last == 2; }, 10000));
        EXPECT_EQ(watcher.last, 0);
        EXPECT_EQ(account.GetData("session_id"), trade.SessionIdOf(account.m_id));
        // Logged out while this round's proxy still runs; the proxy stops when the round ends.
        comm->Logout(account);
    }
    comm->Delete();
    EXPECT_TRUE(trade.Errors().empty());
}
