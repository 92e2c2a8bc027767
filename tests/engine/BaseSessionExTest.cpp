/*
 * Runs a client session against real loopback sockets and checks framing, queued sending, proxy
 * handshakes, connect failures and closing. A peer callback plays the server or proxy on the
 * accepted descriptor, while the test pumps the session's loop until a condition on its probe
 * holds. The probe's connected counts connect reports, failed ones included, and connectFailed
 * tells them apart. ConnectSite returning true means that the attempt began, not that it
 * succeeded, so the tests wait for the outcome. Data shared with a peer callback sits behind a
 * mutex or an atomic.
 */
#include "engine/BaseSessionEx.h"

#include "engine/Proxy.h"
#include "engine/ServerSite.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/SessionProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

CServerSite Site(int port, const char* address = "127.0.0.1")
{
    return CServerSite("测试站点", address, port, false);
}

CProxy ProxyAt(int type, int port, const std::string& user = "", const std::string& password = "")
{
    CProxy proxy;
    proxy.m_inUse = 1;
    proxy.m_type = type;
    proxy.m_address = "127.0.0.1";
    proxy.m_port = port;
    proxy.m_userName = user;
    proxy.m_password = password;
    return proxy;
}

// Reads one framed packet from a peer's connection.
bool ReadFrame(int fd, std::string& body)
{
    std::string prefix;
    if (!LoopbackPeer::ReadExact(fd, prefix, 4))
        return false;
    // The length is little-endian: 05 00 00 00 is 5. The top byte is widened before its shift,
    // because as a plain int a value of 0x80 or more would run into the sign bit.
    uint32_t n = uint8_t(prefix[0]) | uint8_t(prefix[1]) << 8 | uint8_t(prefix[2]) << 16
        | uint32_t(uint8_t(prefix[3])) << 24;
    // ReadExact appends to its string, so the previous body has to go first. An empty frame then
    // succeeds with an empty body and no further read.
    body.clear();
    return n == 0 || LoopbackPeer::ReadExact(fd, body, n);
}

// Virtual time moves only when a test advances it, so the connect time-out
// fires exactly when a test says.
class BaseSessionExTest : public ::testing::Test {
protected:
    BaseSessionExTest() { scope.Loop().SetAutoAdvance(false); }
    VirtualLoopScope scope;
};

} // namespace

TEST_F(BaseSessionExTest, FramesBothWaysUnderOneByteWrites)
{
    // 70000 is 0x11170, so the prefix is 70 11 01 00 and a reader that took just two length bytes
    // would lose its place.
    const std::string big(70000, '\xA8');
    std::mutex mutex;
    std::vector<std::string> received;
    LoopbackPeer peer([&](int fd) {
        std::string body;
        for (int i = 0; i < 3 && ReadFrame(fd, body); ++i) {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(body);
        }
        const std::string stream = Framed("行情") + Framed("") + Framed(big) + Framed("end");
        // These 64 bytes hold two whole frames, the prefix of the big one and the start of its
        // body, so prefixes as well as bodies can arrive in pieces.
        for (char c : stream.substr(0, 64)) // the start a byte at a time
            LoopbackPeer::WriteAll(fd, std::string(1, c));
        LoopbackPeer::WriteAll(fd, stream.substr(64));
        LoopbackPeer::ReadToEnd(fd, 2000);
    });

    SessionProbe session;
    session.onConnected = [](SessionProbe& s) {
        s.SendPacket("login", 5);
        s.SendPacket("", 0);
        // The length is passed explicitly because the body starts with a zero byte, which must
        // travel like any other.
        s.SendPacket("\x00\x01", 2);
    };
    ASSERT_TRUE(session.ConnectSite(Site(peer.Port()), nullptr));
    // The peer answers after its reading loop, so four packets here also mean that received has
    // its final content.
    ASSERT_TRUE(PumpUntil([&] { return session.packets.size() == 4; }));
    EXPECT_EQ(session.connected, 1);
    EXPECT_FALSE(session.connectFailed);
    EXPECT_EQ(session.packets[0], "行情");
    EXPECT_EQ(session.packets[1], "");
    EXPECT_EQ(session.packets[2], big);
    EXPECT_EQ(session.packets[3], "end");
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(received, (std::vector<std::string>{"login", "", std::string("\x00\x01", 2)}));
}

TEST_F(BaseSessionExTest, LargeQueueDrainsThroughWouldBlock)
{
    const int kPackets = 6;
    // Six bodies of 3145728 bytes make 18 MiB, far more than a socket normally takes at once, so
    // the session must keep the rest and go on when the socket is writable again.
    const std::string body(3 << 20, 'z');
    std::atomic<int> whole {0};
    LoopbackPeer peer([&](int fd) {
        std::string got;
        // The comparison adds 1 for an intact body and 0 for a damaged one, so a single wrong byte
        // keeps whole below 6 and the wait fails.
        for (int i = 0; i < kPackets && ReadFrame(fd, got); ++i)
            whole += got == body;
    });
    SessionProbe session;
    session.onConnected = [&](SessionProbe& s) {
        for (int i = 0; i < kPackets; ++i)
            s.SendPacket(body.data(), int(body.size()));
    };
    ASSERT_TRUE(session.ConnectSite(Site(peer.Port()), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return whole == kPackets; }, 20000));
    EXPECT_EQ(session.PendingBytes(), 0u);
}

TEST_F(BaseSessionExTest, LengthAboveTheCapClosesTheSession)
{
    LoopbackPeer peer([](int fd) {
        // The second prefix reads as 0x40000000, or 1073741824, far above the cap of 1024 given to
        // the probe. The session must close on the prefix alone instead of waiting for such a
        // body, yet still deliver the "ok" before it.
        LoopbackPeer::WriteAll(fd, Framed("ok") + std::string("\x00\x00\x00\x40", 4) + "junk");
        LoopbackPeer::ReadToEnd(fd, 2000);
    });
    SessionProbe session(1024);
    ASSERT_TRUE(session.ConnectSite(Site(peer.Port()), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return session.disconnected > 0; }));
    EXPECT_EQ(session.packets, std::vector<std::string>{"ok"});
    EXPECT_EQ(session.connected, 1);
    EXPECT_EQ(session.m_failed, 1);
    EXPECT_EQ(session.m_state, CBaseSessionEx::eClosed);
    EXPECT_EQ(session.m_hSocket, INVALID_SOCKET);
}

TEST_F(BaseSessionExTest, PeerCloseAfterOpenIsADisconnect)
{
    // The callback returns right after writing, which ends the connection, so the frame and the
    // close may reach the session together.
    LoopbackPeer peer([](int fd) { LoopbackPeer::WriteAll(fd, Framed("bye")); });
    SessionProbe session;
    ASSERT_TRUE(session.ConnectSite(Site(peer.Port()), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return session.disconnected > 0; }));
    EXPECT_EQ(session.packets, std::vector<std::string>{"bye"}); // data before the close is read
    EXPECT_EQ(session.connected, 1);
    EXPECT_FALSE(session.connectFailed);
    EXPECT_EQ(session.m_state, CBaseSessionEx::eClosed);
}

TEST_F(BaseSessionExTest, RefusedConnectEndsTheAttempt)
{
    SessionProbe session;
    ASSERT_TRUE(session.ConnectSite(Site(LoopbackPeer::FreePort()), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return session.connected > 0; }));
    EXPECT_TRUE(session.connectFailed);
    EXPECT_EQ(session.m_state, CBaseSessionEx::eClosed);

    // Through a proxy that refuses the connection, the same.
    CProxy proxy = ProxyAt(2, LoopbackPeer::FreePort());
    SessionProbe viaProxy;
    ASSERT_TRUE(viaProxy.ConnectSite(Site(1), &proxy));
    ASSERT_TRUE(PumpUntil([&] { return viaProxy.connected > 0; }));
    EXPECT_TRUE(viaProxy.connectFailed);
    // The session never opened, so the failure is reported once as a connect result and not again
    // as a disconnect.
    EXPECT_EQ(viaProxy.disconnected, 0);
}

TEST_F(BaseSessionExTest, AttemptsThatNeverFinishTimeOut)
{
    // A proxy that takes the connection and never answers, and a proxy type
    // without a handshake: both wait until the connect time-out.
    LoopbackPeer silent([&](int fd) { LoopbackPeer::ReadToEnd(fd, 10000); });
    for (int type : {2, 3, 7}) {
        SCOPED_TRACE(type);
        CProxy proxy = ProxyAt(type, silent.Port());
        SessionProbe session;
        session.SetConnectTimeout(3000);
        ASSERT_TRUE(session.ConnectSite(Site(7001), &proxy));
        // The predicate is never true, so the pump runs its full span in real time while the
        // virtual clock stands still.
        PumpUntil([] { return false; }, 50); // the proxy has the request
        // 2999 and then 1 add up to the limit of 3000, which pins the time-out to the exact tick:
        // nothing before it, one report on it.
        scope.Advance(2999);
        EXPECT_EQ(session.connected, 0);
        scope.Advance(1);
        ASSERT_EQ(session.connected, 1);
        EXPECT_TRUE(session.connectFailed);
        EXPECT_EQ(session.m_state, CBaseSessionEx::eClosed);
        EXPECT_EQ(session.m_hSocket, INVALID_SOCKET);
    }

    // A TCP connect that is never answered: a listener whose queue is full.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    // The address was bound with port 0, so the system picked the port and it has to be read back
    // before anyone can connect.
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> fillers;
    // The sockets are non-blocking because connect would hang here once the queue is full. Their
    // results don't matter, but they stay open until the end to hold their places.
    for (int i = 0; i < 4; ++i) {
        int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    SessionProbe direct;
    direct.SetConnectTimeout(3000);
    ASSERT_TRUE(direct.ConnectSite(Site(ntohs(a.sin_port)), nullptr));
    PumpUntil([&] { return direct.connected > 0; }, 100);
    // Whether a full queue leaves a handshake unanswered depends on the system. If the connect has
    // already been reported, the time-out checks are skipped.
    if (direct.connected == 0) { // the system did drop the handshake
        scope.Advance(3000);
        EXPECT_EQ(direct.connected, 1);
        EXPECT_TRUE(direct.connectFailed);
    }
    for (int f : fillers)
        close(f);
    close(listener);
}

TEST_F(BaseSessionExTest, BytesAfterTheProxyAnswerReachFraming)
{
    struct Case {
        const char* name;
        int type;
        std::function<void(int)> proxy;
    } cases[] = {
        {"HTTP CONNECT", 1,
         [](int fd) {
             std::string request;
             // Reading one byte at a time stops exactly at the blank line, so nothing sent after
             // the request is swallowed.
             while (request.find("\r\n\r\n") == std::string::npos && LoopbackPeer::ReadExact(fd, request, 1)) {
             }
             // Answer and first frame go out in one write, so a single read may return both. The
             // session must hand what follows the blank line to its framing, or "early" is lost.
             LoopbackPeer::WriteAll(fd, "HTTP/1.1 200 Connection established\r\n\r\n" + Framed("early"));
             std::string body;
             if (ReadFrame(fd, body))
                 LoopbackPeer::WriteAll(fd, Framed("echo:" + body));
             LoopbackPeer::ReadToEnd(fd, 2000);
         }},
        {"SOCKS5 with a domain name", 2,
         [](int fd) {
             std::string in;
             LoopbackPeer::ReadExact(fd, in, 3);
             LoopbackPeer::WriteAll(fd, std::string("\x05\x00", 2));
             std::string request;
             // Five fixed bytes, the 13 of "quote.example" (0x0D) and two for the port make 20.
             // The port is big-endian: 1B 59 is 7001. The name must arrive unresolved, and any
             // other request ends the connection.
             LoopbackPeer::ReadExact(fd, request, 5 + 13 + 2);
             if (request != std::string("\x05\x01\x00\x03\x0D", 5) + "quote.example" + "\x1B\x59")
                 return;
             // The answer carries an IPv4 address although the request had a name, so it is 4 + 4
             // + 2 = 10 bytes long and "early" starts at the eleventh.
             LoopbackPeer::WriteAll(fd, std::string("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50", 10)
                                            + Framed("early"));
             std::string body;
             if (ReadFrame(fd, body))
                 LoopbackPeer::WriteAll(fd, Framed("echo:" + body));
             LoopbackPeer::ReadToEnd(fd, 2000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer proxyPeer(c.proxy);
        CProxy proxy = ProxyAt(c.type, proxyPeer.Port());
        SessionProbe session;
        session.onPacket = [](SessionProbe& s) {
            if (s.packets.size() == 1)
                s.SendPacket("hi", 2);
        };
        ASSERT_TRUE(session.ConnectSite(Site(7001, "quote.example"), &proxy));
        ASSERT_TRUE(PumpUntil([&] { return session.packets.size() == 2 || session.m_state == 2; }));
        EXPECT_EQ(session.connected, 1);
        EXPECT_FALSE(session.connectFailed);
        EXPECT_TRUE(session.m_tunnelOpen);
        EXPECT_EQ(session.packets, (std::vector<std::string>{"early", "echo:hi"}));
    }
}

TEST_F(BaseSessionExTest, ProxyRefusalEndsTheAttempt)
{
    LoopbackPeer proxyPeer([](int fd) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos && LoopbackPeer::ReadExact(fd, request, 1)) {
        }
        // The body contains "HTTP 200", so a session that searched the whole answer instead of its
        // status line would take the refusal for success.
        LoopbackPeer::WriteAll(fd, "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                   "Content-Length: 15\r\n\r\n<b>HTTP 200</b>");
        LoopbackPeer::ReadToEnd(fd, 2000);
    });
    CProxy proxy = ProxyAt(3, proxyPeer.Port(), "user", "wrong");
    SessionProbe session;
    ASSERT_TRUE(session.ConnectSite(Site(7001), &proxy));
    ASSERT_TRUE(PumpUntil([&] { return session.connected > 0; }));
    EXPECT_TRUE(session.connectFailed);
    EXPECT_FALSE(session.m_tunnelOpen);
    EXPECT_NE(session.FailReason().find("407"), std::string::npos);
    // The reason may name the status but must not give away the password.
    EXPECT_EQ(session.FailReason().find("wrong"), std::string::npos);
    EXPECT_EQ(session.disconnected, 0);
}

// After the packet callback returns, the session may not touch its own members, even with "two"
// and "three" already received.
TEST_F(BaseSessionExTest, OwnerMayDeleteTheSessionFromAPacket)
{
    LoopbackPeer peer([](int fd) {
        LoopbackPeer::WriteAll(fd, Framed("one") + Framed("two") + Framed("three"));
        LoopbackPeer::ReadToEnd(fd, 2000);
    });
    std::vector<std::string> seen;
    auto* session = new SessionProbe;
    session->onPacket = [&](SessionProbe& s) {
        // The body is copied out first, since the delete destroys the packets and the onPacket
        // member that is running.
        seen.push_back(s.packets.back());
        delete &s;
    };
    ASSERT_TRUE(session->ConnectSite(Site(peer.Port()), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    // Further pumping gives a leftover event or buffered frame the chance to show up as a second
    // entry in seen.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
}
