/*
 * Cuts a received byte stream into packets, with a length phase and a body phase sharing one
 * counter, m_count. Bytes go in at WritePos() and are reported with Commit(), either by the caller
 * or by Feed(), which does both for bytes already in memory. When the prefix is full, StartBody()
 * checks it against the cap and sizes the buffer. A prefix over the cap sets m_broken, after which
 * nothing more is accepted until Reset().
 */
#include "engine/PacketReader.h"

#include <algorithm>
#include <cstring>

namespace {
// A body buffer larger than this is given back after its packet, so one big
// answer does not pin its memory for the rest of the session.
constexpr size_t kKeptBodyCapacity = 256 * 1024;
constexpr size_t kPrefixSize = 4;
} // namespace

CPacketReader::CPacketReader(uint32_t maxLength)
    : m_maxLength(maxLength)
{
}

void CPacketReader::Reset()
{
    m_phase = eLengthPhase;
    m_count = 0;
    m_length = 0;
    m_broken = false;
}

char* CPacketReader::WritePos()
{
    if (m_phase == eLengthPhase)
        return reinterpret_cast<char*>(m_lengthBytes) + m_count;
    return m_body.data() + m_count;
}

size_t CPacketReader::Missing() const
{
    if (m_broken)
        return 0;
    return (m_phase == eLengthPhase ? kPrefixSize : m_length) - m_count;
}

CPacketReader::EResult CPacketReader::Commit(size_t n)
{
    if (m_broken)
        return eTooLong;
    m_count += std::min(n, Missing());
    if (m_phase == eLengthPhase) {
        if (m_count < kPrefixSize)
            return eNeedMore;
        return StartBody();
    }
    if (m_count < m_length)
        return eNeedMore;
    // m_length and m_body stay as they are, so Length() and Body() still describe this packet
    // while the next prefix comes in.
    m_phase = eLengthPhase;
    m_count = 0;
    return ePacket;
}

CPacketReader::EResult CPacketReader::StartBody()
{
    m_length = uint32_t(m_lengthBytes[0]) | uint32_t(m_lengthBytes[1]) << 8
        | uint32_t(m_lengthBytes[2]) << 16 | uint32_t(m_lengthBytes[3]) << 24;
    m_count = 0;
    // Checked before the resize, so a bad prefix cannot ask for up to 4 GB.
    if (m_length > m_maxLength) {
        m_broken = true;
        m_length = 0;
        return eTooLong;
    }
    // resize() alone never gives capacity back, so the buffer is swapped for an empty one.
    if (m_body.capacity() > kKeptBodyCapacity && m_length <= kKeptBodyCapacity)
        std::vector<char>().swap(m_body);
    m_body.resize(m_length);
    if (m_length == 0)
        return ePacket; // still in the length phase: the next prefix follows
    m_phase = eBodyPhase;
    return eNeedMore;
}

size_t CPacketReader::Feed(const char* data, size_t n, EResult& result)
{
    size_t taken = 0;
    result = m_broken ? eTooLong : eNeedMore;
    while (taken < n && !m_broken) {
        size_t step = std::min(n - taken, Missing());
        std::memcpy(WritePos(), data + taken, step);
        taken += step;
        result = Commit(step);
        if (result != eNeedMore)
            break;
    }
    return taken;
}

const char* CPacketReader::Body() const
{
    static const char kEmpty = 0;
    return m_body.empty() ? &kEmpty : m_body.data();
}

void CPacketReader::TakeBody(std::vector<char>& into)
{
    into.swap(m_body);
    m_body.clear();
}
