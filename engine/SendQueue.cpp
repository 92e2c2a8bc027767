#include "engine/SendQueue.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace {
// Written bytes are dropped from the front only once they are this many and
// outnumber the rest, so compaction stays linear over a session's life.
constexpr size_t kCompactThreshold = 64 * 1024;
// An emptied buffer larger than this is given back.
constexpr size_t kKeptCapacity = 1024 * 1024;
// The first buffer's size: a burst of small packets fits without growing.
constexpr size_t kFirstCapacity = 4096;
} // namespace

CSendQueue::~CSendQueue()
{
    Wipe(0, m_bytes.size());
}

void CSendQueue::Wipe(size_t from, size_t count)
{
    if (count)
        OPENSSL_cleanse(m_bytes.data() + from, count);
}

void CSendQueue::Push(const void* body, uint32_t length)
{
    const uint8_t prefix[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                               uint8_t(length >> 24)};
    const size_t more = sizeof prefix + length;
    if (m_bytes.size() + more > m_bytes.capacity()) {
        // Grown by hand: the unwritten bytes move to the new buffer and the
        // old one is wiped before it is given back.
        std::vector<char> grown;
        grown.reserve(std::max({kFirstCapacity, 2 * m_bytes.capacity(), Size() + more}));
        grown.assign(m_bytes.begin() + ptrdiff_t(m_head), m_bytes.end());
        Wipe(0, m_bytes.size());
        m_bytes.swap(grown);
        m_head = 0;
    }
    const size_t at = m_bytes.size();
    m_bytes.resize(at + more);
    std::memcpy(m_bytes.data() + at, prefix, sizeof prefix);
    if (length)
        std::memcpy(m_bytes.data() + at + sizeof prefix, body, length);
}

void CSendQueue::Consume(size_t n)
{
    n = std::min(n, Size());
    Wipe(m_head, n);
    m_head += n;
    if (Empty()) {
        Clear();
    } else if (m_head >= kCompactThreshold && m_head > Size()) {
        const size_t left = Size();
        std::memmove(m_bytes.data(), m_bytes.data() + m_head, left);
        Wipe(left, m_bytes.size() - left);
        m_bytes.resize(left);
        m_head = 0;
    }
}

void CSendQueue::Clear()
{
    Wipe(0, m_bytes.size());
    if (m_bytes.capacity() > kKeptCapacity)
        std::vector<char>().swap(m_bytes);
    else
        m_bytes.clear();
    m_head = 0;
}
