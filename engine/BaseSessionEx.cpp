/*
 * Drives one socket session from connect, through an optional proxy handshake, to framed packet
 * traffic. ConnectSite opens an attempt, and FinishAttempt closes it and calls OnConnected,
 * whether a connect, a tunnel, a failure or the timer led there. After that, received bytes run
 * through m_reader to OnPacket, while SendPacket fills m_sendQueue and write notifications drain
 * it. A hook may delete the session, so code that continues after one has to check a weak copy of
 * m_alive first.
 */
#include "engine/BaseSessionEx.h"

#include "engine/Proxy.h"
#include "engine/ServerSite.h"
#include "engine/UserSecret.h"
#include "platform/core/WinApi.h"

#include <algorithm>
#include <climits>

namespace {

// Bytes taken from the socket per receive notification. Small packets are
// framed from this buffer; a long body is received straight into its place.
constexpr size_t kReceiveChunk = 64 * 1024;
// Bytes read and dropped per notification while a failed proxy attempt winds down.
constexpr size_t kDiscardChunk = 1024;

} // namespace

CBaseSessionEx::CBaseSessionEx(uint32_t maxPacketLength)
    : m_lastSendTick(GetTickCount())
    , m_lastWriteTick(GetTickCount())
    , m_lastReceiveTick(GetTickCount())
    , m_reader(maxPacketLength)
{
}

// The flag goes false first, so a timer callback or a delivery loop still holding a weak pointer
// stops before it touches members.
CBaseSessionEx::~CBaseSessionEx()
{
    *m_alive = false;
    StopConnectTimer();
    CUserSecret::Wipe(m_proxyUser);
    CUserSecret::Wipe(m_proxyPassword);
    Close();
}

bool CBaseSessionEx::ConnectSite(const CServerSite& site, const CProxy* proxy)
{
    m_siteName = site.m_name;
    m_siteAddress = site.m_address;
    m_sitePort = site.m_port;
    m_proxyInUse = 0;
    if (proxy) {
        m_proxyInUse = proxy->m_inUse;
        m_proxyType = proxy->m_type;
        m_proxyAddress = proxy->m_address;
        m_proxyPort = proxy->m_port;
        CUserSecret::Wipe(m_proxyUser);
        CUserSecret::Wipe(m_proxyPassword);
        if (proxy->HasCredentials()) {
            m_proxyUser = proxy->m_userName;
            m_proxyPassword = proxy->m_password;
        }
    }
    m_tunnelOpen = false;
    m_failed = 0;
    m_failReason.clear();
    m_reader.Reset();

    Create();
    const std::string& host = m_proxyInUse ? m_proxyAddress : m_siteAddress;
    int port = m_proxyInUse ? m_proxyPort : m_sitePort;
    // WSAEWOULDBLOCK means the connect is pending and OnConnect will report its outcome. Any other
    // error returns before m_attemptOpen is set, so the caller learns of it from the result alone.
    if (!Connect(host.c_str(), UINT(port)) && GetLastError() != WSAEWOULDBLOCK) {
        m_failReason = "connect failed at once";
        return false;
    }
    m_attemptOpen = true;
    StopConnectTimer();
    if (m_connectTimeoutMs) {
        std::weak_ptr<bool> alive = m_alive;
        m_connectTimer = core::EventLoop::Current().StartTimer(m_connectTimeoutMs, false, [this, alive] {
            if (alive.expired() || !*alive.lock())
                return;
            m_connectTimer = 0;
            if (m_attemptOpen)
                FailAttempt(m_proxyInUse ? "no tunnel through the proxy in time" : "connect timed out");
        });
    }
    return true;
}

void CBaseSessionEx::StopConnectTimer()
{
    if (m_connectTimer) {
        core::EventLoop::Current().StopTimer(m_connectTimer);
        m_connectTimer = 0;
    }
}

// A negative length queues an empty packet. Only a packet entering an empty queue repeats
// AsyncSelect, which makes a writable socket report FD_WRITE again; otherwise writing is already
// due.
void CBaseSessionEx::SendPacket(const void* body, int length)
{
    m_lastSendTick = GetTickCount();
    bool wasEmpty = m_sendQueue.Empty();
    m_sendQueue.Push(body, uint32_t(std::max(length, 0)));
    if (wasEmpty)
        AsyncSelect(FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
}

// OnConnected comes last because it may delete the session. m_attemptOpen is cleared before it, so
// a late timer or notification cannot end the attempt twice. Success leaves m_state alone, as
// eReady is for the derived class to set.
void CBaseSessionEx::FinishAttempt()
{
    m_attemptOpen = false;
    StopConnectTimer();
    if (m_failed)
        m_state = eClosed;
    OnConnected();
}

void CBaseSessionEx::FailAttempt(const std::string& reason)
{
    m_failed = 1;
    m_failReason = reason;
    CUserSecret::Wipe(m_proxyUser);
    CUserSecret::Wipe(m_proxyPassword);
    Close();
    FinishAttempt();
}

void CBaseSessionEx::Fail(const std::string& reason)
{
    m_failed = 1;
    m_failReason = reason;
    m_state = eClosed;
    Close();
    OnDisconnected();
}

// A direct connect ends the attempt here, good or bad. Through a proxy, success only starts the
// handshake, and the attempt stays open for ReceiveHandshake to finish.
void CBaseSessionEx::OnConnect(int errorCode)
{
    if (!m_attemptOpen)
        return;
    if (!m_proxyInUse) {
        m_reader.Reset();
        if (errorCode) {
            m_failed = 1;
            m_failReason = "connect failed";
        }
        FinishAttempt();
        return;
    }
    if (errorCode) {
        FailAttempt("connect to the proxy failed");
        return;
    }
    std::string out;
    CProxyHandshake::EState state
        = m_handshake.Start(m_proxyType, m_siteAddress, m_sitePort, m_proxyUser, m_proxyPassword, out);
    if (state == CProxyHandshake::eFailed) {
        FailAttempt(m_handshake.Error());
        return;
    }
    // Handshake bytes bypass m_sendQueue, so nothing would send the rest of a partial write; it
    // counts as a failure.
    if (!out.empty() && Send(out.data(), int(out.size())) != int(out.size()))
        FailAttempt("could not send the proxy request");
    CUserSecret::Wipe(out);
}

void CBaseSessionEx::OnReceive(int errorCode)
{
    m_lastReceiveTick = GetTickCount();
    if (m_proxyInUse && !m_tunnelOpen)
        ReceiveHandshake();
    else
        ReceiveFrames();
}

void CBaseSessionEx::ReceiveHandshake()
{
    char buffer[kDiscardChunk];
    int n = Receive(buffer, int(sizeof buffer));
    if (n <= 0 || m_failed || !m_attemptOpen)
        return; // a failed attempt only drains what is left
    std::string out;
    CProxyHandshake::EState state = m_handshake.OnData(buffer, size_t(n), out);
    if (state == CProxyHandshake::eWaiting) {
        if (!out.empty() && Send(out.data(), int(out.size())) != int(out.size()))
            FailAttempt("could not send to the proxy");
        CUserSecret::Wipe(out);
        return;
    }
    CUserSecret::Wipe(out);
    CUserSecret::Wipe(m_proxyUser);
    CUserSecret::Wipe(m_proxyPassword);
    if (state == CProxyHandshake::eFailed) {
        FailAttempt(m_handshake.Error());
        return;
    }
    // The tunnel is open: framing starts here, with whatever the proxy
    // already passed on from the server.
    m_tunnelOpen = true;
    m_reader.Reset();
    // Copied before FinishAttempt, because OnConnected may delete the session and m_handshake with
    // it.
    std::string early = m_handshake.Leftover();
    std::weak_ptr<bool> alive = m_alive;
    FinishAttempt();
    if (alive.expired() || !*alive.lock() || m_state == eClosed)
        return;
    if (!early.empty())
        DeliverBytes(early.data(), early.size());
    if (m_sendQueue.Size())
        WriteQueue();
}

void CBaseSessionEx::ReceiveFrames()
{
    if (m_reader.Broken())
        return;
    // A long body goes straight into its buffer, without a copy.
    if (m_reader.Missing() >= kReceiveChunk) {
        // Asking for no more than Missing() keeps the read inside this packet. For a 200,000-byte
        // body, a first full chunk of 65,536 holds the 4-byte length and 65,532 body bytes; the
        // missing 134,468 are read directly until fewer than 65,536 remain, which go through the
        // buffer below.
        int n = Receive(m_reader.WritePos(), int(std::min<size_t>(m_reader.Missing(), INT_MAX)));
        if (n <= 0)
            return;
        if (m_reader.Commit(size_t(n)) == CPacketReader::ePacket)
            Deliver();
        else
            m_partPacketTick = GetTickCount();
        return;
    }
    char buffer[kReceiveChunk];
    int n = Receive(buffer, int(sizeof buffer));
    // DeliverBytes must come first: when it returns false the session may be gone, and m_reader
    // with it.
    if (n > 0 && DeliverBytes(buffer, size_t(n)) && m_reader.InPacket())
        m_partPacketTick = GetTickCount();
}

bool CBaseSessionEx::DeliverBytes(const char* data, size_t n)
{
    while (n > 0) {
        CPacketReader::EResult result;
        size_t taken = m_reader.Feed(data, n, result);
        data += taken;
        n -= taken;
        if (result == CPacketReader::eTooLong) {
            Fail("packet length above the limit");
            return false;
        }
        if (result == CPacketReader::ePacket && !Deliver())
            return false;
    }
    return true;
}

// Only the pointer in m_packetBody is accepted. It is then aimed at `into`, so the handler can go
// on reading the packet there.
bool CBaseSessionEx::TakePacket(const char* body, std::vector<char>& into)
{
    if (!body || body != m_packetBody)
        return false;
    m_reader.TakeBody(into);
    m_packetBody = into.data();
    return true;
}

// After OnPacket only the local weak pointer may be read until it shows that the session still
// exists. False tells the caller to stop.
bool CBaseSessionEx::Deliver()
{
    std::weak_ptr<bool> alive = m_alive;
    m_packetBody = m_reader.Body();
    m_packetLength = m_reader.Length();
    OnPacket();
    if (alive.expired() || !*alive.lock())
        return false;
    m_packetBody = nullptr;
    m_packetLength = 0;
    return m_state != eClosed;
}

// A write notification that comes before the tunnel opens is dropped; ReceiveHandshake writes what
// has queued up once it is open.
void CBaseSessionEx::OnSend(int errorCode)
{
    // Nothing framed may reach a proxy before the tunnel is open.
    if (m_proxyInUse && !m_tunnelOpen)
        return;
    WriteQueue();
}

// With 100,000 bytes queued and 60,000 taken before the socket blocks, 40,000 wait for the next
// notification, m_writtenBytes grows by 60,000 and QueuedBytes() stays the same. OnWritten runs
// once per call, not once per Send.
void CBaseSessionEx::WriteQueue()
{
    bool wrote = false;
    while (!m_sendQueue.Empty()) {
        int n = Send(m_sendQueue.Data(), int(std::min<size_t>(m_sendQueue.Size(), INT_MAX)));
        if (n <= 0)
            break; // would block or failed: the next write notification goes on
        m_sendQueue.Consume(size_t(n));
        m_writtenBytes += uint64_t(n);
        wrote = true;
    }
    if (wrote) {
        m_lastWriteTick = GetTickCount();
        OnWritten();
    }
}

// Keeps a reason already recorded. A close during the attempt counts as a failed connect and goes
// to OnConnected; a later one goes to OnDisconnected.
void CBaseSessionEx::OnClose(int errorCode)
{
    m_state = eClosed;
    m_failed = 1;
    if (m_failReason.empty())
        m_failReason = "connection closed";
    if (m_attemptOpen) {
        FinishAttempt();
        return;
    }
    OnDisconnected();
}
