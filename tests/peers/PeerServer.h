#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

// A TCP server on 127.0.0.1 that speaks length-prefixed packets (a 32-bit
// little-endian body length, then the body) on its own thread. It serves any
// number of connections at once and carries the knobs that both test servers
// share: split writes, closing after k packets, silence and raw bytes.
//
// Every public member may be called from any thread. The hooks run on the
// server's thread with the server's lock held; derived classes keep their
// state under the same lock (m_mutex) and call Stop() in their destructor,
// before their own members go.
class PeerServer {
public:
    PeerServer();
    virtual ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: an ephemeral one) and starts the
    // thread. False when the port cannot be bound.
    bool Start(uint16_t port = 0);
    // Closes every connection and joins the thread. Called by the destructor.
    void Stop();
    uint16_t Port() const { return m_port; }

    // Knobs, applied to packets queued from now on.
    // Every packet goes out in pieces of `bytes` (0: whole), with `gapMs`
    // between pieces so that they usually reach the client as separate reads
    // (a client that runs late still finds several at once).
    void SetSplitWrites(size_t bytes, int gapMs = 1);
    // Each connection is closed once it has been sent k packets (0: never).
    void SetCloseAfterPackets(int k);
    // While silent the server reads everything and sends nothing.
    void SetSilent(bool silent);

    // Raw bytes, unframed, to every connection: for broken framing.
    void SendRawToAll(const std::string& bytes);
    // A framed packet to every connection, past the protocol logic.
    void SendPacketToAll(const std::string& body);
    // A length prefix announcing `length` bytes, then a few bytes of body;
    // the connection stays open.
    void SendHostileLength(uint32_t length);
    void DropAllConnections();

    int ConnectionCount() const;
    int AcceptedCount() const;
    // How many pieces have gone out whole, over all connections; with split
    // writes, one per piece. What a client reads per call depends on timing,
    // so this is how a test sees the split.
    int PiecesWritten() const;
    // What the server found wrong in what clients sent; empty when they
    // spoke the protocol.
    std::vector<std::string> Errors() const;

protected:
    // Hooks, called on the server thread with m_mutex held.
    virtual void OnAccepted(int connection) {}
    virtual void OnPacket(int connection, const std::string& body) = 0;
    virtual void OnClosed(int connection) {}

    // For derived classes, with m_mutex held.
    void QueuePacket(int connection, const std::string& body, int delayMs = 0);
    void QueueRaw(int connection, const std::string& bytes, int delayMs = 0);
    void CloseConnection(int connection);
    void RecordError(const std::string& text);
    std::vector<int> Connections() const;
    // Makes the loop look at queued pieces now; for members called from
    // other threads (without m_mutex held).
    void Wake();

    mutable std::mutex m_mutex;

private:
    using Clock = std::chrono::steady_clock;

    struct Piece {
        std::string bytes;
        size_t written = 0;
        Clock::time_point readyAt;
        int gapMs = 0;            // wait this long after the previous piece
        bool closeAfter = false;  // the connection's last packet
    };
    struct Connection {
        int fd = -1;
        std::string in;
        std::deque<Piece> out;
        Clock::time_point lastPieceAt;
        int packetsQueued = 0;
        bool closing = false;     // its last packet is queued
    };

    void Run();
    void AcceptAll();
    void ReadFrom(int id);
    void WriteTo(int id);
    bool IsReady(const Connection& c, Clock::time_point now) const;
    int MsUntilReady(const Connection& c, Clock::time_point now) const;
    void Enqueue(int id, const std::string& bytes, int delayMs, bool isPacket);
    void CloseLocked(int id);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    bool m_stop = false;
    std::map<int, Connection> m_connections;
    int m_nextId = 1;
    int m_accepted = 0;
    int m_piecesWritten = 0;
    size_t m_splitBytes = 0;
    int m_splitGapMs = 1;
    int m_closeAfter = 0;
    bool m_silent = false;
    std::vector<std::string> m_errors;
};

} // namespace peers
