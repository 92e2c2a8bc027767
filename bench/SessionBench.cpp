// Socket sessions on loopback: packets received and sent through a session,
// for small packets and for packets the size of a quote push.

#include <benchmark/benchmark.h>

#include "bench/InstructionCounter.h"
#include "engine/BaseSessionEx.h"
#include "engine/ServerSite.h"
#include "platform/core/PollEventLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Packets per measured batch.
constexpr int kBatch = 2000;

// A peer on 127.0.0.1 that, once a client connects, either writes framed
// packets as fast as the client takes them or reads and drops everything.
class Peer {
public:
    // Binds with port 0, so the system picks a free port, and getsockname reads it back for
    // Port(). The socket listens before the constructor returns, so a client can connect at once
    // and wait in the backlog until Run accepts it.
    Peer(bool writer, size_t packetSize)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_listener, 1);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // A frame is a four-byte length and the payload, and the length leaves out its own four
        // bytes: 64 bytes of payload make a frame of 68. The 64 frames then make a stream of 4,352
        // bytes, so one send carries many small packets.
        std::string frame(4 + packetSize, '\x5A');
        uint32_t n = uint32_t(packetSize);
        std::memcpy(frame.data(), &n, 4); // little-endian host
        for (int i = 0; i < 64; ++i)
            m_stream += frame;
        // Started last, because Run uses the listener and the finished stream without a lock.
        m_thread = std::thread([this, writer] { Run(writer); });
    }
    ~Peer()
    {
        // The flag goes up before the shutdowns, which wake the thread from a blocking accept4,
        // send or recv so that the join can finish.
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
        m_thread.join();
        // Closed only after the join, when the thread can no longer be using the descriptor.
        close(m_listener);
    }
    int Port() const { return m_port; }

private:
    void Run(bool writer)
    {
        m_client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_client < 0)
            return;
        int one = 1;
        // Turns off Nagle's delay, so small writes are not held back for an acknowledgement.
        setsockopt(m_client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::string sink(256 * 1024, '\0');
        while (!m_stop) {
            // The stream holds whole frames and the socket blocks, so a send that completes ends
            // on a frame boundary and the next can begin at the start again. MSG_NOSIGNAL turns a
            // closed connection into an error return instead of a SIGPIPE.
            ssize_t r = writer ? send(m_client, m_stream.data(), m_stream.size(), MSG_NOSIGNAL)
                               : recv(m_client, sink.data(), sink.size(), 0);
            if (r <= 0)
                break;
        }
        close(m_client);
    }

    int m_listener = -1;
    int m_port = 0;
    // Set by the peer's thread and read by the destructor, hence atomic; -1 until a client has
    // been accepted.
    std::atomic<int> m_client {-1};
    std::atomic<bool> m_stop {false};
    std::string m_stream;
    std::thread m_thread;
};

class CountingSession : public CBaseSessionEx {
public:
    void OnPacket() override
    {
        ++packets;
        bytes += m_packetLength;
    }
    int64_t packets = 0;
    int64_t bytes = 0;
};

// Installs its loop for the lifetime of the object. The destructor body puts the previous loop
// back before the member loop is destroyed, so the installed pointer does not outlive its target.
struct LoopInstall {
    LoopInstall() { previous = core::EventLoop::Install(&loop); }
    ~LoopInstall() { core::EventLoop::Install(previous); }
    core::PollEventLoop loop;
    core::EventLoop* previous;
};

// delivered: every packet the session handled in this run, warm-up included,
// to divide an outside instruction count by (a profiler run with one iteration).
void Report(benchmark::State& state, int64_t packets, uint64_t instructions, bool counted, int64_t delivered)
{
    state.counters["delivered"] = double(delivered);
    state.SetItemsProcessed(packets);
    // Counts payload only; the four length bytes of each frame are left out.
    state.SetBytesProcessed(packets * state.range(0));
    state.counters["packets/s"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
    if (counted)
        state.counters["instr/packet"] = double(instructions) / double(packets);
}

void BM_SessionReceive(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    LoopInstall install;
    Peer peer(true, size);
    // Declared after the loop and the peer, so it is destroyed before either of them.
    CountingSession session;
    session.ConnectSite(CServerSite("bench", "127.0.0.1", peer.Port(), false), nullptr);
    // Connecting and the first packet are over before anything is counted.
    while (session.packets == 0)
        install.loop.ProcessEvents(10);

    InstructionCounter counter;
    int64_t total = 0;
    for (auto _ : state) {
        // Set from the actual count, because one turn of the loop can deliver more than was waited
        // for. If a batch aimed at 2,001 stops at 2,030, the next aims at 4,030; total still grows
        // by 2,000 only, while delivered includes the surplus.
        int64_t target = session.packets + kBatch;
        counter.Start();
        while (session.packets < target)
            install.loop.ProcessEvents(10);
        counter.Stop();
        total += kBatch;
    }
    Report(state, total, counter.Count(), counter.Available(), session.packets);
}

void BM_SessionSend(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    LoopInstall install;
    Peer peer(false, size);
    CountingSession session;
    session.ConnectSite(CServerSite("bench", "127.0.0.1", peer.Port(), false), nullptr);
    const std::string body(size, '\x5A');

    InstructionCounter counter;
    int64_t total = 0;
    for (auto _ : state) {
        counter.Start();
        for (int i = 0; i < kBatch; ++i)
            session.SendPacket(body.data(), int(body.size()));
        // A batch ends when the session has no bytes pending. Whether the peer has read them by
        // then is not checked.
        while (session.PendingBytes() > 0)
            install.loop.ProcessEvents(10);
        counter.Stop();
        total += kBatch;
    }
    // The peer never writes in this mode, so the packets sent stand in for the delivered count.
    Report(state, total, counter.Count(), counter.Available(), total);
}

} // namespace

// The arguments are payload sizes in bytes. Wall time is used because the work includes waiting on
// a peer that runs in another thread.
BENCHMARK(BM_SessionReceive)->Arg(64)->Arg(9 * 1024)->UseRealTime();
BENCHMARK(BM_SessionSend)->Arg(64)->Arg(9 * 1024)->UseRealTime();
