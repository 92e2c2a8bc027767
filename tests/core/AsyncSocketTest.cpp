/*
 * Runs CAsyncSocket over real loopback TCP connections and checks which notifications come, in
 * what order and how often. Each TEST_P case runs once per event loop class: the fixture installs
 * the loop, and handlers are called while PumpUntil or PumpQuietly turns it. The handlers append
 * short codes to a log, which the assertions then compare. The peer is a plain blocking socket on
 * the same thread, so a case acts on the peer first, pumps next and looks at the log last.
 */
#include "platform/core/AsyncSocket.h"

#include "platform/core/EventLoop.h"
#include "platform/core/PollEventLoop.h"
#include "platform/core/VirtualEventLoop.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Loop passes that show that nothing more is coming.
constexpr int kQuietPasses = 20;

// A socket that records its notifications as text: "C0", "R", "S", "X0" ...
class RecordingSocket : public CAsyncSocket {
public:
    std::vector<std::string> log;
    // Takes the place of the "R" entry when set, so such a test must log or count for itself;
    // onAccept runs in addition to its "A".
    std::function<void(RecordingSocket&)> onReceive;
    std::function<void(RecordingSocket&)> onAccept;

    // Puts a space before each entry but the first: {"C0", "R3"} becomes "C0 R3".
    std::string Joined() const
    {
        std::string all;
        for (const auto& e : log)
            all += (all.empty() ? "" : " ") + e;
        return all;
    }

protected:
    void OnConnect(int error) override { log.push_back("C" + std::to_string(error)); }
    void OnSend(int) override { log.push_back("S"); }
    void OnClose(int error) override { log.push_back("X" + std::to_string(error)); }
    void OnAccept(int) override
    {
        log.push_back("A");
        if (onAccept)
            onAccept(*this);
    }
    void OnReceive(int) override
    {
        // Nothing may follow the handler call: HandlerMayDeleteTheSocket deletes this object
        // inside it, and touching the log afterwards would use freed memory.
        if (onReceive)
            onReceive(*this);
        else
            log.push_back("R");
    }
};

// The peer side, in plain blocking sockets on 127.0.0.1.
class Listener {
public:
    Listener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which asks the kernel for any free one; getsockname below reads
        // back which it chose.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        // The kernel completes handshakes into this backlog by itself, so a client on this same
        // thread can connect before Accept is called.
        EXPECT_EQ(listen(m_fd, 4), 0);
        socklen_t len = sizeof sa;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
    }
    ~Listener() { close(m_fd); }
    UINT Port() const { return m_port; }
    // Blocks until a connection is there. The caller must close the descriptor, since the
    // destructor closes only the listening one.
    int Accept() { return accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_fd = -1;
    UINT m_port = 0;
};

// A loopback port with nobody listening on it.
UINT ClosedPort()
{
    // Listening for a moment yields a valid port number; the return value is taken before the
    // destructor closes the socket.
    Listener gone;
    return gone.Port(); // closed again when `gone` goes
}

enum class Backend { Poll, Virtual };

class AsyncSocketTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Virtual)
            m_loop = std::make_unique<core::VirtualEventLoop>();
        else
            m_loop = std::make_unique<core::PollEventLoop>();
        // Install returns the loop that was current before, which TearDown needs.
        m_previous = core::EventLoop::Install(m_loop.get());
    }
    // Runs before the fixture's members are destroyed, so the installed loop is replaced while
    // m_loop is still alive.
    void TearDown() override { core::EventLoop::Install(m_previous); }

    void PumpQuietly()
    {
        // A fixed number of passes, because a notice that must not come gives no condition to wait
        // for.
        for (int i = 0; i < kQuietPasses; ++i)
            m_loop->ProcessEvents(1);
    }

    // A client connected to the listener, with the connect notice taken.
    int Connect(RecordingSocket& client, Listener& listener)
    {
        EXPECT_TRUE(client.Create());
        // False with WSAEWOULDBLOCK means that the connect is under way; its outcome comes later
        // through OnConnect.
        EXPECT_FALSE(client.Connect("127.0.0.1", listener.Port()));
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
        const int peer = listener.Accept();
        EXPECT_TRUE(PumpUntil([&] { return !client.log.empty(); }));
        // Only the first entry is checked, since a write notice may already stand behind it.
        EXPECT_EQ(client.log.front(), "C0");
        return peer;
    }

    std::unique_ptr<core::EventLoop> m_loop;
    core::EventLoop* m_previous = nullptr;
};

} // namespace

TEST_P(AsyncSocketTest, ReadIsRenotifiedWhileDataRemainsAndCloseComesAfterTheDrain)
{
    Listener listener;
    RecordingSocket client;
    std::string received;
    client.onReceive = [&](RecordingSocket& s) {
        char buf[3];
        const int n = s.Receive(buf, sizeof buf); // one small receive per notice
        // In a lambda a failed ASSERT leaves only the handler; the test itself goes on.
        ASSERT_GT(n, 0);
        received.append(buf, size_t(n));
        s.log.push_back("R" + std::to_string(n));
    };
    const int peer = Connect(client, listener);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(send(peer, "0123456789", 10, 0), 10);
    // Closed before the client has read a byte, so data and end of stream wait together; a close
    // reported too early would put X0 among the R entries.
    close(peer);

    ASSERT_TRUE(PumpUntil([&] { return client.log.back()[0] == 'X'; })) << client.Joined();
    EXPECT_EQ(received, "0123456789");
    std::erase(client.log, "S"); // the first write notice may come anywhere after the connect
    // Ten bytes read three at a time give 3, 3, 3 and 1; each receive that leaves data behind
    // brings the next notice.
    EXPECT_EQ(client.Joined(), "C0 R3 R3 R3 R1 X0");
    PumpQuietly();
    EXPECT_EQ(client.log.back(), "X0"); // once only
}

TEST_P(AsyncSocketTest, UnreadNoticeIsNotRepeatedUntilTheNextReceive)
{
    Listener listener;
    RecordingSocket client;
    const int peer = Connect(client, listener);
    ASSERT_EQ(send(peer, "abcdef", 6, 0), 6);

    ASSERT_TRUE(PumpUntil([&] { return std::count(client.log.begin(), client.log.end(), "R") == 1; }));
    PumpQuietly();
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "R"), 1) << client.Joined();

    char buf[2];
    // Takes two of the six bytes; the four left over must bring the second "R" without the peer
    // sending more.
    ASSERT_EQ(client.Receive(buf, sizeof buf), 2);
    ASSERT_TRUE(PumpUntil([&] { return std::count(client.log.begin(), client.log.end(), "R") == 2; }));
    close(peer);
}

TEST_P(AsyncSocketTest, RefusedConnectReportsItsError)
{
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect("127.0.0.1", ClosedPort()));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(PumpUntil([&] { return !client.log.empty(); }));
    PumpQuietly();
    // The whole log is compared, so a write or close notice after the failed connect would fail
    // the case.
    EXPECT_EQ(client.Joined(), "C" + std::to_string(WSAECONNREFUSED));

    RecordingSocket unnamed;
    ASSERT_TRUE(unnamed.Create());
    EXPECT_FALSE(unnamed.Connect("", 80));
    // Read straight after the call, with no pumping, unlike the refusal above, which arrives in
    // OnConnect.
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAHOST_NOT_FOUND);
}

TEST_P(AsyncSocketTest, WriteNoticeAfterConnectAfterRearmAndAfterABlockedSend)
{
    Listener listener;
    RecordingSocket client;
    const int peer = Connect(client, listener);
    auto sends = [&] { return std::count(client.log.begin(), client.log.end(), "S"); };
    ASSERT_TRUE(PumpUntil([&] { return sends() == 1; }));
    PumpQuietly();
    EXPECT_EQ(sends(), 1);

    // Nothing was sent in between, so the second "S" comes from selecting the events again.
    ASSERT_TRUE(client.AsyncSelect());
    ASSERT_TRUE(PumpUntil([&] { return sends() == 2; }));

    // Fill the connection until a send would block; the peer's draining
    // brings the next write notice.
    const std::string chunk(64 * 1024, 'x');
    size_t queued = 0;
    // A send may take only part of the chunk, so the returned count is added up, not the chunk
    // size.
    for (int n; (n = client.Send(chunk.data(), int(chunk.size()))) != SOCKET_ERROR;)
        queued += size_t(n);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(sends(), 2);
    std::vector<char> sink(1 << 20);
    size_t drained = 0;
    // Stops at exactly the queued count: the connection stays open, and one more blocking recv
    // would hang.
    while (drained < queued) {
        const ssize_t n = recv(peer, sink.data(), sink.size(), 0);
        ASSERT_GT(n, 0);
        drained += size_t(n);
    }
    ASSERT_TRUE(PumpUntil([&] { return sends() == 3; }));
    close(peer);
}

TEST_P(AsyncSocketTest, AcceptsAndResolvesNames)
{
    RecordingSocket server;
    ASSERT_TRUE(server.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    ASSERT_TRUE(server.Listen());
    std::string address;
    UINT port = 0;
    // Create was given port 0, so the real port must be asked for before the client can connect.
    ASSERT_TRUE(server.GetSockName(address, port));
    EXPECT_EQ(address, "127.0.0.1");

    RecordingSocket accepted;
    server.onAccept = [&](RecordingSocket& s) { EXPECT_TRUE(s.Accept(accepted)); };
    RecordingSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect("localhost", port)); // resolved by name
    // Both sockets hang on the one installed loop, so a single pump serves client and server.
    ASSERT_TRUE(PumpUntil([&] { return !client.log.empty() && !server.log.empty(); }));
    EXPECT_EQ(client.log.front(), "C0");
    EXPECT_EQ(server.log.front(), "A");

    std::string echo;
    accepted.onReceive = [&](RecordingSocket& s) {
        char buf[16];
        const int n = s.Receive(buf, sizeof buf);
        // Appends, because TCP may deliver the four bytes in more than one piece.
        if (n > 0)
            echo.append(buf, size_t(n));
    };
    ASSERT_EQ(client.Send("ping", 4), 4);
    ASSERT_TRUE(PumpUntil([&] { return echo == "ping"; }));
}

TEST_P(AsyncSocketTest, HandlerMayDeleteTheSocket)
{
    Listener listener;
    auto* client = new RecordingSocket;
    const int peer = Connect(*client, listener);
    bool gone = false;
    client->onReceive = [&gone](RecordingSocket& s) {
        // Set before the delete, because the captured reference is destroyed together with the
        // socket.
        gone = true;
        delete &s; // last: this handler goes with the socket
    };
    ASSERT_EQ(send(peer, "x", 1, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return gone; }));
    // Gives the loop further passes in which a leftover registration would call into the deleted
    // socket.
    PumpQuietly();
    close(peer);
}

INSTANTIATE_TEST_SUITE_P(Backends, AsyncSocketTest, ::testing::Values(Backend::Poll, Backend::Virtual),
                         [](const auto& info) { return info.param == Backend::Poll ? "Poll" : "Virtual"; });

// Tests install a loop per case while a socket may live on: when its loop
// goes, the socket moves to the current one at its next call.
TEST(AsyncSocket, OutlivesTheLoopItWasCreatedOn)
{
    Listener listener;
    RecordingSocket client;
    int peer = -1;
    {
        core::VirtualEventLoop first;
        core::EventLoop* previous = core::EventLoop::Install(&first);
        ASSERT_TRUE(client.Create());
        client.Connect("127.0.0.1", listener.Port());
        peer = listener.Accept();
        ASSERT_TRUE(PumpUntil([&] { return !client.log.empty(); }));
        // The old loop is put back before `first` is destroyed at the brace, while the client
        // stays open.
        core::EventLoop::Install(previous);
    }
    core::PollEventLoop second;
    core::EventLoop* previous = core::EventLoop::Install(&second);
    ASSERT_EQ(send(peer, "z", 1, 0), 1);
    // The byte was sent with no loop watching the client; this call must register it with `second`
    // for the "R" to come.
    EXPECT_TRUE(client.AsyncSelect());
    EXPECT_TRUE(PumpUntil([&] { return std::count(client.log.begin(), client.log.end(), "R") == 1; }));
    // The client is declared before `second` and outlives it, so it is closed while that loop
    // still exists.
    client.Close();
    core::EventLoop::Install(previous);
    close(peer);
}
