// The trade link's incoming stream through the real trade session and trade
// server on a loopback link. The first input byte chooses the part fuzzed:
// even, the rest is the login answer; odd, a good login answer goes first
// and the rest is what follows it (length-prefixed answers, pushes, link
// drops) while a request waits for its answer and a listener for pushes.
// The fake server then closes the link. Whatever came, the request must be
// answered exactly once and the login must end.
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeRequest.h"
#include "engine/TradeServer.h"
#include "engine/XMLFile.h"
#include "platform/core/PollEventLoop.h"
#include "tests/fuzz/FuzzHome.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int kStepMs = 3000;
const char kGoodLogin[] = "{\"errno\":\"0\",\"message\":\"ok\",\"body\":{\"session_id\":\"S1\"}}";

struct Link {
    core::PollEventLoop loop;
    int listener = -1;
};

Link& TheLink()
{
    static Link* link = [] {
        const std::string home = FuzzHome();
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
        CXMLFile xml(home + "/config/Server.xml", 1);
        xml.SetKey("127.0.0.1", "fuzz", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(ntohs(address.sin_port)), "fuzz", CServerSetting::kFuturesSection, "PORT");
        xml.SaveFile();
        return l;
    }();
    return *link;
}

bool Pump(Link& link, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        link.loop.ProcessEvents(1);
        CTradeComm::GetInstance()->OnTimer();
    }
    return true;
}

void WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        const ssize_t sent = send(fd, data, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno != EAGAIN)
                return;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
            continue;
        }
        data += sent;
        n -= size_t(sent);
    }
}

void WriteFrame(int fd, const char* data, size_t n)
{
    const uint32_t length = uint32_t(n);
    char prefix[4];
    std::memcpy(prefix, &length, 4); // little-endian
    WriteAll(fd, prefix, 4);
    WriteAll(fd, data, n);
}

class Window : public CRequestDelegate {
public:
    void OnResponse(CRequest*) override { ++answers; }
    void OnResponseEx(const int&, char* text, int length) override { pushed += std::string(text, size_t(length)); }
    int answers = 0;
    std::string pushed;
};

class Query : public CTradeRequest {
public:
    explicit Query(const CTradeAccount& account)
    {
        m_account = account;
        m_name = "Query";
        m_kind = CTradeServer::kFuturesServer;
    }
    void OnRequest() override { Request(m_name, "{}"); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheLink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool loginFuzzed = data[0] % 2 == 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;

    Link& link = TheLink();
    CTradeComm* comm = CTradeComm::GetInstance();
    const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "fuzz");
    comm->Login(account, "pw");
    int peer = -1;
    Pump(link, [&] {
        peer = accept4(link.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        return peer >= 0;
    });
    if (peer < 0)
        __builtin_trap(); // the session never connected
    std::string login;
    Pump(link, [&] {
        char buffer[512];
        const ssize_t got = recv(peer, buffer, sizeof buffer, 0);
        if (got > 0)
            login.append(buffer, size_t(got));
        return login.find("Login") != std::string::npos && login.back() == '}';
    });

    // A request committed while the login answer is awaited waits in the queue.
    Window window;
    CTradeServer* server = comm->FindServer(account);
    auto* query = new Query(account);
    window.CommitRequest(query, server);
    if (loginFuzzed)
        WriteFrame(peer, rest, restSize);
    else
        WriteFrame(peer, kGoodLogin, sizeof kGoodLogin - 1);
    auto settled = [&] {
        CServerState state;
        comm->GetServerState(account, state);
        return state.m_state != CServerState::eConnecting || !comm->IsInServerList(account);
    };
    Pump(link, settled);
    if (!loginFuzzed && comm->IsLogined(account)) {
        auto* listener = new Query(account);
        listener->m_name = "Listener";
        listener->m_oneShot = false;
        window.CommitRequest(listener, server);
        WriteAll(peer, rest, restSize);
    }
    shutdown(peer, SHUT_WR);
    // Closing the link ends the login or the logged-in state either way.
    if (!Pump(link, [&] {
            CServerState state;
            comm->GetServerState(account, state);
            return state.m_state == CServerState::eClosed;
        }))
        __builtin_trap(); // the link's end went unnoticed
    if (window.answers != 1)
        __builtin_trap(); // the request was lost or answered twice
    close(peer);
    comm->Logout(account);
    window.CancelAllRequest();
    return 0;
}
