#pragma once

#include "engine/PacketReader.h"
#include "engine/ProxyHandshake.h"
#include "engine/SendQueue.h"
#include "platform/core/AsyncSocket.h"
#include "platform/core/EventLoop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CProxy;
class CServerSite;

// One TCP session to a server site, directly or through an HTTP CONNECT or
// SOCKS5 proxy; the base of the quote and trade sessions. It runs the proxy
// handshake, frames every packet with a 32-bit little-endian length, queues
// outgoing packets and writes them as the socket accepts them, and hands each
// complete incoming packet to OnPacket. What packets mean is the derived
// class's business.
//
// Everything happens in socket notifications and calls from the owner's
// timer tick, on the user-interface thread. The owner deletes the session; it
// never deletes itself.
class CBaseSessionEx : public CAsyncSocket {
public:
    enum EState {
        eConnecting = 0,
        eReady = 1,  // set by the derived class when its login is accepted
        eClosed = 2, // closed or failed
    };

    // Largest packet bodies a session accepts; a longer length prefix closes
    // the session, so a bad prefix cannot make it allocate gigabytes.
    static constexpr uint32_t kQuoteMaxPacket = 64u << 20; // the biggest quote answers, with room
    static constexpr uint32_t kTradeMaxPacket = 16u << 20; // the biggest trade answers, with room
    // A connect (and proxy handshake) that has not finished by then fails.
    static constexpr uint32_t kConnectTimeoutMs = 10000;

    explicit CBaseSessionEx(uint32_t maxPacketLength = kQuoteMaxPacket);
    ~CBaseSessionEx() override;

    // Connects to the site, through the proxy when one is given and in use.
    // True when the connect completed or is pending; false when it failed at
    // once (the caller then deletes the session).
    bool ConnectSite(const CServerSite& site, const CProxy* proxy);

    // Queues one packet; it is written from the next write notifications.
    void SendPacket(const void* body, int length);
    // Inside OnPacket: hands the packet at `body` over to `into` without a
    // copy (for a packet that must outlive what its handler calls), keeping
    // `into`'s old buffer for the packets to come. False when `body` is not
    // the packet being handed out.
    bool TakePacket(const char* body, std::vector<char>& into);

    // Hooks for the derived class.
    // The connection (or the tunnel) is open, or the attempt failed:
    // m_failed says which. Called once per attempt.
    virtual void OnConnected() {}
    // A whole packet is in m_packetBody / m_packetLength.
    virtual void OnPacket() {}
    // The open connection was closed by the peer, the network or a bad frame.
    virtual void OnDisconnected() {}
    // The owner's tick found nothing sent for a while.
    virtual void SendHeartbeat() {}
    // The socket took bytes of the send queue (m_lastWriteTick, WrittenBytes).
    virtual void OnWritten() {}

    void SetConnectTimeout(uint32_t ms) { m_connectTimeoutMs = ms; }
    // Bytes queued and not yet written.
    size_t PendingBytes() const { return m_sendQueue.Size(); }
    // Bytes the socket took since the session was made, and that count with
    // what is still queued: a packet is on the wire once WrittenBytes()
    // reaches the QueuedBytes() read right after it was queued.
    uint64_t WrittenBytes() const { return m_writtenBytes; }
    uint64_t QueuedBytes() const { return m_writtenBytes + m_sendQueue.Size(); }
    // Some bytes of an incoming packet are in and the rest are still to
    // come; the body bytes received of it so far.
    bool InPacket() const { return m_reader.InPacket(); }
    std::string_view PartBody() const { return m_reader.PartBody(); }
    // Why the last attempt or connection failed, for diagnostics (never a
    // credential).
    const std::string& FailReason() const { return m_failReason; }

    std::string m_siteName;
    std::string m_siteAddress;
    int m_sitePort = 0;
    int m_proxyInUse = 0;
    int m_state = eConnecting;
    int m_latency = -1;        // ms, measured by the derived class
    int m_proxyType = 0;       // 1-4 as in the proxy settings
    std::string m_proxyAddress;
    int m_proxyPort = 0;
    bool m_tunnelOpen = false;
    uint32_t m_lastSendTick = 0;    // system tick of the last queued packet
    uint32_t m_lastWriteTick = 0;   // system tick of the last bytes the socket took
    uint32_t m_lastReceiveTick = 0; // system tick of the last receive notification
    // System tick of the last bytes that left a packet unfinished: a long
    // packet on its way, which a whole packet's handler cannot see yet.
    uint32_t m_partPacketTick = 0;
    int m_failed = 0;
    const char* m_packetBody = nullptr; // the packet OnPacket is handed
    uint32_t m_packetLength = 0;

protected:
    void OnConnect(int errorCode) override;
    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    void Fail(const std::string& reason);
    void FailAttempt(const std::string& reason);
    void FinishAttempt();
    void StopConnectTimer();
    void ReceiveHandshake();
    void ReceiveFrames();
    // Delivers the packets among bytes already received; false when the
    // session closed or went away while doing so.
    bool DeliverBytes(const char* data, size_t n);
    bool Deliver();
    void WriteQueue();

    CPacketReader m_reader;
    CSendQueue m_sendQueue;
    CProxyHandshake m_handshake;
    std::string m_proxyUser;
    std::string m_proxyPassword;
    uint32_t m_connectTimeoutMs = kConnectTimeoutMs;
    core::EventLoop::TimerId m_connectTimer = 0;
    bool m_attemptOpen = false; // OnConnected not yet called for this attempt
    uint64_t m_writtenBytes = 0;
    std::string m_failReason;
    // Cleared on destruction, so a delivery loop notices when a hook deleted
    // the session under it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
