#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The packets a session still has to write, framed and oldest first. Packets
// are laid end to end in one buffer so that a burst of small packets leaves in
// one write; Consume() drops what the socket accepted.
//
// A trade request may carry a password or its digest, so no byte outlives
// its packet: what the socket took is wiped at once, and a buffer the queue
// outgrows or empties is wiped before it goes.
class CSendQueue {
public:
    CSendQueue() = default;
    ~CSendQueue();
    CSendQueue(const CSendQueue&) = delete;
    CSendQueue& operator=(const CSendQueue&) = delete;

    // Appends the 32-bit little-endian body length and the body.
    void Push(const void* body, uint32_t length);

    bool Empty() const { return m_head == m_bytes.size(); }
    // The bytes not yet written, from the first unwritten one.
    const char* Data() const { return m_bytes.data() + m_head; }
    size_t Size() const { return m_bytes.size() - m_head; }
    // The socket accepted n bytes of Data().
    void Consume(size_t n);
    void Clear();

private:
    void Wipe(size_t from, size_t count);

    std::vector<char> m_bytes;
    size_t m_head = 0; // first unwritten byte
};
