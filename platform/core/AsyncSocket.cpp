/*
 * Turns a non-blocking IPv4 TCP descriptor into virtual handler calls made from an event loop.
 * Public calls change the state and armed flags, then UpdateWatch works out from those flags what
 * the loop should watch. The loop comes back through OnReady, or through a timer for a connect
 * that failed at once; both disarm or settle the state first and then run the handler through
 * Notify, which survives deletion of the socket. Failed calls leave a WSA code in a per-thread
 * variable. A mutex-guarded registry of sockets lets a vanishing loop be detached from them.
 */
#include "platform/core/AsyncSocket.h"

#include "platform/core/EventLoop.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written on failure and not cleared by success, so it means something only right after a call
// that failed.
thread_local int t_lastError = 0;

// Every socket, so that a loop that goes can be forgotten by its sockets.
std::mutex g_socketsLock;
// Callers hold g_socketsLock while they use the set. As a function-local static it is built on
// first use, so sockets constructed during static initialisation find it ready.
std::set<CAsyncSocket*>& Sockets()
{
    static std::set<CAsyncSocket*> sockets;
    return sockets;
}

// Zero stays zero, so a SO_ERROR result can be passed straight through. EPIPE becomes
// WSAECONNRESET, which makes sending to a departed peer look like a reset; codes not listed become
// WSAEINVAL.
int ToWsaError(int error)
{
    switch (error) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// Errors that end a started connect; they are reported through OnConnect.
bool IsNetworkOutcome(int error)
{
    return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH || error == ETIMEDOUT ||
           error == ECONNRESET;
}

BOOL Fail(int wsaError)
{
    t_lastError = wsaError;
    return FALSE;
}

// An IPv4 address from dotted text or, failing that, a name look-up.
bool Resolve(const char* host, in_addr& out)
{
    if (!host || !*host)
        return false;
    if (inet_pton(AF_INET, host, &out) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    // Takes the first address found. The AF_INET hint is what makes the cast to sockaddr_in valid.
    out = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

sockaddr_in MakeAddress(in_addr address, UINT port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = address;
    sa.sin_port = htons(uint16_t(port));
    return sa;
}

BOOL NameOf(const sockaddr_in& sa, std::string& address, UINT& port)
{
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text))
        return Fail(WSAEINVAL);
    address = text;
    port = ntohs(sa.sin_port);
    return TRUE;
}

} // namespace

CAsyncSocket::CAsyncSocket()
{
    std::lock_guard lock(g_socketsLock);
    Sockets().insert(this);
}

CAsyncSocket::~CAsyncSocket()
{
    // Non-null while a handler of this socket is on the stack: tells the waiting Notify not to
    // touch the object again.
    if (m_deleted)
        *m_deleted = true;
    Close();
    std::lock_guard lock(g_socketsLock);
    Sockets().erase(this);
}

void CAsyncSocket::LoopGone(core::EventLoop* loop)
{
    std::lock_guard lock(g_socketsLock);
    for (CAsyncSocket* s : Sockets()) {
        // The ids are dropped without calling the loop, which is going away. The armed flags and
        // m_connectError stay, so the next UpdateWatch can rebuild the watch or the connect timer
        // on another loop.
        if (s->m_loop != loop)
            continue;
        s->m_loop = nullptr; // its watches and timers went with it
        s->m_watch = 0;
        s->m_watchedEvents = 0;
        s->m_connectTimer = 0;
    }
}

int CAsyncSocket::GetLastError() { return t_lastError; }

BOOL CAsyncSocket::Create(UINT port, int type, LONG events, const char* address)
{
    if (m_hSocket != INVALID_SOCKET)
        return Fail(WSAEINVAL);
    if (type != SOCK_STREAM)
        return Fail(WSAEINVAL);
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Fail(ToWsaError(errno));
    if (port || (address && *address)) {
        in_addr bindTo{};
        bindTo.s_addr = htonl(INADDR_ANY);
        if (address && *address && inet_pton(AF_INET, address, &bindTo) != 1) {
            ::close(s);
            return Fail(WSAEINVAL);
        }
        const sockaddr_in sa = MakeAddress(bindTo, port);
        if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
            // Saved first, because close may overwrite errno.
            const int e = errno;
            ::close(s);
            return Fail(ToWsaError(e));
        }
    }
    Attach(s, events, false);
    return TRUE;
}

// Create passes connected as false: nothing is armed and no watch is made yet. Accept passes true:
// the connection is already open, so both notices are armed and no OnConnect follows.
void CAsyncSocket::Attach(SOCKET socket, LONG events, bool connected)
{
    m_hSocket = socket;
    m_loop = &core::EventLoop::Current();
    m_events = events;
    m_connected = connected;
    m_readArmed = connected;
    m_writeArmed = connected;
    m_closed = false;
    m_stalled = false;
    UpdateWatch();
}

BOOL CAsyncSocket::Connect(const char* host, UINT port)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (m_connecting)
        return Fail(WSAEALREADY);
    if (m_connected)
        return Fail(WSAEISCONN);
    in_addr address{};
    if (!Resolve(host, address))
        return Fail(WSAHOST_NOT_FOUND);
    const sockaddr_in sa = MakeAddress(address, port);
    m_connecting = true;
    int error = 0;
    if (::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS)
        error = errno;
    // Errors such as a bad argument end the attempt here, and Connect may be called again. A
    // network outcome goes on: with ECONNREFUSED the call still returns WSAEWOULDBLOCK,
    // m_connectError holds 10061 and OnConnect(10061) comes later from the timer. An immediate
    // success leaves -1 and is reported through writability, like a slow one.
    if (error && !IsNetworkOutcome(error)) {
        m_connecting = false;
        return Fail(ToWsaError(error));
    }
    // Refused or unreachable at once: the outcome still comes as a
    // notification from the loop, as it does for a slow connect.
    m_connectError = error ? ToWsaError(error) : -1;
    UpdateWatch();
    return Fail(WSAEWOULDBLOCK);
}

BOOL CAsyncSocket::Listen(int backlog)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    if (::listen(m_hSocket, backlog) != 0)
        return Fail(ToWsaError(errno));
    m_listening = true;
    m_readArmed = true;
    UpdateWatch();
    return TRUE;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& connected)
{
    if (m_hSocket == INVALID_SOCKET || !m_listening)
        return Fail(WSAEINVAL);
    if (connected.m_hSocket != INVALID_SOCKET)
        return Fail(WSAEISCONN);
    m_readArmed = true; // the next waiting connection is announced again
    UpdateWatch();
    // Re-arming came first so that a failed accept also leaves the listener watched. The flags are
    // given again because on Linux an accepted socket does not inherit them from the listener.
    const SOCKET s = ::accept4(m_hSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s < 0)
        return Fail(ToWsaError(errno));
    connected.Attach(s, m_events, true);
    return TRUE;
}

int CAsyncSocket::Send(const void* data, int length, int flags)
{
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    if (length < 0 || (!data && length > 0)) {
        t_lastError = WSAEFAULT;
        return SOCKET_ERROR;
    }
    // MSG_NOSIGNAL makes a lost peer an EPIPE error instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(m_hSocket, data, size_t(length), flags | MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0)
        return int(n);
    t_lastError = ToWsaError(errno);
    // Only a blocked send arms the write notice. If 300 of 1000 bytes go out, the result is 300
    // and nothing is armed until a later call blocks.
    if (t_lastError == WSAEWOULDBLOCK) {
        m_writeArmed = true;
        UpdateWatch();
    }
    return SOCKET_ERROR;
}

int CAsyncSocket::Receive(void* buffer, int length, int flags)
{
    if (m_hSocket == INVALID_SOCKET) {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    if (length < 0 || (!buffer && length > 0)) {
        t_lastError = WSAEFAULT;
        return SOCKET_ERROR;
    }
    // Any receive re-arms the read notice (and with it the close notice).
    if (m_connected && (!m_readArmed || m_stalled)) {
        m_readArmed = true;
        m_stalled = false;
        UpdateWatch();
    }
    const ssize_t n = ::recv(m_hSocket, buffer, size_t(length), flags | MSG_DONTWAIT);
    // A result of 0 does not set m_closed here; OnReady will peek the same end of stream and give
    // the close notice from the loop.
    if (n >= 0)
        return int(n);
    t_lastError = ToWsaError(errno);
    return SOCKET_ERROR;
}

BOOL CAsyncSocket::AsyncSelect(LONG events)
{
    if (m_hSocket == INVALID_SOCKET)
        return Fail(WSAENOTSOCK);
    m_events = events;
    if (m_connected) {
        m_readArmed = true;
        m_writeArmed = true;
    }
    if (m_listening)
        m_readArmed = true;
    // Data that was set aside for want of FD_READ gets another look under the new events.
    m_stalled = false;
    UpdateWatch();
    return TRUE;
}

BOOL CAsyncSocket::GetSockName(std::string& address, UINT& port) const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_hSocket == INVALID_SOCKET || ::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return Fail(m_hSocket == INVALID_SOCKET ? WSAENOTSOCK : ToWsaError(errno));
    return NameOf(sa, address, port);
}

BOOL CAsyncSocket::GetPeerName(std::string& address, UINT& port) const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_hSocket == INVALID_SOCKET || ::getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return Fail(m_hSocket == INVALID_SOCKET ? WSAENOTSOCK : ToWsaError(errno));
    return NameOf(sa, address, port);
}

// Puts the socket back to its unopened state, so Create may follow and a second Close does
// nothing. The watch goes before the descriptor, whose number the system may hand out again at
// once. m_deleted is left alone, since a handler may be calling this.
void CAsyncSocket::Close()
{
    StopWatch();
    if (m_connectTimer && m_loop)
        m_loop->StopTimer(m_connectTimer);
    m_connectTimer = 0;
    m_connectError = -1;
    if (m_hSocket != INVALID_SOCKET)
        ::close(m_hSocket);
    m_hSocket = INVALID_SOCKET;
    m_connecting = m_connected = m_listening = false;
    m_readArmed = m_writeArmed = m_closed = m_stalled = false;
    m_events = 0;
}

void CAsyncSocket::StopWatch()
{
    if (m_watch && m_loop)
        m_loop->UnwatchFd(m_watch);
    m_watch = 0;
    m_watchedEvents = 0;
}

// Watches the descriptor only for what can be reported now: a watched
// descriptor with nothing armed would wake the loop on every pass.
void CAsyncSocket::UpdateWatch()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    if (!m_loop)
        m_loop = &core::EventLoop::Current();
    // A connect outcome known at once is delivered by a zero-delay timer. The callback clears the
    // id and the code before FinishConnect, because OnConnect may delete the socket or call
    // Connect again, which can need a new timer.
    if (m_connecting && m_connectError >= 0 && !m_connectTimer) {
        m_connectTimer = m_loop->StartTimer(0, false, [this] {
            const int code = m_connectError;
            m_connectTimer = 0;
            m_connectError = -1;
            FinishConnect(code);
        });
    }
    // Example: a connected socket with FD_READ | FD_CLOSE (0x21) whose OnReceive has just been
    // announced has m_readArmed false, so wanted is 0 and the watch is removed until Receive arms
    // it again.
    unsigned wanted = 0;
    if (m_connecting && m_connectError < 0)
        wanted |= core::FdWrite; // also without FD_CONNECT: the connection must be seen to open
    if (m_listening && m_readArmed && (m_events & FD_ACCEPT))
        wanted |= core::FdRead;
    // FD_CLOSE alone also needs read readiness, since the peer's close shows up as a read of 0
    // bytes.
    if (m_connected && !m_closed && m_readArmed && !m_stalled && (m_events & (FD_READ | FD_CLOSE)))
        wanted |= core::FdRead;
    if (m_connected && !m_closed && m_writeArmed && (m_events & FD_WRITE))
        wanted |= core::FdWrite;

    if (!wanted) {
        StopWatch();
        return;
    }
    if (!m_watch) {
        m_watch = m_loop->WatchFd(m_hSocket, wanted, [this](unsigned ready) { OnReady(ready); });
        m_watchedEvents = wanted;
    } else if (wanted != m_watchedEvents) {
        m_loop->SetFdEvents(m_watch, wanted);
        m_watchedEvents = wanted;
    }
}

// Points m_deleted at a local flag for the time of the handler. When notices nest, the inner flag
// hides the outer one, so a deletion is passed outward to each waiting call. After a false result
// the caller must return without touching any member.
template <typename Fn>
bool CAsyncSocket::Notify(Fn&& handler)
{
    bool deleted = false;
    bool* outer = m_deleted;
    m_deleted = &deleted;
    handler();
    if (deleted) {
        if (outer)
            *outer = true;
        return false;
    }
    m_deleted = outer;
    return true;
}

// The state is settled before OnConnect runs, so the handler can send, close or connect again. On
// failure nothing is armed and the descriptor stays open.
void CAsyncSocket::FinishConnect(int errorCode)
{
    m_connecting = false;
    if (errorCode == 0) {
        m_connected = true;
        m_readArmed = true;
        m_writeArmed = true;
    }
    UpdateWatch();
    if (m_events & FD_CONNECT) {
        if (!Notify([&] { OnConnect(errorCode); }))
            return;
    }
}

void CAsyncSocket::OnReady(unsigned ready)
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    if (m_connecting) {
        if (!(ready & (core::FdWrite | core::FdError)))
            return;
        // Writability only says that the attempt has ended; SO_ERROR says how, with 0 for success.
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            error = errno;
        FinishConnect(ToWsaError(error));
        return; // the first write notice follows on the next pass
    }

    if (m_listening) {
        if ((ready & core::FdRead) && m_readArmed && (m_events & FD_ACCEPT)) {
            // Cleared before the handler, because Accept inside it sets the flag again; clearing
            // it afterwards would lose that. The read and write notices below keep the same order.
            m_readArmed = false; // until Accept is called
            UpdateWatch();
            Notify([&] { OnAccept(0); });
        }
        return;
    }

    bool reported = false;
    if ((ready & (core::FdRead | core::FdError)) && m_readArmed && !m_closed) {
        // Look before reading: data first, the close only once it is drained.
        char probe;
        // The peek leaves the byte in place for the handler. If 10 bytes and then a close arrive,
        // the peek gives 1 and OnReceive runs; once the handler has read all 10, a later pass
        // peeks 0 and OnClose(0) follows.
        const ssize_t n = ::recv(m_hSocket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0 && (m_events & FD_READ)) {
            m_readArmed = false; // until the handler receives
            UpdateWatch();
            reported = true;
            if (!Notify([&] { OnReceive(0); }))
                return;
        } else if (n > 0) {
            m_stalled = true; // data nobody asked to hear of: wait for a Receive
            UpdateWatch();
            reported = true;
        } else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            const int code = n == 0 ? 0 : ToWsaError(errno);
            // Set before the handler and even when FD_CLOSE was not asked for: an ended stream
            // stays readable, and this flag is what keeps UpdateWatch from watching it again.
            m_closed = true;
            UpdateWatch();
            reported = true;
            if ((m_events & FD_CLOSE) && !Notify([&] { OnClose(code); }))
                return;
        }
    }
    // The handler above may have closed the socket without deleting it.
    if (m_hSocket == INVALID_SOCKET)
        return;
    if ((ready & core::FdWrite) && m_writeArmed && !m_closed && (m_events & FD_WRITE)) {
        m_writeArmed = false; // until a send would block or AsyncSelect
        UpdateWatch();
        reported = true;
        if (!Notify([&] { OnSend(0); }))
            return;
    }
    if (!reported && (ready & core::FdError) && m_watch) {
        // An error or hang-up that nothing armed can report yet: stop
        // watching until a Receive or AsyncSelect re-arms, or the loop would
        // spin on it.
        m_stalled = true;
        UpdateWatch();
    }
}
