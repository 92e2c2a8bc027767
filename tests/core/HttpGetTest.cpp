/*
 * Checks http::Get against a real server process and against loopback peers whose raw answers the
 * tests write themselves. Requests go through Fetch, which gathers the result, the body and the
 * elapsed time. Each test first clears the proxy variables with a ProxyEnvironment, since a proxy
 * configured on the machine could divert requests meant for the loopback address. Error statuses,
 * short bodies, time-outs and aborts all have to leave Complete() false.
 */
#include "platform/core/HttpGet.h"

#include "platform/core/File.h"
#include "tests/support/HttpServerProcess.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace core;

namespace {

using Clock = std::chrono::steady_clock;

// What a peer answers right after reading the request's head.
std::string ReadRequestHead(int fd)
{
    // Reads byte by byte so that nothing after the blank line is taken from the socket. It gives
    // up at 8192 bytes or when a read fails, so the head may come back unfinished.
    std::string head;
    while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos)
        if (!LoopbackPeer::ReadExact(fd, head, 1))
            break;
    return head;
}

struct TFetch {
    http::TResult result;
    std::string body;
    int ms = 0;
};

// The callback returns true to let the transfer go on. The time covers the whole call, connecting
// included, and comes from a steady clock, so a change of the system time cannot distort it.
TFetch Fetch(const std::string& url, const http::TOptions& options = {})
{
    TFetch fetch;
    const auto start = Clock::now();
    fetch.result = http::Get(url, options, [&](const char* data, size_t size) {
        fetch.body.append(data, size);
        return true;
    });
    fetch.ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return fetch;
}

// Environment variables a proxy test sets, restored at the end.
class ProxyEnvironment {
public:
    ProxyEnvironment()
    {
        for (const char* name : {"http_proxy", "no_proxy", "NO_PROXY"}) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may not survive the unsetenv
            // below. The flag keeps a variable that was empty apart from one that was absent.
            m_saved.push_back({name, value ? value : "", value != nullptr});
            unsetenv(name);
        }
    }
    ~ProxyEnvironment()
    {
        for (const auto& [name, value, set] : m_saved)
            set ? setenv(name.c_str(), value.c_str(), 1) : unsetenv(name.c_str());
    }

private:
    struct TSaved {
        std::string name;
        std::string value;
        bool set;
    };
    std::vector<TSaved> m_saved;
};

} // namespace

TEST(HttpGet, ARealServerGivesTheFileOrItsStatus)
{
    ProxyEnvironment env;
    TempFolder root;
    // Every seventh byte becomes a changing letter (index 0 gives 'a', index 7 gives 'h'), so a
    // lost or misplaced piece of the body shows in the comparison.
    std::string content(100000, 'x');
    for (size_t i = 0; i < content.size(); i += 7)
        content[i] = char('a' + i % 26);
    ASSERT_TRUE(file::WriteFile(root.File("big.bin"), content));
    HttpServerProcess server(root.Path());
    ASSERT_TRUE(server.Ready());

    const TFetch ok = Fetch(server.Url("big.bin"));
    EXPECT_EQ(ok.result.outcome, http::EOutcome::Done);
    EXPECT_EQ(ok.result.status, 200);
    EXPECT_EQ(ok.result.contentLength, int64_t(content.size()));
    EXPECT_TRUE(ok.result.Complete());
    EXPECT_EQ(ok.body, content);

    const TFetch missing = Fetch(server.Url("nothing.ini"));
    EXPECT_EQ(missing.result.status, 404);
    EXPECT_FALSE(missing.result.Complete());
}

TEST(HttpGet, SendsNoCacheHeadersAndGoesThroughTheHttpProxy)
{
    ProxyEnvironment env;
    // Hands the request head from the peer to the test. A promise takes a value only once, so this
    // handler is good for a single connection.
    std::promise<std::string> seen;
    LoopbackPeer proxy([&](int fd) {
        seen.set_value(ReadRequestHead(fd));
        LoopbackPeer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);

    // The target is never contacted: the proxy answers for it.
    const int target = LoopbackPeer::FreePort();
    const std::string url = "http://127.0.0.1:" + std::to_string(target) + "/f/Kestrin.ini";
    const TFetch fetch = Fetch(url);
    EXPECT_TRUE(fetch.result.Complete());
    EXPECT_EQ(fetch.body, "ok");
    const std::string head = seen.get_future().get();
    // Through a proxy the request line carries the full URL, where a direct request would carry
    // just the path. Searching backwards from position 0 makes this a prefix test.
    EXPECT_EQ(head.rfind("GET " + url + " HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Pragma: no-cache\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("User-Agent: http\r\n"), std::string::npos) << head;
}

TEST(HttpGet, ShortStalledAndAbortedBodiesAreNeverComplete)
{
    ProxyEnvironment env;
    // Announces 1000 bytes, sends 10, then ends the connection.
    LoopbackPeer shortPeer([](int fd) {
        ReadRequestHead(fd);
        LoopbackPeer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
    });
    const TFetch cut = Fetch("http://127.0.0.1:" + std::to_string(shortPeer.Port()) + "/x");
    EXPECT_NE(cut.result.outcome, http::EOutcome::Done);
    EXPECT_FALSE(cut.result.Complete());
    EXPECT_EQ(cut.result.received, 10);

    // Sends 10 bytes, then nothing until the test is over.
    std::promise<void> release;
    // Shared, because the handler is copied into two peers and both copies wait for the same
    // promise.
    std::shared_future<void> released = release.get_future().share();
    auto stallHandler = [released](int fd) {
        ReadRequestHead(fd);
        LoopbackPeer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
        // The limit lets the handler end even if the release never comes.
        released.wait_for(std::chrono::seconds(20));
    };
    LoopbackPeer stall(stallHandler);
    // The abort case needs a peer of its own, as the first one's handler is still waiting for the
    // release.
    LoopbackPeer stallAgain(stallHandler);
    const std::string stallUrl = "http://127.0.0.1:" + std::to_string(stall.Port()) + "/x";
    http::TOptions shortRead;
    shortRead.readTimeoutMs = 300;
    const TFetch stalled = Fetch(stallUrl, shortRead);
    EXPECT_EQ(stalled.result.outcome, http::EOutcome::TimedOut);
    EXPECT_FALSE(stalled.result.Complete());
    // The lower bound shows that the read wait ran its full 300 ms, the upper one that it did not
    // fall back to a much longer wait.
    EXPECT_GE(stalled.ms, 300);
    EXPECT_LT(stalled.ms, 3000);

    // The abort flag ends a stalled transfer that would wait 30 s.
    std::atomic<int> abort {0};
    http::TOptions abortable;
    abortable.abort = &abort;
    // Fetch blocks this thread, so another one has to raise the flag. The options hold only the
    // flag's address, so it must outlive the call.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        abort = 1;
    });
    const TFetch aborted = Fetch("http://127.0.0.1:" + std::to_string(stallAgain.Port()) + "/x", abortable);
    stopper.join();
    // Frees both handlers now instead of after their 20 seconds.
    release.set_value();
    EXPECT_EQ(aborted.result.outcome, http::EOutcome::Aborted);
    EXPECT_EQ(aborted.result.received, 10);
    // 200 ms until the flag, then at most the check interval (with slack for
    // a loaded machine).
    EXPECT_LT(aborted.ms, 200 + http::kAbortCheckMs + 500);
}

TEST(HttpGet, RefusedConnectionsAndOtherSchemesFail)
{
    ProxyEnvironment env;
    // Nothing listens on the port, so no response is read and the status stays 0.
    const TFetch refused = Fetch("http://127.0.0.1:" + std::to_string(LoopbackPeer::FreePort()) + "/x");
    EXPECT_EQ(refused.result.outcome, http::EOutcome::Failed);
    EXPECT_EQ(refused.result.status, 0);

    TempFolder root;
    ASSERT_TRUE(file::WriteFile(root.File("secret"), "s"));
    // The file exists with content, so an empty body shows that the scheme was turned down, not
    // that there was nothing to read.
    const TFetch local = Fetch("file://" + root.File("secret"));
    EXPECT_FALSE(local.result.Complete());
    EXPECT_TRUE(local.body.empty());
}
