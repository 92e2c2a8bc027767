/*
 * Connects a session to an echo server, directly and through real SOCKS5 and HTTP proxies, and
 * checks what comes back or how the failure is worded. A table holds one row per handshake path.
 * The test starts the six proxies once, then takes the rows in turn with a new site, proxy
 * settings and session for each. Rows that open must get both packets back whole; the others must
 * fail with the row's reason.
 */
#include "engine/BaseSessionEx.h"

#include "engine/Proxy.h"
#include "engine/ServerSite.h"
#include "tests/proxy/ProxyProcess.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/SessionProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a test server behind the proxy sees: an echo of every byte, so each
// packet the session sends comes back whole.
struct Target {
    LoopbackPeer echo {LoopbackPeer::Echo};
};

// The values index the test's array of proxies. eNone has no process, so its slot stays null, and
// eProxyCount gives the size.
enum EProxy { eNone, eSocks, eSocksAuth, eNcat, eNcatAuth, eTiny, eTinyAuth, eProxyCount };

const char* const kUser = "trader";
// tinyproxy takes only plain characters in its configuration.
const char* const kPassword = "Pa55-word_x";

struct Case {
    const char* name;
    EProxy proxy;
    // The rows use 1 and 3 for HTTP CONNECT, 2 and 4 for SOCKS5; 3 and 4 go with a user name and
    // password.
    int type; // proxy type in the settings
    const char* user;
    const char* password;
    const char* host; // site address as the settings give it
    // The site then gets a free port with no listener of the test's behind it, so the proxy
    // answers but its own connection onwards fails.
    bool closedTarget;
    bool opens;
    // Searched for as a substring: "status 4" accepts any status from 400 to 499, while "407" asks
    // for that very code.
    const char* reason; // part of the failure reason
};

const Case kCases[] = {
    {"direct", eNone, 0, "", "", "127.0.0.1", false, true, ""},
    {"SOCKS5", eSocks, 2, "", "", "127.0.0.1", false, true, ""},
    {"SOCKS5 with a host name", eSocks, 2, "", "", "localhost", false, true, ""},
    {"SOCKS5 credentials", eSocksAuth, 4, kUser, kPassword, "127.0.0.1", false, true, ""},
    {"SOCKS5 wrong password", eSocksAuth, 4, kUser, "nope", "127.0.0.1", false, false, "refused the user name"},
    {"SOCKS5 without credentials where needed", eSocksAuth, 2, "", "", "127.0.0.1", false, false,
     "none of the offered"},
    {"SOCKS5 target refuses", eSocks, 2, "", "", "127.0.0.1", true, false, "connect failed"},
    {"HTTP CONNECT (ncat)", eNcat, 1, "", "", "127.0.0.1", false, true, ""},
    {"HTTP CONNECT Basic (ncat)", eNcatAuth, 3, kUser, kPassword, "127.0.0.1", false, true, ""},
    {"HTTP CONNECT wrong password (ncat)", eNcatAuth, 3, kUser, "nope", "127.0.0.1", false, false, "407"},
    {"HTTP CONNECT without credentials where needed", eNcatAuth, 1, "", "", "127.0.0.1", false, false, "407"},
    {"HTTP CONNECT (tinyproxy)", eTiny, 1, "", "", "127.0.0.1", false, true, ""},
    {"HTTP CONNECT Basic (tinyproxy)", eTinyAuth, 3, kUser, kPassword, "127.0.0.1", false, true, ""},
    {"HTTP CONNECT wrong password (tinyproxy)", eTinyAuth, 3, kUser, "nope", "127.0.0.1", false, false,
     "status 4"},
};

} // namespace

TEST(SessionThroughProxy, EveryHandshakePathAgainstRealProxies)
{
    VirtualLoopScope scope;
    Target target;
    std::unique_ptr<ProxyProcess> proxies[eProxyCount];
    proxies[eSocks] = std::make_unique<ProxyProcess>(ProxyProcess::eMicrosocks);
    proxies[eSocksAuth] = std::make_unique<ProxyProcess>(ProxyProcess::eMicrosocks, kUser, kPassword);
    proxies[eNcat] = std::make_unique<ProxyProcess>(ProxyProcess::eNcatHttp);
    proxies[eNcatAuth] = std::make_unique<ProxyProcess>(ProxyProcess::eNcatHttp, kUser, kPassword);
    proxies[eTiny] = std::make_unique<ProxyProcess>(ProxyProcess::eTinyproxy);
    proxies[eTinyAuth] = std::make_unique<ProxyProcess>(ProxyProcess::eTinyproxy, kUser, kPassword);
    // Starts at eSocks because the slot of eNone is null. A proxy that did not come up ends the
    // test here, before a row could fail for that reason.
    for (int p = eSocks; p < eProxyCount; ++p)
        ASSERT_TRUE(proxies[p]->Ready()) << "proxy " << p << ": " << proxies[p]->Error();

    // 9216 bytes outside ASCII, so that the second packet is much larger than the five bytes of
    // the login before it.
    const std::string push(9 * 1024, '\xB5');
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CServerSite site("站点", c.host, c.closedTarget ? LoopbackPeer::FreePort() : target.echo.Port(), false);
        CProxy proxy;
        // The direct row leaves the settings at their defaults, though they are still passed to
        // ConnectSite.
        if (c.proxy != eNone) {
            proxy.m_inUse = 1;
            proxy.m_type = c.type;
            proxy.m_address = "127.0.0.1";
            proxy.m_port = proxies[c.proxy]->Port();
            proxy.m_userName = c.user;
            proxy.m_password = c.password;
        }
        SessionProbe session;
        // Called for a failed connection too, which is why it looks at m_failed before sending and
        // why the count of calls below is 1 for every row.
        session.onConnected = [&](SessionProbe& s) {
            if (s.m_failed)
                return;
            s.SendPacket("login", 5);
            s.SendPacket(push.data(), int(push.size()));
        };
        ASSERT_TRUE(session.ConnectSite(site, &proxy));
        // Rows that open end the wait with their second packet. The failing rows get no packets,
        // so for them the state has to end it.
        ASSERT_TRUE(PumpUntil([&] { return session.packets.size() == 2 || session.m_state == 2; }));
        EXPECT_EQ(session.connected, 1);
        if (c.opens) {
            EXPECT_FALSE(session.connectFailed) << session.FailReason();
            EXPECT_EQ(session.m_tunnelOpen, c.proxy != eNone);
            EXPECT_EQ(session.packets, (std::vector<std::string>{"login", push}));
        } else {
            EXPECT_TRUE(session.connectFailed);
            EXPECT_FALSE(session.m_tunnelOpen);
            EXPECT_TRUE(session.packets.empty());
            EXPECT_NE(session.FailReason().find(c.reason), std::string::npos) << session.FailReason();
            // The password of the wrong-password rows must not show up in the text of the failure.
            EXPECT_EQ(session.FailReason().find("nope"), std::string::npos);
        }
    }
}
