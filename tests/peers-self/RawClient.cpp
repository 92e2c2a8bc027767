/*
 * Puts a four-byte length before each body it sends and takes answers apart the same way. Fill is
 * the one place that takes bytes off the socket: it gathers them in m_in until enough are there.
 * Receive and ReceiveRaw then cut their part from the front and leave the rest for the next call.
 */
#include "tests/peers-self/RawClient.h"

#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawClient::RawClient(uint16_t port)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

RawClient::~RawClient()
{
    if (m_fd >= 0)
        close(m_fd);
}

void RawClient::Send(const std::string& body)
{
    std::string framed = ByteBuilder().U32(uint32_t(body.size())).Bytes(body).Take();
    size_t at = 0;
    while (at < framed.size()) {
        ssize_t n = send(m_fd, framed.data() + at, framed.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        at += size_t(n);
    }
}

bool RawClient::Fill(size_t n, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Bytes already buffered count first, so a packet that came along with the previous one is
    // returned without waiting. The deadline is fixed once, so bytes trickling in cannot extend
    // it.
    while (m_in.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        m_in.append(buffer, size_t(got));
    }
    return true;
}

bool RawClient::Receive(std::string& body, int timeoutMs)
{
    if (!Fill(4, timeoutMs))
        return false;
    uint32_t length = ByteReader(m_in).U32(0);
    // Widened before adding, as 4 + 0xFFFFFFFE would wrap to 2 in 32 bits.
    if (!Fill(4 + size_t(length), timeoutMs))
        return false;
    body = m_in.substr(4, length);
    m_in.erase(0, 4 + size_t(length));
    return true;
}

bool RawClient::ReceiveRaw(std::string& bytes, size_t n, int timeoutMs)
{
    if (!Fill(n, timeoutMs))
        return false;
    bytes = m_in.substr(0, n);
    m_in.erase(0, n);
    return true;
}

bool RawClient::Closed(int timeoutMs)
{
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char b;
    // MSG_PEEK leaves any data in place. Only a read of 0 means an orderly close, so unread data
    // or a reset gives false.
    return recv(m_fd, &b, 1, MSG_PEEK) == 0;
}
