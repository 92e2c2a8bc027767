// The quote connection's incoming stream. Each input is what a quote server
// sends after accepting the login: length-prefixed frames carrying
// envelopes, market lists and initialisations, reports and answers. It runs
// through a real quote session and quote server on a loopback link, which
// the fake server then closes, so every input starts from a fresh link.
#include "engine/QuoteServer.h"
#include "engine/QuoteSession.h"
#include "engine/ServerSite.h"
#include "platform/core/PollEventLoop.h"
#include "tests/fuzz/FuzzHome.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A login answer is any packet this long whose first byte is the login command.
constexpr uint32_t kLoginAnswerLength = CQuoteSession::kLoginAnswerMin;
constexpr uint8_t kLoginCommand = 1;
// How long one step may take before the input counts as hung.
constexpr int kStepMs = 3000;

struct Link {
    core::PollEventLoop loop;
    int listener = -1;
    uint16_t port = 0;
};

Link& TheLink()
{
    static Link* link = [] {
        FuzzHome();
        auto* l = new Link;
        core::EventLoop::Install(&l->loop);
        l->listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(l->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || listen(l->listener, 4) != 0
            || getsockname(l->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            __builtin_trap();
        l->port = ntohs(address.sin_port);
        return l;
    }();
    return *link;
}

bool Pump(Link& link, CQuoteServer& server, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        link.loop.ProcessEvents(1);
        server.OnTimer();
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        const ssize_t sent = send(fd, data, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno != EAGAIN)
                return false;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
            continue;
        }
        data += sent;
        n -= size_t(sent);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheLink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Link& link = TheLink();
    auto* server = new CQuoteServer;
    server->Connect(CServerSite("fuzz", "127.0.0.1", link.port, false));

    int peer = -1;
    Pump(link, *server, [&] {
        peer = accept4(link.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        return peer >= 0;
    });
    if (peer < 0)
        __builtin_trap(); // the session never connected
    // The login packet, then the answer that accepts it.
    std::string login;
    Pump(link, *server, [&] {
        char buffer[256];
        const ssize_t got = recv(peer, buffer, sizeof buffer, 0);
        if (got > 0)
            login.append(buffer, size_t(got));
        return login.size() >= 4 + size_t(CQuoteSession::kLoginPacketSize);
    });
    char answer[4 + kLoginAnswerLength] = {};
    std::memcpy(answer, &kLoginAnswerLength, 4); // little-endian length
    answer[4] = char(kLoginCommand);
    WriteAll(peer, answer, sizeof answer);
    if (!Pump(link, *server, [&] { return server->m_state == CServerState::eConnected; }))
        __builtin_trap(); // the login was not taken

    // The input, then the end of the stream: the session reads it all and
    // the server notices the link is gone.
    WriteAll(peer, reinterpret_cast<const char*>(data), size);
    shutdown(peer, SHUT_WR);
    if (!Pump(link, *server, [&] { return server->m_state != CServerState::eConnected; }))
        __builtin_trap(); // the stream hung the connection
    close(peer);
    delete server;
    return 0;
}
