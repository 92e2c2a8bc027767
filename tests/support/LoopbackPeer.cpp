/*
 * Runs a small TCP server on its own thread, serving connections strictly one at a time. The
 * constructor listens before it starts the thread; Run then accepts, publishes the descriptor in
 * m_client, calls the handler and closes. The destructor raises m_stopping, shuts the sockets down
 * to wake blocked calls, and joins. The static helpers do a handler's reads and writes, with poll
 * bounding how long a read waits.
 */
#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Port 0 lets the kernel choose, and getsockname reads the choice back into `port` in host byte
// order. The caller owns the returned descriptor; failure to listen throws.
int Listen(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Also true when the peer has closed or the socket has failed, so the recv that follows reports
// the end.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p {fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

LoopbackPeer::LoopbackPeer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listener = Listen(m_port);
    m_thread = std::thread([this] { Run(); });
}

LoopbackPeer::~LoopbackPeer()
{
    // Set before m_client is looked at, while Run stores m_client before it tests the flag: either
    // the connection is cut here or Run skips the handler.
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
    }
    m_thread.join();
    // Run polls this descriptor until it ends, so it is closed only after the join.
    close(m_listener);
}

void LoopbackPeer::Run()
{
    while (!m_stopping) {
        // The 100 ms limit makes the loop look at m_stopping even when nobody connects.
        if (!WaitReadable(m_listener, 100))
            continue;
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++m_accepted;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_client = fd;
        }
        if (!m_stopping)
            m_handler(fd);
        {
            // Cleared before close, so the destructor cannot shut down a descriptor number that
            // has since been reused.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_client = -1;
        }
        close(fd);
    }
}

// One deadline covers the whole call, however many pieces arrive. Bytes are appended to `out` and
// stay there on failure. Nothing past n is consumed: n = 5000 asks for at most 4096 bytes, then
// the rest.
bool LoopbackPeer::ReadExact(int fd, std::string& out, size_t n, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[4096];
    while (n > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !WaitReadable(fd, int(left)))
            return false;
        ssize_t r = recv(fd, buf, std::min(n, sizeof buf), 0);
        if (r <= 0)
            return false;
        out.append(buf, size_t(r));
        n -= size_t(r);
    }
    return true;
}

bool LoopbackPeer::WriteAll(int fd, const std::string& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        ssize_t w = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        at += size_t(w);
    }
    return true;
}

std::string LoopbackPeer::ReadToEnd(int fd, int timeoutMs)
{
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !WaitReadable(fd, int(left)))
            return out;
        ssize_t r = recv(fd, buf, sizeof buf, 0);
        if (r <= 0)
            return out;
        out.append(buf, size_t(r));
    }
}

void LoopbackPeer::Echo(int fd)
{
    char buf[65536];
    for (;;) {
        // The ten seconds start anew for each chunk, so only an idle connection runs out.
        if (!WaitReadable(fd, 10000))
            return;
        ssize_t r = recv(fd, buf, sizeof buf, 0);
        if (r <= 0 || !WriteAll(fd, std::string(buf, size_t(r))))
            return;
    }
}

int LoopbackPeer::FreePort()
{
    int port = 0;
    int fd = Listen(port);
    close(fd);
    return port;
}
