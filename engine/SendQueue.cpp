#include "engine/SendQueue.h"

#include <algorithm>
#include <cstring>

namespace {
// Written bytes are dropped from the front only once they are this many and
// outnumber the rest, so compaction stays linear over a session's life.
constexpr size_t kCompactThreshold = 64 * 1024;
// An emptied buffer larger than this is given back.
constexpr size_t kKeptCapacity = 1024 * 1024;
} // namespace

void CSendQueue::Push(const void* body, uint32_t length)
{
    const uint8_t prefix[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                               uint8_t(length >> 24)};
    size_t at = m_bytes.size();
    m_bytes.resize(at + sizeof prefix + length);
    std::memcpy(m_bytes.data() + at, prefix, sizeof prefix);
    if (length)
        std::memcpy(m_bytes.data() + at + sizeof prefix, body, length);
}

void CSendQueue::Consume(size_t n)
{
    m_head += std::min(n, Size());
    if (Empty()) {
        Clear();
    } else if (m_head >= kCompactThreshold && m_head > Size()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + ptrdiff_t(m_head));
        m_head = 0;
    }
}

void CSendQueue::Clear()
{
    if (m_bytes.capacity() > kKeptCapacity)
        std::vector<char>().swap(m_bytes);
    else
        m_bytes.clear();
    m_head = 0;
}
