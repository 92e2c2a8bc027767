/*
 * One thread owns all socket reading and writing: it polls a wake pipe, the listening socket and
 * every client, cuts the received bytes into packets for the OnPacket hook, and sends whatever
 * queued pieces are due. Other threads never write to a client socket; they take m_mutex, change a
 * knob or append pieces to a connection's queue, then write to the pipe so that poll returns. Poll
 * itself runs without the lock and all else in the loop runs with it, so each turn works on
 * connection ids, which are looked up again before use, rather than on references kept from
 * earlier.
 */
#include "tests/peers/PeerServer.h"

#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peers {

namespace {
// A client packet above this is taken as broken framing, not allocated.
constexpr uint32_t kMaxClientPacket = 16u << 20;
// The loop wakes at least this often to send delayed pieces.
constexpr int kMaxPollMs = 50;
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kPrefixSize = 4;
// Body bytes sent after a hostile length prefix.
constexpr size_t kHostileTail = 8;

// Needed for the listening socket because AcceptAll accepts until the call fails; a blocking
// socket would hang there with the lock held.
void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}
} // namespace

PeerServer::PeerServer() = default;

PeerServer::~PeerServer()
{
    Stop();
}

bool PeerServer::Start(uint16_t port)
{
    // Refuses while a thread exists, leaving the running server as it is. After Stop a new Start
    // is possible; the knobs, recorded errors and counters carry over.
    if (m_thread.joinable())
        return false;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return false;
    int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // getsockname overwrites addr with the bound address, which is how port 0 turns into the real
    // port below. pipe2 comes last, so a failure of any step leaves only the listening socket to
    // close.
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0
        || getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0
        || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(m_listen);
        m_listen = -1;
        return false;
    }
    SetNonBlocking(m_listen);
    m_port = ntohs(addr.sin_port);
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void PeerServer::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Cuts the current poll short. The join must happen without the lock, since Run takes it to
    // see m_stop.
    Wake();
    m_thread.join();
    // The thread is gone, so the descriptors can be closed directly. OnClosed does not run for the
    // connections ended here.
    std::lock_guard lock(m_mutex);
    for (auto& [id, c] : m_connections)
        close(c.fd);
    m_connections.clear();
    close(m_listen);
    close(m_wake[0]);
    close(m_wake[1]);
    // With the write end at -1, a later Wake does nothing.
    m_listen = m_wake[0] = m_wake[1] = -1;
}

void PeerServer::SetSplitWrites(size_t bytes, int gapMs)
{
    std::lock_guard lock(m_mutex);
    m_splitBytes = bytes;
    m_splitGapMs = gapMs;
}

void PeerServer::SetCloseAfterPackets(int k)
{
    std::lock_guard lock(m_mutex);
    m_closeAfter = k;
}

void PeerServer::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void PeerServer::SendRawToAll(const std::string& bytes)
{
    {
        std::lock_guard lock(m_mutex);
        for (int id : Connections())
            QueueRaw(id, bytes);
    }
    Wake();
}

void PeerServer::SendPacketToAll(const std::string& body)
{
    {
        std::lock_guard lock(m_mutex);
        for (int id : Connections())
            QueuePacket(id, body);
    }
    Wake();
}

void PeerServer::SendHostileLength(uint32_t length)
{
    // Goes out raw, so it does not count towards the packets of SetCloseAfterPackets. The client
    // gets 12 bytes: the prefix and 8 bytes of 0x55.
    SendRawToAll(ByteBuilder().U32(length).Bytes(std::string(kHostileTail, '\x55')).Take());
}

void PeerServer::DropAllConnections()
{
    {
        // Closing erases from the map, so the loop walks the copied ids. OnClosed runs here on the
        // calling thread, with the lock held.
        std::lock_guard lock(m_mutex);
        for (int id : Connections())
            CloseConnection(id);
    }
    Wake();
}

int PeerServer::ConnectionCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_connections.size());
}

int PeerServer::AcceptedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_accepted;
}

int PeerServer::PiecesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_piecesWritten;
}

std::vector<std::string> PeerServer::Errors() const
{
    std::lock_guard lock(m_mutex);
    return m_errors;
}

void PeerServer::QueuePacket(int connection, const std::string& body, int delayMs)
{
    Enqueue(connection, ByteBuilder().U32(uint32_t(body.size())).Bytes(body).Take(), delayMs, true);
}

void PeerServer::QueueRaw(int connection, const std::string& bytes, int delayMs)
{
    Enqueue(connection, bytes, delayMs, false);
}

void PeerServer::Enqueue(int id, const std::string& bytes, int delayMs, bool isPacket)
{
    auto it = m_connections.find(id);
    // What is dropped here is not counted either. Refusing empty input also keeps the step below
    // from being 0, which would loop forever.
    if (it == m_connections.end() || m_silent || it->second.closing || bytes.empty())
        return;
    Connection& c = it->second;
    bool last = false;
    // Counts only while the knob is set. With k = 2 the second packet is marked last, and anything
    // queued after it is refused above.
    if (isPacket && m_closeAfter > 0 && ++c.packetsQueued >= m_closeAfter) {
        last = true;
        c.closing = true;
    }
    Clock::time_point readyAt = Clock::now() + std::chrono::milliseconds(delayMs);
    // Ten bytes split by 4 become pieces of 4, 4 and 2. They share one readyAt, the gap applies
    // from the second on, and only the final piece carries closeAfter.
    size_t step = m_splitBytes ? m_splitBytes : bytes.size();
    for (size_t at = 0; at < bytes.size(); at += step) {
        Piece p;
        p.bytes = bytes.substr(at, step);
        p.readyAt = readyAt;
        p.gapMs = at == 0 ? 0 : m_splitGapMs;
        p.closeAfter = last && at + step >= bytes.size();
        c.out.push_back(std::move(p));
    }
    // Called from the server thread the loop writes on its next turn; from
    // another thread the public member wakes it.
}

void PeerServer::CloseConnection(int connection)
{
    // Closes at once; pieces still queued are lost.
    CloseLocked(connection);
}

void PeerServer::RecordError(const std::string& text)
{
    m_errors.push_back(text);
}

std::vector<int> PeerServer::Connections() const
{
    std::vector<int> ids;
    for (const auto& [id, c] : m_connections)
        ids.push_back(id);
    return ids;
}

void PeerServer::Wake()
{
    char b = 0;
    // A failed write may be ignored: the pipe does not block, and when it is full the loop has a
    // wake-up waiting already.
    if (m_wake[1] >= 0)
        (void)!write(m_wake[1], &b, 1);
}

bool PeerServer::IsReady(const Connection& c, Clock::time_point now) const
{
    if (c.out.empty())
        return false;
    // Only the front piece is looked at, so a delayed piece holds back those queued behind it and
    // the byte order is kept.
    const Piece& p = c.out.front();
    return now >= p.readyAt && now >= c.lastPieceAt + std::chrono::milliseconds(p.gapMs);
}

int PeerServer::MsUntilReady(const Connection& c, Clock::time_point now) const
{
    const Piece& p = c.out.front();
    Clock::time_point due = std::max(p.readyAt, c.lastPieceAt + std::chrono::milliseconds(p.gapMs));
    // Rounded up: 0.4 ms left, cut to 0, would have poll return early and spin until the piece is
    // due. The queue must not be empty.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    return int(std::clamp<long long>(ms, 1, kMaxPollMs));
}

void PeerServer::Run()
{
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (;;) {
        int timeout = kMaxPollMs;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            fds.assign({{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}});
            // Two zeros stand for the pipe and the listener, so ids[i] belongs to fds[i].
            // Connection ids start at 1.
            ids.assign(2, 0);
            Clock::time_point now = Clock::now();
            for (auto& [id, c] : m_connections) {
                short events = POLLIN;
                // POLLOUT is asked for only when a piece is due; an idle socket is nearly always
                // writable and would end every poll at once.
                if (IsReady(c, now))
                    events |= POLLOUT;
                else if (!c.out.empty())
                    timeout = std::min(timeout, MsUntilReady(c, now));
                fds.push_back({c.fd, events, 0});
                ids.push_back(id);
            }
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return;
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        if (fds[0].revents & POLLIN) {
            char sink[64];
            // Emptied completely, otherwise the leftover bytes would make the next poll return
            // immediately. Several wake-ups merge into one turn.
            while (read(m_wake[0], sink, sizeof sink) > 0) {
            }
        }
        if (fds[1].revents & POLLIN)
            AcceptAll();
        // Hang-ups and errors go to ReadFrom too, where recv reports them and the connection is
        // closed. Clients accepted just above are not in fds yet and are read next turn.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                ReadFrom(ids[i]);
        }
        // Tries every connection, whatever poll said, so replies the hooks queued in this turn go
        // out now.
        for (int id : Connections())
            WriteTo(id);
    }
}

void PeerServer::AcceptAll()
{
    for (;;) {
        int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        int on = 1;
        // Without this the kernel may merge small pieces, undoing the split writes.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        int id = m_nextId++;
        // The entry exists before OnAccepted runs, so the hook can already queue a packet. Ids are
        // not reused, so a stale one finds nothing.
        m_connections[id].fd = fd;
        ++m_accepted;
        OnAccepted(id);
    }
}

void PeerServer::ReadFrom(int id)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    char buffer[kReadChunk];
    ssize_t n = recv(it->second.fd, buffer, sizeof buffer, 0);
    // Zero means the client has closed its side. EAGAIN and EINTR leave the connection open.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        CloseLocked(id);
        return;
    }
    if (n < 0)
        return;
    it->second.in.append(buffer, size_t(n));
    // Hand over every complete packet; a hook may close the connection.
    for (;;) {
        // Looked up again after each hook, as the old iterator dangles if the hook closed the
        // connection.
        it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        std::string& in = it->second.in;
        if (in.size() < kPrefixSize)
            return;
        uint32_t length = ByteReader(in).U32(0);
        // Checked before waiting for the body, so a huge prefix cannot make the buffer grow
        // towards 4 GiB.
        if (length > kMaxClientPacket) {
            RecordError("client sent a length prefix of " + std::to_string(length));
            CloseLocked(id);
            return;
        }
        if (in.size() < kPrefixSize + length)
            return;
        // Copied out and erased before the hook, which may destroy the buffer. A zero length hands
        // over an empty body.
        std::string body = in.substr(kPrefixSize, length);
        in.erase(0, kPrefixSize + length);
        OnPacket(id, body);
    }
}

void PeerServer::WriteTo(int id)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    Connection& c = it->second;
    // Taken once: a piece sent sets lastPieceAt to this same time, so a next piece with a gap of 1
    // ms or more waits for a later turn.
    Clock::time_point now = Clock::now();
    while (IsReady(c, now)) {
        Piece& p = c.out.front();
        // MSG_NOSIGNAL turns a write to a closed peer into an error; the default SIGPIPE would end
        // the process.
        ssize_t n = send(c.fd, p.bytes.data() + p.written, p.bytes.size() - p.written, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR)
                CloseLocked(id);
            return;
        }
        p.written += size_t(n);
        // The socket took only part; the rest goes on from p.written on a later turn.
        if (p.written < p.bytes.size())
            return;
        // Read before pop_front, which destroys the piece p refers to.
        bool last = p.closeAfter;
        c.out.pop_front();
        ++m_piecesWritten;
        c.lastPieceAt = now;
        if (last) {
            CloseLocked(id);
            return;
        }
    }
}

void PeerServer::CloseLocked(int id)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    close(it->second.fd);
    // Erased before the hook, so OnClosed no longer finds the id in Connections(). A second close
    // returns above, so the hook runs once.
    m_connections.erase(it);
    OnClosed(id);
}

} // namespace peers
