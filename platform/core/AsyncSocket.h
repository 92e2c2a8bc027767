#pragma once

// An asynchronous TCP socket that reports through notifications on the
// user-interface thread's event loop, in the shape the sessions are written
// against.
//
// Notification rules:
// - OnConnect(error) comes once per Connect, with 0 or the error code (a
//   refused connection reports WSAECONNREFUSED here, never synchronously).
// - OnReceive comes while data is waiting, one notice per loop pass. After a
//   notice, the next one comes only once Receive has been called again, so a
//   handler that reads part of the data is notified again for the rest.
// - OnSend comes when the socket can send: after the connection opens, after
//   AsyncSelect (which re-arms it), and after a Send that would block.
// - OnClose(error) comes once, after all received data has been read: 0 for
//   an orderly close by the peer, else the error (WSAECONNRESET ...).
// - OnAccept comes for a listening socket while connections wait.
// Notices are only delivered from the loop, never from inside a call, and the
// handler may delete the socket. A socket reports on the loop that was current
// when it was created; if that loop goes, it moves to the current one at its
// next call.

#include "platform/core/Types.h"

#include <cstdint>
#include <string>

namespace core {
class EventLoop;
}

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Notification bits for Create and AsyncSelect.
constexpr LONG FD_READ = 0x01;
constexpr LONG FD_WRITE = 0x02;
constexpr LONG FD_OOB = 0x04;
constexpr LONG FD_ACCEPT = 0x08;
constexpr LONG FD_CONNECT = 0x10;
constexpr LONG FD_CLOSE = 0x20;
constexpr LONG FD_ALL_EVENTS = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

// Error codes as the sessions compare them.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;

class CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Makes a non-blocking IPv4 stream socket bound to the port (0: any) and
    // address (null: any), reporting the given notifications on the current
    // event loop. Only SOCK_STREAM is supported.
    BOOL Create(UINT port = 0, int type = 1 /* SOCK_STREAM */, LONG events = FD_ALL_EVENTS,
                const char* address = nullptr);

    // Starts connecting. The host is a dotted IPv4 address or a name (looked
    // up at once, blocking). Returns FALSE with GetLastError() ==
    // WSAEWOULDBLOCK while the connect is under way; the outcome comes with
    // OnConnect. Any other error is a failure to start.
    BOOL Connect(const char* host, UINT port);
    BOOL Connect(const std::string& host, UINT port) { return Connect(host.c_str(), port); }

    BOOL Listen(int backlog = 5);
    // Takes a waiting connection into `connected` (which must not hold a
    // socket); it reports the listener's notifications on the same loop.
    BOOL Accept(CAsyncSocket& connected);

    // Bytes sent, or SOCKET_ERROR (WSAEWOULDBLOCK: try again on OnSend).
    int Send(const void* data, int length, int flags = 0);
    // Bytes received, 0 when the peer has closed, or SOCKET_ERROR
    // (WSAEWOULDBLOCK: nothing there yet).
    int Receive(void* buffer, int length, int flags = 0);

    // Replaces the notifications asked for and re-arms them: a write notice
    // follows as soon as the socket can send, a read notice while data waits.
    // 0 stops all notifications.
    BOOL AsyncSelect(LONG events = FD_ALL_EVENTS);

    BOOL GetSockName(std::string& address, UINT& port) const;
    BOOL GetPeerName(std::string& address, UINT& port) const;

    void Close();

    // The error of the last failed call on this thread.
    static int GetLastError();

    // Called by an event loop that goes away: its sockets forget it and move
    // to the loop current at their next call.
    static void LoopGone(core::EventLoop* loop);

    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    virtual void OnReceive(int errorCode) {}
    virtual void OnSend(int errorCode) {}
    virtual void OnOutOfBandData(int errorCode) {}
    virtual void OnAccept(int errorCode) {}
    virtual void OnConnect(int errorCode) {}
    virtual void OnClose(int errorCode) {}

private:
    void Attach(SOCKET socket, LONG events, bool connected);
    void UpdateWatch();
    void StopWatch();
    void OnReady(unsigned ready);
    void FinishConnect(int errorCode);
    // Runs one notification; false when the handler deleted the socket.
    template <typename Fn>
    bool Notify(Fn&& handler);

    core::EventLoop* m_loop = nullptr;
    uint64_t m_watch = 0;
    unsigned m_watchedEvents = 0;
    uint64_t m_connectTimer = 0;
    int m_connectError = -1; // an outcome known at once, waiting for its notice
    LONG m_events = 0;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_listening = false;
    bool m_readArmed = false;
    bool m_writeArmed = false;
    bool m_closed = false; // the close notice has been given
    bool m_stalled = false; // an error is pending that no armed notice can report yet
    bool* m_deleted = nullptr;
};
